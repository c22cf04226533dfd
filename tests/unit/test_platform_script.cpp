// The headless backend driven by a script, and the message queue around it.
#include <gtest/gtest.h>
#include <sys/file.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>

#include "Platform.h"

namespace fs = std::filesystem;

namespace {

// Turns a message into a short text, so that a whole run can be compared as one string. Mouse
// messages show their position, key messages the key code and the modifier bits as wParam/lParam.
std::string Describe(const Msg& m) {
    const auto at = [&](const char* name) {
        return std::string(name) + " " + std::to_string(m.x) + "," + std::to_string(m.y);
    };
    switch (m.type) {
        case MSG_MOUSEMOVE:
            return at("move");
        case MSG_LBUTTONDOWN:
            return at("ldown");
        case MSG_LBUTTONUP:
            return at("lup");
        case MSG_RBUTTONDOWN:
            return at("rdown");
        case MSG_RBUTTONUP:
            return at("rup");
        case MSG_KEYDOWN:
            return "down " + std::to_string(m.wParam) + "/" + std::to_string(m.lParam);
        case MSG_KEYUP:
            return "up " + std::to_string(m.wParam) + "/" + std::to_string(m.lParam);
        case MSG_CHAR:
            return "char " + std::to_string(m.wParam);
        case MSG_CLOSE:
            return "close";
        case MSG_TIMER:
            return "timer " + std::to_string(m.wParam);
        case MSG_ACTIVATE:
            return "activate " + std::to_string(m.wParam);
        case MSG_QUIT:
            return "quit " + std::to_string(m.wParam);
        default:
            return "msg " + std::to_string(m.type);
    }
}

class PlatformScript : public ::testing::Test {
protected:
    void SetUp() override {
        char pattern[] = "/tmp/kelvorn-script-XXXXXX";
        ASSERT_NE(mkdtemp(pattern), nullptr);
        root_ = pattern;
    }
    // Resets the hooks so that they cannot carry over to the next test. PlatformShutdown also runs
    // here after a test that has already called it, so it has to bear a second call.
    void TearDown() override {
        PlatformShutdown();
        SetScriptHooks(ScriptHooks{});
        fs::remove_all(root_);
    }

    // The temporary stream closes at the end of its statement, so the script is complete before
    // PlatformInit gets its path. A failed assertion leaves just this helper, not the test that
    // called it.
    void Start(const std::string& script) {
        const std::string path = root_ + "/test.script";
        std::ofstream(path, std::ios::binary) << script;
        PlatformOptions options;
        options.headless = true;
        options.scriptPath = path;
        std::string error;
        ASSERT_TRUE(PlatformInit(options, error)) << error;
    }

    // One entry per pass of a game loop, "-" for a pass without a message; polls on a few passes
    // past the close to show nothing more comes, and leaves those empty passes out.
    std::string Run(bool translate, int passes = 200) {
        std::vector<std::string> seen;
        // Minus one until the close has been seen. The pass with the close counts as 1, so four
        // more passes follow before the loop stops at 5. The limit on passes ends a run whose
        // close does not come.
        int afterClose = -1;
        for (int i = 0; i < passes && afterClose < 5; ++i) {
            Msg m;
            if (!PollMsg(m)) {
                seen.push_back("-");
            } else {
                // The character becomes a message of its own for the next pass, which is why the
                // tables expect down, char and up as three entries.
                if (translate) TranslateMsg(m);
                seen.push_back(Describe(m));
                if (m.type == MSG_CLOSE && afterClose < 0) afterClose = 0;
            }
            if (afterClose >= 0) ++afterClose;
        }
        while (!seen.empty() && seen.back() == "-") seen.pop_back();
        std::string out;
        for (const std::string& s : seen) out += (out.empty() ? "" : "|") + s;
        return out;
    }

    std::string root_;
};

TEST_F(PlatformScript, CommandsGiveTheirMessages) {
    const std::string ctrlQ = "down 81/" + std::to_string(KEYMOD_CTRL) + "|up 81/" + std::to_string(KEYMOD_CTRL);
    const std::string shift = std::to_string(KEYMOD_SHIFT);
    // A command may give several messages, handed out one per pass: a click is a move, a button
    // down and a button up. Ctrl and Alt combinations give no char even when translated. The ! is
    // Shift with key 49 and gives char 33, and the byte E9 has to arrive as 233, not as a negative
    // number. A line that cannot be carried out, such as move 800 0 on a screen 800 wide, is
    // skipped and the script goes on. Its end gives a close, as quit does.
    const struct {
        const char* script;
        bool translate;
        std::string expected;
    } cases[] = {
        {"click 10 20\n", false, "move 10,20|ldown 10,20|lup 10,20|close"},
        {"rclick 799 599\n", false, "move 799,599|rdown 799,599|rup 799,599|close"},
        {"press 1 2\nrelease 3 4\n", false, "move 1,2|ldown 1,2|move 3,4|lup 3,4|close"},
        {"key Ctrl+Q\n", true, ctrlQ + "|close"},
        {"key a\n", true, "down 65/0|char 97|up 65/0|close"},
        {"key a\n", false, "down 65/0|up 65/0|close"},
        {"key Shift+E\n", true, "down 69/" + shift + "|char 69|up 69/" + shift + "|close"},
        {"key Alt+S\n", true,
         "down 83/" + std::to_string(KEYMOD_ALT) + "|up 83/" + std::to_string(KEYMOD_ALT) + "|close"},
        {"key Escape\nkey F11\n", true,
         "down 27/0|up 27/0|down " + std::to_string(KEY_F11) + "/0|up " + std::to_string(KEY_F11) + "/0|close"},
        {"key !\n", true, "down 49/" + shift + "|char 33|up 49/" + shift + "|close"},
        {"text Hi \xE9\n", true, "char 72|char 105|char 32|char 233|close"},
        {"move 1 1\nframes 3\nmove 2 2\n", false, "move 1,1|-|-|-|move 2,2|close"},
        {"frames 0\nmove 2 2\n", false, "move 2,2|close"},
        {"# a comment\n\n   \nmove 5 5\r\n", false, "move 5,5|close"},
        {"bogus 1\nmove 800 0\nclick 1\nkey Nope\nframes -1\nmove 5 5\n", false, "move 5,5|close"},
        {"quit\nmove 1 1\n", false, "close"},
        {"", false, "close"},
    };
    for (const auto& c : cases) {
        Start(c.script);
        EXPECT_EQ(Run(c.translate), c.expected) << c.script;
        PlatformShutdown();
    }
}

TEST_F(PlatformScript, WaitRunsTheVirtualClock) {
    Start("move 1 1\nwait 100\nmove 2 2\n");
    Msg m;
    ASSERT_TRUE(PollMsg(m));
    const uint32_t start = GetTickMs();
    int emptyPasses = 0;
    while (!PollMsg(m)) ++emptyPasses;
    EXPECT_EQ(Describe(m), "move 2,2");
    EXPECT_GE(GetTickMs() - start, 100u);
    // An empty pass moves the clock on by kVirtualPassMs; at 10 ms a pass, the wait of 100 takes
    // ten of them.
    EXPECT_EQ(uint32_t(emptyPasses), 100 / kVirtualPassMs);

    const uint32_t before = GetTickMs();
    SleepMs(250);
    EXPECT_EQ(GetTickMs() - before, 250u);
}

TEST_F(PlatformScript, WaitMsgRunsTheScriptOnAndEndsWhenNothingCanCome) {
    Start("wait 500\nmove 3 3\n");
    Msg m;
    // WaitMsg runs through the empty passes itself, so the 500 ms go by on the virtual clock
    // before it returns the move.
    WaitMsg(m);
    EXPECT_EQ(Describe(m), "move 3,3");
    EXPECT_GE(GetTickMs(), 500u);
    WaitMsg(m);
    EXPECT_EQ(Describe(m), "close");
    // With the script at its end and no timer set, a wait could not finish, so WaitMsg answers
    // with a quit.
    WaitMsg(m);
    EXPECT_EQ(Describe(m), "quit 0");
}

bool (*const kCaptureHook)(const char*) = [](const char* path) {
    std::ofstream(std::string(path) + ".seen") << "capture";
    return true;
};

// At namespace scope because the hook lambdas capture nothing; it outlives a test, hence the clear
// at the start.
std::vector<std::string> gHookCalls;

TEST_F(PlatformScript, HooksRunBetweenPassesWithTheirFiles) {
    gHookCalls.clear();
    ScriptHooks hooks;
    hooks.dump = [](const char* path) {
        gHookCalls.push_back(std::string("dump ") + path);
        return true;
    };
    hooks.capture = [](const char* path) {
        gHookCalls.push_back(std::string("capture ") + path);
        return kCaptureHook(path);
    };
    SetScriptHooks(hooks);
    const std::string shot = root_ + "/shot.bmp";
    Start("move 1 1\ndump state.txt\ncapture " + shot + "\nmove 2 2\n");
    Msg m;
    ASSERT_TRUE(PollMsg(m));
    EXPECT_TRUE(gHookCalls.empty());  // reached only on the next pass
    // This one pass runs both hooks and still returns the move: dump and capture take no pass of
    // their own.
    ASSERT_TRUE(PollMsg(m));
    EXPECT_EQ(Describe(m), "move 2,2");
    ASSERT_EQ(gHookCalls.size(), 2u);
    // A relative path reaches the hook joined to the current folder, while the absolute path of
    // the capture arrives unchanged.
    EXPECT_EQ(gHookCalls[0], "dump " + (fs::current_path() / "state.txt").string());
    EXPECT_EQ(gHookCalls[1], "capture " + shot);
    EXPECT_TRUE(fs::exists(shot + ".seen"));
}

TEST_F(PlatformScript, QueueComesFirstAndTimersFillIdlePasses) {
    Start("move 1 1\nframes 5\n");
    // The char made from the posted key comes out before the quit, although the quit was posted
    // earlier, and the quit does not stop the script. The five passes of frames 5 then read timer,
    // -, -, timer, -. The close takes the next pass, and the timer fills the one after it.
    SetWindowTimer(7, 30);
    Msg posted;
    posted.type = MSG_KEYDOWN;
    posted.wParam = 'B';
    PostMsg(posted);
    PostQuitMsg(3);
    // Posted key-downs type too. Input goes before timers; a due timer fills a pass without
    // input and is due again three passes of 10 ms later.
    EXPECT_EQ(Run(true), "down 66/0|char 98|quit 3|move 1,1|timer 7|-|-|timer 7|-|close|timer 7|-|-|timer 7");
    KillWindowTimer(7);
}

int32_t gDestroyed = 0;

TEST_F(PlatformScript, WindowProcedureGetsDispatchAndOneDestroy) {
    Start("");
    gDestroyed = 0;
    ASSERT_TRUE(CreateMainWindow("Kelvorn", [](const Msg& m) -> int32_t {
        if (m.type == MSG_DESTROY) ++gDestroyed;
        // The result depends on the message type, so the value DispatchMsg returns shows that it
        // came from this procedure.
        return int32_t(m.type) + 1;
    }));
    EXPECT_TRUE(HasMainWindow());
    EXPECT_FALSE(CreateMainWindow("Kelvorn", nullptr));
    Msg m;
    ASSERT_TRUE(PollMsg(m));
    EXPECT_EQ(Describe(m), "activate 1");  // there is no focus to wait for
    EXPECT_EQ(DispatchMsg(m), int32_t(MSG_ACTIVATE) + 1);
    DestroyMainWindow();
    // The second call finds no window and sends no second MSG_DESTROY.
    DestroyMainWindow();
    EXPECT_EQ(gDestroyed, 1);
    EXPECT_FALSE(HasMainWindow());
    // Headless, there is nobody to ask, so the question is answered with yes.
    EXPECT_EQ(ShowMessageBox("Question", "Really?", MSGBOX_YESNO), MSGBOX_RESULT_YES);
}

TEST(PlatformKeys, NamesOfKeys) {
    // Letters give their upper-case code whichever case is asked for, and f1 works like F1. Names
    // that stand for no key, such as F0, F13 and the empty one, give 0.
    const struct {
        const char* name;
        uint32_t key;
    } cases[] = {
        {"Escape", KEY_ESCAPE},
        {"Return", KEY_RETURN},
        {"F11", KEY_F11},
        {"f1", KEY_F1},
        {"Left", KEY_LEFT},
        {"a", 'A'},
        {"Z", 'Z'},
        {"7", '7'},
        {"KP_Plus", KEY_KP_PLUS},
        {"KP_Minus", KEY_KP_MINUS},
        {",", ','},
        {"F13", 0},
        {"F0", 0},
        {"Bogus", 0},
        {"", 0},
    };
    for (const auto& c : cases) EXPECT_EQ(KeyFromName(c.name), c.key) << c.name;
}

TEST(PlatformOptionsTest, CommandLineAndEnvironment) {
    const char* savedVideo = std::getenv("KELVORN_VIDEO");
    // Copied because setenv may invalidate the text that getenv returned. Afterwards the pointer
    // merely tells whether the variable was set.
    const std::string video = savedVideo ? savedVideo : "";
    const struct {
        std::vector<const char*> args;
        const char* env;  // KELVORN_VIDEO
        bool ok;
        bool headless, windowed;
        const char* data;
        const char* script;
        const char* error;
    } cases[] = {
        {{}, nullptr, true, false, false, "", "", ""},
        {{}, "headless", true, true, false, "", "", ""},
        {{"--headless", "--windowed", "--data", "/d"}, nullptr, true, true, true, "/d", "", ""},
        {{"--data=/x", "--script", "s.txt"}, "headless", true, true, false, "/x", "s.txt", ""},
        {{"--script", "s.txt"}, nullptr, false, false, false, "", "s.txt", "--script needs --headless"},
        {{"--data"}, nullptr, false, false, false, "", "", "--data needs a folder"},
        {{"--fast"}, nullptr, false, false, false, "", "", "unknown argument: --fast"},
    };
    for (const auto& c : cases) {
        // Rows without a value remove the variable, so that a setting in the tester's own
        // environment cannot change their result.
        if (c.env)
            setenv("KELVORN_VIDEO", c.env, 1);
        else
            unsetenv("KELVORN_VIDEO");
        std::vector<char*> argv = {const_cast<char*>("kelvorn")};
        for (const char* a : c.args) argv.push_back(const_cast<char*>(a));
        PlatformOptions options;
        std::string error;
        EXPECT_EQ(ParseCommandLine(int(argv.size()), argv.data(), options, error), c.ok) << error;
        EXPECT_EQ(error, c.error);
        // The options of a refused command line are not compared, so the option columns of those
        // rows have no effect.
        if (!c.ok) continue;
        EXPECT_EQ(options.headless, c.headless);
        EXPECT_EQ(options.windowed, c.windowed);
        EXPECT_EQ(options.dataDir, c.data);
        EXPECT_EQ(options.scriptPath, c.script);
    }
    if (savedVideo)
        setenv("KELVORN_VIDEO", video.c_str(), 1);
    else
        unsetenv("KELVORN_VIDEO");
}

TEST(PlatformInstance, SecondCopyFindsTheFirst) {
    const std::string name = "kelvorn-test-" + std::to_string(getpid());
    int ready[2];
    ASSERT_EQ(pipe(ready), 0);
    // Forked before the lock is taken, so the child inherits nothing of it and has to compete for
    // it as a separate process would.
    const pid_t child = fork();
    ASSERT_GE(child, 0);
    if (child == 0) {  // the second copy, started once the first holds the lock
        char c;
        // With the child's copy of the write end closed, its read ends if the parent goes away
        // without writing; otherwise it would block for good.
        close(ready[1]);
        const bool gotIt = read(ready[0], &c, 1) == 1 && AcquireSingleInstance(name.c_str());
        // _exit skips the exit handlers and the buffered output that the fork copied from the
        // parent. Status 1 means that the child got the lock.
        _exit(gotIt ? 1 : 0);
    }
    close(ready[0]);
    EXPECT_TRUE(AcquireSingleInstance(name.c_str()));
    // The byte goes out after the lock is taken, which fixes the order of the two attempts.
    ASSERT_EQ(write(ready[1], "g", 1), 1);
    close(ready[1]);
    int status = 0;
    ASSERT_EQ(waitpid(child, &status, 0), child);
    ASSERT_TRUE(WIFEXITED(status));
    EXPECT_EQ(WEXITSTATUS(status), 0) << "the second copy got the lock";
    Msg m;
    PollMsg(m);  // takes the raise request without a window to raise
    ReleaseSingleInstance();
    const char* runtime = std::getenv("XDG_RUNTIME_DIR");
    const std::string lock = std::string(runtime && fs::is_directory(runtime) ? runtime : "/tmp") + "/" + name + "-" +
                             std::to_string(getuid()) + ".lock";
    EXPECT_TRUE(AcquireSingleInstance(name.c_str()));  // free again once released
    ReleaseSingleInstance();
    fs::remove(lock);
}

}  // namespace
