/*
 * Builds the quit question and runs what its two buttons start. setContent() lays out a box in the
 * middle of the layer, and either button shrinks the whole layer to nothing before its real work.
 * After "yes" quitGame() ends the program; after "no" removeExitDialog() tells the owner and takes
 * the dialog out of the scene.
 */
#include "ExitDialog.h"

#include <algorithm>

#include "engine/Director.h"
#include "engine/EaseActions.h"
#include "engine/InstantActions.h"
#include "engine/IntervalActions.h"
#include "engine/Label.h"
#include "engine/Menu.h"
#include "engine/MenuItemImage.h"
#include "engine/Sprite.h"

#include "ScreenLayout.h"
#include "SoundManager.h"

#include "OverlayLayer.h"

using namespace lb;

ExitDialog* ExitDialog::createWith(Object* t, const char* txt, Callback cb) {
    auto* d = new ExitDialog();
    bool ok = initOverlayLayer(d);
    // The content is built only once the layer is set up, as the box is placed by the layer's
    // contentSize_.
    if (ok) {
        d->target = t;
        d->text = txt ? txt : "";
        d->cancelCallback = cb;
        d->setContent();
    }
    return autoreleased(d, ok);
}

void ExitDialog::setContent() {
    const float Ww = Director::shared().getWinSize().width;
    // Both sides come from the window's width: 1000 wide gives a box of 700 by 400.
    LayerColor* box = LayerColor::create(Color4B(139, 119, 101, 250), 0.7f * Ww, 0.4f * Ww);
    box->setIgnoreAnchorPointForPosition(false);
    box->setPosition(Point(contentSize_.width / 2, contentSize_.height / 2));
    // A tap on the box, beside its buttons, stays with the box.
    box->setBlocksTouches(true);
    addChild(box);
    const float w = box->getContentSize().width, h = box->getContentSize().height;
    // The question is as wide as the box on a phone: it may use the picture's width around it.
    float roomForText = w;
    if (Sprite* bg = Sprite::create("Popup/background.png")) {
        bg->setPosition(Point(w / 2, h / 2));
        bg->setBlocksTouches(true);
        box->addChild(bg);
        // With a box 700 wide and a picture 800 wide, the line may take 0.9 * 800 = 720.
        roomForText = std::max(w, bg->getContentSize().width);
    }
    if (Label* label = Label::create("Do you want to quit ?", "Fonts/GROBOLD.ttf",
                                     40 / Director::shared().getContentScaleFactor())) {
        label->setColor(Color3B(0, 0, 0));
        label->setPosition(Point(0.5f * w, 0.65f * h));
        ScreenLayout::fitWidth(label, kTextShare * roomForText);
        box->addChild(label);
    }
    auto* yes = MenuItemImage::create("Popup/yes.png", "Popup/yes.png", this, &ExitDialog::destroySelf);
    auto* no = MenuItemImage::create("Popup/no.png", "Popup/no.png", this, &ExitDialog::closeDialog);
    if (yes) yes->setPosition(Point(0.75f * w, 0.25f * h));
    if (no) no->setPosition(Point(0.3f * w, 0.25f * h));
    Menu* menu = Menu::create({yes, no});
    menu->setPosition(Point(0, 0));
    box->addChild(menu);
}

void ExitDialog::destroySelf(Object*) {
    // Drops a shrink already under way, so the button pressed last decides between quitting and
    // closing.
    stopAllActions();
    runAction(Sequence::create({Ease::bounceInOut(ScaleTo::create(0.25f, 0)),
                                CallFunc::create(this, &ExitDialog::quitGame)}));
}

void ExitDialog::quitGame() {
    SoundManager::sharedSoundManager()->pauseBackgroundMusic();
    Director::shared().end();
}

void ExitDialog::closeDialog(Object*) {
    stopAllActions();
    runAction(Sequence::create({Ease::bounceInOut(ScaleTo::create(0.25f, 0)),
                                CallFunc::create(this, &ExitDialog::removeExitDialog)}));
}

void ExitDialog::removeExitDialog() {
    // Holds the dialog until this method returns, as the callback or the removal may release the
    // last other reference.
    Ref<ExitDialog> keep(this);
    Object* owner = target;
    Callback cb = cancelCallback;
    cancelCallback = nullptr;  // once, even if the button is pressed again meanwhile
    if (owner && cb) (owner->*cb)(nullptr);
    removeFromParentAndCleanup(true);
}
