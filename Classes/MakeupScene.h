#pragma once

#include <cstdint>
#include <vector>

#include "engine/Array.h"
#include "engine/Menu.h"
#include "engine/MenuItemImage.h"
#include "engine/Ref.h"
#include "engine/Scene.h"
#include "engine/ScrollView.h"
#include "engine/Sprite.h"
#include "engine/Touch.h"

#include "BaseScene.h"
#include "ItemGrid.h"

class BaseItem;

// The makeup scene: the girl's face in close-up, a scrolling grid of blushes, eye shadows or
// lipsticks on the left and three category buttons on the table. A blush or an eye shadow is
// painted on with a brush; a lipstick goes on at once. The choices go into the player's
// selections for the dress-up scene.
class MakeupScene : public BaseScene {
public:
    enum MakeupCategory : int32_t {
        MakeupBlush = 1,
        MakeupEyeShadow = 2,
        MakeupLipstick = 3,
    };

    lb::Ref<lb::Sprite> pointingArrow;
    int32_t mode = 0;
    bool isTouching = false;
    // The finger whose drag set isTouching.
    lb::TouchOwner brushOwner;
    lb::Ref<lb::Array> categoryItems;
    lb::Ref<lb::Array> itemButtons;
    lb::Ref<lb::Sprite> face, eyeBlink, eyeMakeup, defaultLips, towel, table;
    lb::Ref<lb::Sprite> gridFrame;
    lb::Ref<lb::ScrollView> itemScrollView;
    lb::Ref<lb::Menu> itemMenu;
    lb::Ref<lb::Sprite> lipPicture, blushPicture, eyeShadowPicture;
    lb::Ref<lb::Sprite> blushBrush, eyeShadowBrush;

    static MakeupScene* create();
    static lb::Scene* scene();
    bool init() override;

    void setContent();
    // Clears the first of the eye-shadow, lipstick and blush selections that is set.
    void updateInitialData();
    // The grid backdrop and the three bouncing category buttons.
    void addButtons();
    // The grid frame and its scroll view, showing the blushes.
    void setGridStructure();
    void populateScrollView(lb::Array* array);
    void addProgressBar();
    void nextBtnPressed() override;

    void onButtonBlushOnClick(lb::Object* sender);
    void onButtonEyeShadowClick(lb::Object* sender);
    void onButtonLipstickClick(lb::Object* sender);
    void blushButtonClick(lb::Object* sender);
    void eyeShadeButtonClick(lb::Object* sender);
    void lipstickButtonClick(lb::Object* sender);

    void touchesBegan(const std::vector<lb::Touch*>& touches) override;
    void touchesMoved(const std::vector<lb::Touch*>& touches) override;
    void touchesEnded(const std::vector<lb::Touch*>& touches) override;

protected:
    MakeupScene() = default;
    // Empties the grid before another category fills it.
    void clearGrid();
    // Sends a brush off to the left and the progress bar out.
    void sendBrushAway(lb::Sprite* brush);
    ItemGrid::Source grid();
    // Puts a blush or eye-shadow picture on the face, transparent, with a new brush.
    void startPainting(BaseItem* copy, lb::Ref<lb::Sprite>& picture, lb::Ref<lb::Sprite>& brush,
                       const char* brushPath, int brushZ);
    void paint(lb::Sprite* brush, lb::Sprite* picture, const lb::Point& point);
    void pictureCompleted(lb::Sprite* brush, lb::Sprite* picture);
};
