#include "PlayBonusMessage.h"

#include "engine/Director.h"

#include "OverlayLayer.h"

using namespace lb;

PlayBonusMessage* PlayBonusMessage::create(Object* owner) {
    auto* m = new PlayBonusMessage();
    return autoreleased(m, m->initWithOwner(owner));
}

bool PlayBonusMessage::initWithOwner(Object* o) {
    winSize = Director::shared().getWinSize();
    if (!initOverlayLayer(this)) return false;
    owner = o;
    setContent();
    return true;
}

void PlayBonusMessage::setContent() {
    banner = Sprite::create("DailyBonus/background.png");
    if (!banner) return;
    banner->setPosition(Point(winSize.width / 2, winSize.height / 2));
    // Once slid up it covers what is below it: a tap on it must not pick a girl or an item.
    banner->setBlocksTouches(true);
    addChild(banner);
}

float PlayBonusMessage::bannerHeight() const { return banner ? banner->getContentSize().height : 0; }
