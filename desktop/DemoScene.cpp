/*
 * Builds the demo scene in code: createDemoScene makes a scene with one coloured layer, which
 * fills itself in initDemo. One generated disc texture serves both the ten bobbing sprites and the
 * flattened wheel, each with its own tint. Tapping the text item calls spin, which turns the wheel
 * through the pointer initDemo stored. initDemo fails without its background or the disc, while a
 * missing label only leaves that part out.
 */
#include "DemoScene.h"

#include <cmath>
#include <vector>

#include "engine/Director.h"
#include "engine/Image.h"
#include "engine/IntervalActions.h"
#include "engine/Label.h"
#include "engine/Layer.h"
#include "engine/Log.h"
#include "engine/Menu.h"
#include "engine/MenuItemLabel.h"
#include "engine/Scene.h"
#include "engine/Sprite.h"
#include "engine/Texture2D.h"

namespace desktop {

namespace {

// A soft disc, drawn in memory so the demo needs no files.
lb::Texture2D* discTexture(int size) {
    std::vector<uint8_t> rgba(static_cast<size_t>(size) * size * 4);
    const float r = size / 2.0f;
    for (int y = 0; y < size; ++y)
        for (int x = 0; x < size; ++x) {
            // Distance of the pixel's centre from the disc's centre, scaled so that the edge is 1.
            // The half pixel keeps the disc symmetric: at size 96, columns 0 and 95 both lie 47.5
            // from the middle.
            const float d = std::hypot(x + 0.5f - r, y + 0.5f - r) / r;
            uint8_t* p = &rgba[(static_cast<size_t>(y) * size + x) * 4];
            p[0] = 255, p[1] = 255, p[2] = 255;
            // Solid up to d = 0.75, then fading to clear at the edge: d = 0.9 gives about 255 *
            // 0.4 = 102.
            p[3] = static_cast<uint8_t>(d >= 1 ? 0 : 255 * std::min(1.0f, (1 - d) * 4));
        }
    lb::Image* image = lb::Image::create();
    if (!image->initWithRawData(rgba.data(), size, size)) return nullptr;
    return lb::Texture2D::createWithImage(image);
}

class DemoLayer : public lb::LayerColor {
public:
    static DemoLayer* create() {
        DemoLayer* layer = new DemoLayer();
        return lb::autoreleased(layer, layer->initDemo());
    }

    bool initDemo() {
        const lb::Size win = lb::Director::shared().getWinSize();
        if (!initWithColor(lb::Color4B(240, 200, 215, 255), win.width, win.height)) return false;
        lb::Texture2D* disc = discTexture(96);
        if (!disc) return false;
        const lb::Color3B colours[] = {{236, 64, 122}, {171, 71, 188}, {255, 167, 38},
                                       {66, 165, 245}, {102, 187, 106}};
        // Colour and scale repeat after five, so i = 7 gets colour 2 and scale 0.7, as i = 2 does.
        for (int i = 0; i < 10; ++i) {
            lb::Sprite* s = lb::Sprite::createWithTexture(disc);
            s->setColor(colours[i % 5]);
            s->setOpacity(200);
            s->setScale(0.5f + 0.1f * (i % 5));
            s->setPosition(win.width * (0.15f + 0.08f * i), win.height * (0.3f + 0.04f * (i % 4)));
            // The two moves cancel out, so a disc does not drift. A round trip takes 3 s for the
            // first disc and 4.8 s for the last, which puts them out of step.
            s->runAction(lb::RepeatForever::create(lb::Sequence::create(
                {lb::MoveBy::create(1.5f + 0.1f * i, lb::Point(0, 120)),
                 lb::MoveBy::create(1.5f + 0.1f * i, lb::Point(0, -120))})));
            addChild(s);
        }
        lb::Label* title = lb::Label::create("Lacebloom Bride Girl\nengine demo", "Arial", 30,
                                             lb::Size(win.width - 40, 100),
                                             lb::TextHAlignment::Center,
                                             lb::TextVAlignment::Center);
        if (title) {
            title->setColor(lb::Color3B(120, 30, 80));
            title->setPosition(win.width / 2, win.height * 0.82f);
            addChild(title);
        }
        lb::Label* text = lb::Label::create("Tap Spin", "Arial", 36);
        if (text) {
            text->setColor(lb::Color3B(60, 60, 160));
            lb::MenuItemLabel* spin = lb::MenuItemLabel::create(text, this, &DemoLayer::spin);
            lb::Menu* menu = lb::Menu::create({spin});
            spin->setPosition(0, -win.height * 0.35f);
            addChild(menu);
        }
        wheel_ = lb::Sprite::createWithTexture(disc);
        wheel_->setColor(lb::Color3B(255, 255, 255));
        wheel_->setOpacity(230);
        wheel_->setScaleX(2.5f);
        wheel_->setScaleY(0.6f);
        wheel_->setPosition(win.width / 2, win.height * 0.62f);
        wheel_->runAction(lb::RepeatForever::create(lb::RotateBy::create(4, 360)));
        addChild(wheel_);
        return true;
    }

    // Starts a half turn without stopping the endless one. wheel_ is used unchecked, so initDemo
    // must have succeeded first.
    void spin(lb::Object*) {
        lb::log("demo: spin");
        wheel_->runAction(lb::RotateBy::create(0.5f, 180));
    }

private:
    lb::Sprite* wheel_ = nullptr;
};

}  // namespace

lb::Scene* createDemoScene() {
    lb::Scene* scene = lb::Scene::create();
    DemoLayer* layer = DemoLayer::create();
    if (!scene || !layer) return nullptr;
    scene->addChild(layer);
    return scene;
}

}  // namespace desktop
