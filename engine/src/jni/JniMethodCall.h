#pragma once

#ifdef LACEBLOOM_HAVE_JNI

#include <jni.h>

#include <string>
#include <vector>

namespace lb::detail {

// One static method call into the VM, from whichever thread: attaches the thread when it is not
// attached yet (and detaches it again at the end), looks the class and method up once, and
// deletes every local reference it made or was handed, so repeated calls never fill the local
// reference table. A lookup that fails leaves no Java exception pending.
class JniMethodCall {
public:
    JniMethodCall(JavaVM* vm, const char* classPath, const char* method, const char* signature);
    ~JniMethodCall();
    JniMethodCall(const JniMethodCall&) = delete;
    JniMethodCall& operator=(const JniMethodCall&) = delete;

    bool found() const { return method_ != nullptr; }
    JNIEnv* env() const { return env_; }
    jclass javaClass() const { return class_; }
    jmethodID method() const { return method_; }

    // A new Java string for the call, deleted with the call.
    jstring newString(const std::string& utf8);
    // Takes a local reference (e.g. a returned object) to be deleted with the call.
    jobject keep(jobject local);
    // True (and the exception cleared) when the last JNI operation threw.
    bool clearException();

private:
    JavaVM* vm_;
    JNIEnv* env_ = nullptr;
    bool attachedHere_ = false;
    jclass class_ = nullptr;
    jmethodID method_ = nullptr;
    std::vector<jobject> locals_;
};

}  // namespace lb::detail

#endif
