// For the page's tests and tools: where the facial screen's tools and the girl's face are, read
// from the live scene graph, so that a test can drag a tool by real touch events as a child
// would. Positions are canvas pixels (the drawing buffer's), origin top-left.
#include <emscripten.h>

#include <cstdio>
#include <string>

#include "Autoplay.h"
#include "SoapScene.h"
#include "engine/Director.h"
#include "engine/Scene.h"

namespace {

std::string place(const char* name, const lb::Node* node) {
    if (!node || !node->isVisible()) return std::string("\"") + name + "\":null";
    const lb::Point c = hostkit::Autoplay::windowCentre(node);
    char text[128];
    std::snprintf(text, sizeof text, "\"%s\":{\"x\":%.1f,\"y\":%.1f}", name, c.x, c.y);
    return text;
}

}  // namespace

extern "C" {

// {"mode": the facial step (22 wash, 33 mask, 34 rinse, 44 pimples, 55 cream, 66 steam),
//  "shower": {"x", "y"} or null, "face": {"x", "y"} or null}; null off the facial screen.
EMSCRIPTEN_KEEPALIVE const char* lacebloom_facial_state() {
    static std::string json;
    json = "null";
    if (hostkit::Autoplay::currentScreen() != "facial") return json.c_str();
    lb::Scene* scene = lb::Director::shared().getRunningScene();
    auto* soap = scene ? dynamic_cast<SoapScene*>(scene->getChildren().front().get()) : nullptr;
    if (!soap) return json.c_str();
    json = "{\"mode\":" + std::to_string(soap->mode) + "," + place("shower", soap->shower.get()) + "," +
           place("face", soap->face.get()) + "}";
    return json.c_str();
}

}  // extern "C"
