#pragma once

#include <string>

#include "engine/Node.h"
#include "engine/Ref.h"
#include "engine/Renderer.h"
#include "engine/Texture2D.h"

namespace lb {

// A textured rectangle. Its content size is the size of its texture rectangle in points
// (texture pixels / content scale factor). Opacity and colour multiply the texels.
class Sprite : public Node {
public:
    // A sprite with no texture (draws nothing until one is set).
    static Sprite* create();
    // Null when the file cannot be loaded (logged).
    static Sprite* create(const std::string& path);
    // Part of the file's picture; rect in points, origin top-left of the picture.
    static Sprite* create(const std::string& path, const Rect& rect);
    static Sprite* createWithTexture(Texture2D* texture);
    // Stands in for a picture that could not be loaded: a soft pink tile of the given size in
    // points, so that a button or a tool stays visible and can still be touched. `missingFile`
    // is the picture it replaces (kept for getStandInFor).
    static Sprite* createStandIn(const Size& sizeInPoints, const std::string& missingFile = "");
    static Sprite* createWithTexture(Texture2D* texture, const Rect& rect);

    bool init() override;
    bool initWithFile(const std::string& path);
    bool initWithTexture(Texture2D* texture);
    bool initWithTexture(Texture2D* texture, const Rect& rect);

    // Replaces the picture, showing the whole new texture. The sprite keeps its position,
    // z-order, scale and drawn size (the new picture is fitted into the current content size);
    // a sprite that had no size yet takes the texture's.
    virtual void setTexture(Texture2D* texture);
    Texture2D* getTexture() const { return texture_; }
    // The file a stand-in replaces; empty for every other sprite (and once a texture is set).
    const std::string& getStandInFor() const { return standInFor_; }
    // Shows part of the texture (points, origin top-left) and takes that size.
    virtual void setTextureRect(const Rect& rect);
    const Rect& getTextureRect() const { return rect_; }

    void setFlipX(bool flip) { flipX_ = flip; }
    void setFlipY(bool flip) { flipY_ = flip; }
    bool isFlipX() const { return flipX_; }
    bool isFlipY() const { return flipY_; }

    void setBlendMode(BlendMode mode) { blend_ = mode; }
    BlendMode getBlendMode() const { return blend_; }

    void draw(Renderer& renderer, const AffineTransform& nodeToWorld) override;

protected:
    Sprite() = default;

    Ref<Texture2D> texture_;
    Rect rect_;
    bool flipX_ = false, flipY_ = false;
    BlendMode blend_ = BlendMode::Alpha;
    std::string standInFor_;
};

}  // namespace lb
