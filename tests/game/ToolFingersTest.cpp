// A tool belongs to the finger that took it: a second finger, even one put down on the tool
// itself, neither moves it nor ends the stroke. Fingers arrive through the host's touch entry.

#include <cstdint>
#include <functional>
#include <ostream>
#include <string>

#include "engine/HostEntry.h"
#include "support/MakeoverFixture.h"

using namespace lb;

namespace {

struct Held {
    Node* tool = nullptr;
    std::function<bool()> stroking;  // the scene's drag is on
    bool reached = false;            // the scene is at the tool's step
};

// The tools in the order the makeover brings them.
enum class Tool { Shower, MaskBrush, PimplePopper, CreamBlob, BlushBrush };

struct ToolCase {
    const char* name;
    Tool tool;
};

void PrintTo(const ToolCase& c, std::ostream* os) { *os << c.name; }

// A finger's event in host pixels (origin top-left), as the hosts send it.
void fingerDown(int id, const Point& p) { entry::touchesBegin(id, p.x, p.y); }
void fingerMove(int id, const Point& p) { entry::touchesMove({{id, p.x, p.y}}); }
void fingerUp(int id, const Point& p) { entry::touchesEnd(id, p.x, p.y); }

class ToolFingersTest : public lbtest::MakeoverFixture, public ::testing::WithParamInterface<ToolCase> {
protected:
    // Plays the scene up to the tool's step (the steps before it as the fixture plays them).
    Held reach(Tool tool) {
        if (tool == Tool::BlushBrush) {
            MakeupScene* s = start<MakeupScene>(&MakeupScene::scene);
            tapGridButton(s, 1);
            advance(1.2);
            return Held{s->blushBrush, [s] { return s->isTouching; }, s->mode == MakeupScene::MakeupBlush};
        }
        SoapScene* s = start<SoapScene>(&SoapScene::scene);
        advance(1.5);
        if (tool == Tool::Shower) return facial(s, s->shower, SoapScene::FacialWash);
        washFace(s);
        if (tool == Tool::MaskBrush) return facial(s, s->maskBrush, SoapScene::FacialMask);
        paintMask(s);
        rinseFace(s);
        if (tool == Tool::PimplePopper) return facial(s, s->pimplePopper, SoapScene::FacialPimples);
        popPimples(s);
        tapNode(s->creamBottle);
        advance(0.5);
        return facial(s, s->creamBlob, SoapScene::FacialCream);
    }
    static Held facial(SoapScene* s, Node* tool, int32_t step) {
        return {tool, [s] { return s->isTouching; }, s->mode == step};
    }
};

const ToolCase kTools[] = {
    {"Shower", Tool::Shower},       {"MaskBrush", Tool::MaskBrush},   {"PimplePopper", Tool::PimplePopper},
    {"CreamBlob", Tool::CreamBlob}, {"BlushBrush", Tool::BlushBrush},
};

TEST_P(ToolFingersTest, ASecondFingerNeitherMovesTheToolNorEndsTheStroke) {
    Held held = reach(GetParam().tool);
    ASSERT_TRUE(held.tool && held.reached);
    Node* tool = held.tool;
    const Point nudge(6, 0);  // small steps: the popper follows only a finger still on it

    // The first finger takes the tool and moves it.
    const Point start = hostCentre(tool);
    fingerDown(0, start);
    ASSERT_TRUE(held.stroking());
    fingerMove(0, start + nudge);
    const Point afterFirst = tool->getPosition();
    ASSERT_NE(afterFirst, Point()) << "the tool is somewhere";

    // A second finger comes down on the tool itself and moves: the tool stays where the first
    // finger left it.
    const Point on = hostCentre(tool);
    fingerDown(1, on);
    fingerMove(1, on + nudge);
    fingerMove(1, on + nudge + nudge);
    EXPECT_EQ(tool->getPosition(), afterFirst);
    // It lifts: the first finger's stroke goes on.
    fingerUp(1, on + nudge + nudge);
    EXPECT_TRUE(held.stroking());
    fingerMove(0, start + nudge + nudge);
    EXPECT_NE(tool->getPosition(), afterFirst) << "the first finger still drags it";

    // Only the first finger lifting ends the stroke.
    fingerUp(0, start + nudge + nudge);
    EXPECT_FALSE(held.stroking());
}

// A finger already resting on the screen (a palm on the table) when another takes the tool.
using RestingFingerTest = ToolFingersTest;

TEST_P(RestingFingerTest, LiftingTheRestingFingerLeavesTheToolHeld) {
    Held held = reach(GetParam().tool);
    ASSERT_TRUE(held.tool && held.reached);
    const Point rest = host(held.tool->getParent(), Point(5, 5));  // an empty corner of the table
    fingerDown(1, rest);
    ASSERT_FALSE(held.stroking()) << "the resting finger took nothing";
    const Point start = hostCentre(held.tool);
    fingerDown(0, start);
    ASSERT_TRUE(held.stroking());
    fingerUp(1, rest);
    EXPECT_TRUE(held.stroking());
    const Point before = held.tool->getPosition();
    fingerMove(0, start + Point(6, 0));
    EXPECT_NE(held.tool->getPosition(), before);
    fingerUp(0, start + Point(6, 0));
    EXPECT_FALSE(held.stroking());
}

using SteamerFingersTest = lbtest::MakeoverFixture;

TEST_F(SteamerFingersTest, AnyFingerPressesTheSteamerButtonWhileAnotherRests) {
    SoapScene* s = start<SoapScene>(&SoapScene::scene);
    advance(1.5);
    playFacialToSteam(s);
    ASSERT_EQ(s->mode, SoapScene::FacialSteam);
    const Point rest = host(s->background, Point(5, 5));
    fingerDown(1, rest);
    ASSERT_TRUE(s->isTouchEnabled());
    fingerDown(0, hostCentre(s->steamerButton));
    EXPECT_FALSE(s->isTouchEnabled()) << "the steam started: touch is off for the rest of the scene";
    fingerUp(0, hostCentre(s->steamerButton));
    fingerUp(1, rest);
    advance(5.6);
    EXPECT_TRUE(s->navButton->isVisible());
}

INSTANTIATE_TEST_SUITE_P(Tools, ToolFingersTest, ::testing::ValuesIn(kTools),
                         [](const ::testing::TestParamInfo<ToolCase>& info) { return std::string(info.param.name); });
// On the pimple step any touch holds the popper, so a resting finger would be the one holding it.
INSTANTIATE_TEST_SUITE_P(Tools, RestingFingerTest,
                         ::testing::Values(kTools[0], kTools[1], kTools[3], kTools[4]),
                         [](const ::testing::TestParamInfo<ToolCase>& info) { return std::string(info.param.name); });

}  // namespace
