// The message queue of the one window: what the game posts, the characters of translated keys,
// the backend's input and the window timers, taken one message per pass.
#include <cstdio>
#include <cstdlib>
#include <deque>
#include <mutex>

#include "PlatformInternal.h"

using namespace platform_internal;

namespace {

std::mutex gPostedMutex;  // PostMsg may come from another thread
std::deque<Msg> gPosted;
std::deque<Msg> gTypedChars;  // from TranslateMsg: taken before anything else
WindowProc gProc = nullptr;
bool gWindowOpen = false;

// The last key-down handed out and what it typed, waiting for TranslateMsg.
Msg gLastKeyDown;
std::string gLastKeyChars;
bool gLastKeyPending = false;

bool TakePosted(Msg& out) {
    std::lock_guard<std::mutex> lock(gPostedMutex);
    if (gPosted.empty()) return false;
    out = gPosted.front();
    gPosted.pop_front();
    return true;
}

bool PostedEmpty() {
    std::lock_guard<std::mutex> lock(gPostedMutex);
    return gPosted.empty();
}

bool TakeNext(Msg& out, std::string& keyChars) {
    if (!gTypedChars.empty()) {
        out = gTypedChars.front();
        gTypedChars.pop_front();
        return true;
    }
    if (TakePosted(out)) {
        if (out.type == MSG_KEYDOWN) keyChars = CharsForKey(out.wParam, out.lParam);
        return true;
    }
    if (Backend* backend = CurrentBackend()) {
        InputEvent event;
        if (backend->PollEvent(event)) {
            out = event.msg;
            keyChars = std::move(event.chars);
            return true;
        }
    }
    uint32_t id = 0;
    if (TakeDueTimer(GetTickMs(), id)) {
        out = Msg{};
        out.type = MSG_TIMER;
        out.wParam = id;
        return true;
    }
    return false;
}

}  // namespace

namespace platform_internal {

void ResetMessages() {
    {
        std::lock_guard<std::mutex> lock(gPostedMutex);
        gPosted.clear();
    }
    gTypedChars.clear();
    gProc = nullptr;
    gWindowOpen = false;
    gLastKeyDown = Msg{};
    gLastKeyChars.clear();
    gLastKeyPending = false;
}

}  // namespace platform_internal

bool CreateMainWindow(const char* title, WindowProc proc) {
    Backend* backend = CurrentBackend();
    if (!backend || gWindowOpen) return false;
    if (!backend->CreateWindow(title ? title : "")) return false;
    gProc = proc;
    gWindowOpen = true;
    // A desktop without a window manager (or Xvfb) may never report focus, and headless has
    // none to report: the program counts as active once its window is up.
    Msg activate;
    activate.type = MSG_ACTIVATE;
    activate.wParam = 1;
    PostMsg(activate);
    return true;
}

bool HasMainWindow() {
    return gWindowOpen;
}

void DestroyMainWindow() {
    if (!gWindowOpen) return;
    gWindowOpen = false;  // before the procedure runs, so a nested call does nothing
    Msg destroy;
    destroy.type = MSG_DESTROY;
    if (gProc) gProc(destroy);
    gProc = nullptr;
    if (Backend* backend = CurrentBackend()) backend->DestroyWindow();
}

void RaiseMainWindow() {
    if (!gWindowOpen) return;
    if (Backend* backend = CurrentBackend()) backend->RaiseWindow();
}

bool PollMsg(Msg& out) {
    // A key-down that was not translated types nothing.
    gLastKeyPending = false;
    gLastKeyChars.clear();
    if (IsHeadless()) AdvanceVirtualClock(kVirtualPassMs);
    ServiceSingleInstance();
    PresentIfRequested();
    std::string keyChars;
    if (!TakeNext(out, keyChars)) return false;
    if (out.type == MSG_KEYDOWN) {
        gLastKeyDown = out;
        gLastKeyChars = std::move(keyChars);
        gLastKeyPending = true;
    }
    return true;
}

void WaitMsg(Msg& out) {
    for (;;) {
        if (PollMsg(out)) return;
        Backend* backend = CurrentBackend();
        if (IsHeadless()) {
            if (backend && backend->InputExhausted() && !HasTimers() && PostedEmpty()) {
                // Nothing can ever come: waiting would hang the run for good.
                std::fprintf(stderr, "headless: the script is over and nothing is left to wait for; quitting\n");
                out = Msg{};
                out.type = MSG_QUIT;
                return;
            }
            continue;  // each poll runs the script and the virtual clock on
        }
        // The single-instance socket is not an SDL event: look at it now and then.
        uint32_t waitMs = MsUntilNextTimer(GetTickMs());
        if (waitMs > 50) waitMs = 50;
        if (backend)
            backend->WaitForInput(waitMs);
        else
            SleepMs(waitMs);
    }
}

void TranslateMsg(const Msg& msg) {
    // Only the key-down just taken types; a stale or made-up one has nothing to give.
    if (msg.type != MSG_KEYDOWN || !gLastKeyPending) return;
    if (msg.wParam != gLastKeyDown.wParam || msg.lParam != gLastKeyDown.lParam) return;
    gLastKeyPending = false;
    for (unsigned char c : gLastKeyChars) {
        if (c == 0) continue;
        Msg ch;
        ch.type = MSG_CHAR;
        ch.wParam = c;
        gTypedChars.push_back(ch);
    }
    gLastKeyChars.clear();
}

int32_t DispatchMsg(const Msg& msg) {
    return gProc ? gProc(msg) : 0;
}

void PostMsg(const Msg& msg) {
    std::lock_guard<std::mutex> lock(gPostedMutex);
    gPosted.push_back(msg);
}

void PostQuitMsg(int exitCode) {
    Msg quit;
    quit.type = MSG_QUIT;
    quit.wParam = static_cast<uint32_t>(exitCode);
    PostMsg(quit);
}

void ShowSystemCursor(bool shown) {
    if (!IsMainThread()) return;  // SDL belongs to the main thread
    if (Backend* backend = CurrentBackend()) backend->ShowCursor(shown);
}

[[noreturn]] void EndProcess(int code) {
    std::fflush(nullptr);
    // Threads of the game may still run; static destructors must not pull things from under them.
    std::_Exit(code);
}
