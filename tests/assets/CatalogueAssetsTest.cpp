// Every picture the catalogue's items name (grid, worn, the girls' seven pictures, both veil
// parts) is packaged: the paths come from the item classes themselves, so a renamed item or a
// changed path format shows up here.
#include <gtest/gtest.h>

#include <set>
#include <string>
#include <vector>

#include "engine/Array.h"

#include "AssetCheck.h"
#include "BaseItem.h"
#include "Character.h"
#include "DataProvider.h"
#include "VeilsFront.h"

namespace {

using namespace assetcheck;

void add(std::vector<std::string>& out, lb::String* path) {
    if (path && !path->getString().empty()) out.push_back(path->getString());
}

std::vector<std::string> cataloguePictures() {
    std::vector<std::string> out;
    lb::Array* (*const builders[])() = {DataProvider::getCharacterData, DataProvider::getBlushesData,
                                        DataProvider::getEyeshadesData, DataProvider::getLipsticksData,
                                        DataProvider::getDressData,      DataProvider::getShoesData,
                                        DataProvider::getHairData,       DataProvider::getPurseData,
                                        DataProvider::getVeilsFrontData};
    for (auto build : builders) {
        lb::Array* items = build();
        for (size_t i = 0; i < items->count(); ++i) {
            auto* item = items->at<BaseItem>(i);
            add(out, item->getGridImageName());
            add(out, item->getInGameImageName());
            if (auto* girl = dynamic_cast<Character*>(item)) {
                for (lb::String* p : {girl->getCharacterFacialImage(), girl->getEyesBlinkFacialImageName(),
                                      girl->getCharacterMakeUpImage(), girl->getEyeBlinkMakeUpImageName(),
                                      girl->getDefaultLipMakeUpImage(), girl->getEyeMakeUpImage(),
                                      girl->getCharacterDressUpImage()})
                    add(out, p);
            }
            if (auto* veil = dynamic_cast<VeilsFront*>(item)) {
                add(out, veil->getInGameFrontImageName());
                add(out, veil->getInGameBackImageName());
            }
        }
    }
    return out;
}

class CatalogueAssets : public ::testing::Test {
protected:
    void TearDown() override { lb::AutoreleasePool::shared().drain(); }
};

TEST_F(CatalogueAssets, EveryItemPictureIsPackaged) {
    const auto paths = cataloguePictures();
    // 3 girls x 8, 3 x 9 x 2 cosmetics, 10 x 2 dresses, 9 hair, 9 x 2 purses and shoes, 9 x 3 veils
    EXPECT_EQ(std::set<std::string>(paths.begin(), paths.end()).size(), 24u + 54u + 20u + 9u + 36u + 27u);
    const auto bad = problems(LACEBLOOM_RESOURCE_ROOT, paths);
    EXPECT_TRUE(bad.empty()) << bad.size() << " item pictures are wrong:\n" << joined(bad);
}

}  // namespace
