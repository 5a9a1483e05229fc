// The survey of the resource folder: picture sizes and file names known ahead, read from the
// disk again for files the game writes, files added later and damaged ones.
#include <atomic>
#include <cstdlib>
#include <chrono>
#include <fstream>
#include <memory>
#include <thread>

#include "core/ResourceSurvey.h"
#include "engine/FrameTimers.h"
#include "engine/Image.h"
#include "engine/Label.h"
#include "engine/TextureCache.h"
#include "support/DisplayFixture.h"
#include "work/WorkerPool.h"

namespace {

using lb::FileUtils;
using lb::FrameTimers;
using lb::TextureCache;
using lb::detail::ResourceSurvey;

std::vector<uint8_t> pngOf(int w, int h) {
    std::vector<uint8_t> rgba(size_t(w) * size_t(h) * 4, 200);
    lb::Image* image = lb::Image::create();
    EXPECT_TRUE(image->initWithRawData(rgba.data(), w, h));
    const std::string tmp = lbtest::makeTempDir("lbpng") + "p.png";
    EXPECT_TRUE(image->saveToFile(tmp));
    std::ifstream f(tmp, std::ios::binary);
    return std::vector<uint8_t>(std::istreambuf_iterator<char>(f), {});
}

void put(const std::string& path, const std::vector<uint8_t>& bytes) {
    std::ofstream f(path, std::ios::binary);
    f.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
}

// How many pictures had their header read on the game thread since the last call.
int headersRead() {
    int n = 0;
    for (const FrameTimers::Entry& e : FrameTimers::take())
        if (e.name == "picture header read") n += e.count;
    return n;
}

class ResourceSurveyTest : public lbtest::DisplayFixture {
protected:
    ResourceSurveyTest() { width_ = height_ = 32; }
    void SetUp() override {
        DisplayFixture::SetUp();
        FileUtils& files = FileUtils::shared();
        oldRoot_ = files.getResourceRoot();
        oldDir_ = files.getResourceDirectory();
        root_ = lbtest::makeTempDir("lbsurvey");
        images_ = root_ + "Images/";
        FileUtils::createDirectories(images_ + "deep/er");
        put(images_ + "wide.png", pngOf(9, 2));
        put(images_ + "deep/er/tall.png", pngOf(3, 11));
        put(images_ + "named oddly.dat", pngOf(5, 5));  // a picture by its bytes, not its name
        put(images_ + "damaged.png", {0x89, 'P', 'N', 'G', '\r', '\n', 0x1a, '\n', 0, 0, 0, 13, 'I', 'H', 'D', 'R'});
        put(images_ + "notes.txt", {'h', 'i'});
        files.setResourceRoot(root_);
        files.setResourceDirectory("Images");
        files.fullPathForFilename("wide.png");  // the first look-up starts the survey
        ResourceSurvey::waitForTesting();
        FrameTimers::setEnabled(true);
        FrameTimers::take();
    }
    void TearDown() override {
        FrameTimers::setEnabled(false);
        TextureCache::shared().removeAllTextures();
        FileUtils::shared().setResourceRoot(oldRoot_);
        FileUtils::shared().setResourceDirectory(oldDir_);
        DisplayFixture::TearDown();
    }
    // The size of the picture as a fresh texture sees it.
    std::pair<int, int> sizeOf(const std::string& name) {
        TextureCache::shared().removeAllTextures();
        lb::Texture2D* t = TextureCache::shared().addImage(name);
        return t ? std::make_pair(t->getPixelsWide(), t->getPixelsHigh()) : std::make_pair(-1, -1);
    }
    std::string root_, images_, oldRoot_, oldDir_;
};

TEST_F(ResourceSurveyTest, PictureSizesComeFromTheSurveyNotFromTheDisk) {
    const struct {
        const char* name;
        int w, h;
    } cases[] = {{"wide.png", 9, 2}, {"deep/er/tall.png", 3, 11}, {"named oddly.dat", 5, 5}};
    for (const auto& c : cases) {
        EXPECT_EQ(sizeOf(c.name), std::make_pair(c.w, c.h)) << c.name;
        EXPECT_EQ(FileUtils::shared().fullPathForFilename(c.name), images_ + c.name);
    }
    EXPECT_EQ(headersRead(), 0);
    ResourceSurvey::File file;
    ASSERT_TRUE(ResourceSurvey::find(images_ + "notes.txt", &file));
    EXPECT_FALSE(file.picture);
    EXPECT_FALSE(ResourceSurvey::find(images_ + "missing.png"));
}

TEST_F(ResourceSurveyTest, WhatTheSurveyCannotVouchForIsReadFromTheDisk) {
    // Damaged: refused as before, by reading it.
    EXPECT_EQ(sizeOf("damaged.png"), std::make_pair(-1, -1));
    EXPECT_EQ(headersRead(), 1);
    // Added after the survey (by something else than the game): found on the disk.
    put(images_ + "later.png", pngOf(4, 6));
    EXPECT_EQ(sizeOf("later.png"), std::make_pair(4, 6));
    EXPECT_EQ(headersRead(), 1);
    // Absent.
    EXPECT_EQ(sizeOf("missing.png"), std::make_pair(-1, -1));
}

TEST_F(ResourceSurveyTest, APictureTheGameWritesIsSeenAtItsNewSize) {
    // Handed to the file writer: its bytes on their way, then the file on the disk.
    lb::FileWriter::write(images_ + "wide.png", pngOf(7, 3));
    EXPECT_EQ(sizeOf("wide.png"), std::make_pair(7, 3));
    lb::FileWriter::flush();
    EXPECT_EQ(sizeOf("wide.png"), std::make_pair(7, 3));
    // Written at once.
    const std::vector<uint8_t> png = pngOf(2, 8);
    ASSERT_TRUE(FileUtils::writeFileAtomically(images_ + "deep/er/tall.png", png.data(), png.size()));
    EXPECT_EQ(sizeOf("deep/er/tall.png"), std::make_pair(2, 8));
    EXPECT_EQ(headersRead(), 3);
    EXPECT_EQ(sizeOf("named oddly.dat"), std::make_pair(5, 5));  // the others still come from the survey
    EXPECT_EQ(headersRead(), 0);
}

// A survey of many folders goes one folder at a time: a font asked for meanwhile (the next
// screen's) is prepared between two of them, not after the last.
TEST_F(ResourceSurveyTest, AFontAskedForDuringTheSurveyIsReadyBeforeItEnds) {
    const std::string root = lbtest::makeTempDir("lbsurveymany");
    const std::vector<uint8_t> png = pngOf(2, 2);
    for (int i = 0; i < 300; ++i) {
        const std::string folder = root + "Images/f" + std::to_string(i) + "/";
        FileUtils::createDirectories(folder);
        put(folder + "a.png", png);
        put(folder + "b.png", png);
    }
    const std::string font = oldRoot_ + "/" + oldDir_ + "/Fonts/Arial.ttf";
    FileUtils& files = FileUtils::shared();
    files.setResourceRoot(root);  // the survey of the new folder starts
    lb::Label::prepareFont(font, 23);
    // In order after the font: sees whether the survey is still under way once the font is ready.
    auto ran = std::make_shared<std::atomic<bool>>(false);
    auto surveying = std::make_shared<std::atomic<bool>>(false);
    lb::detail::WorkerPool::submit(
        [ran, surveying] {
            *surveying = ResourceSurvey::surveyingForTesting();
            *ran = true;
        },
        lb::detail::WorkerPool::Lane::InOrder);
    for (int i = 0; i < 20000 && !*ran; ++i) std::this_thread::sleep_for(std::chrono::milliseconds(1));
    ASSERT_TRUE(*ran);
    EXPECT_TRUE(*surveying) << "the font waited for the whole survey";
    ResourceSurvey::waitForTesting();
    EXPECT_FALSE(ResourceSurvey::surveyingForTesting());
    // Every folder was surveyed, in its parts.
    for (int i : {0, 150, 299}) {
        ResourceSurvey::File file;
        const std::string path = root + "Images/f" + std::to_string(i) + "/b.png";
        ASSERT_TRUE(ResourceSurvey::find(path, &file)) << path;
        EXPECT_TRUE(file.picture);
        EXPECT_EQ(file.width, 2);
    }
    EXPECT_EQ(headersRead(), 0);
    // The font prepared is the one a label takes: none is opened here.
    EXPECT_NE(lb::Label::create("Veil", font, 23), nullptr);
    int opened = 0;
    for (const FrameTimers::Entry& e : FrameTimers::take())
        if (e.name == "font opened") opened += e.count;
    EXPECT_EQ(opened, 0);
}

// A file asked for before the survey has reached its folder: that folder is surveyed next, not
// in its turn (the rest of the screen being built is there).
TEST_F(ResourceSurveyTest, TheFolderOfAFileAskedForIsSurveyedNext) {
    const std::string root = lbtest::makeTempDir("lbsurveywanted");
    const std::vector<uint8_t> png = pngOf(3, 2);
    constexpr int kFolders = 1000;
    auto fileIn = [&root](int i) { return root + "Images/f" + std::to_string(1000 + i) + "/a.png"; };
    for (int i = 0; i < kFolders; ++i) {
        FileUtils::createDirectories(root + "Images/f" + std::to_string(1000 + i));
        put(fileIn(i), png);
    }
    FileUtils::shared().setResourceRoot(root);  // the survey of the new folder starts
    const std::string last = fileIn(kFolders - 1);
    // Asked for (and read from the disk) while the survey is at its start.
    EXPECT_EQ(sizeOf("f" + std::to_string(1000 + kFolders - 1) + "/a.png"), std::make_pair(3, 2));
    bool seen = false;
    for (int i = 0; i < 2000000 && !(seen = ResourceSurvey::find(last)); ++i) std::this_thread::yield();
    ASSERT_TRUE(seen);
    ResourceSurvey::waitForTesting();
    // (Its turn, not what is found by now: the survey goes on while the test looks.)
    const long turn = ResourceSurvey::turnForTesting(root + "Images/f" + std::to_string(1000 + kFolders - 1));
    EXPECT_GE(turn, 0);
    EXPECT_LT(turn, kFolders / 2) << "the folder asked about waited for its turn";
    for (int i : {0, kFolders / 2, kFolders - 2}) EXPECT_TRUE(ResourceSurvey::find(fileIn(i))) << i;
}

// The process ends while a survey of many folders is under way: its parts stop queuing each
// other, and the end is clean (no worker left that the pool does not wait for).
TEST(ResourceSurveyEnd, AProcessEndingMidSurveyEndsCleanly) {
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    // The process run again runs this body again: it takes the folder from its parent.
    if (!std::getenv("LACEBLOOM_SURVEY_TEST_DIR")) {
        const std::string root = lbtest::makeTempDir("lbsurveyend");
        for (int i = 0; i < 400; ++i) {
            const std::string folder = root + "Images/f" + std::to_string(i) + "/";
            FileUtils::createDirectories(folder);
            put(folder + "a.png", {0x89, 'P', 'N', 'G'});
        }
        setenv("LACEBLOOM_SURVEY_TEST_DIR", root.c_str(), 1);
    }
    const std::string root = std::getenv("LACEBLOOM_SURVEY_TEST_DIR");
    for (int delayUs : {0, 200, 1000, 3000}) {
        SCOPED_TRACE(delayUs);
        EXPECT_EXIT(
            {
                FileUtils::shared().setResourceRoot(root);
                FileUtils::shared().setResourceDirectory("Images");
                std::this_thread::sleep_for(std::chrono::microseconds(delayUs));
                std::exit(0);
            },
            ::testing::ExitedWithCode(0), "");
    }
}

}  // namespace
