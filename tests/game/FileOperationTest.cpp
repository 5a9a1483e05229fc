// The saved answer "ads.data" and the packaged default behind it.

#include "FileOperation.h"
#include "ServerTestSupport.h"

using namespace servertest;

namespace {

using FileOperationTest = ServerClientFixture;

// Saves and waits for the writer: whether the file was written, as its completion says.
bool saveAndWait(const std::string& text) {
    bool written = false, told = false;
    FileOperation::saveToFile(text, [&](bool ok) {
        written = ok;
        told = true;
    });
    lb::FileWriter::flush();
    EXPECT_TRUE(told);
    return written;
}

TEST_F(FileOperationTest, ReadsTheCacheElseTheDefaultElseNothing) {
    const std::string packaged =
        readWhole(fs::path(LACEBLOOM_RESOURCE_ROOT) / "Images" / "SampleJson.txt");
    ASSERT_FALSE(packaged.empty());

    EXPECT_EQ(FileOperation::readFile(), packaged);
    EXPECT_TRUE(logged("str " + packaged));

    writeWhole(cacheFile(), "{\"saved\":true}");
    EXPECT_EQ(FileOperation::readFile(), "{\"saved\":true}");

    fs::remove(cacheFile());
    useResourceRoot(writable.string());
    EXPECT_EQ(FileOperation::readFile(), std::nullopt);
    EXPECT_FALSE(lb::FileUtils::shared().isPopupNotify());
}

TEST_F(FileOperationTest, SaveReplacesTheWholeFileAndLeavesNothingElse) {
    const std::string longer(10000, 'x');
    ASSERT_TRUE(saveAndWait(longer));
    const std::string body = "{\"a\":\"\xc3\xa9\"}\n";
    ASSERT_TRUE(saveAndWait(body));
    EXPECT_EQ(readWhole(cacheFile()), body);
    EXPECT_EQ(filesLeft(), std::vector<std::string>{"ads.data"});
}

TEST_F(FileOperationTest, SaveIntoAnUnwritablePlaceFailsAndKeepsTheOldAnswer) {
    writeWhole(cacheFile(), "old");
    // The writable folder's place is taken by a plain file, so nothing can be created in it.
    writeWhole(writable / "blocker", "");
    lb::FileUtils::shared().setWritablePath((writable / "blocker").string());
    EXPECT_FALSE(saveAndWait("new"));
    EXPECT_TRUE(logged("can not create file " + (writable / "blocker" / "ads.data").string()));
    lb::FileUtils::shared().setWritablePath(writable.string());
    EXPECT_EQ(readWhole(cacheFile()), "old");
}

}  // namespace
