/*
 * Plays the game's side of the host bridge against the desktop host and checks what comes out:
 * analytics lines, screenshot files, answers, log lines and opened links. The fixture gives each
 * test a scratch folder and an empty host registry, and collects the engine's log in memory. A
 * test registers a host with its paths in that folder, calls it by class path, method name and JNI
 * signature, then reads the files or the log. The registry, Director and log sink are shared by
 * the whole process, so TearDown has to reset them. The last two tests need no host and check
 * plain functions for links and file names.
 */
#include <gtest/gtest.h>
#include <jansson.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "DesktopHost.h"
#include "engine/Director.h"
#include "engine/FileUtils.h"
#include "engine/HostBridge.h"
#include "engine/HostRegistry.h"
#include "engine/Image.h"
#include "engine/Log.h"
#include "engine/Object.h"
#include "engine/Ref.h"
#include "engine/Renderer.h"

namespace {

constexpr const char* kAds = "com/velkoapps/AdNetworks/AdsHandler";
// JNI descriptor of a method that takes one string and returns nothing; the arguments passed with
// it have to match.
constexpr const char* kSigString = "(Ljava/lang/String;)V";

// A frame of known pixels to read back.
class PatternRenderer : public lb::NullRenderer {
public:
    // Pixel i is (20i, 255 - i, i, 255), so pixel 11, the last, is (220, 244, 11, 255). No two
    // pixels are alike and the width differs from the height, so swapped channels, flipped rows or
    // exchanged dimensions would show in a comparison.
    bool readPixels(int& width, int& height, std::vector<uint8_t>& rgba) override {
        width = 4;
        height = 3;
        rgba.clear();
        for (int i = 0; i < width * height; ++i) {
            rgba.insert(rgba.end(), {uint8_t(i * 20), uint8_t(255 - i), uint8_t(i), 255});
        }
        return true;
    }
};

class DesktopHostTest : public ::testing::Test {
protected:
    void SetUp() override {
        // A writable array, because mkdtemp replaces the X characters in place.
        char pattern[] = "/tmp/desktop-host-XXXXXX";
        folder_ = mkdtemp(pattern);
        lb::host::HostRegistry::shared().clear();
        // The sink captures this fixture, so it has to be taken off before log_ is destroyed;
        // TearDown does that first.
        lb::setLogSink([this](const std::string& line) { log_.push_back(line); });
    }
    void TearDown() override {
        lb::setLogSink(nullptr);
        // The screenshot test hands the Director a pointer to a renderer on its own stack, which
        // must not be used by a later test.
        lb::Director::shared().setRenderer(nullptr);
        lb::Director::shared().setAfterDrawHook(nullptr);
        lb::host::HostRegistry::shared().clear();
        lb::AutoreleasePool::shared().drain();
        std::filesystem::remove_all(folder_);
    }
    void registerHost(bool offline = false) {
        desktop::DesktopHostOptions options;
        options.offline = offline;
        options.analyticsPath = folder_ + "/analytics.jsonl";
        options.picturesFolder = folder_ + "/Pictures/Lacebloom";
        desktop::registerDesktopHost(options);
    }
    // A file that does not exist gives an empty vector, so a missing log fails on the count of
    // lines.
    std::vector<std::string> lines(const std::string& path) {
        std::ifstream in(path);
        std::vector<std::string> out;
        for (std::string line; std::getline(in, line);) out.push_back(line);
        return out;
    }
    // Finds the text anywhere within a line. log_ is not cleared during a test, so a line logged
    // early in it still counts later.
    bool logged(const std::string& text) const {
        for (const auto& line : log_) {
            if (line.find(text) != std::string::npos) return true;
        }
        return false;
    }

    std::string folder_;
    std::vector<std::string> log_;
};

TEST_F(DesktopHostTest, AnalyticsBecomeJsonLines) {
    registerHost();
    lb::host::callVoid(kAds, "GAStartServices", kSigString, {"UA-12345678-01"});
    lb::host::callVoid(kAds, "GASendScreenMeasure", kSigString, {"Main \"Menu\""});
    // The label holds a real newline, which has to be escaped in the record: written raw, it would
    // split the event over two lines and the count below would be 4, not 3. The quotes and the
    // four-byte character in the other values must come back unchanged too.
    lb::host::callVoid(kAds, "GASendEvent",
                       "(Ljava/lang/String;Ljava/lang/String;Ljava/lang/String;)V",
                       {"Veil", "Pick \xF0\x9F\x91\xB0", "line\nbreak"});
    const auto written = lines(folder_ + "/analytics.jsonl");
    // Has to stop the test on a mismatch, since the loop uses the index of a written line to read
    // expected, which has three entries.
    ASSERT_EQ(3u, written.size());
    const struct {
        const char* type;
        std::vector<std::pair<const char*, const char*>> fields;
    } expected[] = {
        {"start", {{"trackingId", "UA-12345678-01"}}},
        {"screen", {{"name", "Main \"Menu\""}}},
        {"event", {{"category", "Veil"}, {"action", "Pick \xF0\x9F\x91\xB0"}, {"label", "line\nbreak"}}},
    };
    for (size_t i = 0; i < written.size(); ++i) {
        json_error_t error;
        json_t* record = json_loads(written[i].c_str(), 0, &error);
        ASSERT_NE(nullptr, record) << written[i];
        EXPECT_STREQ(expected[i].type, json_string_value(json_object_get(record, "type")));
        const char* time = json_string_value(json_object_get(record, "time"));
        ASSERT_NE(nullptr, time);
        EXPECT_EQ(20u, std::string(time).size()) << time;  // 2026-01-02T03:04:05Z
        for (const auto& [key, value] : expected[i].fields) {
            EXPECT_STREQ(value, json_string_value(json_object_get(record, key))) << key;
        }
        // The strings read above belong to the record, so it is released only after the last
        // comparison.
        json_decref(record);
    }
}

TEST_F(DesktopHostTest, ScreenshotIsThePngOfTheNextDrawnFrame) {
    registerHost();
    PatternRenderer renderer;
    lb::Director::shared().setRenderer(&renderer);
    lb::host::callVoid(kAds, "saveScreenshotToGallery", kSigString, {"My Bride/../1"});
    // The same name asked for twice before a frame is drawn: both requests must be kept, and the
    // second gets the suffix -2 instead of overwriting the first. The blank and both slashes
    // become underscores, so the name cannot lead out of the pictures folder.
    lb::host::callVoid(kAds, "saveScreenshotToGallery", kSigString, {"My Bride/../1"});

    const std::string first = folder_ + "/Pictures/Lacebloom/My_Bride_.._1.png";
    const std::string second = folder_ + "/Pictures/Lacebloom/My_Bride_.._1-2.png";
    const std::string third = folder_ + "/Pictures/Lacebloom/My_Bride_.._1-3.png";
    EXPECT_FALSE(lb::FileUtils::shared().isFileExist(first)) << "taken before the frame was drawn";
    lb::Director::shared().mainLoop(0);
    // A further frame with no new request; a request that stayed pending would be saved again here
    // as -3.
    lb::Director::shared().mainLoop(0);
    EXPECT_FALSE(lb::FileUtils::shared().isFileExist(third)) << "taken again on a later frame";
    for (const std::string& path : {first, second}) {
        lb::Ref<lb::Image> image(lb::Image::createWithFile(path));
        ASSERT_TRUE(image) << path;
        ASSERT_EQ(4, image->getWidth());
        ASSERT_EQ(3, image->getHeight());
        std::vector<uint8_t> rgba;
        int w = 0, h = 0;
        // Fills the expected pixels from the same renderer. The decoded PNG must match them byte
        // for byte, rows in the same order.
        renderer.readPixels(w, h, rgba);
        EXPECT_EQ(rgba, std::vector<uint8_t>(image->getData(), image->getData() + image->getDataLength()));
    }
}

TEST_F(DesktopHostTest, NoFrameNoFile) {
    registerHost();
    // This test sets no renderer and runs no main loop, so the message has to be logged by the
    // call itself.
    lb::host::callVoid(kAds, "saveScreenshotToGallery", kSigString, {"bride"});
    EXPECT_FALSE(lb::FileUtils::shared().isFileExist(folder_ + "/Pictures/Lacebloom/bride.png"));
    EXPECT_TRUE(logged("no frame"));
}

TEST_F(DesktopHostTest, AnswersOfADesktop) {
    for (bool offline : {false, true}) {
        // The host of the previous pass is removed before another is registered with the other
        // offline setting.
        lb::host::HostRegistry::shared().clear();
        registerHost(offline);
        EXPECT_EQ(offline ? 0 : 2, lb::host::callInt(kAds, "NetworkIsPresent", "()I"));
    }
    EXPECT_FALSE(lb::host::callBool(kAds, "isApplicationInstalled", "(Ljava/lang/String;)Z",
                                    {"com.velkoapps.other"}));
    const char* gameCenter = "com/android/googleplayservices/GameCenter";
    EXPECT_FALSE(lb::host::callBool(gameCenter, "isSignedIn", "()Z"));
    lb::host::HostStringBuffer buffer;
    // The answer is a single blank, not an empty string. The buffer is used again for the next
    // fetch, so each result is compared before that.
    EXPECT_STREQ(" ", buffer.fetch(gameCenter, "getUserEmailAddress", "()Ljava/lang/String;"));
    EXPECT_STREQ(" ", buffer.fetch(gameCenter, "getUserGPAuthToken", "()Ljava/lang/String;"));
}

TEST_F(DesktopHostTest, OtherServicesAreOnlyLogged) {
    registerHost();
    const std::string marker = folder_ + "/must-not-exist";
    // If the link ever reached a shell, the part after the semicolon would create the marker file;
    // its absence at the end shows that no such command ran.
    const std::string link = "https://example.com/;touch '" + marker + "'";
    lb::host::openURL(link.c_str());
    lb::host::callVoid(kAds, "IM_InitBanner", "(Ljava/lang/String;J)V", {"im", 123456789LL});
    lb::host::callVoid("org/lacebloom/chartboost/ChartboostBridge", "setAppSignature", kSigString,
                       {"0123456789abcdef-signature"});
    EXPECT_TRUE(logged("EngineActivity.openURL(\"" + link + "\")"));
    EXPECT_TRUE(logged("AdsHandler.IM_InitBanner(\"im\", 123456789)"));
    EXPECT_TRUE(logged("ChartboostBridge.setAppSignature"));
    // The call itself is logged, but the value of the signature must stay out of the log.
    EXPECT_FALSE(logged("0123456789abcdef-signature"));
    EXPECT_EQ(-1, access(marker.c_str(), F_OK));
    for (const auto& call : lb::host::HostRegistry::shared().calls()) EXPECT_TRUE(call.answered);
}

TEST_F(DesktopHostTest, LinksOpenInTheBrowserOnlyAsWebAddresses) {
    // The order matters because log_ spans both passes: the headless pass logs "would open", and
    // if it came first, that line would make the check at the end of the enabled pass fail.
    for (bool enabled : {true, false}) {
        SCOPED_TRACE(enabled ? "a person at the window" : "headless");
        lb::host::HostRegistry::shared().clear();
        std::vector<std::string> opened;
        desktop::DesktopHostOptions options;
        options.analyticsPath = folder_ + "/analytics.jsonl";
        options.openLinks = enabled;
        // Stands in for the real browser and records each address; returning true reports it as
        // opened.
        options.linkOpener = [&opened](const std::string& url) {
            opened.push_back(url);
            return true;
        };
        desktop::registerDesktopHost(options);
        lb::host::openURL("market://details?id=com.kippettogames.petvet");
        lb::host::openURL("https://www.kippettogames.com/privacy");
        lb::host::openURL("file:///etc/passwd");
        lb::host::callVoid(kAds, "rateApp", kSigString, {""});
        lb::host::callVoid("org/lacebloom/chartboost/ChartboostBridge", "showMoreApps", "()V");
        // Five calls give four addresses in call order, as the file: link is dropped. The store
        // link becomes a web page, and rateApp and showMoreApps supply addresses of their own.
        const std::vector<std::string> expected = {
            "https://play.google.com/store/apps/details?id=com.kippettogames.petvet",
            "https://www.kippettogames.com/privacy",
            "https://play.google.com/store/apps/details?id=com.kippettogames.lacebloombride",
            "https://play.google.com/store/search?q=pub:Kippetto%20Games",
        };
        EXPECT_EQ(opened, enabled ? expected : std::vector<std::string>{});
        EXPECT_TRUE(logged("not opened, not a web or store address: file:///etc/passwd"));
        EXPECT_TRUE(logged("EngineActivity.openURL(\"market://details?id=com.kippettogames.petvet\")"));
        EXPECT_EQ(logged("would open https://www.kippettogames.com/privacy"), !enabled);
    }
}

TEST(WebLink, KeepsWebAddressesAndTurnsStoreLinksIntoTheirPages) {
    const struct {
        const char* link;
        const char* url;  // "" when not opened
    } cases[] = {
        {"https://example.com/a?b=c", "https://example.com/a?b=c"},
        {"HTTP://example.com", "HTTP://example.com"},
        {"market://details?id=com.x.y", "https://play.google.com/store/apps/details?id=com.x.y"},
        {"market://search?q=pub:Velko Apps", "https://play.google.com/store/search?q=pub:Velko%20Apps"},
        {"market://details?id=a\"&b=<x>", "https://play.google.com/store/apps/details?id=a%22&b=%3Cx%3E"},
        {"https://example.com/;touch /tmp/x", ""},  // a blank: not one address
        {"https://a.com/\nrm -rf /", ""},
        {"file:///etc/passwd", ""},
        {"javascript:alert(1)", ""},
        {"www.kippettogames.com/privacy", ""},
        {"https://", ""},
        {"https:///etc/passwd", ""},
        {"-https://example.com", ""},
        {"", ""},
    };
    for (const auto& c : cases) EXPECT_EQ(desktop::webLink(c.link), c.url) << c.link;
    // 20 characters and 3000 more make 3020, which is refused for its length alone.
    EXPECT_EQ(desktop::webLink("https://example.com/" + std::string(3000, 'a')), "");
}

// Unsuitable bytes become underscores one by one, so the two-byte é gives two. Leading dots are
// dropped: "../../etc/passwd" turns into ".._.._etc_passwd" and then "_.._etc_passwd". An existing
// .png ending is not doubled, and an empty name falls back to "screenshot".
TEST(ScreenshotFileName, IsASafeFileName) {
    const struct {
        const char* name;
        const char* file;
    } cases[] = {
        {"bride", "bride.png"},         {"bride.png", "bride.png"},
        {"../../etc/passwd", "_.._etc_passwd.png"}, {".hidden", "hidden.png"},
        {"", "screenshot.png"},         {"a b\xC3\xA9", "a_b__.png"},
    };
    for (const auto& c : cases) EXPECT_EQ(c.file, desktop::screenshotFileName(c.name)) << c.name;
}

}  // namespace
