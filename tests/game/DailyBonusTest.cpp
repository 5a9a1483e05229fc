/*
 * Plays the daily reward through simulated process starts and a hand-moved clock, and checks what
 * is granted and what stays in the settings store. Where a test needs earlier progress it seeds
 * the store and flushes it, then calls startProcess() to rebuild the singleton and the catalogue,
 * moves now_ and makes a visit with checkDailyBonus(). The stored time, index, delay and reward
 * type carry the progress from one start to the next. The singleton, its clock, the catalogue and
 * the host's day offset outlive a single test, so TearDown() puts them back.
 */
#include <gtest/gtest.h>

#include <cstdint>
#include <fstream>
#include <limits>
#include <string>

#include "engine/FileUtils.h"
#include "engine/FileWriter.h"
#include "engine/HostEntry.h"
#include "engine/SettingsStore.h"
#include "support/GameFixture.h"

#include "AppDelegate.h"
#include "BaseItem.h"
#include "DailyBonus.h"
#include "GameManager.h"

namespace {

// One day in milliseconds: 24 * 60 * 60 * 1000.
constexpr int64_t kDay = 86400000;
constexpr int64_t kStart = 1766476800000;  // a 64-bit millisecond stamp

class DailyBonusTest : public lbtest::GameFixture {
protected:
    void SetUp() override {
        GameFixture::SetUp();
        now_ = kStart;
        // The lambda reads now_ at each call, so a test moves time just by assigning to it. It
        // holds this, so the clock has to be taken out again before the fixture is destroyed.
        DailyBonus::setClock([this] { return now_; });
        freshCatalogue();
    }
    // A fresh, fully locked catalogue; the player's girl must point into it.
    static void freshCatalogue() {
        GameManager::sharedGameManager()->getData();
        GameManager::sharedGameManager()->player->setDefaultValues();
    }
    void TearDown() override {
        DailyBonus::resetForTesting();
        DailyBonus::setClock(nullptr);
        // A day offset that no start has used up would otherwise move the stored time in the next
        // test.
        lb::entry::setDaysLater(0);
        freshCatalogue();
        GameFixture::TearDown();
    }
    // Start-up of a process: the singleton, then the 44 registrations.
    DailyBonus* startProcess() {
        // The old singleton goes first and the store is reloaded before the new one is built, so
        // the new one works from the stored values and not from its predecessor's state. The
        // catalogue is rebuilt in between, which locks again whatever an earlier run unlocked;
        // only stored progress can then unlock it.
        DailyBonus::resetForTesting();
        lb::SettingsStore::shared().reload();
        freshCatalogue();
        DailyBonus* bonus = DailyBonus::dailyLoginBouns();
        for (const auto& item : *AppDelegate::dailyBonusRewardItems())
            bonus->addBonusItem(static_cast<BaseItem*>(item.get()));
        return bonus;
    }
    // The fallback text keeps a missing key apart from one that holds an empty string.
    static std::string stored(const char* key) {
        return lb::SettingsStore::shared().getStringForKey(key, "<absent>");
    }
    // Entries count from 0 in the order of registration, the same order in which the unlock index
    // walks through them.
    static BaseItem* entry(DailyBonus* b, size_t i) { return b->getBonusItemsList()->at<BaseItem>(i); }
    int64_t now_;
};

TEST_F(DailyBonusTest, FirstStartWritesTheTimeAndTheFirstVisitGrantsNothing) {
    DailyBonus* bonus = startProcess();
    EXPECT_EQ(stored("DLB_CCDefaults_Key_LastOpened"), std::to_string(kStart));
    EXPECT_EQ(bonus->getBonusItemsList()->count(), 44u);
    // The start has just stored the present time, so no time has passed and nothing is due, yet
    // the visit still writes the index, delay and type with their starting values.
    EXPECT_EQ(bonus->checkDailyBonus(), "");
    EXPECT_EQ(stored("DLB_CCDefaults_Key_UnlockIndex"), "0");
    EXPECT_EQ(stored("DLB_CCDefaults_Key_UnlockDelay"), "1");
    EXPECT_EQ(stored("DLB_CCDefaults_Key_RewardType"), "1");
}

TEST_F(DailyBonusTest, ARewardIsDueExactlyADayAfterTheLastOne) {
    startProcess();
    struct Case {
        // Milliseconds from the stored time to the moment of asking; the limit is inclusive, so
        // kDay is due and kDay - 1 is not.
        int64_t after;
        bool due;
    } cases[] = {{kDay - 1, false}, {kDay, true}, {-5 * kDay, false} /* clock set back */};
    for (const Case& c : cases) {
        now_ = kStart + c.after;
        // Asking isBonusReady() grants nothing, so one start serves all the cases.
        EXPECT_EQ(DailyBonus::dailyLoginBouns()->isBonusReady(), c.due) << c.after;
    }
    // A visit with the clock set back grants nothing and keeps the stored time.
    EXPECT_EQ(DailyBonus::dailyLoginBouns()->checkDailyBonus(), "");
    EXPECT_EQ(stored("DLB_CCDefaults_Key_LastOpened"), std::to_string(kStart));
}

TEST_F(DailyBonusTest, ThreeDaysAwayGiveOneRewardAndTheNextIsDueADayLater) {
    DailyBonus* bonus = startProcess();
    // Three whole days have passed, but the visit moves the index by one only and stores the
    // present time, not the time at which the reward first fell due.
    now_ = kStart + 3 * kDay;
    std::string sentence = bonus->checkDailyBonus();
    EXPECT_EQ(sentence,
              "You have unlocked \n a Purse. Keep returning each day to unlock \n new cool items");
    EXPECT_FALSE(entry(bonus, 0)->locked);
    EXPECT_EQ(std::string(entry(bonus, 0)->name->getCString()), "Purse_5");
    EXPECT_EQ(analyticsEvents(), (std::vector<std::string>{"Daily Bonus|Unlocked|Purse_BonusDay"}));
    EXPECT_EQ(bonus->checkDailyBonus(), "");  // one per visit
    // The wait runs from the visit at kStart + 3 days: one millisecond short of the fourth day
    // gives nothing, and the next millisecond gives the second entry, also a purse.
    now_ += kDay - 1;
    EXPECT_EQ(bonus->checkDailyBonus(), "");
    now_ += 1;
    EXPECT_NE(bonus->checkDailyBonus().find("a Purse."), std::string::npos);
    EXPECT_EQ(stored("DLB_CCDefaults_Key_UnlockIndex"), "2");
    EXPECT_EQ(stored("DLB_CCDefaults_Key_LastOpened"), std::to_string(now_));
}

// What the settings file on the disk held after each completed write of it (told on the
// writer's thread).
std::vector<std::string>& settingsSnapshots() {
    // The list has no lock although the observer fills it from the writer's thread. The test
    // therefore clears it before the observer is installed, and reads it after the flush and after
    // the observer is removed.
    static std::vector<std::string> snapshots;
    return snapshots;
}

void snapshotSettings(const std::string& path, lb::WriteStage stage) {
    // Only the finished replacement of the settings file counts; other stages and other files
    // written meanwhile are passed over.
    if (stage != lb::WriteStage::Renamed || path != lb::SettingsStore::shared().filePath()) return;
    std::ifstream in(path, std::ios::binary);
    settingsSnapshots().push_back(std::string(std::istreambuf_iterator<char>(in), {}));
}

// A process stopped after any write of the store must find the reward's time and its index
// together: the time alone would lose the unlock (the next is a day away), the index alone
// would grant the next one at once.
TEST_F(DailyBonusTest, ARewardsTimeAndIndexLandInOneWriteOfTheStore) {
    DailyBonus* bonus = startProcess();
    lb::FileWriter::flush();  // the start's own saves are not this test's
    now_ = kStart + kDay;
    settingsSnapshots().clear();
    lb::FileUtils::setWriteObserver(snapshotSettings);
    const std::string sentence = bonus->checkDailyBonus();
    lb::FileWriter::flush();
    lb::FileUtils::setWriteObserver(nullptr);
    ASSERT_FALSE(sentence.empty());
    // Without a snapshot the loop below would pass without having checked anything.
    ASSERT_FALSE(settingsSnapshots().empty());
    for (const std::string& text : settingsSnapshots()) {
        // Each line of the file is key, tab, value, newline. Searching with the closing newline
        // keeps an index of 1 from matching 10 or 12.
        const bool newTime = text.find("DLB_CCDefaults_Key_LastOpened\t" + std::to_string(now_) + "\n") != std::string::npos;
        const bool newIndex = text.find("DLB_CCDefaults_Key_UnlockIndex\t1\n") != std::string::npos;
        EXPECT_TRUE(newTime && newIndex) << text;
    }
}

TEST_F(DailyBonusTest, RewardTypeZeroNeverRewardsButRewritesTheState) {
    lb::SettingsStore::shared().setStringForKey("DLB_CCDefaults_Key_RewardType", "0");
    lb::SettingsStore::shared().setStringForKey("DLB_CCDefaults_Key_LastOpened", std::to_string(kStart));
    lb::SettingsStore::shared().flush();
    DailyBonus* bonus = startProcess();
    // Ten days away rules out the waiting time as the reason for the missing reward.
    now_ = kStart + 10 * kDay;
    // Removed after the start, so finding "1" there again proves that the visit itself wrote the
    // state.
    lb::SettingsStore::shared().removeKey("DLB_CCDefaults_Key_UnlockDelay");
    EXPECT_EQ(bonus->checkDailyBonus(), "");
    EXPECT_EQ(stored("DLB_CCDefaults_Key_RewardType"), "0");
    EXPECT_EQ(stored("DLB_CCDefaults_Key_UnlockDelay"), "1");
    EXPECT_TRUE(analyticsEvents().empty());
}

TEST_F(DailyBonusTest, StoredProgressUnlocksEarnedItemsAtStartUp) {
    lb::SettingsStore::shared().setStringForKey("DLB_CCDefaults_Key_LastOpened", std::to_string(kStart));
    // An index of 3 means that entries 0, 1 and 2 are earned: the purses at 4 and 5 and the
    // lipstick at 6. They are unlocked during the start, with no visit made.
    lb::SettingsStore::shared().setStringForKey("DLB_CCDefaults_Key_UnlockIndex", "3");
    lb::SettingsStore::shared().flush();
    DailyBonus* bonus = startProcess();
    GameManager* gm = GameManager::sharedGameManager();
    EXPECT_FALSE(gm->purseData->at<BaseItem>(4)->locked);
    EXPECT_FALSE(gm->purseData->at<BaseItem>(5)->locked);
    EXPECT_FALSE(gm->lipsticksData->at<BaseItem>(6)->locked);
    EXPECT_TRUE(gm->lipsticksData->at<BaseItem>(7)->locked);
    EXPECT_EQ(bonus->unlockIndex, 3);
}

// The search begins at the stored index, passes entries that are already unlocked and grants the
// first locked one. With 34 stored, entry(34) is passed, entry(35) is eyeshade_8, and 36 is stored
// as the place to go on from.
TEST_F(DailyBonusTest, UnlockedEntriesAreSkippedAndAUsedUpListWritesNothing) {
    struct Case {
        const char* index;
        const char* rewardName;  // nullptr: nothing granted
        const char* kind;
        const char* indexAfter;
    } cases[] = {
        {"34", "eyeshade_8", "EyeShade", "36"},  // "girlThree" at 35 is never locked
        {"37", "lipstick_5", "Lipstick", "39"},  // the second "girlTwo" was unlocked at 21
        {"7", "Dress_5", "Dress", "8"},
        {"44", nullptr, nullptr, "44"},
        {"garbage", "Purse_5", "Purse", "1"},  // not a number reads as 0
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.index);
        lb::SettingsStore::shared().removeKey("DLB_CCDefaults_Key_UnlockIndex");
        lb::SettingsStore::shared().setStringForKey("DLB_CCDefaults_Key_LastOpened", std::to_string(kStart));
        lb::SettingsStore::shared().setStringForKey("DLB_CCDefaults_Key_UnlockIndex", c.index);
        lb::SettingsStore::shared().flush();
        // The case before left the clock a day ahead; the start has to happen at the stored time
        // again.
        now_ = kStart;
        DailyBonus* bonus = startProcess();
        now_ = kStart + kDay;
        std::string sentence = bonus->checkDailyBonus();
        if (!c.rewardName) {
            EXPECT_EQ(sentence, "");
            EXPECT_EQ(stored("DLB_CCDefaults_Key_LastOpened"), std::to_string(kStart));  // untouched
        } else {
            ASSERT_NE(sentence, "");
            // The index already points past the granted entry, so the reward is one before it.
            BaseItem* granted = entry(bonus, static_cast<size_t>(bonus->unlockIndex - 1));
            EXPECT_EQ(std::string(granted->name->getCString()), c.rewardName);
            // rfind() with position 0 can match only at the very beginning, which makes this a
            // check of the prefix.
            EXPECT_EQ(sentence.rfind(std::string("You have unlocked \n a ") + c.kind + ". ", 0), 0u);
            // The last event belongs to this case, whatever the earlier ones reported.
            EXPECT_EQ(analyticsEvents().back(), std::string("Daily Bonus|Unlocked|") + c.kind + "_BonusDay");
        }
        EXPECT_EQ(stored("DLB_CCDefaults_Key_UnlockIndex"), c.indexAfter);
    }
}

TEST_F(DailyBonusTest, MilliToDaysTruncatesTowardZero) {
    DailyBonus* bonus = startProcess();
    EXPECT_EQ(bonus->milliToDays(kDay - 1), 0);
    EXPECT_EQ(bonus->milliToDays(3 * kDay + 5), 3);
    EXPECT_EQ(bonus->milliToDays(-kDay + 1), 0);
    EXPECT_EQ(bonus->milliToDays(-2 * kDay), -2);
    // The largest 64-bit value is over 106 billion days, too many for an int, so the result is
    // held at the limits of int and not cut to its low bits.
    EXPECT_EQ(bonus->milliToDays(std::numeric_limits<int64_t>::max()), std::numeric_limits<int>::max());
    EXPECT_EQ(bonus->milliToDays(std::numeric_limits<int64_t>::min()), std::numeric_limits<int>::min());
}

TEST_F(DailyBonusTest, DamagedOrFutureTimesAreComparedWithoutWrapping) {
    struct Case {
        std::string lastOpened;
        // Whole days to wait: with 2, a time exactly two days back is due and one a millisecond
        // later is not.
        const char* unlockDelay;
        bool due;
    } const cases[] = {
        {"99999999999999999999", "1", false},   // beyond 64 bits: far in the future
        {"9223372036854775807", "1", false},
        {"-99999999999999999999", "1", true},   // far in the past; now - last must not overflow
        {"-9223372036854775808", "1", true},
        {std::to_string(kStart + 1), "1", false},
        {std::to_string(kStart + kDay), "-5", false},  // ahead is "not yet" whatever the delay
        {std::to_string(kStart - 2 * kDay), "2", true},
        {std::to_string(kStart - 2 * kDay + 1), "2", false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.lastOpened + " delay " + c.unlockDelay);
        lb::SettingsStore::shared().setStringForKey("DLB_CCDefaults_Key_LastOpened", c.lastOpened);
        lb::SettingsStore::shared().setStringForKey("DLB_CCDefaults_Key_UnlockDelay", c.unlockDelay);
        lb::SettingsStore::shared().flush();
        DailyBonus* bonus = startProcess();
        // This has to be asked before the visit, because a granted reward stores the present time
        // and makes the answer false.
        EXPECT_EQ(bonus->isBonusReady(), c.due);
        EXPECT_EQ(bonus->checkDailyBonus() != "", c.due);
    }
}

TEST_F(DailyBonusTest, TheHostCanStartDaysLaterOncePerProcess) {
    struct Case {
        const char* lastOpened;  // nullptr: first start
        int daysLater;
        bool due;
        // The offset moves the stored time back and leaves the clock alone: 3 days later turns
        // kStart into kStart - 3 * kDay. Where the subtraction would pass the lowest 64-bit value,
        // it stops there.
        int64_t lastAfterStart;
    } const cases[] = {
        {nullptr, 1, true, kStart - kDay},  // a first start N days later rewards at once
        {nullptr, 0, false, kStart},
        {"1766476800000", 3, true, kStart - 3 * kDay},
        {"1766476800000", 0, false, kStart},
        {"-9223372036854775800", 2, true, std::numeric_limits<int64_t>::min()},  // held at the end
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.lastOpened ? c.lastOpened : "first start") + " +" + std::to_string(c.daysLater));
        // Earlier cases have stored a time and an index; without removing them the nullptr case
        // would not be a first start.
        lb::SettingsStore::shared().removeKey("DLB_CCDefaults_Key_LastOpened");
        lb::SettingsStore::shared().removeKey("DLB_CCDefaults_Key_UnlockIndex");
        if (c.lastOpened) lb::SettingsStore::shared().setStringForKey("DLB_CCDefaults_Key_LastOpened", c.lastOpened);
        lb::SettingsStore::shared().flush();
        // Has to come before the start, which applies the offset to the stored time and sets it
        // back to 0.
        lb::entry::setDaysLater(c.daysLater);
        DailyBonus* bonus = startProcess();
        EXPECT_EQ(stored("DLB_CCDefaults_Key_LastOpened"), std::to_string(c.lastAfterStart));
        EXPECT_EQ(bonus->checkDailyBonus() != "", c.due);
        // One reward for the days away: the next visit of the run, and a second start of the
        // same process, wait a day as usual.
        EXPECT_EQ(bonus->checkDailyBonus(), "");
        // If the offset were applied again here, the stored time would move back once more and a
        // second reward would fall due.
        bonus = startProcess();
        EXPECT_EQ(bonus->checkDailyBonus(), "");
        EXPECT_EQ(lb::entry::daysLater(), 0);
    }
}

}  // namespace
