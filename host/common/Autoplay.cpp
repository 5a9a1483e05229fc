#include "Autoplay.h"

#include "ScreenProbe.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <set>

#include <unistd.h>

#include "engine/Director.h"
#include "engine/Log.h"
#include "engine/Menu.h"
#include "engine/MenuItem.h"
#include "engine/Object.h"
#include "engine/Scene.h"
#include "engine/SettingsStore.h"
#include "engine/ScrollView.h"
#include "engine/Sprite.h"
#include "engine/Texture2D.h"
#include "engine/TextureCache.h"
#include "engine/TransitionScene.h"

#include "BaseItem.h"
#include "Character.h"
#include "CharacterSelectionScene.h"
#include "DressupScene.h"
#include "GameManager.h"
#include "LoadingScene.h"
#include "MainMenuScene.h"
#include "MakeupScene.h"
#include "PlayGameScene.h"
#include "Player.h"
#include "SoapScene.h"

namespace hostkit {

using lb::Menu;
using lb::MenuItem;
using lb::MenuItemSprite;
using lb::Node;
using lb::Point;
using lb::Rect;
using lb::Sprite;

namespace {

constexpr int kBackKey = 4;
constexpr int kMenuKey = 82;
// Pause between two actions, so that a watcher can follow (game-clock seconds).
constexpr double kThinkSeconds = 0.35;
// How long a finger stays down for a tap.
constexpr double kTapSeconds = 0.08;
// Frames a button must keep steady before it is tapped (so that buttons sliding or growing in
// are not missed): from one frame to the next its centre moves by less than kSteadyMove of its
// size and its size changes by less than kSteadyGrowth. An idle nudge or pulse passes; a grid
// sliding in, or a button growing from nothing, does not.
constexpr int kSteadyFrames = 3;
constexpr float kSteadyMove = 0.03f;
constexpr float kSteadyGrowth = 0.02f;
// Game-clock seconds a screen may take to come to rest before its picture is taken anyway.
constexpr double kSettleSeconds = 10;

// Buttons that close whatever pop-up covers a screen, most urgent first. The exit dialog is
// answered "no": the play goes on.
const char* const kPopupButtons[] = {
    "DailyBonus/Popup/okay.png",
    "DailyBonus/StatusBoard/cross.png",
    "Popup/no.png",
    "VelkoParentalControls/ppx_accept.png",
};
// Taps on a pop-up button that stays open before the next one is tried (it lies beneath another).
constexpr int kTapsBeforeTryingAnother = 3;
// The monkey never taps these (they would end the program, not the play).
const char* const kMonkeyAvoids[] = {"Popup/yes.png"};

const char* const kGirls[] = {"1_ModeSelectionScene/girlOne.png", "1_ModeSelectionScene/girlTwo.png",
                              "1_ModeSelectionScene/girlThree.png"};
const char* const kMakeupCategories[] = {"3_MakeupScene/Table/Blush-on.png", "3_MakeupScene/Table/Eyeshadow.png",
                                         "3_MakeupScene/Table/Lipstick.png"};
const char* const kMakeupBrushes[] = {"3_MakeupScene/Blushon_brush.png", "3_MakeupScene/Eyeshadow_brush.png"};
const char* const kDressupCategories[] = {
    "4_Dressup scene/Item buttons/Dess.png", "4_Dressup scene/Item buttons/BAgs.png",
    "4_Dressup scene/Item buttons/Hair.png", "4_Dressup scene/Item buttons/Shoes.png",
    "4_Dressup scene/Item buttons/Veils.png"};

// Resident memory of this process (Linux), 0 when unknown.
long residentKilobytes() {
    std::FILE* f = std::fopen("/proc/self/statm", "r");
    long pages = 0, resident = 0;
    if (f) {
        if (std::fscanf(f, "%ld %ld", &pages, &resident) != 2) resident = 0;
        std::fclose(f);
    }
    return resident * (sysconf(_SC_PAGESIZE) / 1024);
}

lb::Size window() { return lb::Director::shared().getWinSize(); }

// Whether a resolved texture path names the resource `rel` ("Images/" prefixes ignored).
bool pathIs(const std::string& full, std::string rel) {
    if (rel.rfind("Images/", 0) == 0) rel.erase(0, 7);
    if (rel.empty() || full.size() < rel.size()) return false;
    if (full.compare(full.size() - rel.size(), rel.size(), rel) != 0) return false;
    return full.size() == rel.size() || full[full.size() - rel.size() - 1] == '/';
}

// The picture a node shows, or for a stand-in the picture it replaces: the player knows a
// button by what it is meant to show, so it can still press one whose picture is missing.
std::string texturePath(const Node* node) {
    if (auto* item = dynamic_cast<const MenuItemSprite*>(node)) node = item->getNormalImage();
    auto* sprite = dynamic_cast<const Sprite*>(node);
    if (!sprite) return std::string();
    if (!sprite->getStandInFor().empty()) return sprite->getStandInFor();
    return sprite->getTexture() ? sprite->getTexture()->getPath() : std::string();
}

template <class F>
void walk(Node* node, const F& f) {
    if (!node) return;
    f(node);
    for (const auto& child : node->getChildren()) walk(child.get(), f);
}

using hostkit::shown;

// Shown with some part of it inside the window.
bool onScreen(const Node* node) {
    return shown(node) && hostkit::windowRect(node).intersectsRect(hostkit::windowBounds());
}

// Where a finger can take hold of a shown node: a point where it is drawn on top inside the
// window (its centre when that is), else the middle of the part of its box inside the window (a
// tool dragged to the bottom edge of its bounds may show only its top). False when no part of
// it is in the window.
bool grabPoint(const Node* node, Point& at) {
    if (!shown(node)) return false;
    if (auto p = hostkit::visiblePoint(node)) {
        at = *p;
        return true;
    }
    const lb::Rect r = hostkit::windowRect(node), w = hostkit::windowBounds();
    const float left = std::max(r.minX(), w.minX()), right = std::min(r.maxX(), w.maxX());
    const float top = std::max(r.minY(), w.minY()), bottom = std::min(r.maxY(), w.maxY());
    // A sliver of a few pixels is no hold for a finger.
    if (right - left < 4 || bottom - top < 4) return false;
    at = Point((left + right) / 2, (top + bottom) / 2);
    return true;
}

bool grabbable(const Node* node) {
    Point ignored;
    return grabPoint(node, ignored);
}

// A menu item that a touch can trigger now: enabled, its menu enabled, drawn on top somewhere
// inside the window (not covered by a panel, a dialog or a banner).
bool tappable(const MenuItem* item) {
    if (!item->isEnabled()) return false;
    auto* menu = dynamic_cast<const Menu*>(item->getParent());
    if (menu && !menu->isEnabled()) return false;
    return hostkit::visiblePoint(item).has_value();
}

MenuItem* findItem(Node* root, const char* rel) {
    MenuItem* found = nullptr;
    walk(root, [&](Node* n) {
        auto* item = dynamic_cast<MenuItem*>(n);
        if (!found && item && tappable(item) && pathIs(texturePath(item), rel)) found = item;
    });
    return found;
}

bool hasItem(Node* root, const char* rel) {
    bool found = false;
    walk(root, [&](Node* n) {
        if (dynamic_cast<MenuItem*>(n) && shown(n) && pathIs(texturePath(n), rel)) found = true;
    });
    return found;
}

Sprite* findSprite(Node* root, const std::string& rel) {
    Sprite* found = nullptr;
    walk(root, [&](Node* n) {
        auto* s = dynamic_cast<Sprite*>(n);
        if (!found && s && shown(s) && pathIs(texturePath(s), rel)) found = s;
    });
    return found;
}

// The buttons of an item grid inside its scroll view's visible part, top to bottom.
std::vector<MenuItem*> gridButtons(Node* root) {
    std::vector<MenuItem*> out;
    walk(root, [&](Node* n) {
        auto* item = dynamic_cast<MenuItem*>(n);
        if (!item || !tappable(item)) return;
        const lb::ScrollView* view = nullptr;
        for (Node* p = item->getParent(); p && !view; p = p->getParent()) view = dynamic_cast<lb::ScrollView*>(p);
        if (!view) return;
        const lb::Size s = item->getContentSize();
        const Point centre = item->convertToWorldSpace(Point(s.width / 2, s.height / 2));
        if (view->viewRectInWorld().containsPoint(centre)) out.push_back(item);
    });
    std::stable_sort(out.begin(), out.end(), [](MenuItem* a, MenuItem* b) {
        return Autoplay::windowCentre(a).y < Autoplay::windowCentre(b).y;
    });
    return out;
}

// The screen a scene's first layer is.
std::string screenOf(Node* layer) {
    if (dynamic_cast<LoadingScene*>(layer)) return "loading";
    if (dynamic_cast<PlayGameScene*>(layer)) return "play-game";
    if (dynamic_cast<MainMenuScene*>(layer)) return "main menu";
    if (dynamic_cast<CharacterSelectionScene*>(layer)) return "character selection";
    if (dynamic_cast<SoapScene*>(layer)) return "facial";
    if (dynamic_cast<MakeupScene*>(layer)) return "makeup";
    if (dynamic_cast<DressupScene*>(layer)) return hasItem(layer, "4_Dressup scene/Replay.png") ? "final" : "dress-up";
    return "unknown";
}

// A short name of what a node shows, for the log: its picture's file name.
std::string describe(const Node* node) {
    std::string path = texturePath(node);
    if (path.empty()) return "node";
    const size_t images = path.rfind("/Images/");
    if (images != std::string::npos) return path.substr(images + 8);
    const size_t slash = path.find_last_of('/');
    return slash == std::string::npos ? path : path.substr(slash + 1);
}

Point worldCentre(const Node* node) {
    const lb::Size s = node->getContentSize();
    return node->convertToWorldSpace(Point(s.width / 2, s.height / 2));
}

Point toWindow(const Point& world) { return Point(world.x, window().height - world.y); }

const void* selectionOf(int makeupGoal) {
    Player* p = GameManager::sharedGameManager()->player;
    switch (makeupGoal) {
        case 0: return p->selectedBlush.get();
        case 1: return p->selectedEyeshade.get();
        default: return p->selectedLipstick.get();
    }
}

const void* dressSelectionOf(int category) {
    Player* p = GameManager::sharedGameManager()->player;
    switch (category) {
        case 0: return p->selectedDress.get();
        case 1: return p->selectedPurse.get();
        case 2: return p->selectedHair.get();
        case 3: return p->selectedShoes.get();
        default: return p->selectedVeil.get();
    }
}

}  // namespace

// One gesture in progress: run() once per frame until it reports that it is over.
struct Autoplay::Task {
    std::function<bool(double clock)> run;
};

// What the player knows about the screen in front of it.
struct Autoplay::ScreenState {
    std::string name;
    lb::WeakRef<Node> layer;
    int goal = -1;      // makeup or dress-up category being worked on
    int category = -1;  // category whose grid the player believes is showing
    int attempts = 0;   // grid taps for the current goal
    const void* entrySelections[5] = {};
    bool steamStarted = false;
};

Autoplay::Autoplay(AutoplaySink sink, AutoplayOptions options)
    : sink_(std::move(sink)), options_(options), screen_(new ScreenState), random_(options.monkeySeed) {}

Autoplay::~Autoplay() = default;

Point Autoplay::windowPoint(const Node* node, const Point& local) { return hostkit::windowPoint(node, local); }

std::string Autoplay::currentScreen() {
    lb::Director& director = lb::Director::shared();
    lb::Scene* scene = director.getRunningScene();
    if (!scene || dynamic_cast<lb::TransitionScene*>(scene) || director.getNextScene() ||
        scene->getChildren().empty())
        return std::string();
    return screenOf(scene->getChildren().front().get());
}

std::vector<Autoplay::Button> Autoplay::visibleButtons() {
    std::vector<Button> out;
    lb::Scene* scene = lb::Director::shared().getRunningScene();
    walk(scene, [&](Node* n) {
        auto* item = dynamic_cast<MenuItem*>(n);
        if (!item || !tappable(item)) return;
        const lb::Size s = item->getContentSize();
        const Point a = windowPoint(item, Point(0, s.height));  // top-left
        const Point b = windowPoint(item, Point(s.width, 0));   // bottom-right
        Button button;
        std::string path = texturePath(item);
        const size_t images = path.rfind("Images/");
        button.picture = images == std::string::npos ? path : path.substr(images + 7);
        button.rect = Rect(std::min(a.x, b.x), std::min(a.y, b.y), std::fabs(b.x - a.x), std::fabs(b.y - a.y));
        button.touch = hostkit::visiblePoint(item).value_or(button.rect.origin);
        out.push_back(std::move(button));
    });
    return out;
}

Point Autoplay::windowCentre(const Node* node) {
    const lb::Size s = node->getContentSize();
    return windowPoint(node, Point(s.width / 2, s.height / 2));
}

void Autoplay::step(double clock) {
    clock_ = clock;
    if (finished_ || stuck_) return;
    if (task_) {
        if (task_->run(clock)) task_.reset();
        return;
    }
    plan(clock);
    if (!stuck_ && clock - lastProgressClock_ > options_.stuckAfterSeconds) {
        stuck_ = true;
        stuckReason_ = "no progress on " + screen_->name + " (" + lastSignature_ + ")";
        // What the player could see of each button: where it is drawn on top, or what covers it.
        for (MenuItem* item : hostkit::liveControls(screen_->layer.get())) {
            const auto at = hostkit::visiblePoint(item);
            const Point c = windowCentre(item);
            const Node* over = hostkit::topmostAt(c);
            char line[200];
            if (at)
                std::snprintf(line, sizeof line, "; %s pressable at %.0f,%.0f", describe(item).c_str(), at->x, at->y);
            else
                std::snprintf(line, sizeof line, "; %s at %.0f,%.0f covered by %s", describe(item).c_str(), c.x, c.y,
                              over ? describe(over).c_str() : "nothing");
            stuckReason_ += line;
        }
        lb::log("autoplay: stuck: %s", stuckReason_.c_str());
    }
}

void Autoplay::progressMade(const std::string& signature, double clock) {
    if (signature == lastSignature_) return;
    lastSignature_ = signature;
    lastProgressClock_ = clock;
}

void Autoplay::enterScreen(const std::string& name, const Node* layer) {
    const bool sameLayer = screen_->layer.get() == layer;
    if (sameLayer && screen_->name == name) return;
    if (!sameLayer) *screen_ = ScreenState();
    screen_->name = name;
    screen_->layer = const_cast<Node*>(layer);
    screens_.push_back(name);
    enteredClock_ = clock_;
    lb::log("autoplay: screen %s", name.c_str());
    steadyNode_ = nullptr;
    if (name == "character selection" && replayTapped_) {
        replayTapped_ = false;
        ++makeovers_;
        monkeyScreens_.clear();
        picturedScreens_.clear();
        lb::log("autoplay: makeover %d done (rss %ld KB, %zu textures)", makeovers_, residentKilobytes(),
                lb::TextureCache::shared().getTextureCount());
        if (makeovers_ >= options_.makeovers) {
            finished_ = true;
            return;
        }
    }
    if (name == "makeup")
        for (int g = 0; g < 3; ++g) screen_->entrySelections[g] = selectionOf(g);
    if (name == "dress-up")
        for (int c = 0; c < 5; ++c) screen_->entrySelections[c] = dressSelectionOf(c);
    if (options_.monkeyEventsPerScreen > 0 && monkeyScreens_.insert(name).second)
        monkeyLeft_ = options_.monkeyEventsPerScreen;
}

void Autoplay::plan(double clock) {
    lb::Director& director = lb::Director::shared();
    lb::Scene* scene = director.getRunningScene();
    if (!scene || dynamic_cast<lb::TransitionScene*>(scene) || director.getNextScene() ||
        scene->getChildren().empty()) {
        progressMade("between screens", clock);
        return;
    }
    Node* layer = scene->getChildren().front().get();
    const std::string name = screenOf(layer);
    enterScreen(name, layer);
    if (finished_) return;

    if (monkeyLeft_ > 0) {
        monkeyStep();
        progressMade("monkey " + std::to_string(monkeyLeft_), clock);
        return;
    }
    // A screen's picture shows it at rest: the grid slid in, the girl zoomed, the frame spun.
    if (sink_.screenshot && name != "loading" && !picturedScreens_.count(name)) {
        if (!hostkit::settled() && clock - enteredClock_ < kSettleSeconds) {
            progressMade("settling on " + name, clock);
            return;
        }
        pictureScreen();
    }
    if (closePopups()) return;
    if (name == "loading") planLoading();
    else if (name == "play-game") planPlayGame();
    else if (name == "main menu") planMainMenu();
    else if (name == "character selection") planCharacterSelection();
    else if (name == "facial") planFacial();
    else if (name == "makeup") planMakeup();
    else if (name == "dress-up") planDressup();
    else if (name == "final") planFinal();

    std::string signature = name + " goal " + std::to_string(screen_->goal) + " attempt " +
                            std::to_string(screen_->attempts);
    if (auto* soap = dynamic_cast<SoapScene*>(layer))
        signature += " step " + std::to_string(soap->mode) + "/" + std::to_string(soap->maskCount) + "/" +
                     std::to_string(soap->creamCount) + "/" + std::to_string(std::count(
                         std::begin(soap->pimplePopped), std::end(soap->pimplePopped), true));
    progressMade(signature, clock);
}

bool Autoplay::closePopups() {
    Node* layer = screen_->layer.get();
    std::vector<std::pair<const char*, MenuItem*>> open;
    for (const char* rel : kPopupButtons) {
        if (MenuItem* item = findItem(layer, rel)) open.push_back({rel, item});
        else popupTaps_.erase(rel);
    }
    if (open.empty()) return false;
    // The most urgent first, unless it has not closed after a few taps: then what covers it.
    auto pick = std::find_if(open.begin(), open.end(),
                             [this](const auto& o) { return popupTaps_[o.first] < kTapsBeforeTryingAnother; });
    if (pick == open.end()) {
        popupTaps_.clear();
        pick = open.begin();
    }
    tapWhenSteady(pick->second);
    if (task_) ++popupTaps_[pick->first];  // a tap was given (not still waiting for it to settle)
    return true;
}

void Autoplay::planLoading() {
    // The splash moves on by itself (the server's answer or its fall-back timer).
}

void Autoplay::planPlayGame() {
    if (MenuItem* play = findItem(screen_->layer.get(), "CrossPromoX/cpx_scene_play_button.png")) tapWhenSteady(play);
}

void Autoplay::planMainMenu() {
    // On first use the privacy panel comes in: it is accepted (closePopups) before anything else.
    auto* menu = dynamic_cast<MainMenuScene*>(screen_->layer.get());
    if (menu && menu->privacyPolicyLayer && !lb::SettingsStore::shared().getBoolForKey("VelkoPrivacyPolicy", false))
        return;
    // The menu's own opening (which ends in the automatic rate-us offer) is watched to its end.
    if (menu && menu->numberOfRunningActions() > 0) return;
    if (MenuItem* play = findItem(screen_->layer.get(), "0_MainMenuScene/play.png")) tapWhenSteady(play);
}

void Autoplay::planCharacterSelection() {
    // Girls in turn, skipping locked ones; a tap that does not move on tries the next girl.
    lb::Array* girls = GameManager::sharedGameManager()->characterData;
    std::vector<int> open;
    for (int i = 0; i < 3; ++i)
        if (!girls || static_cast<size_t>(i) >= girls->count() || !girls->at<Character>(i)->locked) open.push_back(i);
    if (open.empty()) open = {0, 1, 2};
    const int pick = open[static_cast<size_t>(makeovers_ + screen_->attempts) % open.size()];
    if (MenuItem* girl = findItem(screen_->layer.get(), kGirls[pick])) {
        tapWhenSteady(girl);
        if (!task_) return;
        ++screen_->attempts;
        waitAfterTask(2.0);
    }
}

void Autoplay::planFacial() {
    auto* s = dynamic_cast<SoapScene*>(screen_->layer.get());
    if (!s) return;
    if (s->navButton && s->navButton->isVisible() && tappable(s->navButton)) {
        tapWhenSteady(s->navButton);
        return;
    }
    if (!s->isTouchEnabled()) return;
    const int32_t mode = s->mode;
    auto stillIn = [s, mode] { return s->mode != mode; };
    auto around = [](lb::Node* node, float radius) {
        lb::WeakRef<Node> weak(node);
        Point last = node ? worldCentre(node) : Point();
        return [weak, radius, last](long move) mutable {
            if (Node* n = weak.get()) last = worldCentre(n);
            return Point(last.x + radius * std::cos(move * 0.31f), last.y + radius * std::sin(move * 0.47f));
        };
    };
    const float r = window().width * 0.05f;
    switch (mode) {
        case SoapScene::FacialWash:
        case SoapScene::FacialRinse:
            if (s->shower && grabbable(s->shower)) drag(s->shower, nullptr, around(s->face ? s->face : s->shower, r), stillIn, 600);
            return;
        case SoapScene::FacialMask:
            if (s->maskBrush && grabbable(s->maskBrush)) drag(s->maskBrush, s->brushTip, around(s->mask, r * 0.5f), stillIn, 900);
            return;
        case SoapScene::FacialPimples:
            if (s->pimplePopper && grabbable(s->pimplePopper)) {
                lb::WeakRef<SoapScene> weak(s);
                drag(s->pimplePopper, s->popperTip,
                     [weak](long) {
                         SoapScene* scene = weak.get();
                         for (int i = 0; scene && i < 6; ++i)
                             if (!scene->pimplePopped[i] && scene->pimples[i]) return worldCentre(scene->pimples[i]);
                         return scene && scene->pimplePopper ? worldCentre(scene->pimplePopper) : Point();
                     },
                     stillIn, 1500);
            }
            return;
        case SoapScene::FacialCream:
            if (!s->creamBlob) {
                if (s->creamBottle && tappable(s->creamBottle)) tapWhenSteady(s->creamBottle);
            } else if (onScreen(s->creamBlob)) {
                drag(s->creamBlob, nullptr, around(s->mask, r * 0.5f), stillIn, 900);
            }
            return;
        case SoapScene::FacialSteam:
            if (!screen_->steamStarted && s->steamerButton && onScreen(s->steamerButton)) {
                screen_->steamStarted = true;
                tapWhenSteady(s->steamerButton);
                if (!task_) screen_->steamStarted = false;
            }
            return;
        default:
            return;
    }
}

void Autoplay::planMakeup() {
    auto* s = dynamic_cast<BaseScene*>(screen_->layer.get());
    if (!s) return;
    Player* player = GameManager::sharedGameManager()->player;
    // A painted picture is complete when its brush has shrunk away (the check outlives this
    // call inside the drag, so it holds nothing by reference).
    const void* entry[3] = {screen_->entrySelections[0], screen_->entrySelections[1], screen_->entrySelections[2]};
    lb::WeakRef<Node> weakScene(s);
    auto changed = [entry](int g) { return selectionOf(g) && selectionOf(g) != entry[g]; };
    auto done = [changed, weakScene](int g) {
        if (!changed(g)) return false;
        if (g == 2) return true;
        Sprite* brush = findSprite(weakScene.get(), kMakeupBrushes[g]);
        return !brush || brush->getScale() < 0.05f;
    };
    int goal = 0;
    while (goal < 3 && done(goal)) ++goal;
    if (goal != screen_->goal) {
        screen_->goal = goal;
        screen_->attempts = 0;
    }
    if (goal == 3) {
        if (s->navButton && s->navButton->isVisible() && tappable(s->navButton)) tapWhenSteady(s->navButton);
        return;
    }
    if (goal < 2 && changed(goal)) {
        Sprite* brush = findSprite(s, kMakeupBrushes[goal]);
        if (!brush || !onScreen(brush) || brush->getScale() < 0.9f) return;
        BaseItem* item = goal == 0 ? static_cast<BaseItem*>(player->selectedBlush.get())
                                   : static_cast<BaseItem*>(player->selectedEyeshade.get());
        Sprite* picture = item && item->getInGameImageName() ? findSprite(s, item->getInGameImageName()->getString()) : nullptr;
        lb::WeakRef<Node> target(picture ? static_cast<Node*>(picture) : s->background.get());
        const float r = window().width * 0.03f;
        drag(brush, nullptr,
             [target, r](long move) {
                 const Point c = target.get() ? worldCentre(target.get()) : Point();
                 return Point(c.x + r * std::cos(move * 0.5f), c.y + r * std::sin(move * 0.7f));
             },
             [done, goal] { return done(goal); }, 400);
        return;
    }
    pickFromCategory(s, goal, kMakeupCategories[goal], 0, 1.2);
}

void Autoplay::pickFromCategory(Node* s, int goal, const char* categoryButton, size_t first, double pause) {
    // Open the category, then try its grid's buttons in turn until one is taken (the category
    // opened again every third try, in case the grid went away).
    if (screen_->category != goal || (screen_->attempts > 0 && screen_->attempts % 3 == 0)) {
        if (MenuItem* button = findItem(s, categoryButton)) {
            tapWhenSteady(button);
            if (task_) {
                screen_->category = goal;
                if (screen_->attempts % 3 == 0 && screen_->attempts) ++screen_->attempts;
            }
        }
        return;
    }
    std::vector<MenuItem*> buttons = gridButtons(s);
    if (buttons.empty()) return;
    tapWhenSteady(buttons[(static_cast<size_t>(screen_->attempts) + first) % buttons.size()]);
    if (task_) {
        ++screen_->attempts;
        waitAfterTask(pause);
    }
}

void Autoplay::planDressup() {
    auto* s = dynamic_cast<BaseScene*>(screen_->layer.get());
    if (!s) return;
    int goal = 0;
    while (goal < 5 && dressSelectionOf(goal) && dressSelectionOf(goal) != screen_->entrySelections[goal]) ++goal;
    if (goal != screen_->goal) {
        screen_->goal = goal;
        screen_->attempts = 0;
    }
    if (goal == 5) {
        if (s->navButton && s->navButton->isVisible() && tappable(s->navButton)) tapWhenSteady(s->navButton);
        return;
    }
    // The second button first: the first dress is the one she already wears.
    pickFromCategory(s, goal, kDressupCategories[goal], 1, 0.8);
}

void Autoplay::planFinal() {
    if (MenuItem* replay = findItem(screen_->layer.get(), "4_Dressup scene/Replay.png")) {
        tapWhenSteady(replay);
        if (task_) replayTapped_ = true;
    }
}

void Autoplay::waitAfterTask(double seconds) {
    if (!task_) return;
    auto run = task_->run;
    const double until = clock_ + seconds;
    task_->run = [run, until, done = false](double clock) mutable {
        if (!done) done = run(clock);
        return done && clock >= until;
    };
}

void Autoplay::tapWhenSteady(Node* node) {
    const lb::Rect now = hostkit::windowRect(node);
    if (node == steadyNode_) {
        const lb::Rect& before = steadyRect_;
        const float size = std::max(1.0f, std::min(now.size.width, now.size.height));
        const float moved = std::hypot(now.midX() - before.midX(), now.midY() - before.midY());
        auto growth = [](float a, float b) { return std::fabs(a - b) / std::max(1.0f, std::max(a, b)); };
        const bool steady = moved < kSteadyMove * size && growth(now.size.width, before.size.width) < kSteadyGrowth &&
                            growth(now.size.height, before.size.height) < kSteadyGrowth;
        steadyFrames_ = steady ? steadyFrames_ + 1 : 0;
    } else {
        steadyNode_ = node;
        steadyFrames_ = 0;
    }
    steadyRect_ = now;
    if (steadyFrames_ >= kSteadyFrames) tap(node);
}

void Autoplay::pictureScreen() {
    if (!sink_.screenshot || monkeyLeft_ > 0 || !picturedScreens_.insert(screen_->name).second) return;
    std::string name = screen_->name;
    std::replace(name.begin(), name.end(), ' ', '-');
    char prefix[8];
    std::snprintf(prefix, sizeof prefix, "%02zu-", picturedScreens_.size());
    sink_.screenshot(prefix + name);
}

void Autoplay::tap(Node* node) {
    pictureScreen();
    steadyNode_ = nullptr;
    const Point at = hostkit::visiblePoint(node).value_or(windowCentre(node));
    const double speed = std::max(1, options_.speed);
    lb::log("autoplay: tap %s at %.0f,%.0f", describe(node).c_str(), at.x, at.y);
    const double start = clock_;
    task_.reset(new Task{[this, at, start, speed, phase = 0](double clock) mutable {
        switch (phase) {
            case 0:
                sink_.touchBegin(0, at.x, at.y);
                phase = 1;
                return false;
            case 1:
                if (clock - start < kTapSeconds / speed) return false;
                sink_.touchEnd(0, at.x, at.y);
                phase = 2;
                return false;
            default:
                return clock - start >= kTapSeconds / speed + kThinkSeconds / speed;
        }
    }});
}

void Autoplay::drag(Node* tool, Node* tip, std::function<Point(long)> target, std::function<bool()> done,
                    long maxMoves) {
    pictureScreen();
    lb::WeakRef<Node> weakTool(tool), weakTip(tip);
    const bool hasTip = tip != nullptr;
    const float stepPx = std::max(4.0f, window().width / 40);
    const std::string what = describe(tool);
    const int movesPerFrame = std::max(1, options_.speed);
    task_.reset(new Task{[this, weakTool, weakTip, hasTip, target, done, maxMoves, stepPx, what, movesPerFrame,
                          phase = 0, moves = 0L, lost = 0, finger = Point(), endedAt = 0.0](double clock) mutable {
        if (phase == 0) {
            Node* tool = weakTool.get();
            if (!tool) return true;
            if (!grabPoint(tool, finger)) finger = windowCentre(tool);
            sink_.touchBegin(0, finger.x, finger.y);
            phase = 1;
            return false;
        }
        for (int m = 0; phase == 1 && m < movesPerFrame; ++m) {
            Node* tool = weakTool.get();
            // A tool held back at the edge of its bounds no longer follows the finger: let go and
            // pick it up again where it is.
            if (tool && tool->getParent()) {
                const Point anchor = toWindow(tool->getParent()->convertToWorldSpace(tool->getPosition()));
                const lb::Size size = tool->getContentSize();
                const float reach = std::max(size.width, size.height) * std::fabs(tool->getScale()) / 2 + stepPx;
                lost = std::hypot(finger.x - anchor.x, finger.y - anchor.y) > reach ? lost + 1 : 0;
            }
            if (!tool || done() || moves >= maxMoves || lost > 8) {
                sink_.touchEnd(0, finger.x, finger.y);
                lb::log("autoplay: dragged %s, %ld moves", what.c_str(), moves);
                phase = 2;
                endedAt = clock;
                return false;
            }
            // Where the finger must be for the tip to sit on the target: the tool follows the
            // finger with its anchor, so the tip's offset from the anchor is kept.
            Point goal = toWindow(target(moves));
            Node* tipNode = weakTip.get();
            if (hasTip && tipNode && tool->getParent()) {
                const Point anchor = toWindow(tool->getParent()->convertToWorldSpace(tool->getPosition()));
                const Point tipAt = windowCentre(tipNode);
                goal = Point(goal.x - (tipAt.x - anchor.x), goal.y - (tipAt.y - anchor.y));
            }
            const float dx = goal.x - finger.x, dy = goal.y - finger.y;
            const float length = std::sqrt(dx * dx + dy * dy);
            finger = length > stepPx ? Point(finger.x + dx / length * stepPx, finger.y + dy / length * stepPx) : goal;
            sink_.touchMove(0, finger.x, finger.y);
            ++moves;
        }
        if (phase == 1) return false;
        return clock - endedAt >= kThinkSeconds / movesPerFrame;
    }});
}

void Autoplay::monkeyStep() {
    const lb::Size w = window();
    std::uniform_real_distribution<float> x(0, w.width), y(0, w.height);
    std::uniform_int_distribution<int> kind(0, 99), moves(1, 8);
    auto avoided = [&](const Point& p) {
        bool hit = false;
        Node* layer = screen_->layer.get();
        walk(layer, [&](Node* n) {
            auto* item = dynamic_cast<MenuItem*>(n);
            if (!item || hit || !shown(item)) return;
            for (const char* rel : kMonkeyAvoids) {
                if (!pathIs(texturePath(item), rel)) continue;
                const lb::Size s = item->getContentSize();
                const Point a = windowPoint(item, Point(0, 0)), b = windowPoint(item, Point(s.width, s.height));
                const float pad = 4;
                if (p.x >= std::min(a.x, b.x) - pad && p.x <= std::max(a.x, b.x) + pad &&
                    p.y >= std::min(a.y, b.y) - pad && p.y <= std::max(a.y, b.y) + pad)
                    hit = true;
            }
        });
        return hit;
    };
    for (int i = 0; i < options_.monkeyEventsPerFrame && monkeyLeft_ > 0; ++i, --monkeyLeft_, ++monkeySent_) {
        // An event may have taken the screen away (a button that leaves at once).
        if (!screen_->layer.get()) break;
        const int k = kind(random_);
        if (k < 8) {
            sink_.key(kBackKey);
        } else if (k < 14) {
            // The menu key ends the program at once on the splash, play-game and main-menu
            // screens (by design, like the exit dialog's yes): there it is left out.
            const std::string& n = screen_->name;
            if (n == "loading" || n == "play-game" || n == "main menu") {
                ++monkeyLeft_, --monkeySent_;
                continue;
            }
            sink_.key(kMenuKey);
        } else if (k < 70) {
            const Point p(x(random_), y(random_));
            if (avoided(p)) {
                ++monkeyLeft_, --monkeySent_;
                continue;
            }
            sink_.touchBegin(0, p.x, p.y);
            sink_.touchEnd(0, p.x, p.y);
        } else {
            Point p(x(random_), y(random_));
            if (avoided(p)) {
                ++monkeyLeft_, --monkeySent_;
                continue;
            }
            sink_.touchBegin(0, p.x, p.y);
            const int n = moves(random_);
            for (int m = 0; m < n; ++m) {
                const Point next(std::clamp(p.x + x(random_) / 4 - w.width / 8, 0.0f, w.width),
                                 std::clamp(p.y + y(random_) / 4 - w.height / 8, 0.0f, w.height));
                if (avoided(next)) continue;  // a menu follows the finger: never over "yes"
                p = next;
                sink_.touchMove(0, p.x, p.y);
            }
            sink_.touchEnd(0, p.x, p.y);
        }
        // One event a frame may end the screen (a button that leaves): look again next frame.
        if (lb::Director::shared().getNextScene()) {
            --monkeyLeft_, ++monkeySent_;
            break;
        }
    }
}

}  // namespace hostkit
