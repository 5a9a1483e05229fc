/*
 * Runs the makeup screen, where mode decides what the grid shows, which handler an item gets and
 * which brush a finger can move. A category button empties the grid, sets mode and refills it, in
 * that order, because populateScrollView() reads mode. Picking an item stores a copy in the
 * player's selection; startPainting() then lays down an invisible picture and a brush, while a
 * lipstick is shown at once. Touch events pass the drag to paint(), which raises the picture's
 * opacity until pictureCompleted() finishes it and reveals the next button.
 */
#include "MakeupScene.h"

#include "engine/Director.h"
#include "engine/InstantActions.h"
#include "engine/IntervalActions.h"
#include "engine/Touch.h"
#include "engine/Transitions.h"

#include "ActionHandler.h"
#include "Blush.h"
#include "Character.h"
#include "DressupScene.h"
#include "Eyeshade.h"
#include "GameManager.h"
#include "GoogleAnalyticsX.h"
#include "ItemGrid.h"
#include "Lipstick.h"
#include "SoundManager.h"

using namespace lb;

namespace {
const char* const kPointingArrow = "Images/0_MainMenuScene/pointing_arrow.png";
const char* const kBox = "3_MakeupScene/transparent_box.png";
const ItemGrid::Layout kGridLayout = {2.3f, 2.5f};

GameManager* game() { return GameManager::sharedGameManager(); }

// The daily-bonus items of each category, by picture name.
bool isBonusBlush(BaseItem* i) { return ItemGrid::isNumberedName(i->imageName.get(), "blush_", 5, 9); }
bool isBonusEyeshade(BaseItem* i) { return ItemGrid::isNumberedName(i->imageName.get(), "eyeshade_", 5, 9); }
bool isBonusLipstick(BaseItem* i) { return ItemGrid::isNumberedName(i->imageName.get(), "lipstick_", 5, 9); }
}  // namespace

MakeupScene* MakeupScene::create() {
    auto* s = new MakeupScene();
    return autoreleased(s, s->init());
}

// An empty scene, not null, comes back when the layer fails to initialise.
Scene* MakeupScene::scene() {
    Scene* s = Scene::create();
    if (MakeupScene* layer = create()) s->addChild(layer);
    return s;
}

bool MakeupScene::init() {
    if (!initLayer()) return false;
    GoogleAnalyticsX::GA_sendScreenMeasurement("Makeup Screen");
    // First of the building steps, since setting the background gives the size by which the
    // buttons and the grid are placed.
    setContent();
    updateInitialData();
    addButtons();
    addBaseButtons();
    setNavButtons(false);
    setGridStructure();
    setTouchEnabled(true);
    showMiniProgressBarV();
    return true;
}

void MakeupScene::setContent() {
    setBackground("3_MakeupScene/bg.png");
    const float W = backgroundSize.width, H = backgroundSize.height;
    Character* girl = game()->player->selectedCharacter;
    // Calls the given getter on the selected girl, and yields an empty path when no girl is
    // selected.
    auto path = [girl](String* (Character::*of)()) { return girl ? (girl->*of)()->getString() : std::string(); };
    face = addSprite(path(&Character::getCharacterMakeUpImage), Point(0.6f * W, 0.4f * H));
    eyeMakeup = addSprite(path(&Character::getEyeMakeUpImage), Point(0.6f * W, 0.6f * H), 15);
    eyeBlink = addSprite(path(&Character::getEyeBlinkMakeUpImageName), Point(0.6f * W, 0.58f * H), 16);
    // The move by (0, 0) is just a 1.5 s pause; with the 0.2 s blink one cycle lasts 1.7 s.
    eyeBlink->runAction(RepeatForever::create(
        Sequence::create({MoveBy::create(1.5f, Point(0, 0)), Blink::create(0.2f, 1)})));
    defaultLips = addSprite(path(&Character::getDefaultLipMakeUpImage), Point(0.6f * W, 0.455f * H));
    towel = addSprite("3_MakeupScene/Towel.png", Point(0.59f * W, 0.44f * H));
    table = addSprite("3_MakeupScene/Table/Table.png", Point(0.5f * W, 0.08f * H));
}

void MakeupScene::updateInitialData() {
    Player* player = game()->player;
    if (player->selectedEyeshade) player->selectedEyeshade.reset();
    else if (player->selectedLipstick) player->selectedLipstick.reset();
    else if (player->selectedBlush) player->selectedBlush.reset();
}

void MakeupScene::addButtons() {
    const float W = backgroundSize.width, H = backgroundSize.height;
    addSprite("Images/3_MakeupScene/GRid/BG.png", Point(0.21f * W, 0.5f * H));
    // One row per category button keeps picture, handler and place together for the loop below.
    struct Button {
        const char* path;
        void (MakeupScene::*handler)(Object*);
        Point at;
    } buttons[] = {
        {"3_MakeupScene/Table/Blush-on.png", &MakeupScene::onButtonBlushOnClick, Point(0.3f * W, 0.1f * H)},
        {"3_MakeupScene/Table/Eyeshadow.png", &MakeupScene::onButtonEyeShadowClick, Point(0.55f * W, 0.07f * H)},
        {"3_MakeupScene/Table/Lipstick.png", &MakeupScene::onButtonLipstickClick, Point(0.8f * W, 0.1f * H)},
    };
    Menu* menu = Menu::create();
    for (const Button& b : buttons) {
        MenuItemImage* item = MenuItemImage::create(b.path, b.path, this, b.handler);
        if (!item) continue;
        item->setPosition(b.at);
        // Squash and stretch: wide and low (1.03 by 0.95), then narrow and tall (0.97 by 1.05), in
        // a cycle of 0.98 s.
        item->runAction(RepeatForever::create(
            Sequence::create({ScaleTo::create(0.48f, 1.03f, 0.95f), ScaleTo::create(0.5f, 0.97f, 1.05f)})));
        menu->addChild(item);
    }
    menu->setPosition(Point(0, 0));
    background->addChild(menu);
}

void MakeupScene::setGridStructure() {
    const float W = backgroundSize.width, H = backgroundSize.height;
    gridFrame = addSprite("3_MakeupScene/grid_transparent.png", Point(0.22f * W, 0.5f * H));
    // The scroll view is attached to the frame, so the frame must exist first; mode likewise has
    // to be set before the grid is filled.
    itemScrollView = ItemGrid::attachScrollView(gridFrame);
    mode = MakeupBlush;
    populateScrollView(game()->blushesData);
}

// Remembers the array in categoryItems so that grid() can later hand a pick the data that goes
// with the buttons. The button array is made once and reused, which is why clearGrid() must run
// before another category is shown. A mode outside the three categories, such as the initial 0,
// builds nothing.
void MakeupScene::populateScrollView(Array* array) {
    categoryItems = array;
    if (!itemButtons) itemButtons = Array::create();
    if (mode != MakeupBlush && mode != MakeupEyeShadow && mode != MakeupLipstick) return;
    // The category's handler is chosen once here and captured below, so each button of this
    // filling reports to the same method.
    void (MakeupScene::*handler)(Object*) = mode == MakeupBlush       ? &MakeupScene::blushButtonClick
                                            : mode == MakeupEyeShadow ? &MakeupScene::eyeShadeButtonClick
                                                                      : &MakeupScene::lipstickButtonClick;
    const char* label = mode == MakeupBlush ? "Blush" : mode == MakeupEyeShadow ? "EyeShade" : "Lipstick";
    itemMenu = ItemGrid::populate(
        itemScrollView, gridFrame, array, itemButtons, label, kGridLayout,
        [this, handler] { return MenuItemImage::create(kBox, kBox, this, handler); },
        [](BaseItem*) { return 1.0f; });
}

void MakeupScene::clearGrid() { ItemGrid::clear(itemButtons, itemMenu); }

// The brush slides to half a background width beyond the left edge at its own height. It is not
// removed: the member still points to it until startPainting() replaces it.
void MakeupScene::sendBrushAway(Sprite* brush) {
    brush->runAction(MoveTo::create(1.0f, Point(-0.5f * backgroundSize.width, brush->getPositionY())));
    moveOutProgressBar();
}

// Only the other category's brush is sent off, so tapping Blush again while blushing leaves the
// blush brush where it is.
void MakeupScene::onButtonBlushOnClick(Object*) {
    SoundManager::sharedSoundManager()->click();
    GoogleAnalyticsX::GA_sendEvent("Engagement", "Button", "shirt");
    if (eyeShadowBrush) sendBrushAway(eyeShadowBrush);
    clearGrid();
    mode = MakeupBlush;
    populateScrollView(game()->blushesData);
}

void MakeupScene::onButtonEyeShadowClick(Object*) {
    SoundManager::sharedSoundManager()->click();
    GoogleAnalyticsX::GA_sendEvent("Engagement", "Button", "jeans");
    if (blushBrush) sendBrushAway(blushBrush);
    clearGrid();
    mode = MakeupEyeShadow;
    populateScrollView(game()->eyeshadesData);
}

// Lipstick needs no brush, so one left from another category is sent away.
void MakeupScene::onButtonLipstickClick(Object*) {
    SoundManager::sharedSoundManager()->click();
    GoogleAnalyticsX::GA_sendEvent("Engagement", "Button", "shoe");
    clearGrid();
    mode = MakeupLipstick;
    if (blushBrush) sendBrushAway(blushBrush);
    else if (eyeShadowBrush) sendBrushAway(eyeShadowBrush);
    populateScrollView(game()->lipsticksData);
}

// Gathers the current buttons, their items and the scroll view for ItemGrid::pickInto(), so the
// three item handlers work from the same state.
ItemGrid::Source MakeupScene::grid() { return {itemButtons, categoryItems, itemScrollView, this}; }

// picture and brush are references to the caller's members, which this fills. The caller takes the
// old picture off beforehand; the old brush is taken off here. Item positions are fractions of the
// background: 0.6 on a width of 1000 gives x = 600.
void MakeupScene::startPainting(BaseItem* copy, Ref<Sprite>& picture, Ref<Sprite>& brush, const char* brushPath,
                                int brushZ) {
    const float W = backgroundSize.width, H = backgroundSize.height;
    picture = addSprite(copy->getInGameImageName()->getString(), Point(copy->position.x * W, copy->position.y * H), 10);
    // Starts invisible; paint() adds opacity as the brush passes over it.
    picture->setOpacity(0);
    // Assigning a new sprite to the reference would not take the old one off the background.
    if (brush) brush->removeFromParent();
    brush = addSprite(brushPath, Point(0.78f * W, 0.38f * H), brushZ);
    brush->runAction(ActionHandler::getRepeatingRotateAction(0.5f, 10.0f));
    addProgressBar();
    addShimmerParticle(brush->getPosition());
    if (pointingArrow) pointingArrow->removeFromParent();
    pointingArrow = addSprite(kPointingArrow, Point(0.6f * W, 0.38f * H), 200);
    pointingArrow->setRotation(130);
    // The resting height is the lower end of the bob; the upper end is 20 width-adjusted units
    // higher, with x unchanged.
    const float y = pointingArrow->getPositionY();
    pointingArrow->runAction(ActionHandler::getRepeatingUpDownAction(
        y, y + GameManager::getWidthAdjustedPoint(20), pointingArrow->getPositionX()));
}

void MakeupScene::blushButtonClick(Object* sender) {
    Blush* copy = ItemGrid::pickInto(game()->player->selectedBlush, grid(), sender, isBonusBlush);
    // Without a copy there is nothing to paint, and the earlier picture and brush stay as they
    // are.
    if (!copy) return;
    if (blushPicture) blushPicture->removeFromParent();
    startPainting(copy, blushPicture, blushBrush, "3_MakeupScene/Blushon_brush.png", 15);
}

void MakeupScene::eyeShadeButtonClick(Object* sender) {
    Eyeshade* copy = ItemGrid::pickInto(game()->player->selectedEyeshade, grid(), sender, isBonusEyeshade);
    if (!copy) return;
    if (eyeShadowPicture) eyeShadowPicture->removeFromParent();
    startPainting(copy, eyeShadowPicture, eyeShadowBrush, "3_MakeupScene/Eyeshadow_brush.png", 16);
}

void MakeupScene::lipstickButtonClick(Object* sender) {
    Lipstick* copy = ItemGrid::pickInto(game()->player->selectedLipstick, grid(), sender, isBonusLipstick);
    if (!copy) return;
    if (lipPicture) lipPicture->removeFromParent();
    const float W = backgroundSize.width, H = backgroundSize.height;
    // The bare lips are only hidden, not removed, so that the lipstick picture takes their place.
    if (defaultLips) defaultLips->setVisible(false);
    lipPicture = addSprite(copy->getInGameImageName()->getString(), Point(copy->position.x * W, copy->position.y * H), 10);
    // Shown in full at once: this category has no brush, no progress bar and no stroke to finish.
    lipPicture->setOpacity(255);
    addShimmerParticle(lipPicture.get());
}

void MakeupScene::addProgressBar() { moveInProgressBarV(); }

void MakeupScene::touchesBegan(const std::vector<Touch*>& touches) {
    if (touches.empty()) return;
    // Any touch dismisses the hint, even one that misses the brush. The next item to be painted
    // brings a new arrow.
    if (pointingArrow) {
        pointingArrow->stopAllActions();
        pointingArrow->setVisible(false);
    }
    // The brush belongs to the finger that took it until that finger lifts.
    if (brushOwner.isHeld()) return;
    for (Touch* touch : touches) {
        // Brush boxes are in background coordinates, so the touch has to be converted before the
        // test.
        const Point p = background->convertToNodeSpace(touch->getLocation());
        if (mode == MakeupBlush && blushBrush && blushBrush->boundingBox().containsPoint(p)) isTouching = true;
        if (mode == MakeupEyeShadow && eyeShadowBrush && eyeShadowBrush->boundingBox().containsPoint(p)) isTouching = true;
        // The first finger found on the current category's brush becomes its owner, and the
        // remaining touches are not looked at.
        if (isTouching) {
            brushOwner.take(touch);
            return;
        }
    }
}

void MakeupScene::touchesMoved(const std::vector<Touch*>& touches) {
    Touch* owner = brushOwner.find(touches);
    // Moves count only when they come from the owning finger; others neither drag the brush nor
    // paint.
    if (!owner || !isTouching) return;
    const Point p = background->convertToNodeSpace(owner->getLocation());
    if (mode == MakeupBlush) paint(blushBrush, blushPicture, p);
    else if (mode == MakeupEyeShadow) paint(eyeShadowBrush, eyeShadowPicture, p);
}

void MakeupScene::touchesEnded(const std::vector<Touch*>& touches) {
    // Another finger lifting leaves the stroke of the one holding the brush going.
    if (brushOwner.isHeld() && !brushOwner.find(touches)) return;
    brushOwner.letGo();
    // Must be cleared with the owner: left true, it would let the next touch anywhere take the
    // brush.
    if (mode == MakeupBlush || mode == MakeupEyeShadow || mode == MakeupLipstick) isTouching = false;
}

// Each move of the brush over the picture adds 3 to the opacity. From 0, 83 such moves give 249
// and a bar at 99.6 %; the 84th gives 252, which passes 250 and completes the picture. Moves that
// miss the picture still carry the brush along but add nothing.
void MakeupScene::paint(Sprite* brush, Sprite* picture, const Point& point) {
    if (!brush || !picture) return;
    const Rect brushBox = brush->boundingBox();  // where the brush was before this move
    moveInBound(brush, point);
    if (!brushBox.intersectsRect(picture->boundingBox()) || picture->getOpacity() > 253) return;
    picture->setOpacity(static_cast<uint8_t>((picture->getOpacity() + 3) % 256));
    if (progressTimer) progressTimer->setPercentage(picture->getOpacity() / 250.0f * 100);
    if (picture->getOpacity() > 250) pictureCompleted(brush, picture);
}

void MakeupScene::pictureCompleted(Sprite* brush, Sprite* picture) {
    moveOutProgressBarV();
    // Besides filling the picture, 255 trips the opacity check in paint(), so further strokes
    // cannot complete it again.
    picture->setOpacity(255);
    brush->runAction(ScaleTo::create(0.5f, 0));
    addShimmerParticle(brush);
    // Only the first finished picture reveals the button. Later ones skip this, or a second
    // to-and-fro action would start from wherever the first had moved it.
    if (navButton && !navButton->isVisible()) {
        navButton->setVisible(true);
        const Point at = navButton->getPosition();
        navButton->runAction(
            ActionHandler::getRepeatingToFroAction(at.x, at.x + GameManager::getWidthAdjustedPoint(10), at.y));
    }
}

void MakeupScene::nextBtnPressed() {
    SoundManager::sharedSoundManager()->nextButton();
    // The selections live in GameManager's player, not in this layer, so they outlast the scene
    // being replaced.
    Director::shared().replaceScene(TransitionFade::create(0.5f, DressupScene::scene(), Color3B(255, 255, 255)));
}
