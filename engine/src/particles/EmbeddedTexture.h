#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace lb {
namespace detail {

// Largest picture file accepted from a particle definition once unpacked.
constexpr size_t kMaxEmbeddedTextureBytes = 64u << 20;

// Turns a particle file's textureImageData (base64 text of a picture file, usually gzipped)
// into the picture file's bytes. False when the text is not base64, the packing is damaged,
// or the result would be larger than the limit.
bool decodeEmbeddedTexture(const std::string& base64, std::vector<uint8_t>& out);

}  // namespace detail
}  // namespace lb
