// Frame cost (update + draw) of a busy screen on the headless software renderer, beside the
// cost of drawing the very same quads with bare SDL calls in the same run: the limit of the
// backend. Counters: engine_ms and bare_ms per frame (mean), ratio = engine / bare.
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

using namespace lb;

namespace {

Texture2D* discTexture(int size) {
    std::vector<uint8_t> rgba(static_cast<size_t>(size) * size * 4);
    const float r = size / 2.0f;
    for (int y = 0; y < size; ++y)
        for (int x = 0; x < size; ++x) {
            const float d = std::hypot(x + 0.5f - r, y + 0.5f - r) / r;
            uint8_t* p = &rgba[(static_cast<size_t>(y) * size + x) * 4];
            p[0] = 255, p[1] = 220, p[2] = 230;
            p[3] = static_cast<uint8_t>(d >= 1 ? 0 : 255 * std::min(1.0f, (1 - d) * 3));
        }
    Image* image = Image::create();
    image->initWithRawData(rgba.data(), size, size);
    return Texture2D::createWithImage(image);
}

// Passes drawing on and keeps a copy of what one frame drew.
class RecordingRenderer : public Renderer {
public:
    struct Call {
        Texture2D* texture;
        std::vector<SDL_Vertex> vertices;
        BlendMode blend;
    };
    explicit RecordingRenderer(Renderer& inner, int height) : inner_(inner), height_(height) {}
    void beginFrame(const Color4B& c) override { inner_.beginFrame(c); }
    void endFrame() override { inner_.endFrame(); }
    void drawTriangles(Texture2D* t, const Vertex* v, int n, BlendMode b) override {
        Call call{t, {}, b};
        for (int i = 0; i < n; ++i)
            call.vertices.push_back(SDL_Vertex{{v[i].x, height_ - v[i].y},
                                               {v[i].color.r, v[i].color.g, v[i].color.b, v[i].color.a},
                                               {v[i].u, v[i].v}});
        calls.push_back(std::move(call));
        inner_.drawTriangles(t, v, n, b);
    }
    void pushClip(const Rect& r) override { inner_.pushClip(r); }
    void popClip() override { inner_.popClip(); }
    bool readPixels(int& w, int& h, std::vector<uint8_t>& p) override { return inner_.readPixels(w, h, p); }
    std::vector<Call> calls;

private:
    Renderer& inner_;
    float height_;
};

SDL_BlendMode sdlBlend(BlendMode b) {
    return b == BlendMode::Additive ? SDL_BLENDMODE_ADD
                                    : b == BlendMode::None ? SDL_BLENDMODE_NONE : SDL_BLENDMODE_BLEND;
}

// 200 rotated, scaled, tinted sprites with actions and two particle systems of 150 particles.
Scene* busyScene(float w, float h) {
    Scene* scene = Scene::create();
    Texture2D* disc = discTexture(128);
    unsigned seed = 7;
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

// A screen as the game draws it: a 768 x 1024 background scaled to the window height,
// 30 untransformed items on it and 20 rotated ones.
Scene* dressUpScene(float w, float h) {
    Scene* scene = Scene::create();
    std::vector<uint8_t> rgba(768 * 1024 * 4);
    for (size_t i = 0; i < rgba.size(); i += 4) {
        const size_t px = i / 4;
        rgba[i] = static_cast<uint8_t>(px % 768 / 3), rgba[i + 1] = static_cast<uint8_t>(px / 768 / 4);
        rgba[i + 2] = 180, rgba[i + 3] = 255;
    }
    Image* image = Image::create();
    image->initWithRawData(rgba.data(), 768, 1024);
    Sprite* background = Sprite::createWithTexture(Texture2D::createWithImage(image));
    background->setScale(h / 1024);
    background->setPosition(w / 2, h / 2);
    scene->addChild(background);
    Texture2D* disc = discTexture(96);
    for (int i = 0; i < 50; ++i) {
        Sprite* s = Sprite::createWithTexture(disc);
        s->setPosition(40.0f + (i % 5) * 110, 60.0f + (i / 5) * 90);
        if (i >= 30) s->runAction(RepeatForever::create(RotateBy::create(3, 360)));
        scene->addChild(s);
    }
    return scene;
}

void measureAgainstBareSdl(benchmark::State& state, Scene* (*makeScene)(float, float)) {
    setenv("SDL_VIDEODRIVER", "offscreen", 0);
    const int w = static_cast<int>(state.range(0)), h = static_cast<int>(state.range(1));
    Director& d = Director::shared();
    d.reset();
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
    for (int i = 0; i < 240; ++i) d.mainLoop(1.0f / 60);
    d.setDrawingEnabled(true);

    // The quads of one frame, for the bare replay.
    RecordingRenderer recorder(display->getRenderer(), h);
    d.setRenderer(&recorder);
    d.mainLoop(1.0f / 60);
    d.setRenderer(&display->getRenderer());
    std::vector<SDL_Texture*> textures;
    for (auto& call : recorder.calls) textures.push_back(call.texture ? call.texture->getSDLTexture() : nullptr);
    SDL_Renderer* sdl = display->getSDLRenderer();

    using Clock = std::chrono::steady_clock;
    double engine = 0, bare = 0;
    for (auto _ : state) {
        const auto t0 = Clock::now();
        d.mainLoop(1.0f / 60);
        display->present();  // runs SDL's queued drawing
        const auto t1 = Clock::now();
        state.PauseTiming();
        const auto b0 = Clock::now();
        SDL_SetRenderDrawBlendMode(sdl, SDL_BLENDMODE_NONE);
        SDL_SetRenderDrawColor(sdl, 0, 0, 0, 255);
        SDL_RenderClear(sdl);
        for (size_t i = 0; i < recorder.calls.size(); ++i) {
            const auto& call = recorder.calls[i];
            if (textures[i]) SDL_SetTextureBlendMode(textures[i], sdlBlend(call.blend));
            else SDL_SetRenderDrawBlendMode(sdl, sdlBlend(call.blend));
            SDL_RenderGeometry(sdl, textures[i], call.vertices.data(),
                               static_cast<int>(call.vertices.size()), nullptr, 0);
        }
        SDL_RenderPresent(sdl);
        const auto b1 = Clock::now();
        state.ResumeTiming();
        engine += std::chrono::duration<double, std::milli>(t1 - t0).count();
        bare += std::chrono::duration<double, std::milli>(b1 - b0).count();
    }
    const double n = static_cast<double>(state.iterations());
    state.counters["engine_ms"] = engine / n;
    state.counters["bare_ms"] = bare / n;
    state.counters["ratio"] = bare > 0 ? engine / bare : 0;
    state.counters["draw_calls"] = static_cast<double>(recorder.calls.size());
    d.reset();
    TextureCache::shared().removeAllTextures();
    display.reset();
}

void BM_FrameEngineVsBareSdl(benchmark::State& state) { measureAgainstBareSdl(state, busyScene); }
void BM_DressUpScreenVsBareSdl(benchmark::State& state) { measureAgainstBareSdl(state, dressUpScene); }

}  // namespace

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
