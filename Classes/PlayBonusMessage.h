#pragma once

#include "engine/Layer.h"
#include "engine/Ref.h"
#include "engine/Sprite.h"

// The banner that slides up when a locked girl or item is tapped; the picture carries the words.
class PlayBonusMessage : public lb::LayerColor {
public:
    static PlayBonusMessage* create(lb::Object* owner);
    bool initWithOwner(lb::Object* owner);
    void setContent();
    // Height of the banner picture (the owner slides the layer by it).
    float bannerHeight() const;

    lb::Size winSize;
    lb::Ref<lb::Sprite> banner;
    lb::Object* owner = nullptr;  // kept, not used

protected:
    PlayBonusMessage() = default;
};
