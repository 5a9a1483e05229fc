/*
 * Shows the sentence of a freshly granted reward in a pop-up with one button. Creation stores the
 * text and the owner's callback before setContent builds the picture, the button and the label
 * from them. The button shrinks the pop-up, and the end of that shrink calls the owner and then
 * removes the layer.
 */
#include "DailyBonusMessage.h"

#include "engine/Director.h"
#include "engine/EaseActions.h"
#include "engine/InstantActions.h"
#include "engine/IntervalActions.h"
#include "engine/Label.h"
#include "engine/Menu.h"
#include "engine/MenuItemImage.h"

#include "OverlayLayer.h"
#include "ScreenLayout.h"

using namespace lb;

void DailyBonusMessage::prepareFonts() {
    // Must match the size setContent computes: at a content scale of 2 both come to 11.
    Label::prepareFont(kTextFont, kTextFontSize / Director::shared().getContentScaleFactor());
}

DailyBonusMessage* DailyBonusMessage::createWith(Object* t, const std::string& text, Callback cb) {
    auto* m = new DailyBonusMessage();
    bool ok = initOverlayLayer(m);
    if (ok) {
        m->winSize = Director::shared().getWinSize();
        m->target = t;
        m->callback = cb;
        m->message = text;
        // Needs winSize and message, so both are set before it.
        m->setContent();
    }
    return autoreleased(m, ok);
}

void DailyBonusMessage::setContent() {
    background = Sprite::create("DailyBonus/Popup/background.png");
    // An empty sprite stands in for a picture that does not load, since the button and the label
    // need a parent.
    if (!background) background = Sprite::create();
    background->setPosition(Point(winSize.width / 2, winSize.height / 2));
    // Taps on the pop-up stay on the pop-up.
    background->setBlocksTouches(true);
    addChild(background);
    const Size bg = background->getContentSize();
    if (auto* okay = MenuItemImage::create("DailyBonus/Popup/okay.png", "DailyBonus/Popup/okay.png", this,
                                           &DailyBonusMessage::destroySelf)) {
        okay->setPosition(Point(0.5f * bg.width, 0.38f * bg.height));
        Menu* menu = Menu::create({okay});
        menu->setPosition(Point(0, 0));
        background->addChild(menu);
    }
    const float factor = Director::shared().getContentScaleFactor();
    // The sentence runs over several lines: centre each under the greeting.
    if (Label* label = Label::create("Hey " + message, kTextFont, kTextFontSize / factor, Size(),
                                     TextHAlignment::Center)) {
        label->setColor(Color3B(255, 251, 131));
        label->setPosition(Point(0.51f * bg.width, 0.53f * bg.height));
        // The longest sentence is wider than the pop-up's inner border on its own.
        ScreenLayout::fitWidth(label, kTextShare * bg.width);
        // By now the label has been held to 0.88 of the picture's width: 440 on a picture 500
        // wide.
        background->addChild(label);
    }
}

void DailyBonusMessage::destroySelf(Object*) {
    // Cancels a running shrink, so repeated taps still end in one callback.
    stopAllActions();
    runAction(Sequence::create({Ease::bounceInOut(ScaleTo::create(0.25f, 0)),
                                CallFunc::create(this, &DailyBonusMessage::removeDailyBonusMessage)}));
}

void DailyBonusMessage::removeDailyBonusMessage() {
    // Keeps the pop-up alive while the owner's callback runs and while its parent releases it.
    Ref<DailyBonusMessage> keep(this);
    if (Object* t = target.get(); t && callback) (t->*callback)(nullptr);
    removeFromParentAndCleanup(true);
}
