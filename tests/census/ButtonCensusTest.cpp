// The button census: on every screen and overlay, at every phone and tablet shape, every button
// that is shown and enabled in the live scene is pressed by a touch at a pixel where it is drawn
// on top, and must answer with its own effect (or the analytics event or host call the game
// sends for it); every button must also lie inside the visible screen.
//
// Each screen state is built the way a phone gets there: the host's start-up (surface created,
// frames rendered) and the game playing itself by touches up to that screen, then the census's
// own touches. Each press happens in a fresh child process that builds the state again, so one
// button's effect never hides the next one's.
#include <gtest/gtest.h>

#include <fcntl.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <functional>
#include <map>
#include <memory>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "Autoplay.h"
#include "ScreenProbe.h"
#include "engine/Array.h"
#include "engine/Director.h"
#include "engine/FileUtils.h"
#include "engine/FileWriter.h"
#include "engine/HostEntry.h"
#include "engine/HostRegistry.h"
#include "engine/Label.h"
#include "engine/Menu.h"
#include "engine/MenuItem.h"
#include "engine/MenuItemLabel.h"
#include "engine/MessageBox.h"
#include "engine/Scene.h"
#include "engine/ScrollView.h"
#include "engine/SettingsStore.h"
#include "engine/Sprite.h"
#include "engine/Texture2D.h"

#include "BaseItem.h"
#include "CharacterSelectionScene.h"
#include "CrossPromo.h"
#include "DailyBonusBoard.h"
#include "DailyBonusMessage.h"
#include "DressupScene.h"
#include "ExitDialog.h"
#include "GameManager.h"
#include "HouseIconsBannerLayer.h"
#include "MainMenuScene.h"
#include "MakeupScene.h"
#include "PlayGameScene.h"
#include "Player.h"
#include "SoapScene.h"
#include "SoundManager.h"
#include "VelkoPrivacyPolicyX.h"

using lb::MenuItem;
using lb::Node;
using lb::Point;
using lb::Rect;

namespace {

// ---------------------------------------------------------------- the game in this process

// How the device was left by earlier visits.
struct Device {
    bool privacyAccepted = true;  // the privacy panel was accepted once
    bool rewardDue = false;       // the last visit was a day ago: a daily reward is due
};

// Null when there is no scene, when a next one is waiting, or when the scene is empty. The scene's
// first child is taken as the screen's layer, so whatever identifies a screen has to be at the
// front. The pointer is borrowed and must not be kept past the scene.
Node* runningLayer() {
    lb::Director& d = lb::Director::shared();
    lb::Scene* scene = d.getRunningScene();
    if (!scene || d.getNextScene() || scene->getChildren().empty()) return nullptr;
    return scene->getChildren().front().get();
}

// Null on another screen as well as between scenes, so one test answers both whether the screen is
// up and whether its state may be read.
template <class Layer>
Layer* running() {
    return dynamic_cast<Layer*>(runningLayer());
}

void frame() { lb::entry::render(); }

void frames(double seconds) {
    // Adding 0.5 rounds to the nearest frame: 0.1 s gives 6 frames, 0.6 s gives 36.
    for (int i = 0; i < static_cast<int>(seconds * 60 + 0.5); ++i) frame();
}

// Frames until the screen is at rest (at most `limit` seconds).
void settle(double limit = 12) {
    // The default limit is 720 frames. Running out of them is not reported: the caller goes on
    // with the screen as it is.
    for (int i = 0; i < static_cast<int>(limit * 60) && !hostkit::settled(); ++i) {
        // These frames run far faster than the disk: a write on its way (the day's reward,
        // shown once it is kept) is waited for.
        if (lb::FileWriter::pendingCount() > 0) lb::FileWriter::flush();
        frame();
    }
    frames(0.1);
}

// The writable folder of a child process: its own, which its parent removes once it has ended.
std::string gChildFolder;

// The host's start-up on a device of this size: paths, the stored settings of earlier visits,
// then the drawing surface. Nothing is drawn (the scene graph is all the census reads) and
// every frame advances the clock by 1/60 s.
void startUp(int width, int height, const Device& device) {
    setenv("LACEBLOOM_FIXED_DT", "0.0166666667", 1);
    setenv("LACEBLOOM_SERVER_URL", "http://127.0.0.1:9", 1);
    if (gChildFolder.empty()) {
        char folder[] = "/tmp/lacebloom-census-XXXXXX";
        gChildFolder = mkdtemp(folder) ? folder : "/tmp";
    }
    lb::entry::setPaths(LACEBLOOM_RESOURCE_ROOT, gChildFolder + "/");
    lb::setMessageBoxHandler(nullptr);
    lb::SettingsStore& store = lb::SettingsStore::shared();
    if (device.privacyAccepted) {
        store.setBoolForKey("VelkoPrivacyPolicy", true);
        store.setBoolForKey("isAfterFirstSession", true);
    }
    if (device.rewardDue) {
        const auto now = std::chrono::duration_cast<std::chrono::milliseconds>(
                             std::chrono::system_clock::now().time_since_epoch())
                             .count();
        store.setStringForKey("DLB_CCDefaults_Key_LastOpened", std::to_string(now - 25LL * 3600 * 1000));
    }
    store.flush();
    lb::Director::shared().setDrawingEnabled(false);
    lacebloomSurfaceCreated(width, height);
    frame();
}

void tapAt(const Point& p) {
    // The finger stays down for two frames, and one more frame runs after it lifts so that the
    // game has had a turn with the release before the caller looks.
    lb::entry::touchesBegin(0, p.x, p.y);
    frame();
    frame();
    lb::entry::touchesEnd(0, p.x, p.y);
    frame();
}

// ---------------------------------------------------------------- what is on the screen

// The picture a button shows (relative to the resource folder), or its text.
std::string nameOf(const Node* node) {
    if (auto* label = dynamic_cast<const lb::MenuItemLabel*>(node))
        return "label \"" + (label->getLabel() ? label->getLabel()->getString() : std::string()) + "\"";
    if (auto* item = dynamic_cast<const lb::MenuItemSprite*>(node)) node = item->getNormalImage();
    auto* sprite = dynamic_cast<const lb::Sprite*>(node);
    if (!sprite) return "node";
    // The path from getStandInFor wins when there is one; the texture's own path is the fallback.
    std::string path = sprite->getStandInFor();
    if (path.empty() && sprite->getTexture()) path = sprite->getTexture()->getPath();
    // The last "/Images/" is the cut: "/data/Images/Game UI/Home.png" becomes "Game UI/Home.png",
    // the form the tables below use.
    const size_t images = path.rfind("/Images/");
    if (images != std::string::npos) path = path.substr(images + 8);
    if (path.rfind("Images/", 0) == 0) path = path.substr(7);
    return path.empty() ? "sprite" : path;
}

// A button as the census saw it.
struct Control {
    std::string name;  // picture, with "#k" for the k-th of several with the same picture
    Rect rect;  // where it is drawn, in window pixels (clipped by a scroll view's view)
    // Some pixel of it inside the window is drawn on top (a child can see it and press it
    // there); buttons covered everywhere, scrolled out of their grid or moved off the screen
    // are not.
    bool pressable = false;
    Point at;  // where it is pressed
};

// The buttons of the running screen: its menu items, and the facial's steamer button (a picture
// the scene answers itself) while the steam step waits for it.
std::vector<std::pair<Control, Node*>> census() {
    std::vector<std::pair<Control, Node*>> out;
    Node* layer = runningLayer();
    if (!layer) return out;
    std::vector<Node*> buttons;
    // The search starts from the scene, not its first layer, so a button in an overlay laid beside
    // that layer is found too.
    for (MenuItem* item : hostkit::liveControls(layer->getParent())) buttons.push_back(item);
    // The steamer button is no menu item, so liveControls cannot find it. It is added only while
    // steamArrow is visible, and its expectation later waits for that arrow to vanish.
    if (auto* s = dynamic_cast<SoapScene*>(layer);
        s && s->mode == SoapScene::FacialSteam && s->steamerButton && s->steamArrow && s->steamArrow->isVisible())
        buttons.push_back(s->steamerButton.get());
    std::map<std::string, int> seen;
    for (Node* item : buttons) {
        Control c;
        c.name = nameOf(item);
        // Two buttons with the picture x.png become "x.png" and "x.png#2". Buttons that cannot be
        // pressed are counted too, so the number depends on tree order alone, and press can find
        // the same button after building the state again.
        const int k = seen[c.name]++;
        if (k > 0) c.name += "#" + std::to_string(k + 1);
        c.rect = hostkit::shownRect(item);
        if (auto p = hostkit::visiblePoint(item)) c.pressable = true, c.at = *p;
        // The node may be gone once frames run again, so expectationFor has to use this pointer
        // before the tap.
        out.push_back({c, item});
    }
    return out;
}

bool insideWindow(const Rect& r, const Rect& w) {
    // Half a pixel for float rounding: a right edge at 720.4 passes in a window 720 wide, 720.6
    // does not.
    const float slack = 0.5f;
    return r.minX() >= w.minX() - slack && r.minY() >= w.minY() - slack && r.maxX() <= w.maxX() + slack &&
           r.maxY() <= w.maxY() + slack;
}

// ---------------------------------------------------------------- the screens and overlays

struct State {
    // A state is reached by play until arrived holds, then by key, then by press; build runs them
    // in this order. The name is also the key into requiredIn.
    const char* name;
    Device device;
    // The game has played itself far enough (checked every frame).
    std::function<bool()> arrived;
    // The census's own touches or keys once there, by button picture ("" for none); a key code
    // when `key` is set.
    const char* press = "";
    int key = 0;
    // Seconds to wait after the press instead of waiting for the screen to come to rest (an
    // overlay that goes away by itself).
    double hold = -1;
};

bool facialIn(int32_t mode) {
    auto* s = running<SoapScene>();
    return s && s->mode == mode;
}
// The mode is compared only on the scene class it belongs to; another screen answers false.
template <class Scene>
bool categoryIs(int32_t mode) {
    auto* s = running<Scene>();
    return s && s->mode == mode;
}
// The final screen is the dress-up scene again, told apart by its Replay button. Off that scene
// the answer is false for both values of wanted, so finalScreen(false) means the dress-up is still
// going on, not merely that the final screen is missing.
bool finalScreen(bool wanted) {
    auto* s = running<DressupScene>();
    if (!s) return false;
    bool replay = false;
    for (MenuItem* item : hostkit::liveControls(s))
        replay = replay || nameOf(item) == "4_Dressup scene/Replay.png";
    return replay == wanted;
}

const Device kFresh{false, false};
const Device kReturning{true, false};
const Device kRewardDue{true, true};

// One static table, so a reference to a State stays good for the whole run; the press jobs of the
// census hold such references. The order carries nothing over, as each entry is built from a new
// start-up.
const std::vector<State>& states() {
    static const std::vector<State> all = {
        {"play-game", kReturning, [] { return running<PlayGameScene>() != nullptr; }},
        {"main menu", kReturning, [] { return running<MainMenuScene>() != nullptr; }},
        {"privacy panel", kFresh, [] { return running<MainMenuScene>() != nullptr; }},
        {"exit dialog", kReturning, [] { return running<MainMenuScene>() != nullptr; }, "", 4},
        {"exit dialog under the privacy panel", kFresh, [] { return running<MainMenuScene>() != nullptr; }, "", 4},
        {"daily board", kReturning, [] { return running<MainMenuScene>() != nullptr; },
         "0_MainMenuScene/button_dailybonus.png"},
        {"reward pop-up", kRewardDue, [] { return running<MainMenuScene>() != nullptr; }},
        {"character selection", kReturning, [] { return running<CharacterSelectionScene>() != nullptr; }},
        {"drop-down open", kReturning, [] { return running<CharacterSelectionScene>() != nullptr; },
         "Game UI/Settings.png"},
        {"locked-girl pop-up", kReturning, [] { return running<CharacterSelectionScene>() != nullptr; },
         "1_ModeSelectionScene/girlTwo.png", 0, 0.6},
        {"facial: wash", kReturning, [] { return facialIn(SoapScene::FacialWash); }},
        {"facial: mask", kReturning, [] { return facialIn(SoapScene::FacialMask); }},
        {"facial: rinse", kReturning, [] { return facialIn(SoapScene::FacialRinse); }},
        {"facial: pimples", kReturning, [] { return facialIn(SoapScene::FacialPimples); }},
        {"facial: cream", kReturning, [] { return facialIn(SoapScene::FacialCream); }},
        {"facial: steam", kReturning, [] { return facialIn(SoapScene::FacialSteam); }},
        {"facial: done", kReturning,
         [] {
             // The end of the facial is told by navButton appearing, not by a mode.
             auto* s = running<SoapScene>();
             return s && s->navButton && s->navButton->isVisible();
         }},
        {"makeup: blush", kReturning, [] { return categoryIs<MakeupScene>(MakeupScene::MakeupBlush); }},
        {"makeup: eye shadow", kReturning, [] { return categoryIs<MakeupScene>(MakeupScene::MakeupEyeShadow); }},
        {"makeup: lipstick", kReturning, [] { return categoryIs<MakeupScene>(MakeupScene::MakeupLipstick); }},
        {"dress-up: dress", kReturning,
         [] { return categoryIs<DressupScene>(DressupScene::DressupDress) && finalScreen(false); }},
        {"dress-up: purse", kReturning,
         [] { return categoryIs<DressupScene>(DressupScene::DressupPurse) && finalScreen(false); }},
        {"dress-up: hair", kReturning,
         [] { return categoryIs<DressupScene>(DressupScene::DressupHair) && finalScreen(false); }},
        {"dress-up: shoes", kReturning,
         [] { return categoryIs<DressupScene>(DressupScene::DressupShoes) && finalScreen(false); }},
        {"dress-up: veil", kReturning,
         [] { return categoryIs<DressupScene>(DressupScene::DressupVeil) && finalScreen(false); }},
        {"final", kReturning, [] { return finalScreen(true); }},
    };
    return all;
}

// The buttons a state must show (a child could not go on without them), by picture.
std::vector<std::string> requiredIn(const std::string& state) {
    // Names are compared exactly with those from nameOf, so a misspelt picture here would be
    // reported as a missing button.
    const std::string settings = "Game UI/Settings.png", next = "Game UI/Next-Back.png";
    const std::vector<std::string> girls = {"1_ModeSelectionScene/girlOne.png", "1_ModeSelectionScene/girlTwo.png",
                                            "1_ModeSelectionScene/girlThree.png", settings};
    const std::vector<std::string> makeup = {settings, "3_MakeupScene/Table/Blush-on.png",
                                             "3_MakeupScene/Table/Eyeshadow.png", "3_MakeupScene/Table/Lipstick.png"};
    const std::vector<std::string> dressup = {
        settings, "4_Dressup scene/Item buttons/Dess.png", "4_Dressup scene/Item buttons/BAgs.png",
        "4_Dressup scene/Item buttons/Hair.png", "4_Dressup scene/Item buttons/Shoes.png",
        "4_Dressup scene/Item buttons/Veils.png"};
    auto with = [](std::vector<std::string> list, const std::string& more) {
        list.push_back(more);
        return list;
    };
    // Where the privacy panel lies over the exit dialog just the panel's button is asked for,
    // since the dialog's own are covered.
    const std::map<std::string, std::vector<std::string>> required = {
        {"play-game", {"CrossPromoX/cpx_scene_play_button.png"}},
        {"main menu",
         {"0_MainMenuScene/play.png", "0_MainMenuScene/button_dailybonus.png", "0_MainMenuScene/button_rateus.png",
          "0_MainMenuScene/more_fun.png", "VelkoParentalControls/ppx_showBtn.png"}},
        {"privacy panel", {"VelkoParentalControls/ppx_accept.png", "label \"Privacy Policy\""}},
        {"exit dialog", {"Popup/yes.png", "Popup/no.png"}},
        {"exit dialog under the privacy panel", {"VelkoParentalControls/ppx_accept.png"}},
        {"daily board", {"DailyBonus/StatusBoard/cross.png"}},
        {"reward pop-up", {"DailyBonus/Popup/okay.png"}},
        {"character selection", girls},
        {"drop-down open", {"Game UI/Home.png", "Game UI/Sound.png", "Game UI/Replay.png", "Game UI/Camera.png"}},
        {"locked-girl pop-up", girls},
        {"facial: cream", {settings, "2_FacialModeScene/4_CreamScene/Cream_bottle.png"}},
        {"facial: steam", {settings, "2_FacialModeScene/5_SteamerScene/Turn_on_button.png"}},
        {"facial: done", {settings, next}},
        {"makeup: blush", makeup},
        {"makeup: eye shadow", with(makeup, next)},
        {"makeup: lipstick", with(makeup, next)},
        {"dress-up: dress", dressup},
        {"dress-up: purse", with(dressup, next)},
        {"dress-up: hair", with(dressup, next)},
        {"dress-up: shoes", with(dressup, next)},
        {"dress-up: veil", with(dressup, next)},
        {"final",
         {settings, "4_Dressup scene/Replay.png", "4_Dressup scene/next_character.png", "4_Dressup scene/Share.png"}},
    };
    auto it = required.find(state);
    if (it != required.end()) return it->second;
    // Wash, mask, rinse and pimples have no entry of their own and land here, as would a state
    // name missing from the table.
    return {settings};  // the facial steps
}

// The game playing itself through the host's touch and key entries, quickly (eight drag moves
// a frame).
std::unique_ptr<hostkit::Autoplay> player(double stuckAfterSeconds,
                                          std::function<void(int id, float x, float y)> touchBegin = nullptr) {
    hostkit::AutoplaySink sink;
    // A caller's own touchBegin replaces the host entry, so it has to pass the touch on itself or
    // the game never feels it.
    sink.touchBegin = touchBegin ? touchBegin : [](int id, float x, float y) { lb::entry::touchesBegin(id, x, y); };
    sink.touchMove = [](int id, float x, float y) { lb::entry::touchesMove({{id, x, y}}); };
    sink.touchEnd = [](int id, float x, float y) { lb::entry::touchesEnd(id, x, y); };
    sink.key = [](int code) { lb::entry::keyDown(code); };
    hostkit::AutoplayOptions options;
    options.speed = 8;
    options.stuckAfterSeconds = stuckAfterSeconds;
    return std::make_unique<hostkit::Autoplay>(sink, options);
}

// Builds the state from the start-up; "" when it is there, else what went wrong.
std::string build(const State& state, int width, int height) {
    startUp(width, height, state.device);
    std::unique_ptr<hostkit::Autoplay> play = player(60);
    hostkit::Autoplay& player = *play;
    bool there = false;
    // At most 24000 frames, which is 400 s of game time at 1/60 s a frame.
    for (int i = 0; i < 60 * 400 && !player.stuck() && !player.finished(); ++i) {
        // Arriving is not enough: the player must be idle too, so that none of its own input is
        // still under way when the census starts to touch.
        if (state.arrived() && player.idle()) {
            there = true;
            break;
        }
        player.step(lb::Director::shared().getTotalTime());
        frame();
    }
    if (!there) return "the play did not get there" + (player.stuck() ? ": " + player.stuckReason() : std::string());
    settle();
    // The key goes first, so a state with both a key and a press would look for its button on the
    // screen the key brought up.
    if (state.key) {
        lb::entry::keyDown(state.key);
        settle();
    }
    if (*state.press) {
        bool pressed = false;
        // The buttons are listed afresh now that the screen has been given time to rest. Later
        // buttons with the same picture carry "#2" and up, so the plain name means the first.
        for (auto& [c, item] : census()) {
            if (c.name != state.press || !c.pressable) continue;
            tapAt(c.at);
            pressed = true;
            break;
        }
        if (!pressed) return std::string("no pressable ") + state.press;
        // The locked-girl pop-up waits 0.6 s, or 36 frames, because waiting for rest could outlast
        // it.
        if (state.hold >= 0)
            frames(state.hold);
        else
            settle();
    }
    return std::string();
}

// ---------------------------------------------------------------- what a button must do

std::string argsText(const lb::host::HostCallRecord& call) {
    // Strings and integers are joined by bars, as in "Game_Play|Button|Play"; event builds the
    // same form, so the two can be compared as text.
    std::string line;
    for (size_t i = 0; i < call.args.size(); ++i) {
        if (i) line += "|";
        const auto& a = call.args[i];
        line += a.kind() == lb::host::HostArg::Kind::String ? a.text() : std::to_string(a.integer());
    }
    return line;
}

// Looks through the recorded calls, which press empties just before its tap; "*" accepts whatever
// arguments were sent.
bool called(const std::string& method, const std::string& args = "*") {
    for (const auto& call : lb::host::HostRegistry::shared().callsOf(method))
        if (args == "*" || argsText(call) == args) return true;
    return false;
}

std::string callsMade() {
    std::string out;
    for (const auto& call : lb::host::HostRegistry::shared().calls())
        out += (out.empty() ? "" : ", ") + call.method + "(" + argsText(call) + ")";
    return out.empty() ? "none" : out;
}

// Made before the press and asked after it. By then what stood on the screen may be gone, so check
// keeps copies, weak references, or old pointers that it compares and does not follow.
struct Expectation {
    std::string what;             // empty: the census knows no answer for this button
    std::function<bool()> check;  // true once the button has answered
};

Expectation event(const std::string& category, const std::string& action, const std::string& label) {
    const std::string args = category + "|" + action + "|" + label;
    return {"analytics event " + args, [args] { return called("GASendEvent", args); }};
}

template <class T>
bool holds(lb::Array* array, const lb::Object* object) {
    // A null array holds nothing, and the match is by identity.
    for (size_t i = 0; array && i < array->count(); ++i)
        if (array->at<T>(i) == object) return true;
    return false;
}

template <class T>
T* ancestor(const Node* node) {
    // The search begins at the parent, so the node itself is not considered; the nearest match
    // wins.
    for (Node* p = node ? node->getParent() : nullptr; p; p = p->getParent())
        if (auto* t = dynamic_cast<T*>(p)) return t;
    return nullptr;
}

bool menuButtonsOn() {
    lb::Menu* menu = GameManager::sharedGameManager()->mainMenuButtons.get();
    return menu && menu->isEnabled();
}

template <class L>
bool none() {
    // Looks through the running layer and what is below it. Between scenes there is no layer and
    // the answer is true, so callers pair it with menuButtonsOn, and for the exit dialog also with
    // a check for the screen.
    Node* layer = runningLayer();
    bool found = false;
    auto walk = [&found](auto& self, const Node* n) -> void {
        if (dynamic_cast<const L*>(n)) found = true;
        for (const auto& k : n->getChildren()) self(self, k.get());
    };
    if (layer) walk(walk, layer);
    return !found;
}

// The selection of a makeup or dress-up category, by the category's mode.
const BaseItem* selectionFor(int32_t mode) {
    Player* p = GameManager::sharedGameManager()->player;
    // Modes of both scenes share this switch, so their values must stay distinct; two equal ones
    // would not compile.
    switch (mode) {
        case MakeupScene::MakeupBlush: return p->selectedBlush.get();
        case MakeupScene::MakeupEyeShadow: return p->selectedEyeshade.get();
        case MakeupScene::MakeupLipstick: return p->selectedLipstick.get();
        case DressupScene::DressupDress: return p->selectedDress.get();
        case DressupScene::DressupPurse: return p->selectedPurse.get();
        case DressupScene::DressupHair: return p->selectedHair.get();
        case DressupScene::DressupShoes: return p->selectedShoes.get();
        case DressupScene::DressupVeil: return p->selectedVeil.get();
        default: return nullptr;
    }
}

// A grid button: a locked item shows the come-back banner, another becomes the selection.
template <class Scene>
Expectation gridPick(Scene* s, Node* item) {
    // itemButtons and categoryItems run in parallel: the button's place in the first is the item's
    // place in the second. The caller has checked that the button is in the grid, so the search
    // stops at a valid index.
    size_t index = 0;
    while (index < s->itemButtons->count() && s->itemButtons->template at<MenuItem>(index) != item) ++index;
    auto* picked = s->categoryItems->template at<BaseItem>(index);
    const std::string name = picked->name ? picked->name->getString() : std::string();
    if (picked->locked) {
        // Weak, because the scene may go while the check is still being asked; it then answers no.
        lb::WeakRef<Scene> weak(s);
        return {"the come-back banner for locked " + name, [weak] { return weak.get() && weak.get()->playBonusMessageShown; }};
    }
    const int32_t mode = s->mode;
    // The check wants another object than this one as well as the right name, so a selection that
    // stays as it was is no answer.
    const BaseItem* before = selectionFor(mode);
    return {"wears " + name, [mode, before, name] {
                const BaseItem* now = selectionFor(mode);
                return now && now != before && now->name && now->name->getString() == name;
            }};
}

// A category button of the dress-up: its grid is filled again with that category.
Expectation dressCategory(DressupScene* s, int32_t mode) {
    lb::WeakRef<DressupScene> weak(s);
    // For a category that is already open the mode alone would be true before the press; a
    // different grid array shows that it was filled again. The old pointer is compared, never
    // followed.
    const lb::Object* grid = s->itemButtons.get();
    return {"the grid of category " + std::to_string(mode), [weak, mode, grid] {
                DressupScene* d = weak.get();
                return d && d->mode == mode && d->itemButtons.get() != grid;
            }};
}

Expectation screenChange() {
    // A waiting next scene counts already, so the check need not wait until the change is
    // complete.
    const lb::Scene* before = lb::Director::shared().getRunningScene();
    return {"the next screen", [before] {
                lb::Director& d = lb::Director::shared();
                return d.getNextScene() || d.getRunningScene() != before;
            }};
}

// The order matters: the button's place is looked at first, then the scene's own members, and its
// picture last. Icons and grid items are told by the array that holds them, not by picture. It has
// to run before the tap, since the values to compare with afterwards are read here.
Expectation expectationFor(Node* item) {
    const std::string name = nameOf(item);
    Node* layer = runningLayer();

    if (auto* banner = ancestor<HouseIconsBannerLayer>(item)) {
        // A banner button outside items is taken for the publisher's; some analytics event and a
        // page opened are enough.
        if (!holds<MenuItem>(banner->items, item))
            return {"the publisher's store page", [] { return called("GASendEvent", "*") && called("openURL"); }};
        // The tag is the index of the icon's game in games, whose package name is the event's
        // label.
        auto* game = banner->games->at<CrossPromo>(static_cast<size_t>(item->getTag()));
        Expectation e = event("CrossPromoX", "Banner>MarketAppURL", game->getPackageName());
        return {e.what + " and the store page", [e] { return e.check() && called("openURL"); }};
    }
    if (auto* pg = dynamic_cast<PlayGameScene*>(layer); pg && holds<MenuItem>(pg->items, item)) {
        auto* game = pg->games->at<CrossPromo>(static_cast<size_t>(item->getTag()));
        Expectation e = event("CrossPromoX", "Scene>MarketAppURL", game->getPackageName());
        return {e.what + " and the store page", [e] { return e.check() && called("openURL"); }};
    }
    if (auto* s = dynamic_cast<MakeupScene*>(layer); s && holds<MenuItem>(s->itemButtons, item)) return gridPick(s, item);
    if (auto* s = dynamic_cast<DressupScene*>(layer); s && holds<MenuItem>(s->itemButtons, item)) return gridPick(s, item);

    auto* base = dynamic_cast<BaseScene*>(layer);
    // Within the dress-up scene the button leads to the final screen of the same scene, so no
    // scene change would be seen; the reported screen name is the sign instead.
    if (base && item == base->navButton.get()) {
        if (dynamic_cast<DressupScene*>(layer))
            return {"the final screen", [] { return called("GASendScreenMeasure", "Final Screen"); }};
        return screenChange();
    }
    // The setting read now has to be the other way round afterwards, so the button is tested in
    // either position.
    if (base && item == base->soundButton.get()) {
        const bool before = SoundManager::sharedSoundManager()->soundEnabled;
        return {"sound switched", [before] { return SoundManager::sharedSoundManager()->soundEnabled != before; }};
    }
    if (name == "Game UI/Settings.png" && base) {
        lb::WeakRef<BaseScene> weak(base);
        const bool before = base->menuOpen;
        return {"the drop-down opened or closed", [weak, before] { return weak.get() && weak.get()->menuOpen != before; }};
    }
    if (auto* d = dynamic_cast<DressupScene*>(layer)) {
        const struct {
            const char* picture;
            int32_t mode;
        } categories[] = {{"4_Dressup scene/Item buttons/Dess.png", DressupScene::DressupDress},
                          {"4_Dressup scene/Item buttons/BAgs.png", DressupScene::DressupPurse},
                          {"4_Dressup scene/Item buttons/Hair.png", DressupScene::DressupHair},
                          {"4_Dressup scene/Item buttons/Shoes.png", DressupScene::DressupShoes},
                          {"4_Dressup scene/Item buttons/Veils.png", DressupScene::DressupVeil}};
        for (const auto& c : categories)
            if (name == c.picture) return dressCategory(d, c.mode);
    }
    if (name == "VelkoParentalControls/ppx_showBtn.png") {
        // A new panel in place of the one shown before, if any (the new one may take the old one's
        // address, so the old one is watched through a weak reference).
        auto* menu = dynamic_cast<MainMenuScene*>(layer);
        lb::WeakRef<VelkoPrivacyPolicyX> before(menu ? menu->privacyPolicyLayer.get() : nullptr);
        // Without an earlier panel a new one is enough; with one, the old must also be gone.
        const bool hadOne = before.get() != nullptr;
        return {"a privacy panel", [before, hadOne] {
                    auto* m = running<MainMenuScene>();
                    return m && m->privacyPolicyLayer && (!hadOne || !before.get());
                }};
    }
    if (name == "VelkoParentalControls/ppx_accept.png")
        return {"privacy accepted", [] { return lb::SettingsStore::shared().getBoolForKey("VelkoPrivacyPolicy", false); }};
    if (name == "label \"Privacy Policy\"") return {"the privacy policy opened", [] { return called("openURL"); }};
    if (name == "Popup/yes.png") return {"the program ends", [] { return lb::Director::shared().isEnded(); }};
    if (name == "Popup/no.png")
        return {"the dialog gone, the menu on", [] {
                    return running<MainMenuScene>() && none<ExitDialog>() && menuButtonsOn();
                }};
    if (name == "DailyBonus/StatusBoard/cross.png")
        return {"the board gone, the menu on", [] { return none<DailyBonusBoard>() && menuButtonsOn(); }};
    if (name == "DailyBonus/Popup/okay.png")
        return {"the reward message gone, the menu on", [] { return none<DailyBonusMessage>() && menuButtonsOn(); }};
    if (name == "2_FacialModeScene/4_CreamScene/Cream_bottle.png")
        return {"the cream blob", [] {
                    auto* s = running<SoapScene>();
                    return s && s->creamBlob;
                }};
    if (name == "2_FacialModeScene/5_SteamerScene/Turn_on_button.png")
        return {"the steam", [] {
                    auto* s = running<SoapScene>();
                    return s && s->steamArrow && !s->steamArrow->isVisible();
                }};
    if (name == "0_MainMenuScene/button_rateus.png") return {"the store's rating page", [] { return called("rateApp"); }};

    // These buttons are known by the analytics event alone. The texts have to equal what the game
    // sends, odd ones included: the blush button is expected to send "shirt" and Home to send
    // "Play".
    const struct {
        const char* picture;
        const char* category;
        const char* action;
        const char* label;
    } events[] = {
        {"CrossPromoX/cpx_scene_play_button.png", "CrossPromoX", "Scene>PlayNow", "Clicked"},
        {"0_MainMenuScene/play.png", "Game_Play", "Button", "Play"},
        {"0_MainMenuScene/button_dailybonus.png", "Daily Bonus", "Button", "DB_button"},
        {"0_MainMenuScene/more_fun.png", "Networking", "Button", "MoreFun"},
        {"1_ModeSelectionScene/girlOne.png", "Game_Play", "Selection", "GirlOne"},
        {"1_ModeSelectionScene/girlTwo.png", "Game_Play", "Selection", "GirlTwo"},
        {"1_ModeSelectionScene/girlThree.png", "Game_Play", "Selection", "GirlThree"},
        {"Game UI/Home.png", "GamePlay", "Button", "Play"},
        {"Game UI/Replay.png", "GamePlay", "Button", "Replay"},
        {"Game UI/Camera.png", "Engagement", "Share", "Picture"},
        {"3_MakeupScene/Table/Blush-on.png", "Engagement", "Button", "shirt"},
        {"3_MakeupScene/Table/Eyeshadow.png", "Engagement", "Button", "jeans"},
        {"3_MakeupScene/Table/Lipstick.png", "Engagement", "Button", "shoe"},
        {"4_Dressup scene/Replay.png", "Networking", "Button", "Replay"},
        {"4_Dressup scene/next_character.png", "Game_Play", "Button", "Next Character"},
        {"4_Dressup scene/Share.png", "Networking", "Share", "FConnect"},
    };
    for (const auto& e : events)
        if (name == e.picture) return event(e.category, e.action, e.label);
    // An empty check, which press reports as a button with no known answer; a new button therefore
    // fails until it is given a rule.
    return {};
}

// ---------------------------------------------------------------- child processes

// A child process working on one question (a fresh game: singletons, settings and clock anew);
// its answer and its log go to files.
struct Child {
    pid_t pid = -1;
    std::string answerFile, logFile, folder;
};

std::string readFile(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    std::stringstream out;
    out << in.rdbuf();
    return out.str();
}

Child startChild(const std::function<std::string()>& work, int seconds = 300) {
    Child child;
    char answer[] = "/tmp/lacebloom-census-answer-XXXXXX", log[] = "/tmp/lacebloom-census-log-XXXXXX";
    const int answerFd = mkstemp(answer), logFd = mkstemp(log);
    char folder[] = "/tmp/lacebloom-census-XXXXXX";
    child.answerFile = answer;
    child.logFile = log;
    child.folder = mkdtemp(folder) ? folder : "";
    std::fflush(stdout);
    std::fflush(stderr);
    child.pid = fork();
    if (child.pid == 0) {
        gChildFolder = child.folder;
        dup2(logFd, 1);
        dup2(logFd, 2);
        alarm(static_cast<unsigned>(seconds));
        const std::string out = work();
        for (size_t done = 0; done < out.size();) {
            const ssize_t n = write(answerFd, out.data() + done, out.size() - done);
            if (n <= 0) _exit(2);
            done += static_cast<size_t>(n);
        }
        _exit(0);
    }
    close(answerFd);
    close(logFd);
    return child;
}

// The child's answer once it has ended; a crash or a hang is reported instead, with the end of
// its log.
std::string finishChild(Child& child, int status) {
    std::string out = readFile(child.answerFile);
    if (!WIFEXITED(status) || WEXITSTATUS(status) != 0) {
        const std::string log = readFile(child.logFile);
        // A sanitizer's report is shown from its start (its first lines say what went wrong);
        // otherwise the end of the log.
        size_t from = log.find("ERROR: AddressSanitizer");
        if (from == std::string::npos) from = log.find("runtime error:");
        if (from == std::string::npos) from = log.find("ERROR: LeakSanitizer");
        if (from != std::string::npos) {
            const size_t lineStart = log.rfind('\n', from);
            from = lineStart == std::string::npos ? 0 : lineStart + 1;
        }
        std::string tail = from != std::string::npos ? log.substr(from, 8000)
                                                     : log.substr(log.size() > 3000 ? log.size() - 3000 : 0);
        out = "error: the child " +
              (WIFSIGNALED(status) ? "died of signal " + std::to_string(WTERMSIG(status))
                                   : "exited with " + std::to_string(WEXITSTATUS(status))) +
              "\n" + tail;
    }
    unlink(child.answerFile.c_str());
    unlink(child.logFile.c_str());
    std::error_code ignored;
    if (!child.folder.empty()) std::filesystem::remove_all(child.folder, ignored);
    return out;
}

std::string inFreshProcess(const std::function<std::string()>& work) {
    Child child = startChild(work);
    int status = 0;
    waitpid(child.pid, &status, 0);
    return finishChild(child, status);
}

// Answers to several questions, each in its own child, a few children at a time.
std::vector<std::string> inFreshProcesses(const std::vector<std::function<std::string()>>& work, size_t atOnce = 3) {
    // Children end in any order; the stored index puts each answer in its question's place.
    std::vector<std::string> answers(work.size());
    std::map<pid_t, std::pair<size_t, Child>> runningChildren;
    size_t next = 0;
    while (next < work.size() || !runningChildren.empty()) {
        // Fills up to atOnce children, so a new one starts as soon as another has ended.
        while (next < work.size() && runningChildren.size() < atOnce) {
            Child child = startChild(work[next]);
            runningChildren[child.pid] = {next++, child};
        }
        int status = 0;
        // -1 waits for whichever child ends first; one that is not in the map is passed over.
        const pid_t done = waitpid(-1, &status, 0);
        auto it = runningChildren.find(done);
        if (it == runningChildren.end()) continue;
        answers[it->second.first] = finishChild(it->second.second, status);
        runningChildren.erase(it);
    }
    return answers;
}

std::vector<std::string> lines(const std::string& text) {
    std::vector<std::string> out;
    std::istringstream in(text);
    for (std::string line; std::getline(in, line);) out.push_back(line);
    return out;
}

std::vector<std::string> fields(const std::string& line) {
    std::vector<std::string> out;
    // A tab is the separator because names contain blanks. Empty fields are kept, and a line
    // without a tab gives one field.
    std::string::size_type start = 0, tab;
    while ((tab = line.find('\t', start)) != std::string::npos) {
        out.push_back(line.substr(start, tab - start));
        start = tab + 1;
    }
    out.push_back(line.substr(start));
    return out;
}

// One line per button: name, rectangle, pressable, press point.
std::string listControls(const State& state, int width, int height) {
    const std::string failed = build(state, width, height);
    if (!failed.empty()) return "error: " + failed;
    std::string out;
    char text[512];
    for (const auto& [c, item] : census()) {
        // A line holds, with tabs between: Game UI/Home.png, then 10.0 20.0 64.0 64.0, then 1,
        // then 42.0 52.0. The census splits it with fields and reads the first three.
        std::snprintf(text, sizeof text, "%s\t%.1f %.1f %.1f %.1f\t%d\t%.1f %.1f\n", c.name.c_str(), c.rect.minX(),
                      c.rect.minY(), c.rect.size.width, c.rect.size.height, c.pressable, c.at.x, c.at.y);
        out += text;
    }
    return out;
}

// Presses the button named `name` and reports "answered", or why not.
std::string press(const State& state, int width, int height, const std::string& name) {
    // The state is built again from nothing, so the button is looked up by name; pointers from the
    // first listing mean nothing in this process.
    const std::string failed = build(state, width, height);
    if (!failed.empty()) return "error: " + failed;
    for (auto& [c, item] : census()) {
        if (c.name != name) continue;
        if (!c.pressable) return "not pressable when built again";
        Expectation e = expectationFor(item);
        if (!e.check) return "no known answer for this button";
        // Calls made while the state was built would otherwise pass for this button's answer.
        lb::host::HostRegistry::shared().clearCalls();
        tapAt(c.at);
        // Up to 120 frames, 2 s of game time, after the three that tapAt runs; an answer ends the
        // wait at once.
        for (int i = 0; i < 120 && !e.check(); ++i) frame();
        if (e.check()) return "answered";
        return "silent (wanted " + e.what + "; host calls: " + callsMade() + ")";
    }
    return "gone when built again";
}

// ---------------------------------------------------------------- the census

struct Shape {
    int width, height;
};

// Also names the test cases, where gtest allows only letters, digits and underscores; "720x1600"
// fits.
std::string shapeName(const Shape& s) { return std::to_string(s.width) + "x" + std::to_string(s.height); }

class ButtonCensus : public ::testing::TestWithParam<Shape> {};

TEST_P(ButtonCensus, EveryButtonIsOnScreenAndAnswersItsOwnTouch) {
    const Shape shape = GetParam();
    const std::string shapeText = shapeName(shape);
    std::string table = "census at " + shapeText + ": state | buttons shown | pressed | answered\n";
    int totalShown = 0, totalAnswered = 0;
    for (const State& state : states()) {
        SCOPED_TRACE(state.name);
        const auto started = std::chrono::steady_clock::now();
        // One child lists the buttons; then each pressable one gets a child of its own. This
        // process does not run the game itself.
        const std::string listed = inFreshProcess([&] { return listControls(state, shape.width, shape.height); });
        const double buildMs =
            std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - started).count();
        std::printf("%s %s: built in %.0f ms\n", shapeText.c_str(), state.name, buildMs);
        // A state that cannot be built is one failure, and the census goes on with the next state.
        if (listed.rfind("error:", 0) == 0) {
            ADD_FAILURE() << shapeText << " " << state.name << ": " << listed;
            table += std::string(state.name) + " | not built\n";
            continue;
        }
        int shown = 0, pressed = 0, answered = 0;
        struct Row {
            std::string button;
        };
        std::vector<Row> toPress;
        std::set<std::string> seenButtons;
        std::vector<std::function<std::string()>> presses;
        // Not fatal, so one bad button does not hide the others.
        auto fault = [&](const Row& row, const std::string& what) {
            ADD_FAILURE() << shapeText << " " << state.name << " " << row.button << ": " << what;
        };
        for (const std::string& line : lines(listed)) {
            const std::vector<std::string> f = fields(line);
            if (f.size() < 4) continue;
            const Row row{f[0]};
            Rect r;
            std::sscanf(f[1].c_str(), "%f %f %f %f", &r.origin.x, &r.origin.y, &r.size.width, &r.size.height);
            if (f[2] != "1") continue;  // nowhere to be seen
            ++shown;
            seenButtons.insert(row.button);
            // A button outside the window is reported but pressed all the same.
            if (!insideWindow(r, Rect(0, 0, static_cast<float>(shape.width), static_cast<float>(shape.height)))) {
                char text[160];
                std::snprintf(text, sizeof text, "drawn at %.0f,%.0f %.0fx%.0f, outside the %s screen", r.minX(),
                              r.minY(), r.size.width, r.size.height, shapeText.c_str());
                fault(row, text);
            }
            ++pressed;
            toPress.push_back(row);
            const std::string button = row.button;
            // button is copied because the row is gone when the job runs; state may be a reference
            // because the table lives on.
            presses.push_back([&state, shape, button] { return press(state, shape.width, shape.height, button); });
        }
        // Needs the button to be pressable somewhere, not just present, as seenButtons holds no
        // covered ones. Required names carry no number, so the first button with that picture must
        // be the pressable one.
        for (const std::string& button : requiredIn(state.name)) {
            if (!seenButtons.count(button)) fault(Row{button}, "not to be seen");
        }
        const std::vector<std::string> results = inFreshProcesses(presses);
        // toPress and presses were filled together, so index i means the same button in both.
        for (size_t i = 0; i < results.size(); ++i) {
            if (results[i] == "answered")
                ++answered;
            else
                fault(toPress[i], results[i]);
        }
        totalShown += shown;
        totalAnswered += answered;
        table += std::string(state.name) + " | " + std::to_string(shown) + " | " + std::to_string(pressed) + " | " +
                 std::to_string(answered) + "\n";
    }
    table += "all | " + std::to_string(totalShown) + " | | " + std::to_string(totalAnswered) + "\n";
    std::printf("%s", table.c_str());
}

// The exit dialog opened under the privacy panel (the back key while the panel is up, on a first
// start): the player sees that the panel covers the dialog's buttons, accepts the panel first,
// answers the dialog "no" and plays on.
TEST(AutoplayOverOverlays, AcceptsThePrivacyPanelBeforeAnsweringTheExitDialogBeneathIt) {
    // The child hands back one text, so whatever goes wrong comes back as a text that does not
    // match.
    const std::string result = inFreshProcess([] {
        const State* under = nullptr;
        for (const State& s : states())
            if (std::string(s.name) == "exit dialog under the privacy panel") under = &s;
        const std::string failed = under ? build(*under, 720, 1600) : "no such state";
        if (!failed.empty()) return "error: " + failed;
        std::string order;
        // Each touch is named by the menu item drawn on top there before it is passed on, since
        // the press itself may change the screen. Touches that meet no menu item are left out of
        // the order.
        std::unique_ptr<hostkit::Autoplay> play = player(30, [&order](int id, float x, float y) {
            const Node* top = hostkit::topmostAt(Point(x, y));
            for (const Node* n = top; n; n = n->getParent())
                if (dynamic_cast<const MenuItem*>(n)) {
                    order += (order.empty() ? "" : " > ") + nameOf(n);
                    break;
                }
            lb::entry::touchesBegin(id, x, y);
        });
        hostkit::Autoplay& player = *play;
        // Up to 7200 frames, or 120 s of game time, for the three presses and the change of
        // screen.
        for (int i = 0; i < 60 * 120 && !player.stuck() && !running<CharacterSelectionScene>(); ++i) {
            player.step(lb::Director::shared().getTotalTime());
            frame();
        }
        // Tested first, because a program that has ended is a wrong answer to the dialog and not a
        // player that got stuck.
        if (lb::Director::shared().isEnded()) return "the program was ended: " + order;
        if (!running<CharacterSelectionScene>()) return "stuck: " + player.stuckReason();
        return order;
    });
    // The whole order is compared, so an extra press of some button fails as surely as a wrong
    // one.
    EXPECT_EQ(result, "VelkoParentalControls/ppx_accept.png > Popup/no.png > 0_MainMenuScene/play.png");
}

// Runs the whole census once for each shape. The sides stand at 9:20 for the first two, then 9:16,
// 5:8 and 3:4, from tall phones to squarer tablets.
INSTANTIATE_TEST_SUITE_P(Shapes, ButtonCensus,
                         ::testing::Values(Shape{720, 1600}, Shape{1080, 2400}, Shape{540, 960}, Shape{800, 1280},
                                           Shape{768, 1024}),
                         [](const ::testing::TestParamInfo<Shape>& info) { return shapeName(info.param); });

}  // namespace
