/*
 * Draws a rectangle of a texture as two triangles. The texture comes from the shared cache by file
 * name or is handed in, and the initialisers that take one end in the overload with a rectangle,
 * which also sets the content size. Rectangle and content size are in points and independent
 * afterwards: draw cuts the first out of the texture and stretches it over the second.
 */
#include "engine/Sprite.h"

#include "engine/Director.h"
#include "engine/Log.h"
#include "engine/TextureCache.h"

namespace lb {

Sprite* Sprite::create() {
    Sprite* sprite = new Sprite();
    return autoreleased(sprite, sprite->init());
}

Sprite* Sprite::create(const std::string& path) {
    Sprite* sprite = new Sprite();
    return autoreleased(sprite, sprite->initWithFile(path));
}

Sprite* Sprite::create(const std::string& path, const Rect& rect) {
    Sprite* sprite = new Sprite();
    Texture2D* texture = TextureCache::shared().addImage(path);
    return autoreleased(sprite, texture && sprite->initWithTexture(texture, rect));
}

Sprite* Sprite::createWithTexture(Texture2D* texture) {
    Sprite* sprite = new Sprite();
    return autoreleased(sprite, sprite->initWithTexture(texture));
}

Sprite* Sprite::createWithTexture(Texture2D* texture, const Rect& rect) {
    Sprite* sprite = new Sprite();
    return autoreleased(sprite, sprite->initWithTexture(texture, rect));
}

bool Sprite::init() {
    if (!Node::init()) return false;
    setAnchorPoint(Point(0.5f, 0.5f));
    return true;
}

bool Sprite::initWithFile(const std::string& path) {
    Texture2D* texture = TextureCache::shared().addImage(path);
    if (!texture) {
        log("Sprite: no picture %s", path.c_str());
        return false;
    }
    return initWithTexture(texture);
}

bool Sprite::initWithTexture(Texture2D* texture) {
    if (!texture) return false;
    const Size size = texture->getContentSize();
    return initWithTexture(texture, Rect(0, 0, size.width, size.height));
}

bool Sprite::initWithTexture(Texture2D* texture, const Rect& rect) {
    if (!texture || !init()) return false;
    texture_ = texture;
    setTextureRect(rect);
    return true;
}

void Sprite::setTexture(Texture2D* texture) {
    // A sprite that already has a size keeps it, and the new picture is stretched to fit; only a
    // sprite without one takes the texture's size.
    const bool hadSize = contentSize_.width > 0 || contentSize_.height > 0;
    texture_ = texture;
    standInFor_.clear();
    if (!texture) return;
    const Size size = texture->getContentSize();
    // The whole texture is shown from here on, even if the sprite showed only a part before.
    rect_ = Rect(0, 0, size.width, size.height);
    if (!hadSize) setContentSize(size);
}

void Sprite::setTextureRect(const Rect& rect) {
    rect_ = rect;
    setContentSize(rect.size);
}

void Sprite::draw(Renderer& renderer, const AffineTransform& nodeToWorld) {
    if (!texture_ || contentSize_.width <= 0 || contentSize_.height <= 0) return;
    const int tw = texture_->getPixelsWide(), th = texture_->getPixelsHigh();
    if (tw <= 0 || th <= 0) return;
    const float factor = Director::shared().getContentScaleFactor();
    const float f = factor > 0 ? factor : 1;

    // Points times the factor give texture pixels, and dividing by the texture's size gives 0 to
    // 1. A rectangle from 25 to 75 points, at factor 2 in a texture 200 pixels wide, gives u0 =
    // 0.25 and u1 = 0.75.
    float u0 = rect_.minX() * f / tw, u1 = rect_.maxX() * f / tw;
    float vTop = rect_.minY() * f / th, vBottom = rect_.maxY() * f / th;
    // Flipping swaps texture coordinates only, so the corners stay where they are.
    if (flipX_) std::swap(u0, u1);
    if (flipY_) std::swap(vTop, vBottom);

    const float w = contentSize_.width, h = contentSize_.height;
    const Point corners[4] = {nodeToWorld.apply(Point(0, 0)), nodeToWorld.apply(Point(w, 0)),
                              nodeToWorld.apply(Point(w, h)), nodeToWorld.apply(Point(0, h))};
    const float us[4] = {u0, u1, u1, u0};
    // The corners at y = 0 take the bottom of the picture, because y grows upwards in the node
    // while texture rows run downwards.
    const float vs[4] = {vBottom, vBottom, vTop, vTop};
    const Color4B color(color_.r, color_.g, color_.b, displayedOpacity_);
    static const int order[6] = {0, 1, 2, 0, 2, 3};
    Vertex v[6];
    for (int i = 0; i < 6; ++i) {
        const int c = order[i];
        v[i].x = corners[c].x;
        v[i].y = corners[c].y;
        v[i].u = us[c];
        v[i].v = vs[c];
        v[i].color = color;
    }
    renderer.drawTriangles(texture_, v, 6, blend_);
}

}  // namespace lb
