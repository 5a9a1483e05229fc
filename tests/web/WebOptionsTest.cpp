/*
 * Table-driven checks of how the web build reads options from the page's query string, decodes
 * query components and decides which server addresses are acceptable. The parsing tests pass a
 * query and a list for problems, then compare both the returned options and the number of problems
 * reported, so a bad value has to leave its option at the default and also be noticed. The address
 * test calls its check directly, with the page's own address as the second input. No state is
 * shared between the tests.
 */
#include "WebOptions.h"

#include <gtest/gtest.h>

namespace {

struct Case {
    const char* query;
    bool autoplay;
    double fixedDt;
    bool offline;
    const char* server;
    int daysLater;
    // Only the number of reports is compared, so their wording can change freely.
    size_t problems;
};

TEST(WebOptions, ReadsThePageAddress) {
    const Case cases[] = {
        {"", false, 0, false, "", 0, 0},
        {"?", false, 0, false, "", 0, 0},
        {"?autoplay=1&fixed-dt=0.0166", true, 0.0166, false, "", 0, 0},
        {"autoplay&offline", true, 0, true, "", 0, 0},  // no "?", bare names
        {"?offline=0&autoplay=true", true, 0, false, "", 0, 0},
        {"?server=http%3A%2F%2F127.0.0.1%3A8081&days-later=3", false, 0, false, "http://127.0.0.1:8081", 3, 0},
        {"?server=https://example.test/api", false, 0, false, "https://example.test/api", 0, 0},
        // Someone else's parameters and empty pairs are nobody's problem.
        {"?utm_source=x&&lang=de&", false, 0, false, "", 0, 0},
        // Values the program cannot take leave the option alone and are reported.
        {"?fixed-dt=0", false, 0, false, "", 0, 1},
        {"?fixed-dt=2", false, 0, false, "", 0, 1},
        {"?fixed-dt=nan", false, 0, false, "", 0, 1},
        {"?fixed-dt=0.01x", false, 0, false, "", 0, 1},
        {"?days-later=-1&days-later=99999", false, 0, false, "", 0, 2},
        {"?autoplay=maybe", false, 0, false, "", 0, 1},
        {"?server=file:///etc/passwd", false, 0, false, "", 0, 1},
        {"?server=javascript:alert(1)", false, 0, false, "", 0, 1},
        {"?server=%2F%2Fevil.test", false, 0, false, "", 0, 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.query);
        // A new list for each row keeps one row's reports out of the next row's count.
        std::vector<std::string> problems;
        const web::WebOptions o = web::parseWebOptions(c.query, problems);
        EXPECT_EQ(o.autoplay, c.autoplay);
        // This also catches a stored NaN, which compares unequal to the expected 0.
        EXPECT_DOUBLE_EQ(o.fixedDt, c.fixedDt);
        EXPECT_EQ(o.offline, c.offline);
        EXPECT_EQ(o.server, c.server);
        EXPECT_EQ(o.daysLater, c.daysLater);
        // Each rejected pair counts, even under a repeated name: -1 and 99999 for days-later give
        // 2.
        EXPECT_EQ(problems.size(), c.problems);
    }
}

TEST(WebOptions, AutoplayCountsStayInRange) {
    std::vector<std::string> problems;
    web::WebOptions o = web::parseWebOptions("?autoplay-makeovers=3&autoplay-speed=8", problems);
    EXPECT_EQ(o.autoplayMakeovers, 3);
    EXPECT_EQ(o.autoplaySpeed, 8);
    EXPECT_TRUE(problems.empty());
    // Out-of-range counts fall back to 1 instead of being clamped to the nearest limit: 101 gives
    // 1. The list is still empty from the first parse, so both reports come from this one.
    o = web::parseWebOptions("?autoplay-makeovers=0&autoplay-speed=101", problems);
    EXPECT_EQ(o.autoplayMakeovers, 1);
    EXPECT_EQ(o.autoplaySpeed, 1);
    EXPECT_EQ(problems.size(), 2u);
}

TEST(WebOptions, PictureWorkerUnlessTurnedOff) {
    const struct {
        const char* query;
        bool pictureWorker;
        size_t problems;
    } cases[] = {
        {"", true, 0},
        {"?picture-worker=0", false, 0},
        {"?picture-worker=off&picture-worker", true, 0},  // the last one counts
        {"?picture-worker=later", true, 1},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.query);
        std::vector<std::string> problems;
        // The parse runs inside this check and fills the list that the next line counts.
        EXPECT_EQ(web::parseWebOptions(c.query, problems).pictureWorker, c.pictureWorker);
        EXPECT_EQ(problems.size(), c.problems);
    }
}

TEST(WebOptions, DecodesQueryComponents) {
    EXPECT_EQ(web::decodeQueryComponent("a+b%20c"), "a b c");
    EXPECT_EQ(web::decodeQueryComponent("%41%7a"), "Az");
    // A broken escape stays as it is.
    EXPECT_EQ(web::decodeQueryComponent("100%"), "100%");
    // One hex digit is too few for an escape, and below, two characters that are not hex digits
    // don't make one either.
    EXPECT_EQ(web::decodeQueryComponent("%4"), "%4");
    EXPECT_EQ(web::decodeQueryComponent("%zz"), "%zz");
}

}  // namespace

namespace {

TEST(WebOptions, ServerOnlyOnThisMachineOrThePagesOwn) {
    const char* page = "http://192.168.1.20:8080";
    struct {
        const char* url;
        bool allowed;
    } cases[] = {
        {"http://127.0.0.1:9", true},
        {"http://127.0.0.1", true},
        {"https://localhost:8443/api", true},
        {"HTTP://LOCALHOST:81", true},
        {"http://[::1]:8081/x", true},
        {"http://192.168.1.20:8080/server", true},  // the page's own origin
        {"http://192.168.1.20:8081", false},        // same host, another port
        {"https://192.168.1.20:8080", false},       // another scheme
        {"https://grp.example.test", false},
        {"http://127.0.0.1@evil.test/", false},
        {"http://127.0.0.1.evil.test/", false},
        {"http://localhost.evil.test", false},
        {"http://[::1].evil.test", false},
        {"http://evil.test\\@127.0.0.1", false},
        {"http://evil.test#127.0.0.1", false},
        {"ftp://127.0.0.1", false},
        {"http://", false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.url);
        EXPECT_EQ(web::isAllowedServer(c.url, page), c.allowed);
    }
    // The page's origin is accepted only through the second argument; the address alone doesn't
    // earn it.
    EXPECT_FALSE(web::isAllowedServer("http://192.168.1.20:8080", ""));
}

}  // namespace
