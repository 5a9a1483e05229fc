#pragma once

// The Java VM side of the host bridge. Only available when the JNI headers were found.
#ifdef LACEBLOOM_HAVE_JNI

#include <jni.h>

#include <string>

namespace lb::jni {

// Stores the VM that loaded the library (from JNI_OnLoad); from then on host calls go to it.
// Also keeps the engine's own natives (EngineRenderer, EngineActivity) in the library.
// Pass nullptr to go back to the in-process registry.
void onLoad(JavaVM* vm);
JavaVM* javaVM();

// A Java string as UTF-8. Surrogate pairs become one four-byte character, an unpaired
// surrogate becomes U+FFFD; a null string gives "".
std::string toUtf8(JNIEnv* env, jstring text);

// A new local Java string holding the UTF-8 text. Invalid bytes become U+FFFD; characters
// beyond the Basic Multilingual Plane become surrogate pairs.
jstring newString(JNIEnv* env, const std::string& utf8);

}  // namespace lb::jni

#endif
