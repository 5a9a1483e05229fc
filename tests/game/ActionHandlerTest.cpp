// The idle animations: the length of one cycle and where the node is at each step of it.
#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <vector>

#include "engine/Node.h"
#include "engine/Ref.h"

#include "ActionHandler.h"

namespace {

struct NodeState {
    float x, y, rotation, scale;
};

// The time counts from the start of the action, not from the previous checkpoint. A case must list
// its checkpoints in rising order, because the clock in the test never goes back.
struct Checkpoint {
    double atSeconds;
    NodeState expected;
};

// The action is made through a function so that it is built inside the running test, not while the
// static table below is being filled.
struct IdleCase {
    const char* label;
    std::function<lb::RepeatForever*()> make;
    NodeState start;
    std::vector<Checkpoint> checkpoints;
};

class IdleActions : public ::testing::TestWithParam<IdleCase> {
protected:
    // Drops what the factories and the node left in the pool, so nothing carries over to the next
    // case.
    void TearDown() override { lb::AutoreleasePool::shared().drain(); }
};

TEST_P(IdleActions, FollowTheirCycle) {
    const IdleCase& c = GetParam();
    lb::Ref<lb::Node> node = lb::Node::create();
    node->setPosition(c.start.x, c.start.y);
    node->setRotation(c.start.rotation);
    node->setScale(c.start.scale);
    lb::Ref<lb::RepeatForever> action = c.make();
    action->startWithTarget(node);
    // Frames of 1/60 s, as the director would step them.
    const double frame = 1.0 / 60;
    double now = 0;
    for (const Checkpoint& point : c.checkpoints) {
        // The small margin absorbs the rounding of many added sixtieths. Without it the last frame
        // before a checkpoint could be left out, and the node would be compared one step too
        // early.
        while (now + frame <= point.atSeconds + 1e-9) {
            action->step(frame);
            now += frame;
        }
        SCOPED_TRACE(point.atSeconds);
        EXPECT_NEAR(node->getPositionX(), point.expected.x, 1e-3);
        EXPECT_NEAR(node->getPositionY(), point.expected.y, 1e-3);
        EXPECT_NEAR(node->getRotation(), point.expected.rotation, 1e-3);
        EXPECT_NEAR(node->getScaleX(), point.expected.scale, 1e-4);
        EXPECT_NEAR(node->getScaleY(), point.expected.scale, 1e-4);
    }
    EXPECT_FALSE(action->isDone());
}

// The expected values follow from the two ends of a swing. The bob from 200 to 220 takes half a
// second each way, so at 1.25 s it is a quarter second into its second rise, at 210. The
// to-and-fro case starts at the origin, away from both ends, so its first leg is longer: halfway
// through, at 0.25 s, it stands at (55, 25).
const IdleCase kCases[] = {
    {"rotate_swings_and_returns_every_four_seconds",
     [] { return ActionHandler::getRepeatingRotateAction(1, 5); },
     {0, 0, 12, 1},
     {{1, {0, 0, 17, 1}}, {2, {0, 0, 12, 1}}, {3, {0, 0, 7, 1}}, {4, {0, 0, 12, 1}},
      {6, {0, 0, 12, 1}}, {8, {0, 0, 12, 1}}}},
    {"to_and_fro_first_travels_to_the_second_x",
     [] { return ActionHandler::getRepeatingToFroAction(100, 110, 50); },
     {0, 0, 0, 1},
     {{0.25, {55, 25, 0, 1}}, {0.5, {110, 50, 0, 1}}, {1.0, {100, 50, 0, 1}},
      {1.5, {110, 50, 0, 1}}, {2.0, {100, 50, 0, 1}}}},
    {"up_down_bobs_between_the_two_y",
     [] { return ActionHandler::getRepeatingUpDownAction(200, 220, 30); },
     {30, 200, 0, 1},
     {{0.5, {30, 220, 0, 1}}, {1.0, {30, 200, 0, 1}}, {1.25, {30, 210, 0, 1}}}},
    {"pulse_reaches_the_second_scale_first",
     [] { return ActionHandler::getRepeatingScaleAction(0.7f, 0.9f, 1); },
     {0, 0, 0, 0.9f},
     {{0.7, {0, 0, 0, 1}}, {1.4, {0, 0, 0, 0.9f}}, {2.1, {0, 0, 0, 1}}, {2.8, {0, 0, 0, 0.9f}}}},
};

// The label becomes part of the test's name, so it must be unique and made of letters, digits and
// underscores.
INSTANTIATE_TEST_SUITE_P(Factories, IdleActions, ::testing::ValuesIn(kCases),
                         [](const auto& info) { return std::string(info.param.label); });

}  // namespace
