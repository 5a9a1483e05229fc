/*
 * Builds the parts that screens share and hangs most of them on the background sprite, so their
 * positions are fractions of its size and move with it. setBackground has to run before the
 * button, arrow, progress bar and sprite builders, because it creates the sprite and records
 * backgroundSize, which they rely on. Taps arrive at small handlers that forward to virtual
 * methods, so a subclass changes a button's effect by overriding the method. The flags menuOpen,
 * progressBarShown and playBonusMessageShown record which moving part is out, and the animation
 * code picks its direction from them.
 */
#include "BaseScene.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdio>
#include <vector>

#include "engine/Director.h"
#include "engine/EaseActions.h"
#include "engine/InstantActions.h"
#include "engine/IntervalActions.h"
#include "engine/Menu.h"
#include "engine/MessageBox.h"
#include "engine/ParticleSystem.h"
#include "engine/Transitions.h"

#include "CharacterSelectionScene.h"
#include "CrossPromoX.h"
#include "GameManager.h"
#include "GoogleAnalyticsX.h"
#include "HouseIconsBannerLayer.h"
#include "MainMenuScene.h"
#include "PlayBonusMessage.h"
#include "ScreenLayout.h"
#include "ScreenshotX.h"
#include "SoundManager.h"

using namespace lb;

namespace {
const Color3B kWhite(255, 255, 255);
const char* const kScreenshotName = "lacebloom_bride_mirelle";
}  // namespace

bool BaseScene::init() {
    if (!Layer::init()) return false;
    // The switch lives in the shared game manager and setBackground reads it, so a screen that
    // wants no icons banner has to clear it after init and before setBackground.
    GameManager::sharedGameManager()->showIconsBanner = true;
    setKeypadEnabled(true);
    return true;
}

void BaseScene::setBackground(const std::string& path) {
    // A second call replaces the picture: the old sprite leaves the layer first, together with
    // whatever was attached to it.
    if (background) {
        background->removeFromParent();
        background.reset();
    }
    Size win = Director::shared().getWinSize();
    background = Sprite::create(path);
    if (!background) {
        // Missing or damaged picture: an empty background of the window's size, so that the
        // screen's layout (fractions of the background) still spreads over the window.
        background = Sprite::create();
        background->setContentSize(win);
    }
    // The sprite is centred in the window, so a picture larger than the window overhangs equally
    // on opposite sides.
    background->setPosition(Point(win.width / 2, win.height / 2));
    addChild(background, 0);
    backgroundSize = background->getContentSize();
    addBleed(path);
    if (GameManager::sharedGameManager()->showIconsBanner) {
        // The banner is a child of the layer and not of the background, so it is placed in the
        // layer's coordinates. A null result means that there is none to show.
        if (HouseIconsBannerLayer* banner = CrossPromoX::sharedCrossPromoX()->CPX_showHouseIconsBannerFromServer())
            addChild(banner, 100);
    }
}

std::string BaseScene::bleedPath(const std::string& backgroundPath, bool top) {
    std::string stem = backgroundPath;
    const std::string png = ".png";
    // Only a trailing ".png" with something before it is cut off; any other path keeps its full
    // text and just gets the suffix.
    if (stem.size() > png.size() && stem.compare(stem.size() - png.size(), png.size(), png) == 0)
        stem.erase(stem.size() - png.size());
    return stem + (top ? "_bleed_top.png" : "_bleed_bottom.png");
}

void BaseScene::addBleed(const std::string& backgroundPath) {
    // A stand-in background already spreads over the window; a real one shorter than the
    // window (a screen narrower than 9:16) is continued above and below by its bleed pictures.
    if (!background || !background->getTexture()) return;
    // The window's visible area in the background's own coordinates: a minimum y below 0 or a
    // maximum y above H means that the window shows more than the picture covers.
    const Rect visible = ScreenLayout::visibleRectIn(background);
    const float W = backgroundSize.width, H = backgroundSize.height;
    // Half a unit of tolerance keeps rounding from adding a strip: with H at 1920, a visible top
    // of 1920.3 adds nothing, while 1921 does.
    const float slack = 0.5f;
    if (visible.minY() < -slack) {
        if (Sprite* below = Sprite::create(bleedPath(backgroundPath, false))) {
            // Anchored at the middle of its top edge and placed at y 0, the strip hangs down from
            // the background's lower edge without a gap.
            below->setAnchorPoint(Point(0.5f, 1));
            below->setPosition(Point(W / 2, 0));
            background->addChild(below, kBleedZOrder);
        }
    }
    if (visible.maxY() > H + slack) {
        if (Sprite* above = Sprite::create(bleedPath(backgroundPath, true))) {
            // The mirror case: anchored at its bottom edge, the strip stands on the background's
            // upper edge.
            above->setAnchorPoint(Point(0.5f, 0));
            above->setPosition(Point(W / 2, H));
            background->addChild(above, kBleedZOrder);
        }
    }
}

void BaseScene::addBaseButtons() {
    const float W = backgroundSize.width, H = backgroundSize.height;
    bool soundOn = SoundManager::sharedSoundManager()->soundEnabled;
    // The icon follows the current sound switch, so a newly built screen shows the state left by
    // the previous one.
    soundIcon = Sprite::create(soundOn ? "Game UI/Sound.png" : "Game UI/Mute.png");
    settingsButton = MenuItemImage::create("Game UI/Settings.png", "Game UI/Settings.png", this, &BaseScene::settingsClicked);
    homeButton = MenuItemImage::create("Game UI/Home.png", "Game UI/Home.png", this, &BaseScene::homeClicked);
    replayButton = MenuItemImage::create("Game UI/Replay.png", "Game UI/Replay.png", this, &BaseScene::replayClicked);
    cameraButton = MenuItemImage::create("Game UI/Camera.png", "Game UI/Camera.png", this, &BaseScene::cameraClicked);
    // One picture for both looks: the item shows the icon, darkened while pressed.
    soundButton = MenuItemSprite::create(soundIcon, nullptr, this, &BaseScene::soundClicked);
    const Point at(0.2f * W, 0.85f * H);
    if (settingsButton) settingsButton->setPosition(at);
    // The drop-down's buttons wait under the settings button, hidden.
    for (MenuItem* b : dropDownButtons()) {
        if (!b) continue;
        b->setPosition(at);
        b->setVisible(false);
    }
    Menu* menu = Menu::create({homeButton.get(), replayButton.get(), soundButton.get(), settingsButton.get(),
                               cameraButton.get()});
    // With the menu at the origin, the items' positions are plain background coordinates.
    menu->setPosition(Point(0, 0));
    background->addChild(menu, 100);
}

// The order matters: onMenuButtonClicked pairs these entries by index with its target and time
// tables. An entry is null when its button could not be created.
std::array<MenuItem*, 4> BaseScene::dropDownButtons() const {
    return {homeButton.get(), soundButton.get(), replayButton.get(), cameraButton.get()};
}

void BaseScene::onMenuButtonClicked() {
    SoundManager::sharedSoundManager()->click();
    const std::array<MenuItem*, 4> buttons = dropDownButtons();
    // If a single button is missing, the tap only clicks: the heights read below need all four
    // buttons.
    if (!settingsButton || std::find(buttons.begin(), buttons.end(), nullptr) != buttons.end()) return;
    const Point s = settingsButton->getPosition();
    const float hHome = homeButton->getContentSize().height;
    const float hSound = soundButton->getContentSize().height;
    const float hReplay = replayButton->getContentSize().height;
    const float hCamera = cameraButton->getContentSize().height;
    // Each tap takes over from moves still under way, so a quick close leaves no button
    // travelling on to its open place after it was hidden.
    if (!menuOpen) {
        // Each place is the settings button's position lowered by the heights of the buttons above
        // plus a small gap. With all heights 100 and s.y at 1000, home lands at 885, sound at 780,
        // replay at 675 and camera at 550.
        const Point targets[4] = {
            Point(s.x, s.y - 1.15f * hHome),
            Point(s.x, s.y - hHome - 1.2f * hSound),
            Point(s.x, s.y - hHome - hSound - 1.25f * hReplay),
            Point(s.x, s.y - hHome - hSound - 1.25f * hReplay - 1.25f * hCamera),
        };
        // Buttons with a longer way to go get more time, up to 0.3 s.
        const float times[4] = {0.1f, 0.2f, 0.3f, 0.3f};
        for (int i = 0; i < 4; ++i) {
            buttons[i]->stopAllActions();
            buttons[i]->setVisible(true);
            buttons[i]->runAction(MoveTo::create(times[i], targets[i]));
        }
        markMenuOpen();
    } else {
        const float times[4] = {0.3f, 0.2f, 0.1f, 0.1f};
        for (int i = 0; i < 4; ++i) {
            buttons[i]->stopAllActions();
            // Hide comes after the move in the sequence, so a button vanishes only once it is back
            // under the settings button.
            buttons[i]->runAction(Sequence::create({MoveTo::create(times[i], s), Hide::create()}));
        }
        markMenuClosed();
    }
}

void BaseScene::onHomeButtonClicked() {
    GoogleAnalyticsX::GA_sendEvent("GamePlay", "Button", "Play");
    // The new scene is built here, before the half-second fade through white starts.
    Director::shared().replaceScene(TransitionFade::create(0.5f, MainMenuScene::scene(), kWhite));
}

void BaseScene::onRefreshButtonClicked() {
    GoogleAnalyticsX::GA_sendEvent("GamePlay", "Button", "Replay");
    Director::shared().replaceScene(TransitionFade::create(0.5f, CharacterSelectionScene::scene(), kWhite));
    SoundManager::sharedSoundManager()->click();
}

// Flips the shared switch, pauses or resumes the music to match, then changes the button's look.
// If the new picture cannot be loaded, the switch still changes and the old icon stays.
void BaseScene::onSoundButtonClicked() {
    SoundManager* sound = SoundManager::sharedSoundManager();
    Texture2D* icon = nullptr;
    if (sound->soundEnabled) {
        sound->soundEnabled = false;
        sound->pauseBackgroundMusic();
        // The temporary sprite serves only to load the texture; the button keeps showing
        // soundIcon, whose texture is swapped below.
        if (Sprite* s = Sprite::create("Game UI/Mute.png")) icon = s->getTexture();
    } else {
        sound->soundEnabled = true;
        sound->resumeBackgroundMusic();
        if (Sprite* s = Sprite::create("Game UI/Sound.png")) icon = s->getTexture();
    }
    if (soundIcon && icon) soundIcon->setTexture(icon);
}

void BaseScene::onCameraButtonClicked() {
    GoogleAnalyticsX::GA_sendEvent("Engagement", "Share", "Picture");
    SoundManager::sharedSoundManager()->click();
    Size win = Director::shared().getWinSize();
    LayerColor* flash = LayerColor::create(Color4B(255, 255, 255, 255), win.width, win.height);
    flash->setPosition(Point(0, 0));
    addChild(flash, 99);
    // The picture is saved from a callback after the 2.2 s fade, when the white cover has become
    // transparent; saving at once would capture the flash.
    flash->runAction(Sequence::create({FadeOut::create(2.2f), CallFunc::create(this, &BaseScene::onPhotoTaken)}));
}

void BaseScene::onPhotoTaken() {
    GoogleAnalyticsX::GA_sendEvent("Engagement", "Share", "Picture");
    Size win = Director::shared().getWinSize();
    ScreenshotX::saveScreenshotToGallery(kScreenshotName, static_cast<int>(win.width), static_cast<int>(win.height));
}

void BaseScene::setNavButtons(bool visible) {
    const float W = backgroundSize.width, H = backgroundSize.height;
    navButton = MenuItemImage::create("Game UI/Next-Back.png", "Game UI/Next-Back.png", this, &BaseScene::nextClicked);
    // Without its picture there is no arrow: navButton stays null and no menu is added.
    if (!navButton) return;
    navButton->setPosition(Point(0.77f * W, 0.84f * H));
    auto* nudge = MoveBy::create(1.0f, Point(0.3f * navButton->getContentSize().width, 0.3f * getPositionY()));
    // The reversed half takes back exactly what the first half added, so the arrow returns to its
    // place every 2 s however long it runs.
    navButton->runAction(RepeatForever::create(Sequence::create({nudge, nudge->reverse()})));
    // A hidden arrow is built all the same, so a screen can reveal it later through navButton.
    navButton->setVisible(visible);
    Menu* menu = Menu::create({navButton.get()});
    menu->setPosition(Point(0, 0));
    background->addChild(menu, 500);
    navButton->setScale(1);
}

// Stacks the parts of the bar: the frame is the parent, the timer is the fill, and the top picture
// is added last so that it covers the fill. Moving or turning the frame carries the other two
// along.
void BaseScene::buildProgressBar(const Point& position, float rotation) {
    progressBar = Sprite::create("2_FacialModeScene/Progressbar/progress_bar.png");
    // An empty sprite stands in for a missing frame, so the fill and the top still have a parent.
    if (!progressBar) progressBar = Sprite::create();
    progressBar->setPosition(position);
    progressBar->setRotation(rotation);
    background->addChild(progressBar, 1000);
    Size bar = progressBar->getContentSize();
    progressBarTop = Sprite::create("2_FacialModeScene/Progressbar/Top.png");
    progressTimer = ProgressTimer::create(Sprite::create("2_FacialModeScene/Progressbar/progress_bar_loader.png"));
    if (progressTimer) {
        progressTimer->setType(ProgressTimer::Type::Bar);
        // The fill changes in height only and grows from the lower edge of the bar.
        progressTimer->setBarChangeRate(Point(0, 1));
        progressTimer->setMidpoint(Point(0, 0));
        progressTimer->setPosition(Point(bar.width / 2, bar.height / 2));
        progressBar->addChild(progressTimer);
    }
    if (progressBarTop) {
        progressBarTop->setPosition(Point(bar.width / 2, bar.height / 2));
        progressBar->addChild(progressBarTop);
    }
}

void BaseScene::showMiniProgressBar() {
    // Parked to the left of the background until it is moved in: with a width of 1000, the bar
    // waits at x -550.
    buildProgressBar(Point(-0.55f * backgroundSize.width, 0.45f * backgroundSize.height), 0);
}

void BaseScene::showMiniProgressBarV() {
    buildProgressBar(Point(-0.5f * backgroundSize.width, 0.45f * backgroundSize.height), 90);
}

void BaseScene::moveProgressBarIn(const Point& target) {
    if (progressBarShown) {
        progressBarShown = false;
        moveOutProgressBar();
    }
    progressBarShown = true;
    // Each entrance starts with an empty fill.
    if (progressTimer) progressTimer->setPercentage(0);
    if (!progressBar) return;
    // Ends any move still running, so that two moves do not pull the bar to different places.
    progressBar->stopAllActions();
    progressBar->runAction(Ease::bounceOut(MoveTo::create(1.0f, target)));
}

void BaseScene::moveProgressBarOut(float xFraction) {
    progressBarShown = false;
    if (!progressBar) return;
    // The bar leaves past the upper left corner. For xFraction -0.2, a 1000 by 1500 background and
    // a bar 200 high, the target is (-200, 1700).
    Point target(xFraction * backgroundSize.width, backgroundSize.height + progressBar->getContentSize().height);
    progressBar->stopAllActions();
    progressBar->runAction(Ease::backIn(MoveTo::create(0.5f, target)));
}

void BaseScene::moveInProgressBar() {
    moveProgressBarIn(Point(0.2f * backgroundSize.width, 0.3f * backgroundSize.height));
}

void BaseScene::moveOutProgressBar() { moveProgressBarOut(-0.2f); }

void BaseScene::moveInProgressBarV() {
    moveProgressBarIn(Point(0.6f * backgroundSize.width, 0.25f * backgroundSize.height));
}

void BaseScene::moveOutProgressBarV() { moveProgressBarOut(-0.7f); }

void BaseScene::createPlayBonusMessage() {
    playBonusMessageShown = false;
    playBonusMessage = PlayBonusMessage::create(this);
    if (!playBonusMessage) return;
    float h = playBonusMessage->bannerHeight();
    // The position now applies to the anchor point instead of the layer's corner, which the
    // heights used for showing and hiding depend on.
    playBonusMessage->setIgnoreAnchorPointForPosition(false);
    playBonusMessage->setPosition(Point(Director::shared().getWinSize().width / 2, -h));
    addChild(playBonusMessage, 300);
}

void BaseScene::showPlayDailyBonusMessage() {
    if (!playBonusMessage) createPlayBonusMessage();
    // A call while the banner is up does nothing, so its sequence is not started twice.
    if (!playBonusMessage || playBonusMessageShown) return;
    playBonusMessageShown = true;
    float h = playBonusMessage->bannerHeight();
    // Scaling to 1 over 2 s leaves a banner of normal scale unchanged and serves as the pause, so
    // hiding starts about 2.4 s after the call.
    playBonusMessage->runAction(Sequence::create({
        Ease::backOut(MoveTo::create(0.4f, Point(playBonusMessage->getPositionX(), h / 2))),
        ScaleTo::create(2.0f, 1.0f),
        CallFunc::create(this, &BaseScene::hidePlayDailyBonusMessage),
    }));
}

void BaseScene::hidePlayDailyBonusMessage() {
    if (!playBonusMessage) return;
    playBonusMessageShown = false;
    float h = playBonusMessage->bannerHeight();
    playBonusMessage->runAction(
        Ease::backIn(MoveTo::create(0.4f, Point(playBonusMessage->getPositionX(), -h / 2))));
}

void BaseScene::addShimmerParticle(Node* node) {
    if (!node) return;
    ParticleSystem* sparkles = ParticleSystem::create(kShimmerParticles);
    if (!sparkles) return;
    Size s = node->getContentSize();
    // The centre is given in the node's own coordinates, and as a child the sparkle follows the
    // node when it moves.
    sparkles->setPosition(Point(s.width / 2, s.height / 2));
    node->addChild(sparkles);
}

void BaseScene::addShimmerParticle(const Point& point) {
    if (!background) return;
    ParticleSystem* sparkles = ParticleSystem::create(kShimmerParticles);
    // Returning before the old sparkles are removed means that a failed load leaves them in place.
    if (!sparkles) return;
    // Sparkles at a point last as long as their file says (for good); a new burst at a point
    // takes the place of the one already there, so trying item after item never piles them up.
    std::vector<Node*> there;
    // Matches are collected first and removed afterwards, because removing a child inside this
    // loop would change the list being walked.
    for (const auto& child : background->getChildren()) {
        if (child->getTag() != kPointSparkleTag) continue;
        const Point at = child->getPosition();
        // Closer than 0.5 on both axes counts as the same point: (100.3, 200) matches (100, 200),
        // but (100.5, 200) does not.
        if (std::fabs(at.x - point.x) < 0.5f && std::fabs(at.y - point.y) < 0.5f) there.push_back(child.get());
    }
    for (Node* old : there) old->removeFromParent();
    sparkles->setPosition(point);
    sparkles->setScale(0.5f);
    sparkles->setTag(kPointSparkleTag);
    background->addChild(sparkles);
}

Sprite* BaseScene::addSprite(const std::string& path, const Point& at, int z) {
    Sprite* s = Sprite::create(path);
    if (!s) s = Sprite::createStandIn(Size(96, 96), path);
    s->setPosition(at);
    background->addChild(s, z);
    return s;
}

void BaseScene::moveInBound(Node* sprite, Point point) {
    // The live size of the background is preferred; the recorded size serves when there is no
    // background.
    const double W = background ? background->getContentSize().width : backgroundSize.width;
    const double H = background ? background->getContentSize().height : backgroundSize.height;
    // With a 1000 by 1500 background, (950, 1400) becomes (900, 1200) and (100, 50) becomes (300,
    // 150).
    if (point.y >= 0.8 * H) point.y = static_cast<float>(0.8 * H);
    if (point.y <= 0.1 * H) point.y = static_cast<float>(0.1 * H);
    if (point.x >= 0.9 * W) point.x = static_cast<float>(0.9 * W);
    else if (point.x <= 0.3 * W) point.x = static_cast<float>(0.3 * W);
    if (sprite) sprite->setPosition(point);
}

// Reports at run time that a base handler was reached, naming the function and line in a message
// box; text beyond the buffer is cut off.
void BaseScene::assertNotOverridden(const char* function, int line) {
    char text[512];
    std::snprintf(text, sizeof text, "%s function:%s line:%d", "Classes/BaseScene", function, line);
    messageBox(text, "Assert error");
}

// A screen that uses the arrow overrides this, since nextClicked forwards each tap here.
void BaseScene::nextBtnPressed() { assertNotOverridden("nextBtnPressed", __LINE__); }
void BaseScene::prevBtnPressed() { assertNotOverridden("prevBtnPressed", __LINE__); }

// Both keys end the director unless a screen overrides them; init switches the key events on.
void BaseScene::keyBackClicked() { Director::shared().end(); }
void BaseScene::keyMenuClicked() { Director::shared().end(); }
