/*
 * Runs a facial as a chain of steps held in mode: wash, mask, rinse, pimples, cream and steam.
 * getMode sets up the current step's tools and turns touch on; touchesBegan lets a finger take a
 * tool, and touchesMoved passes its moves to the step's handler. A handler that finds its step
 * finished writes the next mode first and then has getMode called, usually at the end of an exit
 * animation with touch off meanwhile. The order matters, because later steps remove or reuse the
 * sprites of earlier ones.
 */
#include "SoapScene.h"

#include <algorithm>

#include "engine/Director.h"
#include "engine/EaseActions.h"
#include "engine/InstantActions.h"
#include "engine/IntervalActions.h"
#include "engine/Menu.h"
#include "engine/Touch.h"
#include "engine/Transitions.h"

#include "ActionHandler.h"
#include "Character.h"
#include "GameManager.h"
#include "GoogleAnalyticsX.h"
#include "MakeupScene.h"
#include "SoundManager.h"

using namespace lb;

namespace {
const char* const kPimple = "2_FacialModeScene/3_PimplePopperScene/Pimple.png";
// Fractions of the background's width and height, in two clusters of three. On a background 768
// wide, 0.37 puts a pimple at x = 284.16.
const float kPimpleAt[6][2] = {{0.37f, 0.51f}, {0.41f, 0.51f}, {0.39f, 0.49f},
                               {0.57f, 0.51f}, {0.61f, 0.51f}, {0.59f, 0.49f}};
SoundManager* sound() { return SoundManager::sharedSoundManager(); }
// The shower's endless wobble, stopped on its own when the child starts washing.
constexpr int kShowerWobbleTag = 0x5157;
}  // namespace

SoapScene* SoapScene::create() {
    auto* s = new SoapScene();
    return autoreleased(s, s->init());
}

Scene* SoapScene::scene() {
    Scene* s = Scene::create();
    // When create gives null, the caller still gets a scene, only without the layer.
    if (SoapScene* layer = create()) s->addChild(layer);
    return s;
}

bool SoapScene::init() {
    if (!initLayer()) return false;
    // The shower's stream and the steam's smoke start at a touch: their files are parsed ahead.
    ParticleSystem::prepareFile(kShowerParticles);
    ParticleSystem::prepareFile(kSmokeParticles);
    GoogleAnalyticsX::GA_sendScreenMeasurement("Makeup Screen");
    setContent();
    maskCount = 0;
    mode = FacialStart;
    addBaseButtons();
    setNavButtons(false);
    // The button stays hidden until removeSteammer shows it, after the last step.
    if (navButton) navButton->setVisible(false);
    // Needs the sprites from setContent, which it uses mostly unchecked. It moves FacialStart on
    // to FacialWash at once; the pointing arrow does not exist yet and is added by the callback a
    // second later.
    getMode();
    scheduleOnce(&SoapScene::startupcallback, 1.0f);
    return true;
}

// Creates nearly all the sprites of every step up front, with later tools hidden by scale 0,
// opacity 0 or a place off screen. The steps then only animate them; the cream blob and the arrows
// are added when needed.
void SoapScene::setContent() {
    setBackground("2_FacialModeScene/background_Facial.png");
    const float W = backgroundSize.width, H = backgroundSize.height;
    Character* girl = GameManager::sharedGameManager()->player->selectedCharacter;
    face = addSprite(girl ? girl->getCharacterFacialImage()->getCString() : "", Point(0.5f * W, 0.37f * H));
    eyes = addSprite(girl ? girl->getEyesBlinkFacialImageName()->getCString() : "", Point(0.495f * W, 0.56f * H));
    // The move by (0, 0) serves as a 1.5 second pause between blinks.
    eyes->runAction(RepeatForever::create(
        Sequence::create({MoveBy::create(1.5f, Point(0, 0)), Blink::create(0.2f, 1)})));
    towel = addSprite("2_FacialModeScene/towel.png", Point(0.49f * W, 0.41f * H));
    table = addSprite("2_FacialModeScene/Table.png", Point(0.5f * W, 0.09f * H));
    for (int i = 0; i < 6; ++i) pimples[i] = addSprite(kPimple, Point(kPimpleAt[i][0] * W, kPimpleAt[i][1] * H));
    dirt = addSprite("2_FacialModeScene/1_SoapScene/Dirt.png", Point(0.51f * W, 0.53f * H));
    dirt->setOpacity(255);
    shower = addSprite("2_FacialModeScene/1_SoapScene/Shower.png", Point(0.5f * W, 0.2f * H), 7);
    // Position, scale and wobble work about this point near the top, the same height at which
    // takeTool attaches the stream.
    shower->setAnchorPoint(Point(0.5f, 0.93f));
    // At scale 0 a tool is unseen and its bounding box has no area to grab, so it cannot really be
    // taken before popIn has begun to enlarge it.
    shower->setScale(0);
    mask = addSprite("2_FacialModeScene/2_MaskScene/Mask.png", Point(0.495f * W, 0.53f * H));
    mask->setOpacity(0);
    // The cucumbers wait beyond the left and right edges until the mask step slides them in.
    cucumberLeft = addSprite("2_FacialModeScene/2_MaskScene/Cucumber.png", Point(-0.39f * W, 0.5f * H));
    cucumberRight = addSprite("2_FacialModeScene/2_MaskScene/Cucumber.png", Point(1.2f * W, 0.5f * H));
    maskBowl = addSprite("2_FacialModeScene/2_MaskScene/Mask_bowl.png", Point(0.5f * W, 0.1f * H));
    maskBowl->setScale(0);
    maskBrush = addSprite("2_FacialModeScene/2_MaskScene/Mask_brush.png", Point(0.6f * W, 0.2f * H));
    maskBrush->setScale(0);
    // Alpha 0 keeps the tip invisible: it serves only as a hit box. As a child of the brush it
    // follows every move, and maskStep tests it instead of the whole brush picture.
    brushTip = LayerColor::create(Color4B(120, 0, 0, 0), 50, 50);
    brushTip->setPosition(Point(0.04f * maskBrush->getContentSize().width, 0.09f * maskBrush->getContentSize().height));
    brushTip->setRotation(-25);
    maskBrush->addChild(brushTip);
    pimplePopper = addSprite("2_FacialModeScene/3_PimplePopperScene/Pimple_popper.png", Point(0.5f * W, 0.1f * H));
    pimplePopper->setScale(0);
    popperTip = LayerColor::create(Color4B(130, 120, 0, 0), 30, 30);
    popperTip->setIgnoreAnchorPointForPosition(false);  // positioned by its centre
    popperTip->setPosition(Point(0.1f * pimplePopper->getContentSize().width, 0.91f * pimplePopper->getContentSize().height));
    pimplePopper->addChild(popperTip);
    creamOnFace = addSprite("2_FacialModeScene/4_CreamScene/Cream_on_face.png", Point(0.495f * W, 0.53f * H));
    creamOnFace->setOpacity(0);
    creamBottle = MenuItemImage::create("2_FacialModeScene/4_CreamScene/Cream_bottle.png",
                                        "2_FacialModeScene/4_CreamScene/Cream_bottle.png", this,
                                        &SoapScene::creamBottleCallBack);
    if (creamBottle) {
        creamBottle->setPosition(Point(0.5f * W, 0.1f * H));
        creamBottle->setScale(0);
        // A tap counts only in the cream step, where getMode enables the bottle.
        creamBottle->setEnabled(false);
        Menu* menu = Menu::create({creamBottle.get()});
        // A menu is otherwise placed at the centre of the window; at (0, 0) the bottle's position
        // is read in background coordinates like that of the sprites.
        menu->setPosition(Point(0, 0));
        background->addChild(menu);
    }
    steamer = addSprite("2_FacialModeScene/5_SteamerScene/Steamer.png", Point(0.62f * W, 0.2f * H), 10);
    steamer->setScale(0);
    steamerButton = addSprite("2_FacialModeScene/5_SteamerScene/Turn_on_button.png", Point(0.49f * W, 0.1f * H), 11);
    steamerButton->setScale(0);
}

// Grows a tool from its present scale to full size in one second.
void SoapScene::popIn(Node* tool) {
    if (!tool) return;
    tool->runAction(Ease::sineInOut(ScaleTo::create(1.0f, 1.0f)));
}

void SoapScene::startupcallback(float) {
    const float W = backgroundSize.width, H = backgroundSize.height;
    pointingArrow = Sprite::create("Images/0_MainMenuScene/pointing_arrow.png");
    if (!pointingArrow) return;
    pointingArrow->setRotation(-130);
    pointingArrow->setPosition(Point(0.6f * W, 0.38f * H));
    background->addChild(pointingArrow, 200);
    // The height just set is the low end of the bobbing, so the position must be set before it is
    // read.
    float y = pointingArrow->getPositionY();
    pointingArrow->runAction(ActionHandler::getRepeatingUpDownAction(
        y, y + GameManager::getWidthAdjustedPoint(20), pointingArrow->getPositionX()));
}

void SoapScene::showArrowAgain() {
    if (!pointingArrow) return;
    const float W = backgroundSize.width, H = backgroundSize.height;
    // Without this the old bobbing would go on beside the new one and both would set the position.
    pointingArrow->stopAllActions();
    pointingArrow->setVisible(true);
    pointingArrow->setPosition(Point(0.6f * W, 0.32f * H));
    float y = pointingArrow->getPositionY();
    pointingArrow->runAction(ActionHandler::getRepeatingUpDownAction(
        y, y + GameManager::getWidthAdjustedPoint(20), pointingArrow->getPositionX()));
}

void SoapScene::addProgressBar() {
    showMiniProgressBar();
    moveInProgressBar();
}

// Enters the step that mode names, so callers must set mode first. It is also the place where
// touch comes back on after a finished step turned it off.
void SoapScene::getMode() {
    const float W = backgroundSize.width, H = backgroundSize.height;
    showArrowAgain();
    switch (mode) {
        case FacialStart:
            mode = FacialWash;
            getMode();
            return;
        case FacialWash:
        case FacialRinse:
            popIn(shower);
            if (Action* wobble = ActionHandler::getRepeatingRotateAction(0.5f, 2.0f)) {
                wobble->setTag(kShowerWobbleTag);
                shower->runAction(wobble);
            }
            addShimmerParticle(shower.get());
            setTouchEnabled(true);
            // The rinse already has its bar, since maskStep adds it when the mask is complete. A
            // wash without a progress timer would finish at its first move.
            if (mode == FacialWash) addProgressBar();
            return;
        case FacialMask:
            popIn(maskBowl);
            popIn(maskBrush);
            cucumberLeft->runAction(MoveTo::create(1.0f, Point(0.39f * W, 0.57f * H)));
            cucumberRight->runAction(MoveTo::create(2.0f, Point(0.6f * W, 0.57f * H)));
            addShimmerParticle(maskBowl.get());
            addShimmerParticle(maskBrush.get());
            addProgressBar();
            setTouchEnabled(true);
            return;
        case FacialPimples:
            // By now the cucumbers have shrunk to nothing and the bowl and brush have slid off
            // screen, so removing them shows no jump.
            for (Sprite* s : {maskBowl.get(), maskBrush.get(), cucumberLeft.get(), cucumberRight.get()})
                if (s) s->removeFromParent();
            popIn(pimplePopper);
            addShimmerParticle(pimplePopper.get());
            setTouchEnabled(true);
            return;
        case FacialCream:
            if (creamBottle) {
                creamBottle->setEnabled(true);
                popIn(creamBottle);
                addShimmerParticle(creamBottle.get());
            }
            setTouchEnabled(true);
            return;
        case FacialSteam: {
            if (pointingArrow) {
                pointingArrow->stopAllActions();
                pointingArrow->setVisible(false);
            }
            // The popper is removed here and not at the cream step because that step begins while
            // its slide off screen is still to come.
            if (pimplePopper) pimplePopper->removeFromParent();
            if (creamBlob) creamBlob->removeFromParent();
            if (creamBottle) creamBottle->removeFromParent();
            steamArrow = addSprite("2_FacialModeScene/arrow.png", Point(0.3f * W, 0.1f * H), 20);
            steamArrow->setRotation(-90);
            // The move and its reverse cancel out, so the arrow returns to its start each cycle
            // and does not drift.
            auto* nudge = MoveBy::create(0.5f, Point(0.3f * steamArrow->getContentSize().height, 0));
            steamArrow->runAction(RepeatForever::create(Sequence::create({nudge, nudge->reverse()})));
            popIn(steamer);
            popIn(steamerButton);
            addShimmerParticle(steamer.get());
            setTouchEnabled(true);
            return;
        }
        default:
            return;
    }
}

// Touches arrive in window space, while the boxes they are tested against lie in the background's
// space.
Point SoapScene::toBackground(Touch* touch) const { return background->convertToNodeSpace(touch->getLocation()); }

void SoapScene::touchesBegan(const std::vector<Touch*>& touches) {
    if (touches.empty()) return;
    if (pointingArrow) {
        pointingArrow->stopAllActions();
        pointingArrow->setVisible(false);
    }
    // A tool belongs to the finger that took it until that finger lifts. The steamer is not
    // dragged: any finger may press its button.
    const bool dragged = mode != FacialSteam;
    if (dragged && toolOwner.isHeld()) return;
    for (Touch* touch : touches) {
        takeTool(toBackground(touch));
        // Starting the steam turns touch off, so further fingers in the same batch cannot start it
        // again.
        if (!touchEnabled_) return;
        if (dragged && isTouching) {
            toolOwner.take(touch);
            return;
        }
    }
}

// Sets isTouching when the point takes the current step's tool; touchesBegan reads the flag to
// decide which finger becomes the owner.
void SoapScene::takeTool(const Point& p) {
    switch (mode) {
        case FacialWash:
        case FacialRinse:
            if (shower->boundingBox().containsPoint(p)) {
                isTouching = true;
                // Clears a stream left from the wash, which washStep stops at its end but leaves
                // attached to the shower.
                stopWater();
                showerStream = ParticleSystem::create(kShowerParticles);
                if (showerStream) {
                    Size s = shower->getContentSize();
                    showerStream->setPosition(Point(0.6f * s.width, 0.93f * s.height));
                    showerStream->setScale(0.8f);
                    shower->addChild(showerStream, 1);
                }
                sound()->showerSound();
            }
            break;
        case FacialMask:
            if (maskBrush->boundingBox().containsPoint(p)) {
                isTouching = true;
                sound()->maskBrushSound();
            }
            break;
        case FacialPimples:
            // A touch anywhere is accepted here; pimpleStep checks on each move whether the finger
            // is over the popper.
            isTouching = true;
            break;
        case FacialCream:
            // The blob is null until the bottle has been tapped, so until then a touch takes
            // nothing.
            if (creamBlob && creamBlob->boundingBox().containsPoint(p)) {
                isTouching = true;
                sound()->creamBlobSound();
            }
            break;
        case FacialSteam:
            isTouching = true;
            if (steamerButton->boundingBox().containsPoint(p)) startSteam();
            break;
        default:
            break;
    }
}

void SoapScene::touchesMoved(const std::vector<Touch*>& touches) {
    // Only the finger holding the tool moves it.
    Touch* owner = toolOwner.find(touches);
    if (!owner) return;
    Point p = toBackground(owner);
    switch (mode) {
        case FacialWash:
            if (isTouching) washStep(p, dirt);
            break;
        case FacialRinse:
            if (isTouching) washStep(p, mask);
            break;
        case FacialMask:
            if (isTouching) maskStep(p);
            break;
        case FacialPimples:
            pimpleStep(p);
            break;
        case FacialCream:
            if (isTouching) creamStep(p);
            break;
        default:
            break;
    }
}

void SoapScene::touchesEnded(const std::vector<Touch*>& touches) {
    // Another finger lifting leaves the stroke of the one holding the tool going.
    if (toolOwner.isHeld() && !toolOwner.find(touches)) return;
    toolOwner.letGo();
    sound()->stopEffect();
    isTouching = false;
    if (mode == FacialWash || mode == FacialRinse) stopWater();
}

void SoapScene::endDrag(bool disableTouch) {
    // Disabling touch ends delivery of the current touch, so no touch-ended event will clear
    // the flag; a drag of one step must not carry over into the next.
    if (disableTouch) setTouchEnabled(false);
    isTouching = false;
    toolOwner.letGo();
}

// Resetting the reference makes a second call harmless, which matters because a grab and a lift
// both come here.
void SoapScene::stopWater() {
    if (!showerStream) return;
    showerStream->stopSystem();
    showerStream->removeFromParent();
    showerStream.reset();
}

// Shared by both showers: layer is the dirt in the wash and the mask in the rinse.
void SoapScene::washStep(const Point& point, Sprite* layer) {
    const float W = backgroundSize.width, H = backgroundSize.height;
    // Only the wobble stops: a shower grabbed while it pops in still grows to its full size.
    shower->stopActionByTag(kShowerWobbleTag);
    moveInBound(shower, point);
    // Each move adds one percent wherever the shower is, so progress depends on the number of
    // moves and not on the area covered.
    if (progressTimer && progressTimer->getPercentage() < 100) {
        progressTimer->setPercentage(progressTimer->getPercentage() + 1);
        // The cast drops the fraction, so each move takes off 2: 255 - 1.7 = 253.3 becomes 253.
        // The 100 moves that fill an empty bar leave 55, and the finishing call clears that rest.
        int opacity = static_cast<int>(layer->getOpacity() - 1.7f);
        layer->setOpacity(static_cast<uint8_t>(std::max(0, opacity)));
        return;
    }
    sound()->stopEffect();
    // Only the emission stops, so drops already in the air can finish while the shower slides
    // away.
    if (showerStream) showerStream->stopSystem();
    if (progressBar) {
        progressBar->removeFromParent();
        progressBar.reset();
    }
    layer->setOpacity(0);
    endDrag(true);
    if (mode == FacialWash) {
        mode = FacialMask;
        shower->runAction(Sequence::create({MoveTo::create(1.0f, Point(-0.44f * W, 0.8f * H)),
                                            CallFunc::create(this, &SoapScene::getMode)}));
    } else {
        mode = FacialPimples;
        // The fade to 255 changes nothing on an opaque shower and acts as a one second wait before
        // the pimple step.
        shower->runAction(Sequence::create({MoveTo::create(1.0f, Point(-0.44f * W, 0.8f * H)),
                                            FadeTo::create(1.0f, 255), CallFunc::create(this, &SoapScene::getMode)}));
    }
}

// Gives the tip's box in background space by way of world space, so that it can be compared with
// the boxes of the face sprites.
Rect SoapScene::tipRect(Node* tip, Node* tool) const {
    // The tip's box keeps its size; only its corner moves into background space.
    Rect box = tip->boundingBox();
    Point world = tool->convertToWorldSpace(box.origin);
    box.origin = background->convertToNodeSpace(world);
    return box;
}

// Counts one stroke and uses the count as the layer's opacity, so 125 gives opacity 125 and 50
// percent. Counts 0 to 249 return true; the 251st call returns false and changes nothing, which
// tells the caller that the step is complete.
bool SoapScene::countStroke(int32_t& count, Sprite* layer) {
    if (count > 249) return false;
    layer->setOpacity(static_cast<uint8_t>(count & 0xff));
    ++count;
    if (progressTimer) progressTimer->setPercentage(layer->getOpacity() / 250.0f * 100);
    return true;
}

void SoapScene::maskStep(const Point& point) {
    const float W = backgroundSize.width, H = backgroundSize.height;
    moveInBound(maskBrush, point);
    // Measured after the brush has moved, so the stroke is judged at its new place.
    Rect tip = tipRect(brushTip, maskBrush);
    if (!tip.intersectsRect(mask->boundingBox())) return;
    if (countStroke(maskCount, mask)) return;
    // Set before the shower's sequence starts, because the getMode at its end reads it.
    mode = FacialRinse;
    moveOutProgressBar();
    addProgressBar();
    mask->setOpacity(255);
    sound()->stopEffect();
    endDrag(true);
    for (Sprite* c : {cucumberLeft.get(), cucumberRight.get()}) {
        c->runAction(Ease::backIn(ScaleTo::create(1.0f, 0)));
        addShimmerParticle(c);
    }
    maskBowl->runAction(MoveTo::create(1.0f, Point(-0.3f * W, maskBowl->getPositionY())));
    maskBrush->runAction(MoveTo::create(1.0f, Point(-0.3f * W, maskBrush->getPositionY())));
    shower->stopAllActions();
    shower->setScale(1);
    // The shower shrinks where the wash left it, off screen, and travels back at scale 0, so it
    // arrives unseen; getMode then pops it in.
    shower->runAction(Sequence::create({ScaleTo::create(1.0f, 0), MoveTo::create(1.0f, Point(0.5f * W, 0.2f * H)),
                                        CallFunc::create(this, &SoapScene::getMode)}));
}

void SoapScene::pimpleStep(const Point& point) {
    // A finger that jumps outside the popper's box moves nothing until it is over the box again.
    if (!isTouching || !pimplePopper->boundingBox().containsPoint(point)) return;
    // Taken before the move, so the test uses the place where the tip stood when this event
    // arrived.
    Rect tip = tipRect(popperTip, pimplePopper);
    moveInBound(pimplePopper, point);
    bool popped = false;
    for (int i = 0; i < 6; ++i) {
        if (pimplePopped[i] || !pimples[i] || !pimples[i]->boundingBox().intersectsRect(tip)) continue;
        pimples[i]->runAction(FadeOut::create(1.0f));
        sound()->pimpleSuckSound();
        addShimmerParticle(pimples[i]->getPosition());
        pimplePopped[i] = true;
        popped = true;
        // One pimple at most goes per move, so each gets its own sound and shimmer.
        break;
    }
    // The move that pops the last pimple also returns here; the step ends on the next move over
    // the popper.
    if (popped || !std::all_of(std::begin(pimplePopped), std::end(pimplePopped), [](bool b) { return b; })) return;
    pimplePopper->runAction(Sequence::create({
        CallFunc::create(this, &SoapScene::removePipmple),
        FadeTo::create(1.5f, 255),
        MoveTo::create(1.0f, Point(-0.3f * backgroundSize.width, pimplePopper->getPositionY())),
    }));
    mode = FacialCream;
    endDrag(false);  // the finger on the popper does not pick up the cream blob
    // Called directly, not after the exit animation: touch stays on, and the bottle pops in while
    // the popper is still waiting to leave.
    getMode();
}

void SoapScene::removePipmple() {
    for (auto& p : pimples)
        if (p) p->removeFromParent();
}

void SoapScene::creamBottleCallBack(Object*) {
    const float W = backgroundSize.width, H = backgroundSize.height;
    // Disabled first so that a second tap cannot add another blob and bar.
    if (creamBottle) creamBottle->setEnabled(false);
    creamBlob = addSprite("2_FacialModeScene/4_CreamScene/Cream_blob.png", Point(0.6f * W, 0.2f * H), 0);
    creamBlob->setScale(1.3f);
    creamBlob->runAction(ActionHandler::getRepeatingScaleAction(0.5f, 1.3f, 1.2f));
    addShimmerParticle(creamBlob.get());
    addProgressBar();
}

void SoapScene::creamStep(const Point& point) {
    if (!creamBlob) return;
    const float W = backgroundSize.width;
    moveInBound(creamBlob, point);
    // The mask is transparent after the rinse but still in place, and its box stands for the area
    // of the face that takes cream.
    if (!creamBlob->boundingBox().intersectsRect(mask->boundingBox())) return;
    if (countStroke(creamCount, creamOnFace)) return;
    mode = FacialSteam;
    moveOutProgressBar();
    sound()->stopEffect();
    endDrag(true);
    if (creamBottle) creamBottle->runAction(MoveTo::create(1.0f, Point(-0.3f * W, creamBottle->getPositionY())));
    creamBlob->runAction(MoveTo::create(1.0f, Point(-0.3f * W, creamBlob->getPositionY())));
    // The fade lasts one second, as long as the two slides, so the bottle and blob are off screen
    // when getMode removes them.
    creamOnFace->runAction(Sequence::create({FadeTo::create(1.0f, 0), CallFunc::create(this, &SoapScene::getMode)}));
}

void SoapScene::startSteam() {
    if (steamArrow) {
        steamArrow->stopAllActions();
        steamArrow->setVisible(false);
    }
    steamer->runAction(Sequence::create({
        CallFunc::create(this, &SoapScene::steamParticals),
        CallFunc::create([] { SoundManager::sharedSoundManager()->steamSound(); }),
        FadeTo::create(5.3f, 255),
        CallFunc::create(this, &SoapScene::removeSteammer),
    }));
    // No later step turns touch on again, so the steam runs once.
    endDrag(true);
}

void SoapScene::steamParticals() {
    ParticleSystem* smoke = ParticleSystem::create(kSmokeParticles);
    if (!smoke) return;
    smoke->setPosition(Point(0.49f * backgroundSize.width, 0.3f * backgroundSize.height));
    // Divides out the content scale: at 2 art pixels per point the smoke is drawn at half size.
    smoke->setScale(1 / Director::shared().getContentScaleFactor());
    background->addChild(smoke, 5);
    smoke->setDuration(4.8f);
}

void SoapScene::removeSteammer() {
    steamerButton->runAction(Ease::sineInOut(ScaleTo::create(0.3f, 0)));
    if (navButton) {
        navButton->setVisible(true);
        navButton->runAction(ActionHandler::getRepeatingScaleAction(0.5f, 0.9f, 1.0f));
    }
}

void SoapScene::nextBtnPressed() {
    sound()->nextButton();
    // The new scene is built in full before the half second fade through white begins.
    Director::shared().replaceScene(TransitionFade::create(0.5f, MakeupScene::scene(), Color3B(255, 255, 255)));
}
