// Key names as the script writes them, and the characters a key types. Typing follows a US
// layout: the script and the virtual keys have to mean the same thing on every machine.
#include <strings.h>

#include <cctype>
#include <cstring>

#include "PlatformInternal.h"

namespace {

// Translates between key names, key codes and typed characters. ParseKeyChord strips the modifier
// prefixes, asks KeyFromName about the rest and falls back on shifted symbols; CharsForKey goes
// the other way, from a key and its modifiers to the text it types. Both directions read the same
// punctuation and digit tables, so a shifted symbol named alone types that symbol again. A key
// code of 0 means no key.
struct NamedKey {
    const char* name;
    uint32_t key;
};

// Matched without regard to case, and several names may lead to one key.
const NamedKey kNamedKeys[] = {
    {"Escape", KEY_ESCAPE},
    {"Esc", KEY_ESCAPE},
    {"Return", KEY_RETURN},
    {"Enter", KEY_RETURN},
    {"Space", KEY_SPACE},
    {"Tab", KEY_TAB},
    {"Backspace", KEY_BACKSPACE},
    {"Left", KEY_LEFT},
    {"Up", KEY_UP},
    {"Right", KEY_RIGHT},
    {"Down", KEY_DOWN},
    {"Home", KEY_HOME},
    {"End", KEY_END},
    {"PageUp", KEY_PAGEUP},
    {"Page_Up", KEY_PAGEUP},
    {"PageDown", KEY_PAGEDOWN},
    {"Page_Down", KEY_PAGEDOWN},
    {"Insert", KEY_INSERT},
    {"Delete", KEY_DELETE},
    {"KP_Plus", KEY_KP_PLUS},
    {"KP_Add", KEY_KP_PLUS},
    {"KP_Minus", KEY_KP_MINUS},
    {"KP_Subtract", KEY_KP_MINUS},
    {"KP_Enter", KEY_KP_ENTER},
    {"Shift", KEY_SHIFT},
    {"Ctrl", KEY_CTRL},
    {"Control", KEY_CTRL},
    {"Alt", KEY_ALT},
};

// The printing keys other than letters and digits, each with what Shift makes of it.
const char kPunctuation[] = "',-./;=[\\]`";
// Pairs with kPunctuation by position, so both strings must keep the same length and order: index
// 6 is '=' in one and '+' in the other.
const char kPunctuationShifted[] = "\"<_>?:+{|}~";
// Indexed by the digit's value: ')' belongs to 0 and '!' to 1.
const char kDigitsShifted[] = ")!@#$%^&*(";

bool IsPunctuationKey(uint32_t key) {
    // strchr also finds the terminating zero, hence the test for 0. It narrows its argument to
    // char as well, so without the upper bound 0x12C would pass for 0x2C, a comma.
    return key != 0 && key < 0x80 && std::strchr(kPunctuation, int(key));
}

// A shifted symbol ("!", "+", "?") names its key with Shift held.
bool KeyFromShiftedSymbol(char c, uint32_t& key) {
    // '%' stands at index 5 and gives the key '5'. Testing c keeps a zero character from matching
    // the end of the string.
    if (const char* p = std::strchr(kDigitsShifted, c); p && c) {
        key = '0' + uint32_t(p - kDigitsShifted);
        return true;
    }
    if (const char* p = std::strchr(kPunctuationShifted, c); p && c) {
        key = uint8_t(kPunctuation[p - kPunctuationShifted]);
        return true;
    }
    return false;
}

bool TakePrefix(std::string& rest, const char* prefix) {
    const size_t len = std::strlen(prefix);
    // Something must be left after the prefix, so "Ctrl+" alone is not stripped down to an empty
    // name.
    if (rest.size() <= len || strncasecmp(rest.c_str(), prefix, len) != 0) return false;
    rest.erase(0, len);
    return true;
}

}  // namespace

uint32_t KeyFromName(const std::string& name) {
    if (name.size() == 1) {
        const unsigned char c = static_cast<unsigned char>(name[0]);
        // "a" and "A" name the same key; an upper-case letter does not imply Shift.
        if (std::isalpha(c)) return uint32_t(std::toupper(c));
        if (std::isdigit(c)) return c;
        if (IsPunctuationKey(c)) return c;
        return 0;
    }
    for (const NamedKey& named : kNamedKeys)
        if (strcasecmp(named.name, name.c_str()) == 0) return named.key;
    if ((name[0] == 'F' || name[0] == 'f') && name.size() <= 3) {
        int n = 0;
        for (size_t i = 1; i < name.size(); ++i) {
            if (!std::isdigit(static_cast<unsigned char>(name[i]))) return 0;
            n = n * 10 + (name[i] - '0');
        }
        // "F12" reads as 12 and gives KEY_F1 + 11; a bare "F" leaves n at 0 and names no key.
        if (n >= 1 && n <= 12) return KEY_F1 + uint32_t(n) - 1;
    }
    return 0;
}

namespace platform_internal {

bool ParseKeyChord(const std::string& chord, uint32_t& key, uint32_t& mods) {
    std::string rest = chord;
    mods = 0;
    // Repeats until a pass strips nothing, so the modifiers may come in any order.
    for (bool more = true; more;) {
        more = false;
        if (TakePrefix(rest, "Ctrl+") || TakePrefix(rest, "Control+")) {
            mods |= KEYMOD_CTRL;
            more = true;
        } else if (TakePrefix(rest, "Shift+")) {
            mods |= KEYMOD_SHIFT;
            more = true;
        } else if (TakePrefix(rest, "Alt+")) {
            mods |= KEYMOD_ALT;
            more = true;
        }
    }
    key = KeyFromName(rest);
    // "Shift++" leaves "+", which is no key of its own and becomes '=' with Shift.
    if (key == 0 && rest.size() == 1 && KeyFromShiftedSymbol(rest[0], key)) mods |= KEYMOD_SHIFT;
    return key != 0;
}

std::string CharsForKey(uint32_t key, uint32_t mods) {
    // With Ctrl or Alt held a key types nothing.
    if (mods & (KEYMOD_CTRL | KEYMOD_ALT)) return {};
    const bool shift = (mods & KEYMOD_SHIFT) != 0;
    if (key >= 'A' && key <= 'Z') return std::string(1, char(shift ? key : key - 'A' + 'a'));
    if (key >= '0' && key <= '9') return std::string(1, shift ? kDigitsShifted[key - '0'] : char(key));
    if (IsPunctuationKey(key)) {
        const size_t i = size_t(std::strchr(kPunctuation, int(key)) - kPunctuation);
        return std::string(1, shift ? kPunctuationShifted[i] : char(key));
    }
    switch (key) {
        case KEY_SPACE:
            return " ";
        case KEY_KP_PLUS:
            return "+";
        case KEY_KP_MINUS:
            return "-";
        default:
            return {};
    }
}

}  // namespace platform_internal
