#pragma once

#include "engine/Array.h"
#include "engine/Layer.h"
#include "engine/Ref.h"

// The strip of up to four of the maker's other games along a screen edge; installed games are
// left out, and with none left the publisher picture opens the store's publisher search.
class HouseIconsBannerLayer : public lb::LayerColor {
public:
    static HouseIconsBannerLayer* create(lb::Array* list);
    bool initWithList(lb::Array* list);

    void setContent();
    void addstars();
    void addGameItems();
    void gameItemCallBack(lb::Object* sender);
    void publisherURLCallBack();

    lb::Size winSize;
    lb::Ref<lb::Array> games;
    lb::Ref<lb::Array> items;

protected:
    HouseIconsBannerLayer() = default;
    void publisherClicked(lb::Object*) { publisherURLCallBack(); }
};
