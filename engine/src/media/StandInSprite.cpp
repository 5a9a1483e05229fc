/*
 * Makes the sprite shown in place of a missing picture. Its texture, a bordered square, is
 * generated once in memory and then found in the texture cache.
 */
#include <vector>

#include "engine/Image.h"
#include "engine/Sprite.h"
#include "engine/TextureCache.h"

namespace lb {

namespace {
// The cache stores this key as it is, and textureForKey tries the bare string after the resolved
// path.
const char* const kStandInKey = "<stand-in picture>";
constexpr int kSide = 32;
}  // namespace

Sprite* Sprite::createStandIn(const Size& sizeInPoints, const std::string& missingFile) {
    TextureCache& cache = TextureCache::shared();
    Texture2D* texture = cache.textureForKey(kStandInKey);
    if (!texture) {
        std::vector<uint8_t> rgba(static_cast<size_t>(kSide) * kSide * 4);
        for (int y = 0; y < kSide; ++y) {
            for (int x = 0; x < kSide; ++x) {
                // With a side of 32 the border is rows and columns 0, 1, 30 and 31.
                const bool edge = x < 2 || y < 2 || x >= kSide - 2 || y >= kSide - 2;
                uint8_t* p = &rgba[(static_cast<size_t>(y) * kSide + x) * 4];
                p[0] = edge ? 200 : 255;
                p[1] = edge ? 120 : 214;
                p[2] = edge ? 160 : 231;
                p[3] = 255;
            }
        }
        Image* image = Image::create();
        if (!image || !image->initWithRawData(rgba.data(), kSide, kSide)) return Sprite::create();
        texture = cache.addImage(image, kStandInKey);
        if (!texture) return Sprite::create();
    }
    Sprite* sprite = createWithTexture(texture);
    if (!sprite) return nullptr;
    // Set after the texture, whose own size it replaces: the square is stretched to the size asked
    // for.
    sprite->setContentSize(sizeInPoints);
    sprite->standInFor_ = missingFile;
    return sprite;
}

}  // namespace lb
