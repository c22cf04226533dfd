// The effect heap. Blocks are linked by their offsets from the heap's start (32 bits, as the
// header's three fields are), so a header is 12 bytes on every machine.
#include "SoundHeap.h"

#include <cstdio>
#include <cstring>
#include <memory>

#include "Debug.h"
#include "Drovak97.h"

namespace {

// Offset 0 is a real block, the first one, so zero cannot mark the end of a list.
constexpr uint32_t kNone = 0xFFFFFFFF;
// A walk that meets more blocks than can exist is walking a broken list.
constexpr uint32_t kMaxBlocks = kSfxHeapSize / kSfxBlockOverhead + 1;

// Once created, each byte of the heap belongs to one block, and each block is on one of these two
// lists. The two totals therefore add up to kSfxHeapSize, which the checks below rely on.
std::unique_ptr<uint8_t[]> gHeap;
uint32_t gFreeList = kNone;
uint32_t gUsedList = kNone;

// Copies byte by byte because blocks are not aligned: a request for 100 bytes makes a block of
// 113, so the next header starts at an odd offset.
uint32_t Field(uint32_t block, uint32_t field) {
    uint32_t value;
    std::memcpy(&value, gHeap.get() + block + field * 4, 4);
    return value;
}

void SetField(uint32_t block, uint32_t field, uint32_t value) {
    std::memcpy(gHeap.get() + block + field * 4, &value, 4);
}

uint32_t Size(uint32_t block) {
    return Field(block, 0);
}
uint32_t Next(uint32_t block) {
    return Field(block, 1);
}
uint32_t Prev(uint32_t block) {
    return Field(block, 2);
}
void SetSize(uint32_t block, uint32_t v) {
    SetField(block, 0, v);
}
void SetNext(uint32_t block, uint32_t v) {
    SetField(block, 1, v);
}
void SetPrev(uint32_t block, uint32_t v) {
    SetField(block, 2, v);
}

// The tag's place is derived from the size in the header, so the size must be final before the tag
// is written.
uint8_t& Tag(uint32_t block) {
    return gHeap[block + Size(block) - 1];
}

// Leaves the block's own links as they were; PushFront writes both anew when the block changes
// lists.
void Unlink(uint32_t& list, uint32_t block) {
    const uint32_t next = Next(block), prev = Prev(block);
    if (prev != kNone)
        SetNext(prev, next);
    else
        list = next;
    if (next != kNone) SetPrev(next, prev);
}

void PushFront(uint32_t& list, uint32_t block) {
    SetPrev(block, kNone);
    SetNext(block, list);
    if (list != kNone) SetPrev(list, block);
    list = block;
}

// The sum of a list's sizes; kNone for a list that cannot be right (looped, or a block outside
// the heap).
uint32_t ListTotal(uint32_t list) {
    // 64 bits, because a looped list can add up to 61539 blocks of as much as 800000 bytes before
    // the count stops it.
    uint64_t total = 0;
    uint32_t count = 0;
    for (uint32_t b = list; b != kNone; b = Next(b)) {
        // Tested before Size or Next touches the block, so that a bad link is never followed
        // outside the heap.
        if (b > kSfxHeapSize - kSfxBlockHeader || ++count > kMaxBlocks) return kNone;
        if (Size(b) < kSfxBlockHeader || Size(b) > kSfxHeapSize - b) return kNone;
        total += Size(b);
    }
    return total > kSfxHeapSize ? kNone : uint32_t(total);
}

bool SizesAddUp() {
    uint32_t left = 0, used = 0;
    SfxHeapTotals(&left, &used);
    return left != kNone && used != kNone && left + used == kSfxHeapSize;
}

// Searches the list instead of reading the block, so an offset that is no block start is turned
// down before anything there is taken for a header.
bool IsUsedBlock(uint32_t block) {
    uint32_t count = 0;
    for (uint32_t b = gUsedList; b != kNone && ++count <= kMaxBlocks; b = Next(b))
        if (b == block) return true;
    return false;
}

// Merges free neighbours into the block until none is left beside it.
void Coalesce(uint32_t block) {
    bool merged = true;
    while (merged) {
        merged = false;
        uint32_t count = 0;
        for (uint32_t f = gFreeList; f != kNone && ++count <= kMaxBlocks; f = Next(f)) {
            if (f == block) continue;
            // The lower neighbour absorbs the block and takes its place as the one being grown,
            // since the merged header is at the lower offset.
            if (f + Size(f) == block) {
                SetSize(f, Size(f) + Size(block));
                Unlink(gFreeList, block);
                block = f;
            } else if (block + Size(block) == f) {
                SetSize(block, Size(block) + Size(f));
                Unlink(gFreeList, f);
            } else {
                continue;
            }
            merged = true;
            break;
        }
    }
}

// Ends the game through ExitError when either list is broken or the sums differ.
void CheckHeap() {
    uint32_t left = 0, used = 0;
    SfxHeapTotals(&left, &used);
    if (left != kNone && used != kNone && left + used == kSfxHeapSize) return;
    DebugPrint("left = %d used = %d heap = %d \n", int(left), int(used), int(kSfxHeapSize));
    char text[64];
    std::snprintf(text, sizeof text, "Bad memmory with check %d \n", int(left + used));
    ExitError(text);
}

}  // namespace

bool CreateSfxHeap() {
    // Four bytes to spare beyond the last block, as the heap has always had.
    gHeap.reset(new (std::nothrow) uint8_t[kSfxHeapSize + 4]());
    if (!gHeap) return false;
    // The heap starts as one free block that covers all of it.
    gFreeList = 0;
    gUsedList = kNone;
    SetSize(0, kSfxHeapSize);
    SetNext(0, kNone);
    SetPrev(0, kNone);
    return true;
}

// Every address handed out earlier is dead after this.
void FreeSfxHeap() {
    gHeap.reset();
    gFreeList = gUsedList = kNone;
}

bool HasSfxHeap() {
    return gHeap != nullptr;
}

uint8_t* SfxHeapAlloc(uint32_t n) {
    // The upper limit, 799987, also keeps the addition below from wrapping round for a huge n.
    if (!gHeap || n == 0 || n > kSfxHeapSize - kSfxBlockOverhead) return nullptr;
    const uint32_t need = n + kSfxBlockOverhead;
    uint32_t best = kNone;
    uint32_t count = 0;
    // Takes the smallest block that fits; among equals the one nearest the front wins.
    for (uint32_t b = gFreeList; b != kNone && ++count <= kMaxBlocks; b = Next(b))
        if (Size(b) >= need && (best == kNone || Size(b) < Size(best))) best = b;
    if (best == kNone) return nullptr;
    Unlink(gFreeList, best);
    // The rest becomes a block of its own only when it can hold a header and a body.
    if (Size(best) >= n + 25) {
        // A request for 100 bytes from the untouched heap keeps 113 bytes at offset 0 and leaves a
        // free block at 113 of size 799887.
        const uint32_t rest = best + need;
        SetSize(rest, Size(best) - need);
        PushFront(gFreeList, rest);
        SetSize(best, need);
    }
    // Comes after the split, which may have moved the block's last byte.
    Tag(best) = kSfxTagUsed;
    PushFront(gUsedList, best);
    if (!SizesAddUp()) return nullptr;
    return gHeap.get() + best + kSfxBlockHeader;
}

void SfxHeapFree(void* p) {
    if (!gHeap || !p) return;
    const uint8_t* at = static_cast<const uint8_t*>(p);
    const uint8_t* base = gHeap.get();
    if (at < base + kSfxBlockHeader || at >= base + kSfxHeapSize) {
        DebugPrint("ERROR : corrupted mem block in free !!!\n");
        return;
    }
    const uint32_t block = uint32_t(at - base) - kSfxBlockHeader;
    // The list test comes first: Tag reads the header, which means something only for a known
    // block.
    if (!IsUsedBlock(block) || Tag(block) != kSfxTagUsed) {
        DebugPrint("ERROR : corrupted mem block in free !!!\n");
        return;
    }
    Tag(block) = kSfxTagFreed;
    Unlink(gUsedList, block);
    PushFront(gFreeList, block);
    Coalesce(block);
    CheckHeap();
}

// A request must be 13 bytes smaller than this to fit.
uint32_t SfxHeapLargestFree() {
    uint32_t largest = 0, count = 0;
    if (!gHeap) return 0;
    for (uint32_t b = gFreeList; b != kNone && ++count <= kMaxBlocks; b = Next(b))
        if (Size(b) > largest) largest = Size(b);
    return largest;
}

std::vector<SfxHeapBlock> SfxHeapBlocks(bool freeList) {
    std::vector<SfxHeapBlock> blocks;
    if (!gHeap) return blocks;
    uint32_t count = 0;
    for (uint32_t b = freeList ? gFreeList : gUsedList; b != kNone && ++count <= kMaxBlocks; b = Next(b))
        blocks.push_back({b, Size(b)});
    return blocks;
}

// Either pointer may be null. Without a heap the totals are 0, and a broken list gives 0xFFFFFFFF.
void SfxHeapTotals(uint32_t* freeTotal, uint32_t* usedTotal) {
    const bool have = gHeap != nullptr;
    if (freeTotal) *freeTotal = have ? ListTotal(gFreeList) : 0;
    if (usedTotal) *usedTotal = have ? ListTotal(gUsedList) : 0;
}
