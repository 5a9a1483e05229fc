// Test natives for the JVM play-through (class org.lacebloom.test.AutoplayProbe): the desktop
// player looks at the scene graph of the library the VM loaded and decides the next touches;
// they are queued here and handed to Java, which sends each one through the renderer natives.
#include <jni.h>

#include <cstdio>
#include <memory>
#include <string>
#include <vector>

#include "Autoplay.h"
#include "engine/Director.h"
#include "engine/JniHost.h"

namespace {

std::unique_ptr<hostkit::Autoplay> gPlayer;
// Events decided since the last poll: "begin|id|x|y", "move|id|x|y", "end|id|x|y", "key|code".
std::vector<std::string> gQueue;

void queueTouch(const char* kind, int id, float x, float y) {
    char text[96];
    std::snprintf(text, sizeof text, "%s|%d|%.3f|%.3f", kind, id, x, y);
    gQueue.push_back(text);
}

std::string joined(const std::vector<std::string>& items, const char* separator) {
    std::string out;
    for (const std::string& item : items) out += (out.empty() ? "" : separator) + item;
    return out;
}

}  // namespace

extern "C" {

// A new player for `makeovers` whole makeovers; `speed` as the desktop program's --autoplay-speed.
JNIEXPORT void JNICALL Java_org_lacebloom_test_AutoplayProbe_start(JNIEnv*, jclass, jint makeovers,
                                                                  jint speed) {
    hostkit::AutoplaySink sink;
    sink.touchBegin = [](int id, float x, float y) { queueTouch("begin", id, x, y); };
    sink.touchMove = [](int id, float x, float y) { queueTouch("move", id, x, y); };
    sink.touchEnd = [](int id, float x, float y) { queueTouch("end", id, x, y); };
    sink.key = [](int code) { gQueue.push_back("key|" + std::to_string(code)); };
    hostkit::AutoplayOptions options;
    options.makeovers = makeovers;
    options.speed = speed;
    gQueue.clear();
    gPlayer.reset(new hostkit::Autoplay(sink, options));
}

// One look at the running scene on the game clock; the events it decided on, one a line.
JNIEXPORT jstring JNICALL Java_org_lacebloom_test_AutoplayProbe_step(JNIEnv* env, jclass) {
    if (gPlayer) gPlayer->step(lb::Director::shared().getTotalTime());
    std::vector<std::string> events;
    events.swap(gQueue);
    return lb::jni::newString(env, joined(events, "\n"));
}

JNIEXPORT jboolean JNICALL Java_org_lacebloom_test_AutoplayProbe_finished(JNIEnv*, jclass) {
    return gPlayer && gPlayer->finished() ? JNI_TRUE : JNI_FALSE;
}

// Why the play cannot go on, or null while it can.
JNIEXPORT jstring JNICALL Java_org_lacebloom_test_AutoplayProbe_stuckReason(JNIEnv* env, jclass) {
    if (!gPlayer || !gPlayer->stuck()) return nullptr;
    return lb::jni::newString(env, gPlayer->stuckReason());
}

JNIEXPORT jint JNICALL Java_org_lacebloom_test_AutoplayProbe_makeoversDone(JNIEnv*, jclass) {
    return gPlayer ? gPlayer->makeoversDone() : 0;
}

// Every screen the player entered, in order, as "loading > play-game > ...".
JNIEXPORT jstring JNICALL Java_org_lacebloom_test_AutoplayProbe_screens(JNIEnv* env, jclass) {
    return lb::jni::newString(env, gPlayer ? joined(gPlayer->screens(), " > ") : std::string());
}

}  // extern "C"
