#pragma once

#include <string>

#include "engine/Layer.h"
#include "engine/Ref.h"
#include "engine/Sprite.h"

// The pop-up that greets the player with the reward just unlocked. Closing calls the owner back
// once, with a null argument.
class DailyBonusMessage : public lb::LayerColor {
public:
    using Callback = void (lb::Object::*)(lb::Object*);
    template <class T>
    static DailyBonusMessage* create(T* target, const std::string& text, void (T::*callback)(lb::Object*)) {
        return createWith(target, text, static_cast<Callback>(callback));
    }
    static DailyBonusMessage* createWith(lb::Object* target, const std::string& text, Callback callback);

    // Share of the pop-up's width that its longest line may take (inside the inner border).
    static constexpr float kTextShare = 0.88f;
    // The sentence's font and size (points at a content scale of 1); it is as wide as its words.
    static constexpr const char* kTextFont = "Fonts/GROBOLD.ttf";
    static constexpr float kTextFontSize = 22;
    // Has the fonts of the texts sized by their words opened ahead, on a worker.
    static void prepareFonts();
    void setContent();
    void destroySelf(lb::Object* sender);
    void removeDailyBonusMessage();

    lb::Size winSize;
    lb::WeakRef<lb::Object> target;
    Callback callback = nullptr;
    std::string message;
    lb::Ref<lb::Sprite> background;

protected:
    DailyBonusMessage() = default;
};
