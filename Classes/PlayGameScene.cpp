/*
 * Shows a promotion screen between two scenes: a card with this game's icon, title and Play
 * button, and below it a sideways-scrolling strip of other games. The layer to open next is passed
 * in ready-made and held until Play moves it into a fresh scene. Tapping an icon goes to that
 * game's store page instead. The items array holds only the buttons that were really made, so its
 * indices need not match those of games.
 */
#include "PlayGameScene.h"

#include "engine/Director.h"
#include "engine/Label.h"
#include "engine/Menu.h"
#include "engine/MenuItemImage.h"
#include "engine/ScrollView.h"
#include "engine/Transitions.h"

#include "CrossPromo.h"
#include "CrossPromoX.h"
#include "GameManager.h"
#include "GoogleAnalyticsX.h"

using namespace lb;

// Font and scaled size must stay equal to those of the title in setPlayGame(), or a different font
// gets prepared.
void PlayGameScene::prepareFonts() {
    // The title is laid out in its box on a worker: the font only has to be known to open.
    Label::prepareFont(kTitleFont, kTitleFontSize / Director::shared().getContentScaleFactor(), "");
}

PlayGameScene* PlayGameScene::create(BaseScene* next, Array* list) {
    auto* s = new PlayGameScene();
    return autoreleased(s, s->initWith(next, list));
}

// If the layer cannot be made, the result is an empty scene, not null.
Scene* PlayGameScene::scene(BaseScene* next, Array* list) {
    Scene* s = Scene::create();
    if (PlayGameScene* layer = create(next, list)) s->addChild(layer);
    return s;
}

bool PlayGameScene::initWith(BaseScene* next, Array* list) {
    if (!BaseScene::init()) return false;
    GameManager::sharedGameManager()->showIconsBanner = false;
    nextScene = next;
    // A null list becomes an empty array, so setIconScroll() can count it without a check.
    games = list ? list : Array::create();
    items = Array::create();
    setContents();
    return true;
}

void PlayGameScene::setContents() {
    GoogleAnalyticsX::GA_sendScreenMeasurement("CrossPromoX Scene");
    GameManager* gm = GameManager::sharedGameManager();
    // Orientation 2 means landscape and any other value portrait; brand 1 takes the first pair of
    // pictures and any other value the second.
    bool landscape = gm->crossPromoOrientation == 2;
    const char* bg = gm->crossPromoBrand == 1
                         ? (landscape ? "CrossPromoX/cpx_scene_velko_landscape.png" : "CrossPromoX/cpx_scene_velko_portrait.png")
                         : (landscape ? "CrossPromoX/cpx_scene_kippetto_landscape.png"
                                      : "CrossPromoX/cpx_scene_kippetto_portrait.png");
    setBackground(bg);
    setPlayGame();
    setIconScroll();
}

void PlayGameScene::setPlayGame() {
    const Size bg = backgroundSize;
    // Fully transparent, the card only groups its children, which are placed by fractions of its
    // size. On a background 1000 wide it is 600 wide and starts at 200, which leaves equal
    // margins.
    LayerColor* card = LayerColor::create(Color4B(0, 0, 0, 0), 0.6f * bg.width, 0.2f * bg.height);
    card->setPosition(Point(0.2f * bg.width, 0.535f * bg.height));
    background->addChild(card);
    const Size c = card->getContentSize();
    if (Sprite* icon = Sprite::create("Icon-144.png")) {
        icon->setPosition(Point(0.2f * c.width, 0.5f * c.height));
        card->addChild(icon);
    }
    const float factor = Director::shared().getContentScaleFactor();
    if (Label* title = Label::create("Lacebloom Salon", kTitleFont, kTitleFontSize / factor,
                                     Size(0.5f * c.width, 0.7f * c.height), TextHAlignment::Center)) {
        title->setColor(Color3B(0, 0, 0));
        title->setAnchorPoint(Point(0, 0));
        title->setPosition(Point(0.425f * c.width, 0.185f * c.height));
        card->addChild(title);
    }
    if (auto* play = MenuItemImage::create("CrossPromoX/cpx_scene_play_button.png", "CrossPromoX/cpx_scene_play_button.png",
                                           this, &PlayGameScene::playClicked)) {
        play->setPosition(Point(0.68f * c.width, 0.25f * c.height));
        Menu* menu = Menu::create({play});
        menu->setPosition(Point(0, 0));
        card->addChild(menu);
    }
}

// The strip is put on the background only at the very end, so the early return for an empty row
// leaves nothing of it on screen.
void PlayGameScene::setIconScroll() {
    const Size bg = backgroundSize;
    LayerColor* strip = LayerColor::create(Color4B(0, 0, 0, 0), 0.6f * bg.width, 0.18f * bg.height);
    strip->setPosition(Point(0.2f * bg.width, 0.225f * bg.height));
    const Size s = strip->getContentSize();
    ScrollView* scroll = ScrollView::create(s);
    scroll->setPosition(Point(0, 0));
    scroll->setDirection(ScrollView::Direction::Horizontal);
    scroll->setBounceable(false);
    strip->addChild(scroll);

    const float factor = Director::shared().getContentScaleFactor();
    float x = 0.05f * Director::shared().getWinSize().width;
    bool droppedAny = false;
    for (size_t i = 0; i < games->count(); ++i) {
        MenuItemImage* button = CrossPromoX::CPX_gameButton(games, i, droppedAny);
        // A game without a button leaves no gap, since x advances only for buttons that are added.
        if (!button) continue;
        button->setTarget(this, &PlayGameScene::gameItemCallBack);
        button->setPosition(Point(x, 0.35f * s.height));
        auto* game = games->at<CrossPromo>(i);
        const Size b = button->getContentSize();
        if (Label* name = Label::create(game->getName(), "Arial", 15 / factor, Size(b.width, 2 * b.height),
                                        TextHAlignment::Center, TextVAlignment::Top)) {
            name->setColor(Color3B(0, 0, 0));
            name->setAnchorPoint(Point(0, 0));
            // The name box is two button heights tall and anchored at its lower left. For a button
            // 100 high it runs from -205 to -5, so the text starts just under the icon.
            name->setPosition(Point(0, -2.05f * b.height));
            button->addChild(name);
        }
        items->addObject(button);
        // The step is 1.4 button widths: icons 100 wide stand 140 apart, with 40 free between
        // them.
        x += 1.4f * b.width;
    }
    if (items->empty()) return;  // everything installed: the card alone
    // With a game left out, the icons that remain are centred on the strip when they fit it.
    if (droppedAny) CrossPromoX::CPX_centreRow(items, s.width);
    Menu* menu = Menu::createWithArray(items);
    menu->setPosition(Point(0, 0));
    scroll->addChild(menu, 2);
    const Size first = items->at<Node>(0)->getContentSize();
    size_t n = items->count();
    // Up to four icons count as five. With icons 100 wide, three give a content width of 700 and
    // six give 840.
    rowContentWidth = 1.4f * first.width * static_cast<float>(n <= 4 ? 5 : n);
    scroll->setContentSize(Size(rowContentWidth, first.height * 0.2f * bg.height));
    background->addChild(strip);
}

void PlayGameScene::moveToNextScene() {
    if (!nextScene) return;
    GoogleAnalyticsX::GA_sendEvent("CrossPromoX", "Scene>PlayNow", "Clicked");
    Scene* scene = Scene::create();
    // Removed without cleanup because the layer is about to be used: its running actions must
    // survive the move. The nextScene reference keeps it alive until the new scene holds it.
    nextScene->removeFromParentAndCleanup(false);
    scene->addChild(nextScene);
    Director::shared().replaceScene(TransitionFade::create(0.5f, scene, Color3B(255, 255, 255)));
    // The layer now belongs to the new scene: a second tap during the fade must not move it
    // into yet another one (nor count a second play).
    nextScene.reset();
}

// Shared by all icon buttons of the strip, so the tapped sender is passed on together with the
// whole list.
void PlayGameScene::gameItemCallBack(Object* sender) {
    CrossPromoX::CPX_openGameStorePage(games, sender, "Scene>MarketAppURL");
}
