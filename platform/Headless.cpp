// The headless backend: no window and no SDL; input comes from the script, one step per poll,
// and every poll is one pass of the game's loop on the virtual clock.
#include <cstdio>
#include <deque>
#include <mutex>

#include "PlatformInternal.h"
#include "Script.h"

namespace platform_internal {
namespace {

// Plays a parsed script as if it were the user's input, with no window behind it. PollEvent runs
// commands in order until one yields a message or holds the script back; Run turns a command into
// queued messages, a frame count, a wait or a hook call. Returning false ends the pass, so waits
// can span many polls. When the commands run out, a close message is sent unless quit already sent
// one. The hooks are shared state, set through SetScriptHooks and guarded by this mutex.
std::mutex gHooksMutex;
ScriptHooks gHooks;

class HeadlessBackend final : public Backend {
public:
    explicit HeadlessBackend(std::vector<ScriptCommand> commands) : commands_(std::move(commands)) {}

    bool CreateWindow(const char*) override { return true; }
    void DestroyWindow() override {}
    void RaiseWindow() override {}
    void WaitForInput(uint32_t) override {}
    void Present(const uint16_t*, int32_t) override {}
    void ShowCursor(bool) override {}
    // closeSent_ alone is not enough: quit sets it while its close message still sits in steps_.
    bool InputExhausted() const override { return closeSent_ && steps_.empty(); }

    // The order of the checks is the order of the script: queued messages first, then whatever
    // holds the script back, and only then the next command. The loop goes round because many
    // commands, such as a dump, produce no message themselves.
    bool PollEvent(InputEvent& out) override {
        for (;;) {
            if (!steps_.empty()) {
                out = std::move(steps_.front());
                steps_.pop_front();
                return true;
            }
            // After "frames" with 3, this poll and the next two return false, and the fourth goes
            // on to the following command.
            if (framesLeft_ > 0) {
                --framesLeft_;
                return false;
            }
            if (waiting_) {
                // A wait of 0 ms is over at once, within the same poll.
                if (GetTickMs() - waitStart_ < waitMs_) return false;
                waiting_ = false;
            }
            if (netPending_) {
                // The hook is asked again once per poll. When it stops waiting, the script moves
                // on in this same poll.
                if (RunNet(*netPending_)) return false;
                netPending_ = nullptr;
            }
            if (next_ >= commands_.size()) {
                if (closeSent_) return false;
                closeSent_ = true;  // the script ran out: the game shuts itself down
                out = InputEvent{};
                out.msg.type = MSG_CLOSE;
                return true;
            }
            Run(commands_[next_++]);
        }
    }

private:
    void Push(uint32_t type, const ScriptCommand& cmd) {
        InputEvent event;
        event.msg.type = type;
        event.msg.x = int16_t(cmd.a);
        event.msg.y = int16_t(cmd.b);
        steps_.push_back(std::move(event));
    }

    void PushKey(uint32_t type, uint32_t key, uint32_t mods) {
        InputEvent event;
        event.msg.type = type;
        event.msg.wParam = key;
        event.msg.lParam = mods;
        // The typed characters travel with the key-down, and the message queue keeps them until
        // TranslateMsg asks. A key-up carries none.
        if (type == MSG_KEYDOWN) event.chars = CharsForKey(key, mods);
        steps_.push_back(std::move(event));
    }

    void RunHook(const ScriptCommand& cmd, bool capture) {
        bool (*hook)(const char*) = nullptr;
        {
            // The pointer is copied under the lock and called after it is released, so a hook may
            // call SetScriptHooks itself without a deadlock.
            std::lock_guard<std::mutex> lock(gHooksMutex);
            hook = capture ? gHooks.capture : gHooks.dump;
        }
        const char* what = capture ? "capture" : "dump";
        if (!hook) {
            std::fprintf(stderr, "script line %d: %s: the program has no %s hook\n", cmd.line, what, what);
            return;
        }
        if (!hook(cmd.text.c_str()))
            std::fprintf(stderr, "script line %d: %s %s failed\n", cmd.line, what, cmd.text.c_str());
    }

    // true while the command waits and is to be run again on the next pass.
    bool RunNet(const ScriptCommand& cmd) {
        int (*hook)(const char*) = nullptr;
        {
            std::lock_guard<std::mutex> lock(gHooksMutex);
            hook = gHooks.net;
        }
        // A missing hook is reported and counts as finished; otherwise the script would wait here
        // for good.
        if (!hook) {
            std::fprintf(stderr, "script line %d: net: the program has no network hook\n", cmd.line);
            return false;
        }
        const int result = hook(cmd.text.c_str());
        if (result < 0) std::fprintf(stderr, "script line %d: net %s failed\n", cmd.line, cmd.text.c_str());
        // Only 1 means "still waiting". A negative result is reported as a failure, but the script
        // goes on after it.
        return result == 1;
    }

    void Run(const ScriptCommand& cmd) {
        switch (cmd.op) {
            case ScriptOp::Frames:
                framesLeft_ = cmd.a;
                break;
            case ScriptOp::Wait:
                waiting_ = true;
                waitStart_ = GetTickMs();
                waitMs_ = cmd.a;
                break;
            case ScriptOp::Move:
                Push(MSG_MOUSEMOVE, cmd);
                break;
            case ScriptOp::Click:
                // The move comes first so that the program sees the pointer arrive before the
                // button goes down. The three messages are handed out over three polls.
                Push(MSG_MOUSEMOVE, cmd);
                Push(MSG_LBUTTONDOWN, cmd);
                Push(MSG_LBUTTONUP, cmd);
                break;
            case ScriptOp::RClick:
                Push(MSG_MOUSEMOVE, cmd);
                Push(MSG_RBUTTONDOWN, cmd);
                Push(MSG_RBUTTONUP, cmd);
                break;
            case ScriptOp::Press:
                Push(MSG_MOUSEMOVE, cmd);
                Push(MSG_LBUTTONDOWN, cmd);
                break;
            case ScriptOp::Release:
                Push(MSG_MOUSEMOVE, cmd);
                Push(MSG_LBUTTONUP, cmd);
                break;
            case ScriptOp::Key:
                PushKey(MSG_KEYDOWN, cmd.key, cmd.mods);
                PushKey(MSG_KEYUP, cmd.key, cmd.mods);
                break;
            case ScriptOp::Text:
                // Each byte becomes its own character message, with no key-down or key-up around
                // it. Reading it as unsigned keeps byte 0xE9 at 233 instead of sign-extending it
                // in wParam.
                for (unsigned char c : cmd.text) {
                    if (c == 0) continue;
                    InputEvent event;
                    event.msg.type = MSG_CHAR;
                    event.msg.wParam = c;
                    steps_.push_back(std::move(event));
                }
                break;
            case ScriptOp::Capture:
                RunHook(cmd, true);
                break;
            case ScriptOp::Dump:
                RunHook(cmd, false);
                break;
            case ScriptOp::Net:
                // The pointer refers into commands_, which is not changed after construction, so
                // it stays valid across polls. Anything that adds or removes commands while
                // running would break this.
                if (RunNet(cmd)) netPending_ = &cmd;
                break;
            case ScriptOp::Quit: {
                InputEvent event;
                event.msg.type = MSG_CLOSE;
                steps_.push_back(std::move(event));
                // Set here so that PollEvent, finding no commands left, does not send a second
                // close.
                closeSent_ = true;
                next_ = commands_.size();  // the game shuts down: nothing after quit runs
                break;
            }
        }
    }

    std::vector<ScriptCommand> commands_;
    size_t next_ = 0;
    std::deque<InputEvent> steps_;  // the messages of the command being run, one per poll
    uint32_t framesLeft_ = 0;
    bool waiting_ = false;
    uint32_t waitStart_ = 0;
    uint32_t waitMs_ = 0;
    bool closeSent_ = false;
    const ScriptCommand* netPending_ = nullptr;
};

}  // namespace

// Without a script path the command list is empty, so the very first poll sends the close message.
// A script that fails to load gives null.
std::unique_ptr<Backend> MakeHeadlessBackend(const PlatformOptions& options, std::string& error) {
    std::vector<ScriptCommand> commands;
    if (!options.scriptPath.empty() && !LoadScript(options.scriptPath, commands, error)) return nullptr;
    return std::make_unique<HeadlessBackend>(std::move(commands));
}

}  // namespace platform_internal

// Replaces all hooks together. A call already under way keeps using the pointer it copied.
void SetScriptHooks(const ScriptHooks& hooks) {
    std::lock_guard<std::mutex> lock(platform_internal::gHooksMutex);
    platform_internal::gHooks = hooks;
}
