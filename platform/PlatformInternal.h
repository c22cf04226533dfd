// What the platform's own files share and the game never sees: the backend interface, the
// message plumbing between the common layer and a backend, and the text conversions.
#pragma once

#include <memory>
#include <string>

#include "Platform.h"

namespace platform_internal {

// One input event as a backend delivers it. A key-down carries the Windows-1252 characters the
// key typed; they reach the game only if the key-down is handed to TranslateMsg.
struct InputEvent {
    Msg msg;
    std::string chars;
};

// The machine behind the window: the SDL desktop or the scripted headless one.
class Backend {
public:
    virtual ~Backend() = default;
    virtual bool CreateWindow(const char* title) = 0;
    virtual void DestroyWindow() = 0;
    virtual void RaiseWindow() = 0;
    // The next input event, without waiting.
    virtual bool PollEvent(InputEvent& out) = 0;
    // Blocks until input may be there or maxMs has passed (headless: returns at once).
    virtual void WaitForInput(uint32_t maxMs) = 0;
    // Shows an 800x600 RGB565 picture whose rows are pitch bytes apart.
    virtual void Present(const uint16_t* pixels, int32_t pitch) = 0;
    virtual void ShowCursor(bool shown) = 0;
    // true once nothing can ever arrive as input again (the headless script is spent).
    virtual bool InputExhausted() const { return false; }
};

std::unique_ptr<Backend> MakeSdlBackend(const PlatformOptions& options, std::string& error);
std::unique_ptr<Backend> MakeHeadlessBackend(const PlatformOptions& options, std::string& error);
// The running backend, or null before PlatformInit and after PlatformShutdown.
Backend* CurrentBackend();
bool IsMainThread();

// Messages.cpp: resets the queue, the window record and the key state (PlatformInit/Shutdown).
void ResetMessages();
// Timers.cpp
void ResetTimers();
bool TakeDueTimer(uint32_t now, uint32_t& id);
bool HasTimers();
// Milliseconds until the next timer is due (0 when one is due now); UINT32_MAX without timers.
uint32_t MsUntilNextTimer(uint32_t now);
// Clock.cpp: the headless virtual clock.
void UseVirtualClock(bool enabled);
void AdvanceVirtualClock(uint32_t ms);
// SingleInstance.cpp: answers a second instance's raise request, without blocking.
void ServiceSingleInstance();
// Display.cpp: releases the flip chain (PlatformShutdown), and presents a picture that another
// thread asked for while only the main thread may talk to the window.
void ResetDisplay();
void PresentIfRequested();

// Keys.cpp: a script key chord ("Ctrl+Q", "Shift+e", "KP_Plus") into a key and KEYMOD_* bits.
bool ParseKeyChord(const std::string& chord, uint32_t& key, uint32_t& mods);
// The printing characters a key types on a US layout (none with Ctrl or Alt held; control
// keys such as Return or Backspace type nothing, the game reads them as key-downs).
std::string CharsForKey(uint32_t key, uint32_t mods);

// Text1252.cpp: Windows-1252 is the game's text; SDL and the terminal speak UTF-8.
std::string Utf8ToCp1252(const char* utf8);  // characters without a Windows-1252 code are dropped
std::string Cp1252ToUtf8(const char* text);

}  // namespace platform_internal
