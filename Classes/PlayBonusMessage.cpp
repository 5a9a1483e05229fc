#include "PlayBonusMessage.h"

#include "engine/Director.h"

using namespace lb;

PlayBonusMessage* PlayBonusMessage::create(Object* owner) {
    auto* m = new PlayBonusMessage();
    return autoreleased(m, m->initWithOwner(owner));
}

bool PlayBonusMessage::initWithOwner(Object* o) {
    winSize = Director::shared().getWinSize();
    if (!initWithColor(Color4B(0, 0, 0, 0), winSize.width, winSize.height)) return false;
    setTouchEnabled(true);
    setPosition(Point(0, 0));
    owner = o;
    setContent();
    return true;
}

void PlayBonusMessage::setContent() {
    banner = Sprite::create("DailyBonus/background.png");
    if (!banner) return;
    banner->setPosition(Point(winSize.width / 2, winSize.height / 2));
    addChild(banner);
}

float PlayBonusMessage::bannerHeight() const { return banner ? banner->getContentSize().height : 0; }
