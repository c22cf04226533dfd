// The clock thread: the turn time limit of a network game, button auto-repeat and the blinking
// chat button. The thread shares nothing with the main thread but atomic values: the main
// thread publishes what the thread may look at once per pass, and draws what it asks for.
#pragma once

#include <atomic>
#include <cstdint>
#include <string>

// Set by the thread; the main loop clears them when it acts on them.
extern std::atomic<uint8_t> gTimeOut;
extern std::atomic<uint8_t> gRepeatClick;

// The turn clock.
extern std::atomic<int32_t> gClockMinutes;     // minutes left, 5 at the start
extern std::atomic<int32_t> gClockSeconds;     // seconds left
extern std::atomic<int32_t> gClockLimit;       // minutes; 0 while no clock is armed
extern std::atomic<uint32_t> gClockLastCount;  // the time of the last count; 0 not yet counted

// What the thread sees of the main thread's state.
struct ClockView {
    uint16_t cursorShape = 0;
    bool networkGame = false;
    bool localPlayersTurn = false;  // the current player is this machine's
    uint32_t gameMode = 0;
    bool leftButtonDown = false;
    int16_t activeButton = -1;     // a record of the current list, or -1
    bool activeRepeats = false;    // that record acts on press (and so repeats)
    bool chatButtonShown = false;  // the main bar's chat button shows, the chat box is closed
};

constexpr uint32_t kClockIdleMs = 1000;
constexpr uint32_t kRepeatDelayMs = 400;
constexpr uint32_t kRepeatRateMs = 100;
// While the wait cursor turns the thread only looks now and then.
constexpr uint32_t kClockWaitCursorMs = 10;

void SetTurnTimeLimit(int32_t minutes);
// One round of the thread at the time now; returns how long it sleeps before the next.
uint32_t ClockStep(uint32_t now, const ClockView& view);

// Main thread, once per pass: draws the time and the chat button when the thread asked for
// them, and publishes the state the thread reads.
void ServiceClockThread();
void PublishClockView(const ClockView& view);
ClockView ReadClockView();
// The time the thread asked to show ("1:59"), taken once; false when none is waiting.
bool TakeClockText(std::string& text);
// Whether the thread asked for the chat button again since the last call.
bool TakeChatButtonRequest();

void StartClockThread();
void StopClockThread();
bool IsClockThreadRunning();
// Back to the start values, with the thread stopped (tests).
void ResetClock();
