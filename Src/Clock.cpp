// The clock thread.
#include "Clock.h"

#include <cstdio>
#include <thread>

#include "Drovak97.h"
#include "Frame.h"
#include "Hotspot.h"
#include "Pending.h"
#include "TextBox.h"
#include "platform/Platform.h"

// Runs the turn clock, button auto-repeat and chat button requests on a thread of their own,
// without drawing there. On each pass of the main thread ServiceClockThread draws what was asked
// for and publishes a ClockView; ClockThreadMain reads that view, hands it to ClockStep and sleeps
// for the time it returns. Requests travel back through atomics that are emptied as they are
// taken.
std::atomic<uint8_t> gTimeOut{0};
std::atomic<uint8_t> gRepeatClick{0};
std::atomic<int32_t> gClockMinutes{5};
std::atomic<int32_t> gClockSeconds{0};
std::atomic<int32_t> gClockLimit{0};
std::atomic<uint32_t> gClockLastCount{0};

namespace {

// The view, one atomic per field: each is read and written whole.
struct PublishedView {
    std::atomic<uint16_t> cursorShape{0};
    std::atomic<bool> networkGame{false};
    std::atomic<bool> localPlayersTurn{false};
    std::atomic<uint32_t> gameMode{0};
    std::atomic<bool> leftButtonDown{false};
    std::atomic<int16_t> activeButton{-1};
    std::atomic<bool> activeRepeats{false};
    std::atomic<bool> chatButtonShown{false};
} gView;

// The thread's own state between rounds.
uint32_t gSleepMs = kClockIdleMs;
// The button seen held in the previous round, -1 for none. It is a plain variable, so ResetClock
// stops the thread before touching it.
int16_t gLastHeld = -1;

// The time to show, as minutes x 100 + seconds; -1 none.
std::atomic<int32_t> gClockShow{-1};
std::atomic<bool> gChatButtonDue{false};

std::thread gThread;
std::atomic<bool> gQuit{false};

bool IsWaitCursor(uint16_t shape) {
    return shape >= 3 && shape <= 10;
}

void CountTurnTime(uint32_t now, uint32_t gameMode) {
    // The first round after arming only sets the starting point, so no time is taken off yet.
    if (gClockLastCount == 0) gClockLastCount = now;
    // The unsigned difference stays right when the tick counter wraps past zero.
    const uint32_t elapsed = now - gClockLastCount;
    if (elapsed <= 1000) return;
    int32_t seconds = gClockSeconds - int32_t(elapsed / 1000);
    int32_t minutes = gClockMinutes;
    gClockLastCount = now;
    bool timedOut = false;
    // Borrows a minute: 1:00 less 2 seconds gives -2, which becomes 0:58. At 0:00 the borrow takes
    // the minutes below zero and the time is up.
    if (seconds < 0) {
        --minutes;
        if (minutes < 0) {
            timedOut = true;
            // Disarms the clock, so ClockStep stops counting and gTimeOut is not raised again
            // until a new limit is set.
            gClockLimit = 0;
        }
        seconds += 60;
    }
    gClockMinutes = minutes;
    gClockSeconds = seconds;
    if (timedOut) gTimeOut = 1;
    if (gameMode == MODE_BATTLE_MAP || gameMode == MODE_AIR_MISSION_FLIGHT || gameMode == MODE_AIR_MISSION_TARGET)
        gClockShow = timedOut ? 0 : minutes * 100 + seconds;  // the time is up: 0:00, not -1:59
}

void WatchHeldButton(const ClockView& view) {
    if (!view.leftButtonDown || view.activeButton < 0) {
        gLastHeld = -1;
        return;
    }
    // A newly held button is only noted, and the next look comes after 400 ms. If it is still held
    // then, the repeats start, 100 ms apart.
    if (view.activeButton != gLastHeld) {
        gLastHeld = view.activeButton;
        gSleepMs = kRepeatDelayMs;
        return;
    }
    if (view.activeRepeats) gRepeatClick = 1;
    gSleepMs = kRepeatRateMs;
}

// Sleeps until the clock (virtual when headless, where only the main thread moves it) reaches
// the time, looking at the quit flag now and then.
void SleepUntil(uint32_t wakeAt) {
    while (!gQuit) {
        // The signed difference works across a wrap of the tick counter. Sleeping in slices of at
        // most 20 ms lets StopClockThread join without waiting out a whole second.
        const int32_t left = int32_t(wakeAt - GetTickMs());
        if (left <= 0) return;
        SleepMs(IsHeadless() ? 1 : uint32_t(left < 20 ? left : 20));
    }
}

void ClockThreadMain() {
    while (!gQuit) {
        const uint32_t sleep = ClockStep(GetTickMs(), ReadClockView());
        SleepUntil(GetTickMs() + sleep);
    }
}

// Reads plain globals, so it belongs on the main thread; the clock thread gets the same facts
// through ReadClockView.
ClockView CurrentView() {
    ClockView view;
    view.cursorShape = gCursorShape;
    view.networkGame = gNetworkGame != 0;
    view.localPlayersTurn = gCurrentPlayer != -1 && gCurrentPlayer == int16_t(gLocalPlayer);
    view.gameMode = gGameMode;
    view.leftButtonDown = gLeftButtonDown != 0;
    // The index is checked against the current list before its record is read.
    const bool activeOk = gHotspotList && gActiveButton >= 0 && gActiveButton < gHotspotCount;
    view.activeButton = activeOk ? gActiveButton : -1;
    view.activeRepeats = activeOk && (gHotspotList[gActiveButton].flags & HS_ACT_ON_PRESS);
    view.chatButtonShown = !gChatBoxOpen && gHotspotList == gMainBarList && (gMainBarList[8].flags & HS_SHOWN);
    return view;
}

}  // namespace

// Stores the limit as one minute less and 60 seconds, so a limit of 2 first shows 1:59. Zero
// leaves the clock as it is. gClockLimit is written last, so a disarmed clock starts counting with
// its minutes and seconds in place.
void SetTurnTimeLimit(int32_t minutes) {
    if (minutes == 0) return;
    gClockMinutes = minutes - 1;
    gClockSeconds = 60;
    gClockLastCount = 0;
    gClockLimit = minutes;
}

uint32_t ClockStep(uint32_t now, const ClockView& view) {
    // Returns without counting but leaves gClockLastCount alone, so time spent under the wait
    // cursor is taken off at the next count.
    if (IsWaitCursor(view.cursorShape)) return kClockWaitCursorMs;
    if (view.networkGame && gClockLimit != 0 && view.localPlayersTurn) {
        CountTurnTime(now, view.gameMode);
        // Set before WatchHeldButton, which may shorten it for a held button.
        gSleepMs = kClockIdleMs;
    }
    WatchHeldButton(view);
    if (view.gameMode == MODE_BATTLE_MAP && view.networkGame && view.chatButtonShown) gChatButtonDue = true;
    return gSleepMs;
}

void PublishClockView(const ClockView& view) {
    gView.cursorShape = view.cursorShape;
    gView.networkGame = view.networkGame;
    gView.localPlayersTurn = view.localPlayersTurn;
    gView.gameMode = view.gameMode;
    gView.leftButtonDown = view.leftButtonDown;
    gView.activeButton = view.activeButton;
    gView.activeRepeats = view.activeRepeats;
    gView.chatButtonShown = view.chatButtonShown;
}

ClockView ReadClockView() {
    ClockView view;
    view.cursorShape = gView.cursorShape;
    view.networkGame = gView.networkGame;
    view.localPlayersTurn = gView.localPlayersTurn;
    view.gameMode = gView.gameMode;
    view.leftButtonDown = gView.leftButtonDown;
    view.activeButton = gView.activeButton;
    view.activeRepeats = gView.activeRepeats;
    view.chatButtonShown = gView.chatButtonShown;
    return view;
}

bool TakeClockText(std::string& text) {
    // Reads and empties the request in one step, so a time stored by the thread meanwhile is not
    // lost. The value 159 is printed as 1:59.
    const int32_t shown = gClockShow.exchange(-1);
    if (shown < 0) return false;
    char buffer[16];
    std::snprintf(buffer, sizeof buffer, "%d:%02d", shown / 100, shown % 100);
    text = buffer;
    return true;
}

bool TakeChatButtonRequest() {
    return gChatButtonDue.exchange(false);
}

void ServiceClockThread() {
    std::string text;
    if (TakeClockText(text)) {
        ClearBox(3);
        PrintBox(10, "%s", text.c_str());
    }
    // The screen may have changed since the thread asked: draw only what still shows.
    if (TakeChatButtonRequest() && CurrentView().chatButtonShown && gGameMode == MODE_BATTLE_MAP)
        DrawListButton(gMainBarList, 8);
    // Published after the drawing, so the thread's next round sees the state this pass leaves
    // behind.
    PublishClockView(CurrentView());
}

void StartClockThread() {
    if (gThread.joinable()) return;
    gQuit = false;
    gThread = std::thread(ClockThreadMain);
}

void StopClockThread() {
    if (!gThread.joinable()) return;
    // Must be set before the join, since the thread's loops end on this flag.
    gQuit = true;
    gThread.join();
}

bool IsClockThreadRunning() {
    return gThread.joinable();
}

void ResetClock() {
    StopClockThread();
    gTimeOut = 0;
    gRepeatClick = 0;
    gClockMinutes = 5;
    gClockSeconds = 0;
    gClockLimit = 0;
    gClockLastCount = 0;
    gSleepMs = kClockIdleMs;
    gLastHeld = -1;
    gClockShow = -1;
    gChatButtonDue = false;
    PublishClockView(ClockView{});
}
