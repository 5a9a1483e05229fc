/*
 * Carries host calls into the Java VM and converts strings both ways. storeJavaVM must run first,
 * since javaVM gives null until then and the bridge turns elsewhere. callJava sets up a
 * JniMethodCall, which finds the class and static method, fills in the JNI values, makes the call
 * for the wanted return type and turns a Java exception into a plain false.
 */
#ifdef LACEBLOOM_HAVE_JNI

#include "engine/JniHost.h"

#include <atomic>
#include <vector>

#include "engine/Log.h"
#include "jni/HostCall.h"
#include "jni/JniMethodCall.h"
#include "jni/Utf16.h"

namespace lb::detail {

namespace {
// Atomic because the thread that stores the VM need not be the one that makes a host call.
std::atomic<JavaVM*> gJavaVM{nullptr};
}  // namespace

void storeJavaVM(JavaVM* vm) { gJavaVM = vm; }

// Every early return leaves method_ null, which is how found() reports a failure. A thread that
// was already attached is used as it is and stays attached afterwards.
JniMethodCall::JniMethodCall(JavaVM* vm, const char* classPath, const char* method,
                             const char* signature)
    : vm_(vm) {
    void* env = nullptr;
    const jint state = vm_->GetEnv(&env, JNI_VERSION_1_4);
    if (state == JNI_EDETACHED) {
        // attachedHere_ is set only after success, so the destructor never detaches a thread this
        // object did not attach.
        if (vm_->AttachCurrentThread(&env, nullptr) != JNI_OK) return;
        attachedHere_ = true;
    } else if (state != JNI_OK) {
        return;
    }
    env_ = static_cast<JNIEnv*>(env);
    class_ = env_->FindClass(classPath);
    // A failed lookup leaves an exception pending, and most JNI functions must not be called until
    // it is cleared.
    if (clearException() || !class_) {
        class_ = nullptr;
        return;
    }
    locals_.push_back(class_);
    method_ = env_->GetStaticMethodID(class_, method, signature);
    if (clearException()) method_ = nullptr;
}

JniMethodCall::~JniMethodCall() {
    if (env_) {
        // The references go before the detach, because env_ is valid only while the thread is
        // attached.
        for (jobject local : locals_) env_->DeleteLocalRef(local);
    }
    if (attachedHere_) vm_->DetachCurrentThread();
}

jstring JniMethodCall::newString(const std::string& utf8) {
    jstring text = lb::jni::newString(env_, utf8);
    keep(text);
    return text;
}

jobject JniMethodCall::keep(jobject local) {
    if (local) locals_.push_back(local);
    return local;
}

bool JniMethodCall::clearException() {
    if (!env_->ExceptionCheck()) return false;
    env_->ExceptionClear();
    return true;
}

bool callJava(JavaVM* vm, const char* classPath, const char* method, const char* signature,
              const HostSignature& parsed, const std::vector<host::HostArg>& args,
              host::HostResult& result) {
    using Kind = host::HostArg::Kind;
    JniMethodCall call(vm, classPath, method, signature);
    if (!call.found()) return false;
    std::vector<jvalue> values(args.size());
    for (size_t i = 0; i < args.size(); ++i) {
        switch (args[i].kind()) {
            case Kind::Int: values[i].i = static_cast<jint>(args[i].integer()); break;
            case Kind::Long: values[i].j = static_cast<jlong>(args[i].integer()); break;
            case Kind::Bool: values[i].z = args[i].boolean() ? JNI_TRUE : JNI_FALSE; break;
            case Kind::String:
                // The string joins the call's local references, so it lives until the Java method
                // has returned.
                values[i].l = args[i].isNull() ? nullptr : call.newString(args[i].text());
                if (call.clearException()) return false;  // out of memory in the VM
                break;
        }
    }
    JNIEnv* env = call.env();
    jclass cls = call.javaClass();
    jmethodID id = call.method();
    switch (parsed.result) {
        case HostReturn::Void:
            env->CallStaticVoidMethodA(cls, id, values.data());
            result = host::HostResult::none();
            break;
        case HostReturn::Bool:
            result = host::HostResult::ofBool(env->CallStaticBooleanMethodA(cls, id, values.data()) ==
                                              JNI_TRUE);
            break;
        case HostReturn::Int:
            result = host::HostResult::ofInt(env->CallStaticIntMethodA(cls, id, values.data()));
            break;
        case HostReturn::Long:
            result = host::HostResult::ofLong(env->CallStaticLongMethodA(cls, id, values.data()));
            break;
        case HostReturn::String: {
            // Handing the answer to keep frees it on every path out, including a failed
            // conversion.
            jobject answer = call.keep(env->CallStaticObjectMethodA(cls, id, values.data()));
            // Converting the string would mean JNI calls with an exception pending. The break
            // leads to the common check below, which clears it.
            if (env->ExceptionCheck()) break;
            result = answer ? host::HostResult::ofString(
                                  lb::jni::toUtf8(env, static_cast<jstring>(answer)))
                            : host::HostResult::nullString();
            break;
        }
    }
    // After a throw the number cases have already stored a value that means nothing. Returning
    // false makes the bridge ignore it and use its default.
    if (call.clearException()) {
        lb::log("host method %s.%s threw; ignored", classPath, method);
        return false;
    }
    return true;
}

}  // namespace lb::detail

namespace lb::jni {

JavaVM* javaVM() { return detail::gJavaVM.load(); }

// Copies the UTF-16 units and converts them here, because JNI's own UTF functions use the modified
// form. A null string becomes an empty one.
std::string toUtf8(JNIEnv* env, jstring text) {
    if (!text) return {};
    const jsize length = env->GetStringLength(text);
    std::u16string units(static_cast<size_t>(length), u'\0');
    static_assert(sizeof(jchar) == sizeof(char16_t), "jchar is UTF-16");
    env->GetStringRegion(text, 0, length, reinterpret_cast<jchar*>(units.data()));
    return detail::utf16ToUtf8(units);
}

// NewString takes a count of UTF-16 units, not of characters or bytes. It can return null with an
// exception pending, which callJava checks for.
jstring newString(JNIEnv* env, const std::string& utf8) {
    const std::u16string units = detail::utf8ToUtf16(utf8);
    return env->NewString(reinterpret_cast<const jchar*>(units.data()),
                          static_cast<jsize>(units.size()));
}

}  // namespace lb::jni

#endif
