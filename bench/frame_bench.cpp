// Frame cost (update + draw) of a busy screen on the headless software renderer, beside the
// cost of drawing the very same quads with bare SDL calls in the same run, naive and optimised
// (BareReplay.h), in alternating order: the limit of the backend. Counters: engine_ms, naive_ms,
// opt_ms per frame (mean), ratio_naive and ratio_opt = engine / bare.
#include <SDL.h>
#include <benchmark/benchmark.h>

#include <chrono>
#include <cmath>
#include <cstdlib>
#include <memory>
#include <vector>

#include "engine/Director.h"
#include "engine/Display.h"
#include "engine/Image.h"
#include "engine/IntervalActions.h"
#include "engine/ParticleSystem.h"
#include "engine/Scene.h"
#include "engine/Sprite.h"
#include "engine/Texture2D.h"
#include "engine/TextureCache.h"
#include "BareReplay.h"

using namespace lb;

namespace {

// The shape comes from alpha alone. Each pixel gets the same pale pink, and its distance from the
// centre, measured in radii, decides how opaque it is.
Texture2D* discTexture(int size) {
    std::vector<uint8_t> rgba(static_cast<size_t>(size) * size * 4);
    const float r = size / 2.0f;
    for (int y = 0; y < size; ++y)
        for (int x = 0; x < size; ++x) {
            // Adding 0.5f measures from the pixel's centre, which keeps the disc symmetric: at
            // size 128, columns 0 and 127 both lie 63.5 from the middle.
            const float d = std::hypot(x + 0.5f - r, y + 0.5f - r) / r;
            uint8_t* p = &rgba[(static_cast<size_t>(y) * size + x) * 4];
            p[0] = 255, p[1] = 220, p[2] = 230;
            // The outer third of the radius fades out. At d = 0.5 the factor 1.5 is capped to 1
            // and alpha is 255; at d = 0.9 it is 0.3 and alpha is about 76. The corners have d
            // above 1, where the formula would turn negative and not fit a byte, so they are set
            // to 0 directly.
            p[3] = static_cast<uint8_t>(d >= 1 ? 0 : 255 * std::min(1.0f, (1 - d) * 3));
        }
    Image* image = Image::create();
    image->initWithRawData(rgba.data(), size, size);
    return Texture2D::createWithImage(image);
}

// 200 rotated, scaled, tinted sprites with actions and two particle systems of 150 particles.
Scene* busyScene(float w, float h) {
    Scene* scene = Scene::create();
    Texture2D* disc = discTexture(128);
    unsigned seed = 7;
    // A small linear congruential generator with a fixed seed, so repeated runs get the same scene
    // to draw. It returns 0 to 1 inclusive, from bits 8 to 23 of the state, because the lowest
    // bits of such a generator repeat after very few steps. An added or removed call shifts every
    // later value.
    auto rnd = [&seed] {
        seed = seed * 1103515245u + 12345u;
        return static_cast<float>((seed >> 8) & 0xFFFF) / 65535.0f;
    };
    for (int i = 0; i < 200; ++i) {
        Sprite* s = Sprite::createWithTexture(disc);
        s->setPosition(rnd() * w, rnd() * h);
        s->setScale(0.5f + rnd());
        s->setRotation(rnd() * 360);
        s->setColor(Color3B(static_cast<uint8_t>(128 + rnd() * 127), static_cast<uint8_t>(rnd() * 255), 200));
        s->setOpacity(static_cast<uint8_t>(160 + rnd() * 95));
        // The two moves cancel out, so a sprite sways around its start and doesn't drift off the
        // screen however long the run lasts. The random first duration, 1 to 2 seconds, keeps the
        // sprites out of step.
        s->runAction(RepeatForever::create(Sequence::create(
            {MoveBy::create(1 + rnd(), Point(40, 20)), MoveBy::create(1, Point(-40, -20))})));
        s->runAction(RepeatForever::create(RotateBy::create(2 + rnd() * 2, 360)));
        scene->addChild(s);
    }
    ParticleConfig config;
    config.maxParticles = 150;
    config.life = 2;
    config.lifeVar = 0.2f;
    config.angle = 90;
    config.angleVar = 180;
    config.speed = 80;
    config.speedVar = 20;
    config.startSize = 40;
    config.endSize = 16;
    config.startSpinVar = 90;
    config.startColor = Color4F(1, 0.8f, 0.9f, 1);
    config.endColor = Color4F(1, 1, 1, 0);
    config.gravity = Point(0, -20);
    Texture2D* spark = discTexture(32);
    for (int i = 0; i < 2; ++i) {
        ParticleSystem* p = ParticleSystem::createWithConfig(config, spark);
        p->setRandomSeed(11 + i);
        p->setPosition(w * (0.3f + 0.4f * i), h * 0.5f);
        scene->addChild(p, 1);
    }
    return scene;
}

// A screen as the game draws it: the game's content scale (1024 art pixels span the window
// height, so every picture is drawn scaled by height / 1024), a 768 x 1024 background, 30 upright
// items on it and 20 turning ones.
Scene* dressUpScene(float w, float h) {
    // This setting lives in the shared Director and outlasts the scene, which is why
    // measureAgainstBareSdl puts it back to 1 before and after a run. With h = 960 it is about
    // 1.067.
    Director::shared().setContentScaleFactor(1024 / h);
    Scene* scene = Scene::create();
    std::vector<uint8_t> rgba(768 * 1024 * 4);
    for (size_t i = 0; i < rgba.size(); i += 4) {
        const size_t px = i / 4;
        // The divisors keep the gradient within a byte: columns 0 to 767 divided by 3 and rows 0
        // to 1023 divided by 4 both give 0 to 255.
        rgba[i] = static_cast<uint8_t>(px % 768 / 3), rgba[i + 1] = static_cast<uint8_t>(px / 768 / 4);
        rgba[i + 2] = 180, rgba[i + 3] = 255;
    }
    Image* image = Image::create();
    image->initWithRawData(rgba.data(), 768, 1024);
    Sprite* background = Sprite::createWithTexture(Texture2D::createWithImage(image));
    background->setPosition(w / 2, h / 2);
    scene->addChild(background);
    Texture2D* disc = discTexture(96);
    for (int i = 0; i < 50; ++i) {
        Sprite* s = Sprite::createWithTexture(disc);
        // Five columns by ten rows, at x 40 to 480 and y 60 to 870. These positions ignore w and h
        // and suit the 540 x 960 size this scene is registered with.
        s->setPosition(40.0f + (i % 5) * 110, 60.0f + (i / 5) * 90);
        if (i >= 30) s->runAction(RepeatForever::create(RotateBy::create(3, 360)));
        scene->addChild(s);
    }
    return scene;
}

void measureAgainstBareSdl(benchmark::State& state, Scene* (*makeScene)(float, float)) {
    // The final 0 keeps a driver already chosen in the environment. SDL reads the variable when
    // its video part starts, so it has to be set before the display is opened.
    setenv("SDL_VIDEODRIVER", "offscreen", 0);
    const int w = static_cast<int>(state.range(0)), h = static_cast<int>(state.range(1));
    Director& d = Director::shared();
    d.reset();
    d.setContentScaleFactor(1);
    DisplayOptions options;
    options.width = w;
    options.height = h;
    options.headless = true;
    std::unique_ptr<Display> display = Display::open(options);
    if (!display) {
        state.SkipWithError("no display");
        return;
    }
    d.setFrameSize(static_cast<float>(w), static_cast<float>(h));
    d.runWithScene(makeScene(static_cast<float>(w), static_cast<float>(h)));
    // Let the particle systems fill up before measuring.
    d.setDrawingEnabled(false);
    // 240 steps of 1/60 make 4 seconds, longer than the longest particle life of 2.2 seconds.
    for (int i = 0; i < 240; ++i) d.mainLoop(1.0f / 60);
    d.setDrawingEnabled(true);

    // The quads of one frame, for the bare drawings.
    bench::RecordingRenderer recorder(display->getRenderer(), h);
    // The recorder stands in for the real renderer for exactly one frame. The bare drawings repeat
    // that frame throughout, while the engine's scene keeps moving on.
    d.setRenderer(&recorder);
    d.mainLoop(1.0f / 60);
    d.setRenderer(&display->getRenderer());
    SDL_Renderer* sdl = display->getSDLRenderer();
    bench::OptimisedReplay optimised(sdl, false);  // headless: the software renderer
    optimised.prepare(recorder);
    optimised.prepare(recorder);  // seen in two frames: its copies are made

    using Clock = std::chrono::steady_clock;
    double engine = 0, naive = 0, opt = 0;
    long turn = 0;
    for (auto _ : state) {
        const auto t0 = Clock::now();
        d.mainLoop(1.0f / 60);
        display->present();  // runs SDL's queued drawing
        const auto t1 = Clock::now();
        // The bare drawings stay out of the library's own timing; the three counters rely on the
        // separate clock readings.
        state.PauseTiming();
        for (int k = 0; k < 2; ++k) {
            // On even turns the naive drawing goes first, on odd turns the optimised one: with
            // turn = 1 and k = 0 the comparison is true == false, so naiveNow is false. Each turn
            // runs both once.
            const bool naiveNow = (k == 0) == (turn % 2 == 0);
            const auto b0 = Clock::now();
            if (naiveNow) bench::drawNaive(sdl, recorder, [] {});
            else optimised.draw(recorder, [] {});
            (naiveNow ? naive : opt) += std::chrono::duration<double, std::milli>(Clock::now() - b0).count();
        }
        ++turn;
        state.ResumeTiming();
        engine += std::chrono::duration<double, std::milli>(t1 - t0).count();
    }
    const double n = static_cast<double>(state.iterations());
    state.counters["engine_ms"] = engine / n;
    state.counters["naive_ms"] = naive / n;
    state.counters["opt_ms"] = opt / n;
    state.counters["ratio_naive"] = naive > 0 ? engine / naive : 0;
    state.counters["ratio_opt"] = opt > 0 ? engine / opt : 0;
    state.counters["draw_calls"] = static_cast<double>(recorder.calls.size());
    // The Director and the texture cache are shared by all runs, so their state is cleared here
    // for the next size or repetition.
    d.reset();
    d.setContentScaleFactor(1);
    TextureCache::shared().removeAllTextures();
    display.reset();
}

void BM_FrameEngineVsBareSdl(benchmark::State& state) { measureAgainstBareSdl(state, busyScene); }
void BM_DressUpScreenVsBareSdl(benchmark::State& state) { measureAgainstBareSdl(state, dressUpScene); }

}  // namespace

// Each Args pair arrives as range(0) and range(1), width then height. The second size has four
// times the pixels of the first, which shows how the ratios change with the area to fill.
BENCHMARK(BM_FrameEngineVsBareSdl)
    ->Args({540, 960})
    ->Args({1080, 1920})
    ->Unit(benchmark::kMillisecond)
    ->Iterations(20)
    ->Repetitions(5);
BENCHMARK(BM_DressUpScreenVsBareSdl)
    ->Args({540, 960})
    ->Unit(benchmark::kMillisecond)
    ->Iterations(50)
    ->Repetitions(5);

BENCHMARK_MAIN();
