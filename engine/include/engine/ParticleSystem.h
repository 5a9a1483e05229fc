#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "engine/Geometry.h"
#include "engine/Node.h"
#include "engine/Ref.h"
#include "engine/Renderer.h"
#include "engine/Texture2D.h"

namespace lb {

// What a particle effect looks like, as stored in a particle-designer .plist. Sizes and
// distances are in points, angles in degrees (emission angle counter-clockwise from +x, spin
// clockwise), times in seconds, colours 0..1. Each value has a variance: a particle gets
// value + variance * r with r uniform in -1..1.
struct ParticleConfig {
    enum class Mode { Gravity, Radius };

    Mode mode = Mode::Gravity;
    int maxParticles = 0;
    float duration = -1;  // seconds of emission; negative: endless
    float life = 1, lifeVar = 0;
    float angle = 0, angleVar = 0;
    float startSize = 0, startSizeVar = 0;
    float endSize = -1, endSizeVar = 0;  // endSize -1: the start size throughout
    float startSpin = 0, startSpinVar = 0;
    float endSpin = 0, endSpinVar = 0;
    Color4F startColor{1, 1, 1, 1}, startColorVar{0, 0, 0, 0};
    Color4F endColor{1, 1, 1, 0}, endColorVar{0, 0, 0, 0};
    // Particles are born around the emitter's origin, up to this far on each axis.
    Point sourcePositionVar;

    // Gravity mode.
    Point gravity;
    float speed = 0, speedVar = 0;
    float radialAccel = 0, radialAccelVar = 0;
    float tangentialAccel = 0, tangentialAccelVar = 0;

    // Radius mode: particles circle the origin, the radius going from start to end.
    float startRadius = 0, startRadiusVar = 0;
    float endRadius = 0, endRadiusVar = 0;
    float rotatePerSecond = 0, rotatePerSecondVar = 0;

    // The designer's blend factors (OpenGL constants) and how they are drawn here.
    int blendSource = 770, blendDestination = 771;
    BlendMode blend = BlendMode::Alpha;

    // The particle picture as the file names it, and the full path it was found at (looked for
    // beside the particle file, then among the resources); both empty when the file names none.
    std::string textureFileName;
    std::string texturePath;
    // The picture carried inside the file (base64, usually gzipped), used when the named
    // picture file is not there.
    std::string textureImageData;

    // Particles per second: every particle is replaced as it dies.
    float emissionRate() const { return life > 0 ? maxParticles / life : 0; }

    // Reads a .plist document; `folder` (ending in '/', or empty) resolves the texture file name.
    // False with a message when the text is not a plist dictionary.
    static bool parse(const std::string& xml, const std::string& folder, ParticleConfig& out,
                      std::string& error);
    // The blend mode the renderer uses for the designer's factors.
    static BlendMode blendModeFor(int source, int destination);
};

// Emits, moves and draws particles as a ParticleConfig describes. Particles live in the space of
// the emitter's parent by default (a moving emitter leaves a trail); with Relative they move with
// it. Given a seed, the same frames give the same particles.
class ParticleSystem : public Node {
public:
    enum class PositionType { Free, Relative };

    // Reads the resource (resolved through FileUtils); null when it cannot be read or parsed
    // (logged). The texture named in the file is loaded through the texture cache; when that
    // file is missing, the picture embedded in the plist is used (cached under the plist's path).
    static ParticleSystem* create(const std::string& plistFile);
    // Main thread: reads and parses the resource on a worker (a background job), for systems to
    // come; the first create() after it is done takes the result (read again if the file has
    // changed since). One not done by then is left, and the file is read there as ever.
    static void prepareFile(const std::string& plistFile);
    static ParticleSystem* createWithConfig(const ParticleConfig& config, Texture2D* texture = nullptr);
    bool initWithFile(const std::string& plistFile);
    bool initWithConfig(const ParticleConfig& config, Texture2D* texture);

    const ParticleConfig& getConfig() const { return config_; }

    // Stops emitting; the living particles play out.
    void stopSystem();
    // Starts again from nothing.
    void resetSystem();
    bool isActive() const { return active_; }
    // Seconds of emission (negative: endless), counted from the start of the system.
    void setDuration(float seconds) { config_.duration = seconds; }
    float getDuration() const { return config_.duration; }
    // Removes the system from its parent once it has stopped and its last particle died.
    void setAutoRemoveOnFinish(bool on) { autoRemove_ = on; }
    bool isAutoRemoveOnFinish() const { return autoRemove_; }

    void setTexture(Texture2D* texture) { texture_ = texture; }
    Texture2D* getTexture() const { return texture_; }
    void setBlendMode(BlendMode mode) { config_.blend = mode; }
    BlendMode getBlendMode() const { return config_.blend; }
    void setPositionType(PositionType type) { positionType_ = type; }
    PositionType getPositionType() const { return positionType_; }
    void setEmissionRate(float perSecond) { emissionRate_ = perSecond; }
    float getEmissionRate() const { return emissionRate_; }

    // Restarts the random sequence (deterministic runs).
    void setRandomSeed(uint64_t seed) { rng_ = seed ? seed : 1; }

    size_t getParticleCount() const { return particles_.size(); }
    // Seconds since the system started.
    float getElapsed() const { return elapsed_; }

    // One particle as it stands (for effects that follow particles, and tests).
    struct Particle {
        Point pos;         // in the emitter's space, relative to where it was born
        Point origin;      // the emitter's origin in the window when the particle was born
        Point centre;      // radius mode: the point it circles
        Color4F color, deltaColor;
        float size = 0, deltaSize = 0;
        float rotation = 0, deltaRotation = 0;
        float timeToLive = 0;
        // Gravity mode.
        Point dir;
        float radialAccel = 0, tangentialAccel = 0;
        // Radius mode.
        float angle = 0, degreesPerSecond = 0, radius = 0, deltaRadius = 0;
    };
    const std::vector<Particle>& getParticles() const { return particles_; }

    void onEnter() override;
    void update(float dt) override;
    void draw(Renderer& renderer, const AffineTransform& nodeToWorld) override;

protected:
    ParticleSystem() = default;
    void addParticle();
    void stepParticle(Particle& p, float dt);
    // Uniform in -1..1.
    float randomMinus1To1();

    ParticleConfig config_;
    Ref<Texture2D> texture_;
    PositionType positionType_ = PositionType::Free;
    std::vector<Particle> particles_;
    std::vector<Vertex> vertices_;
    float emissionRate_ = 0;
    float emitCounter_ = 0;
    float elapsed_ = 0;
    bool active_ = true;
    bool autoRemove_ = false;
    uint64_t rng_ = 1;
};

}  // namespace lb
