/*
 * Turns base64 text into the bytes of a picture file. The text is decoded first, then the leading
 * bytes decide whether the result is inflated or handed over as it is. Both paths hold the result
 * to kMaxEmbeddedTextureBytes.
 */
#include "particles/EmbeddedTexture.h"

#include <zlib.h>

namespace lb {
namespace detail {

namespace {

int base64Value(char c) {
    if (c >= 'A' && c <= 'Z') return c - 'A';
    if (c >= 'a' && c <= 'z') return c - 'a' + 26;
    if (c >= '0' && c <= '9') return c - '0' + 52;
    if (c == '+') return 62;
    if (c == '/') return 63;
    return -1;
}

// Collects six bits per character and writes three bytes for every four characters. Whitespace is
// skipped, and text that yields no bytes counts as a failure.
bool decodeBase64(const std::string& text, std::vector<uint8_t>& out) {
    out.clear();
    out.reserve(text.size() / 4 * 3);
    uint32_t bits = 0;
    int count = 0;
    bool padding = false;
    for (char c : text) {
        if (c == ' ' || c == '\n' || c == '\r' || c == '\t') continue;
        if (c == '=') {
            padding = true;
            continue;
        }
        int v = base64Value(c);
        if (v < 0 || padding) return false;  // a stray character, or data after the padding
        bits = (bits << 6) | static_cast<uint32_t>(v);
        if (++count == 4) {
            out.push_back(static_cast<uint8_t>(bits >> 16));
            out.push_back(static_cast<uint8_t>(bits >> 8));
            out.push_back(static_cast<uint8_t>(bits));
            bits = 0;
            count = 0;
        }
    }
    // A single leftover character carries six bits, too few for a byte.
    if (count == 1) return false;
    // Two characters hold 12 bits, of which the low four are filler: "TQ==" gives 19 and 16, so
    // bits is 1232, and 1232 >> 4 is 77, the letter M.
    if (count == 2) out.push_back(static_cast<uint8_t>(bits >> 4));
    if (count == 3) {
        // Three characters hold 18 bits: two bytes and two filler bits.
        out.push_back(static_cast<uint8_t>(bits >> 10));
        out.push_back(static_cast<uint8_t>(bits >> 2));
    }
    return !out.empty();
}

// Unpacks gzip or zlib data, refusing to grow past the limit.
bool inflateAll(const std::vector<uint8_t>& packed, std::vector<uint8_t>& out) {
    z_stream z{};
    // 32 + window bits: recognise a gzip or a zlib header.
    if (inflateInit2(&z, 32 + MAX_WBITS) != Z_OK) return false;
    z.next_in = const_cast<Bytef*>(packed.data());
    z.avail_in = static_cast<uInt>(packed.size());
    out.clear();
    uint8_t chunk[16384];
    int rc = Z_OK;
    while (rc != Z_STREAM_END) {
        z.next_out = chunk;
        z.avail_out = sizeof chunk;
        rc = inflate(&z, Z_NO_FLUSH);
        if (rc != Z_OK && rc != Z_STREAM_END) break;
        size_t produced = sizeof chunk - z.avail_out;
        // Checked before the chunk is appended, so a small input that expands enormously never
        // makes out exceed the limit.
        if (out.size() + produced > kMaxEmbeddedTextureBytes) {
            rc = Z_MEM_ERROR;
            break;
        }
        out.insert(out.end(), chunk, chunk + produced);
        // Leaves rc at Z_OK, so the return below reports failure.
        if (rc == Z_OK && produced == 0 && z.avail_in == 0) break;  // truncated input
    }
    inflateEnd(&z);
    return rc == Z_STREAM_END && !out.empty();
}

}  // namespace

bool decodeEmbeddedTexture(const std::string& base64, std::vector<uint8_t>& out) {
    std::vector<uint8_t> raw;
    if (!decodeBase64(base64, raw)) return false;
    // A zlib header read as a big-endian number is a multiple of 31: 0x78 0x9c is 30876, or 31 *
    // 996. Fewer than two bytes count as unpacked.
    bool packed = raw.size() >= 2 && ((raw[0] == 0x1f && raw[1] == 0x8b) ||  // gzip
                                      (raw[0] == 0x78 && (raw[0] * 256 + raw[1]) % 31 == 0));  // zlib
    if (!packed) {
        if (raw.size() > kMaxEmbeddedTextureBytes) return false;
        out.swap(raw);
        return true;
    }
    return inflateAll(raw, out);
}

}  // namespace detail
}  // namespace lb
