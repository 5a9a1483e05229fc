#pragma once

#include <string>
#include <string_view>

namespace lb::detail {

// Standard UTF-8 to UTF-16. Each maximal invalid sequence (stray continuation bytes, truncated,
// overlong or surrogate encodings, values above U+10FFFF) becomes one U+FFFD; characters beyond
// the Basic Multilingual Plane become surrogate pairs.
std::u16string utf8ToUtf16(std::string_view utf8);

// UTF-16 to standard UTF-8 (never the JVM's modified form); an unpaired surrogate becomes
// U+FFFD.
std::string utf16ToUtf8(const char16_t* text, size_t length);
inline std::string utf16ToUtf8(const std::u16string& text) {
    return utf16ToUtf8(text.data(), text.size());
}

// The text with every invalid sequence replaced, as valid UTF-8.
inline std::string sanitizeUtf8(std::string_view utf8) { return utf16ToUtf8(utf8ToUtf16(utf8)); }

}  // namespace lb::detail
