// Modal dialogs of the platform layer, driven through the headless script like any window:
// controls by id, focus and Tab, Enter and Escape, radio groups, lists and combo boxes, and the
// screen put back as it was.
#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdio>
#include <fstream>
#include <string>
#include <vector>

#include "Dialog.h"
#include "Platform.h"
#include "Surface.h"

namespace {

// Runs real modal dialogs without a window: each test writes an input script to a temporary file,
// starts the headless platform with it and lets RunModalDialog consume the script until the dialog
// closes. The template here is shared, and the procedure passed with it logs the events and copies
// the control values into a record that the test checks afterwards. Click positions are worked out
// from the template before the dialog exists. The platform has to be started before a dialog runs
// and shut down before another script is used.
enum : int32_t {
    ID_LABEL = 100,
    ID_NAME = 101,
    ID_FOG = 102,
    ID_WEATHER = 103,
    ID_FAIR = 104,
    ID_RAIN = 105,
    ID_GROUND = 106,
    ID_DRY = 107,
    ID_MUD = 108,
    ID_UNITS = 109,
    ID_NATION = 110,
};

// The order matters: Tab and Shift+Tab follow it and wrap at the ends, passing over the label.
// Each pair of radio buttons comes after its own group box and lies inside it.
const ControlTemplate kControls[] = {
    {ControlKind::Static, ID_LABEL, 5, 5, 100, 10, "Name:", 0},
    {ControlKind::Edit, ID_NAME, 5, 17, 120, 12, nullptr, 0},
    {ControlKind::CheckBox, ID_FOG, 5, 33, 80, 10, "Fog of war", 0},
    {ControlKind::GroupBox, ID_WEATHER, 5, 46, 80, 40, "Weather", 0},
    {ControlKind::RadioButton, ID_FAIR, 10, 56, 60, 10, "Fair", 0},
    {ControlKind::RadioButton, ID_RAIN, 10, 68, 60, 10, "Rain", 0},
    {ControlKind::GroupBox, ID_GROUND, 90, 46, 80, 40, "Ground", 0},
    {ControlKind::RadioButton, ID_DRY, 95, 56, 60, 10, "Dry", 0},
    {ControlKind::RadioButton, ID_MUD, 95, 68, 60, 10, "Mud", 0},
    {ControlKind::ListBox, ID_UNITS, 130, 5, 80, 36, nullptr, 0},
    {ControlKind::ComboBox, ID_NATION, 5, 92, 80, 60, nullptr, 0},
    {ControlKind::PushButton, kDialogOk, 130, 110, 40, 14, "OK", CTRL_DEFAULT},
    {ControlKind::PushButton, kDialogCancel, 175, 110, 40, 14, "Cancel", 0},
};
const DialogTemplate kTemplate{"Scenario settings", 220, 130, kControls, int32_t(std::size(kControls))};

// What the procedure heard and what the dialog held when OK was pressed.
struct Record {
    std::vector<std::string> events;
    std::string name;
    bool fog = false, fair = false, rain = false, dry = false, mud = false;
    int32_t unit = -1, nation = -1;
    // When false, the procedure leaves Cancel unanswered, so a test can see what the dialog does
    // by itself.
    bool handleCancel = true;
    bool disableFog = false;
};

// Fills the controls on Init, logs every later event, and answers OK and Cancel. Returning true
// says the event was handled; false leaves it to the dialog.
bool Proc(Dialog* dialog, const DialogEvent& event, void* context) {
    Record& record = *static_cast<Record*>(context);
    if (event.kind == DialogEventKind::Init) {
        record.events.push_back("init");
        for (const char* unit : {"Rifles", "Tanks", "Guns", "Scouts", "Engineers"})
            AddControlItem(dialog, ID_UNITS, unit);
        for (const char* nation : {"Arland", "Borvia", "Carst"}) AddControlItem(dialog, ID_NATION, nation);
        // Choosing and checking from code raises no notification: the exact event list in the list
        // test has nothing between "init" and the first click.
        SelectControlItem(dialog, ID_NATION, 0);
        SetControlChecked(dialog, ID_FAIR, true);
        SetControlChecked(dialog, ID_DRY, true);
        if (record.disableFog) EnableControl(dialog, ID_FOG, false);
        return true;
    }
    // Indexed by event.notify, so the words must stay in the order of the notification values.
    static const char* const kNotify[] = {"clicked", "selchange", "dblclk", "change"};
    record.events.push_back(std::string(kNotify[event.notify]) + " " + std::to_string(event.id));
    if (event.id == kDialogOk && event.notify == NOTIFY_CLICKED) {
        // The values are copied while the dialog still exists; once RunModalDialog returns, the
        // test has only the record to look at.
        record.name = GetControlText(dialog, ID_NAME);
        record.fog = IsControlChecked(dialog, ID_FOG);
        record.fair = IsControlChecked(dialog, ID_FAIR);
        record.rain = IsControlChecked(dialog, ID_RAIN);
        record.dry = IsControlChecked(dialog, ID_DRY);
        record.mud = IsControlChecked(dialog, ID_MUD);
        record.unit = ControlSelection(dialog, ID_UNITS);
        record.nation = ControlSelection(dialog, ID_NATION);
        CloseDialog(dialog, kDialogOk);
        return true;
    }
    if (event.id == kDialogCancel && record.handleCancel) {
        CloseDialog(dialog, kDialogCancel);
        return true;
    }
    return false;
}

// Works from the template alone, so a script can name the position before any dialog is open. The
// id is added to the failure message.
std::string Centre(int32_t id) {
    Rect r;
    EXPECT_TRUE(GetControlScreenRect(kTemplate, id, r)) << id;
    return std::to_string((r.left + r.right) / 2) + " " + std::to_string((r.top + r.bottom) / 2);
}

// The middle of line n of the units list, or of the nation combo's open list.
std::string ListLine(int32_t id, int n) {
    Rect r;
    EXPECT_TRUE(GetControlScreenRect(kTemplate, id, r));
    // An open combo drops its list below the field, so its lines are counted from the bottom edge;
    // a list box shows its lines from its own top.
    const int32_t top = id == ID_NATION ? r.bottom : r.top;
    return std::to_string(r.left + 10) + " " + std::to_string(top + 2 + n * 14 + 7);
}

class DialogTest : public ::testing::Test {
protected:
    // Some tests call this between two runs, and the framework calls it once more at the end.
    // Clearing the path keeps the later call from removing the same file again.
    void TearDown() override {
        PlatformShutdown();
        if (!scriptPath_.empty()) std::remove(scriptPath_.c_str());
        scriptPath_.clear();
    }
    // Returns nothing because the ASSERT macros need a void function.
    void Start(const std::string& script) {
        char path[] = "/tmp/kelvorn-dialog-XXXXXX";
        // mkstemp replaces the X characters in path with a unique name and creates the file. The
        // descriptor is not needed, since the script is written through the name.
        const int fd = mkstemp(path);
        ASSERT_GE(fd, 0);
        close(fd);
        scriptPath_ = path;
        // The stream is a temporary that closes at the end of this statement, so the script is
        // completely on disk before PlatformInit gets its path.
        std::ofstream(scriptPath_) << script << "\n";
        PlatformOptions options;
        options.headless = true;
        options.scriptPath = scriptPath_;
        std::string error;
        ASSERT_TRUE(PlatformInit(options, error)) << error;
    }
    int32_t Run(const std::string& script, Record& record) {
        Start(script);
        return RunModalDialog(kTemplate, Proc, &record);
    }
    std::string scriptPath_;
};

TEST_F(DialogTest, TypedTextReachesTheEditAndEnterPressesTheDefaultButton) {
    Record record;
    EXPECT_EQ(Run("click " + Centre(ID_NAME) + "\ntext Kelvorn\nkey Return", record), kDialogOk);
    EXPECT_EQ(record.name, "Kelvorn");
    // Guards the access to events[1]. The number of change events is left open; only the first two
    // entries and the last are fixed.
    ASSERT_GE(record.events.size(), 3u);
    EXPECT_EQ(record.events.front(), "init");
    EXPECT_EQ(record.events[1], "change 101");
    EXPECT_EQ(record.events.back(), "clicked 1");
}

TEST_F(DialogTest, EditingKeysMoveTheCaret) {
    // In the first case Left puts the caret between b and c, Backspace removes b and X goes in
    // there: "aXc". In the second, Delete at the start takes a. In the third, End undoes the moves
    // before it, so Z is appended.
    const struct {
        const char* script;
        const char* text;
    } cases[] = {
        {"text abc\nkey Left\nkey Backspace\ntext X", "aXc"},
        {"text abc\nkey Home\nkey Delete", "bc"},
        {"text abc\nkey Home\nkey Right\nkey End\ntext Z", "abcZ"},
    };
    for (const auto& c : cases) {
        Record record;
        EXPECT_EQ(Run(std::string(c.script) + "\nkey Return", record), kDialogOk);
        EXPECT_EQ(record.name, c.text) << c.script;
        // Each case needs its own script, so the platform is shut down before the next one starts
        // it again.
        TearDown();
    }
}

TEST_F(DialogTest, TabVisitsTheControlsAndSpaceAndArrowsWorkThem) {
    Record record;
    // From the name: the check box, the weather group (at its checked button), the ground group,
    // then Shift+Tab back to the weather group.
    EXPECT_EQ(Run("key Tab\nkey Space\nkey Tab\nkey Down\nkey Tab\nkey Shift+Tab\nkey Up\nkey Return", record),
              kDialogOk);
    // Space checked the box that Tab had reached from the name edit, which has the focus when the
    // dialog opens.
    EXPECT_TRUE(record.fog);
    EXPECT_TRUE(record.fair) << "Down chose Rain, Up went back to Fair";
    EXPECT_FALSE(record.rain);
    // Tab only passed through the ground group, and that must not change its choice.
    EXPECT_TRUE(record.dry);
}

// Return presses the button that has the focus, here Cancel, and falls back to the default button
// only when the focus is on some other kind of control.
TEST_F(DialogTest, EnterPressesTheFocusedPushButton) {
    Record record;
    EXPECT_EQ(Run("key Shift+Tab\nkey Return", record), kDialogCancel) << "Shift+Tab from the name reaches Cancel";
    EXPECT_EQ(record.events.back(), "clicked 2");
}

TEST_F(DialogTest, RadioButtonsAreExclusiveWithinTheirGroupBox) {
    Record record;
    EXPECT_EQ(Run("click " + Centre(ID_RAIN) + "\nclick " + Centre(ID_MUD) + "\nkey Return", record), kDialogOk);
    // Rain replaced Fair and Mud replaced Dry, but the later click on Mud left Rain checked.
    // Treated as one group, the four buttons would have kept Mud alone.
    EXPECT_FALSE(record.fair);
    EXPECT_TRUE(record.rain);
    EXPECT_FALSE(record.dry);
    EXPECT_TRUE(record.mud);
}

TEST_F(DialogTest, ADisabledControlTakesNoClickAndNoFocus) {
    Record record;
    record.disableFog = true;
    EXPECT_EQ(
        Run("click " + Centre(ID_FOG) + "\nclick " + Centre(ID_NAME) + "\nkey Tab\nkey Space\nkey Return", record),
        kDialogOk);
    EXPECT_FALSE(record.fog);
    EXPECT_TRUE(record.fair) << "Tab went past the check box to the weather group";
}

TEST_F(DialogTest, ListClicksSelectAndASecondClickIsADoubleClick) {
    Record record;
    const std::string line = ListLine(ID_UNITS, 2);
    EXPECT_EQ(Run("click " + line + "\nclick " + line + "\nwait 600\nclick " + line + "\nwait 600\nclick " + line +
                      "\nclick " + ListLine(ID_UNITS, 0) + "\nkey Down\nkey Return",
                  record),
              kDialogOk);
    EXPECT_EQ(record.unit, 1);
    const std::vector<std::string> expected = {"init",          "selchange 109", "dblclk 109",
                                               "selchange 109", "selchange 109", "clicked 1"};
    EXPECT_EQ(record.events, expected);
}

TEST_F(DialogTest, AComboOpensOnAClickAndChoosesTheClickedLine) {
    Record record;
    EXPECT_EQ(Run("click " + Centre(ID_NATION) + "\nclick " + ListLine(ID_NATION, 1) + "\nkey Return", record),
              kDialogOk);
    EXPECT_EQ(record.nation, 1);
    Record keyed;
    // The second script needs a freshly started platform.
    TearDown();
    EXPECT_EQ(Run("click " + Centre(ID_NATION) + "\nclick 5 5\nkey Down\nkey Down\nkey Return", keyed), kDialogOk)
        << "a click outside only closes the list; the keys then choose";
    EXPECT_EQ(keyed.nation, 2);
    EXPECT_EQ(keyed.events[1], "selchange 110");
}

TEST_F(DialogTest, EscapeCancelsEvenWhenTheProcedureLeavesItBe) {
    Record record;
    record.handleCancel = false;
    EXPECT_EQ(Run("text abc\nkey Escape", record), kDialogCancel);
    // The procedure still hears of the cancel first; the dialog closes itself only after getting
    // false back.
    EXPECT_EQ(record.events.back(), "clicked 2");
}

TEST_F(DialogTest, AClosingWindowCancelsAndTheCloseReachesTheGame) {
    Record record;
    // The script ends while the dialog is open, which closes the window. The typed text is lost
    // and the result is Cancel.
    EXPECT_EQ(Run("text abc", record), kDialogCancel);
    Msg msg;
    // The dialog must not swallow the close message: it is still waiting for the game's own
    // message loop.
    ASSERT_TRUE(PollMsg(msg));
    EXPECT_EQ(msg.type, uint32_t(MSG_CLOSE));
}

TEST_F(DialogTest, BadTemplatesAreRefused) {
    Start("");
    const ControlTemplate outside[] = {{ControlKind::Edit, 1, 300, 5, 10, 10, nullptr, 0}};
    const ControlTemplate negative[] = {{ControlKind::Edit, 1, 5, 5, -10, 10, nullptr, 0}};
    // In turn: no width, a control at x 300 in a dialog 100 wide, a control of negative width,
    // three controls without an array, and too many controls. The last array holds just one entry,
    // so the count has to be refused before the controls are read.
    const DialogTemplate bad[] = {
        {"", 0, 50, nullptr, 0},
        {"", 100, 50, outside, 1},
        {"", 100, 50, negative, 1},
        {"", 100, 50, nullptr, 3},
        {"", 100, 50, outside, kMaxDialogControls + 1},
    };
    // The null context shows that refusal comes before Init, as Proc would dereference it on its
    // first call.
    for (const DialogTemplate& t : bad) EXPECT_EQ(RunModalDialog(t, Proc, nullptr), -1);
    Rect r;
    EXPECT_FALSE(GetControlScreenRect(kTemplate, 999, r));
}

// Runs the accessors on a live dialog and closes it at once.
struct AccessorChecks {
    std::vector<std::string> failures;
};
// Does all its work on Init, while the dialog is live and no input has been handled. The checks
// build on each other, so their order matters.
bool CheckAccessors(Dialog* dialog, const DialogEvent& event, void* context) {
    if (event.kind != DialogEventKind::Init) return false;
    auto& failures = static_cast<AccessorChecks*>(context)->failures;
    // Collects the failed checks by name and carries on, so the dialog is closed in any case.
    const auto expect = [&](bool ok, const char* what) {
        if (!ok) failures.push_back(what);
    };
    expect(!SetControlText(dialog, 999, "x"), "unknown id refused");
    expect(AddControlItem(dialog, ID_NAME, "x") == -1, "no lines in an edit");
    expect(!SetControlChecked(dialog, ID_NAME, true), "an edit is not checked");
    expect(AddControlItem(dialog, ID_UNITS, "a") == 0 && AddControlItem(dialog, ID_UNITS, "c") == 1, "lines added");
    expect(InsertControlItem(dialog, ID_UNITS, 1, "b") == 1, "line inserted");
    expect(InsertControlItem(dialog, ID_UNITS, 9, "z") == -1, "insert past the end refused");
    expect(SelectControlItem(dialog, ID_UNITS, 2) && ControlItemText(dialog, ID_UNITS, 2) == "c", "select");
    expect(!SelectControlItem(dialog, ID_UNITS, 3) && ControlSelection(dialog, ID_UNITS) == 2, "bad select refused");
    expect(DeleteControlItem(dialog, ID_UNITS, 0) && ControlSelection(dialog, ID_UNITS) == 1, "selection follows");
    expect(DeleteControlItem(dialog, ID_UNITS, 1) && ControlSelection(dialog, ID_UNITS) == -1, "selection deleted");
    expect(GetControlText(dialog, ID_UNITS).empty() && ControlItemCount(dialog, ID_UNITS) == 1, "count");
    int32_t number = 0;
    expect(SetControlNumber(dialog, ID_NAME, -42) && GetControlNumber(dialog, ID_NAME, &number) && number == -42,
           "numbers");
    SetControlText(dialog, ID_NAME, "12a");
    // A failed read leaves the caller's number alone: it is still -42 from the check before.
    expect(!GetControlNumber(dialog, ID_NAME, &number) && number == -42, "not a number");
    SetControlText(dialog, ID_NAME, "99999999999");
    expect(!GetControlNumber(dialog, ID_NAME, &number), "too large");
    // The new limit also shortens text that is already there, from eleven digits to "999". Text
    // set later is cut in the same way, and the call still returns true.
    expect(SetEditLimit(dialog, ID_NAME, 3) && GetControlText(dialog, ID_NAME) == "999", "limit cuts");
    expect(!SetEditLimit(dialog, ID_NAME, 0), "a limit of 0 refused");
    expect(SetControlText(dialog, ID_NAME, "abcdef") && GetControlTextLength(dialog, ID_NAME) == 3, "limit holds");
    expect(FocusControl(dialog, ID_MUD) && FocusedControl(dialog) == ID_MUD, "focus");
    expect(!FocusControl(dialog, ID_LABEL), "a static takes no focus");
    expect(EnableControl(dialog, ID_MUD, false) && FocusedControl(dialog) != ID_MUD, "focus leaves a disabled control");
    // Closing with 7 lets the caller see that RunModalDialog returns exactly the value given here.
    CloseDialog(dialog, 7);
    return true;
}

TEST_F(DialogTest, AccessorsCheckIdsKindsAndIndexes) {
    Start("");
    AccessorChecks checks;
    EXPECT_EQ(RunModalDialog(kTemplate, CheckAccessors, &checks), 7);
    // The message is evaluated only when the check fails, so front() is not called on an empty
    // list.
    EXPECT_TRUE(checks.failures.empty()) << checks.failures.front();
}

// The pitch counts bytes, so the row is found through a byte pointer before x indexes 16-bit
// pixels. A failed lock gives 0, which equals neither fill colour used below.
uint16_t PixelAt(Surface* surface, int32_t x, int32_t y) {
    uint16_t* pixels = nullptr;
    int32_t pitch = 0;
    if (LockSurface(surface, &pixels, &pitch) != SurfResult::Ok) return 0;
    const uint16_t value = reinterpret_cast<uint16_t*>(reinterpret_cast<uint8_t*>(pixels) + y * pitch)[x];
    UnlockSurface(surface);
    return value;
}

struct ScreenSeen {
    Surface* front = nullptr;
    uint16_t centre = 0, corner = 0;
};
// Looks at the screen on a command rather than on Init, because by then the dialog has been
// running for some frames. The point (400, 300) lies under the dialog, (2, 2) outside it.
bool LookAtTheScreen(Dialog*, const DialogEvent& event, void* context) {
    if (event.kind != DialogEventKind::Command) return false;
    auto& seen = *static_cast<ScreenSeen*>(context);
    seen.centre = PixelAt(seen.front, 400, 300);
    seen.corner = PixelAt(seen.front, 2, 2);
    return false;  // Escape's cancel then closes it
}

TEST_F(DialogTest, TheDialogIsShownOverTheGameAndTheScreenPutBack) {
    // Three frames pass before Escape, so the dialog has been shown when the cancel command
    // reaches the procedure.
    Start("frames 3\nkey Escape");
    Surface* front = nullptr;
    Surface* back = nullptr;
    ASSERT_TRUE(CreateDisplay(&front, &back));
    // The two surfaces get different colours, so the checks at the end can tell that each one has
    // its own picture back.
    ASSERT_EQ(Blt(front, nullptr, nullptr, nullptr, BLT_COLORFILL, 0x1111), SurfResult::Ok);
    ASSERT_EQ(Blt(back, nullptr, nullptr, nullptr, BLT_COLORFILL, 0x2222), SurfResult::Ok);
    ScreenSeen seen;
    seen.front = front;
    EXPECT_EQ(RunModalDialog(kTemplate, LookAtTheScreen, &seen), kDialogCancel);
    EXPECT_NE(seen.centre, 0x1111) << "the dialog was showing";
    EXPECT_EQ(seen.corner, 0x1111) << "over the picture that was there";
    EXPECT_EQ(PixelAt(front, 400, 300), 0x1111);
    EXPECT_EQ(PixelAt(back, 400, 300), 0x2222);
    EXPECT_EQ(PixelAt(front, 2, 2), 0x1111);
}

}  // namespace
