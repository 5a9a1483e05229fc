/*
 * Generates the item lists of the game in code. Apart from the girls, who are written out one by
 * one, a category is described by a count, a kind, two name prefixes and a position, and one
 * shared template numbers the items from 1 and locks those after the fourth. Positions are
 * fractions of the scene's background, which the dress-up scene multiplies by its size.
 */
#include "DataProvider.h"

#include <string>

#include "Blush.h"
#include "Character.h"
#include "Dress.h"
#include "Eyeshade.h"
#include "Hair.h"
#include "Lipstick.h"
#include "Purse.h"
#include "Shoes.h"
#include "VeilsFront.h"

namespace {

// Every category but the girls: four free items, the rest locked.
const int kFreeItems = 4;

// Builds items 1..count of one category: name namePrefix + n, image imagePrefix + n, locked
// after the free ones, placed where positionOf(n) says.
template <class Item, class PositionOf>
lb::Array* numberedItemsPlaced(int count, const char* kind, const char* namePrefix,
                         const char* imagePrefix, PositionOf positionOf) {
    lb::Array* items = lb::Array::createWithCapacity(static_cast<size_t>(count));
    for (int n = 1; n <= count; ++n) {
        std::string name = namePrefix + std::to_string(n);
        std::string image = imagePrefix + std::to_string(n);
        // With a count of 9, items 1 to 4 come out free and 5 to 9 locked.
        items->addObject(
            Item::create(name.c_str(), kind, image.c_str(), n > kFreeItems, positionOf(n)));
    }
    return items;
}

// The common case, one position for the whole category: the point is copied into a function that
// ignores the item number.
template <class Item>
lb::Array* numberedItems(int count, const char* kind, const char* namePrefix,
                         const char* imagePrefix, lb::Point position) {
    return numberedItemsPlaced<Item>(count, kind, namePrefix, imagePrefix,
                                     [position](int) { return position; });
}

}  // namespace

lb::Array* DataProvider::getCharacterData() {
    lb::Array* girls = lb::Array::createWithCapacity(3);
    girls->addObject(Character::create("girlOne", "character", "GirlOne", false, lb::Point()));
    // The only girl who starts locked.
    girls->addObject(Character::create("girlTwo", "character", "GirlTwo", true, lb::Point()));
    girls->addObject(Character::create("girlThree", "character", "GirlThree", false, lb::Point()));
    return girls;
}

lb::Array* DataProvider::getBlushesData() {
    return numberedItems<Blush>(9, "Blush", "blush_", "blush_", lb::Point(0.6f, 0.5f));
}

lb::Array* DataProvider::getEyeshadesData() {
    // The locked eyeshades, from number 5 on, sit at 0.59 instead of 0.6.
    return numberedItemsPlaced<Eyeshade>(9, "EyeShade", "eyeshade_", "eyeshade_", [](int n) {
        return n <= kFreeItems ? lb::Point(0.6f, 0.6f) : lb::Point(0.6f, 0.59f);
    });
}

lb::Array* DataProvider::getLipsticksData() {
    return numberedItems<Lipstick>(9, "Lipstick", "lipstick_", "lipstick_", lb::Point(0.6f, 0.455f));
}

lb::Array* DataProvider::getDressData() {
    return numberedItems<Dress>(10, "Dress", "Dress_", "Dress_", lb::Point(0.6f, 0.5f));
}

lb::Array* DataProvider::getShoesData() {
    // Names and pictures differ in their prefix: item 5 is Shoes_5 with the picture Shoe_5. The
    // dress-up scene recognises bonus shoes by the name, so the two must not be swapped.
    return numberedItems<Shoes>(9, "Shoes", "Shoes_", "Shoe_", lb::Point(0.39f, 0.15f));
}

lb::Array* DataProvider::getHairData() {
    return numberedItems<Hair>(9, "Hair", "hair_", "Hair_", lb::Point(0.58f, 0.5f));
}

lb::Array* DataProvider::getPurseData() {
    return numberedItems<Purse>(9, "Purse", "Purse_", "Purse_", lb::Point(0.55f, 0.45f));
}

lb::Array* DataProvider::getVeilsFrontData() {
    // Here too the prefixes differ; the dress-up scene tests the picture name, Veil_5, not the
    // item name, Veils_5.
    return numberedItems<VeilsFront>(9, "VeilsFront", "Veils_", "Veil_", lb::Point(0.37f, 0.71f));
}
