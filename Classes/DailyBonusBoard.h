#pragma once

#include "engine/Layer.h"
#include "engine/Ref.h"
#include "engine/Sprite.h"

// The daily-bonus status board: one box per reward with its day, its picture and a tick once
// it is unlocked. Closing calls the owner back once, with a null argument.
class DailyBonusBoard : public lb::LayerColor {
public:
    using Callback = void (lb::Object::*)(lb::Object*);
    template <class T>
    static DailyBonusBoard* create(T* target, void (T::*callback)(lb::Object*)) {
        return createWith(target, static_cast<Callback>(callback));
    }
    static DailyBonusBoard* create() { return createWith(nullptr, nullptr); }
    static DailyBonusBoard* createWith(lb::Object* target, Callback callback);

    // Where an unlocked box's tick badge sits, as fractions of the box (its lower right corner),
    // and how much larger it is on the tall last box.
    static constexpr float kTickX = 0.83f, kTickY = 0.14f;
    static constexpr float kLastTickScale = 1.6f;
    // Space left of the first day box at the strip's first position, in box widths.
    static constexpr float kStripAir = 0.06f;
    // The days' font and size (points at a content scale of 1); each is as wide as its words.
    static constexpr const char* kDayFont = "Arial";
    static constexpr float kDayFontSize = 17.5f;
    // Has the fonts of the texts sized by their words opened ahead, on a worker.
    static void prepareFonts();

    void setContent();
    void destroySelf(lb::Object* sender);
    void removeDailyBonusBoard();

    lb::Size winSize;
    lb::WeakRef<lb::Object> target;
    Callback callback = nullptr;
    lb::Ref<lb::Sprite> background;

protected:
    DailyBonusBoard() = default;
};
