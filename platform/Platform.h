// The platform layer: the window, its messages, the clock, files, message boxes and the
// display surfaces. The game talks to the machine only through this header and its siblings.
// Two backends stand behind it: SDL2 on the desktop and a headless one driven by a script.
#pragma once

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <string>
#include <vector>

// ---------------------------------------------------------------------------------------------
// Start-up options and backend choice

struct PlatformOptions {
    bool headless = false;   // --headless or KELVORN_VIDEO=headless
    bool windowed = false;   // --windowed or the window setting: a window instead of full screen
    std::string dataDir;     // --data DIR: the install folder; empty means the binary's folder
    std::string cdDir;       // --cd DIR or KELVORN_CD: the optional CD folder
    std::string scriptPath;  // --script FILE (headless only)
};

// Parses the command line into options (and KELVORN_VIDEO, KELVORN_CD from the environment).
// Returns false with a one-line reason in error on an unknown or incomplete argument.
bool ParseCommandLine(int argc, char** argv, PlatformOptions& out, std::string& error);

// Brings up the chosen backend. false (with a reason in error) when the desktop backend has no
// display to open, or the script cannot be read.
bool PlatformInit(const PlatformOptions& options, std::string& error);
void PlatformShutdown();
bool IsHeadless();
const PlatformOptions& GetPlatformOptions();

// ---------------------------------------------------------------------------------------------
// Messages

// Our own message numbers. 1 and 2 are never used: the hotspot scanner keeps them as private
// message numbers of its own (auto-repeat and hit test).
enum MsgType : uint32_t {
    MSG_NONE = 0,
    MSG_QUIT = 0x10,       // wParam: exit code; ends the main loop
    MSG_CLOSE = 0x11,      // the user (or the script's quit) asked the window to close
    MSG_DESTROY = 0x12,    // the window is being destroyed (sent from DestroyMainWindow)
    MSG_ACTIVATE = 0x13,   // wParam: 1 the program became active, 0 inactive
    MSG_TIMER = 0x14,      // wParam: timer id
    MSG_PAINT = 0x15,      // the window needs its picture again (exposed, resized)
    MSG_KEYDOWN = 0x20,    // wParam: virtual key (KEY_*), lParam: KEYMOD_* bits
    MSG_KEYUP = 0x21,      // wParam: virtual key, lParam: KEYMOD_* bits
    MSG_CHAR = 0x22,       // wParam: a Windows-1252 character code (1-255)
    MSG_COMMAND = 0x23,    // wParam: command number
    MSG_MOUSEMOVE = 0x30,  // x, y in 800x600 screen pixels
    MSG_LBUTTONDOWN = 0x31,
    MSG_LBUTTONUP = 0x32,
    MSG_RBUTTONDOWN = 0x33,
    MSG_RBUTTONUP = 0x34,
};

enum KeyMod : uint32_t {
    KEYMOD_SHIFT = 0x01,
    KEYMOD_CTRL = 0x02,
    KEYMOD_ALT = 0x04,
    KEYMOD_REPEAT = 0x100,  // the key-down is an auto-repeat of a held key
};

// Virtual keys: letters are their upper-case ASCII code, the top-row digits their ASCII digit,
// Escape, Return, Space, Backspace and Tab their ASCII control code; the rest from 0x100 up.
// The other printing keys are their unshifted US character: ' , - . / ; = [ \ ] `
enum VirtualKey : uint32_t {
    KEY_BACKSPACE = 0x08,
    KEY_TAB = 0x09,
    KEY_RETURN = 0x0D,
    KEY_ESCAPE = 0x1B,
    KEY_SPACE = 0x20,
    KEY_LEFT = 0x100,
    KEY_UP,
    KEY_RIGHT,
    KEY_DOWN,
    KEY_HOME,
    KEY_END,
    KEY_PAGEUP,
    KEY_PAGEDOWN,
    KEY_INSERT,
    KEY_DELETE,
    KEY_KP_PLUS,   // numeric keypad +
    KEY_KP_MINUS,  // numeric keypad -
    KEY_KP_ENTER,
    KEY_SHIFT,
    KEY_CTRL,
    KEY_ALT,
    KEY_F1 = 0x120,  // KEY_F1 + n - 1 is Fn, up to F12
    KEY_F11 = KEY_F1 + 10,
    KEY_F12 = KEY_F1 + 11,
};

struct Msg {
    uint32_t type = MSG_NONE;
    uint32_t wParam = 0;
    uint32_t lParam = 0;
    int16_t x = 0;  // mouse messages: the position in screen pixels
    int16_t y = 0;
};

// Returns the key named as the script names keys ("Escape", "Return", "F11", "Left", "a",
// "KP_Plus" ...), or 0 when unknown.
uint32_t KeyFromName(const std::string& name);

// The window procedure receives every message that DispatchMsg hands it, and MSG_DESTROY from
// DestroyMainWindow. Its result is passed back to the caller of DispatchMsg.
using WindowProc = int32_t (*)(const Msg& msg);

// Creates and shows the one window (800x600 logical, scaled to the screen). In headless mode no
// window appears but the procedure is kept all the same. false when it cannot be made.
bool CreateMainWindow(const char* title, WindowProc proc);
bool HasMainWindow();
// Sends MSG_DESTROY to the window procedure (synchronously, as the window goes), then removes
// the window. A second call does nothing.
void DestroyMainWindow();
// Restores a minimised window and brings it to the front.
void RaiseMainWindow();

// Takes the next message, if any, without waiting. Timers that are due, requests from a second
// instance and (headless) the script's next command are turned into messages here.
bool PollMsg(Msg& out);
// Waits until a message is there (the real backend sleeps; headless runs the script on). Headless,
// once the script is over with no timer and nothing queued, nothing can come: it gives MSG_QUIT
// (code 0) instead of hanging.
void WaitMsg(Msg& out);
// For a key-down, queues the characters the key typed as MSG_CHAR messages, to be taken next.
// Only printing characters are typed (Return, Backspace and the like are read as key-downs).
// A key-down that is not translated (an accelerator took it) types nothing: its characters are
// dropped when the next message is taken.
void TranslateMsg(const Msg& msg);
int32_t DispatchMsg(const Msg& msg);
void PostMsg(const Msg& msg);
void PostQuitMsg(int exitCode);

// Window timers: MSG_TIMER with the id every ms milliseconds until killed.
void SetWindowTimer(uint32_t id, uint32_t ms);
void KillWindowTimer(uint32_t id);

// The system mouse cursor over the window (the game draws its own).
void ShowSystemCursor(bool shown);

// The running program's exit. Flushes what the layer holds and ends the process.
[[noreturn]] void EndProcess(int code);

// ---------------------------------------------------------------------------------------------
// Single instance: a per-user lock. The first instance holds it and listens for a second one,
// which asks it to raise its window and then exits.

// true when this is the only instance (and it now holds the lock); false when another instance
// runs, in which case that instance has been asked to come to the front.
bool AcquireSingleInstance(const char* name);
void ReleaseSingleInstance();

// ---------------------------------------------------------------------------------------------
// Clock

// Milliseconds since an arbitrary start, wrapping at 32 bits. Headless: the virtual clock.
uint32_t GetTickMs();
// Sleeps (real) or advances the virtual clock (headless). Headless, only the main thread moves
// the virtual clock; another thread (the game's clock thread) really sleeps.
void SleepMs(uint32_t ms);
// Headless: the virtual time that one pass of a loop that polls for messages advances.
constexpr uint32_t kVirtualPassMs = 10;

// ---------------------------------------------------------------------------------------------
// Message boxes

enum MsgBoxKind : uint32_t { MSGBOX_OK = 0, MSGBOX_YESNO = 1 };
enum MsgBoxResult : int32_t { MSGBOX_RESULT_OK = 1, MSGBOX_RESULT_YES = 6, MSGBOX_RESULT_NO = 7 };

// Shows a modal box over the game (the desktop backend uses SDL's); headless writes
// "MessageBox [caption]: text" to stderr and answers OK, or Yes.
MsgBoxResult ShowMessageBox(const char* caption, const char* text, MsgBoxKind kind);

// ---------------------------------------------------------------------------------------------
// Files. Names are matched without regard to case, one path component at a time, as Windows
// does. Paths use '/'; a '\\' in a path is taken as '/'.

// The path of an existing file or folder whose components match path without regard to case;
// when nothing matches, path itself (with separators made '/').
std::string ResolvePath(const std::string& path);
bool FileExists(const std::string& path);
bool DirectoryExists(const std::string& path);
bool MakeDirectory(const std::string& path);
// The folder of the running program, ending in '/'.
std::string GetExecutableDir();

// fopen on the resolved path. For writing, an existing file of another case is replaced in
// place, and a missing file is created under the name as given (in a resolved folder).
FILE* OpenFileCI(const std::string& path, const char* mode);

// Writes the bytes to a temporary file beside path and renames it into place, so that a failed
// write leaves the old file whole. false on any failure.
bool WriteFileAtomic(const std::string& path, const void* data, size_t size);

struct DirEntry {
    std::string name;
    bool isDirectory = false;
    uint64_t size = 0;
    // The last write, local time.
    uint16_t year = 0, month = 0, day = 0, hour = 0, minute = 0;
};

// Lists folder entries whose names match pattern ('*' any run, '?' one character; without
// regard to case; "*.*" matches every name, as on Windows). Sorted by name without regard to
// case, ties by the exact name, so the order is the same on every machine. "." and ".." are
// never listed.
std::vector<DirEntry> ListDirectory(const std::string& folder, const std::string& pattern);
bool MatchWildcard(const char* pattern, const char* name);

// A read-only view of a whole file.
struct MappedFile {
    const uint8_t* data = nullptr;
    size_t size = 0;
    void* impl = nullptr;
};
bool MapFileReadOnly(const std::string& path, MappedFile& out);
void UnmapFile(MappedFile& file);

// ---------------------------------------------------------------------------------------------
// The headless script. Commands that read game state (dump) or the screen (capture) are handed
// to the game through these hooks.

struct ScriptHooks {
    // Writes the screen (the back buffer as last presented) as a BMP to path.
    bool (*capture)(const char* path) = nullptr;
    // Writes the game state as text to path.
    bool (*dump)(const char* path) = nullptr;
    // A network command of the scripted network runs ("net host ...", "net join ..."): 0 when
    // it is done, 1 to be asked again on the next pass (it waits for the network), -1 when it failed.
    int (*net)(const char* command) = nullptr;
};
void SetScriptHooks(const ScriptHooks& hooks);
