/*
 * Converts between UTF-8 and UTF-16 without ever failing: whatever is malformed comes out as the
 * replacement character. The UTF-8 reader checks each sequence byte by byte and splits large code
 * points into surrogate pairs; the UTF-16 reader joins the pairs again and writes through
 * appendUtf8. Running one after the other therefore yields valid UTF-8 from any bytes.
 */
#include "jni/Utf16.h"

namespace lb::detail {

namespace {

constexpr char16_t kReplacement = 0xFFFD;

// Expects a code point that is no surrogate and at most U+10FFFF; both callers' branches see to
// that. U+20AC takes the three-byte form and gives E2 82 AC.
void appendUtf8(std::string& out, char32_t cp) {
    if (cp < 0x80) {
        out += static_cast<char>(cp);
    } else if (cp < 0x800) {
        out += static_cast<char>(0xC0 | (cp >> 6));
        out += static_cast<char>(0x80 | (cp & 0x3F));
    } else if (cp < 0x10000) {
        out += static_cast<char>(0xE0 | (cp >> 12));
        out += static_cast<char>(0x80 | ((cp >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (cp & 0x3F));
    } else {
        out += static_cast<char>(0xF0 | (cp >> 18));
        out += static_cast<char>(0x80 | ((cp >> 12) & 0x3F));
        out += static_cast<char>(0x80 | ((cp >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (cp & 0x3F));
    }
}

}  // namespace

std::u16string utf8ToUtf16(std::string_view in) {
    std::u16string out;
    // Enough for any input, since no sequence yields more units than it has bytes.
    out.reserve(in.size());
    const size_t n = in.size();
    size_t i = 0;
    while (i < n) {
        const auto lead = static_cast<unsigned char>(in[i]);
        if (lead < 0x80) {
            out += static_cast<char16_t>(lead);
            ++i;
            continue;
        }
        size_t length;
        char32_t cp;
        if (lead >= 0xC2 && lead <= 0xDF) {
            length = 2;
            cp = lead & 0x1F;
        } else if (lead >= 0xE0 && lead <= 0xEF) {
            length = 3;
            cp = lead & 0x0F;
        } else if (lead >= 0xF0 && lead <= 0xF4) {
            length = 4;
            cp = lead & 0x07;
        } else {
            out += kReplacement;  // continuation byte or a lead byte no valid text uses
            ++i;
            continue;
        }
        // The second byte's range is what rules out overlong forms, UTF-16 surrogates encoded
        // as UTF-8 and values above U+10FFFF.
        unsigned char secondLow = 0x80, secondHigh = 0xBF;
        if (lead == 0xE0) secondLow = 0xA0;
        if (lead == 0xED) secondHigh = 0x9F;
        if (lead == 0xF0) secondLow = 0x90;
        if (lead == 0xF4) secondHigh = 0x8F;
        // Counts the bytes accepted so far, the lead included, so j below length means the
        // sequence broke off or the text ended.
        size_t j = 1;
        for (; j < length && i + j < n; ++j) {
            const auto b = static_cast<unsigned char>(in[i + j]);
            const unsigned char low = j == 1 ? secondLow : 0x80;
            const unsigned char high = j == 1 ? secondHigh : 0xBF;
            if (b < low || b > high) break;
            cp = (cp << 6) | (b & 0x3F);
        }
        if (j < length) {
            out += kReplacement;  // the valid prefix counts as one bad sequence
            // Only the accepted bytes are skipped; the one that did not fit is read again as a new
            // start. E2 82 41 gives U+FFFD and then "A".
            i += j;
            continue;
        }
        i += length;
        if (cp >= 0x10000) {
            // The 20 bits left are split into two halves of ten. U+1F600 becomes F600, which gives
            // D83D and DE00.
            cp -= 0x10000;
            out += static_cast<char16_t>(0xD800 + (cp >> 10));
            out += static_cast<char16_t>(0xDC00 + (cp & 0x3FF));
        } else {
            out += static_cast<char16_t>(cp);
        }
    }
    return out;
}

std::string utf16ToUtf8(const char16_t* text, size_t length) {
    std::string out;
    out.reserve(length);
    for (size_t i = 0; i < length; ++i) {
        const char32_t unit = text[i];
        // A high surrogate counts only with a low one right after it, and the length is tested
        // before that unit is read. D83D DE00 gives U+1F600 again.
        if (unit >= 0xD800 && unit <= 0xDBFF && i + 1 < length && text[i + 1] >= 0xDC00 &&
            text[i + 1] <= 0xDFFF) {
            appendUtf8(out, 0x10000 + ((unit - 0xD800) << 10) + (text[i + 1] - 0xDC00));
            ++i;
        } else if (unit >= 0xD800 && unit <= 0xDFFF) {
            // Only this one unit is used up, so the next is still read in its own right.
            appendUtf8(out, kReplacement);
        } else {
            appendUtf8(out, unit);
        }
    }
    return out;
}

}  // namespace lb::detail
