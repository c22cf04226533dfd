// The effect heap: one block of memory allocated once, from which the effect cache takes its
// wave images, so that playing an effect never calls the system allocator. Best fit, split
// when the rest can hold another block, coalesced on free, and checked after every free.
#pragma once

#include <cstdint>
#include <vector>

constexpr uint32_t kSfxHeapSize = 800000;
// Every block starts with a header (its size, the next and the previous block of its list) and
// a used block ends with a tag byte.
constexpr uint32_t kSfxBlockHeader = 12;
constexpr uint32_t kSfxBlockOverhead = kSfxBlockHeader + 1;
constexpr uint8_t kSfxTagUsed = 'w';
constexpr uint8_t kSfxTagFreed = 'f';

bool CreateSfxHeap();
void FreeSfxHeap();
bool HasSfxHeap();

// The address of n bytes (n above 0), or null when no free block fits.
uint8_t* SfxHeapAlloc(uint32_t n);
// Takes back a block that SfxHeapAlloc gave; a block that is not in use is traced and left be.
void SfxHeapFree(void* p);
// The size of the largest free block, header and tag included.
uint32_t SfxHeapLargestFree();

struct SfxHeapBlock {
    uint32_t offset;  // from the start of the heap
    uint32_t size;    // header and tag included
};
// A list's blocks, front first.
std::vector<SfxHeapBlock> SfxHeapBlocks(bool freeList);
// The sizes of all free and all used blocks; they add up to kSfxHeapSize in a sound heap.
void SfxHeapTotals(uint32_t* freeTotal, uint32_t* usedTotal);
