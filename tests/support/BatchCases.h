// Frames of a few pictures and fills that the SDL renderer may send to SDL in fewer calls (draws
// of one texture, blend mode and clip held together), and how many calls each takes; for its
// tests on the software renderer and on GL. Window 120 x 80 points, y up.
#pragma once

#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <functional>
#include <vector>

#include "engine/Geometry.h"
#include "engine/Image.h"
#include "engine/Renderer.h"
#include "engine/Texture2D.h"
#include "sdl/SdlRenderer.h"

namespace lbtest {

struct BatchStep {
    enum Kind { Picture, Fill, Clip, Unclip } kind = Picture;
    lb::Rect at;  // Clip: the clip
    int picture = 0;  // which of the two pictures
    lb::Color4B colour = lb::Color4B(255, 255, 255, 255);
    lb::BlendMode blend = lb::BlendMode::Alpha;
    float turn = 0;  // degrees, about its centre
    bool mirrored = false;
};

struct BatchCase {
    const char* name;
    std::vector<BatchStep> steps;
    unsigned long calls;  // SDL draw calls when held in batches
    // On the software renderer, when not the same: there a picture scaled or mirrored is drawn
    // from a copy of its own at that size (another texture), held like any other where GL draws
    // a mirrored one at once; and turned ones are drawn at once.
    unsigned long softwareCalls = 0;
};

inline BatchStep picture(int which, lb::Rect at) {
    BatchStep s;
    s.picture = which;
    s.at = at;
    return s;
}
inline BatchStep fill(lb::Rect at, lb::Color4B c) {
    BatchStep s;
    s.kind = BatchStep::Fill;
    s.at = at;
    s.colour = c;
    return s;
}
inline BatchStep clip(lb::Rect at) {
    BatchStep s;
    s.kind = BatchStep::Clip;
    s.at = at;
    return s;
}
inline BatchStep unclip() {
    BatchStep s;
    s.kind = BatchStep::Unclip;
    return s;
}
template <class F>
BatchStep with(BatchStep s, F change) {
    change(s);
    return s;
}

inline std::vector<BatchCase> batchCases() {
    using R = lb::Rect;
    const auto additive = [](BatchStep& s) { s.blend = lb::BlendMode::Additive; };
    const auto faded = [](BatchStep& s) { s.colour = lb::Color4B(255, 255, 255, 128); };
    const auto turned = [](BatchStep& s) { s.turn = 30; };
    const auto mirrored = [](BatchStep& s) { s.mirrored = true; };
    return {
        {"one picture twice", {picture(0, R(10, 10, 20, 20)), picture(0, R(60, 10, 20, 20))}, 1},
        {"one picture over itself, between pixels",
         {picture(1, R(10.65f, 11.65f, 37.5f, 37.5f)), picture(1, R(29.45f, 11.65f, 37.5f, 37.5f)),
          picture(1, R(15.05f, 30.85f, 37.5f, 37.5f)), with(picture(1, R(40.3f, 20.7f, 45.3f, 41.1f)), faded)},
         1, 2},
        {"another picture between, over neither",
         {picture(0, R(10, 10, 20, 20)), picture(1, R(40, 40, 20, 20)), picture(0, R(80, 10, 20, 20))}, 2},
        {"another picture between, under the second",
         {picture(0, R(10, 10, 20, 20)), picture(1, R(55, 5, 20, 20)), picture(0, R(60, 10, 20, 20))}, 3},
        {"another blend between, under the second",
         {picture(0, R(10, 10, 30, 30)), with(picture(0, R(30, 20, 30, 30)), additive),
          picture(0, R(50, 30, 30, 30))},
         3},
        {"another blend between, apart",
         {picture(0, R(10, 10, 20, 20)), with(picture(0, R(40, 40, 20, 20)), additive),
          picture(0, R(80, 10, 20, 20))},
         2},
        {"faded over itself", {picture(0, R(10, 10, 30, 30)), with(picture(0, R(20, 20, 30, 30)), faded)}, 2},
        {"a clip between",
         {picture(0, R(10, 10, 20, 20)), clip(R(40, 0, 40, 80)), picture(0, R(70, 10, 20, 20)), unclip(),
          picture(0, R(90, 50, 20, 20))},
         2},
        {"a clip between, under the second",
         {picture(0, R(10, 10, 20, 20)), clip(R(40, 0, 40, 80)), picture(0, R(50, 10, 40, 40)), unclip(),
          picture(0, R(70, 20, 20, 20))},
         3},
        {"fills of two colours",
         {fill(R(10, 10, 20, 20), lb::Color4B(255, 0, 0, 255)), fill(R(40, 10, 20, 20), lb::Color4B(0, 255, 0, 255))},
         1},
        {"a fill between, under the second",
         {picture(1, R(10, 10, 20, 20)), fill(R(50, 10, 30, 30), lb::Color4B(0, 255, 0, 128)),
          picture(1, R(60, 20, 20, 20))},
         3},
        {"turned and upright", {picture(1, R(10, 10, 16, 16)), with(picture(1, R(60, 30, 24, 24)), turned)}, 1, 2},
        {"turned ones over each other",
         {with(picture(1, R(10, 10, 30, 30)), turned), picture(0, R(20, 20, 30, 30)),
          with(picture(1, R(30, 25, 30, 30)), turned)},
         3},
        {"mirrored between", {picture(0, R(10, 10, 20, 20)), with(picture(0, R(40, 40, 20, 20)), mirrored),
                              picture(0, R(80, 10, 20, 20))},
         3, 2},
    };
}

// Two 16 x 16 pictures: an opaque gradient, and a yellow one whose alpha runs across it.
inline std::vector<lb::Texture2D*> batchPictures() {
    std::vector<lb::Texture2D*> out;
    for (int which = 0; which < 2; ++which) {
        std::vector<uint8_t> rgba(16 * 16 * 4);
        for (int y = 0; y < 16; ++y)
            for (int x = 0; x < 16; ++x) {
                uint8_t* p = &rgba[static_cast<size_t>(y * 16 + x) * 4];
                if (which == 0) p[0] = uint8_t(x * 16), p[1] = uint8_t(y * 16), p[2] = 200, p[3] = 255;
                else p[0] = 255, p[1] = 230, p[2] = 0, p[3] = uint8_t(60 + x * 12);
            }
        lb::Image* image = lb::Image::create();
        EXPECT_TRUE(image->initWithRawData(rgba.data(), 16, 16));
        lb::Texture2D* t = lb::Texture2D::createWithImage(image);
        t->retain();
        out.push_back(t);
    }
    return out;
}

// Draws the steps as one frame and reads it back; `beforeTheEnd` runs after the last draw,
// before the frame ends.
inline std::vector<uint8_t> drawBatchFrame(lb::Renderer& r, const std::vector<lb::Texture2D*>& pictures,
                                           const std::vector<BatchStep>& steps,
                                           const std::function<void()>& beforeTheEnd = {}) {
    r.beginFrame(lb::Color4B(0, 0, 0, 255));
    for (const BatchStep& s : steps) {
        if (s.kind == BatchStep::Clip) {
            r.pushClip(s.at);
            continue;
        }
        if (s.kind == BatchStep::Unclip) {
            r.popClip();
            continue;
        }
        const float cx = (s.at.minX() + s.at.maxX()) / 2, cy = (s.at.minY() + s.at.maxY()) / 2;
        const float c = std::cos(s.turn * 3.14159265f / 180), n = std::sin(s.turn * 3.14159265f / 180);
        auto corner = [&](float x, float y, float u, float v) {
            lb::Vertex out;
            const float dx = x - cx, dy = y - cy;
            out.x = cx + dx * c - dy * n;
            out.y = cy + dx * n + dy * c;
            out.u = s.mirrored ? 1 - u : u;
            out.v = v;
            out.color = s.colour;
            return out;
        };
        const lb::Vertex bl = corner(s.at.minX(), s.at.minY(), 0, 1), br = corner(s.at.maxX(), s.at.minY(), 1, 1),
                         tr = corner(s.at.maxX(), s.at.maxY(), 1, 0), tl = corner(s.at.minX(), s.at.maxY(), 0, 0);
        const lb::Vertex quad[6] = {bl, br, tr, bl, tr, tl};
        r.drawTriangles(s.kind == BatchStep::Fill ? nullptr : pictures[static_cast<size_t>(s.picture)], quad, 6, s.blend);
    }
    if (beforeTheEnd) beforeTheEnd();
    r.endFrame();
    int w = 0, h = 0;
    std::vector<uint8_t> rgba;
    EXPECT_TRUE(r.readPixels(w, h, rgba));
    return rgba;
}

// Each case drawn held in batches and drawn at once: the calls it takes, and the very same
// pixels both ways.
inline void checkBatchCases(lb::detail::SdlRenderer& r, bool software) {
    const std::vector<lb::Texture2D*> pictures = batchPictures();
    for (const BatchCase& c : batchCases()) {
        SCOPED_TRACE(c.name);
        // Twice each way: what the renderer learns of a picture in its first frame (a scaled
        // copy, on the software renderer) is in use by the second.
        r.setBatching(false);
        drawBatchFrame(r, pictures, c.steps);
        const std::vector<uint8_t> direct = drawBatchFrame(r, pictures, c.steps);
        const unsigned long directCalls = r.drawCalls();
        r.setBatching(true);
        drawBatchFrame(r, pictures, c.steps);
        const std::vector<uint8_t> held = drawBatchFrame(r, pictures, c.steps);
        EXPECT_EQ(r.drawCalls(), software && c.softwareCalls ? c.softwareCalls : c.calls);
        EXPECT_LE(c.calls, directCalls);
        ASSERT_EQ(held.size(), direct.size());
        size_t differing = 0, first = held.size();
        for (size_t i = 0; i < held.size(); ++i)
            if (held[i] != direct[i]) {
                ++differing;
                first = std::min(first, i);
            }
        EXPECT_EQ(differing, 0u) << "first at pixel " << first / 4 % 120 << "," << first / 4 / 120;
        // Something was drawn at all.
        size_t lit = 0;
        for (size_t i = 0; i < held.size(); i += 4) lit += held[i] + held[i + 1] + held[i + 2] > 0;
        EXPECT_GT(lit, 200u);
    }
    for (lb::Texture2D* t : pictures) t->release();
}

}  // namespace lbtest
