/*
 * Checks how FileUtils finds a file from a relative name and how it replaces a file whole. The
 * fixture builds a small resource tree in a temporary folder, points the shared FileUtils at it
 * and puts the old settings back afterwards. The write tests work in the writable folder and judge
 * by what is left on disk: contents, link targets and temporary files beside the written one.
 */
#include <gtest/gtest.h>

#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>

#include "engine/FileUtils.h"
#include "support/EngineFixture.h"

using namespace lb;

namespace {

// Uses a plain stream rather than FileUtils, so that the files a test starts from do not depend on
// the code under test.
void writeText(const std::string& path, const std::string& text) {
    std::ofstream f(path, std::ios::binary);
    f << text;
}

// Lists the files beside path whose names start with its own name plus ".tmp". For "ads.data" that
// takes in "ads.data.tmp" and "ads.data.tmp-Zx81q0" but not "other.tmp-Zx81q0". The parent folder
// must exist, or the directory iterator throws.
std::vector<std::string> temporariesOf(const std::string& path) {
    namespace fs = std::filesystem;
    std::vector<std::string> out;
    const std::string prefix = fs::path(path).filename().string() + ".tmp";
    for (const auto& entry : fs::directory_iterator(fs::path(path).parent_path()))
        if (entry.path().filename().string().rfind(prefix, 0) == 0) out.push_back(entry.path().filename());
    return out;
}

class FileUtilsTest : public lbtest::EngineFixture {
protected:
    void SetUp() override {
        EngineFixture::SetUp();
        // Names are joined to this without a separator, so it has to end in a slash.
        root_ = lbtest::makeTempDir("lbroot");
        FileUtils::createDirectories(root_ + "Images/Sounds");
        writeText(root_ + "Images/Sounds/Click.wav", "in images");
        writeText(root_ + "SampleJson.txt", "at root");
        writeText(root_ + "Images/both.txt", "images wins");
        writeText(root_ + "both.txt", "root loses");
        FileUtils& f = FileUtils::shared();
        // Read before they are overwritten: the FileUtils object is shared, and TearDown needs the
        // old values for the tests that follow.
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
    // "Images/Sounds/Click.wav" is not found under Images, so it is the root that answers;
    // "both.txt" exists in both places with different text, which tells which one won. A missing
    // file reads as an empty string.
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
    // A name found nowhere still gets a path, the one it would have in the resource folder.
    EXPECT_EQ(f.fullPathForFilename("missing.png"), root_ + "Images/missing.png");
}

TEST_F(FileUtilsTest, AtomicWritesReplaceWholeFilesInTheWritableFolder) {
    std::string path = FileUtils::shared().getWritablePath() + "ads.data";
    ASSERT_TRUE(FileUtils::writeFileAtomically(path, "first", 5));
    ASSERT_TRUE(FileUtils::writeFileAtomically(path, "second", 6));
    EXPECT_EQ(FileUtils::shared().getStringFromFile(path), "second");
    EXPECT_TRUE(temporariesOf(path).empty());
    // Nothing can be created under /proc, even by root, so this fails whoever runs the test.
    EXPECT_FALSE(FileUtils::writeFileAtomically("/proc/no-such-dir/x", "x", 1));
}

// A link planted at the old fixed temporary name, and at the very name the writer tries first,
// leads nowhere: the writer takes another fresh name and the link's target stays as it was.
TEST_F(FileUtilsTest, AtomicWritesNeverFollowALinkPlantedAtATemporaryName) {
    const std::string dir = FileUtils::shared().getWritablePath();
    const std::string outside = lbtest::makeTempDir("lbvictim");
    const std::string victim = outside + "victim.txt";
    writeText(victim, "precious");
    const std::string path = dir + "settings.txt";
    ASSERT_EQ(::symlink(victim.c_str(), (path + ".tmp").c_str()), 0);
    ASSERT_EQ(::symlink(victim.c_str(), (path + ".tmp-AAAAAA").c_str()), 0);
    std::vector<std::string> suffixes = {"AAAAAA", "BBBBBB"};
    size_t next = 0;
    // Gives "AAAAAA", then "BBBBBB" for every later request, while next counts the requests. It
    // refers to local variables, so it must be taken off before the test returns.
    FileUtils::setTemporarySuffixSourceForTesting([&] { return suffixes[std::min(next++, suffixes.size() - 1)]; });

    ASSERT_TRUE(FileUtils::writeFileAtomically(path, "new settings", 12));
    EXPECT_EQ(next, 2u) << "the planted name was not skipped";
    EXPECT_EQ(FileUtils::shared().getStringFromFile(victim), "precious");
    EXPECT_EQ(FileUtils::shared().getStringFromFile(path), "new settings");
    struct stat st;
    // lstat looks at the name itself; stat would follow a link and report its target as a regular
    // file.
    ASSERT_EQ(::lstat(path.c_str(), &st), 0);
    EXPECT_TRUE(S_ISREG(st.st_mode));
    // The mask can only be read by setting it, so it is put back at once.
    const mode_t mask = ::umask(0);
    ::umask(mask);
    // With a mask of 022 this expects 0644, with 077 it expects 0600.
    EXPECT_EQ(st.st_mode & 0777, 0644 & ~mask);

    // Every name taken by a link: the write fails, and neither file changes.
    suffixes = {"AAAAAA"};
    // symlink fails on a name that exists, so success here also shows that the first write left no
    // link at this name. The list now holds one suffix, so each request gets the taken name and
    // the writer has to give up.
    ASSERT_EQ(::symlink(victim.c_str(), (path + ".tmp-AAAAAA").c_str()), 0);
    EXPECT_FALSE(FileUtils::writeFileAtomically(path, "other", 5));
    FileUtils::setTemporarySuffixSourceForTesting(nullptr);
    EXPECT_EQ(FileUtils::shared().getStringFromFile(victim), "precious");
    EXPECT_EQ(FileUtils::shared().getStringFromFile(path), "new settings");
}

TEST_F(FileUtilsTest, AtomicWritesCleanUpTheirTemporaryFiles) {
    const std::string dir = FileUtils::shared().getWritablePath();
    const std::string path = dir + "ads.data";
    // Left behind by a process killed before its rename: removed by the next write of the file.
    writeText(path + ".tmp-Zx81q0", "torn");
    // Same suffix but another file's name: the clean-up must go by the whole name before ".tmp".
    writeText(dir + "other.tmp-Zx81q0", "not ours");
    ASSERT_TRUE(FileUtils::writeFileAtomically(path, "whole", 5));
    EXPECT_TRUE(temporariesOf(path).empty());
    EXPECT_EQ(FileUtils::shared().getStringFromFile(dir + "other.tmp-Zx81q0"), "not ours");

    // A rename that fails (a folder sits at the name) leaves no temporary file either.
    const std::string blocked = dir + "blocked";
    // The folder inside keeps "blocked" from being empty, and a file cannot be renamed over a
    // folder in any case.
    ASSERT_TRUE(FileUtils::createDirectories(blocked + "/inside"));
    EXPECT_FALSE(FileUtils::writeFileAtomically(blocked, "x", 1));
    EXPECT_TRUE(temporariesOf(blocked).empty());
}

}  // namespace
