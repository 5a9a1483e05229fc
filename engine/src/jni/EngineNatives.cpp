// The natives of the engine's Java side (org.lacebloom.engine.EngineRenderer). Each forwards
// to the entry functions the desktop program calls too.
#ifdef LACEBLOOM_HAVE_JNI

#include <jni.h>

#include <algorithm>
#include <vector>

#include "engine/Director.h"
#include "engine/Display.h"
#include "engine/HostEntry.h"
#include "engine/JniHost.h"

namespace lb::detail {
void storeJavaVM(JavaVM* vm);
}

namespace {

// The touches of a move or cancel report: three parallel arrays, cut to the shortest.
std::vector<lb::TouchInput> readTouches(JNIEnv* env, jintArray ids, jfloatArray xs,
                                        jfloatArray ys) {
    if (!ids || !xs || !ys) return {};
    const jsize count = std::min({env->GetArrayLength(ids), env->GetArrayLength(xs),
                                  env->GetArrayLength(ys)});
    std::vector<jint> idValues(static_cast<size_t>(count));
    std::vector<jfloat> xValues(static_cast<size_t>(count)), yValues(static_cast<size_t>(count));
    env->GetIntArrayRegion(ids, 0, count, idValues.data());
    env->GetFloatArrayRegion(xs, 0, count, xValues.data());
    env->GetFloatArrayRegion(ys, 0, count, yValues.data());
    std::vector<lb::TouchInput> touches;
    touches.reserve(idValues.size());
    for (size_t i = 0; i < idValues.size(); ++i) {
        touches.push_back({idValues[i], xValues[i], yValues[i]});
    }
    return touches;
}

// The drawing surface of a Java host. The engine draws through SDL, so under a VM it draws into
// a headless display of the surface's size; a new surface means a new rendering context, as on
// a phone. Lives until the process ends.
void prepareSurface(int width, int height) {
    static lb::Display* display = nullptr;
    if (display) {
        display->recreateRenderer();
        return;
    }
    if (lb::Director::shared().getRenderer()) return;  // the host brought its own
    lb::DisplayOptions options;
    options.width = width;
    options.height = height;
    options.headless = true;
    display = lb::Display::open(options).release();
}

}  // namespace

// Defined here, beside the natives, so that the library that calls it from JNI_OnLoad also
// carries every engine native.
void lb::jni::onLoad(JavaVM* vm) { lb::detail::storeJavaVM(vm); }

extern "C" {

JNIEXPORT void JNICALL Java_org_lacebloom_engine_EngineRenderer_nativeSetPaths(
    JNIEnv* env, jclass, jstring resourceRoot, jstring writableDir) {
    lb::entry::setPaths(lb::jni::toUtf8(env, resourceRoot), lb::jni::toUtf8(env, writableDir));
}

JNIEXPORT void JNICALL Java_org_lacebloom_engine_EngineRenderer_nativeInit(JNIEnv*, jclass,
                                                                           jint width,
                                                                           jint height) {
    prepareSurface(width, height);
    lacebloomSurfaceCreated(width, height);
}

JNIEXPORT void JNICALL Java_org_lacebloom_engine_EngineRenderer_nativeRender(JNIEnv*, jclass) {
    lb::entry::render();
}

JNIEXPORT void JNICALL Java_org_lacebloom_engine_EngineRenderer_nativeOnPause(JNIEnv*, jclass) {
    lb::entry::pause();
}

JNIEXPORT void JNICALL Java_org_lacebloom_engine_EngineRenderer_nativeOnResume(JNIEnv*, jclass) {
    lb::entry::resume();
}

JNIEXPORT void JNICALL Java_org_lacebloom_engine_EngineRenderer_nativeTouchesBegin(
    JNIEnv*, jclass, jint id, jfloat x, jfloat y) {
    lb::entry::touchesBegin(id, x, y);
}

JNIEXPORT void JNICALL Java_org_lacebloom_engine_EngineRenderer_nativeTouchesMove(
    JNIEnv* env, jclass, jintArray ids, jfloatArray xs, jfloatArray ys) {
    lb::entry::touchesMove(readTouches(env, ids, xs, ys));
}

JNIEXPORT void JNICALL Java_org_lacebloom_engine_EngineRenderer_nativeTouchesEnd(
    JNIEnv*, jclass, jint id, jfloat x, jfloat y) {
    lb::entry::touchesEnd(id, x, y);
}

JNIEXPORT void JNICALL Java_org_lacebloom_engine_EngineRenderer_nativeTouchesCancel(
    JNIEnv* env, jclass, jintArray ids, jfloatArray xs, jfloatArray ys) {
    lb::entry::touchesCancel(readTouches(env, ids, xs, ys));
}

JNIEXPORT jboolean JNICALL Java_org_lacebloom_engine_EngineRenderer_nativeKeyDown(JNIEnv*, jclass,
                                                                              jint keyCode) {
    return lb::entry::keyDown(keyCode) ? JNI_TRUE : JNI_FALSE;
}

}  // extern "C"

#endif
