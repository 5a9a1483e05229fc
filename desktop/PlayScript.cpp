/*
 * Script text is first parsed into a list of commands, and the list is then played against a clock
 * that the caller passes in. Parsing stops at the first bad line and reports its number. Playing
 * is a small state machine advanced once a frame: due commands run in one go until a wait, tap,
 * drag or quit holds up the rest. A finger still down from an earlier frame is dealt with before
 * new commands start.
 */
#include "PlayScript.h"

#include <cmath>
#include <cstdlib>
#include <sstream>

namespace desktop {

namespace {

constexpr int kBackKey = 4;
constexpr int kMenuKey = 82;

// The whole word must be one finite number: strtod leaves end at the first character it cannot
// use, so "12px" stops at 'p' and is refused, as are "inf" and "nan".
bool parseNumber(const std::string& text, float& out) {
    if (text.empty()) return false;
    char* end = nullptr;
    const double v = std::strtod(text.c_str(), &end);
    if (*end != '\0' || !std::isfinite(v)) return false;
    out = static_cast<float>(v);
    return true;
}

}  // namespace

bool parsePlayScript(const std::string& text, std::vector<ScriptCommand>& out, std::string& error) {
    using Kind = ScriptCommand::Kind;
    std::istringstream lines(text);
    std::string line;
    int number = 0;
    // When parsing fails, out keeps the commands read before the bad line, so callers must go by
    // the return value.
    out.clear();
    while (std::getline(lines, line)) {
        ++number;
        if (!line.empty() && line.back() == '\r') line.pop_back();
        std::istringstream words(line);
        std::vector<std::string> w;
        for (std::string word; words >> word;) w.push_back(word);
        // Only the first word is tested for '#'. A trailing remark counts as extra words: "tap 10
        // 20 # here" has five where three are wanted, and is refused.
        if (w.empty() || w[0][0] == '#') continue;
        auto fail = [&](const std::string& why) {
            error = "script line " + std::to_string(number) + ": " + why;
            return false;
        };
        ScriptCommand c;
        c.line = number;
        const std::string& name = w[0];
        size_t numbers = 0;
        if (name == "wait") c.kind = Kind::Wait, numbers = 1;
        else if (name == "tap") c.kind = Kind::Tap, numbers = 2;
        else if (name == "drag") c.kind = Kind::Drag, numbers = 5;
        else if (name == "background") c.kind = Kind::Background;
        else if (name == "foreground") c.kind = Kind::Foreground;
        else if (name == "quit") c.kind = Kind::Quit;
        else if (name == "key") {
            if (w.size() != 2 || (w[1] != "back" && w[1] != "menu"))
                return fail("expected \"key back\" or \"key menu\"");
            c.kind = w[1] == "back" ? Kind::KeyBack : Kind::KeyMenu;
            out.push_back(c);
            continue;
        } else if (name == "screenshot") {
            if (w.size() != 2) return fail("expected \"screenshot FILE\"");
            c.kind = Kind::Screenshot;
            c.file = w[1];
            out.push_back(c);
            continue;
        } else {
            return fail("unknown command \"" + name + "\"");
        }
        if (w.size() != numbers + 1)
            return fail("\"" + name + "\" takes " + std::to_string(numbers) + " numbers");
        for (size_t i = 0; i < numbers; ++i) {
            if (!parseNumber(w[i + 1], c.args[i])) return fail("not a number: " + w[i + 1]);
        }
        if ((c.kind == Kind::Wait && c.args[0] < 0) || (c.kind == Kind::Drag && c.args[4] < 0))
            return fail("a time cannot be negative");
        out.push_back(c);
    }
    return true;
}

void ScriptPlayer::step(double clock) {
    using Kind = ScriptCommand::Kind;
    if (tapDown_) {
        host_.touchEnd(0, tapX_, tapY_);
        tapDown_ = false;
    }
    if (dragging_) {
        const ScriptCommand& d = drag_;
        // A drag of zero seconds jumps straight to its end, which also avoids dividing by zero.
        // One from x 0 to 100 over 2 s, begun at clock 3, has t = 0.25 and x = 25 at clock 3.5.
        const double t = d.args[4] > 0 ? std::min(1.0, (clock - dragStart_) / d.args[4]) : 1.0;
        const float x = static_cast<float>(d.args[0] + (d.args[2] - d.args[0]) * t);
        const float y = static_cast<float>(d.args[1] + (d.args[3] - d.args[1]) * t);
        host_.touchMove(0, x, y);
        // Later commands wait until the finger is lifted; on the last move they may start in the
        // same step.
        if (t < 1) return;
        host_.touchEnd(0, x, y);
        dragging_ = false;
    }
    // A small tolerance keeps "wait 1" at 1/60 s steps from drifting a frame late.
    while (next_ < commands_.size() && clock + 1e-6 >= waitUntil_) {
        // next_ moves on before the command runs, so the early returns below do not repeat it.
        const ScriptCommand& c = commands_[next_++];
        switch (c.kind) {
            // The wait counts from the frame it is reached in: "wait 1" at clock 0.5 ends at 1.5.
            case Kind::Wait: waitUntil_ = clock + c.args[0]; break;
            case Kind::Tap:
                host_.touchBegin(0, c.args[0], c.args[1]);
                tapDown_ = true;
                tapX_ = c.args[0];
                tapY_ = c.args[1];
                return;  // lifted on the next frame
            case Kind::Drag:
                host_.touchBegin(0, c.args[0], c.args[1]);
                drag_ = c;
                dragStart_ = clock;
                dragging_ = true;
                return;
            case Kind::KeyBack: host_.key(kBackKey); break;
            case Kind::KeyMenu: host_.key(kMenuKey); break;
            case Kind::Background: host_.background(); break;
            case Kind::Foreground: host_.foreground(); break;
            case Kind::Screenshot: host_.screenshot(c.file); break;
            case Kind::Quit: host_.quit(); return;
        }
    }
}

}  // namespace desktop
