#include <gtest/gtest.h>

#include <fstream>

#include "engine/FileUtils.h"
#include "support/EngineFixture.h"

using namespace lb;

namespace {

void writeText(const std::string& path, const std::string& text) {
    std::ofstream f(path, std::ios::binary);
    f << text;
}

class FileUtilsTest : public lbtest::EngineFixture {
protected:
    void SetUp() override {
        EngineFixture::SetUp();
        root_ = lbtest::makeTempDir("lbroot");
        FileUtils::createDirectories(root_ + "Images/Sounds");
        writeText(root_ + "Images/Sounds/Click.wav", "in images");
        writeText(root_ + "SampleJson.txt", "at root");
        writeText(root_ + "Images/both.txt", "images wins");
        writeText(root_ + "both.txt", "root loses");
        FileUtils& f = FileUtils::shared();
        oldRoot_ = f.getResourceRoot();
        oldDir_ = f.getResourceDirectory();
        f.setResourceRoot(root_);
        f.setResourceDirectory("Images");
    }
    void TearDown() override {
        FileUtils::shared().setResourceRoot(oldRoot_);
        FileUtils::shared().setResourceDirectory(oldDir_);
        EngineFixture::TearDown();
    }
    std::string root_, oldRoot_, oldDir_;
};

TEST_F(FileUtilsTest, RelativePathsResolveUnderTheResourceFolderFirstThenTheRoot) {
    FileUtils& f = FileUtils::shared();
    struct Case {
        const char* path;
        const char* content;
    } cases[] = {
        {"Sounds/Click.wav", "in images"},
        {"Images/Sounds/Click.wav", "in images"},
        {"SampleJson.txt", "at root"},
        {"both.txt", "images wins"},
        {"missing.png", ""},
    };
    for (const Case& c : cases) EXPECT_EQ(f.getStringFromFile(c.path), c.content) << c.path;
    EXPECT_TRUE(f.isFileExist("Sounds/Click.wav"));
    EXPECT_FALSE(f.isFileExist("missing.png"));
    EXPECT_EQ(f.fullPathForFilename("missing.png"), root_ + "Images/missing.png");
}

TEST_F(FileUtilsTest, AtomicWritesReplaceWholeFilesInTheWritableFolder) {
    std::string path = FileUtils::shared().getWritablePath() + "ads.data";
    ASSERT_TRUE(FileUtils::writeFileAtomically(path, "first", 5));
    ASSERT_TRUE(FileUtils::writeFileAtomically(path, "second", 6));
    EXPECT_EQ(FileUtils::shared().getStringFromFile(path), "second");
    EXPECT_FALSE(FileUtils::shared().isFileExist(path + ".tmp"));
    EXPECT_FALSE(FileUtils::writeFileAtomically("/proc/no-such-dir/x", "x", 1));
}

}  // namespace
