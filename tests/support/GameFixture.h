#pragma once

#include <string>
#include <vector>

#include "engine/FileUtils.h"
#include "engine/HostRegistry.h"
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
};

}  // namespace lbtest
