#pragma once

#include <cstdint>

#include "engine/Array.h"
#include "engine/Menu.h"
#include "engine/MenuItemImage.h"
#include "engine/Ref.h"
#include "engine/Scene.h"
#include "engine/ScrollView.h"
#include "engine/Sprite.h"

#include "BaseScene.h"
#include "ItemGrid.h"

class BaseItem;

// The dress-up scene: the made-up girl in full figure is dressed from five categories (dress,
// purse, hair, shoes, veil) picked in a scrolling grid on the right; Next turns it into the final
// screen with the photo frame and Replay, Next character and Share.
class DressupScene : public BaseScene {
public:
    enum DressupCategory : int32_t {
        DressupDress = 51,
        DressupPurse = 52,
        DressupHair = 53,
        DressupShoes = 54,
        DressupVeil = 55,
    };

    int32_t mode = 0;
    lb::Ref<lb::Array> categoryItems;
    lb::Ref<lb::Array> itemButtons;
    lb::Ref<lb::Sprite> girl;
    lb::Ref<lb::Sprite> dressSprite, hairSprite;
    lb::Ref<lb::Sprite> eyeMakeup;
    lb::Ref<lb::Sprite> blushPicture, eyeShadowPicture, lipstickPicture;
    lb::Ref<lb::Sprite> itemButtonsBackdrop;
    lb::Ref<lb::Menu> categoryMenu;
    lb::Ref<lb::Sprite> photoFrame;
    lb::Ref<lb::Sprite> purseSprite, shoesSprite, veilFront, veilBack;
    lb::Ref<lb::Sprite> gridBackdrop, gridFrame;
    lb::Ref<lb::ScrollView> itemScrollView;
    lb::Ref<lb::Menu> itemMenu;

    static DressupScene* create();
    static lb::Scene* scene();
    bool init() override;

    void setContent();
    // Clears the first of the dress, hair, purse, veil and shoes selections that is set.
    void updateInitialData();
    // The grid backdrop and the five category buttons.
    void addButtons();
    // The grid frame and its scroll view, showing the dresses.
    void setGridStructure();
    void populateScrollView(lb::Array* array);
    // The final screen.
    void nextBtnPressed() override;

    void onButtonDressClick(lb::Object* sender);
    void onButtonBagClick(lb::Object* sender);
    void onButtonHairClick(lb::Object* sender);
    void onButtonShoeClick(lb::Object* sender);
    void onButtobVeilClick(lb::Object* sender);
    void buttonDressClick(lb::Object* sender);
    void buttonBagClick(lb::Object* sender);
    void buttonHairClick(lb::Object* sender);
    void buttonShoeClick(lb::Object* sender);
    void buttobVeilClick(lb::Object* sender);

    void buttonReplyCallBack(lb::Object* sender);
    void buttonNextCharactreCallback(lb::Object* sender);
    void buttonShareCallBack(lb::Object* sender);

protected:
    DressupScene() = default;
    void showCategory(int32_t category, lb::Array* items);
    ItemGrid::Source grid();
    lb::Point itemPoint(BaseItem* item) const;
    // Replaces a worn sprite by a new one of the picture at the point.
    void wear(lb::Ref<lb::Sprite>& worn, const std::string& path, const lb::Point& at, int z);
    // Swaps the picture of an always-present sprite, keeping its place and drawn size.
    void swapPicture(lb::Sprite* sprite, const std::string& path);
    // Sparkles at the item and the Next arrow after the first item.
    void putOn(const lb::Point& at);
    void showNextArrow();
    void backToCharacterSelection();
};
