// Checks that a resource path names a packaged file of the right kind (picture, sound, font or
// particle definition), shared by the asset tests.
#pragma once

#include <cstdint>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <optional>
#include <regex>
#include <string>
#include <utility>
#include <vector>

namespace assetcheck {

namespace fs = std::filesystem;

// The engine's rule for a relative resource path: first root/Images/path, then root/path.
inline std::optional<fs::path> resolve(const fs::path& root, const std::string& rel) {
  // The order decides when both exist: the file under Images wins. With the error code, a path
  // that cannot be examined counts as absent instead of throwing.
  for (const auto& candidate : {root / "Images" / rel, root / rel}) {
    std::error_code ec;
    if (fs::is_regular_file(candidate, ec)) return candidate;
  }
  return std::nullopt;
}

// A file that cannot be opened reads as empty, which the signature checks then refuse.
inline std::string readFile(const fs::path& p) {
  std::ifstream in(p, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

// The caller makes sure that four bytes can be read from at. The step through uint8_t keeps bytes
// above 127 from becoming negative; 00 00 01 02 gives 258.
inline uint32_t be32(const std::string& s, size_t at) {
  return (uint32_t(uint8_t(s[at])) << 24) | (uint32_t(uint8_t(s[at + 1])) << 16) | (uint32_t(uint8_t(s[at + 2])) << 8) |
         uint32_t(uint8_t(s[at + 3]));
}

inline uint32_t le32(const std::string& s, size_t at) {
  return uint32_t(uint8_t(s[at])) | (uint32_t(uint8_t(s[at + 1])) << 8) | (uint32_t(uint8_t(s[at + 2])) << 16) |
         (uint32_t(uint8_t(s[at + 3])) << 24);
}

inline std::optional<std::pair<int, int>> pngSize(const std::string& data) {
  static const char sig[] = "\x89PNG\r\n\x1a\n";
  // Signature in bytes 0 to 7, the IHDR name at 12, width at 16 and height at 20, hence at least
  // 24 bytes.
  if (data.size() < 24 || data.compare(0, 8, std::string(sig, 8)) != 0 || data.compare(12, 4, "IHDR") != 0) return std::nullopt;
  const int w = int(be32(data, 16)), h = int(be32(data, 20));
  // A stored size of 2^31 or more turns negative as an int and is refused here as well.
  if (w <= 0 || h <= 0) return std::nullopt;
  return std::make_pair(w, h);
}

// Seconds of sound in a PCM WAV file, or nothing when it is not one.
inline std::optional<double> wavSeconds(const std::string& data) {
  if (data.size() < 44 || data.compare(0, 4, "RIFF") != 0 || data.compare(8, 4, "WAVE") != 0) return std::nullopt;
  uint32_t byteRate = 0;
  for (size_t at = 12; at + 8 <= data.size();) {
    const std::string id = data.substr(at, 4);
    const uint32_t len = le32(data, at + 4);
    // The byte rate sits 16 bytes into the chunk: 8 of header, 2 of format, 2 of channels, 4 of
    // sample rate.
    if (id == "fmt " && at + 20 <= data.size()) byteRate = le32(data, at + 16);
    // The fmt chunk must have come first. 3528000 bytes at 176400 a second give 20 seconds.
    if (id == "data") return byteRate && len ? std::optional<double>(double(len) / byteRate) : std::nullopt;
    // Chunks are padded to an even length: one of 5 bytes moves on by 8 + 5 + 1 = 14.
    at += 8 + len + (len & 1);
  }
  return std::nullopt;
}

inline std::optional<std::string> plistTexture(const std::string& data) {
  static const std::regex tex(R"(<key>textureFileName</key>\s*<string>([^<]+)</string>)");
  std::smatch m;
  if (data.find("<plist") == std::string::npos || data.find("<key>maxParticles</key>") == std::string::npos ||
      !std::regex_search(data, m, tex))
    return std::nullopt;
  return m[1].str();
}

inline std::string extension(const std::string& p) {
  const auto dot = p.rfind('.');
  return dot == std::string::npos ? "" : p.substr(dot);
}

// Problems with one listed path, empty when the file is there and of its kind.
inline std::string checkAsset(const fs::path& root, const std::string& rel) {
  const auto full = resolve(root, rel);
  if (!full) return "missing";
  const std::string data = readFile(*full);
  const std::string ext = extension(rel);
  if (ext == ".png" && !pngSize(data)) return "not a PNG picture";
  if (ext == ".wav" && !wavSeconds(data)) return "not a PCM WAV sound";
  // The first tag begins with a zero byte, so its length has to be given; as a plain C string it
  // would be empty.
  if (ext == ".ttf" && !(data.size() > 12 && (data.compare(0, 4, std::string("\0\1\0\0", 4)) == 0 || data.compare(0, 4, "true") == 0 ||
                                               data.compare(0, 4, "OTTO") == 0)))
    return "not a TrueType font";
  if (ext == ".plist") {
    const auto tex = plistTexture(data);
    if (!tex) return "not a particle definition";
    // The texture is looked up in the definition's own folder, not through resolve.
    if (!fs::is_regular_file(full->parent_path() / *tex)) return "its texture " + *tex + " is not beside it";
  }
  // Other extensions pass as soon as the file exists.
  return "";
}

inline std::vector<std::string> problems(const fs::path& root, const std::vector<std::string>& paths) {
  std::vector<std::string> out;
  for (const auto& p : paths) {
    const std::string why = checkAsset(root, p);
    if (!why.empty()) out.push_back("\"" + p + "\": " + why);
  }
  return out;
}

inline std::string joined(const std::vector<std::string>& lines) {
  std::string s;
  for (const auto& l : lines) s += "  " + l + "\n";
  return s;
}

}  // namespace assetcheck
