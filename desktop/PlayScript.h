#pragma once

#include <functional>
#include <string>
#include <vector>

// A play script: plain text, one command a line, run against the program's clock.
//   wait S                   let S seconds of game time pass
//   tap X Y                  finger down at (X, Y), up again on the next frame
//   drag X1 Y1 X2 Y2 S       finger down at (X1, Y1), moved every frame to (X2, Y2) over S
//                            seconds, then lifted
//   key back | key menu      the host's back or menu key
//   background | foreground  the program goes to the background (no frames) and back
//   screenshot FILE          save the frame drawn at this point as a PNG
//   quit                     end the program
// Coordinates are window pixels with the origin at the top-left. Empty lines and lines
// starting with '#' are skipped.
namespace desktop {

struct ScriptCommand {
    enum class Kind { Wait, Tap, Drag, KeyBack, KeyMenu, Background, Foreground, Screenshot, Quit };
    Kind kind = Kind::Wait;
    float args[5] = {0, 0, 0, 0, 0};
    std::string file;
    int line = 0;
};

// Reads a script; on an unknown command or a bad argument returns false with the line named.
bool parsePlayScript(const std::string& text, std::vector<ScriptCommand>& out, std::string& error);

// What the script does to the program.
struct ScriptHost {
    std::function<void(int id, float x, float y)> touchBegin, touchEnd;
    std::function<void(int id, float x, float y)> touchMove;
    std::function<void(int keyCode)> key;
    std::function<void()> background, foreground, quit;
    std::function<void(const std::string& file)> screenshot;  // after this frame is drawn
};

// Plays a script one frame at a time.
class ScriptPlayer {
public:
    ScriptPlayer(std::vector<ScriptCommand> commands, ScriptHost host)
        : commands_(std::move(commands)), host_(std::move(host)) {}

    // Runs what is due at `clock` seconds (called once before every frame).
    void step(double clock);
    bool finished() const { return next_ >= commands_.size() && !dragging_ && !tapDown_; }

private:
    std::vector<ScriptCommand> commands_;
    ScriptHost host_;
    size_t next_ = 0;
    double waitUntil_ = 0;
    bool tapDown_ = false;
    float tapX_ = 0, tapY_ = 0;
    bool dragging_ = false;
    double dragStart_ = 0;
    ScriptCommand drag_;
};

}  // namespace desktop
