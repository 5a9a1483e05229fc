// Picture paths of every item category, character for character.
#include <gtest/gtest.h>

#include <functional>
#include <string>

#include "engine/Object.h"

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

struct PathCase {
    const char* label;
    // A lambda, because the table is a global: the items are created while the test runs, not
    // during static initialisation, and land in the pool that TearDown drains.
    std::function<lb::String*()> path;
    const char* expected;
};

// One position serves all rows, since no expected path depends on it.
const lb::Point kAnywhere(0.5f, 0.5f);

// The name and the image name differ only in their first letter, so the expected paths show which
// of the two a method uses.
Character* girlTwo() { return Character::create("girlTwo", "character", "GirlTwo", true, kAnywhere); }
// Here the two texts differ by an "s": "Veils_1" is the name and "Veil_1" the image name.
VeilsFront* veil() { return VeilsFront::create("Veils_1", "VeilsFront", "Veil_1", false, kAnywhere); }

class ItemPaths : public ::testing::TestWithParam<PathCase> {
protected:
    // The item and its path are used without being retained, so the pool may be drained only after
    // the test body has finished.
    void TearDown() override { lb::AutoreleasePool::shared().drain(); }
};

TEST_P(ItemPaths, FormatIsExact) {
    lb::String* path = GetParam().path();
    // The rows that expect "" want an empty string object; a null result fails here, before it is
    // dereferenced.
    ASSERT_NE(path, nullptr);
    EXPECT_EQ(path->getString(), GetParam().expected);
}

// The expected texts are the real folder and file names, so their uneven spelling must stay:
// "BAck" for veils, "EyeShades" in the grid but "Eyeshadow" on the body, "_Blink" for the face but
// "_blink" for make-up. On a case-sensitive file system a tidied name would no longer find its
// picture. Hair has the same path for grid and worn.
const PathCase kCases[] = {
    {"shoe_grid", [] { return Shoes::create("Shoes_1", "Shoes", "Shoe_1", false, kAnywhere)->getGridImageName(); },
     "4_Dressup scene/Grid Items/Shoes/Shoe_1.png"},
    {"shoe_worn", [] { return Shoes::create("Shoes_1", "Shoes", "Shoe_1", false, kAnywhere)->getInGameImageName(); },
     "4_Dressup scene/Dressup items/Shoes/Shoe_1.png"},
    {"veil_grid_uses_name", [] { return veil()->getGridImageName(); }, "4_Dressup scene/Grid Items/Veils/Veils_1.png"},
    {"veil_front", [] { return veil()->getInGameFrontImageName(); }, "4_Dressup scene/Dressup items/Veils/Front/Veil_1.png"},
    {"veil_back", [] { return veil()->getInGameBackImageName(); }, "4_Dressup scene/Dressup items/Veils/BAck/Veil_1.png"},
    {"veil_plain_is_empty", [] { return veil()->getInGameImageName(); }, ""},
    {"girl_grid_uses_name", [] { return girlTwo()->getGridImageName(); }, "1_ModeSelectionScene/girlTwo_grid.png"},
    {"girl_plain_is_empty", [] { return girlTwo()->getInGameImageName(); }, ""},
    {"girl_face", [] { return girlTwo()->getCharacterFacialImage(); }, "2_FacialModeScene/Girls/GirlTwo/GirlTwo.png"},
    {"girl_face_blink", [] { return girlTwo()->getEyesBlinkFacialImageName(); }, "2_FacialModeScene/Girls/GirlTwo/GirlTwo_Blink.png"},
    {"girl_makeup", [] { return girlTwo()->getCharacterMakeUpImage(); }, "3_MakeupScene/Girls/GirlTwo/GirlTwo_BG.png"},
    {"girl_makeup_blink", [] { return girlTwo()->getEyeBlinkMakeUpImageName(); }, "3_MakeupScene/Girls/GirlTwo/GirlTwo_blink.png"},
    {"girl_lip", [] { return girlTwo()->getDefaultLipMakeUpImage(); }, "3_MakeupScene/Girls/GirlTwo/GirlTwo_lip.png"},
    {"girl_eye", [] { return girlTwo()->getEyeMakeUpImage(); }, "3_MakeupScene/Girls/GirlTwo/GirlTwo_eye.png"},
    {"girl_body", [] { return girlTwo()->getCharacterDressUpImage(); }, "4_Dressup scene/GirlTwo.png"},
    {"blush_grid", [] { return Blush::create("blush_2", "Blush", "blush_2", false, kAnywhere)->getGridImageName(); },
     "3_MakeupScene/Grid Items/Blush/blush_2.png"},
    {"blush_worn", [] { return Blush::create("blush_2", "Blush", "blush_2", false, kAnywhere)->getInGameImageName(); },
     "3_MakeupScene/Makeup on body/Blush/blush_2.png"},
    {"eyeshade_grid", [] { return Eyeshade::create("eyeshade_3", "EyeShade", "eyeshade_3", false, kAnywhere)->getGridImageName(); },
     "3_MakeupScene/Grid Items/EyeShades/eyeshade_3.png"},
    {"eyeshade_worn", [] { return Eyeshade::create("eyeshade_3", "EyeShade", "eyeshade_3", false, kAnywhere)->getInGameImageName(); },
     "3_MakeupScene/Makeup on body/Eyeshadow/eyeshade_3.png"},
    {"lipstick_grid", [] { return Lipstick::create("lipstick_4", "Lipstick", "lipstick_4", false, kAnywhere)->getGridImageName(); },
     "3_MakeupScene/Grid Items/Lipstick/lipstick_4.png"},
    {"lipstick_worn", [] { return Lipstick::create("lipstick_4", "Lipstick", "lipstick_4", false, kAnywhere)->getInGameImageName(); },
     "3_MakeupScene/Makeup on body/Lipsticks/lipstick_4.png"},
    {"dress_grid", [] { return Dress::create("Dress_10", "Dress", "Dress_10", true, kAnywhere)->getGridImageName(); },
     "4_Dressup scene/Grid Items/Dress/Dress_10.png"},
    {"dress_worn", [] { return Dress::create("Dress_10", "Dress", "Dress_10", true, kAnywhere)->getInGameImageName(); },
     "4_Dressup scene/Dressup items/Dress/Dress_10.png"},
    {"hair_grid_is_worn_picture", [] { return Hair::create("hair_2", "Hair", "Hair_2", false, kAnywhere)->getGridImageName(); },
     "4_Dressup scene/Dressup items/Hair/Hair_2.png"},
    {"hair_worn", [] { return Hair::create("hair_2", "Hair", "Hair_2", false, kAnywhere)->getInGameImageName(); },
     "4_Dressup scene/Dressup items/Hair/Hair_2.png"},
    {"purse_grid", [] { return Purse::create("Purse_5", "Purse", "Purse_5", true, kAnywhere)->getGridImageName(); },
     "4_Dressup scene/Grid Items/Purses/Purse_5.png"},
    {"purse_worn", [] { return Purse::create("Purse_5", "Purse", "Purse_5", true, kAnywhere)->getInGameImageName(); },
     "4_Dressup scene/Dressup items/Purses/Purse_5.png"},
};

// The label becomes the end of the test name, as in
// AllCategories/ItemPaths.FormatIsExact/shoe_grid, so each label must be unique and made of
// letters, digits and underscores.
INSTANTIATE_TEST_SUITE_P(AllCategories, ItemPaths, ::testing::ValuesIn(kCases),
                         [](const auto& info) { return std::string(info.param.label); });

TEST(ItemRecord, CopiesItsTextsAndKeepsThemAlive) {
    std::string name = "Dress_3";
    // The same buffer is passed as name and as image name, so changing it afterwards tests both
    // copies.
    Dress* dress = Dress::create(name.c_str(), "Dress", name.c_str(), true, lb::Point(0.6f, 0.5f));
    name[0] = 'X';  // the caller's buffer changing must not change the record
    EXPECT_EQ(dress->name->getString(), "Dress_3");
    EXPECT_EQ(dress->kind->getString(), "Dress");
    EXPECT_TRUE(dress->locked);
    EXPECT_EQ(dress->position, lb::Point(0.6f, 0.5f));
    // create() leaves the record to the pool; this extra reference is what carries it through the
    // drain on the next line.
    dress->retain();
    lb::AutoreleasePool::shared().drain();
    // Read after the drain, so it also shows that the record holds its own reference to its texts.
    EXPECT_EQ(dress->imageName->getString(), "Dress_3");
    // Balances the retain above and lets the record go.
    dress->release();
}

TEST(ItemRecord, GirlIgnoresThePositionGiven) {
    Character* girl = Character::create("girlOne", "character", "GirlOne", false, lb::Point(3, 4));
    // The point (3, 4) passed to create is dropped and the girl sits at (0, 0), unlike the dress
    // above, which keeps its position.
    EXPECT_EQ(girl->position, lb::Point(0, 0));
    lb::AutoreleasePool::shared().drain();
}

TEST(ItemRecord, EmptyRecordHasNullTexts) {
    Blush* blush = Blush::create();
    ASSERT_NE(blush, nullptr);
    // The create() without arguments leaves the text members null, not empty, so code handling
    // such a record must check them before calling getString.
    EXPECT_EQ(blush->name.get(), nullptr);
    EXPECT_EQ(blush->kind.get(), nullptr);
    EXPECT_EQ(blush->imageName.get(), nullptr);
    EXPECT_FALSE(blush->locked);
    lb::AutoreleasePool::shared().drain();
}

}  // namespace
