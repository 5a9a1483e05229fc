#pragma once

#include <cstdint>
#include <functional>
#include <string>

#include "engine/Array.h"
#include "engine/Ref.h"

class BaseItem;

// The daily login bonus: one locked item unlocks per full day of absence, in a fixed order, on
// a visit to the main menu. Progress lives in the settings store as decimal text; the unlocks
// themselves are rebuilt from the stored index at every start.
class DailyBonus {
public:
    static DailyBonus* dailyLoginBouns();
    virtual ~DailyBonus();

    DailyBonus* initializeDailyLoginBonus();
    // Whole days in a span of milliseconds (truncated toward zero, held to the range of int).
    int milliToDays(int64_t milliseconds);
    // A full unlockDelay of days has passed since the last reward (never when that lies ahead).
    bool isBonusReady();
    void loadDailyBonusState();
    void saveDailyBonusState();
    // Stores "now" as the time of the last reward.
    void saveCurrentTime();
    // Appends a reward, then re-unlocks the rewards already earned.
    void addBonusItem(BaseItem* item);
    void unlockOldItems();
    // Grants the reward that is due, if any, and returns the sentence to show ("" for none).
    std::string checkDailyBonus();
    lb::Array* getBonusItemsList() const { return bonusItemsList; }

    // The wall clock in milliseconds since 1970; tests put a clock of their own here.
    static void setClock(std::function<int64_t()> nowMilliseconds);
    static int64_t nowMilliseconds();
    // Forgets the singleton (a new process, in tests).
    static void resetForTesting();

    lb::Ref<lb::Array> bonusItemsList;
    int32_t unlockIndex = 0;
    int32_t unlockDelay = 0;
    int32_t rewardType = 0;

private:
    DailyBonus() = default;
    // The keys of saveDailyBonusState and saveCurrentTime, set without writing the store.
    void setDailyBonusState();
    void setCurrentTime();
    static DailyBonus* m_mySingleton;
};
