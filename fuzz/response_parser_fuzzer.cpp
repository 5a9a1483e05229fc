// libFuzzer target for the game-services answer parser: the first byte picks the path (a saved
// answer for scope 0, 1 or 2, or a live answer), the rest is the document. A checking delegate
// verifies what comes out; the saved answer is removed after every input so runs stay
// independent.
#include <unistd.h>

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>

#include "CrossPromo.h"
#include "FileOperation.h"
#include "NetworkAdObj.h"
#include "VelkoHTTPServiceX.h"
#include "VelkoServiceDelegate.h"
#include "engine/Array.h"
#include "engine/Dictionary.h"
#include "engine/FileUtils.h"

namespace {

class CheckingDelegate : public VelkoServiceDelegate {
  public:
    void onCrossPromoResponse(lb::Array* list, bool) override {
        if (!list) abort();  // the list is never null
        for (size_t i = 0; i < list->count(); ++i) {
            auto* game = dynamic_cast<CrossPromo*>(list->objectAtIndex(i));
            if (!game) abort();
            if (i > 0 && list->at<CrossPromo>(i - 1)->getPriority() > game->getPriority()) abort();
            // The icon must land in the writable folder itself.
            const std::string& path = game->getLocalImagePath();
            const std::string folder = lb::FileUtils::shared().getWritablePath();
            if (path.compare(0, folder.size(), folder) != 0) abort();
            if (path.find('/', folder.size()) != std::string::npos) abort();
        }
    }
    void onAdMediationResponse(lb::Dictionary* dictionary) override {
        if (!dictionary) return;
        for (const std::string& tag : dictionary->allKeys()) {
            auto* list = dynamic_cast<lb::Array*>(dictionary->objectForKey(tag));
            if (!list) abort();
            for (size_t j = 0; j < list->count(); ++j) {
                auto* network = dynamic_cast<NetworkAdObj*>(list->objectAtIndex(j));
                if (!network || network->getAdID() != static_cast<int>(j)) abort();
            }
        }
    }
};

CheckingDelegate delegate;

void setUpOnce() {
    static bool done = false;
    if (done) return;
    done = true;
    char folder[] = "/tmp/lacebloom-fuzz-XXXXXX";
    if (!mkdtemp(folder)) abort();
    lb::FileUtils::shared().setWritablePath(folder);
    const char* root = getenv("LACEBLOOM_RESOURCE_ROOT");
    lb::FileUtils::shared().setResourceRoot(root ? root : LACEBLOOM_SOURCE_ROOT);
    lb::FileUtils::shared().setResourceDirectory("Images");
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    setUpOnce();
    if (size < 1) return 0;
    const int mode = data[0] % 4;
    const std::string text(reinterpret_cast<const char*>(data + 1), size - 1);
    const long objectsBefore = lb::Object::liveObjects();
    {
        lb::Ref<VelkoHTTPServiceX> service = VelkoHTTPServiceX::create();
        service->setDelagate(&delegate);
        if (mode == 3) {
            service->handleGameImplementationBody(text);
        } else {
            service->parseResponseFromFile(text.c_str(), mode);
        }
    }
    lb::AutoreleasePool::shared().drain();
    // Every engine object the parse made must be gone again (no retain cycles, no strays).
    if (lb::Object::liveObjects() != objectsBefore) abort();
    unlink(FileOperation::cachePath().c_str());
    return 0;
}
