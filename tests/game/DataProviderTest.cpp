// The built-in catalogue: order, names, kinds, locks and positions of every category.
#include <gtest/gtest.h>

#include <string>

#include "engine/Array.h"

#include "BaseItem.h"
#include "Character.h"
#include "DataProvider.h"

namespace {

// One row of expectations for a builder. Names and pictures have separate prefixes because they
// can differ: the seventh pair of shoes is named Shoes_7 but its picture is Shoe_7.
struct Category {
    const char* label;
    lb::Array* (*build)();
    size_t count;
    const char* kind;
    const char* namePrefix;
    const char* imagePrefix;
    lb::Point freePosition;    // items 1-4
    lb::Point lockedPosition;  // items 5 and later
};

// Eyeshades are the one row whose two positions differ, 0.6 against 0.59 in height, so a builder
// using a single position for all nine would fail there.
const Category kCategories[] = {
    {"blushes", DataProvider::getBlushesData, 9, "Blush", "blush_", "blush_", {0.6f, 0.5f}, {0.6f, 0.5f}},
    {"eyeshades", DataProvider::getEyeshadesData, 9, "EyeShade", "eyeshade_", "eyeshade_", {0.6f, 0.6f}, {0.6f, 0.59f}},
    {"lipsticks", DataProvider::getLipsticksData, 9, "Lipstick", "lipstick_", "lipstick_", {0.6f, 0.455f}, {0.6f, 0.455f}},
    {"dresses", DataProvider::getDressData, 10, "Dress", "Dress_", "Dress_", {0.6f, 0.5f}, {0.6f, 0.5f}},
    {"shoes", DataProvider::getShoesData, 9, "Shoes", "Shoes_", "Shoe_", {0.39f, 0.15f}, {0.39f, 0.15f}},
    {"hair", DataProvider::getHairData, 9, "Hair", "hair_", "Hair_", {0.58f, 0.5f}, {0.58f, 0.5f}},
    {"purses", DataProvider::getPurseData, 9, "Purse", "Purse_", "Purse_", {0.55f, 0.45f}, {0.55f, 0.45f}},
    {"veils", DataProvider::getVeilsFrontData, 9, "VeilsFront", "Veils_", "Veil_", {0.37f, 0.71f}, {0.37f, 0.71f}},
};

class Catalogue : public ::testing::TestWithParam<Category> {
protected:
    // Builders hand out autoreleased arrays that the tests don't release themselves. Draining
    // here, after the body, keeps the items valid for the whole test, also when an ASSERT leaves
    // it early.
    void TearDown() override { lb::AutoreleasePool::shared().drain(); }
};

TEST_P(Catalogue, FourFreeItemsThenLockedOnesInNumberOrder) {
    const Category& c = GetParam();
    lb::Array* items = c.build();
    ASSERT_EQ(items->count(), c.count);
    for (size_t i = 0; i < items->count(); ++i) {
        SCOPED_TRACE(i);
        auto* item = items->at<BaseItem>(i);
        std::string number = std::to_string(i + 1);
        EXPECT_EQ(item->name->getString(), c.namePrefix + number);
        EXPECT_EQ(item->imageName->getString(), c.imagePrefix + number);
        EXPECT_EQ(item->kind->getString(), c.kind);
        // Index 4, the item numbered 5, is the first locked one.
        EXPECT_EQ(item->locked, i >= 4);
        // Single-precision constants, compared exactly.
        EXPECT_EQ(item->position, i < 4 ? c.freePosition : c.lockedPosition);
    }
}

// The label becomes part of the test's name, so it has to be unique in the table and made of
// letters, digits or underscores.
INSTANTIATE_TEST_SUITE_P(EveryCategory, Catalogue, ::testing::ValuesIn(kCategories),
                         [](const auto& info) { return std::string(info.param.label); });

TEST(CatalogueGirls, OnlyTheSecondGirlIsLocked) {
    lb::Array* girls = DataProvider::getCharacterData();
    ASSERT_EQ(girls->count(), 3u);
    const char* names[] = {"girlOne", "girlTwo", "girlThree"};
    const char* images[] = {"GirlOne", "GirlTwo", "GirlThree"};
    for (size_t i = 0; i < 3; ++i) {
        // The checked cast proves that the entry really is a Character; a null result stops the
        // test before it is used.
        auto* girl = dynamic_cast<Character*>(girls->objectAtIndex(i));
        ASSERT_NE(girl, nullptr);
        EXPECT_EQ(girl->name->getString(), names[i]);
        EXPECT_EQ(girl->imageName->getString(), images[i]);
        EXPECT_EQ(girl->kind->getString(), "character");
        EXPECT_EQ(girl->locked, i == 1);
        EXPECT_EQ(girl->position, lb::Point(0, 0));
    }
    lb::AutoreleasePool::shared().drain();
}

TEST(CatalogueBuilders, EachCallBuildsFreshRecords) {
    lb::Array* first = DataProvider::getDressData();
    lb::Array* second = DataProvider::getDressData();
    // Index 4 is the first locked dress. If both arrays shared their records, unlocking it in the
    // first would show in the second.
    first->at<BaseItem>(4)->locked = false;
    EXPECT_TRUE(second->at<BaseItem>(4)->locked);
    lb::AutoreleasePool::shared().drain();
}

}  // namespace
