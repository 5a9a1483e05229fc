#include "DailyBonus.h"

#include <sys/time.h>

#include <cstdio>
#include <cstdlib>

#include "engine/SettingsStore.h"

#include "BaseItem.h"
#include "GoogleAnalyticsX.h"

namespace {

const char* const kLastOpened = "DLB_CCDefaults_Key_LastOpened";
const char* const kUnlockIndex = "DLB_CCDefaults_Key_UnlockIndex";
const char* const kUnlockDelay = "DLB_CCDefaults_Key_UnlockDelay";
const char* const kRewardType = "DLB_CCDefaults_Key_RewardType";
constexpr int64_t kMillisecondsPerDay = 86400000;

std::function<int64_t()>& testClock() {
    static std::function<int64_t()> c;
    return c;
}

// The stored time is a 64-bit millisecond count: parse all of it (leading digits, C style).
int64_t parseMilliseconds(const std::string& text) { return std::strtoll(text.c_str(), nullptr, 10); }

std::string readText(const char* key, const char* fallback) {
    return lb::SettingsStore::shared().getStringForKey(key, fallback);
}

}  // namespace

DailyBonus* DailyBonus::m_mySingleton = nullptr;

DailyBonus* DailyBonus::dailyLoginBouns() {
    if (!m_mySingleton) {
        m_mySingleton = new DailyBonus();
        m_mySingleton->initializeDailyLoginBonus();
    }
    return m_mySingleton;
}

void DailyBonus::resetForTesting() {
    delete m_mySingleton;
    m_mySingleton = nullptr;
}

DailyBonus::~DailyBonus() = default;

void DailyBonus::setClock(std::function<int64_t()> now) { testClock() = std::move(now); }

int64_t DailyBonus::nowMilliseconds() {
    if (testClock()) return testClock()();
    timeval tv;
    gettimeofday(&tv, nullptr);
    return static_cast<int64_t>(tv.tv_sec) * 1000 + tv.tv_usec / 1000;
}

DailyBonus* DailyBonus::initializeDailyLoginBonus() {
    if (parseMilliseconds(readText(kLastOpened, "0")) == 0) saveCurrentTime();
    loadDailyBonusState();
    bonusItemsList = lb::Array::create();
    return this;
}

int DailyBonus::milliToDays(int64_t milliseconds) {
    return static_cast<int>(milliseconds / kMillisecondsPerDay);
}

bool DailyBonus::isBonusReady() {
    int64_t now = nowMilliseconds();
    int64_t last = parseMilliseconds(readText(kLastOpened, "0"));
    return milliToDays(now - last) >= unlockDelay;
}

void DailyBonus::loadDailyBonusState() {
    unlockIndex = std::atoi(readText(kUnlockIndex, "0").c_str());
    unlockDelay = std::atoi(readText(kUnlockDelay, "1").c_str());
    rewardType = std::atoi(readText(kRewardType, "1").c_str());
}

void DailyBonus::saveDailyBonusState() {
    lb::SettingsStore& store = lb::SettingsStore::shared();
    store.setStringForKey(kUnlockIndex, std::to_string(unlockIndex));
    store.setStringForKey(kUnlockDelay, std::to_string(unlockDelay));
    store.setStringForKey(kRewardType, std::to_string(rewardType));
    store.flush();
}

void DailyBonus::saveCurrentTime() {
    lb::SettingsStore::shared().setStringForKey(kLastOpened, std::to_string(nowMilliseconds()));
    lb::SettingsStore::shared().flush();
}

void DailyBonus::addBonusItem(BaseItem* item) {
    bonusItemsList->addObject(item);
    unlockOldItems();
}

void DailyBonus::unlockOldItems() {
    if (unlockIndex < 1) return;
    if (static_cast<size_t>(unlockIndex) > bonusItemsList->count()) return;
    for (int32_t i = 0; i < unlockIndex; ++i) bonusItemsList->at<BaseItem>(static_cast<size_t>(i))->locked = false;
}

std::string DailyBonus::checkDailyBonus() {
    if (rewardType == 0 || !isBonusReady()) {
        saveDailyBonusState();
        return std::string();
    }
    for (size_t i = static_cast<size_t>(unlockIndex < 0 ? 0 : unlockIndex); i < bonusItemsList->count(); ++i) {
        BaseItem* item = bonusItemsList->at<BaseItem>(i);
        if (!item->locked) continue;
        item->locked = false;
        unlockIndex = static_cast<int32_t>(i + 1);
        const char* kind = item->kind ? item->kind->getCString() : "";
        char sentence[512];
        std::snprintf(sentence, sizeof sentence,
                      "You have unlocked \n a %s. Keep returning each day to unlock \n new cool items", kind);
        char label[256];
        std::snprintf(label, sizeof label, "%s_BonusDay", kind);
        GoogleAnalyticsX::GA_sendEvent("Daily Bonus", "Unlocked", label);
        saveCurrentTime();
        saveDailyBonusState();
        return sentence;
    }
    return std::string();
}
