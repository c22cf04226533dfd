// The millisecond clock. Headless runs on a virtual clock that only the main thread moves (a
// pass of the message loop, or a sleep), so that a scripted run is the same on every machine;
// other threads, such as the game's clock thread, really sleep and read the virtual time.
#include <atomic>
#include <chrono>
#include <thread>

#include "PlatformInternal.h"

namespace {

const std::chrono::steady_clock::time_point gStart = std::chrono::steady_clock::now();
std::atomic<bool> gVirtual{false};
std::atomic<uint32_t> gVirtualMs{0};

}  // namespace

namespace platform_internal {

void UseVirtualClock(bool enabled) {
    gVirtualMs = 0;
    gVirtual = enabled;
}

void AdvanceVirtualClock(uint32_t ms) {
    gVirtualMs.fetch_add(ms);
}

}  // namespace platform_internal

uint32_t GetTickMs() {
    if (gVirtual) return gVirtualMs.load();
    const auto elapsed = std::chrono::steady_clock::now() - gStart;
    return static_cast<uint32_t>(std::chrono::duration_cast<std::chrono::milliseconds>(elapsed).count());
}

void SleepMs(uint32_t ms) {
    if (gVirtual && platform_internal::IsMainThread()) {
        platform_internal::AdvanceVirtualClock(ms);
        return;
    }
    std::this_thread::sleep_for(std::chrono::milliseconds(ms));
}
