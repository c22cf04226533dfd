// The campaign script compiler: pass 1 collects the block labels, pass 2 reads the statements
// into the image. Words are read with the editors' tokenizer: each starts at a letter or digit,
// is cut at blanks, tabs and line ends, and is read in lower case.
#include "CampaignScript.h"

#include <cstdarg>
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "EquipText.h"
#include "Tokenizer.h"

// Compiles a campaign script held in memory into a zeroed campaign image. CompileCampaignText
// clears the image and runs one Compiler over the text twice: CollectLabels numbers the block
// labels, then ReadStatements stores the statements in the header fields or in the block they
// stand in. Labels come first because a branch may name a block further down the script. Both
// passes use the tokenizer's global parse state, so no other parse may start in between. A failure
// in pass 1 ends the compile, while a statement refused in pass 2 is counted and reading goes on.
const char* const gCampaignKeywords[kCampaignKeywordCount] = {
    "start_prestige",
    "generic_win_cine",
    "generic_loss_cine",
    "description",
    "begin_campaign",
    "end_campaign",
    "scenario",
    "brilliant_victory",
    "victory",
    "minor_victory",
    "lost",
    "end",
    "branch",
    "reward",
    "if",
    "else",
    "game_over_won",
    "game_over_lost",
    "open_cine",
    "open_text",
    "open_voice",
    "victory_cine",
    "victory_text",
    "victory_voice",
    "prestige_mod",
    "prestige_cap",
    "player_nation",
};

namespace {

// A word of the script: a token of the tokenizer, lower-cased, cut at blanks, tabs and line ends.
using Word = char[kParseTokenSize];

// The script's words in order, read with the shared tokenizer.
class ScriptWords {
public:
    // Starts the parse at once, so pass 1 can call the tokenizer directly without a Rewind of its
    // own.
    ScriptWords(const char* text, uint32_t size) : text_(text), size_(size) { Rewind(); }

    bool Read(Word& word) {
        const char* token = ReadToken(true, ' ');
        if (!token) return false;
        // The copy with its terminator keeps a keyword usable for messages while the words after
        // it are read.
        std::memcpy(word, token, std::strlen(token) + 1);
        return true;
    }
    // A number as the tokenizer reads it; whole tells whether the word held digits only.
    bool ReadNumber(int32_t* value, bool* whole) {
        if (!ReadIntToken(value, ' ')) return false;
        *whole = true;
        // gParseToken still holds the word just converted, so its characters can be checked here:
        // "120" is whole, "12a" is not.
        for (const char* c = gParseToken; *c; ++c) {
            if (*c < '0' || *c > '9') *whole = false;
        }
        return true;
    }
    void Rewind() { BeginParse(text_, size_); }

private:
    // Only the pointer is kept, so the script text must stay allocated until both passes are done.
    const char* text_;
    uint32_t size_;
};

// The index in gCampaignKeywords is the enum value, so the table and CampaignKeyword must keep the
// same order. The match is exact, which is why the table is in lower case like the words read.
CampaignKeyword FindKeyword(const char* word) {
    for (int i = 0; i < kCampaignKeywordCount; ++i) {
        if (std::strcmp(word, gCampaignKeywords[i]) == 0) return static_cast<CampaignKeyword>(i);
    }
    return CKW_NONE;
}

// Relies on the four result keywords having consecutive values, 7 to 10.
bool IsLevelKeyword(CampaignKeyword keyword) {
    return keyword >= CKW_BRILLIANT_VICTORY && keyword <= CKW_LOST;
}

// The statements that belong to a victory result. BlockStatement refuses them while no result is
// open, and its cases then use the condition pointer and level_ unchecked, so a new statement that
// needs either must be listed here.
bool IsSectionKeyword(CampaignKeyword keyword) {
    switch (keyword) {
        case CKW_BRANCH:
        case CKW_REWARD:
        case CKW_IF:
        case CKW_ELSE:
        case CKW_GAME_OVER_WON:
        case CKW_GAME_OVER_LOST:
        case CKW_VICTORY_CINE:
        case CKW_VICTORY_TEXT:
        case CKW_VICTORY_VOICE:
            return true;
        default:
            return false;
    }
}

bool IsTopLevelKeyword(CampaignKeyword keyword) {
    return keyword <= CKW_DESCRIPTION || keyword == CKW_PLAYER_NATION;
}

// Holds the state of one compile. The image and the CampaignCompile belong to the caller and are
// written in place. CollectLabels must succeed before ReadStatements runs, since pass 2 resolves
// block names through labels_.
class Compiler {
public:
    Compiler(const char* text, uint32_t size, CampaignFile& image, CampaignCompile& compile)
        : words_(text, size), image_(image), compile_(compile) {}

    bool CollectLabels();
    void ReadStatements();

private:
    // Does nothing without a trace function. A message is cut to fit the 512-byte line, terminator
    // included.
    void Trace(const char* format, ...) {
        if (!compile_.trace) return;
        char line[512];
        va_list args;
        va_start(args, format);
        std::vsnprintf(line, sizeof line, format, args);
        va_end(args);
        compile_.trace(compile_.traceContext, line);
    }
    // Traces and counts, where Dropped only counts. The word may be passed to a format that has no
    // %s, as printf ignores surplus arguments.
    void Drop(const char* format, const char* word = "") {
        Trace(format, word);
        Dropped(format, word);
    }
    // Counts a dropped statement; the first is kept with its line for the caller's message.
    void Dropped(const char* format = "statement dropped", const char* word = "") {
        // The count goes up on each call, but only the call that finds it at 0 goes on to store
        // the message and line.
        if (compile_.dropped++ > 0) return;
        char line[512];
        std::snprintf(line, sizeof line, format, word);
        compile_.firstDropped = line;
        // This is the line of the word read last, so a drop has to be recorded before reading
        // further if it is to point at the offending word.
        compile_.firstDroppedLine = gParseTokenLine;
    }
    // A file name into its 20-byte field; a longer one is refused, leaving the field as it was.
    void ReadFileName(char (&field)[kCampaignNameSize], const char* what) {
        Word word;
        if (!words_.Read(word)) {
            Drop("Failed to get %s \n", what);
            return;
        }
        const size_t length = std::strlen(word);
        // Nineteen characters and the terminator fill the 20 bytes; a name of 20 is refused. The
        // word has been consumed by then, so it is not taken for the next statement.
        if (length >= kCampaignNameSize) {
            Drop("ERROR : file name %s is longer than 19 characters \n", word);
            return;
        }
        std::memcpy(field, word, length + 1);
        Trace("got %s = %s \n", what, field);
    }
    // A number as the tokenizer reads it (its leading digits); a word that is more than digits
    // is stored all the same but counted, so that a generator can refuse the script.
    bool ReadNumber(int32_t* value, const char* what) {
        bool whole = true;
        if (!words_.ReadNumber(value, &whole)) {
            Drop("Failed to get %s \n", what);
            return false;
        }
        if (!whole) {
            // The traced message names the word itself, while the counted one below names only the
            // kind of value.
            Trace("ERROR : %s %s read as %d \n", what, gParseToken, static_cast<int>(*value));
            Dropped("ERROR : %s is not a number", what);
        }
        return true;
    }
    // Gives the block number of the next word, or -1 both when the script has ended and when the
    // label is unknown. Either way the drop has been counted, so callers just return.
    int ReadLabel(const char* failure) {
        Word word;
        if (!words_.Read(word)) {
            Drop(failure);
            return -1;
        }
        const int block = FindCampaignLabel(labels_, word);
        if (block < 0) Drop(failure);
        return block;
    }
    // A statement that is not allowed where it stands goes with its word.
    void DropStatement(const char* keyword) {
        Word word;
        // Recorded before the next word is read, so that the stored line is the keyword's own.
        Drop("Error we parsed token %s \n", keyword);
        words_.Read(word);
    }
    void TopLevelStatement(CampaignKeyword keyword, const char* word);
    void Block();
    bool BlockStatement(CampaignKeyword keyword, const char* word);

    ScriptWords words_;
    CampaignFile& image_;
    CampaignCompile& compile_;
    CampaignLabels labels_;
    // Runs parallel to labels_.names and lets a duplicate be reported at the line where it stands.
    uint32_t labelLines_[kCampaignBlocks] = {};
    // The block being read and its open section.
    CampaignBlock* block_ = nullptr;
    // The open result, 0 for brilliant_victory to 3 for lost, or -1 when none is open. It indexes
    // both the conditions and the branches of the block.
    int level_ = -1;
    int branchCount_ = 0;
    // Points into the image at the branch that a following if or else completes. It is null until
    // the open result has stored a branch.
    CampaignBranch* lastBranch_ = nullptr;
    // Means something only while lastBranch_ is set: each stored branch clears it, and else tests
    // the pointer first.
    bool lastHadIf_ = false;
};

// Pass 1, line by line: a line whose first word is begin_campaign names the next block with its
// second word, which must stand on the same line.
bool Compiler::CollectLabels() {
    while (!ParseAtEnd()) {
        // Cleared before each line's first word, so that the flag tells of this line and not of an
        // earlier one.
        gParseEndOfLine = 0;
        const char* first = ReadToken(true, ' ');
        if (!first) break;
        if (std::strcmp(first, gCampaignKeywords[CKW_BEGIN_CAMPAIGN]) == 0) {
            // When begin_campaign was the last word of its line, reading on would take the next
            // line's first word as the label, so the label counts as missing.
            const char* label = gParseEndOfLine ? nullptr : ReadToken(true, ' ');
            if (!label) {
                Trace("ERROR : Did not get block \n");
                compile_.fatal = "ERROR : Did not get block \n";
                compile_.fatalLine = gParseTokenLine;
                return false;
            }
            const size_t length = std::strlen(label);
            // Both limits are checked before anything is stored. A label may have 63 characters,
            // as the 64th byte is for the terminator.
            if (labels_.count >= kCampaignBlocks || length >= kCampaignLabelSize) {
                compile_.fatal = labels_.count >= kCampaignBlocks
                                     ? std::string("ERROR : more than 50 blocks \n")
                                     : std::string("ERROR : the label ") + label + " is too long \n";
                compile_.fatalLine = gParseTokenLine;
                Trace("%s", compile_.fatal.c_str());
                return false;
            }
            labelLines_[labels_.count] = gParseTokenLine;
            std::memcpy(labels_.names[labels_.count++], label, length + 1);
        }
        // If the last word read already ended its line, skipping here would pass over the whole
        // next line unread.
        if (!gParseEndOfLine && !SkipToNextLine()) break;
    }
    // Compares each pair once and stops at the first match. Labels "a", "b", "a" are reported as
    // token a[0] = token a[2], with the line of the second one.
    for (int a = 0; a < labels_.count; ++a) {
        for (int b = a + 1; b < labels_.count; ++b) {
            if (std::strcmp(labels_.names[a], labels_.names[b]) != 0) continue;
            char text[256];
            // CompileCampaignScriptFile shows a message box only for a reason that starts with
            // "Fatal Error", so this wording must keep that beginning.
            std::snprintf(text, sizeof text, "Fatal Error in Script token %s[%d] = token %s[%d] \n", labels_.names[a],
                          a, labels_.names[b], b);
            compile_.fatal = text;
            compile_.fatalLine = labelLines_[b];
            return false;
        }
    }
    // Set only once the labels have passed every check; it is the number of labels, used or not by
    // a branch.
    image_.blockCount = static_cast<uint16_t>(labels_.count);
    return true;
}

void Compiler::ReadStatements() {
    // Pass 1 has moved the shared parse position through the text, so pass 2 has to start it
    // again.
    words_.Rewind();
    Word word;
    while (words_.Read(word)) TopLevelStatement(FindKeyword(word), word);
}

// Each case reads its own arguments, which leaves the parse position at the next statement for the
// loop in ReadStatements.
void Compiler::TopLevelStatement(CampaignKeyword keyword, const char* word) {
    int32_t value = 0;
    switch (keyword) {
        case CKW_START_PRESTIGE:
            if (ReadNumber(&value, "start prestige")) image_.startPrestige = static_cast<uint16_t>(value);
            return;
        case CKW_GENERIC_WIN_CINE:
            ReadFileName(image_.winMovie, "generic win cine");
            return;
        case CKW_GENERIC_LOSS_CINE:
            ReadFileName(image_.lossMovie, "generic loss cine");
            return;
        case CKW_DESCRIPTION:
            ReadFileName(image_.description, "description");
            return;
        case CKW_PLAYER_NATION: {
            Word code;
            // Zero stands for a missing code, an unknown one and "any" alike, so one test refuses
            // all three and the nation field stays as it was.
            const uint8_t nation = words_.Read(code) ? FindNationCode(code) : 0;
            if (nation == 0) {
                Drop("Failed to get legal player country \n");
                return;
            }
            image_.playerNation = nation;
            return;
        }
        case CKW_BEGIN_CAMPAIGN:
            Block();
            return;
        case CKW_NONE:
            Dropped("ERROR : unknown word %s", word);
            return;
        default:
            // Only the keyword is dropped here. A word after it is read as a statement of its own
            // and may be counted again.
            Drop("Error we parsed token %s \n", word);
            return;
    }
}

void Compiler::Block() {
    Word word;
    if (!words_.Read(word)) return;
    const int number = FindCampaignLabel(labels_, word);
    // A block whose label pass 1 did not see: its statements are read at the top level.
    if (number < 0) return;
    // Pass 1 refused duplicate labels, so the number belongs to this block alone.
    block_ = &image_.blocks[number];
    level_ = -1;
    lastBranch_ = nullptr;
    while (words_.Read(word)) {
        const CampaignKeyword keyword = FindKeyword(word);
        if (keyword == CKW_END_CAMPAIGN) {
            Trace("End Campaign Block \n");
            break;
        }
        // After an early end the remaining words of the block are read by TopLevelStatement.
        if (!BlockStatement(keyword, word)) break;
    }
    block_ = nullptr;
}

// False ends the block.
bool Compiler::BlockStatement(CampaignKeyword keyword, const char* word) {
    int32_t value = 0;
    if (IsLevelKeyword(keyword)) {
        // A result must be closed with end before the next one opens; otherwise the block is given
        // up here.
        if (level_ >= 0) {
            Drop("*** ERROR : GOT A VICTORY CONDITION BEFORE ENDING PREVIOUS CONDITION \n");
            return false;
        }
        // The distance from the first result keyword is the index: minor_victory is 9 - 7 = 2, so
        // conditions[2] and branches[2] are filled.
        level_ = keyword - CKW_BRILLIANT_VICTORY;
        branchCount_ = 0;
        lastBranch_ = nullptr;
        Trace("victory condiion = %d \n", level_);
        return true;
    }
    // Must stand before the switch, because it guarantees a non-null condition and a valid level_
    // to the section cases. The argument is dropped along with the keyword.
    if (IsSectionKeyword(keyword) && level_ < 0) {
        DropStatement(word);
        return true;
    }
    VictoryCondition* condition = level_ >= 0 ? &block_->conditions[level_] : nullptr;
    switch (keyword) {
        case CKW_END:
            // An end closes the open result only; with none open it ends the block.
            if (level_ < 0) {
                Drop("*** ERROR : WE GOT AN UNEXPECTED END \n");
                return false;
            }
            level_ = -1;
            return true;
        case CKW_BEGIN_CAMPAIGN:
            Drop("*** ERROR : GOT ANOTHER BEGIN_CAMPAIGN *** \n");
            return false;
        case CKW_SCENARIO:
            ReadFileName(block_->scenario, "scenarioName");
            return true;
        case CKW_OPEN_CINE:
            ReadFileName(block_->openMovie, "open cine");
            return true;
        case CKW_OPEN_VOICE:
            ReadFileName(block_->openVoice, "open voice");
            return true;
        case CKW_OPEN_TEXT:
            ReadFileName(block_->openText, "open text");
            return true;
        case CKW_PRESTIGE_MOD:
            if (ReadNumber(&value, "prestige mod")) block_->prestigeMod = static_cast<uint32_t>(value);
            return true;
        case CKW_PRESTIGE_CAP:
            if (ReadNumber(&value, "prestige cap")) {
                block_->prestigeCap = static_cast<uint32_t>(value);
                Trace("got prestige cap of %d \n", static_cast<int>(value));
            }
            return true;
        case CKW_REWARD:
            if (ReadNumber(&value, "reward")) {
                condition->reward = static_cast<uint16_t>(value);
                Trace("THE PARSED REWARD IS %d \n", static_cast<int>(value));
            }
            return true;
        case CKW_VICTORY_CINE:
            ReadFileName(condition->movie, "victory cine");
            return true;
        case CKW_VICTORY_VOICE:
            ReadFileName(condition->voice, "victory voice");
            return true;
        case CKW_VICTORY_TEXT:
            ReadFileName(condition->text, "victory text");
            return true;
        case CKW_GAME_OVER_WON:
        case CKW_GAME_OVER_LOST:
            // The outcome takes the place of a block number in the first branch, and the word that
            // follows is the movie to store with it.
            block_->branches[level_][0].target = keyword == CKW_GAME_OVER_WON ? CAMPAIGN_WON : CAMPAIGN_LOST;
            ReadFileName(condition->gameOverMovie, "game over cine");
            return true;
        case CKW_BRANCH: {
            // The label is read before the limit is checked, so the label of a branch too many is
            // consumed and not read as a statement.
            const int target = ReadLabel("cannot find label in branch \n");
            if (target < 0) return true;
            if (branchCount_ >= kCampaignBranches) {
                Drop("ERROR : more than five branches for one result \n");
                return true;
            }
            lastBranch_ = &block_->branches[level_][branchCount_++];
            lastBranch_->target = static_cast<uint16_t>(target);
            // An else must follow an if of this same branch, not one given for the branch before.
            lastHadIf_ = false;
            return true;
        }
        case CKW_IF: {
            const int block = ReadLabel("cannot find label in if \n");
            if (block < 0 || !lastBranch_) return true;
            lastBranch_->condition = static_cast<uint16_t>(block);
            lastHadIf_ = true;
            return true;
        }
        case CKW_ELSE: {
            // Without both a branch and its if there is nothing to attach to, so the label goes
            // with the keyword.
            if (!lastBranch_ || !lastHadIf_) {
                DropStatement("else");
                Trace("cannot find label in else \n");
                return true;
            }
            Word label;
            const int block = words_.Read(label) ? FindCampaignLabel(labels_, label) : -1;
            if (block < 0) {
                Dropped("cannot find label in else");
                return true;
            }
            lastBranch_->elseBlock = static_cast<uint16_t>(block);
            return true;
        }
        default:
            if (IsTopLevelKeyword(keyword)) {
                DropStatement(word);
            } else {
                Dropped("ERROR : unknown word %s", word);
            }
            return true;
    }
}

}  // namespace

// The index returned is the block number. The comparison is case-sensitive, which suits labels and
// words that were both lower-cased when read.
int FindCampaignLabel(const CampaignLabels& labels, const char* word) {
    if (!word) return -1;
    for (int i = 0; i < labels.count; ++i) {
        if (std::strcmp(labels.names[i], word) == 0) return i;
    }
    return -1;
}

// A null code skips the loop and gives 0, the same as an unknown one.
uint8_t FindNationCode(const char* code) {
    // "any" (nation 0) is no nation a campaign can be played with.
    for (int i = 1; code && i < kCountryCodeCount; ++i) {
        if (std::strcmp(code, gCountryCodes[i]) == 0) return static_cast<uint8_t>(i);
    }
    return 0;
}

bool CompileCampaignText(const char* text, uint32_t size, CampaignFile* image, CampaignCompile& compile) {
    if (!image) return false;
    // Fields that no statement sets stay zero. The image is cleared even if the compile then
    // fails, so a caller that must keep its old campaign passes a separate image, as
    // CompileCampaignScriptFile does.
    std::memset(image, 0, sizeof *image);
    compile.dropped = 0;
    compile.fatal.clear();
    if (!text) {
        compile.fatal = "ERROR : no script \n";
        return false;
    }
    Compiler compiler(text, size, *image, compile);
    if (!compiler.CollectLabels()) return false;
    compiler.ReadStatements();
    return true;
}
