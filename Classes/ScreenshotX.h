#pragma once

// Saving the current screen to the device's gallery; the host captures the picture.
class ScreenshotX {
public:
    // The width and height are accepted for the callers' sake; only the name goes to the host.
    static void saveScreenshotToGallery(const char* imageName, int width, int height);
};
