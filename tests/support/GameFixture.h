#pragma once

#include <string>
#include <vector>

#include "engine/Director.h"
#include "engine/FileUtils.h"
#include "engine/HostRegistry.h"
#include "engine/Scene.h"
#include "engine/TransitionScene.h"
#include "support/EngineFixture.h"

namespace lbtest {

// An engine fixture with the game's resources, the in-process host's recorder emptied and
// helpers to read what the game told the host.
class GameFixture : public EngineFixture {
protected:
    void SetUp() override {
        EngineFixture::SetUp();
        lb::FileUtils::shared().setResourceRoot(LACEBLOOM_RESOURCE_ROOT);
        lb::FileUtils::shared().setResourceDirectory("Images");
        lb::host::HostRegistry::shared().clearCalls();
    }

    // The arguments of every recorded call of a host method, joined with '|'.
    static std::vector<std::string> hostCalls(const std::string& method) {
        std::vector<std::string> out;
        for (const auto& call : lb::host::HostRegistry::shared().callsOf(method)) {
            std::string line;
            for (size_t i = 0; i < call.args.size(); ++i) {
                if (i) line += "|";
                const auto& a = call.args[i];
                line += a.kind() == lb::host::HostArg::Kind::String ? a.text()
                                                                   : std::to_string(a.integer());
            }
            out.push_back(line);
        }
        return out;
    }
    static std::vector<std::string> analyticsEvents() { return hostCalls("GASendEvent"); }

    // The first child of `parent` that is a T, or null.
    template <class T>
    static T* childOf(lb::Node* parent) {
        for (const auto& c : parent->getChildren())
            if (auto* t = dynamic_cast<T*>(c.get())) return t;
        return nullptr;
    }
    // The T layer of the running scene, or of the scene a transition is heading for.
    template <class T>
    static T* runningLayer() {
        lb::Scene* s = lb::Director::shared().getRunningScene();
        if (auto* t = dynamic_cast<lb::TransitionScene*>(s)) s = t->getInScene();
        return s ? childOf<T>(s) : nullptr;
    }
};

}  // namespace lbtest
