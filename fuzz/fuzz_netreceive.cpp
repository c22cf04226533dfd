// The receive path of the game messages: any bytes, cut into messages from a known and an
// unknown sender, are checked, ordered, acknowledged or dropped without harm, and the slot
// state stays in range.
#include <cstdint>
#include <cstdlib>
#include <cstring>

#include "NetTransport.h"

namespace {

constexpr NetPlayerId kKnownSender = 77;
constexpr NetPlayerId kUnknownSender = 99;

void SetUpSlots() {
    ResetTransportState();
    gNetworkGame = 1;
    gNumPlayers = 2;
    gMyPlayerID = 1;
    gLocalPlayer = 0;
    gMultiPlayerTable[0] = {1, 1, "here"};
    gMultiPlayerTable[1] = {1, kKnownSender, "there"};
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    SetUpSlots();
    // Each message: one byte of sender choice, two of length, then that many bytes.
    size_t at = 0;
    while (at + 3 <= size) {
        const NetPlayerId from = data[at] & 1 ? kKnownSender : kUnknownSender;
        size_t length = size_t(data[at + 1]) | size_t(data[at + 2]) << 8;
        at += 3;
        if (length > size - at) length = size - at;
        if (length > kReceiveBufferSize) length = kReceiveBufferSize;
        uint8_t message[kReceiveBufferSize];
        std::memcpy(message, data + at, length);
        EvaluateGameMessage(message, uint32_t(length), from, gMyPlayerID);
        at += length;
    }
    if (gLocalPlayer != kNoSlot && gLocalPlayer >= kMaxSlots) std::abort();
    if (gNumPlayers > kMaxSlots) std::abort();
    return 0;
}
