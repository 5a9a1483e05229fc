#include "TouchIds.h"

#include <gtest/gtest.h>

namespace {

using web::TouchIds;

TEST(TouchIds, EachFingerKeepsItsIdUntilItLifts) {
    TouchIds ids;
    // Browser finger ids are large and arbitrary; the engine sees 0, 1, 2 in the order they land.
    EXPECT_EQ(ids.press(9001), 0);
    EXPECT_EQ(ids.press(42), 1);
    EXPECT_EQ(ids.press(TouchIds::kMouse), 2);
    EXPECT_EQ(ids.find(9001), 0);
    EXPECT_EQ(ids.find(42), 1);
    // The first finger lifts: the second keeps its id, the next finger takes the free one.
    EXPECT_EQ(ids.release(9001), 0);
    EXPECT_EQ(ids.find(42), 1);
    EXPECT_EQ(ids.press(7), 0);
    EXPECT_EQ(ids.downCount(), 3u);
}

TEST(TouchIds, RepeatedOrUnknownEventsAreIgnored) {
    TouchIds ids;
    EXPECT_EQ(ids.find(5), -1);
    EXPECT_EQ(ids.release(5), -1);  // a lift of a finger that never went down (pressed before the page was ready)
    EXPECT_EQ(ids.press(5), 0);
    EXPECT_EQ(ids.press(5), -1);  // the same finger twice is not a second touch
    EXPECT_EQ(ids.release(5), 0);
    EXPECT_EQ(ids.release(5), -1);
    EXPECT_FALSE(ids.isDown(5));
    EXPECT_EQ(ids.press(TouchIds::kMouse), 0);  // alone again: touch 0
}

}  // namespace
