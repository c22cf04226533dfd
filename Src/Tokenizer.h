// The tokenizer of the editors' text inputs (equipment text, scenario-players text, campaign
// scripts): one whole file held in memory, cut into words of letters and digits. It touches no
// other game state, so the data generator reads the same texts with the same code.
#pragma once

#include <cstdint>

// A token holds at most this many characters; a longer word is cut there (the rest of the word
// is passed over, not read as a word of its own).
constexpr uint32_t kParseTokenSize = 1500;

// The parse state: only one file is parsed at a time.
extern char* gParseBuffer;        // the file as read; the reader that read it frees it
extern const char* gParseCursor;  // the next character to read
extern const char* gParseEnd;     // one past the last character
extern uint8_t gParseEndOfLine;   // set when a token stopped at CR or LF; readers clear it
extern char gParseToken[kParseTokenSize];
// The line (from 1) the cursor stands on, and the line of the token read last: each LF passed
// counts one, so CR LF and LF files are numbered alike.
extern uint32_t gParseLine;
extern uint32_t gParseTokenLine;

// Points the cursor at the start of text at line 1 and clears the end-of-line mark.
void BeginParse(const char* text, uint32_t size);
// True when the cursor has reached the end.
bool ParseAtEnd();

// Moves the cursor to the next ASCII letter or digit, or to the end.
void SkipToAlnum();
// The next token, lower-cased (A-Z) when asked, or null when none is left. A token starts at a
// letter or digit and ends at TAB, CR, LF, the delimiter or the end of the text; the stop
// character is consumed.
const char* ReadToken(bool lower, char delimiter);
// The next token as written, its leading decimal digits as a number (0 when it begins with a
// letter; a value past the 32-bit range is held at its largest). False when no token is left.
bool ReadIntToken(int32_t* out, char delimiter);
// Moves the cursor past the next line end (CR LF, or LF alone); false when no further line starts.
bool SkipToNextLine();
