// Bringing the chosen backend up and down. Everything the layer holds is reset here, so that
// tests can run one session after another in a single process.
#include <thread>

#include "PlatformInternal.h"
#include "Surface.h"

using namespace platform_internal;

namespace {

std::unique_ptr<Backend> gBackend;
PlatformOptions gOptions;
bool gHeadless = false;
std::thread::id gMainThread = std::this_thread::get_id();

}  // namespace

namespace platform_internal {

Backend* CurrentBackend() {
    return gBackend.get();
}

bool IsMainThread() {
    return std::this_thread::get_id() == gMainThread;
}

}  // namespace platform_internal

bool PlatformInit(const PlatformOptions& options, std::string& error) {
    PlatformShutdown();
    gMainThread = std::this_thread::get_id();
    gOptions = options;
    gHeadless = options.headless;
    UseVirtualClock(gHeadless);
    // Code that assumes pitch == width * 2 must break under test, not on a player's machine.
    SetWidePitch(gHeadless);
    gBackend = gHeadless ? MakeHeadlessBackend(options, error) : MakeSdlBackend(options, error);
    if (!gBackend) {
        PlatformShutdown();
        return false;
    }
    return true;
}

void PlatformShutdown() {
    ResetDisplay();
    ResetMessages();
    ResetTimers();
    gBackend.reset();
    UseVirtualClock(false);
    SetWidePitch(false);
    gHeadless = false;
    gOptions = PlatformOptions{};
}

bool IsHeadless() {
    return gHeadless;
}

const PlatformOptions& GetPlatformOptions() {
    return gOptions;
}
