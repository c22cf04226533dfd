// The campaign script compiler: pass 1 collects the block labels, pass 2 reads the statements
// into the image. Words are cut at blanks, tabs and line ends and read in lower case.
#include "CampaignScript.h"

#include <cctype>
#include <cstdarg>
#include <cstdio>
#include <cstdlib>
#include <cstring>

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

// The nation codes of the text files, nation n at n - 1.
const char* const kNationCodes[20] = {"us", "ru", "ch", "vi", "nk", "sk", "th", "ge", "uk", "fr",
                                      "ja", "si", "id", "au", "mn", "ta", "kr", "kz", "ma", "un"};

constexpr uint32_t kWordMax = 255;

bool IsDelimiter(char c) {
    return c == ' ' || c == '\t' || c == '\r' || c == '\n';
}

// The script's words in order. atLineEnd tells whether the word read last ended its line.
class ScriptWords {
public:
    ScriptWords(const char* text, uint32_t size) : text_(text), size_(size) {}

    bool Read(char (&word)[kWordMax + 1]) {
        while (at_ < size_ && IsDelimiter(text_[at_])) ++at_;
        if (at_ >= size_ || text_[at_] == '\0') return false;
        uint32_t length = 0;
        while (at_ < size_ && text_[at_] != '\0' && !IsDelimiter(text_[at_])) {
            if (length < kWordMax) word[length++] = static_cast<char>(std::tolower(static_cast<uint8_t>(text_[at_])));
            ++at_;
        }
        word[length] = '\0';
        atLineEnd_ = at_ >= size_ || text_[at_] == '\r' || text_[at_] == '\n';
        return true;
    }
    // Past the end of the current line.
    void SkipLine() {
        while (at_ < size_ && text_[at_] != '\n') ++at_;
        if (at_ < size_) ++at_;
    }
    // The first word of the line, when the line has one before its end.
    bool ReadLineStart(char (&word)[kWordMax + 1]) {
        while (at_ < size_ && (text_[at_] == ' ' || text_[at_] == '\t')) ++at_;
        if (at_ >= size_ || text_[at_] == '\r' || text_[at_] == '\n') {
            atLineEnd_ = true;
            return false;
        }
        return Read(word);
    }
    // The next word on the same line.
    bool ReadOnLine(char (&word)[kWordMax + 1]) {
        if (atLineEnd_) return false;
        return ReadLineStart(word);
    }
    bool AtEnd() const { return at_ >= size_ || text_[at_] == '\0'; }
    void Rewind() {
        at_ = 0;
        atLineEnd_ = false;
    }

private:
    const char* text_;
    uint32_t size_;
    uint32_t at_ = 0;
    bool atLineEnd_ = false;
};

CampaignKeyword FindKeyword(const char* word) {
    for (int i = 0; i < kCampaignKeywordCount; ++i) {
        if (std::strcmp(word, gCampaignKeywords[i]) == 0) return static_cast<CampaignKeyword>(i);
    }
    return CKW_NONE;
}

bool IsLevelKeyword(CampaignKeyword keyword) {
    return keyword >= CKW_BRILLIANT_VICTORY && keyword <= CKW_LOST;
}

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

class Compiler {
public:
    Compiler(const char* text, uint32_t size, CampaignFile& image, CampaignCompile& compile)
        : words_(text, size), image_(image), compile_(compile) {}

    bool CollectLabels();
    void ReadStatements();

private:
    void Trace(const char* format, ...) {
        if (!compile_.trace) return;
        char line[512];
        va_list args;
        va_start(args, format);
        std::vsnprintf(line, sizeof line, format, args);
        va_end(args);
        compile_.trace(compile_.traceContext, line);
    }
    void Drop(const char* format, const char* word = "") {
        Trace(format, word);
        ++compile_.dropped;
    }
    // A file name into its 20-byte field; a longer one is refused, leaving the field as it was.
    void ReadFileName(char (&field)[kCampaignNameSize], const char* what) {
        char word[kWordMax + 1];
        if (!words_.Read(word)) {
            Drop("Failed to get %s \n", what);
            return;
        }
        const size_t length = std::strlen(word);
        if (length >= kCampaignNameSize) {
            Drop("ERROR : file name %s is longer than 19 characters \n", word);
            return;
        }
        std::memcpy(field, word, length + 1);
        Trace("got %s = %s \n", what, field);
    }
    bool ReadNumber(long* value, const char* what) {
        char word[kWordMax + 1];
        char* end = nullptr;
        if (!words_.Read(word) || (*value = std::strtol(word, &end, 10), end == word || *end != '\0')) {
            Drop("Failed to get %s \n", what);
            return false;
        }
        return true;
    }
    int ReadLabel(const char* failure) {
        char word[kWordMax + 1];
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
        char word[kWordMax + 1];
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
    // The block being read and its open section.
    CampaignBlock* block_ = nullptr;
    int level_ = -1;
    int branchCount_ = 0;
    CampaignBranch* lastBranch_ = nullptr;
    bool lastHadIf_ = false;
};

bool Compiler::CollectLabels() {
    char word[kWordMax + 1];
    while (!words_.AtEnd()) {
        if (words_.ReadLineStart(word) && std::strcmp(word, gCampaignKeywords[CKW_BEGIN_CAMPAIGN]) == 0) {
            char label[kWordMax + 1];
            if (!words_.ReadOnLine(label)) {
                Trace("ERROR : Did not get block \n");
                compile_.fatal = "a begin_campaign has no label";
                return false;
            }
            if (labels_.count >= kCampaignBlocks || std::strlen(label) >= kCampaignLabelSize) {
                compile_.fatal = labels_.count >= kCampaignBlocks ? "more than 50 blocks"
                                                                  : std::string("the label ") + label + " is too long";
                Trace("ERROR : %s \n", compile_.fatal.c_str());
                return false;
            }
            std::memcpy(labels_.names[labels_.count++], label, std::strlen(label) + 1);
        }
        words_.SkipLine();
    }
    for (int a = 0; a < labels_.count; ++a) {
        for (int b = a + 1; b < labels_.count; ++b) {
            if (std::strcmp(labels_.names[a], labels_.names[b]) != 0) continue;
            char text[256];
            std::snprintf(text, sizeof text, "Fatal Error in Script token %s[%d] = token %s[%d] \n", labels_.names[a],
                          a, labels_.names[b], b);
            compile_.fatal = text;
            return false;
        }
    }
    image_.blockCount = static_cast<uint16_t>(labels_.count);
    return true;
}

void Compiler::ReadStatements() {
    words_.Rewind();
    char word[kWordMax + 1];
    while (words_.Read(word)) TopLevelStatement(FindKeyword(word), word);
}

void Compiler::TopLevelStatement(CampaignKeyword keyword, const char* word) {
    long value = 0;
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
            char code[kWordMax + 1];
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
            ++compile_.dropped;
            return;
        default:
            Drop("Error we parsed token %s \n", word);
            return;
    }
}

void Compiler::Block() {
    char word[kWordMax + 1];
    if (!words_.Read(word)) return;
    const int number = FindCampaignLabel(labels_, word);
    // A block whose label pass 1 did not see: its statements are read at the top level.
    if (number < 0) return;
    block_ = &image_.blocks[number];
    level_ = -1;
    lastBranch_ = nullptr;
    while (words_.Read(word)) {
        const CampaignKeyword keyword = FindKeyword(word);
        if (keyword == CKW_END_CAMPAIGN) {
            Trace("End Campaign Block \n");
            break;
        }
        if (!BlockStatement(keyword, word)) break;
    }
    block_ = nullptr;
}

// False ends the block.
bool Compiler::BlockStatement(CampaignKeyword keyword, const char* word) {
    long value = 0;
    if (IsLevelKeyword(keyword)) {
        if (level_ >= 0) {
            Drop("*** ERROR : GOT A VICTORY CONDITION BEFORE ENDING PREVIOUS CONDITION \n");
            return false;
        }
        level_ = keyword - CKW_BRILLIANT_VICTORY;
        branchCount_ = 0;
        lastBranch_ = nullptr;
        Trace("victory condiion = %d \n", level_);
        return true;
    }
    if (IsSectionKeyword(keyword) && level_ < 0) {
        DropStatement(word);
        return true;
    }
    VictoryCondition* condition = level_ >= 0 ? &block_->conditions[level_] : nullptr;
    switch (keyword) {
        case CKW_END:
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
            block_->branches[level_][0].target = keyword == CKW_GAME_OVER_WON ? CAMPAIGN_WON : CAMPAIGN_LOST;
            ReadFileName(condition->gameOverMovie, "game over cine");
            return true;
        case CKW_BRANCH: {
            const int target = ReadLabel("cannot find label in branch \n");
            if (target < 0) return true;
            if (branchCount_ >= kCampaignBranches) {
                Drop("ERROR : more than five branches for one result \n");
                return true;
            }
            lastBranch_ = &block_->branches[level_][branchCount_++];
            lastBranch_->target = static_cast<uint16_t>(target);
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
            if (!lastBranch_ || !lastHadIf_) {
                DropStatement("else");
                Trace("cannot find label in else \n");
                return true;
            }
            char label[kWordMax + 1];
            const int block = words_.Read(label) ? FindCampaignLabel(labels_, label) : -1;
            if (block < 0) {
                ++compile_.dropped;
                return true;
            }
            lastBranch_->elseBlock = static_cast<uint16_t>(block);
            return true;
        }
        default:
            if (IsTopLevelKeyword(keyword)) {
                DropStatement(word);
            } else {
                ++compile_.dropped;
            }
            return true;
    }
}

}  // namespace

int FindCampaignLabel(const CampaignLabels& labels, const char* word) {
    if (!word) return -1;
    for (int i = 0; i < labels.count; ++i) {
        if (std::strcmp(labels.names[i], word) == 0) return i;
    }
    return -1;
}

uint8_t FindNationCode(const char* code) {
    for (int i = 0; code && i < 20; ++i) {
        if (std::strcmp(code, kNationCodes[i]) == 0) return static_cast<uint8_t>(i + 1);
    }
    return 0;
}

bool CompileCampaignText(const char* text, uint32_t size, CampaignFile* image, CampaignCompile& compile) {
    if (!image) return false;
    std::memset(image, 0, sizeof *image);
    compile.dropped = 0;
    compile.fatal.clear();
    if (!text) return false;
    Compiler compiler(text, size, *image, compile);
    if (!compiler.CollectLabels()) return false;
    compiler.ReadStatements();
    return true;
}
