// The generator's sample equipment set: the file it writes loads in the game, and every nation
// fields what the scenarios, purchases and air missions ask of it.
#include <gtest/gtest.h>
#include <unistd.h>

#include <algorithm>
#include <cctype>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <set>
#include <string>

#include "Equip.h"
#include "Gamefile.h"
#include "Settings.h"
#include "Text.h"
#include "mkdata/Equipment.h"
#include "mkdata/Mkdata.h"

namespace fs = std::filesystem;

namespace {

// Writes the sample set into a fresh folder before each test. Some tests load that file into the
// game's global tables, while others look only at the generator's own list or at the icon requests
// gathered in the context.
class SampleEquipmentTest : public ::testing::Test {
protected:
    void SetUp() override {
        root = fs::temp_directory_path() / ("kelvorn-mkeq-" + std::to_string(::getpid()) + "-" +
                                            ::testing::UnitTest::GetInstance()->current_test_info()->name());
        fs::remove_all(root);
        fs::create_directories(root);
        // Settings, texts and equipment are global, so they are emptied here and again in
        // TearDown, and no test sees what another loaded.
        ResetSettings();
        FreeAllTextTables();
        ClearEquipmentTable();
        // The folder has to be set before the call below, which writes its files there. If that
        // call fails, the ASSERT keeps the test body from running.
        context.options.installDir = root;
        std::string error;
        ASSERT_TRUE(mkdata::AddEquipment(context, error)) << error;
    }
    void TearDown() override {
        FreeAllTextTables();
        ClearEquipmentTable();
        ResetSettings();
        fs::remove_all(root);
    }
    // Gives the raw bytes of a generated file, or an empty string if it cannot be opened.
    std::string Read(const std::string& name) const {
        std::ifstream in(root / name, std::ios::binary);
        return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
    }
    // Not part of SetUp: a test that looks at gEquipTable or at the texts calls this first.
    bool Load() { return LoadEquipmentFile((root / "Equip30.eqp").string().c_str()); }
    fs::path root;
    mkdata::MkdataContext context;
};

TEST_F(SampleEquipmentTest, TheFileLoadsWithANameForEveryType) {
    ASSERT_TRUE(Load());
    const auto& types = mkdata::SampleEquipment();
    ASSERT_EQ(gEquipCount, types.size());
    EXPECT_EQ(gEquipNameCount, types.size());
    // Starts at 1 because entry 0 is not a real type; the icon test passes over it too.
    for (uint16_t i = 1; i < gEquipCount; ++i) {
        SCOPED_TRACE(i);
        EXPECT_TRUE(gEquipTable[i].flags & EQUIP_DEFINED);
        // The unary plus makes a plain value of the field, so EXPECT_EQ does not bind a reference
        // to it.
        EXPECT_EQ(+gEquipTable[i].nameIndex, i);
        ASSERT_NE(GetText(TEXT_EQUIP, i), nullptr);
    }
    // The three languages name the same types line for line; English keeps to ASCII.
    const std::string english = Read("Equip30.txt");
    // Where char is signed, bytes from 0x80 up are negative and would pass the comparison; the
    // cast prevents that.
    EXPECT_TRUE(std::all_of(english.begin(), english.end(), [](char c) { return static_cast<uint8_t>(c) < 0x80; }));
    for (uint32_t language : {LANGUAGE_GERMAN, LANGUAGE_FRENCH}) {
        const std::string text = Read(language == LANGUAGE_GERMAN ? "Equip30.deu" : "Equip30.fra");
        TextLineReader reader(text.data(), static_cast<uint32_t>(text.size()), language);
        std::string_view line;
        size_t lines = 0;
        while (reader.Next(line)) ++lines;
        // The count includes a line for entry 0. One line too many or too few would shift the
        // names after it onto the wrong types.
        EXPECT_EQ(lines, types.size()) << language;
        EXPECT_TRUE(std::any_of(text.begin(), text.end(), [](char c) { return static_cast<uint8_t>(c) >= 0x80; }));
    }
}

// The names also stand among the text files, where translators find them: they must be the
// generator's own (after a change of names, copy the install folder's Equip30.* into data/text).
TEST_F(SampleEquipmentTest, TheShippedNamesFilesAreTheGeneratedOnes) {
    // Three steps up from this source file, past its own name, unit and tests, lead to the folder
    // that holds data. The path is the one given to the compiler, so the sources must still be
    // there when the test runs.
    const fs::path texts = fs::path(__FILE__).parent_path().parent_path().parent_path() / "data" / "text";
    for (const char* name : {"Equip30.txt", "Equip30.deu", "Equip30.fra"}) {
        std::ifstream in(texts / name, std::ios::binary);
        // The extra parentheses around the first argument keep this from being read as a function
        // declaration.
        const std::string shipped((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
        EXPECT_EQ(shipped, Read(name)) << name;
    }
}

TEST_F(SampleEquipmentTest, EveryNationFieldsEveryRoleAndItsTransports) {
    ASSERT_TRUE(Load());
    for (uint8_t nation : mkdata::kSampleNations) {
        SCOPED_TRACE(static_cast<int>(nation));
        std::set<uint8_t> buyable;
        uint8_t missions = 0;
        for (int r = 0; r < static_cast<int>(mkdata::Role::Count); ++r) {
            uint16_t number = mkdata::SampleEquipmentNumber(nation, static_cast<mkdata::Role>(r));
            // Asserted first, because the number is used as an index on the next line. The nation
            // is checked as well, since a wrong number could still name a valid type of another
            // country.
            ASSERT_NE(GetEquipPtr(number), nullptr) << "role " << r;
            EXPECT_EQ(gEquipTable[number].nation, nation);
        }
        // Goes through the whole loaded table and not only the roles, gathering what can be bought
        // and which missions the tactical bombers cover between them.
        for (uint16_t i = 1; i < gEquipCount; ++i) {
            const EquipRecord& type = gEquipTable[i];
            if (type.nation != nation) continue;
            if (!(type.flags & EQUIP_NO_BUY)) buyable.insert(type.unitClass);
            if (type.unitClass == CLASS_TAC_BOMBER) missions |= type.airMission;
        }
        // The purchase screen's classes, and an aircraft for each air mission that is launched.
        for (uint8_t unitClass : {CLASS_INFANTRY, CLASS_TANK, CLASS_RECON, CLASS_ANTITANK, CLASS_ARTILLERY,
                                  CLASS_AIR_DEFENSE, CLASS_HELICOPTER}) {
            EXPECT_TRUE(buyable.count(unitClass)) << "class " << static_cast<int>(unitClass);
        }
        // All six low bits must be set, but they may be spread over several types: 0x07 and 0x38
        // together give 0x3F. Higher bits are ignored.
        EXPECT_EQ(missions & 0x3F, 0x3F);
        EXPECT_EQ(gEquipTable[gNationAirTransport[nation]].unitClass, CLASS_AIRTRANS);
        EXPECT_EQ(gEquipTable[gNationSeaTransport[nation]].unitClass, CLASS_SEA_TRANS);
    }
}

TEST_F(SampleEquipmentTest, TheSidesAreMatchedRoleForRole) {
    // No nation's type of a role is worth more than a third above another's.
    for (int r = 0; r < static_cast<int>(mkdata::Role::Count); ++r) {
        // Start values at the far ends, so the first nation's type replaces both.
        int lowest = 255, highest = 0;
        for (uint8_t nation : mkdata::kSampleNations) {
            // Read from the generator's list, so this test needs no loaded file.
            const EquipRecord& type =
                mkdata::SampleEquipment()[mkdata::SampleEquipmentNumber(nation, static_cast<mkdata::Role>(r))].record;
            lowest = std::min<int>(lowest, type.value);
            highest = std::max<int>(highest, type.value);
        }
        // The rule highest <= lowest * 4 / 3 + 4, multiplied by 3 to stay in whole numbers. The
        // added 4 gives cheap types some room: with a lowest value of 60 the highest may be 84, as
        // 252 <= 240 + 12.
        EXPECT_LE(highest * 3, lowest * 4 + 12) << "role " << r;
    }
}

TEST_F(SampleEquipmentTest, EveryIconIsAShapeFileNameAndIsAskedFor) {
    std::set<std::string> asked;
    for (const mkdata::UnitIconRequest& icon : context.unitIcons) {
        // insert reports false for a name already in the set, which is how a second request for
        // the same icon shows.
        EXPECT_TRUE(asked.insert(icon.name).second) << icon.name << " asked twice";
    }
    for (const mkdata::SampleType& type : mkdata::SampleEquipment()) {
        for (const char* name : {type.record.iconName, type.record.moveIconName}) {
            // The length is bounded because a full field would have no closing zero. Such a name
            // comes out kIconNameSize long and fails the size check below.
            const std::string icon(name, strnlen(name, kIconNameSize));
            // Entry 0 is recognised by its address, which works only while the loop takes the
            // types by reference.
            if (&type == &mkdata::SampleEquipment()[0]) continue;
            SCOPED_TRACE(icon);
            EXPECT_FALSE(icon.empty());
            EXPECT_LT(icon.size(), static_cast<size_t>(kIconNameSize));
            EXPECT_TRUE(std::all_of(icon.begin(), icon.end(),
                                    [](char c) { return std::islower(c) || c == '_' || std::isdigit(c); }));
            EXPECT_TRUE(asked.count(icon));
        }
    }
    // A towed gun rides its tow on the move.
    const auto& gun = mkdata::SampleEquipment()[mkdata::SampleEquipmentNumber(NATION_CHINA, mkdata::Role::TowedGun)];
    EXPECT_STRNE(gun.record.iconName, gun.record.moveIconName);
    // The loop above has already proved that both of the gun's icons were asked for, so these
    // conditions are met. The icon for the move keeps the gun's own class and nation and differs
    // by its moving mark.
    for (const mkdata::UnitIconRequest& icon : context.unitIcons) {
        if (icon.name == gun.record.moveIconName) {
            EXPECT_TRUE(icon.moving);
            EXPECT_EQ(icon.unitClass, CLASS_ARTILLERY);
            EXPECT_EQ(icon.nation, NATION_CHINA);
        }
        if (icon.name == gun.record.iconName) {
            EXPECT_FALSE(icon.moving);
        }
    }
}

}  // namespace
