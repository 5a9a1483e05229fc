#include "DailyBonus.h"

#include <sys/time.h>

#include <cstdio>
#include <cstdlib>
#include <limits>

#include "engine/HostEntry.h"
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

// The stored time is a 64-bit millisecond count: parse all of it (leading digits, C style;
// text beyond the 64-bit range reads as the nearest end of it).
int64_t parseMilliseconds(const std::string& text) { return std::strtoll(text.c_str(), nullptr, 10); }

std::string readText(const char* key, const char* fallback) {
    return lb::SettingsStore::shared().getStringForKey(key, fallback);
}

// The host asked to start some days later: the last reward moves back by that many days, once
// per process (the request is used up), so the next reward of this run is due a day after it
// as on any other day.
void moveLastRewardBackForTheHost() {
    const int64_t days = lb::entry::daysLater();
    if (days <= 0) return;
    lb::entry::setDaysLater(0);
    const int64_t last = parseMilliseconds(readText(kLastOpened, "0"));
    const int64_t span = days * kMillisecondsPerDay;
    const int64_t moved =
        last < std::numeric_limits<int64_t>::min() + span ? std::numeric_limits<int64_t>::min() : last - span;
    lb::SettingsStore::shared().setStringForKey(kLastOpened, std::to_string(moved));
    lb::SettingsStore::shared().save();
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
    moveLastRewardBackForTheHost();
    loadDailyBonusState();
    bonusItemsList = lb::Array::create();
    return this;
}

int DailyBonus::milliToDays(int64_t milliseconds) {
    const int64_t days = milliseconds / kMillisecondsPerDay;
    if (days > std::numeric_limits<int>::max()) return std::numeric_limits<int>::max();
    if (days < std::numeric_limits<int>::min()) return std::numeric_limits<int>::min();
    return static_cast<int>(days);
}

bool DailyBonus::isBonusReady() {
    const int64_t now = nowMilliseconds();
    const int64_t last = parseMilliseconds(readText(kLastOpened, "0"));
    // A last reward in the future (a clock set back, a damaged value) is not due yet.
    if (last > now) return false;
    // now >= last, so the span is exact in unsigned 64 bits, even from a damaged, hugely
    // negative time; its whole days fit a signed 64-bit count and are compared as such.
    const uint64_t span = static_cast<uint64_t>(now) - static_cast<uint64_t>(last);
    const int64_t days = static_cast<int64_t>(span / static_cast<uint64_t>(kMillisecondsPerDay));
    return days >= unlockDelay;
}

void DailyBonus::loadDailyBonusState() {
    unlockIndex = std::atoi(readText(kUnlockIndex, "0").c_str());
    unlockDelay = std::atoi(readText(kUnlockDelay, "1").c_str());
    rewardType = std::atoi(readText(kRewardType, "1").c_str());
}

void DailyBonus::saveDailyBonusState() {
    setDailyBonusState();
    lb::SettingsStore::shared().save();
}

void DailyBonus::saveCurrentTime() {
    setCurrentTime();
    lb::SettingsStore::shared().save();
}

void DailyBonus::setDailyBonusState() {
    lb::SettingsStore& store = lb::SettingsStore::shared();
    store.setStringForKey(kUnlockIndex, std::to_string(unlockIndex));
    store.setStringForKey(kUnlockDelay, std::to_string(unlockDelay));
    store.setStringForKey(kRewardType, std::to_string(rewardType));
}

void DailyBonus::setCurrentTime() {
    lb::SettingsStore::shared().setStringForKey(kLastOpened, std::to_string(nowMilliseconds()));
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
        // The reward's time and the new index land in one write of the store: a process killed
        // in between can neither lose this unlock nor grant it again.
        setCurrentTime();
        setDailyBonusState();
        lb::SettingsStore::shared().save();
        return sentence;
    }
    return std::string();
}
