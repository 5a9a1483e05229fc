#pragma once

#include <array>
#include <string>

#include "engine/Layer.h"
#include "engine/MenuItemImage.h"
#include "engine/ProgressTimer.h"
#include "engine/Ref.h"
#include "engine/Sprite.h"

#include "PlayBonusMessage.h"

// The layer every screen derives from: the background picture (whose coordinates are the
// screen's design coordinates), the settings drop-down with home, sound, replay and camera, the
// "next" arrow, the mini progress bar, the daily-bonus pop-up, sparkles and the drag bounds.
class BaseScene : public lb::Layer {
public:
    // The shimmer on buttons and items.
    static constexpr const char* kShimmerParticles = "particles/sparkles.plist";
    bool playBonusMessageShown = false;
    lb::Ref<PlayBonusMessage> playBonusMessage;
    lb::Size backgroundSize;
    lb::Ref<lb::MenuItemImage> navButton;
    lb::Ref<lb::Sprite> background;
    bool menuOpen = false;
    bool progressBarShown = false;
    lb::Ref<lb::Sprite> progressBar;
    lb::Ref<lb::ProgressTimer> progressTimer;
    lb::Ref<lb::Sprite> progressBarTop;
    lb::Ref<lb::MenuItemImage> homeButton, cameraButton, replayButton, settingsButton;
    lb::Ref<lb::MenuItemSprite> soundButton;
    lb::Ref<lb::Sprite> soundIcon;

    // Base initialisation: the layer, the icons-banner switch on, back and menu keys on.
    bool init() override;

    void setBackground(const std::string& path);
    // The picture that continues a background past its top or bottom edge: "X/bg.png" has
    // "X/bg_bleed_top.png" and "X/bg_bleed_bottom.png".
    static std::string bleedPath(const std::string& backgroundPath, bool top);
    // Bleed pictures are drawn behind the background (children below its own drawing).
    static constexpr int kBleedZOrder = -1;
    void addBaseButtons();
    void setNavButtons(bool visible);
    void showMiniProgressBar();
    void moveInProgressBar();
    void moveOutProgressBar();
    void showMiniProgressBarV();
    void moveInProgressBarV();
    void moveOutProgressBarV();
    void showPlayDailyBonusMessage();
    void hidePlayDailyBonusMessage();
    // The tag of the sparkles added at a point of the background (one per point).
    static constexpr int kPointSparkleTag = 0x5350;
    // Sparkles centred on a node (added to it), or half-size sparkles at a background point.
    void addShimmerParticle(lb::Node* node);
    void addShimmerParticle(const lb::Point& point);
    // Clamps a dragged tool to x in [0.3 W, 0.9 W], y in [0.1 H, 0.8 H] and moves it there.
    void moveInBound(lb::Node* sprite, lb::Point point);

    virtual void nextBtnPressed();
    virtual void prevBtnPressed();
    virtual void onMenuButtonClicked();
    virtual void onHomeButtonClicked();
    virtual void onRefreshButtonClicked();
    virtual void onCameraButtonClicked();
    virtual void onSoundButtonClicked();
    void onPhotoTaken();

    void keyBackClicked() override;
    void keyMenuClicked() override;

protected:
    BaseScene() = default;
    // A picture added to the background at a point; a missing picture stands in as a tile, so a
    // tool the child must touch is still there.
    lb::Sprite* addSprite(const std::string& path, const lb::Point& at, int z = 0);
    // Initialises only the layer (screens that set their own switches).
    bool initLayer() { return lb::Layer::init(); }

    // Menu-item handlers (the engine passes the sender).
    void nextClicked(lb::Object*) { nextBtnPressed(); }
    void settingsClicked(lb::Object*) { onMenuButtonClicked(); }
    void homeClicked(lb::Object*) { onHomeButtonClicked(); }
    void replayClicked(lb::Object*) { onRefreshButtonClicked(); }
    void cameraClicked(lb::Object*) { onCameraButtonClicked(); }
    void soundClicked(lb::Object*) { onSoundButtonClicked(); }
    void hideSender(lb::Node* node) { node->setVisible(false); }
    void markMenuOpen() { menuOpen = true; }
    // The drop-down's buttons, in the order they sit below the settings button: home, sound,
    // replay, camera.
    std::array<lb::MenuItem*, 4> dropDownButtons() const;
    void markMenuClosed() { menuOpen = false; }

private:
    // Adds the bleed pictures on the sides where the window shows more than the background.
    void addBleed(const std::string& backgroundPath);
    void buildProgressBar(const lb::Point& position, float rotation);
    void createPlayBonusMessage();
    void moveProgressBarOut(float xFraction);
    void moveProgressBarIn(const lb::Point& target);
    void assertNotOverridden(const char* function, int line);
};
