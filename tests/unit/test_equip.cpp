// The equipment record, the equipment file and its names file.
#include <gtest/gtest.h>
#include <unistd.h>

#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <memory>
#include <string>
#include <vector>

#include "Dialog.h"
#include "Equip.h"
#include "EquipCombos.h"
#include "Gamefile.h"
#include "Pending.h"
#include "Platform.h"
#include "Settings.h"
#include "ShapeSets.h"
#include "Text.h"
#include "layout_check.h"

namespace fs = std::filesystem;

namespace {

// Tests how equipment gets from a file into gEquipTable and from there into icons and the Create
// Army lists. MakeType and FileImage build files in memory, Write puts them in a folder of the
// test's own, and LoadEquipmentFile reads them together with the names file of the same base name.
// FileImage copies records byte for byte, so it relies on the offsets that the layout test pins.
// The table and the names are globals, which is why the tests clear them before and after use.
TEST(EquipRecordLayout, FieldsLieWhereTheFileHasThem) {
    using R = EquipRecord;
    ExpectRecordLayout<R>(
        kEquipLayout, {
                          {"nameIndex", 0, 2, [](const R& r) { return r.nameIndex; }},
                          {"unitClass", 2, 1, [](const R& r) { return r.unitClass; }},
                          {"softAttack", 3, 1, [](const R& r) { return r.softAttack; }},
                          {"hardAttack", 4, 1, [](const R& r) { return r.hardAttack; }},
                          {"airAttack", 5, 1, [](const R& r) { return r.airAttack; }},
                          {"heliAttack", 6, 1, [](const R& r) { return r.heliAttack; }},
                          {"groundDefense", 7, 1, [](const R& r) { return r.groundDefense; }},
                          {"airDefense", 8, 1, [](const R& r) { return r.airDefense; }},
                          {"indirectDefense", 9, 1, [](const R& r) { return r.indirectDefense; }},
                          {"targetType", 10, 1, [](const R& r) { return r.targetType; }},
                          {"closeCombat", 11, 1, [](const R& r) { return r.closeCombat; }},
                          {"range", 12, 1, [](const R& r) { return r.range; }},
                          {"spotting", 13, 1, [](const R& r) { return r.spotting; }},
                          {"profile", 14, 1, [](const R& r) { return r.profile; }},
                          {"medium", 15, 1, [](const R& r) { return r.medium; }},
                          {"moveMode", 16, 1, [](const R& r) { return r.moveMode; }},
                          {"move", 17, 1, [](const R& r) { return r.move; }},
                          {"maxAmmo", 18, 1, [](const R& r) { return r.maxAmmo; }},
                          {"value", 19, 1, [](const R& r) { return r.value; }},
                          {"iconShape", 20, 2, [](const R& r) { return r.iconShape; }},
                          {"availableMonth", 22, 1, [](const R& r) { return r.availableMonth; }},
                          {"availableYear", 23, 1, [](const R& r) { return r.availableYear; }},
                          {"transportType", 24, 1, [](const R& r) { return r.transportType; }},
                          {"nation", 25, 1, [](const R& r) { return r.nation; }},
                          {"flags", 26, 4, [](const R& r) { return r.flags; }},
                          {"reserved30", 30, 4, [](const R& r) { return r.reserved30; }},
                          {"iconName", 34, 11, [](const R& r) { return static_cast<uint8_t>(r.iconName[0]); }},
                          {"fireSound", 45, 2, [](const R& r) { return r.fireSound; }},
                          {"moveSound", 47, 2, [](const R& r) { return r.moveSound; }},
                          {"deathSound", 49, 2, [](const R& r) { return r.deathSound; }},
                          {"reserved51", 51, 2, [](const R& r) { return r.reserved51; }},
                          {"experience", 53, 1, [](const R& r) { return r.experience; }},
                          {"airMission", 54, 1, [](const R& r) { return r.airMission; }},
                          {"moveIconName", 55, 11, [](const R& r) { return static_cast<uint8_t>(r.moveIconName[0]); }},
                          {"moveIconShape", 66, 2, [](const R& r) { return r.moveIconShape; }},
                          {"reserved68", 68, 6, [](const R& r) { return r.reserved68[0]; }},
                      });
}

// A type of nation and class with every field of its own, so that a round trip shows each one.
EquipRecord MakeType(uint16_t number, uint8_t unitClass, uint8_t nation) {
    // Starts from zeros, so fields not set below are 0 and whole records can be compared with
    // memcmp.
    EquipRecord r{};
    r.nameIndex = number;
    r.unitClass = unitClass;
    r.softAttack = static_cast<uint8_t>(number + 1);
    r.hardAttack = static_cast<uint8_t>(number + 2);
    r.groundDefense = 7;
    r.range = 2;
    r.spotting = 2;
    r.moveMode = MOVE_TRACK;
    r.move = 6;
    r.maxAmmo = 8;
    r.value = 30;
    r.availableMonth = 3;
    r.availableYear = 5;
    r.nation = nation;
    r.flags = EQUIP_DEFINED | EQUIP_CSB;
    // Four different bytes show up a wrong order or width, and the mark in reserved68[5] is the
    // record's last byte, at offset 73.
    r.reserved30 = 0x01020304;
    std::snprintf(r.iconName, sizeof r.iconName, "icon%u", number);
    std::snprintf(r.moveIconName, sizeof r.moveIconName, "move%u", number);
    r.fireSound = 3;
    r.moveSound = 4;
    r.deathSound = 5;
    r.reserved51 = 0x0A0B;
    r.reserved68[5] = 0x77;
    return r;
}

std::string FileImage(const std::vector<EquipRecord>& records, int32_t count = -1) {
    // A negative count means the true number of records; another value can write a header that
    // disagrees with the data.
    uint16_t n = static_cast<uint16_t>(count < 0 ? records.size() : count);
    std::string image(2, '\0');
    // The count is stored low byte first: 1000 is 0x03E8 and gives E8 03.
    image[0] = static_cast<char>(n & 0xFF);
    image[1] = static_cast<char>(n >> 8);
    for (const EquipRecord& r : records) image.append(reinterpret_cast<const char*>(&r), sizeof r);
    return image;
}

// Gives each test its own folder and an empty equipment table. Files are read and written in
// binary, so the names files keep their line ends exactly and sizes can be compared to the byte.
class EquipFileTest : public ::testing::Test {
protected:
    void SetUp() override {
        // The process id and the test's name keep apart runs that share the temporary folder; the
        // folder is removed first in case an earlier process with the same id left it behind.
        root = fs::temp_directory_path() / ("kelvorn-equip-" + std::to_string(::getpid()) + "-" +
                                            ::testing::UnitTest::GetInstance()->current_test_info()->name());
        fs::remove_all(root);
        fs::create_directories(root);
        gCdDir[0] = '\0';
        ASSERT_TRUE(SetupDirectoriesAt(root.string()));
        ResetSettings();
        FreeAllTextTables();
        ClearEquipmentTable();
    }
    void TearDown() override {
        FreeAllTextTables();
        ClearEquipmentTable();
        fs::remove_all(root);
    }
    std::string Path(const std::string& name) const { return (root / name).string(); }
    void Write(const std::string& name, const std::string& bytes) const {
        std::ofstream(root / name, std::ios::binary) << bytes;
    }
    std::string Read(const std::string& name) const {
        std::ifstream in(root / name, std::ios::binary);
        return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
    }
    // Loads a known table, so that a refused file can be seen to change nothing.
    void LoadKnownTable() {
        // Three records: 0 is empty, 1 a Chinese tank, 2 a Chinese transport aircraft, so
        // afterwards the count is 3 and China's air transport is 2.
        Write("known.eqp", FileImage({EquipRecord{}, MakeType(1, CLASS_TANK, NATION_CHINA),
                                      MakeType(2, CLASS_AIRTRANS, NATION_CHINA)}));
        Write("known.txt", "None\r\nType 59\r\nTransport\r\n");
        ASSERT_TRUE(LoadEquipmentFile(Path("known.eqp").c_str()));
    }
    fs::path root;
};

TEST_F(EquipFileTest, LoadTakesRecordsNamesAndRaisesRangeZero) {
    EquipRecord type = MakeType(1, CLASS_ARTILLERY, NATION_RUSSIA);
    // Range 0 must come back as 1, and the stored icon number 123 as 0: ResolveEquipmentIcons
    // finds that number again from the icon name.
    type.range = 0;
    type.iconShape = 123;
    type.iconName[10] = 'x';  // no terminator in the file
    Write("Equip30.eqp", FileImage({EquipRecord{}, type}));
    Write("Equip30.txt", "None\r\nHowitzer\r\n");
    ASSERT_TRUE(LoadEquipmentFile(Path("Equip30.eqp").c_str()));
    EXPECT_EQ(gEquipCount, 2);
    EXPECT_EQ(gEquipTable[1].range, 1);
    EXPECT_EQ(+gEquipTable[1].iconShape, 0);
    EXPECT_EQ(gEquipTable[1].iconName[10], '\0');
    EXPECT_EQ(+gEquipTable[1].reserved30, 0x01020304u);
    EXPECT_STREQ(GetText(TEXT_EQUIP, gEquipTable[1].nameIndex), "Howitzer");
    // Record 0 counts towards gEquipCount but has no pointer, so with a count of 2 the one number
    // that gives a record is 1.
    EXPECT_EQ(GetEquipPtr(0), nullptr);
    EXPECT_EQ(GetEquipPtr(1), &gEquipTable[1]);
    EXPECT_EQ(GetEquipPtr(2), nullptr);
}

TEST_F(EquipFileTest, TheLaterTransportOfANationIsItsTransport) {
    // Preset to a value the file does not give, so the last check can tell an untouched entry from
    // one reset to 0.
    gNationSeaTransport[NATION_JAPAN] = 9;  // nations without one keep what they had
    // Records 1 and 3 are both Chinese air transports, and the higher number has to win.
    Write("set.eqp", FileImage({MakeType(0, CLASS_NONE, 0), MakeType(1, CLASS_AIRTRANS, NATION_CHINA),
                                MakeType(2, CLASS_SEA_TRANS, NATION_CHINA), MakeType(3, CLASS_AIRTRANS, NATION_CHINA),
                                MakeType(4, CLASS_AIRTRANS, NATION_UNITED_STATES)}));
    ASSERT_TRUE(LoadEquipmentFile(Path("set.eqp").c_str()));
    EXPECT_EQ(gNationAirTransport[NATION_CHINA], 3);
    EXPECT_EQ(gNationSeaTransport[NATION_CHINA], 2);
    EXPECT_EQ(gNationAirTransport[NATION_UNITED_STATES], 4);
    EXPECT_EQ(gNationSeaTransport[NATION_JAPAN], 9);
}

TEST_F(EquipFileTest, SaveAndLoadGiveTheSameTableButTheIconNumbers) {
    EquipRecord zero = MakeType(0, CLASS_NONE, 0);  // record 0 travels like any other
    Write("orig.eqp", FileImage({zero, MakeType(1, CLASS_INFANTRY, NATION_CHINA), MakeType(2, CLASS_TANK, 8)}));
    Write("orig.txt", "None\r\nRifles\r\nPanzer\r\n");
    ASSERT_TRUE(LoadEquipmentFile(Path("orig.eqp").c_str()));
    // Stands in for icon numbers set while the program runs; the copy has to come back with 0 in
    // both places.
    gEquipTable[1].iconShape = 17;
    gEquipTable[2].moveIconShape = 4;
    auto before = std::make_unique<EquipRecord[]>(kMaxEquipment);
    std::memcpy(before.get(), gEquipTable, sizeof gEquipTable);

    ASSERT_TRUE(SaveEquipmentFile(gEquipCount, Path("copy.eqp").c_str()));
    EXPECT_EQ(Read("copy.txt"), "None\r\nRifles\r\nPanzer\r\n");
    // Empties the table, so that what is compared next can have come from nowhere but the copy.
    ClearEquipmentTable();
    ASSERT_TRUE(LoadEquipmentFile(Path("copy.eqp").c_str()));
    ASSERT_EQ(gEquipCount, 3);
    // The saved state is adjusted for the two fields that the load clears; after that the whole
    // table must match, including the unused records behind the third.
    before[1].iconShape = 0;
    before[2].moveIconShape = 0;
    EXPECT_EQ(std::memcmp(before.get(), gEquipTable, sizeof gEquipTable), 0);
    EXPECT_EQ(std::memcmp(&gEquipTable[0], &zero, sizeof zero), 0);
    // The file holds the two count bytes and the three records in use, 2 + 3 * 74 = 224 bytes, not
    // the whole table.
    EXPECT_EQ(Read("copy.eqp").size(), 2u + 3 * sizeof(EquipRecord));
}

TEST_F(EquipFileTest, AMissingNamesFileLeavesTheNamesEmpty) {
    Write("bare.eqp", FileImage({EquipRecord{}, MakeType(1, CLASS_TANK, 1)}));
    ASSERT_TRUE(LoadEquipmentFile(Path("bare.eqp").c_str()));
    EXPECT_EQ(gEquipCount, 2);
    EXPECT_EQ(GetText(TEXT_EQUIP, 1), nullptr);
}

TEST_F(EquipFileTest, BadFilesAreRefusedAndChangeNothing) {
    LoadKnownTable();
    auto known = std::make_unique<EquipRecord[]>(kMaxEquipment);
    std::memcpy(known.get(), gEquipTable, sizeof gEquipTable);
    const uint16_t knownAir = gNationAirTransport[NATION_CHINA];

    // Spoils one field of an otherwise valid record, so a refusal can be put down to that field.
    // The record is an American air transport: if a load stopped halfway, the entry for that
    // nation might no longer be 0.
    auto with = [](auto change) {
        EquipRecord r = MakeType(1, CLASS_AIRTRANS, NATION_UNITED_STATES);
        change(r);
        return FileImage({EquipRecord{}, r});
    };
    // The image is padded with zero records to 2 + 1001 * 74 = 74076 bytes, so its size agrees
    // with its count and the limit of 1000 is what has to refuse it.
    std::string tooMany = FileImage({EquipRecord{}}, 1001);
    tooMany.resize(2 + 1001 * sizeof(EquipRecord));
    // The file cut short has 2 + 74 + 10 = 86 bytes where a count of 2 needs 150; the one with an
    // extra byte shows that the size has to match exactly, not just suffice.
    struct Case {
        const char* what;
        std::string image;
    } cases[] = {
        {"empty", ""},
        {"count alone, one byte", std::string(1, '\1')},
        {"a count above 1000", tooMany},
        {"short of its records", FileImage({EquipRecord{}, EquipRecord{}}).substr(0, 2 + 74 + 10)},
        {"a byte past its records", FileImage({EquipRecord{}}) + "x"},
        {"class 22", with([](EquipRecord& r) { r.unitClass = 22; })},
        {"target type 4", with([](EquipRecord& r) { r.targetType = 4; })},
        {"move mode 11", with([](EquipRecord& r) { r.moveMode = 11; })},
        {"nation 21", with([](EquipRecord& r) { r.nation = 21; })},
        {"medium 2", with([](EquipRecord& r) { r.medium = 2; })},
        {"flag bit 1", with([](EquipRecord& r) { r.flags |= 2; })},
        {"flag bit 20", with([](EquipRecord& r) { r.flags |= 1u << 20; })},
        {"name line 1000", with([](EquipRecord& r) { r.nameIndex = 1000; })},
        {"fire sound 256", with([](EquipRecord& r) { r.fireSound = 256; })},
        {"month 13", with([](EquipRecord& r) { r.availableMonth = 13; })},
        {"an icon name with a folder", with([](EquipRecord& r) { std::strcpy(r.iconName, "../x"); })},
        {"a move icon name with a slash", with([](EquipRecord& r) { std::strcpy(r.moveIconName, "a/b"); })},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Write("bad.eqp", c.image);
        // A names file lies beside the bad file, so names loaded before the records were checked
        // would replace the known ones.
        Write("bad.txt", "Should not load\r\n");
        EXPECT_FALSE(LoadEquipmentFile(Path("bad.eqp").c_str()));
        EXPECT_EQ(gEquipCount, 3);
        EXPECT_EQ(std::memcmp(known.get(), gEquipTable, sizeof gEquipTable), 0);
        EXPECT_EQ(gNationAirTransport[NATION_UNITED_STATES], 0);
        EXPECT_EQ(gNationAirTransport[NATION_CHINA], knownAir);
        EXPECT_STREQ(GetText(TEXT_EQUIP, 1), "Type 59");
    }
    EXPECT_FALSE(LoadEquipmentFile(Path("missing.eqp").c_str()));
    EXPECT_EQ(gEquipCount, 3);
}

TEST_F(EquipFileTest, ACountOfExactly1000Loads) {
    // These records are zero throughout, which the load has to accept; the last one, at index 999,
    // shows that the end of the file is reached.
    std::vector<EquipRecord> records(kMaxEquipment);
    records[999] = MakeType(999, CLASS_RECON, NATION_FRANCE);
    Write("full.eqp", FileImage(records));
    ASSERT_TRUE(LoadEquipmentFile(Path("full.eqp").c_str()));
    EXPECT_EQ(gEquipCount, 1000);
    EXPECT_EQ(GetEquipPtr(999)->unitClass, CLASS_RECON);
    EXPECT_EQ(GetEquipPtr(1000), nullptr);
}

TEST(EquipmentIcons, NamesAreCollectedAndMissingSetsFallBackByClass) {
    ClearEquipmentTable();
    auto type = [](uint16_t number, uint8_t unitClass, const char* icon, const char* moveIcon) {
        gEquipTable[number] = MakeType(number, unitClass, NATION_UNITED_STATES);
        std::strcpy(gEquipTable[number].iconName, icon);
        std::strcpy(gEquipTable[number].moveIconName, moveIcon);
    };
    type(1, CLASS_TANK, "us_mbt", "us_mbt");
    type(2, CLASS_INFANTRY, "nosuch", "US_MBT");  // names match without regard to case
    type(3, CLASS_HELICOPTER, "gone", "gone");
    type(4, CLASS_INFANTRY, "I30", "");
    gEquipTable[3].iconShape = 77;
    gEquipCount = 5;
    ClearShapeNames();
    ASSERT_TRUE(CollectShapeNames());
    // Five names come from eight fields: repeats are dropped without regard to case, the empty
    // name is left out, and bridg is added though no type uses it. The order ignores case too, as
    // I30 would come before bridg in ASCII.
    ASSERT_EQ(gShapeNameCount, 5);
    const char* expected[] = {"bridg", "gone", "I30", "nosuch", "us_mbt"};
    for (int i = 0; i < 5; ++i) EXPECT_STREQ(gShapeNames[i], expected[i]);

    // Only some sets have frames, as when icon files are missing from the archive.
    ShapeFrame frame{};
    uint16_t withFrames[3];
    ASSERT_TRUE(FindShapeName("us_mbt", &withFrames[0]));
    ASSERT_TRUE(FindShapeName("i30", &withFrames[1]));
    ASSERT_TRUE(FindShapeName("bridg", &withFrames[2]));
    // The sets for gone and nosuch stay empty. The tables point at the local frame, so they must
    // be cleared before this test returns.
    for (uint16_t index : withFrames) gUnitShapes[index] = ShapeTable{1, &frame};
    ResolveEquipmentIcons();
    EXPECT_EQ(+gEquipTable[1].iconShape, withFrames[0]);
    EXPECT_EQ(+gEquipTable[2].iconShape, withFrames[1]);  // infantry falls back to I30
    EXPECT_EQ(+gEquipTable[2].moveIconShape, withFrames[0]);
    EXPECT_EQ(+gEquipTable[3].iconShape, 77);  // its fall-back has no set either
    EXPECT_EQ(gBridgingShape, withFrames[2]);
    for (uint16_t index : withFrames) gUnitShapes[index] = ShapeTable{};
    // With the sets emptied, resolving again finds no bridging icon and marks it with -1.
    ResolveEquipmentIcons();
    EXPECT_EQ(gBridgingShape, -1);
    ClearShapeNames();
    ClearEquipmentTable();
}

// What the Create Army lists held once the fillers ran.
struct ArmyLists {
    std::vector<std::string> equipment, nations, classes, attachments1, attachments2, powers;
    std::vector<uint16_t> numbers;
};

bool FillArmyLists(Dialog* dialog, const DialogEvent& event, void* context) {
    // The boxes are filled once, when the dialog is initialised; other events are passed on as not
    // handled.
    if (event.kind != DialogEventKind::Init) return false;
    ArmyLists& lists = *static_cast<ArmyLists*>(context);
    FillNationCombo(dialog);
    FillClassCombo(dialog);
    FillAttachmentCombos(dialog);
    FillLeaderPowerCombo(dialog);
    FillEquipmentCombo(dialog);
    auto items = [dialog](int32_t id) {
        std::vector<std::string> out;
        for (int32_t i = 0; i < ControlItemCount(dialog, id); ++i) out.push_back(ControlItemText(dialog, id, i));
        return out;
    };
    lists.equipment = items(IDC_ARMY_EQUIPMENT);
    lists.nations = items(IDC_ARMY_NATION);
    lists.classes = items(IDC_ARMY_CLASS);
    lists.attachments1 = items(IDC_ARMY_ATTACHMENT_1);
    lists.attachments2 = items(IDC_ARMY_ATTACHMENT_2);
    lists.powers = items(IDC_ARMY_LEADER_POWER);
    // The loop runs one line past the last one, where the number read must be 0.
    for (int32_t line = 0; line <= gNumDialog; ++line) lists.numbers.push_back(GetEquipmentComboNumber(line));
    // Closing from within the first event lets RunModalDialog return with no input needed.
    CloseDialog(dialog, kDialogOk);
    return true;
}

TEST(CreateArmyLists, TheFillersListNamesAndTheFilteredTypes) {
    const ControlTemplate controls[] = {
        {ControlKind::ComboBox, IDC_ARMY_EQUIPMENT, 5, 5, 100, 60, nullptr, 0},
        {ControlKind::ComboBox, IDC_ARMY_NATION, 5, 20, 100, 60, nullptr, 0},
        {ControlKind::ComboBox, IDC_ARMY_ATTACHMENT_1, 5, 35, 100, 60, nullptr, 0},
        {ControlKind::ComboBox, IDC_ARMY_CLASS, 5, 50, 100, 60, nullptr, 0},
        {ControlKind::ComboBox, IDC_ARMY_ATTACHMENT_2, 5, 65, 100, 60, nullptr, 0},
        {ControlKind::ComboBox, IDC_ARMY_LEADER_POWER, 5, 80, 100, 60, nullptr, 0},
    };
    const DialogTemplate dialog{"Create Army", 120, 150, controls, int32_t(std::size(controls))};
    PlatformOptions options;
    options.headless = true;
    std::string error;
    ASSERT_TRUE(PlatformInit(options, error)) << error;
    FreeAllTextTables();
    ClearEquipmentTable();
    auto put = [](uint8_t table, int32_t line, const std::string& text) {
        // One byte more than the text, zeroed by calloc, ends the string. The line stays in the
        // text table until FreeAllTextTables.
        gTextTables[table][line] = static_cast<char*>(std::calloc(text.size() + 1, 1));
        std::memcpy(gTextTables[table][line], text.data(), text.size());
    };
    // 320 lines reach past the highest GUI line checked below, 312, and each text names its own
    // line, so a row shows which line it came from.
    for (int32_t line = 0; line < 320; ++line) put(TEXT_GUI, line, "gui " + std::to_string(line));
    const char* names[] = {"", "Rifles", "Type 99", "Draft", "T-90", "Truck"};
    for (uint16_t n = 1; n < 6; ++n) put(TEXT_EQUIP, n, names[n]);
    gEquipTable[1] = MakeType(1, CLASS_INFANTRY, NATION_CHINA);
    gEquipTable[2] = MakeType(2, CLASS_TANK, NATION_CHINA);
    gEquipTable[3] = MakeType(3, CLASS_TANK, NATION_CHINA);
    gEquipTable[3].flags = 0;  // not defined: never listed
    gEquipTable[4] = MakeType(4, CLASS_TANK, NATION_RUSSIA);
    gEquipTable[5] = MakeType(5, CLASS_TRUCK, NATION_CHINA);
    gEquipCount = 6;

    struct Case {
        bool allNations, allClasses;
        int16_t nation, unitClass;
        std::vector<std::string> listed;
        std::vector<uint16_t> numbers;  // with the 0 past the last line
    } cases[] = {
        {true, true, -1, 0, {"Rifles", "Type 99", "T-90", "Truck"}, {1, 2, 4, 5, 0}},
        {false, true, NATION_CHINA, 0, {"Rifles", "Type 99", "Truck"}, {1, 2, 5, 0}},
        {true, false, -1, CLASS_TANK, {"Type 99", "T-90"}, {2, 4, 0}},
        {false, false, NATION_RUSSIA, CLASS_INFANTRY, {}, {0}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.listed.size());
        gShowAllNations = c.allNations;
        gShowAllClasses = c.allClasses;
        gArmyNationFilter = c.nation;
        gArmyClassFilter = c.unitClass;
        ArmyLists lists;
        EXPECT_EQ(RunModalDialog(dialog, FillArmyLists, &lists), kDialogOk);
        EXPECT_EQ(lists.equipment, c.listed);
        EXPECT_EQ(lists.numbers, c.numbers);
        ASSERT_EQ(lists.nations.size(), 21u);
        EXPECT_EQ(lists.nations[0], "All");
        EXPECT_EQ(lists.nations[3], "gui 2");  // China, nation 3
        ASSERT_EQ(lists.classes.size(), 22u);
        EXPECT_EQ(lists.classes[2], "gui 141");
        ASSERT_EQ(lists.attachments1.size(), 10u);
        EXPECT_EQ(lists.attachments1, lists.attachments2);
        EXPECT_EQ(lists.attachments1[9], "gui 103");
        ASSERT_EQ(lists.powers.size(), static_cast<size_t>(kLeaderPowerItems));
        // The text line is 269 plus the power's number, and the numbers jump from 0 to 9: row 1
        // gives 269 + 9 = 278 and row 35, power 35 + 8 = 43, gives 312. Random comes after them.
        EXPECT_EQ(lists.powers[0], "gui 269");
        EXPECT_EQ(lists.powers[1], "gui 278");   // power 9
        EXPECT_EQ(lists.powers[35], "gui 312");  // power 43
        EXPECT_EQ(lists.powers[36], "Random");
    }
    gShowAllNations = gShowAllClasses = 1;
    gArmyNationFilter = -1;
    gArmyClassFilter = 0;
    FreeAllTextTables();
    ClearEquipmentTable();
    PlatformShutdown();
}

// The cut is made at the first dot of the file name, so set.v2.eqp gives set.txt, while dots in
// folder names, as in kelvorn-1.0, stay. A name without a dot just gets .txt added.
TEST(EquipNamesPath, TheFilesExtensionBecomesTxt) {
    struct Case {
        const char* path;
        const char* names;
    } cases[] = {
        {"/data/Equip30.eqp", "/data/Equip30.txt"},
        {"/opt/kelvorn-1.0/Equip30.eqp", "/opt/kelvorn-1.0/Equip30.txt"},
        {"set.v2.eqp", "set.txt"},
        {"/data/Equip30", "/data/Equip30.txt"},
    };
    for (const Case& c : cases) {
        char out[kPathMax];
        ASSERT_TRUE(MakeEquipNamesPath(c.path, out, sizeof out)) << c.path;
        EXPECT_STREQ(out, c.names);
    }
    // The full result needs 17 characters and a terminator, so 8 bytes are too few and the call
    // reports failure.
    char tiny[8];
    EXPECT_FALSE(MakeEquipNamesPath("/data/Equip30.eqp", tiny, sizeof tiny));
}

}  // namespace
