#pragma once

#include <map>
#include <string>
#include <vector>

#include "engine/Ref.h"
#include "engine/Texture2D.h"

namespace lb {

class Image;

// One texture per resolved resource path. Screens load their pictures through it and release
// them with removeUnusedTextures() once they are gone.
class TextureCache {
public:
    static TextureCache& shared();

    // The cached texture of the file, loading it on first use; null when the file cannot be
    // loaded (logged, and reported through FileUtils::notifyMissing when absent).
    Texture2D* addImage(const std::string& path);
    // Caches a texture made from an image under a key of the caller's choice.
    Texture2D* addImage(Image* image, const std::string& key);
    Texture2D* textureForKey(const std::string& path) const;

    void removeTexture(Texture2D* texture);
    void removeTextureForKey(const std::string& path);
    // Drops every texture that only the cache still holds.
    void removeUnusedTextures();
    void removeAllTextures();

    // Loads every cached texture again into the current rendering context (after the host
    // re-created it). Textures whose file vanished keep their size and draw nothing.
    void reloadAllTextures();

    size_t getTextureCount() const { return textures_.size(); }
    // Keys of the cached textures (resolved paths of files, or the keys callers chose).
    std::vector<std::string> getKeys() const;

private:
    TextureCache() = default;
    std::string keyFor(const std::string& path) const;
    std::map<std::string, Ref<Texture2D>> textures_;
};

}  // namespace lb
