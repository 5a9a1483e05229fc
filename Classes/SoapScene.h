#pragma once

#include <cstdint>
#include <vector>

#include "engine/Layer.h"
#include "engine/MenuItemImage.h"
#include "engine/ParticleSystem.h"
#include "engine/Ref.h"
#include "engine/Scene.h"
#include "engine/Sprite.h"
#include "engine/Touch.h"

#include "BaseScene.h"

// The spa facial: wash, mask with cucumbers, rinse, six pimples, cream, steamer; then Next.
class SoapScene : public BaseScene {
public:
    static constexpr const char* kShowerParticles = "particles/shower_particle 2.plist";
    static constexpr const char* kSmokeParticles = "particles/smoke.plist";
    enum FacialStep : int32_t {
        FacialStart = 0,
        FacialWash = 22,
        FacialMask = 33,
        FacialRinse = 34,
        FacialPimples = 44,
        FacialCream = 55,
        FacialSteam = 66,
    };

    lb::Ref<lb::Sprite> pointingArrow;
    int32_t mode = FacialStart;
    bool isTouching = false;
    // The finger whose drag set isTouching.
    lb::TouchOwner toolOwner;
    int32_t maskCount = 0;
    int32_t creamCount = 0;
    bool pimplePopped[6] = {false, false, false, false, false, false};
    lb::Ref<lb::ParticleSystem> showerStream;
    lb::Ref<lb::Sprite> face, eyes, table, towel, dirt;
    lb::Ref<lb::Sprite> pimples[6];
    lb::Ref<lb::Sprite> shower, mask, cucumberLeft, cucumberRight, maskBowl, maskBrush;
    lb::Ref<lb::LayerColor> brushTip;
    lb::Ref<lb::Sprite> pimplePopper;
    lb::Ref<lb::LayerColor> popperTip;
    lb::Ref<lb::Sprite> creamOnFace, creamBlob, steamer, steamerButton, steamArrow;
    lb::Ref<lb::MenuItemImage> creamBottle;

    static SoapScene* create();
    static lb::Scene* scene();
    bool init() override;

    void setContent();
    void getMode();
    void startupcallback(float dt);
    void addProgressBar();
    void creamBottleCallBack(lb::Object* sender);
    void removePipmple();
    void steamParticals();
    void removeSteammer();
    void nextBtnPressed() override;
    void prevBtnPressed() override {}

    void touchesBegan(const std::vector<lb::Touch*>& touches) override;
    void touchesMoved(const std::vector<lb::Touch*>& touches) override;
    void touchesEnded(const std::vector<lb::Touch*>& touches) override;

protected:
    SoapScene() = default;
    lb::Point toBackground(lb::Touch* touch) const;
    // Touch began at a point of the background: takes the current step's tool when it is there.
    void takeTool(const lb::Point& point);
    void popIn(lb::Node* tool);
    void showArrowAgain();
    void stopWater();
    // Ends the drag of a finished step (and, when asked, touch until the next tool is in).
    void endDrag(bool disableTouch);
    // Wash and rinse share one body; `layer` is the dirt or the mask.
    void washStep(const lb::Point& point, lb::Sprite* layer);
    // One counted event of the mask or cream step: the layer's opacity follows the count (0 to
    // 249) and the bar fills with it. False once 250 events were counted: this one ends the step.
    bool countStroke(int32_t& count, lb::Sprite* layer);
    void maskStep(const lb::Point& point);
    void pimpleStep(const lb::Point& point);
    void creamStep(const lb::Point& point);
    void startSteam();
    lb::Rect tipRect(lb::Node* tip, lb::Node* tool) const;
};
