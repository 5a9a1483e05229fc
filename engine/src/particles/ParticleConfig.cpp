/*
 * Turns the XML property list of a particle effect into a ParticleConfig. The top-level dictionary
 * is first flattened into a map of strings, each setting is then read from that map through
 * Values, which supplies a fallback for an absent key, and the blend mode and picture path are
 * derived last. The result is built in a local object and assigned to the caller's at the end, so
 * a document that cannot be read leaves that object as it was.
 */
#include <pugixml.hpp>

#include <algorithm>
#include <cstdlib>
#include <map>
#include <string>

#include "engine/FileUtils.h"
#include "engine/ParticleSystem.h"

namespace lb {

namespace {

// GL blend factors as particle designers store them.
constexpr int kGlZero = 0;
constexpr int kGlOne = 1;

// Generous, but keeps a damaged file from asking for absurd amounts of memory.
constexpr int kMaxParticlesCap = 100000;

// The top-level dictionary of a plist as text values: numbers and strings as written, true and
// false as "1" and "0". Nested dictionaries and arrays are not used by particle files.
bool readDictionary(const std::string& xml, std::map<std::string, std::string>& out,
                    std::string& error) {
    pugi::xml_document doc;
    pugi::xml_parse_result result = doc.load_buffer(xml.data(), xml.size());
    if (!result) {
        error = std::string("not valid XML: ") + result.description();
        return false;
    }
    // pugixml answers a missing child with an empty node, so the chained call needs no check of
    // its own and the one test below covers both elements.
    pugi::xml_node dict = doc.child("plist").child("dict");
    if (!dict) {
        error = "no <plist><dict> in the document";
        return false;
    }
    // Steps from key to key among siblings, so a nested dictionary is passed over together with
    // the keys inside it.
    for (pugi::xml_node key = dict.child("key"); key; key = key.next_sibling("key")) {
        pugi::xml_node value = key.next_sibling();
        if (!value) break;
        std::string type = value.name();
        std::string text;
        if (type == "true") text = "1";
        else if (type == "false") text = "0";
        else if (type == "real" || type == "integer" || type == "string") text = value.child_value();
        else continue;
        // A repeated key overwrites the earlier value. An empty element is stored as an empty
        // string, which number() then treats like an absent one.
        out[key.child_value()] = text;
    }
    return true;
}

// Typed access to the flattened dictionary. It holds a reference to the map, so the map must
// outlive it.
class Values {
public:
    explicit Values(const std::map<std::string, std::string>& m) : m_(m) {}
    float number(const char* key, float fallback) const {
        auto it = m_.find(key);
        if (it == m_.end()) return fallback;
        const char* s = it->second.c_str();
        char* end = nullptr;
        double v = std::strtod(s, &end);
        // strtod leaves end at the start when it finds no number, so "px" gives the fallback while
        // "12px" gives 12.
        if (end == s) return fallback;
        return static_cast<float>(v);
    }
    // Goes through number(), so a fraction is cut toward zero: "2.9" gives 2.
    int integer(const char* key, int fallback) const {
        return static_cast<int>(number(key, static_cast<float>(fallback)));
    }
    std::string text(const char* key) const {
        auto it = m_.find(key);
        return it == m_.end() ? std::string() : it->second;
    }
    // Each channel falls back on its own, so a file may give just some of the four.
    Color4F color(const std::string& prefix, const Color4F& fallback) const {
        return Color4F(number((prefix + "Red").c_str(), fallback.r),
                       number((prefix + "Green").c_str(), fallback.g),
                       number((prefix + "Blue").c_str(), fallback.b),
                       number((prefix + "Alpha").c_str(), fallback.a));
    }

private:
    const std::map<std::string, std::string>& m_;
};

// A relative name is tried beside the particle file first, then in the general search. The folder
// must end in a slash, because the name is appended directly.
std::string resolveTexture(const std::string& name, const std::string& folder) {
    if (name.empty()) return {};
    FileUtils& files = FileUtils::shared();
    if (name[0] != '/' && !folder.empty()) {
        std::string beside = folder + name;
        if (files.isFileExist(beside)) return files.fullPathForFilename(beside);
    }
    return files.fullPathForFilename(name);
}

}  // namespace

// The destination is tested first, so source 1 with destination 1 is Additive. Source 1 with
// destination 0 is None, and other pairs are Alpha.
BlendMode ParticleConfig::blendModeFor(int source, int destination) {
    if (destination == kGlOne) return BlendMode::Additive;
    if (source == kGlOne && destination == kGlZero) return BlendMode::None;
    return BlendMode::Alpha;
}

bool ParticleConfig::parse(const std::string& xml, const std::string& folder, ParticleConfig& out,
                           std::string& error) {
    std::map<std::string, std::string> raw;
    if (!readDictionary(xml, raw, error)) return false;
    Values v(raw);
    ParticleConfig c;

    // Any value other than 1 means gravity mode.
    c.mode = v.integer("emitterType", 0) == 1 ? Mode::Radius : Mode::Gravity;
    // Clamped at both ends: -5 becomes 0 and 250000 becomes 100000.
    c.maxParticles = std::min(kMaxParticlesCap, std::max(0, v.integer("maxParticles", 0)));
    // A negative duration means emission has no time limit; ParticleSystem::update checks for it.
    c.duration = v.number("duration", -1);
    c.life = std::max(0.0f, v.number("particleLifespan", 1));
    c.lifeVar = v.number("particleLifespanVariance", 0);
    c.angle = v.number("angle", 0);
    c.angleVar = v.number("angleVariance", 0);
    c.startSize = v.number("startParticleSize", 0);
    c.startSizeVar = v.number("startParticleSizeVariance", 0);
    // A negative end size tells addParticle to keep the start size for the whole life.
    c.endSize = v.number("finishParticleSize", -1);
    c.endSizeVar = v.number("finishParticleSizeVariance", 0);
    c.startSpin = v.number("rotationStart", 0);
    c.startSpinVar = v.number("rotationStartVariance", 0);
    c.endSpin = v.number("rotationEnd", 0);
    c.endSpinVar = v.number("rotationEndVariance", 0);
    // The fallbacks are the colours a fresh ParticleConfig starts with.
    c.startColor = v.color("startColor", c.startColor);
    c.startColorVar = v.color("startColorVariance", c.startColorVar);
    c.endColor = v.color("finishColor", c.endColor);
    c.endColorVar = v.color("finishColorVariance", c.endColorVar);
    c.sourcePositionVar = Point(v.number("sourcePositionVariancex", 0), v.number("sourcePositionVariancey", 0));

    c.gravity = Point(v.number("gravityx", 0), v.number("gravityy", 0));
    c.speed = v.number("speed", 0);
    c.speedVar = v.number("speedVariance", 0);
    c.radialAccel = v.number("radialAcceleration", 0);
    c.radialAccelVar = v.number("radialAccelVariance", 0);
    c.tangentialAccel = v.number("tangentialAcceleration", 0);
    c.tangentialAccelVar = v.number("tangentialAccelVariance", 0);

    // The designer names the radius the particle starts at "max" and the one it ends at "min".
    c.startRadius = v.number("maxRadius", 0);
    c.startRadiusVar = v.number("maxRadiusVariance", 0);
    c.endRadius = v.number("minRadius", 0);
    c.endRadiusVar = v.number("minRadiusVariance", 0);
    c.rotatePerSecond = v.number("rotatePerSecond", 0);
    c.rotatePerSecondVar = v.number("rotatePerSecondVariance", 0);

    c.blendSource = v.integer("blendFuncSource", c.blendSource);
    c.blendDestination = v.integer("blendFuncDestination", c.blendDestination);
    c.blend = blendModeFor(c.blendSource, c.blendDestination);

    c.textureFileName = v.text("textureFileName");
    c.texturePath = resolveTexture(c.textureFileName, folder);
    c.textureImageData = v.text("textureImageData");
    out = c;
    return true;
}

}  // namespace lb
