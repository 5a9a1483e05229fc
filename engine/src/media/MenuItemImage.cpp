/*
 * Builds a menu button from up to three picture files: names become sprites, which initWithNodes()
 * receives, and its result decides what create() returns through autoreleased().
 */
#include "engine/MenuItemImage.h"

#include "engine/FileUtils.h"
#include "engine/Log.h"
#include "engine/Sprite.h"

namespace lb {

MenuItemImage* MenuItemImage::create(const std::string& normal, const std::string& selected,
                                     const std::string& disabled) {
    MenuItemImage* item = new MenuItemImage();
    return autoreleased(item, item->initWithFiles(normal, selected, disabled));
}

bool MenuItemImage::initWithFiles(const std::string& normal, const std::string& selected,
                                  const std::string& disabled) {
    Sprite* normalSprite = Sprite::create(normal);
    if (!normalSprite) {
        // A button whose picture is gone must still be there to press, or the child is stuck.
        log("MenuItemImage: no picture %s, a stand-in takes its place", normal.c_str());
        normalSprite = Sprite::createStandIn(Size(kStandInPoints, kStandInPoints), normal);
        if (!normalSprite) return false;
    }
    FileUtils& files = FileUtils::shared();
    const std::string normalPath = files.fullPathForFilename(normal);
    auto optional = [&](const std::string& path) -> Sprite* {
        // Resolved paths are compared, so two spellings of one file count as the same picture and
        // load no second sprite.
        if (path.empty() || files.fullPathForFilename(path) == normalPath) return nullptr;
        return Sprite::create(path);
    };
    return initWithNodes(normalSprite, optional(selected), optional(disabled));
}

}  // namespace lb
