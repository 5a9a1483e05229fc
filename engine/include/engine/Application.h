#pragma once

namespace lb {

// The game's application object: one per process, told when the game has launched and when it
// goes to and comes back from the background.
class Application {
public:
    Application();
    virtual ~Application();
    static Application* shared();

    // Runs once, when the application starts; returns true on success.
    virtual bool applicationDidFinishLaunching() = 0;
    virtual void applicationDidEnterBackground() = 0;
    virtual void applicationWillEnterForeground() = 0;

    // Starts the application (calls applicationDidFinishLaunching).
    int run();
};

}  // namespace lb
