#pragma once

#include <string>

#include "engine/Layer.h"

// "Do you want to quit ?": yes ends the program, no closes the box and tells the owner once.
class ExitDialog : public lb::LayerColor {
public:
    using Callback = void (lb::Object::*)(lb::Object*);
    template <class T>
    static ExitDialog* create(T* target, const char* text, void (T::*cancelCallback)(lb::Object*)) {
        return createWith(target, text, static_cast<Callback>(cancelCallback));
    }
    static ExitDialog* createWith(lb::Object* target, const char* text, Callback cancelCallback);

    // Share of the room around the question that its line may take.
    static constexpr float kTextShare = 0.9f;
    void setContent();
    void destroySelf(lb::Object* sender);
    void quitGame();
    void closeDialog(lb::Object* sender);
    void removeExitDialog();

    lb::Object* target = nullptr;  // not retained: the owner outlives its dialog
    Callback cancelCallback = nullptr;
    std::string text;

protected:
    ExitDialog() = default;
};
