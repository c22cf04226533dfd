// Keyboard control of the game: one accelerator table that turns key presses into command
// numbers, and the dispatcher that carries a command out. Most commands press the button they
// stand for, so a key and its button do exactly the same.
#pragma once

#include <cstdint>

#include "Platform.h"

enum MenuCommand : uint16_t {
    CMD_AIR_MISSION_MENU = 40002,  // M
    CMD_NEXT_UNIT = 40008,         // N
    CMD_UNDO_MOVE = 40009,         // X
    CMD_BUY_UNITS = 40010,         // R
    CMD_DEPLOY = 40011,            // D
    CMD_FORCES = 40012,            // F
    CMD_INSPECT_UNIT = 40013,      // B
    CMD_UNIT_INFO = 40014,         // V
    CMD_AIR_LAYER = 40015,         // A
    CMD_STRATEGIC_MAP = 40016,     // S
    CMD_SHIFT_R = 40017,           // Shift+R: does nothing
    CMD_END_TURN = 40018,          // Shift+E
    CMD_CHAT = 40019,              // C
    CMD_SUMMARY_IN_BOXES = 40020,  // T
    CMD_SKIP_UNIT = 40021,         // O
    CMD_PREVIOUS_UNIT = 40022,     // P
    CMD_TURN_BRIEFING = 40023,     // 1
    CMD_TEXT_SCREEN = 40024,       // 2
    CMD_SOUND_EFFECTS = 40025,     // 3
    CMD_MUSIC = 40026,             // 4
    CMD_KEY_5 = 40027,             // 5: does nothing
    CMD_HIDE_UNITS = 40028,        // 6
    CMD_HEX_GRID = 40029,          // 7
    CMD_AIR_TRANSPORT = 40031,     // Alt+E
    CMD_SUPPLY = 40032,            // Alt+S
    CMD_REPLACEMENTS = 40033,      // Alt+R
    CMD_STRENGTH_FLAGS = 40034,    // 8
    CMD_CENTRE_ON_UNIT = 40035,    // Space
    CMD_SAVE_GAME = 40036,         // Ctrl+S
    CMD_LOAD_GAME = 40037,         // Ctrl+L
    CMD_QUIT = 40038,              // Ctrl+Q
    CMD_QUICK_SAVE = 40039,        // Ctrl+A
    CMD_SCROLL_UP = 40042,         // Up
    CMD_SCROLL_DOWN = 40043,       // Down
    CMD_SCROLL_LEFT = 40044,       // Left
    CMD_SCROLL_RIGHT = 40045,      // Right
    CMD_ESCAPE = 40046,            // Escape
    CMD_BAR_D = 40047,             // Shift+F
    CMD_STEP_UP = 40048,           // numeric keypad +
    CMD_STEP_DOWN = 40049,         // numeric keypad -
    CMD_ALT_A = 40050,             // Alt+A: does nothing
    CMD_DOSSIER = 40051,           // G
    CMD_WEATHER_SPOTTING = 40052,  // W
    CMD_AMMO_RULE = 40053,         // L
};

// One key of the table: a virtual key with exactly these modifiers (KEYMOD_SHIFT, KEYMOD_CTRL,
// KEYMOD_ALT; none is 0).
struct Accelerator {
    uint32_t key;
    uint32_t mods;
    uint16_t command;
};
constexpr int kAcceleratorCount = 44;
extern const Accelerator gAccelTable[kAcceleratorCount];

// The command of a key pressed with exactly these modifiers (a held key's repeats count as
// presses); 0 when the table has none.
uint16_t FindAccelerator(uint32_t key, uint32_t mods);
// Turns a key-down of the table into MSG_COMMAND, handed to the window procedure at once. true
// when it did: the key then types no character.
bool TranslateAccelerator(const Msg& msg);
void HandleMenuCommand(uint32_t command);

// The back handler that Escape runs in a mode; null where Escape does nothing.
using EscapeHandler = void (*)();
EscapeHandler GetEscapeHandler(uint32_t mode);
