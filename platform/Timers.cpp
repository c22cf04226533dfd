// Window timers. A due timer gives one MSG_TIMER however late it is (late ticks coalesce), and
// the most overdue one goes first so that a fast timer cannot starve a slow one.
#include <climits>
#include <map>

#include "PlatformInternal.h"

namespace {

struct WindowTimer {
    uint32_t periodMs = 1;
    uint32_t lastMs = 0;  // when it last fired (or was set)
};

std::map<uint32_t, WindowTimer> gTimers;

}  // namespace

namespace platform_internal {

void ResetTimers() {
    gTimers.clear();
}

bool HasTimers() {
    return !gTimers.empty();
}

bool TakeDueTimer(uint32_t now, uint32_t& id) {
    int64_t bestLate = -1;
    for (auto& [timerId, timer] : gTimers) {
        const uint32_t elapsed = now - timer.lastMs;
        if (elapsed < timer.periodMs) continue;
        const int64_t late = static_cast<int64_t>(elapsed) - timer.periodMs;
        if (late > bestLate) {
            bestLate = late;
            id = timerId;
        }
    }
    if (bestLate < 0) return false;
    gTimers[id].lastMs = now;
    return true;
}

uint32_t MsUntilNextTimer(uint32_t now) {
    uint32_t best = UINT32_MAX;
    for (const auto& [timerId, timer] : gTimers) {
        const uint32_t elapsed = now - timer.lastMs;
        const uint32_t left = elapsed >= timer.periodMs ? 0 : timer.periodMs - elapsed;
        if (left < best) best = left;
    }
    return best;
}

}  // namespace platform_internal

void SetWindowTimer(uint32_t id, uint32_t ms) {
    WindowTimer& timer = gTimers[id];
    timer.periodMs = ms == 0 ? 1 : ms;
    timer.lastMs = GetTickMs();
}

void KillWindowTimer(uint32_t id) {
    gTimers.erase(id);
}
