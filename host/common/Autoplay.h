#pragma once

#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <random>
#include <set>
#include <string>
#include <vector>

#include "engine/Geometry.h"

namespace lb {
class Node;
}

// The game playing itself: every frame the player looks at the running scene, finds what a
// child would touch next (buttons by their picture, tools and targets by their live positions),
// turns node positions into window pixels and sends touches through the host's entry points.
// It keeps working when layouts change, because nothing is aimed at fixed coordinates.
//
// A makeover: loading → play-game → main menu (pop-ups closed, privacy accepted) → character
// selection → the six facial steps → makeup (blush, eye shadow, lipstick) → dress-up (one item
// of each category) → final screen → Replay, which ends at the character selection again.
namespace hostkit {

// Where the simulated fingers and keys go (window pixels, origin top-left).
struct AutoplaySink {
    std::function<void(int id, float x, float y)> touchBegin, touchMove, touchEnd;
    std::function<void(int code)> key;
    // Optional: asked for a picture of the frame about to be drawn, once per screen and makeover,
    // before the first touch there, once the screen has come to rest (nothing sliding, growing,
    // spinning or fading in); the name is like "04-facial".
    std::function<void(const std::string& name)> screenshot;
};

struct AutoplayOptions {
    // Makeovers to finish before finished() turns true.
    int makeovers = 1;
    // Random taps, drags and back/menu keys mixed in: this many on every screen the play
    // reaches, before the player carries on from wherever they left the game. 0: none.
    long monkeyEventsPerScreen = 0;
    uint32_t monkeySeed = 1;
    // Monkey events sent in one frame (more make a long abuse run quicker).
    int monkeyEventsPerFrame = 4;
    // 1: paced like a child, to be watched; N: N drag moves a frame and N times shorter pauses
    // (the same touches, fewer frames).
    int speed = 1;
    // Game-clock seconds one screen may go without progress before the play counts as stuck.
    double stuckAfterSeconds = 90;
};

class Autoplay {
public:
    Autoplay(AutoplaySink sink, AutoplayOptions options = {});
    ~Autoplay();

    // Once per frame, before the frame is drawn; clock is the host's game clock in seconds.
    void step(double clock);

    bool finished() const { return finished_; }
    // No gesture under way: every finger is up (a caller may stop stepping the player here).
    bool idle() const { return !task_; }
    // No progress for stuckAfterSeconds: the play cannot go on (what was seen is in stuckReason).
    bool stuck() const { return stuck_; }
    const std::string& stuckReason() const { return stuckReason_; }
    int makeoversDone() const { return makeovers_; }
    long monkeyEventsSent() const { return monkeySent_; }
    // Every screen entered, in order ("loading", "play-game", "main menu", "character
    // selection", "facial", "makeup", "dress-up", "final", "exit dialog" is not a screen).
    const std::vector<std::string>& screens() const { return screens_; }

    // The screen showing now, by the names screens() uses; empty between screens (during a
    // transition, or before the first scene).
    static std::string currentScreen();

    // A button a finger could press now (enabled, shown, its centre on the screen), where it is
    // drawn: window pixels, origin top-left; `picture` is what it shows, as a resource path
    // ("0_MainMenuScene/play.png"), empty for a button without a picture.
    struct Button {
        std::string picture;
        lb::Rect rect;
        // Where a finger presses it: its centre, or the pixel nearest to it where it is drawn on
        // top when something covers the centre.
        lb::Point touch;
    };
    // Every such button of the running scene, in drawing order.
    static std::vector<Button> visibleButtons();

    // Window pixels (origin top-left) of a point in a node's space.
    static lb::Point windowPoint(const lb::Node* node, const lb::Point& local);
    static lb::Point windowCentre(const lb::Node* node);

private:
    struct Task;
    struct ScreenState;

    void plan(double clock);
    void planLoading();
    void planPlayGame();
    void planMainMenu();
    void planCharacterSelection();
    void planFacial();
    void planMakeup();
    void planDressup();
    void planFinal();
    bool closePopups();
    // Taps given to each pop-up button that is still there; one that does not close after a few
    // (another pop-up lies over it) makes way for the next.
    std::map<std::string, int> popupTaps_;
    // Taps the category button `categoryButton` (a picture), then the grid's buttons in turn
    // from the `first`, pausing `pause` seconds after each.
    void pickFromCategory(lb::Node* screen, int goal, const char* categoryButton, size_t first, double pause);
    void monkeyStep();
    void enterScreen(const std::string& name, const lb::Node* layer);
    void progressMade(const std::string& signature, double clock);

    // Task builders.
    void tap(lb::Node* node);
    void tapWhenSteady(lb::Node* node);
    // Lets the task just made end no sooner than `seconds` from now (time to see its effect).
    void waitAfterTask(double seconds);
    // Drags `tool` so that its `tip` (or its centre without one) goes to the points given by
    // `target` in turn, until done() or maxMoves moves; one move per frame.
    void drag(lb::Node* tool, lb::Node* tip, std::function<lb::Point(long move)> target,
              std::function<bool()> done, long maxMoves);

    AutoplaySink sink_;
    AutoplayOptions options_;
    std::unique_ptr<Task> task_;
    std::unique_ptr<ScreenState> screen_;
    std::mt19937 random_;
    long monkeyLeft_ = 0;
    // Screens already abused in this makeover (each gets its share once per makeover).
    std::set<std::string> monkeyScreens_;
    // Screens already pictured in this makeover.
    std::set<std::string> picturedScreens_;
    void pictureScreen();
    long monkeySent_ = 0;
    int makeovers_ = 0;
    bool replayTapped_ = false;
    bool finished_ = false;
    bool stuck_ = false;
    std::string stuckReason_;
    std::vector<std::string> screens_;
    std::string lastSignature_;
    double lastProgressClock_ = 0;
    double clock_ = 0;
    // When the current screen was entered (game clock).
    double enteredClock_ = 0;
    // Steadiness of the node about to be tapped: its centre over the last frames.
    const lb::Node* steadyNode_ = nullptr;
    lb::Rect steadyRect_;
    int steadyFrames_ = 0;
};

}  // namespace hostkit
