/*
 * Follows particle systems from plist text to drawn quads. A base plist with round numbers is
 * overridden key by key and parsed into a config, and the system made from it is stepped by fixed
 * times, so that counts, positions and speeds can be worked out by hand. Systems made from files
 * also cover texture look-up, reuse of a parsed file and parsing ahead on a worker, with the
 * shared frame timers counting the file reads. Drawing is checked on recorded vertices and then on
 * the pixels of a frame.
 */
#include <gtest/gtest.h>
#include <zlib.h>

#include <atomic>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <fstream>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include "engine/FrameTimers.h"
#include "engine/ParticleSystem.h"
#include "engine/Renderer.h"
#include "engine/Scene.h"
#include "particles/EmbeddedTexture.h"
#include "support/DisplayFixture.h"
#include "support/EngineFixture.h"
#include "work/WorkerPool.h"

using namespace lb;

namespace {

// A plist in the designer's layout; `extra` adds keys or overrides them (the last one counts).
std::string plist(const std::string& extra = "") {
    // The variances and gravity given here are zero, so without overrides a particle flies
    // straight up (angle 90) at 100 points a second. Ten particles living 0.5 s each make 20
    // births a second, one for each 0.05 s step the tests take.
    return R"(<?xml version="1.0" encoding="UTF-8"?>
<!DOCTYPE plist PUBLIC "-//Apple//DTD PLIST 1.0//EN" "http://www.apple.com/DTDs/PropertyList-1.0.dtd">
<plist version="1.0">
<dict>
    <key>maxParticles</key><real>10</real>
    <key>particleLifespan</key><real>0.5</real>
    <key>particleLifespanVariance</key><real>0</real>
    <key>duration</key><real>1</real>
    <key>emitterType</key><integer>0</integer>
    <key>angle</key><real>90</real>
    <key>angleVariance</key><real>0</real>
    <key>speed</key><real>100</real>
    <key>speedVariance</key><real>0</real>
    <key>gravityx</key><real>0</real>
    <key>gravityy</key><real>0</real>
    <key>startParticleSize</key><real>8</real>
    <key>finishParticleSize</key><real>4</real>
    <key>startColorRed</key><real>1</real>
    <key>startColorGreen</key><real>0.5</real>
    <key>startColorBlue</key><real>0</real>
    <key>startColorAlpha</key><real>1</real>
    <key>finishColorRed</key><real>1</real>
    <key>finishColorGreen</key><real>0.5</real>
    <key>finishColorBlue</key><real>0</real>
    <key>finishColorAlpha</key><real>0</real>
    <key>blendFuncSource</key><integer>770</integer>
    <key>blendFuncDestination</key><integer>1</integer>
    <key>textureFileName</key><string>spark.png</string>
)" + extra + R"(
</dict>
</plist>
)";
}

void writeFile(const std::string& path, const std::string& text) {
    // The temporary stream is closed at the end of the statement, so a reader that opens the file
    // next finds the whole text. Old content is replaced.
    std::ofstream(path, std::ios::binary) << text;
}

std::vector<uint8_t> gzipped(const std::vector<uint8_t>& data) {
    z_stream z{};
    // Adding 16 to the window bits makes zlib write a gzip header and trailer in place of its own
    // wrapper.
    EXPECT_EQ(deflateInit2(&z, 9, Z_DEFLATED, 16 + MAX_WBITS, 8, Z_DEFAULT_STRATEGY), Z_OK);
    // deflateBound() gives the most the packed data can take, so a single deflate() call with
    // Z_FINISH can end the stream and no loop is needed.
    std::vector<uint8_t> out(deflateBound(&z, data.size()) + 32);
    z.next_in = const_cast<Bytef*>(data.data());
    z.avail_in = static_cast<uInt>(data.size());
    z.next_out = out.data();
    z.avail_out = static_cast<uInt>(out.size());
    EXPECT_EQ(deflate(&z, Z_FINISH), Z_STREAM_END);
    out.resize(z.total_out);
    deflateEnd(&z);
    return out;
}

std::string base64(const std::vector<uint8_t>& data) {
    static const char* abc = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";
    std::string out;
    for (size_t i = 0; i < data.size(); i += 3) {
        // Three bytes form 24 bits, which are cut into four groups of six. At the end of the data
        // a missing byte counts as zero bits and its character becomes '='. The single byte 0x4D
        // gives the groups 19 and 16 and so "TQ==".
        uint32_t n = data[i] << 16;
        if (i + 1 < data.size()) n |= data[i + 1] << 8;
        if (i + 2 < data.size()) n |= data[i + 2];
        out += abc[(n >> 18) & 63];
        out += abc[(n >> 12) & 63];
        out += i + 1 < data.size() ? abc[(n >> 6) & 63] : '=';
        out += i + 2 < data.size() ? abc[n & 63] : '=';
    }
    return out;
}

// Keeps the vertices of the last drawTriangles call.
class RecordingRenderer : public NullRenderer {
public:
    void drawTriangles(Texture2D* texture, const Vertex* v, int count, BlendMode blend) override {
        lastTexture = texture;
        lastBlend = blend;
        // The vertices are copied, so they can be examined after the call has returned. Each call
        // replaces those of the one before, which is why a test should have one system in the
        // scene when it draws.
        vertices.assign(v, v + count);
    }
    // Centre of the n-th particle's quad.
    Point centre(size_t n) const {
        // A quad takes six vertices, two triangles, and its vertices 0 and 2 are opposite corners,
        // so their mean is the centre. The caller checks first that there are enough vertices.
        const Vertex& a = vertices[n * 6 + 0];
        const Vertex& c = vertices[n * 6 + 2];
        return Point((a.x + c.x) / 2, (a.y + c.y) / 2);
    }
    std::vector<Vertex> vertices;
    Texture2D* lastTexture = nullptr;
    BlendMode lastBlend = BlendMode::None;
};

class ParticleSystemTest : public lbtest::EngineFixture {
protected:
    // The base set-up has to come first. The frame at the end lets the director take up the new
    // scene before a test adds anything to it.
    void SetUp() override {
        EngineFixture::SetUp();
        scene_ = Scene::create();
        Director::shared().runWithScene(scene_);
        frame();
    }
    ParticleConfig parsed(const std::string& extra = "") {
        ParticleConfig c;
        std::string error;
        // An EXPECT, since googletest's fatal assertions cannot be used in a function that returns
        // a value. After a failure the caller goes on with whatever parse() left in the config.
        EXPECT_TRUE(ParticleConfig::parse(plist(extra), "", c, error)) << error;
        return c;
    }
    Scene* scene_ = nullptr;
};

TEST_F(ParticleSystemTest, ReadsTheDesignerKeys) {
    // The base plist already holds gravityx as 0; the 3 that follows it must win.
    ParticleConfig c = parsed(R"(<key>gravityx</key><real>3</real><key>rotationStart</key><real>45</real>
        <key>sourcePositionVariancex</key><real>7</real><key>startColorVarianceAlpha</key><real>0.25</real>)");
    EXPECT_EQ(c.mode, ParticleConfig::Mode::Gravity);
    EXPECT_EQ(c.maxParticles, 10);
    EXPECT_FLOAT_EQ(c.emissionRate(), 20);  // max particles / life span
    EXPECT_FLOAT_EQ(c.duration, 1);
    EXPECT_FLOAT_EQ(c.speed, 100);
    EXPECT_FLOAT_EQ(c.gravity.x, 3);
    EXPECT_FLOAT_EQ(c.startSpin, 45);
    EXPECT_FLOAT_EQ(c.sourcePositionVar.x, 7);
    EXPECT_FLOAT_EQ(c.startColor.g, 0.5f);
    EXPECT_FLOAT_EQ(c.startColorVar.a, 0.25f);
    EXPECT_FLOAT_EQ(c.endColor.a, 0);
    EXPECT_EQ(c.blend, BlendMode::Additive);
}

TEST_F(ParticleSystemTest, ReadsRadiusModeKeys) {
    // Overrides the base plist's emitter type 0, which selects gravity mode. maxRadius is where a
    // particle starts and minRadius where it ends.
    ParticleConfig c = parsed(R"(<key>emitterType</key><integer>1</integer>
        <key>maxRadius</key><real>80</real><key>minRadius</key><real>10</real>
        <key>rotatePerSecond</key><real>180</real>)");
    EXPECT_EQ(c.mode, ParticleConfig::Mode::Radius);
    EXPECT_FLOAT_EQ(c.startRadius, 80);
    EXPECT_FLOAT_EQ(c.endRadius, 10);
    EXPECT_FLOAT_EQ(c.rotatePerSecond, 180);
}

TEST_F(ParticleSystemTest, BlendFactorsMapToRendererModes) {
    struct Case {
        int src, dst;
        BlendMode mode;
    };
    // For the sources 770 and 1 the destination alone decides: 771 gives alpha and 1 gives
    // additive with either of them.
    const Case cases[] = {{770, 771, BlendMode::Alpha}, {1, 771, BlendMode::Alpha},
                          {770, 1, BlendMode::Additive}, {1, 1, BlendMode::Additive},
                          {1, 0, BlendMode::None}};
    for (const Case& c : cases)
        EXPECT_EQ(ParticleConfig::blendModeFor(c.src, c.dst), c.mode) << c.src << "/" << c.dst;
}

TEST_F(ParticleSystemTest, RefusesTextThatIsNoPlistDictionary) {
    // Among the refusals are well-formed documents: a plist whose top element is an array, and a
    // dictionary under a root that is not a plist.
    for (const char* text : {"", "not xml at all <", "<plist><array/></plist>", "<html><dict/></html>"}) {
        ParticleConfig c;
        std::string error;
        EXPECT_FALSE(ParticleConfig::parse(text, "", c, error)) << text;
        EXPECT_FALSE(error.empty());
    }
    EXPECT_EQ(ParticleSystem::create(writable_ + "missing.plist"), nullptr);
}

TEST_F(ParticleSystemTest, TextureNameIsResolvedBesideThePlist) {
    const std::string folder = writable_ + "fx/";
    ASSERT_TRUE(FileUtils::createDirectories(folder));
    writeFile(folder + "burst.plist", plist());
    writeFile(folder + "spark.png", "not really a picture");
    // The system is made although its texture file cannot be decoded; what counts here is the
    // path, which gains the plist's folder in front of the bare name.
    ParticleSystem* ps = ParticleSystem::create(folder + "burst.plist");
    ASSERT_NE(ps, nullptr);
    EXPECT_EQ(ps->getConfig().texturePath, folder + "spark.png");
}

// A screen puts the same sparkles on several buttons: the file is read and parsed once, and
// again only once it has changed (or gone).
TEST_F(ParticleSystemTest, AFileIsReadOnceUntilItChanges) {
    const std::string file = writable_ + "sparkles.plist";
    writeFile(file, plist());
    FrameTimers::setEnabled(true);
    // The timers are shared by the whole process, so counts left from earlier are dropped before
    // the first system is made.
    FrameTimers::take();
    // take() hands over the entries and starts afresh, so each call counts the reads since the one
    // before.
    auto reads = [] {
        int n = 0;
        for (const FrameTimers::Entry& e : FrameTimers::take())
            if (e.name == "file read") n += e.count;
        return n;
    };
    for (int i = 0; i < 3; ++i) {
        ParticleSystem* ps = ParticleSystem::create(file);
        ASSERT_NE(ps, nullptr);
        EXPECT_EQ(ps->getConfig().maxParticles, 10);
    }
    // Three systems, one read: the second and third were made from the config parsed for the
    // first.
    EXPECT_EQ(reads(), 1);
    writeFile(file, plist("<key>maxParticles</key><real>25</real>"));
    ParticleSystem* changed = ParticleSystem::create(file);
    ASSERT_NE(changed, nullptr);
    EXPECT_EQ(changed->getConfig().maxParticles, 25);
    EXPECT_EQ(reads(), 1);
    std::remove(file.c_str());
    // The config kept from the last read must not be used once its file is gone.
    EXPECT_EQ(ParticleSystem::create(file), nullptr);
    FrameTimers::setEnabled(false);
}

// A file asked for ahead (the next screen's, or one a touch will need) is read and parsed on a
// worker: the system made from it reads nothing on the game thread, unless the file changed
// meanwhile or could not be parsed there.
TEST_F(ParticleSystemTest, AFilePreparedAheadIsParsedOnAWorker) {
    const struct {
        const char* name;
        std::string before, after;  // after: "" for unchanged
        int reads, maxParticles;    // -1: no system
    } cases[] = {
        {"unchanged", plist(), "", 0, 10},
        {"changed meanwhile", plist(), plist("<key>maxParticles</key><real>25</real>"), 1, 25},
        {"damaged", "not xml at all <", "", 1, -1},
    };
    const std::string folder = writable_ + "ahead/";
    ASSERT_TRUE(FileUtils::createDirectories(folder));
    // Put in place before any preparation, because the texture path may be resolved on the worker
    // as well.
    writeFile(folder + "spark.png", "not really a picture");
    FrameTimers::setEnabled(true);
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const std::string file = folder + c.name + ".plist";
        writeFile(file, c.before);
        // The file is already complete at this point, so the worker sees the "before" text; the
        // "after" text is written only once the worker is through.
        ParticleSystem::prepareFile(file);
        // Until the preparation has run: the work in order runs one at a time, in order.
        auto done = std::make_shared<std::atomic<bool>>(false);
        // The job holds the flag through a shared pointer, so it can still set it after the test
        // has given up waiting and returned.
        lb::detail::WorkerPool::submit([done] { *done = true; }, lb::detail::WorkerPool::Lane::InOrder);
        // Waits about ten seconds at the least before giving up, so a stuck worker fails the test
        // instead of hanging it.
        for (int i = 0; i < 10000 && !*done; ++i) std::this_thread::sleep_for(std::chrono::milliseconds(1));
        ASSERT_TRUE(*done);
        if (!c.after.empty()) writeFile(file, c.after);
        // Throws away the reads counted during the preparation; what remains to be counted is what
        // create() reads itself.
        FrameTimers::take();
        ParticleSystem* ps = ParticleSystem::create(file);
        int reads = 0;
        for (const FrameTimers::Entry& e : FrameTimers::take())
            if (e.name == "file read") reads += e.count;
        EXPECT_EQ(reads, c.reads);
        // The damaged file costs one read, since create() tries it again on the game thread, and
        // then gives no system. The checks further down would go through a null pointer.
        if (c.maxParticles < 0) {
            EXPECT_EQ(ps, nullptr);
            continue;
        }
        ASSERT_NE(ps, nullptr);
        EXPECT_EQ(ps->getConfig().maxParticles, c.maxParticles);
        EXPECT_EQ(ps->getConfig().texturePath, folder + "spark.png");
    }
    FrameTimers::setEnabled(false);
}

TEST_F(ParticleSystemTest, EmitsAgesAndRemovesItselfWhenFinished) {
    writeFile(writable_ + "burst.plist", plist());
    ParticleSystem* ps = ParticleSystem::create(writable_ + "burst.plist");
    ASSERT_NE(ps, nullptr);
    ps->setAutoRemoveOnFinish(true);
    // Holds no reference, so the scene's removal of the system can free it, and the weak reference
    // shows that it did.
    WeakRef<ParticleSystem> weak(ps);
    scene_->addChild(ps);

    // Five steps of 0.05 s, each with one birth; no particle has reached its 0.5 s of life yet.
    advance(0.25, 0.05f);  // 20 a second
    EXPECT_EQ(ps->getParticleCount(), 5u);
    // This reference is for the checks before the next advance(), which adds and removes
    // particles.
    const ParticleSystem::Particle& first = ps->getParticles()[0];
    EXPECT_LT(first.timeToLive, 0.5f);
    EXPECT_LT(first.size, 8);           // shrinking towards 4
    EXPECT_LT(first.color.a, 1);        // fading out
    EXPECT_GT(first.pos.y, 10);         // flying up at 100 points a second
    EXPECT_NEAR(first.pos.x, 0, 1e-4);

    // Now at 0.75 s. 20 births a second times 0.5 s of life settles at 10, which is also the
    // maximum.
    advance(0.5, 0.05f);  // full: as many are born as die
    EXPECT_EQ(ps->getParticleCount(), 10u);
    EXPECT_TRUE(ps->isActive());

    // At 1.05 s births have stopped, but particles born in the last half second are still alive.
    // Until they are gone the system must stay in the scene, or they would vanish in mid-flight.
    advance(0.3, 0.05f);  // the duration of one second is over
    EXPECT_FALSE(ps->isActive());
    EXPECT_GT(ps->getParticleCount(), 0u);
    EXPECT_EQ(ps->getParent(), scene_);

    // At 1.65 s even the last particle, born at about 1 s, is dead. The system has removed itself
    // and been freed, so ps must not be used from here on.
    advance(0.6, 0.05f);
    EXPECT_EQ(weak.get(), nullptr);
    EXPECT_EQ(scene_->getChildrenCount(), 0u);
}

TEST_F(ParticleSystemTest, StoppedSystemWithoutAutoRemoveStays) {
    ParticleSystem* ps = ParticleSystem::createWithConfig(parsed());
    // A negative duration replaces the plist's one second and lets the system emit until it is
    // stopped.
    ps->setDuration(-1);
    scene_->addChild(ps);
    advance(5, 0.05f);
    EXPECT_TRUE(ps->isActive());  // endless
    ps->stopSystem();
    // Stopping ends the births only; the particles left live 0.5 s at most, so one second is
    // enough to empty the system.
    advance(1, 0.05f);
    EXPECT_EQ(ps->getParticleCount(), 0u);
    EXPECT_EQ(ps->getParent(), scene_);
}

TEST_F(ParticleSystemTest, SameSeedGivesTheSameParticles) {
    // Without these variances each seed would give the same particles, and the comparison of two
    // seeds would prove nothing.
    ParticleConfig c = parsed(R"(<key>angleVariance</key><real>180</real><key>speedVariance</key><real>50</real>
        <key>sourcePositionVariancex</key><real>20</real>)");
    auto run = [&](uint64_t seed) {
        ParticleSystem* ps = ParticleSystem::createWithConfig(c);
        ps->setRandomSeed(seed);
        // update() is called directly, so the system needs no scene and the steps are exactly
        // alike in each run.
        for (int i = 0; i < 10; ++i) ps->update(0.05f);
        std::vector<float> xs;
        for (const auto& p : ps->getParticles()) xs.push_back(p.pos.x);
        return xs;
    };
    // Compared without tolerance: the same seed must repeat the very same floats.
    EXPECT_EQ(run(7), run(7));
    EXPECT_NE(run(7), run(8));
}

TEST_F(ParticleSystemTest, GravityRadialAndTangentialAccelerationsSteerTheParticle) {
    // A particle born at the origin flying right at 10 points a second, stepped twice by 0.1 s:
    // gravity acts from the start; radial and tangential pushes once it is away from the origin.
    struct Case {
        const char* keys;
        Point velocity;
    };
    const Case cases[] = {
        {"<key>gravityy</key><real>-50</real>", {10, -10}},
        {"<key>radialAcceleration</key><real>30</real>", {13, 0}},      // away from the origin
        {"<key>radialAcceleration</key><real>-30</real>", {7, 0}},      // towards it
        {"<key>tangentialAcceleration</key><real>40</real>", {10, 4}},  // turning anticlockwise
    };
    for (const Case& c : cases) {
        ParticleSystem* ps = ParticleSystem::createWithConfig(
            parsed(std::string("<key>angle</key><real>0</real><key>speed</key><real>10</real>") + c.keys));
        // 0.05 s at 20 a second gives exactly one birth. The newborn is not moved or accelerated
        // in this update, so it starts the next one at the origin with velocity (10, 0).
        ps->update(0.05f);
        ASSERT_EQ(ps->getParticleCount(), 1u);
        // Gravity acts in both steps: -50 x 0.2 s = -10. At the origin there is no direction to
        // push along, so the radial and tangential cases gain speed in the second step alone: 30 x
        // 0.1 s = 3 along x, 40 x 0.1 s = 4 along y.
        ps->update(0.1f);
        ps->update(0.1f);
        const ParticleSystem::Particle& p = ps->getParticles()[0];
        EXPECT_NEAR(p.dir.x, c.velocity.x, 1e-4) << c.keys;
        EXPECT_NEAR(p.dir.y, c.velocity.y, 1e-4) << c.keys;
    }
}

TEST_F(ParticleSystemTest, RadiusModeParticlesCloseInOnTheCentre) {
    ParticleConfig c = parsed(R"(<key>emitterType</key><integer>1</integer>
        <key>maxRadius</key><real>100</real><key>minRadius</key><real>0</real>
        <key>rotatePerSecond</key><real>90</real><key>angle</key><real>0</real>)");
    ParticleSystem* ps = ParticleSystem::createWithConfig(c);
    ps->update(0.05f);  // one particle is born
    ASSERT_EQ(ps->getParticleCount(), 1u);
    // The update that creates a particle does not age it, so it still sits at the full starting
    // radius.
    EXPECT_NEAR(ps->getParticles()[0].pos.length(), 100, 1e-3);
    for (int i = 0; i < 4; ++i) ps->update(0.05f);
    // 0.2 s into a 0.5 s life: 60 % of the radius left, turned by 18 degrees.
    const ParticleSystem::Particle& p = ps->getParticles()[0];
    // The radius shrinks evenly: 100 points over 0.5 s is 200 a second, so 40 are gone after 0.2
    // s. The angle grows by 90 x 0.2 = 18 degrees.
    EXPECT_NEAR(p.pos.length(), 60, 1e-2);
    EXPECT_NEAR(std::atan2(p.pos.y, p.pos.x) * 180 / 3.14159265f, 18, 1e-2);
}

TEST_F(ParticleSystemTest, FreeParticlesStayWhereTheyWereBornWhileRelativeOnesFollow) {
    // At speed 0 a particle has no motion of its own, so a change of place can come only from
    // moving the system.
    ParticleConfig c = parsed(R"(<key>speed</key><real>0</real>)");
    for (auto type : {ParticleSystem::PositionType::Free, ParticleSystem::PositionType::Relative}) {
        ParticleSystem* ps = ParticleSystem::createWithConfig(c);
        ps->setPositionType(type);
        ps->setPosition(Point(100, 100));
        scene_->addChild(ps);
        // The particle is born while the system stands at (100, 100); the move afterwards is what
        // tells the two types apart.
        ps->update(0.05f);
        ps->setPosition(Point(300, 150));
        RecordingRenderer r;
        scene_->visit(r, AffineTransform::identity(), 255);
        ASSERT_EQ(r.vertices.size(), 6u);
        Point expected = type == ParticleSystem::PositionType::Free ? Point(100, 100) : Point(300, 150);
        EXPECT_NEAR(r.centre(0).x, expected.x, 1e-3);
        EXPECT_NEAR(r.centre(0).y, expected.y, 1e-3);
        EXPECT_EQ(r.lastBlend, BlendMode::Additive);
        // Otherwise the next round would draw this system too, and the recorder keeps a single
        // call.
        scene_->removeChild(ps);
    }
}

TEST_F(ParticleSystemTest, EmbeddedPicturesAreUnpackedWithinLimits) {
    const std::vector<uint8_t> picture = {0x89, 'P', 'N', 'G', 1, 2, 3, 4, 5, 6, 7};
    std::vector<uint8_t> packed = gzipped(picture);
    // Half of the stream starts out valid but never reaches its end, so it must be refused rather
    // than give half a picture.
    std::vector<uint8_t> truncated(packed.begin(), packed.begin() + packed.size() / 2);
    // Unpacks to one byte over the limit. Zeros pack very small, so the size of the packed data
    // does not give it away; the limit has to be applied to the output.
    std::vector<uint8_t> bomb = gzipped(std::vector<uint8_t>(detail::kMaxEmbeddedTextureBytes + 1, 0));
    struct Case {
        std::string text;
        bool ok;
    };
    // The line break and blanks put after the eighth character must be skipped, whereas the star,
    // which is not in the base64 alphabet, makes the whole text fail.
    const Case cases[] = {
        {base64(packed), true},
        {base64(picture), true},  // not packed at all
        {base64(packed).insert(8, "\n  "), true},
        {base64(truncated), false},
        {base64(bomb), false},
        {"not*base64", false},
        {"", false},
    };
    for (const Case& c : cases) {
        std::vector<uint8_t> out;
        EXPECT_EQ(detail::decodeEmbeddedTexture(c.text, out), c.ok) << c.text.substr(0, 40);
        // What a refused text leaves in the output is not laid down, so only a success is
        // compared.
        if (c.ok) {
            EXPECT_EQ(out, picture);
        }
    }
}

class ParticleDrawTest : public lbtest::DisplayFixture {};

TEST_F(ParticleDrawTest, DrawsWithTheTextureNamedInThePlistOrOneSetLater) {
    writeSolidPng("spark.png", 8, 8, Color4B(255, 255, 255, 255));
    // Speed 0 and a final alpha of 1 keep the particle in place and opaque, and the destination
    // 771 selects alpha blending in place of the base plist's additive mode.
    writeFile(writable_ + "burst.plist", plist(R"(<key>speed</key><real>0</real>
        <key>startParticleSize</key><real>20</real><key>finishParticleSize</key><real>-1</real>
        <key>finishColorAlpha</key><real>1</real><key>blendFuncDestination</key><integer>771</integer>)"));
    ParticleSystem* ps = ParticleSystem::create(writable_ + "burst.plist");
    ASSERT_NE(ps, nullptr);
    ASSERT_NE(ps->getTexture(), nullptr);
    EXPECT_EQ(ps->getTexture()->getPixelsWide(), 8);
    ps->setPosition(Point(100, 100));
    scene_->addChild(ps);
    // One step of 0.05 s, so exactly one particle is there to be drawn.
    frame(0.05f);
    drawFrame();
    // One 20 x 20 particle centred on (100, 100) (window y up): white texture tinted orange.
    const uint8_t* in = px(100, frameH_ - 100);
    // The start colour (1, 0.5, 0) times white is (255, 127.5, 0); green has a tolerance because
    // of the rounding.
    EXPECT_EQ(in[0], 255);
    EXPECT_NEAR(in[1], 128, 2);
    EXPECT_EQ(in[2], 0);
    // 15 to the right of the centre, past the half width of 10.
    const uint8_t* out = px(115, frameH_ - 100);
    EXPECT_EQ(out[0], 0);

    const std::string grey = writeSolidPng("grey.png", 4, 4, Color4B(128, 128, 128, 255));
    ps->setTexture(TextureCache::shared().addImage(grey));
    // No time passes before this frame, so the same particle is drawn again with the new texture.
    drawFrame();
    EXPECT_NEAR(px(100, frameH_ - 100)[0], 128, 2);  // grey texel times the orange tint
}

TEST_F(ParticleDrawTest, PictureEmbeddedInThePlistStandsInForAMissingFile) {
    const std::string png = writeSolidPng("drop.png", 6, 4, Color4B(255, 255, 255, 255));
    std::vector<uint8_t> bytes;
    ASSERT_TRUE(FileUtils::shared().getFileData(png, bytes));
    writeFile(writable_ + "drops.plist",
              plist("<key>textureFileName</key><string>gone.png</string><key>textureImageData</key><string>" +
                    base64(gzipped(bytes)) + "</string>"));
    ParticleSystem* ps = ParticleSystem::create(writable_ + "drops.plist");
    ASSERT_NE(ps, nullptr);
    ASSERT_NE(ps->getTexture(), nullptr);
    // drop.png is 6 x 4, and the plist names gone.png instead, so this size can only come from the
    // embedded bytes.
    EXPECT_EQ(ps->getTexture()->getPixelsWide(), 6);
    EXPECT_EQ(ps->getTexture()->getPixelsHigh(), 4);
    // A second system from the same file shares the texture.
    EXPECT_EQ(ParticleSystem::create(writable_ + "drops.plist")->getTexture(), ps->getTexture());
}

}  // namespace
