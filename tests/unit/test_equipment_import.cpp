// The equipment text import: each of the 44 fields into its record, the lines it gives up and
// where it goes on, a failed import that changes nothing, and the generator's equipment text
// imported back into the very equipment file the generator wrote.
#include <gtest/gtest.h>
#include <unistd.h>

#include <cstring>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <memory>
#include <string>
#include <vector>

#include "Equip.h"
#include "EquipImport.h"
#include "EquipText.h"
#include "Settings.h"
#include "Text.h"
#include "mkdata/Equipment.h"
#include "mkdata/Mkdata.h"

namespace fs = std::filesystem;

namespace {

// Fields 1 to 44 of a plausible tank, number 5.
std::vector<std::string> TankFields() {
    // A field's index here is its number less one, and later tests rely on the values: the 10th is
    // 8, the 14th is 10. The flag fields, 12 and 27 to 39, are all 0, so the finished record
    // carries EQUIP_DEFINED alone.
    return {"5", "us", "US_Tank", "M1 Test", "tk", "3/7", "44", "6", "2", "8", "5", "0", "1", "10",      "15",
            "0", "0",  "3",       "13",      "9",  "10",  "1",  "3", "0", "0", "0", "0", "0", "0",       "0",
            "0", "0",  "0",       "0",       "0",  "0",   "0",  "0", "0", "1", "1", "0", "0", "us_tankm"};
}

std::string Line(const std::vector<std::string>& fields) {
    std::string line;
    // An empty field still gets its TAB, so it shows up as two TABs in a row, which the
    // empty-field test depends on.
    for (size_t i = 0; i < fields.size(); ++i) line += (i ? "\t" : "") + fields[i];
    return line + "\r\n";
}

std::vector<std::string> FirstFields(size_t count) {
    std::vector<std::string> fields = TankFields();
    fields.resize(count);
    return fields;
}

std::string Lf(const std::string& text) {
    std::string out;
    for (char c : text) {
        if (c != '\r') out += c;
    }
    return out;
}

// field counts from 1 to 44, as the text format does. Changing field 1 moves the same tank to
// another record.
std::string TankLine(int field, const std::string& value) {
    std::vector<std::string> fields = TankFields();
    fields[field - 1] = value;
    return Line(fields);
}

// One read of text into a zeroed table, from a block of the text's own size.
struct Read {
    std::vector<EquipRecord> table = std::vector<EquipRecord>(kMaxEquipment);
    std::unique_ptr<EquipTextRead> read = std::make_unique<EquipTextRead>();
    explicit Read(const std::string& text) {
        // No terminator follows the bytes, so the size alone tells the reader where the text ends.
        std::vector<char> bytes(text.begin(), text.end());
        read->table = table.data();
        ReadEquipmentText(bytes.data(), static_cast<uint32_t>(bytes.size()), *read);
    }
    const EquipRecord& operator[](int number) const { return table[number]; }
};

TEST(EquipmentText, EachFieldFillsItsPartOfTheRecord) {
    const Read r(Line(TankFields()));
    const EquipRecord& e = r[5];
    // The unary plus promotes a narrow integer to int, so a failed check prints a number and not a
    // character.
    EXPECT_EQ(+r.read->highest, 5);
    EXPECT_EQ(+r.read->abandoned, 0);
    EXPECT_EQ(+e.nameIndex, 5);
    EXPECT_EQ(r.read->names[5], "M1 Test");
    EXPECT_EQ(+e.nation, NATION_UNITED_STATES);
    EXPECT_STREQ(e.iconName, "us_tank");
    EXPECT_EQ(+e.unitClass, CLASS_TANK);
    EXPECT_EQ(+e.availableMonth, 3);
    EXPECT_EQ(+e.availableYear, 7);
    // The first array gathers what the import stored and the second what the text says. Both
    // follow the field order: fields 7 to 11, then 13 to 23, then the experience. Field 12 is left
    // out because it becomes a flag.
    const uint8_t expected[] = {e.value,      e.move,          e.spotting,   e.maxAmmo,         e.closeCombat,
                                e.range,      e.softAttack,    e.hardAttack, e.airAttack,       e.airMission,
                                e.heliAttack, e.groundDefense, e.airDefense, e.indirectDefense, e.targetType,
                                e.profile,    e.experience};
    const uint8_t wanted[] = {44, 6, 2, 8, 5, 1, 10, 15, 0, 0, 3, 13, 9, 10, 1, 3, 0};
    EXPECT_EQ(std::memcmp(expected, wanted, sizeof wanted), 0);
    EXPECT_EQ(+e.fireSound, 1);
    EXPECT_EQ(+e.moveSound, 1);
    EXPECT_EQ(+e.flags, uint32_t(EQUIP_DEFINED));
    EXPECT_STREQ(e.moveIconName, "us_tankm");
}

TEST(EquipmentText, ValuesAreStoredAsTheTextRulesSay) {
    struct Case {
        const char* what;
        int field;
        std::string value;
        std::function<bool(const EquipRecord&)> check;
    };
    // Sounds lose a base and then keep their low byte. A fire sound of 2300 gives 300, stored as
    // 44; 305 also loses 2000, giving -1695, whose low byte is 97; 200 fits a byte and stays as it
    // is. The base is 1000 for move sounds and 3000 for death sounds.
    const Case cases[] = {
        {"a nation code in capitals", 2, "SK", [](const EquipRecord& e) { return e.nation == 6; }},
        {"the last nation", 2, "un", [](const EquipRecord& e) { return e.nation == 20; }},
        {"a fire sound of 2005", 40, "2005", [](const EquipRecord& e) { return e.fireSound == 5; }},
        {"a fire sound of 2300", 40, "2300", [](const EquipRecord& e) { return e.fireSound == 44; }},
        {"a fire sound of 305", 40, "305", [](const EquipRecord& e) { return e.fireSound == 97; }},
        {"a fire sound of 200", 40, "200", [](const EquipRecord& e) { return e.fireSound == 200; }},
        {"a move sound of 1003", 41, "1003", [](const EquipRecord& e) { return e.moveSound == 3; }},
        {"a death sound of 3255", 42, "3255", [](const EquipRecord& e) { return e.deathSound == 255; }},
        {"a value past a byte", 7, "300", [](const EquipRecord& e) { return e.value == 44; }},
        {"a date without a year", 6, "5",
         [](const EquipRecord& e) { return e.availableMonth == 5 && e.availableYear == 0; }},
        {"a date with a day", 6, "12/15/99",
         [](const EquipRecord& e) { return e.availableMonth == 12 && e.availableYear == 15; }},
        {"all engineer bits", 27, "31",
         [](const EquipRecord& e) {
             // 31 is binary 11111, one bit for each of the five engineer flags; the 4 of the next
             // case is binary 100.
             return e.flags == (EQUIP_DEFINED | EQUIP_ENGINEER_0 | EQUIP_ENGINEER_1 | EQUIP_ENGINEER_2 |
                                EQUIP_ENGINEER_3 | EQUIP_ENGINEER_4);
         }},
        {"engineer bit 2", 27, "4", [](const EquipRecord& e) { return e.flags == (EQUIP_DEFINED | EQUIP_ENGINEER_2); }},
        {"a long icon name is cut to its field", 3, "ABCDEFGHIJKLMN",
         [](const EquipRecord& e) { return std::string(e.iconName) == "abcdefghij" && e.fireSound == 1; }},
        {"the class code of a light cruiser", 5, "scl", [](const EquipRecord& e) { return e.unitClass == 21; }},
    };
    // Each case is read into a fresh table. The case with the long icon name also checks the fire
    // sound, to show that the fields after the cut name still land in their places.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const Read r(TankLine(c.field, c.value));
        EXPECT_EQ(+r.read->abandoned, 0);
        EXPECT_TRUE(c.check(r[5]));
    }
    // Every flag field sets its own bit, and 0 clears it again over an earlier line.
    const std::pair<int, uint32_t> flags[] = {
        {12, EQUIP_NO_CLOSE_ATTACK},
        {28, EQUIP_PARATROOP},
        {29, EQUIP_LIGHT_INFANTRY},
        {30, EQUIP_HELI_TRANSPORT},
        {31, EQUIP_NO_RETURN_FIRE},
        {32, EQUIP_CSB},
        {33, EQUIP_MLRS},
        {34, EQUIP_DEF_SOFT_ATTACK},
        {35, EQUIP_DEF_HARD_ATTACK},
        {36, EQUIP_DEF_AIR_ATTACK},
        {37, EQUIP_DEF_HELI_ATTACK},
        {38, EQUIP_NO_BUY},
        {39, EQUIP_NO_AI_BUY},
    };
    for (const auto& [field, bit] : flags) {
        SCOPED_TRACE(field);
        // 7 has three bits set but sets a single flag: the field counts as zero or not zero.
        EXPECT_EQ(Read(TankLine(field, "7"))[5].flags, EQUIP_DEFINED | bit);
        EXPECT_EQ(Read(TankLine(field, "1") + TankLine(field, "0"))[5].flags, uint32_t(EQUIP_DEFINED));
    }
    // A name keeps its capitals and blanks; a control character in it becomes a blank.
    const Read named(TankLine(4, "Leopard 2A6\x01X"));
    EXPECT_EQ(named.read->names[5], "Leopard 2A6 X");
}

TEST(EquipmentText, LinesThatCannotBeReadAreGivenUpAndTheNextIsRead) {
    const std::string next = TankLine(1, "6");
    struct Case {
        const char* what;
        std::string text;
        uint16_t highest;
        bool nextRead;  // record 6 complete
    };
    // Where the bad code ends its line, skipping on to another line end would swallow record 6.
    // Numbers 0 and 1000 are out of range, and 1000 must not raise the highest number. A line cut
    // after field 10 is given up at its end, unlike one cut after field 21.
    const Case cases[] = {
        {"an unknown nation", TankLine(2, "xx") + next, 6, true},
        {"an unknown class", TankLine(5, "tank") + next, 6, true},
        {"an unknown code that ends its line", "5\txx\r\n" + next, 6, true},
        {"number 0", TankLine(1, "0") + next, 6, true},
        {"number 1000", TankLine(1, "1000") + next, 6, true},
        {"a line cut short after field 10", Line(FirstFields(10)) + next, 6, true},
        {"LF line ends", "5\tus\n" + Lf(next), 6, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const Read r(c.text);
        EXPECT_EQ(+r.read->highest, +c.highest);
        EXPECT_EQ(+r.read->abandoned, 1);
        EXPECT_EQ(+r.read->firstAbandonedLine, 1u);
        EXPECT_EQ(r[6].flags & EQUIP_DEFINED, c.nextRead ? uint32_t(EQUIP_DEFINED) : 0u);
        // Field 44 comes last, so its text shows that the line was read to the end.
        EXPECT_STREQ(r[6].moveIconName, c.nextRead ? "us_tankm" : "");
    }
    // A record given up after its number keeps what it read and counts for the highest number.
    const Read partial(TankLine(2, "xx"));
    EXPECT_EQ(+partial.read->highest, 5);
    // EQUIP_DEFINED tells whether a record is complete; the highest number does not, since it
    // counts this one too.
    EXPECT_EQ(+partial[5].flags, 0u);
    EXPECT_EQ(+partial[5].nation, 0);
}

TEST(EquipmentText, ALineCutAfterField21TakesItsLastFieldsFromTheNextLine) {
    // With 30 fields the cut lies past field 21, so the reader goes on over the line end and takes
    // the next line's number, 6, as field 31.
    const Read r(Line(FirstFields(30)) + TankLine(1, "6"));
    // Fields 31 to 44 are the first 14 of the next line: field 40 (fire sound) is its 10th.
    EXPECT_EQ(+r[5].fireSound, 8);
    EXPECT_STREQ(r[5].moveIconName, "10");
    EXPECT_EQ(+r.read->highest, 5);  // the rest of the next line is passed over, not read as a line
    EXPECT_EQ(+r[6].flags, 0u);
}

TEST(EquipmentText, AnEmptyFieldShiftsTheFieldsAfterIt) {
    std::vector<std::string> fields = TankFields();
    // Index 7 is field 8. A run of TABs separates only once, so field 8 takes the text of field 9,
    // field 9 that of field 10, and so on until field 44 has none left.
    fields[7] = "";  // the move: two TABs in a row
    const Read shifted(Line(fields));
    EXPECT_EQ(+shifted[5].move, 2);          // the spotting range's value
    EXPECT_EQ(+shifted.read->abandoned, 1);  // the last field finds no text
}

// ---- The import command -----------------------------------------------------------------------

class EquipmentImportTest : public ::testing::Test {
protected:
    // The process id and test name give each test its own folder, so runs side by side share no
    // files. The import works on global tables and settings, which are therefore cleared both
    // before and after a test.
    void SetUp() override {
        root = fs::temp_directory_path() / ("kelvorn-eqimp-" + std::to_string(::getpid()) + "-" +
                                            ::testing::UnitTest::GetInstance()->current_test_info()->name());
        fs::remove_all(root);
        fs::create_directories(root);
        ResetSettings();
        FreeAllTextTables();
        ClearEquipmentTable();
        // The highest number carries over from one import to the next; without this reset an
        // earlier test would raise the counts of a later one.
        gEquipImportHighest = 0;
        std::snprintf(gEquipFilePath, sizeof gEquipFilePath, "%s", (root / "Import.eqp").string().c_str());
    }
    void TearDown() override {
        FreeAllTextTables();
        ClearEquipmentTable();
        ResetSettings();
        gEquipImportHighest = 0;
        gEquipFilePath[0] = '\0';
        fs::remove_all(root);
    }
    // Binary mode keeps the line ends as they are. A file that cannot be opened reads as an empty
    // string.
    std::string ReadFile(const std::string& name) const {
        std::ifstream in(root / name, std::ios::binary);
        return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
    }
    bool Import(const std::string& text) {
        // The temporary stream dies at the end of this statement, which flushes and closes the
        // file before the import opens it.
        std::ofstream(root / "in.txt", std::ios::binary) << text;
        return ImportEquipmentTextFile((root / "in.txt").string().c_str());
    }
    fs::path root;
};

TEST_F(EquipmentImportTest, TheGeneratorsEquipmentTextImportsAsItsEquipmentFile) {
    mkdata::MkdataContext context;
    context.options.installDir = root;
    std::string error;
    ASSERT_TRUE(mkdata::AddEquipment(context, error)) << error;
    ASSERT_TRUE(LoadEquipmentFile((root / "Equip30.eqp").string().c_str()));
    ClearEquipmentTable();  // the import rebuilds the table; the names of table 0 stay
    ASSERT_TRUE(ImportEquipmentTextFile((root / mkdata::kEquipmentTextName).string().c_str()));
    EXPECT_EQ(gEquipCount, mkdata::SampleEquipment().size());
    EXPECT_EQ(ReadFile("Import.eqp"), ReadFile("Equip30.eqp"));
    EXPECT_EQ(ReadFile("Import.txt"), ReadFile("Equip30.txt"));
    // The data set carries the same text beside its equipment file.
    const fs::path dataSet = fs::path(KELVORN_TEST_DATA_DIR) / mkdata::kEquipmentTextName;
    // Where the data set holds no such text, this comparison is passed over without a failure.
    if (fs::exists(dataSet)) {
        std::ifstream in(dataSet, std::ios::binary);
        EXPECT_EQ(std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()),
                  ReadFile(mkdata::kEquipmentTextName));
    }
}

TEST_F(EquipmentImportTest, AnImportThatReadsNothingChangesNothing) {
    // These two values are marks that clearing or rebuilding the table would wipe out.
    gEquipCount = 4;
    gEquipTable[3].value = 99;
    EXPECT_FALSE(ImportEquipmentTextFile((root / "missing.txt").string().c_str()));
    EXPECT_FALSE(Import(""));
    // No line here gives a usable number: the first starts with a word, the second is empty and
    // the third says 0.
    EXPECT_FALSE(Import("hello world\r\n\r\n0\tus\r\n"));
    EXPECT_FALSE(ImportEquipmentTextFile(nullptr));
    EXPECT_EQ(gEquipCount, 4);
    EXPECT_EQ(+gEquipTable[3].value, 99);
    EXPECT_FALSE(fs::exists(root / "Import.eqp"));
}

TEST_F(EquipmentImportTest, ASecondImportNeverCountsFewerTypes) {
    ASSERT_TRUE(Import(TankLine(1, "50")));
    // Numbers start at 0, so a highest number of 50 makes 51 types.
    EXPECT_EQ(gEquipCount, 51);
    EXPECT_STREQ(GetText(TEXT_EQUIP, 50), "M1 Test");
    ASSERT_TRUE(Import(TankLine(1, "7") + TankLine(4, "Second")));
    // The highest number of this text is 7, which alone would make 8 types; the 50 of the first
    // import still counts.
    EXPECT_EQ(gEquipCount, 51);
    EXPECT_EQ(gEquipNameCount, 51);
    // The second line keeps number 5, so the index follows the last line read and not the highest
    // number.
    EXPECT_EQ(gCurrentEquipIndex, 5);
    EXPECT_EQ(+gEquipTable[50].flags, 0u);  // the table is rebuilt whole
    EXPECT_EQ(+gEquipTable[7].value, 44);
    EXPECT_STREQ(GetText(TEXT_EQUIP, 5), "Second");
    // Two bytes stand before the records, and the undefined records between 0 and 50 are written
    // as well.
    EXPECT_EQ(ReadFile("Import.eqp").size(), 2 + 51 * sizeof(EquipRecord));
}

}  // namespace
