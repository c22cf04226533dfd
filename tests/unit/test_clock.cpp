// The clock thread's rounds, driven with the time directly, and the thread on the virtual clock.
#include <gtest/gtest.h>

#include <chrono>
#include <thread>

#include "Clock.h"
#include "Hotspot.h"
#include "platform/Platform.h"

namespace {

// Checks the turn countdown, the repeat of a held button and the request for the chat button. Most
// tests call ClockStep themselves with a made-up time and a ClockView of the game's state, so
// minutes pass without waiting; it returns how many milliseconds to sleep before the next round.
// What a round decides is left in globals such as gTimeOut and gRepeatClick, or is collected
// through the Take functions. The last test publishes a view and lets the real thread do the
// rounds. All of this state is global, so ResetClock runs before and after each test.
class ClockTest : public ::testing::Test {
protected:
    void SetUp() override { ResetClock(); }
    void TearDown() override { ResetClock(); }
    static ClockView LocalTurn(uint32_t mode = MODE_BATTLE_MAP) {
        ClockView view;
        view.networkGame = true;
        view.localPlayersTurn = true;
        view.gameMode = mode;
        return view;
    }
    // Gives an empty string when no clock text was waiting.
    static std::string Shown() {
        std::string text;
        return TakeClockText(text) ? text : "";
    }
};

TEST_F(ClockTest, ATwoMinuteLimitCountsDownAndTimesOutAtTheNextCount) {
    SetTurnTimeLimit(2);
    const ClockView view = LocalTurn();
    uint32_t now = 5000;
    EXPECT_EQ(ClockStep(now, view), kClockIdleMs);  // the first round only starts the count
    EXPECT_EQ(Shown(), "");
    // Each step is just over a second, so each round counts exactly one. Even added up, the spare
    // milliseconds come to only 120 by round 120, too few for an extra count.
    now += 1001;
    ClockStep(now, view);
    EXPECT_EQ(Shown(), "1:59");
    // After n counts 120 - n seconds are left: 1:00 at 60, 0:59 at 61 and 0:00 at 120.
    for (int second = 2; second <= 120; ++second) {
        now += 1001;
        ClockStep(now, view);
        const std::string text = Shown();
        if (second == 60) {
            EXPECT_EQ(text, "1:00");
        } else if (second == 61) {
            EXPECT_EQ(text, "0:59");
        } else if (second == 120) {
            EXPECT_EQ(text, "0:00");
        }
    }
    // Reaching 0:00 is not yet a time-out; it takes the next count, which also clears the limit.
    EXPECT_EQ(gTimeOut.load(), 0);
    now += 1001;
    ClockStep(now, view);
    EXPECT_EQ(gTimeOut.load(), 1);
    EXPECT_EQ(Shown(), "0:00");  // not -1:59
    EXPECT_EQ(gClockLimit.load(), 0);
    // Cleared by hand, so that a second time-out in the round below would be seen.
    gTimeOut = 0;
    now += 5000;
    ClockStep(now, view);  // disarmed: nothing more
    EXPECT_EQ(gTimeOut.load(), 0);
}

TEST_F(ClockTest, TheClockRunsOnlyOnTheLocalPlayersNetworkTurn) {
    struct Case {
        bool network, local;
        uint32_t mode;
        bool counts, shows;
    };
    // In the purchase mode the time still runs but no text is offered, so counting and showing are
    // separate conditions.
    const Case cases[] = {
        {true, true, MODE_BATTLE_MAP, true, true},    {true, true, MODE_AIR_MISSION_TARGET, true, true},
        {true, true, MODE_PURCHASE, true, false},     {true, false, MODE_BATTLE_MAP, false, false},
        {false, true, MODE_BATTLE_MAP, false, false},
    };
    for (const Case& c : cases) {
        ResetClock();
        SetTurnTimeLimit(3);
        ClockView view = LocalTurn(c.mode);
        view.networkGame = c.network;
        view.localPlayersTurn = c.local;
        ClockStep(1000, view);
        ClockStep(3500, view);
        // gClockSeconds holds the seconds of the current minute and not of the whole limit, so
        // with three minutes it starts at 60 and two counts leave 58.
        EXPECT_EQ(gClockSeconds.load(), c.counts ? 58 : 60) << c.mode;  // 2.5 s: two whole seconds
        EXPECT_EQ(!Shown().empty(), c.shows) << c.mode;
    }
    ResetClock();
    SetTurnTimeLimit(0);  // no limit leaves the clock disarmed
    EXPECT_EQ(gClockLimit.load(), 0);
}

// Runs the rounds as the thread does, each after the sleep the last one asked for, and returns
// the times at which repeats were asked for.
std::vector<uint32_t> RepeatTimes(const ClockView& view, uint32_t until) {
    std::vector<uint32_t> times;
    for (uint32_t now = 1000; now < until;) {
        // The time moves on by what the round returned, so the loop ends only if every sleep is
        // above zero.
        now += ClockStep(now, view);
        if (gRepeatClick.exchange(0)) times.push_back(now);
    }
    return times;
}

TEST_F(ClockTest, HoldingARepeatingButtonRepeatsAfter400MsThenEvery100) {
    ClockStep(1000, ClockView{});  // the button is still up
    ClockView held;
    held.leftButtonDown = true;
    held.activeButton = 4;
    held.activeRepeats = true;
    std::vector<uint32_t> times;
    uint32_t now = 1000, noticed = 0;
    // The first round notices the press at 1000 and asks for 400 ms. The seven after it run at
    // 1400, 1500 and so on to 2000, which gives the offsets 400 to 1000.
    for (int round = 0; round < 8; ++round) {
        const uint32_t sleep = ClockStep(now, held);
        if (round == 0) {
            noticed = now;
            EXPECT_EQ(sleep, kRepeatDelayMs);
        }
        // Reading and clearing in one step counts each repeat once and cannot lose one set in
        // between.
        if (gRepeatClick.exchange(0)) times.push_back(now - noticed);
        now += sleep;
    }
    EXPECT_EQ(times, (std::vector<uint32_t>{400, 500, 600, 700, 800, 900, 1000}));

    held.activeRepeats = false;  // a record without act-on-press gives none
    ResetClock();
    EXPECT_TRUE(RepeatTimes(held, 5000).empty());
}

TEST_F(ClockTest, ReleasingOrMovingToAnotherButtonStartsTheDelayAgain) {
    ClockView held;
    held.leftButtonDown = true;
    held.activeButton = 2;
    held.activeRepeats = true;
    EXPECT_EQ(ClockStep(1000, held), kRepeatDelayMs);
    EXPECT_EQ(ClockStep(1400, held), kRepeatRateMs);
    held.activeButton = 3;
    // Another button counts as a new press, so the full delay returns although the mouse button
    // was never let go.
    EXPECT_EQ(ClockStep(1500, held), kRepeatDelayMs);
    // The round at 1400 asked for a repeat; it is cleared so that the last check sees only what
    // the later rounds do.
    gRepeatClick = 0;
    ClockView up;
    EXPECT_EQ(ClockStep(1900, up), kRepeatDelayMs);  // up: the sleep is kept as it was
    // The round with the button up ended the hold, so this is a new press and gives no repeat yet.
    EXPECT_EQ(ClockStep(2300, held), kRepeatDelayMs);
    EXPECT_EQ(gRepeatClick.load(), 0);
}

TEST_F(ClockTest, TheWaitCursorMakesTheThreadOnlyLook) {
    SetTurnTimeLimit(1);
    ClockView view = LocalTurn();
    view.cursorShape = 5;
    EXPECT_EQ(ClockStep(1000, view), kClockWaitCursorMs);
    EXPECT_EQ(ClockStep(9000, view), kClockWaitCursorMs);
    // Still zero after rounds 8 seconds apart, so the countdown has not even started.
    EXPECT_EQ(gClockLastCount.load(), 0u);
    EXPECT_FALSE(TakeChatButtonRequest());
}

TEST_F(ClockTest, TheChatButtonIsAskedForOnlyOnTheNetworkBattleMap) {
    ClockView view = LocalTurn();
    view.chatButtonShown = true;
    ClockStep(1000, view);
    EXPECT_TRUE(TakeChatButtonRequest());
    // Taking the request clears it, so one round asks for one drawing of the button.
    EXPECT_FALSE(TakeChatButtonRequest());
    view.gameMode = MODE_PURCHASE;
    ClockStep(2000, view);
    EXPECT_FALSE(TakeChatButtonRequest());
}

TEST_F(ClockTest, TheThreadFollowsTheVirtualClock) {
    PlatformOptions options;
    options.headless = true;
    std::string error;
    ASSERT_TRUE(PlatformInit(options, error));
    ClockView held;
    held.leftButtonDown = true;
    held.activeButton = 1;
    held.activeRepeats = true;
    // Published before the thread starts, so its first round can already see the held button.
    PublishClockView(held);
    StartClockThread();
    EXPECT_TRUE(IsClockThreadRunning());
    // Virtual time moves only when this thread moves it; the repeat must come once it has.
    bool repeated = false;
    // The limit is in real time, so a repeat that never comes fails the test and does not hang it.
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(20);
    while (!repeated && std::chrono::steady_clock::now() < deadline) {
        // Moves the virtual time on by 50 ms, so the 400 ms delay needs at least eight passes. The
        // real sleep after it gives the clock thread a chance to run.
        SleepMs(50);
        std::this_thread::sleep_for(std::chrono::milliseconds(2));
        repeated = gRepeatClick.exchange(0) != 0;
    }
    EXPECT_TRUE(repeated);
    // The thread runs on the platform's clock, so it is stopped before the platform shuts down.
    StopClockThread();
    EXPECT_FALSE(IsClockThreadRunning());
    PlatformShutdown();
}

}  // namespace
