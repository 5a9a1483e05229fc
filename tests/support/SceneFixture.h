#pragma once

#include <cmath>
#include <string>
#include <vector>

#include "engine/Array.h"
#include "engine/Director.h"
#include "engine/Menu.h"
#include "engine/Scene.h"
#include "engine/TextureCache.h"
#include "support/GameFixture.h"

#include "BaseItem.h"
#include "GameManager.h"
#include "ScreenLayout.h"

namespace lbtest {

// Plays a game screen headless: the game's resources and content scale, a fresh makeover
// (girl one, nothing applied), the catalogue's locks restored after the test, and touches
// aimed at nodes through their window positions.
class SceneFixture : public GameFixture {
protected:
    void SetUp() override {
        GameFixture::SetUp();
        lb::Director::shared().setContentScaleFactor(ScreenLayout::contentScaleFor(lb::Size(width_, height_)));
        GameManager* game = GameManager::sharedGameManager();
        for (lb::Array* items : catalogue())
            for (size_t i = 0; i < items->count(); ++i) savedLocks_.push_back(items->at<BaseItem>(i)->locked);
        Player* p = game->player;
        saved_ = Saved{p->selectedCharacter, p->selectedBlush, p->selectedEyeshade, p->selectedLipstick,
                       p->selectedDress,     p->selectedPurse, p->selectedShoes,    p->selectedHair,
                       p->selectedVeil};
        p->selectedCharacter = game->characterData->at<Character>(0);
        p->selectedBlush.reset(), p->selectedEyeshade.reset(), p->selectedLipstick.reset();
        p->selectedDress.reset(), p->selectedPurse.reset(), p->selectedShoes.reset();
        p->selectedHair.reset(), p->selectedVeil.reset();
    }
    void TearDown() override {
        // A test may end with the finger down; the dispatcher outlives the test and would
        // ignore the next test's first touch as a duplicate.
        touchUp(0, 0);
        size_t k = 0;
        for (lb::Array* items : catalogue())
            for (size_t i = 0; i < items->count() && k < savedLocks_.size(); ++i)
                items->at<BaseItem>(i)->locked = savedLocks_[k++];
        Player* p = GameManager::sharedGameManager()->player;
        p->selectedCharacter = saved_.character;
        p->selectedBlush = saved_.blush, p->selectedEyeshade = saved_.eyeshade, p->selectedLipstick = saved_.lipstick;
        p->selectedDress = saved_.dress, p->selectedPurse = saved_.purse, p->selectedShoes = saved_.shoes;
        p->selectedHair = saved_.hair, p->selectedVeil = saved_.veil;
        saved_ = Saved{};
        lb::TextureCache::shared().removeAllTextures();
        GameFixture::TearDown();
    }

    static std::vector<lb::Array*> catalogue() {
        GameManager* g = GameManager::sharedGameManager();
        return {g->characterData, g->blushesData, g->eyeshadesData, g->lipsticksData, g->dressData,
                g->hairData,      g->purseData,   g->shoesData,     g->veilsFrontData};
    }

    // Runs a new scene made by make() and returns its layer (the scene's only child).
    template <class Layer, class Make>
    Layer* start(Make make) {
        lb::Scene* scene = make();
        lb::Director::shared().runWithScene(scene);
        frame();
        return running<Layer>();
    }
    // The layer of the running scene when it is a Layer, else null.
    template <class Layer>
    static Layer* running() {
        lb::Scene* scene = lb::Director::shared().getRunningScene();
        if (!scene || scene->getChildren().empty()) return nullptr;
        return dynamic_cast<Layer*>(scene->getChildren().front().get());
    }

    // Host pixels (origin top-left) of a point in a node's space.
    lb::Point host(const lb::Node* node, const lb::Point& local) const {
        const lb::Point w = node->convertToWorldSpace(local);
        return lb::Point(w.x, height_ - w.y);
    }
    lb::Point hostCentre(const lb::Node* node) const {
        const lb::Size s = node->getContentSize();
        return host(node, lb::Point(s.width / 2, s.height / 2));
    }
    // A point of a node's parent space (where the node's position lives), in host pixels.
    lb::Point hostInParent(const lb::Node* node, const lb::Point& inParent) const {
        return host(node->getParent(), inParent);
    }

    // The menu item placed at `where` (in the parent's space) in any menu that is a child of
    // `parent`, or null.
    static lb::MenuItem* menuItemAt(const lb::Node* parent, const lb::Point& where) {
        for (const auto& child : parent->getChildren()) {
            if (!dynamic_cast<lb::Menu*>(child.get())) continue;
            for (const auto& item : child->getChildren()) {
                auto* menuItem = dynamic_cast<lb::MenuItem*>(item.get());
                const lb::Point p = item->getPosition();
                if (menuItem && std::abs(p.x - where.x) < 0.01f && std::abs(p.y - where.y) < 0.01f) return menuItem;
            }
        }
        return nullptr;
    }

    void down(const lb::Point& h) { touchDown(h.x, h.y); }
    void move(const lb::Point& h) { touchMove(h.x, h.y); }
    void up(const lb::Point& h) { touchUp(h.x, h.y); }
    void tapAt(const lb::Point& h) { tap(h.x, h.y); }
    void tapNode(const lb::Node* node) { tapAt(hostCentre(node)); }

    // Every recorded host call as "method(arg|arg)", in order, for the given method names.
    static std::vector<std::string> callsIn(const std::vector<std::string>& methods) {
        std::vector<std::string> out;
        for (const auto& call : lb::host::HostRegistry::shared().calls()) {
            bool wanted = false;
            for (const auto& m : methods) wanted = wanted || m == call.method;
            if (!wanted) continue;
            std::string line = call.method + "(";
            for (size_t i = 0; i < call.args.size(); ++i) {
                if (i) line += "|";
                const auto& a = call.args[i];
                line += a.kind() == lb::host::HostArg::Kind::String ? a.text() : std::to_string(a.integer());
            }
            out.push_back(line + ")");
        }
        return out;
    }

    std::vector<bool> savedLocks_;
    // The shared player as the test found it (other suites expect the launch defaults).
    struct Saved {
        Character* character = nullptr;
        lb::Ref<Blush> blush;
        lb::Ref<Eyeshade> eyeshade;
        lb::Ref<Lipstick> lipstick;
        lb::Ref<Dress> dress;
        lb::Ref<Purse> purse;
        lb::Ref<Shoes> shoes;
        lb::Ref<Hair> hair;
        lb::Ref<VeilsFront> veil;
    } saved_;
};

}  // namespace lbtest
