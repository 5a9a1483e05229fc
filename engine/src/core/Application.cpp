#include "engine/Application.h"

#include <cstdlib>  // defines __GLIBC__ where the C library is glibc
#if defined(__GLIBC__)
#include <malloc.h>
#endif

namespace lb {
namespace {
Application* gApplication = nullptr;

// Pictures are large buffers that come and go with every screen. glibc raises its threshold for
// giving such a buffer its own mapping each time one is freed, and then keeps the later ones in
// a heap that fragments and does not shrink: peak memory grew by about 10 MB over a makeover.
// A fixed threshold gives each one back when it goes.
// Set as the library is loaded, before anything large is allocated.
#if defined(__GLIBC__)
const bool kLargeBuffersApart = mallopt(M_MMAP_THRESHOLD, 128 * 1024) == 1;
#endif
}  // namespace

Application::Application() { gApplication = this; }

Application::~Application() {
    if (gApplication == this) gApplication = nullptr;
}

Application* Application::shared() { return gApplication; }

int Application::run() { return applicationDidFinishLaunching() ? 0 : 1; }

}  // namespace lb
