/*
 * Remembers the most recently constructed application for shared() and turns the outcome of its
 * launch into an exit code.
 */
#include "engine/Application.h"

namespace lb {
namespace {
Application* gApplication = nullptr;
}  // namespace

Application::Application() { gApplication = this; }

Application::~Application() {
    if (gApplication == this) gApplication = nullptr;
}

Application* Application::shared() { return gApplication; }

int Application::run() { return applicationDidFinishLaunching() ? 0 : 1; }

}  // namespace lb
