// The library's entries from the host: the VM hand-over when the library is loaded, and the
// drawing surface's creation.
#include "AppDelegate.h"
#include "engine/Director.h"
#include "engine/HostEntry.h"
#include "engine/JniHost.h"
#include "engine/NotificationCenter.h"
#include "engine/TextureCache.h"

namespace {

// Creates the application object (once per process; never destroyed) and runs it, which
// finishes the launch.
void startApplication() {
    static AppDelegate* application = new AppDelegate();
    application->run();
}

}  // namespace

void lacebloomSurfaceCreated(int width, int height) {
    lb::Director& director = lb::Director::shared();
    if (!director.hasView()) {
        director.setFrameSize(static_cast<float>(width), static_cast<float>(height));
        startApplication();
        return;
    }
    // The process survived but the rendering context was lost: restore the graphics state. The
    // renderer keeps no shader programs, primitive-drawing state or GL state cache of its own, so
    // the textures are all there is to bring back.
    lb::TextureCache::shared().reloadAllTextures();
    lb::NotificationCenter::shared().postNotification("event_come_to_foreground", nullptr);
    director.setDefaultValues();
}

#ifdef LACEBLOOM_HAVE_JNI
extern "C" JNIEXPORT jint JNICALL JNI_OnLoad(JavaVM* vm, void* reserved) {
    (void)reserved;
    lb::jni::onLoad(vm);
    return JNI_VERSION_1_4;
}
#endif
