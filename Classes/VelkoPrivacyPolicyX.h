#pragma once

#include "engine/Layer.h"
#include "engine/MenuItemImage.h"
#include "engine/Ref.h"
#include "engine/Sprite.h"

// The privacy-policy panel of the main menu: a scrolling text about privacy and advertising, a
// link to the full policy and an accept button that sets "VelkoPrivacyPolicy".
class VelkoPrivacyPolicyX : public lb::Layer {
public:
    using Callback = void (lb::Object::*)(lb::Object*);
    static VelkoPrivacyPolicyX* create();
    static VelkoPrivacyPolicyX* layer() { return create(); }
    template <class T>
    static VelkoPrivacyPolicyX* create(T* target, void (T::*callback)(lb::Object*)) {
        return createWith(target, static_cast<Callback>(callback));
    }
    static VelkoPrivacyPolicyX* createWith(lb::Object* target, Callback callback);

    // The link's font and size (points at a content scale of 1); the link is as wide as its words.
    static constexpr const char* kLinkFont = "Arial";
    static constexpr const char* kLinkText = "Privacy Policy";
    static constexpr float kLinkFontSize = 20;
    // Has the fonts of the texts sized by their words opened ahead, on a worker.
    static void prepareFonts();

    void setBackground();
    void setPrivacyText();
    void privacyPolicyLinkCallback();
    void okayBtnCallback(lb::Object* sender);
    void removeFromParentWithAnimation(lb::Object* sender);
    // The panel stays, out of view, after it leaves: its owner removes it before showing a new
    // one (removeFromParentAndCleanup still works).
    void removeFromParent() override {}

    // The two paragraphs, with the per-build addresses filled in.
    static std::string policyText();

    lb::Size winSize;
    lb::Ref<lb::Sprite> background;
    lb::Ref<lb::MenuItemImage> acceptButton;
    lb::Object* target = nullptr;  // stored, never called
    Callback callback = nullptr;

protected:
    VelkoPrivacyPolicyX() = default;
    void linkClicked(lb::Object*) { privacyPolicyLinkCallback(); }
    void leftScreen() { removeFromParent(); }
};
