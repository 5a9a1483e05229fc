/*
 * Runs the dress-up screen from the first outfit to the final picture. Setting up places the girl
 * with the makeup chosen earlier, then the category buttons and a scrolling grid that opens on the
 * dresses. A category button refills the grid, and a tap on an item goes through ItemGrid into the
 * shared Player, after which the matching sprite is changed and the next arrow appears. The
 * arrow's handler clears the controls away, animates the photo frame and offers replay, next
 * character and share. The mode, the item list and the button array describe the category on show
 * and must change together.
 */
#include "DressupScene.h"

#include "engine/Director.h"
#include "engine/EaseActions.h"
#include "engine/InstantActions.h"
#include "engine/IntervalActions.h"
#include "engine/TextureCache.h"
#include "engine/Transitions.h"

#include "ActionHandler.h"
#include "BuildConfig.h"
#include "CharacterSelectionScene.h"
#include "GameManager.h"
#include "GoogleAnalyticsX.h"
#include "ItemGrid.h"
#include "SoundManager.h"
#include "VelkoAdServiceX.h"
#include "ViralX.h"

using namespace lb;

namespace {
const char* const kBox = "3_MakeupScene/transparent_box.png";
const char* const kPressed = "4_Dressup scene/Pressed_button.png";
const char* const kShareTitle = "Lacebloom Bride Girl";
const char* const kShareImageName = "lacebloom_bride_mirelle";
const ItemGrid::Layout kGridLayout = {2.55f, 2.75f};

GameManager* game() { return GameManager::sharedGameManager(); }
SoundManager* sound() { return SoundManager::sharedSoundManager(); }

// The daily-bonus items of each category: dress, purse, hair and veil by picture name, shoes
// by item name.
bool isBonusDress(BaseItem* i) { return ItemGrid::isNumberedName(i->imageName.get(), "Dress_", 5, 11); }
bool isBonusPurse(BaseItem* i) { return ItemGrid::isNumberedName(i->imageName.get(), "Purse_", 5, 9); }
bool isBonusHair(BaseItem* i) { return ItemGrid::isNumberedName(i->imageName.get(), "Hair_", 5, 9); }
bool isBonusVeil(BaseItem* i) { return ItemGrid::isNumberedName(i->imageName.get(), "Veil_", 5, 9); }
// The shoes' pictures start with Shoe_ and their names with Shoes_, so a test for this prefix has
// to read the name.
bool isBonusShoes(BaseItem* i) { return ItemGrid::isNumberedName(i->name.get(), "Shoes_", 5, 9); }
}  // namespace

DressupScene* DressupScene::create() {
    auto* s = new DressupScene();
    return autoreleased(s, s->init());
}

Scene* DressupScene::scene() {
    Scene* s = Scene::create();
    // If the layer cannot be created, the caller still gets a scene, only an empty one.
    if (DressupScene* layer = create()) s->addChild(layer);
    return s;
}

bool DressupScene::init() {
    if (!initLayer()) return false;
    GoogleAnalyticsX::GA_sendScreenMeasurement("Makeover Screen");
    sound()->stopMusic();
    sound()->playBGMend();
    // Comes before the buttons and the grid, which are placed by the background size that
    // setContent establishes.
    setContent();
    addBaseButtons();
    updateInitialData();
    addButtons();
    setNavButtons(false);
    setGridStructure();
    return true;
}

void DressupScene::setContent() {
    setBackground("4_Dressup scene/BG.png");
    // Read only after setBackground, because the positions below are fractions of the picture it
    // sets.
    const float W = backgroundSize.width, H = backgroundSize.height;
    Player* player = game()->player;
    Character* character = player->selectedCharacter;
    // The z values fix what covers what: back of the veil 1, girl 2, dress 3, makeup 4 and 5,
    // purse and shoes 10, eye makeup 15, hair 31, front of the veil 32, photo frame 38, final menu
    // 44. A new layer has to fit into this order.
    girl = addSprite(character ? character->getCharacterDressUpImage()->getString() : std::string(),
                     Point(0.43f * W, 0.5f * H), 2);
    // Dress and hair start with picture 1 and later only change their texture. Purse, shoes and
    // veil have no sprite until one is picked.
    dressSprite = addSprite("4_Dressup scene/Dressup items/Dress/Dress_1.png", Point(0.42f * W, 0.425f * H), 3);
    hairSprite = addSprite("4_Dressup scene/Dressup items/Hair/Hair_1.png", Point(0.38f * W, 0.8f * H), 31);
    eyeMakeup = addSprite(character ? character->getEyeMakeUpImage()->getString() : std::string(),
                          Point(0.385f * W, 0.804f * H), 15);
    eyeMakeup->setScale(0.288f);
    // The makeup of the makeup scene, scaled down onto the small face at fixed points.
    struct Makeup {
        BaseItem* item;
        // Points at the scene's member, so the loop below stores each new sprite where the scene
        // keeps it.
        Ref<Sprite>* sprite;
        Point at;
        float scale;
        int z;
    } makeup[] = {
        {player->selectedLipstick.get(), &lipstickPicture, Point(0.386f * W, 0.762f * H), 0.25f, 4},
        {player->selectedBlush.get(), &blushPicture, Point(0.386f * W, 0.78f * H), 0.21f, 5},
        {player->selectedEyeshade.get(), &eyeShadowPicture, Point(0.386f * W, 0.8f * H), 0.25f, 5},
    };
    for (Makeup& m : makeup) {
        // A kind of makeup the player did not choose gets no sprite.
        if (!m.item) continue;
        *m.sprite = addSprite(m.item->getInGameImageName()->getString(), m.at, m.z);
        (*m.sprite)->setScale(m.scale);
    }
    itemButtonsBackdrop = addSprite("4_Dressup scene/Item buttons/BG.png", Point(0.5f * W, 0.06f * H));
    photoFrame = addSprite("4_Dressup scene/Frame.png", Point(0.5f * W, 0.52f * H), 38);
    // Shrunk to nothing, the frame stays out of sight until nextBtnPressed scales it up.
    photoFrame->setScale(0);
}

void DressupScene::updateInitialData() {
    Player* p = game()->player;
    if (p->selectedDress) p->selectedDress.reset();
    else if (p->selectedHair) p->selectedHair.reset();
    else if (p->selectedPurse) p->selectedPurse.reset();
    else if (p->selectedVeil) p->selectedVeil.reset();
    else if (p->selectedShoes) p->selectedShoes.reset();
}

void DressupScene::addButtons() {
    const float W = backgroundSize.width, H = backgroundSize.height;
    gridBackdrop = addSprite("4_Dressup scene/Grid/Bg.png", Point(0.83f * W, 0.5f * H));
    struct Button {
        const char* path;
        void (DressupScene::*handler)(Object*);
        float x;
    } buttons[] = {
        {"4_Dressup scene/Item buttons/Dess.png", &DressupScene::onButtonDressClick, 0.26f},
        {"4_Dressup scene/Item buttons/BAgs.png", &DressupScene::onButtonBagClick, 0.38f},
        {"4_Dressup scene/Item buttons/Hair.png", &DressupScene::onButtonHairClick, 0.5f},
        {"4_Dressup scene/Item buttons/Shoes.png", &DressupScene::onButtonShoeClick, 0.62f},
        {"4_Dressup scene/Item buttons/Veils.png", &DressupScene::onButtobVeilClick, 0.74f},
    };
    categoryMenu = Menu::create();
    for (const Button& b : buttons) {
        MenuItemImage* item = MenuItemImage::create(b.path, kPressed, this, b.handler);
        // A button that cannot be created is left out; the others keep their places, since each
        // has its own x.
        if (!item) continue;
        item->setPosition(Point(b.x * W, 0.05f * H));
        categoryMenu->addChild(item);
    }
    // With the menu at the origin, the buttons' positions are plain background coordinates.
    categoryMenu->setPosition(Point(0, 0));
    background->addChild(categoryMenu);
}

void DressupScene::setGridStructure() {
    const float W = backgroundSize.width, H = backgroundSize.height;
    gridFrame = addSprite("3_MakeupScene/grid_transparent.png", Point(0.79f * W, 0.5f * H));
    itemScrollView = ItemGrid::attachScrollView(gridFrame);
    // Set before filling the grid, because populateScrollView picks its table row by mode.
    mode = DressupDress;
    populateScrollView(game()->dressData);
}

void DressupScene::populateScrollView(Array* array) {
    // Remembered for the tap handlers: grid() passes this list on together with the buttons made
    // from it.
    categoryItems = array;
    // Created once and then reused; showCategory empties it between categories.
    if (!itemButtons) itemButtons = Array::create();
    // What differs between categories: the handler for a tap on an item, the kind handed to
    // ItemGrid and the scale of the pictures in the grid. The mode is the key, so a new category
    // needs a row here as well as its own button.
    struct Category {
        int32_t mode;
        void (DressupScene::*handler)(Object*);
        const char* kind;
        float pictureScale;
    } static const categories[] = {
        {DressupDress, &DressupScene::buttonDressClick, "Dress", 0.7f},
        {DressupPurse, &DressupScene::buttonBagClick, "Purse", 1.0f},
        {DressupHair, &DressupScene::buttonHairClick, "Hair", 0.7f},
        {DressupShoes, &DressupScene::buttonShoeClick, "Shoes", 1.0f},
        {DressupVeil, &DressupScene::buttobVeilClick, "VeilsFront", 1.0f},
    };
    for (const Category& c : categories) {
        if (c.mode != mode) continue;
        // Copied into locals so that the two functions below capture plain values.
        const float scale = c.pictureScale;
        void (DressupScene::*handler)(Object*) = c.handler;
        itemMenu = ItemGrid::populate(
            itemScrollView, gridFrame, array, itemButtons, c.kind, kGridLayout,
            [this, handler] { return MenuItemImage::create(kBox, kBox, this, handler); },
            [scale](BaseItem*) { return scale; });
        return;
    }
}

void DressupScene::showCategory(int32_t category, Array* items) {
    // The old buttons go first: populateScrollView fills the same array again and overwrites
    // itemMenu, which clear still needs.
    ItemGrid::clear(itemButtons, itemMenu);
    mode = category;
    populateScrollView(items);
}

void DressupScene::onButtonDressClick(Object*) {
    GoogleAnalyticsX::GA_sendEvent("Engagement", "Button", "shoe");
    showCategory(DressupDress, game()->dressData);
}
void DressupScene::onButtonBagClick(Object*) { showCategory(DressupPurse, game()->purseData); }
void DressupScene::onButtonHairClick(Object*) { showCategory(DressupHair, game()->hairData); }
void DressupScene::onButtonShoeClick(Object*) { showCategory(DressupShoes, game()->shoesData); }
void DressupScene::onButtobVeilClick(Object*) { showCategory(DressupVeil, game()->veilsFrontData); }

// Put together afresh for each tap, so a pick works on the category now on show.
ItemGrid::Source DressupScene::grid() { return {itemButtons, categoryItems, itemScrollView, this}; }

// Turns the catalogue's fractions into background coordinates: a purse at (0.55, 0.45) on a
// background of 1000 by 800 goes to (550, 360).
Point DressupScene::itemPoint(BaseItem* item) const {
    return Point(item->position.x * backgroundSize.width, item->position.y * backgroundSize.height);
}

// Replaces the whole sprite, for items whose place comes from the catalogue. The old one leaves
// the scene first, or both would show; on the first pick there is none to remove.
void DressupScene::wear(Ref<Sprite>& worn, const std::string& path, const Point& at, int z) {
    if (worn) worn->removeFromParent();
    worn = addSprite(path, at, z);
}

// Changes only the texture, so the sprite keeps its position and z. If the picture does not load,
// the old one stays on.
void DressupScene::swapPicture(Sprite* sprite, const std::string& path) {
    if (Texture2D* texture = TextureCache::shared().addImage(path)) sprite->setTexture(texture);
}

void DressupScene::putOn(const Point& at) { addShimmerParticle(at); }

void DressupScene::showNextArrow() {
    // Later picks find the arrow visible and stop here, so its swaying starts once and does not
    // pile up with every item tried.
    if (!navButton || navButton->isVisible()) return;
    navButton->setVisible(true);
    // The resting place is read before the movement begins; the arrow then sways between it and a
    // point 10 width-adjusted units to the right.
    const Point at = navButton->getPosition();
    navButton->runAction(
        ActionHandler::getRepeatingToFroAction(at.x, at.x + GameManager::getWidthAdjustedPoint(10), at.y));
}

void DressupScene::buttonDressClick(Object* sender) {
    // The player's selection is handed over by reference, with the test for bonus dresses. A null
    // result means there is nothing to put on: the sprite and the arrow stay as they are. The
    // other item handlers follow the same pattern.
    Dress* copy = ItemGrid::pickInto(game()->player->selectedDress, grid(), sender, isBonusDress);
    if (!copy) return;
    swapPicture(dressSprite, copy->getInGameImageName()->getString());
    putOn(dressSprite->getPosition());
    showNextArrow();
}

void DressupScene::buttonHairClick(Object* sender) {
    Hair* copy = ItemGrid::pickInto(game()->player->selectedHair, grid(), sender, isBonusHair);
    if (!copy) return;
    swapPicture(hairSprite, copy->getInGameImageName()->getString());
    putOn(hairSprite->getPosition());
    showNextArrow();
}

void DressupScene::buttonBagClick(Object* sender) {
    Purse* copy = ItemGrid::pickInto(game()->player->selectedPurse, grid(), sender, isBonusPurse);
    if (!copy) return;
    // Worn at the item's own catalogue position, above the dress and below the hair.
    wear(purseSprite, copy->getInGameImageName()->getString(), itemPoint(copy), 10);
    putOn(purseSprite->getPosition());
    showNextArrow();
}

void DressupScene::buttonShoeClick(Object* sender) {
    Shoes* copy = ItemGrid::pickInto(game()->player->selectedShoes, grid(), sender, isBonusShoes);
    if (!copy) return;
    wear(shoesSprite, copy->getInGameImageName()->getString(), itemPoint(copy), 10);
    putOn(shoesSprite->getPosition());
    showNextArrow();
}

void DressupScene::buttobVeilClick(Object* sender) {
    VeilsFront* copy = ItemGrid::pickInto(game()->player->selectedVeil, grid(), sender, isBonusVeil);
    if (!copy) return;
    // A veil is two sprites around the girl: the front at 32 just covers the hair at 31, the back
    // at 1 lies behind her at 2. The item holds one position, used for the front; the back has a
    // fixed point.
    wear(veilFront, copy->getInGameFrontImageName()->getString(), itemPoint(copy), 32);
    wear(veilBack, copy->getInGameBackImageName()->getString(),
         Point(0.41f * backgroundSize.width, 0.6f * backgroundSize.height), 1);
    putOn(veilFront->getPosition());
    putOn(veilBack->getPosition());
    showNextArrow();
}

void DressupScene::nextBtnPressed() {
    const float W = backgroundSize.width, H = backgroundSize.height;
    GoogleAnalyticsX::GA_sendScreenMeasurement("Final Screen");
    VelkoAdServiceX::sharedVelkoAdServiceX()->VAS_ShowInterstitial("game_end");
    sound()->click();
    sound()->celebrationSound();
    // Hidden and disabled, so that another press of the arrow does not build a second final menu.
    if (navButton) {
        navButton->setVisible(false);
        navButton->setEnabled(false);
    }

    MenuItemImage* replay = MenuItemImage::create("4_Dressup scene/Replay.png", "4_Dressup scene/Replay.png", this,
                                                  &DressupScene::buttonReplyCallBack);
    MenuItemImage* nextCharacter =
        MenuItemImage::create("4_Dressup scene/next_character.png", "4_Dressup scene/next_character.png", this,
                              &DressupScene::buttonNextCharactreCallback);
    MenuItemImage* share = MenuItemImage::create("4_Dressup scene/Share.png", "4_Dressup scene/Share.png", this,
                                                 &DressupScene::buttonShareCallBack);
    // Starts empty and takes whichever of the three buttons could be created.
    Menu* finalMenu = Menu::create();
    if (replay) {
        replay->setPosition(Point(0.8f * W, 0.4f * H));
        finalMenu->addChild(replay);
    }
    if (nextCharacter) {
        nextCharacter->setPosition(Point(0.78f * W, 0.2f * H));
        finalMenu->addChild(nextCharacter);
    }
    if (share) {
        share->setPosition(Point(0.5f * W, 0.15f * H));
        // Starts at nothing and grows to full size in the animation at the end of this method.
        share->setScale(0);
        finalMenu->addChild(share);
    }
    finalMenu->setPosition(Point(0, 0));
    // Above the photo frame at 38, so the frame does not cover the buttons.
    background->addChild(finalMenu, 44);

    // The grid leaves to the right: on a background 1000 wide the backdrop goes from x 830 to 1500
    // in one second, at an unchanged height.
    for (Sprite* s : {gridBackdrop.get(), gridFrame.get()})
        if (s) s->runAction(MoveTo::create(1.0f, Point(1.5f * W, s->getPositionY())));
    // The category bar sinks for two seconds. The menu starts at the origin, so moving it to -1.5
    // H carries its buttons from 0.05 H down to -1.45 H.
    for (Node* n : {static_cast<Node*>(itemButtonsBackdrop.get()), static_cast<Node*>(categoryMenu.get())})
        if (n) n->runAction(MoveTo::create(2.0f, Point(n->getPositionX(), -1.5f * H)));

    // Five steps of 0.2 seconds open the frame and turn it one full circle, so it ends upright,
    // and the first sound plays after 1 second. Nothing here has lowered the frame's opacity, so
    // the fade to 255 serves as a pause of 4.3 seconds; the second sound follows at 5.3.
    photoFrame->runAction(Sequence::create({
        ScaleTo::create(0.2f, 0.5f),
        RotateTo::create(0.2f, 90),
        RotateTo::create(0.2f, 180),
        RotateTo::create(0.2f, 360),
        ScaleTo::create(0.2f, 1.0f),
        CallFunc::create([] { SoundManager::sharedSoundManager()->celebrationSound(); }),
        FadeTo::create(4.3f, 255),
        CallFunc::create([] { SoundManager::sharedSoundManager()->iAmReadySound(); }),
    }));
    // Growing and rocking run side by side, as separate actions on the same button. The replay
    // button is left still.
    for (MenuItemImage* b : {nextCharacter, share}) {
        if (!b) continue;
        b->runAction(Ease::sineInOut(ScaleTo::create(4.0f, 1.0f)));
        b->runAction(ActionHandler::getRepeatingRotateAction(1.0f, 10.0f));
    }
}

// Shared by replay and next character, which differ only in the event they send. A new selection
// scene replaces this one through a half-second white fade.
void DressupScene::backToCharacterSelection() {
    sound()->click();
    Director::shared().replaceScene(
        TransitionFade::create(0.5f, CharacterSelectionScene::scene(), Color3B(255, 255, 255)));
}

void DressupScene::buttonReplyCallBack(Object*) {
    GoogleAnalyticsX::GA_sendEvent("Networking", "Button", "Replay");
    backToCharacterSelection();
}

void DressupScene::buttonNextCharactreCallback(Object*) {
    GoogleAnalyticsX::GA_sendEvent("Game_Play", "Button", "Next Character");
    backToCharacterSelection();
}

void DressupScene::buttonShareCallBack(Object*) {
    GoogleAnalyticsX::GA_sendEvent("Networking", "Share", "FConnect");
    sound()->click();
    // The text comes from the build configuration, while title and picture name are constants
    // here. The scene stays up, so the player can go on to the other buttons after sharing.
    const std::string message = BuildConfig::shared().getString("shareText");
    ViralX::viralShare(kShareTitle, message.c_str(), kShareImageName);
}
