#pragma once

// Class paths of the host application's Java classes that the game calls.
constexpr const char* kAdsHandlerClass = "com/velkoapps/AdNetworks/AdsHandler";
constexpr const char* kGameCenterClass = "com/android/googleplayservices/GameCenter";
// The Chartboost bridge component of the host.
constexpr const char* kChartboostBridgeClass = "org/lacebloom/chartboost/ChartboostBridge";

// JNI signatures the bridges use.
constexpr const char* kSigVoid = "()V";
constexpr const char* kSigString = "(Ljava/lang/String;)V";
constexpr const char* kSigTwoStrings = "(Ljava/lang/String;Ljava/lang/String;)V";
constexpr const char* kSigThreeStrings =
    "(Ljava/lang/String;Ljava/lang/String;Ljava/lang/String;)V";
