/*
 * Makes particle systems from files or ready configs, then emits, moves and draws their particles.
 * A file's settings come from a cache of parsed files, which a worker can fill ahead of time
 * through prepareFile; initWithFile checks the entry against the file on disk, finds a texture and
 * hands both to initWithConfig. From then on update ages the living particles, adds new ones and
 * stops emission when the duration is over, while draw turns the survivors into one batch of
 * triangles. The caches and the table of pending preparations are shared by all systems.
 */
#include "engine/ParticleSystem.h"

#include <sys/stat.h>

#include <algorithm>
#include <cmath>
#include <map>
#include <memory>

#include "engine/FileUtils.h"
#include "engine/FrameTimers.h"
#include "engine/Image.h"
#include "engine/Log.h"
#include "engine/TextureCache.h"
#include "particles/EmbeddedTexture.h"
#include "work/WorkerPool.h"

namespace lb {

namespace {

constexpr float kPi = 3.14159265358979f;
float radians(float degrees) { return degrees * kPi / 180; }
float clamp01(float v) { return std::min(1.0f, std::max(0.0f, v)); }

// Every system gets its own default sequence, the same from run to run.
uint64_t nextDefaultSeed() {
    // Incremented before use, so the first seed comes from 1. A seed of 0 would be useless: the
    // shifts and XORs in randomMinus1To1 would keep it at 0 for good.
    static uint64_t counter = 0;
    return 0x9E3779B97F4A7C15ull * ++counter;
}

// Each channel has its own random factor and is clamped to 0..1: 0.9 with variance 0.3 and factor
// 0.5 gives 1.05, which becomes 1.
Color4F add(const Color4F& c, const Color4F& var, float r, float g, float b, float a) {
    return Color4F(clamp01(c.r + var.r * r), clamp01(c.g + var.g * g), clamp01(c.b + var.b * b),
                   clamp01(c.a + var.a * a));
}

// The picture carried in a particle file, decoded once and cached under the file's path.
Texture2D* embeddedTexture(const std::string& plistPath, const std::string& data) {
    TextureCache& cache = TextureCache::shared();
    // The suffix keeps the picture's key apart from the plain path of the particle file. Failures
    // are not cached, so the next system made from the file tries again.
    const std::string key = plistPath + "#textureImageData";
    if (Texture2D* cached = cache.textureForKey(key)) return cached;
    std::vector<uint8_t> bytes;
    if (!detail::decodeEmbeddedTexture(data, bytes)) {
        log("ParticleSystem: %s: the embedded texture cannot be decoded", plistPath.c_str());
        return nullptr;
    }
    Image* image = Image::create();
    if (!image || !image->initWithImageData(bytes.data(), bytes.size())) {
        log("ParticleSystem: %s: the embedded texture is no picture", plistPath.c_str());
        return nullptr;
    }
    return cache.addImage(image, key);
}

// A particle file as parsed, kept for the next system made from it (each screen puts the same
// sparkles on several buttons): read and parsed again only when the file has changed.
struct ParsedFile {
    // No real file has this size, so an entry that was never filled in matches nothing in
    // sameFile.
    off_t size = -1;
    struct timespec modified {};
    ParticleConfig config;
};

std::map<std::string, ParsedFile>& parsedFiles() {
    static std::map<std::string, ParsedFile> files;
    return files;
}

bool sameFile(const struct stat& now, const ParsedFile& parsed) {
    return now.st_size == parsed.size && now.st_mtim.tv_sec == parsed.modified.tv_sec &&
           now.st_mtim.tv_nsec == parsed.modified.tv_nsec;
}

// The two failures are kept apart because initWithFile reports them differently: an unreadable
// file as missing, a damaged one with the parser's message.
enum class FileRead { Parsed, Unreadable, Damaged };

// Reads and parses the particle file at a full path (its pictures are looked for beside it);
// `error` says what is wrong with a damaged one. Any thread.
FileRead readParticleFile(const std::string& full, ParticleConfig& config, std::string& error) {
    std::vector<uint8_t> bytes;
    if (!FileUtils::shared().getFileData(full, bytes)) return FileRead::Unreadable;
    // The slash stays on the folder because the parser appends the picture name directly:
    // "fx/spark.plist" gives "fx/".
    const size_t slash = full.find_last_of('/');
    const std::string folder = slash == std::string::npos ? std::string() : full.substr(0, slash + 1);
    return ParticleConfig::parse(std::string(bytes.begin(), bytes.end()), folder, config, error) ? FileRead::Parsed
                                                                                                 : FileRead::Damaged;
}

// A particle file read and parsed on a worker. Its failures are left to the game thread, which
// reads the file again and logs them as ever.
class FilePreparation : public detail::WorkerTask {
public:
    explicit FilePreparation(std::string full) : full(std::move(full)) {}
    const std::string full;
    // This and the file below are written by run() on the worker; the main thread reads them only
    // once isDone() holds.
    bool parsed = false;
    ParsedFile file;

protected:
    void run() override {
        // The stamp is taken before the read. If the file is replaced in between, the entry
        // carries the old stamp, fails sameFile and is read again; a stamp taken afterwards could
        // pass old content off as current.
        struct stat before {};
        if (::stat(full.c_str(), &before) != 0) return;
        std::string error;
        parsed = readParticleFile(full, file.config, error) == FileRead::Parsed;
        file.size = before.st_size;
        file.modified = before.st_mtim;
    }
};

// Main thread: files being prepared, by full path, until a system is made from them.
std::map<std::string, std::shared_ptr<FilePreparation>>& preparations() {
    // Allocated once and never deleted, so no destructor runs on the table at program exit.
    static auto& p = *new std::map<std::string, std::shared_ptr<FilePreparation>>();
    return p;
}

// A finished preparation of the file goes into the cache; one not finished is let go.
void takePrepared(const std::string& full, std::map<std::string, ParsedFile>& cache) {
    auto& waiting = preparations();
    auto it = waiting.find(full);
    if (it == waiting.end()) return;
    // Moved out first, so that erasing the entry does not drop the task while it is still needed
    // here.
    std::shared_ptr<FilePreparation> preparation = std::move(it->second);
    waiting.erase(it);
    // The main thread does not wait for the worker; initWithFile reads the file itself instead.
    if (!preparation->isDone()) {
        detail::WorkerPool::abandon(std::move(preparation));
        return;
    }
    // A failed preparation leaves no entry, which makes initWithFile read the file again and
    // report the error.
    if (preparation->parsed) cache[full] = std::move(preparation->file);
}

}  // namespace

void ParticleSystem::prepareFile(const std::string& plistFile) {
    // Without worker threads nothing is prepared, and initWithFile does all the work when the
    // system is made.
    if (!detail::WorkerPool::hasThreads()) return;
    const std::string full = FileUtils::shared().fullPathForFilename(plistFile);
    // A cached file is not compared with the disk here; initWithFile does that. The last test
    // keeps a file from being queued twice.
    if (full.empty() || parsedFiles().count(full) || preparations().count(full)) return;
    auto preparation = std::make_shared<FilePreparation>(full);
    preparations()[full] = preparation;
    detail::WorkerPool::submit(preparation, detail::WorkerPool::Lane::InOrder);
}

ParticleSystem* ParticleSystem::create(const std::string& plistFile) {
    auto* p = new ParticleSystem();
    return autoreleased(p, p->initWithFile(plistFile));
}

ParticleSystem* ParticleSystem::createWithConfig(const ParticleConfig& config, Texture2D* texture) {
    auto* p = new ParticleSystem();
    return autoreleased(p, p->initWithConfig(config, texture));
}

bool ParticleSystem::initWithFile(const std::string& plistFile) {
    FrameTimers::Scope timer("particles file");
    FileUtils& files = FileUtils::shared();
    std::string full = files.fullPathForFilename(plistFile);
    struct stat now {};
    // Without a stamp the cache can be neither trusted nor filled, so a failed stat always leads
    // to a direct read.
    const bool known = ::stat(full.c_str(), &now) == 0;
    std::map<std::string, ParsedFile>& cache = parsedFiles();
    // Has to come before the lookup, so that a finished preparation is found as an ordinary entry
    // and gets the same check against the disk.
    takePrepared(full, cache);
    auto cached = cache.find(full);
    ParticleConfig config;
    if (known && cached != cache.end() && sameFile(now, cached->second)) {
        config = cached->second.config;
    } else {
        // The outdated entry goes before the read, so a failure below leaves no old settings
        // behind.
        if (cached != cache.end()) cache.erase(cached);
        std::string error;
        const FileRead read = readParticleFile(full, config, error);
        if (read == FileRead::Unreadable) {
            files.notifyMissing(plistFile);
            return false;
        }
        if (read == FileRead::Damaged) {
            log("ParticleSystem: %s: %s", plistFile.c_str(), error.c_str());
            return false;
        }
        // Uses the stamp from before the read, for the same reason as in FilePreparation::run.
        if (known) cache[full] = ParsedFile{now.st_size, now.st_mtim, config};
    }
    Texture2D* texture = nullptr;
    bool embedded = !config.textureImageData.empty();
    // Without a picture in the file, a missing texture file is reported by the cache.
    if (!config.texturePath.empty()) {
        // The picture file wins over the embedded one. Its existence is checked first only when
        // there is an embedded picture to fall back on.
        if (!embedded || files.isFileExist(config.texturePath))
            texture = TextureCache::shared().addImage(config.texturePath);
        else
            log("ParticleSystem: %s: no picture file %s beside it or in the resources, using the picture "
                "inside", plistFile.c_str(), config.textureFileName.c_str());
    }
    // Also reached when the picture file exists but gives no texture. The text cleared below
    // belongs to this local copy; the cached config keeps its own.
    if (!texture && embedded) texture = embeddedTexture(full, config.textureImageData);
    // The text is only needed once.
    config.textureImageData.clear();
    return initWithConfig(config, texture);
}

bool ParticleSystem::initWithConfig(const ParticleConfig& config, Texture2D* texture) {
    if (!Node::init()) return false;
    config_ = config;
    texture_ = texture;
    emissionRate_ = config.emissionRate();
    // Only the first 1024 are reserved up front; a system allowed 5000 particles grows the vector
    // if it really gets that far.
    particles_.reserve(static_cast<size_t>(std::min(config.maxParticles, 1024)));
    rng_ = nextDefaultSeed();
    active_ = true;
    elapsed_ = 0;
    emitCounter_ = 0;
    scheduleUpdate();
    return true;
}

void ParticleSystem::onEnter() {
    Node::onEnter();
    // A system taken out and put back (without clean-up) keeps running.
    scheduleUpdate();
}

// Each call advances the state by one step, so adding, removing or reordering calls in addParticle
// changes every later particle for a given seed.
float ParticleSystem::randomMinus1To1() {
    // xorshift64*: small, fast and the same everywhere.
    rng_ ^= rng_ >> 12;
    rng_ ^= rng_ << 25;
    rng_ ^= rng_ >> 27;
    uint64_t r = rng_ * 0x2545F4914F6CDD1Dull;
    // The top 53 bits are as many as a double holds exactly. The next line stretches the range, so
    // 0.75 becomes 0.5 and 0 becomes -1.
    double unit = static_cast<double>(r >> 11) * (1.0 / 9007199254740992.0);  // [0, 1)
    return static_cast<float>(unit * 2 - 1);
}

// Only emission ends. Particles already alive live out their time in update.
void ParticleSystem::stopSystem() {
    active_ = false;
    emitCounter_ = 0;
}

// The random state is left alone, so a restarted effect does not repeat its earlier particles.
void ParticleSystem::resetSystem() {
    active_ = true;
    elapsed_ = 0;
    emitCounter_ = 0;
    particles_.clear();
}

void ParticleSystem::addParticle() {
    const ParticleConfig& c = config_;
    Particle p;
    p.timeToLive = std::max(0.0f, c.life + c.lifeVar * randomMinus1To1());
    // Returns before anything is divided by the life. The caller still takes an interval off its
    // counter, so its loop ends even if no particle is ever added.
    if (p.timeToLive <= 0) return;
    float life = p.timeToLive;

    Point offset(c.sourcePositionVar.x * randomMinus1To1(), c.sourcePositionVar.y * randomMinus1To1());
    // A free particle remembers where the emitter stood at its birth; draw uses this to undo later
    // movement of the emitter.
    p.origin = positionType_ == PositionType::Free ? nodeToWorldTransform().apply(Point(0, 0)) : Point();

    // Drawn in sequence rather than inside the call, because C++ does not fix the order in which
    // function arguments are evaluated.
    float r1 = randomMinus1To1(), r2 = randomMinus1To1(), r3 = randomMinus1To1(), r4 = randomMinus1To1();
    p.color = add(c.startColor, c.startColorVar, r1, r2, r3, r4);
    r1 = randomMinus1To1(), r2 = randomMinus1To1(), r3 = randomMinus1To1(), r4 = randomMinus1To1();
    Color4F end = add(c.endColor, c.endColorVar, r1, r2, r3, r4);
    // Rates per second: red going from 1 to 0 over a life of 2 seconds changes by -0.5.
    p.deltaColor = Color4F((end.r - p.color.r) / life, (end.g - p.color.g) / life,
                           (end.b - p.color.b) / life, (end.a - p.color.a) / life);

    p.size = std::max(0.0f, c.startSize + c.startSizeVar * randomMinus1To1());
    if (c.endSize < 0) {
        p.deltaSize = 0;
    } else {
        float endSize = std::max(0.0f, c.endSize + c.endSizeVar * randomMinus1To1());
        // For example, growing from 10 to 30 over 4 seconds gives 5 per second.
        p.deltaSize = (endSize - p.size) / life;
    }

    p.rotation = c.startSpin + c.startSpinVar * randomMinus1To1();
    float endSpin = c.endSpin + c.endSpinVar * randomMinus1To1();
    p.deltaRotation = (endSpin - p.rotation) / life;

    float angle = radians(c.angle + c.angleVar * randomMinus1To1());
    if (c.mode == ParticleConfig::Mode::Gravity) {
        p.pos = offset;
        float speed = c.speed + c.speedVar * randomMinus1To1();
        p.dir = Point(std::cos(angle), std::sin(angle)) * speed;
        p.radialAccel = c.radialAccel + c.radialAccelVar * randomMinus1To1();
        p.tangentialAccel = c.tangentialAccel + c.tangentialAccelVar * randomMinus1To1();
    } else {
        p.centre = offset;
        float startRadius = c.startRadius + c.startRadiusVar * randomMinus1To1();
        float endRadius = c.endRadius + c.endRadiusVar * randomMinus1To1();
        p.radius = startRadius;
        p.deltaRadius = (endRadius - startRadius) / life;
        p.angle = angle;
        // Held in radians per second, because stepParticle adds it to an angle that goes straight
        // into cos and sin.
        p.degreesPerSecond = radians(c.rotatePerSecond + c.rotatePerSecondVar * randomMinus1To1());
        // Placed right away, since update adds particles after the stepping loop and they are
        // drawn once before their first step.
        p.pos = p.centre + Point(std::cos(angle), std::sin(angle)) * p.radius;
    }
    particles_.push_back(p);
}

void ParticleSystem::stepParticle(Particle& p, float dt) {
    if (config_.mode == ParticleConfig::Mode::Gravity) {
        // Radial acceleration pushes away from where the emitter was, tangential turns around it.
        Point radial;
        float len = p.pos.length();
        // At the emitter itself there is no outward direction. Both vectors then stay zero, which
        // avoids a division by zero and leaves only gravity acting.
        if (len > 0) radial = p.pos * (1 / len);
        // The outward direction turned a quarter counterclockwise: (1, 0) becomes (0, 1).
        Point tangential(-radial.y, radial.x);
        Point accel = config_.gravity + radial * p.radialAccel + tangential * p.tangentialAccel;
        // Velocity changes before position, so the new speed already counts in this step: from
        // rest, gravity -10 over 0.1 s gives speed -1 and a move of -0.1.
        p.dir = p.dir + accel * dt;
        p.pos = p.pos + p.dir * dt;
    } else {
        p.angle += p.degreesPerSecond * dt;
        p.radius += p.deltaRadius * dt;
        p.pos = p.centre + Point(std::cos(p.angle), std::sin(p.angle)) * p.radius;
    }
    // Colours may drift slightly out of range here; draw clamps them.
    p.color.r += p.deltaColor.r * dt;
    p.color.g += p.deltaColor.g * dt;
    p.color.b += p.deltaColor.b * dt;
    p.color.a += p.deltaColor.a * dt;
    p.size = std::max(0.0f, p.size + p.deltaSize * dt);
    p.rotation += p.deltaRotation * dt;
}

void ParticleSystem::update(float dt) {
    if (dt < 0) return;
    // The living age first, so that a particle born now has its whole life ahead of it.
    for (size_t i = 0; i < particles_.size();) {
        Particle& p = particles_[i];
        p.timeToLive -= dt;
        if (p.timeToLive > 0) {
            stepParticle(p, dt);
            ++i;
        } else {
            // The last particle takes the dead one's place and i stays put, so the moved one is
            // aged next. This avoids shifting the rest but does not keep the drawing order.
            p = particles_.back();
            particles_.pop_back();
        }
    }

    if (active_ && emissionRate_ > 0) {
        float interval = 1 / emissionRate_;
        // Time is saved up only while there is room, so a full system does not build up a burst
        // for later.
        if (particles_.size() < static_cast<size_t>(config_.maxParticles)) {
            // With 50 particles a second and room for 100, the interval is 0.02 s and the limit
            // below comes to 2.02 s, however long the stall.
            emitCounter_ += dt;
            // A long stall does not release a flood of particles all born at the same spot.
            emitCounter_ = std::min(emitCounter_, interval * config_.maxParticles + interval);
        }
        // The remainder carries over to the next frame: 0.05 s saved at an interval of 0.02 s
        // gives two particles and leaves 0.01 s.
        while (particles_.size() < static_cast<size_t>(config_.maxParticles) && emitCounter_ >= interval) {
            addParticle();
            emitCounter_ -= interval;
        }
    }
    elapsed_ += dt;
    if (active_ && config_.duration >= 0 && elapsed_ >= config_.duration) stopSystem();

    if (!active_ && particles_.empty() && autoRemove_ && parent_) {
        // Removal may drop the last other reference, so this one keeps the object alive until the
        // call has returned.
        Ref<ParticleSystem> keep(this);
        removeFromParentAndCleanup(true);
    }
}

void ParticleSystem::draw(Renderer& renderer, const AffineTransform& nodeToWorld) {
    if (particles_.empty() || displayedOpacity_ == 0) return;
    // Free particles stay where they were born in the window: undo how far the emitter has moved
    // since, in the emitter's own units.
    Point here = nodeToWorld.apply(Point(0, 0));
    AffineTransform linear = nodeToWorld;
    // Without the translation the matrix converts distances rather than positions, which is what
    // the difference of two origins needs.
    linear.tx = linear.ty = 0;
    AffineTransform toLocal = linear.inverted();
    // A texture without width counts as none, and the particles are drawn as plain coloured
    // squares.
    const bool textured = texture_ && texture_->getPixelsWide() > 0;

    vertices_.clear();
    vertices_.reserve(particles_.size() * 6);
    for (const Particle& p : particles_) {
        Point pos = p.pos;
        // If the emitter has moved 10 to the right since the birth, unscaled and unrotated, this
        // adds -10 and the particle stays put on screen.
        if (positionType_ == PositionType::Free) pos = pos + toLocal.apply(p.origin - here);
        float half = p.size / 2;
        if (half <= 0) continue;
        float rad = radians(p.rotation);
        float cs = std::cos(rad), sn = std::sin(rad);
        // Corners bottom-left, bottom-right, top-right, top-left, turned clockwise.
        const float cx[4] = {-half, half, half, -half};
        const float cy[4] = {-half, -half, half, half};
        const float tu[4] = {0, 1, 1, 0};
        const float tv[4] = {1, 1, 0, 0};
        // Adding 0.5 rounds to the nearest value: 0.5 gives 128. The alpha is scaled by the node's
        // opacity instead of 255, so fading the node fades its particles.
        Color4B color(static_cast<uint8_t>(clamp01(p.color.r) * 255 + 0.5f),
                      static_cast<uint8_t>(clamp01(p.color.g) * 255 + 0.5f),
                      static_cast<uint8_t>(clamp01(p.color.b) * 255 + 0.5f),
                      static_cast<uint8_t>(clamp01(p.color.a) * displayedOpacity_ + 0.5f));
        Vertex q[4];
        for (int k = 0; k < 4; ++k) {
            Point local(pos.x + cx[k] * cs + cy[k] * sn, pos.y - cx[k] * sn + cy[k] * cs);
            Point w = nodeToWorld.apply(local);
            q[k].x = w.x;
            q[k].y = w.y;
            q[k].u = tu[k];
            q[k].v = tv[k];
            q[k].color = color;
        }
        // Two triangles sharing the diagonal from bottom-left to top-right.
        const int order[6] = {0, 1, 2, 0, 2, 3};
        for (int k : order) vertices_.push_back(q[k]);
    }
    if (vertices_.empty()) return;
    renderer.drawTriangles(textured ? texture_.get() : nullptr, vertices_.data(),
                           static_cast<int>(vertices_.size()), config_.blend);
}

}  // namespace lb
