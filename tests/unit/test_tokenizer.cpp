// The tokenizer of the editors' text inputs, and the scenario-players import read with it. Every
// text is held in a buffer of exactly its own size, so that a read past its end shows under the
// address sanitizer.
#include <gtest/gtest.h>
#include <unistd.h>

#include <climits>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "Phase.h"
#include "PlayersImport.h"
#include "Scenario.h"
#include "Tokenizer.h"

namespace fs = std::filesystem;

namespace {

// The text in a heap block of its own size, parsed from its start.
class ParseText {
public:
    // The buffer has no closing zero, so the tokenizer has to go by the length alone. An empty
    // vector may have a null data pointer, so empty text is handed over as a real pointer with
    // length 0 instead.
    explicit ParseText(const std::string& text) : bytes_(text.begin(), text.end()) {
        BeginParse(bytes_.empty() ? nullptr : bytes_.data(), static_cast<uint32_t>(bytes_.size()));
        if (bytes_.empty()) BeginParse("", 0);
    }
    // Detaches the tokenizer while the buffer still exists, since bytes_ is freed right after this
    // body and the parse state is global.
    ~ParseText() { BeginParse(nullptr, 0); }
    const char* end() const { return bytes_.data() + bytes_.size(); }

private:
    std::vector<char> bytes_;
};

// The word is held as a string of its own, so it outlasts the next ReadToken.
struct Token {
    std::string text;
    bool endOfLine;
};

// Reads the whole text to the end and keeps each word with its end-of-line flag. The ParseText has
// to live through the loop, as the tokenizer reads from its buffer.
std::vector<Token> AllTokens(const std::string& text, bool lower, char delimiter) {
    ParseText parse(text);
    std::vector<Token> tokens;
    while (true) {
        // Cleared before each read, so that a flag set by an earlier word cannot be recorded for
        // this one.
        gParseEndOfLine = 0;
        const char* token = ReadToken(lower, delimiter);
        if (!token) break;
        tokens.push_back({token, gParseEndOfLine != 0});
    }
    // Empty text is parsed from a literal and not from the buffer, so there is no end to compare
    // with.
    if (!text.empty()) {
        EXPECT_EQ(gParseCursor, parse.end()) << "the cursor ends at the end, never past it";
    }
    return tokens;
}

// Which characters split words depends on the delimiter: with a tab the blank in "DeF 9" stays
// inside the word, with a blank it would split it. With '.' as delimiter "1.100 2.7" gives "1",
// "100 2" and "7". Signs, brackets, quotes and bytes above 127 are passed over before a word, yet
// "x)", "b\"" and "t\xE9" show that they stay once a word has begun.
TEST(Tokenizer, WordsStartAtALetterOrDigitAndStopAtTheirSeparators) {
    struct Case {
        const char* what;
        std::string text;
        bool lower;
        char delimiter;
        std::vector<Token> expected;
    };
    const Case cases[] = {
        {"tabs and CR LF", "Abc\tDeF 9\r\nx", true, '\t', {{"abc", false}, {"def 9", true}, {"x", false}}},
        {"written as is", "Abc\tDeF", false, '\t', {{"Abc", false}, {"DeF", false}}},
        {"blank as delimiter",
         "one two\tthree\nfour",
         false,
         ' ',
         {{"one", false}, {"two", false}, {"three", true}, {"four", false}}},
        {"an empty field is passed over", "a\t\tb", false, '\t', {{"a", false}, {"b", false}}},
        {"leading sign and brackets are separators",
         "-5 (x) [y",
         false,
         ' ',
         {{"5", false}, {"x)", false}, {"y", false}}},
        {"an unterminated quote is a separator", "\"abc def", false, ' ', {{"abc", false}, {"def", false}}},
        {"a closing quote stays in its word", "\"a b\"", false, ' ', {{"a", false}, {"b\"", false}}},
        {"no comment syntax: its words are read",
         "; note here\r\nx",
         false,
         ' ',
         {{"note", false}, {"here", true}, {"x", false}}},
        {"bytes above 127 separate at a word's start only",
         "\xC9quipe \xE9t\xE9",
         false,
         ' ',
         {{"quipe", false}, {"t\xE9", false}}},
        {"the delimiter is consumed", "1.100 2.7", false, '.', {{"1", false}, {"100 2", false}, {"7", false}}},
        {"the last word ends at the end without a line end", "a\r\nlast", false, ' ', {{"a", true}, {"last", false}}},
        {"nothing but separators", " \t\r\n-- \r\n", false, ' ', {}},
        {"empty text", "", false, ' ', {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const std::vector<Token> tokens = AllTokens(c.text, c.lower, c.delimiter);
        // Fatal, because the loop below indexes both lists by the same i.
        ASSERT_EQ(tokens.size(), c.expected.size());
        for (size_t i = 0; i < tokens.size(); ++i) {
            EXPECT_EQ(tokens[i].text, c.expected[i].text) << i;
            EXPECT_EQ(+tokens[i].endOfLine, +c.expected[i].endOfLine) << i;
        }
    }
}

// The sign is a separator, so "-5" reads as 5. A word without leading digits still counts as read
// and gives 0; only a text with no word left returns false.
TEST(Tokenizer, NumbersAreTheLeadingDigitsHeldToTheirRange) {
    struct Case {
        const char* text;
        bool read;
        int32_t value;
    };
    const Case cases[] = {
        {"-5", true, 5},
        {"12abc", true, 12},
        {"abc", true, 0},
        {"0", true, 0},
        {"2147483647", true, INT32_MAX},
        {"2147483648", true, INT32_MAX},
        {"99999999999999999999", true, INT32_MAX},
        {"", false, -1},
        {" \r\n", false, -1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        ParseText parse(c.text);
        // The start value is one no row can read, so -1 afterwards means the output was left
        // alone.
        int32_t value = -1;
        EXPECT_EQ(ReadIntToken(&value, ' '), +c.read);
        EXPECT_EQ(value, +c.value);
    }
}

TEST(Tokenizer, AnOverlongWordIsCutAndItsRestPassedOver) {
    // The B stands behind the cut: were the rest of the long word not dropped, the second read
    // would return a piece ending in B instead of "next".
    const std::string text = std::string(4000, 'a') + "B next";
    ParseText parse(text);
    const char* token = ReadToken(false, ' ');
    ASSERT_NE(token, nullptr);
    // One place of the token buffer is kept for the closing zero.
    EXPECT_EQ(std::strlen(token), kParseTokenSize - 1);
    EXPECT_EQ(gParseToken[kParseTokenSize - 1], '\0');
    token = ReadToken(false, ' ');
    ASSERT_NE(token, nullptr);
    EXPECT_STREQ(token, "next");
}

// The result tells whether any text follows the line end, not whether one was found: "a b\r\n" has
// a line end but gives false.
TEST(Tokenizer, SkipToNextLineTakesCrLfAndLfLineEnds) {
    struct Case {
        const char* what;
        std::string text;
        bool skipped;
        const char* next;  // the word after the skip, or null
    };
    const Case cases[] = {
        {"CR LF", "a b c\r\nnext", true, "next"},           {"LF alone", "a b c\nnext", true, "next"},
        {"CR alone", "a b c\rnext", true, "next"},          {"no line end", "a b c", false, nullptr},
        {"CR LF ends the text", "a b\r\n", false, nullptr}, {"CR ends the text", "a b\r", false, nullptr},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        ParseText parse(c.text);
        // Moves the cursor off the line's start, so the skip begins in mid-line with "b" still
        // unread.
        ASSERT_NE(ReadToken(false, ' '), nullptr);
        EXPECT_EQ(SkipToNextLine(), +c.skipped);
        EXPECT_LE(gParseCursor, parse.end());
        const char* token = ReadToken(false, ' ');
        if (c.next) {
            ASSERT_NE(token, nullptr);
            EXPECT_STREQ(token, c.next);
        } else {
            EXPECT_EQ(token, nullptr);
        }
    }
}

TEST(Tokenizer, TokensKnowTheirLines) {
    ParseText parse("a\nb\r\n\r\n  c d\n\ne");
    const uint32_t expected[] = {1, 2, 4, 4, 6};
    for (uint32_t line : expected) {
        ASSERT_NE(ReadToken(false, ' '), nullptr);
        EXPECT_EQ(gParseTokenLine, line) << gParseToken;
    }
}

// ---- The scenario-players import ---------------------------------------------------------------

class PlayersImportTest : public ::testing::Test {
protected:
    void SetUp() override {
        std::memset(&gScenarioHeader, 0, sizeof gScenarioHeader);
        gCurrentPlayer = 0;
        // The process id keeps test processes running side by side from writing each other's file.
        path = fs::temp_directory_path() / ("kelvorn-players-" + std::to_string(::getpid()) + ".txt");
    }
    void TearDown() override {
        std::memset(&gScenarioHeader, 0, sizeof gScenarioHeader);
        gCurrentPlayer = 0;
        fs::remove(path);
    }
    bool Import(const std::string& text) {
        // The stream is a temporary, destroyed at the end of this statement, so the file is
        // written out and closed before the import opens it. Binary mode keeps CR LF and LF as the
        // test wrote them.
        std::ofstream(path, std::ios::binary) << text;
        return ImportScenarioPlayersFile(path.string().c_str());
    }
    const SideRecord& Side(int player) const { return gScenarioHeader.sides[player]; }
    fs::path path;
};

// Keywords are taken in either case. A bucket pair is entry and value around a dot: 0.100 puts 100
// in entry 0, and 1.118 puts 118 in entry 1. The start value of player 2 goes into entry 0 of the
// same table.
TEST_F(PlayersImportTest, KeywordsSetTheCurrentPlayersSide) {
    ASSERT_TRUE(
        Import("player 1\r\nprestige_bucket 0.100 1.118\r\nPLAYER 2\r\nprestige_start 300\r\n"
               "replacement 260\r\n"));
    EXPECT_EQ(+Side(1).prestigeTable[0], 100);
    EXPECT_EQ(+Side(1).prestigeTable[1], 118);
    EXPECT_EQ(+Side(2).prestigeTable[0], 300);
    EXPECT_EQ(+Side(2).airTransports, 4);  // the low 8 bits of 260
    EXPECT_EQ(gCurrentPlayer, 2);
    EXPECT_EQ(+Side(0).prestigeTable[0], 0);
}

TEST_F(PlayersImportTest, BadValuesAndShortLinesChangeNothingElse) {
    ASSERT_TRUE(
        Import("player 3\n"
               "player 7\n"                   // no such player: 3 stays current
               "prestige_bucket 30.5 2.9 \n"  // entry 30 is past the table; a trailing blank
               "prestige_bucket\n"            // no pairs: the next line is a keyword of its own
               "player 1\n"
               "bogus 12\n"
               "prestige_start 55"));
    EXPECT_EQ(+Side(3).prestigeTable[2], 9);
    // Still 0 because the later 55 went to player 1, which shows that the bare prestige_bucket did
    // not swallow the "player 1" line after it.
    EXPECT_EQ(+Side(3).prestigeTable[0], 0);
    EXPECT_EQ(+Side(1).prestigeTable[0], 55);
    EXPECT_EQ(gCurrentPlayer, 1);
}

// A missing file, an empty one and a null path fail alike, and none of them moves the current
// player.
TEST_F(PlayersImportTest, AFileThatCannotBeReadGivesFalse) {
    gCurrentPlayer = 2;
    EXPECT_FALSE(ImportScenarioPlayersFile((path.string() + ".missing").c_str()));
    EXPECT_FALSE(Import(""));
    EXPECT_FALSE(ImportScenarioPlayersFile(nullptr));
    EXPECT_EQ(gCurrentPlayer, 2);
}

}  // namespace
