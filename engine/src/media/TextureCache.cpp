/*
 * Shares textures by key, so that a file is loaded once for as long as its entry stays. Files are
 * keyed by their resolved, normalised path, and images made in memory by the key given. The map
 * holds a reference to each texture while look-ups hand out plain pointers, so removing an entry
 * ends only the cache's own hold.
 */
#include "engine/TextureCache.h"

#include <sys/stat.h>

#include <filesystem>
#include <vector>

#include "core/ResourceSurvey.h"
#include "engine/FileUtils.h"
#include "engine/FrameTimers.h"
#include "engine/Image.h"
#include "engine/Log.h"
#include "media/ResolvedNames.h"

namespace lb {

TextureCache& TextureCache::shared() {
    static TextureCache cache;
    return cache;
}

namespace {
// A path with no "." or ".." part and no doubled '/': already in its normal form.
bool plainPath(const std::string& path) {
    if (path.empty() || path.find("//") != std::string::npos) return false;
    for (size_t start = 0; start <= path.size();) {
        size_t end = path.find('/', start);
        if (end == std::string::npos) end = path.size();
        const size_t length = end - start;
        // Compares the part with as many dots as it is long. In "a/../b" the second part has
        // length 2 and equals "..", so the path is not plain; "ab" passes.
        if ((length == 1 || length == 2) && path.compare(start, length, std::string(length, '.')) == 0) return false;
        start = end + 1;
    }
    return true;
}
}  // namespace

std::string TextureCache::keyFor(const std::string& path) const {
    FrameTimers::Scope timer("texture cache key");
    static detail::ResolvedNames& resolved = *new detail::ResolvedNames();
    if (const std::string* known = resolved.find(path)) return *known;
    // "a/./b.png" and "a/x/../b.png" are the same file.
    const std::string full = FileUtils::shared().fullPathForFilename(path);
    // lexically_normal works on the text alone: symbolic links are not followed, so two links to
    // one file keep separate keys.
    std::string key = plainPath(full) ? full : std::filesystem::path(full).lexically_normal().string();
    struct stat st;
    // A file known from the survey needs no stat call.
    if (detail::ResourceSurvey::find(full) || (::stat(full.c_str(), &st) == 0 && S_ISREG(st.st_mode)))
        resolved.remember(path, key);
    return key;
}

Texture2D* TextureCache::addImage(const std::string& path) {
    FrameTimers::Scope timer("texture cache add");
    if (path.empty()) return nullptr;
    const std::string key = keyFor(path);
    auto it = textures_.find(key);
    if (it != textures_.end()) return it->second;
    // A failure leaves no entry, so the next request tries the file again.
    Texture2D* texture = Texture2D::createWithFile(path);
    if (!texture) {
        log("TextureCache: cannot load %s", key.c_str());
        return nullptr;
    }
    textures_[key] = texture;
    return texture;
}

Texture2D* TextureCache::addImage(Image* image, const std::string& key) {
    if (!image || key.empty()) return nullptr;
    auto it = textures_.find(key);
    // The texture already under the key wins, and the new image is ignored.
    if (it != textures_.end()) return it->second;
    Texture2D* texture = Texture2D::createWithImage(image);
    if (!texture) return nullptr;
    textures_[key] = texture;
    return texture;
}

Texture2D* TextureCache::textureForKey(const std::string& path) const {
    auto it = textures_.find(keyFor(path));
    // Keys given to addImage with an image were stored unresolved, so the bare string is tried as
    // well.
    if (it == textures_.end()) it = textures_.find(path);
    return it == textures_.end() ? nullptr : it->second.get();
}

void TextureCache::removeTexture(Texture2D* texture) {
    for (auto it = textures_.begin(); it != textures_.end(); ++it) {
        if (it->second.get() == texture) {
            textures_.erase(it);
            return;
        }
    }
}

void TextureCache::removeTextureForKey(const std::string& path) {
    if (textures_.erase(keyFor(path)) == 0) textures_.erase(path);
}

void TextureCache::removeUnusedTextures() {
    FrameTimers::Scope timer("texture cache sweep");
    for (auto it = textures_.begin(); it != textures_.end();) {
        // A count of 1 is the map's own reference: nobody else holds the texture.
        if (it->second->referenceCount() == 1) {
            it = textures_.erase(it);
        } else {
            ++it;
        }
    }
}

void TextureCache::removeAllTextures() { textures_.clear(); }

std::vector<std::string> TextureCache::getKeys() const {
    std::vector<std::string> keys;
    keys.reserve(textures_.size());
    for (const auto& entry : textures_) keys.push_back(entry.first);
    return keys;
}

void TextureCache::reloadAllTextures() {
    size_t failed = 0;
    for (auto& entry : textures_) {
        // Reloaded in place: the texture objects stay the same, so sprites that hold them show the
        // new pixels. One that fails keeps its entry.
        if (!entry.second->reload()) ++failed;
    }
    log("TextureCache: reloaded %zu textures (%zu failed)", textures_.size() - failed, failed);
}

}  // namespace lb
