// First-fit heap over one block; see Heap.h.
#include "base/Heap.h"

#include <cstdio>
#include <cstdlib>
#include <cstring>

// g++ says AddressSanitizer is on with __SANITIZE_ADDRESS__, clang (the fuzzers) with __has_feature.
#if defined(__SANITIZE_ADDRESS__)
#define BEAMSET_HEAP_ASAN 1
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
#define BEAMSET_HEAP_ASAN 1
#endif
#endif
#ifdef BEAMSET_HEAP_ASAN
#include <sanitizer/asan_interface.h>
#endif

namespace {
const uint32_t kHeader = 8;
// A free chunk is split only when more than this many bytes would be left over, header included,
// so no sliver too small to be useful enters the free list.
const uint32_t kSplitSlack = 28;
const int32_t kLargestChunk = 0xA00000;

// AddressSanitizer sees the block as one malloc'd buffer; telling it which
// payloads are free lets it catch a use after release or a write past the end
// of a chunk into free space inside the block. Chunk headers stay readable
// (the lists and CheckIntegrity walk them). No effect in other builds.
void HideFreeBytes(const uint8_t* p, uint32_t n) {
#ifdef BEAMSET_HEAP_ASAN
    ASAN_POISON_MEMORY_REGION(p, n);
#else
    (void)p;
    (void)n;
#endif
}

void ShowBytes(const uint8_t* p, uint32_t n) {
#ifdef BEAMSET_HEAP_ASAN
    ASAN_UNPOISON_MEMORY_REGION(p, n);
#else
    (void)p;
    (void)n;
#endif
}
}  // namespace

void Heap::Fatal(const char* why) {
    std::fprintf(stderr, "heap: %s\n", why);
    std::fflush(stderr);
    std::abort();
}

// size has to be at least the 8-byte header, or the payload size below would wrap. An earlier
// block must be destroyed first, as its pointer is overwritten here.
bool Heap::Create(uint32_t size) {
    block = (uint8_t*)std::malloc(size);
    if (!block) return false;
    blockSize = size;
    Chunk* whole = (Chunk*)block;
    whole->size = size;
    whole->next = kNone;
    freeList = 0;
    usedList = kNone;
    bytesInUse = 0;
    highWater = 0;
    HideFreeBytes(block + kHeader, size - kHeader);
    CheckIntegrity();
    return true;
}

void Heap::Destroy() {
    // Lifts the marks on free payloads before the block goes back to the system allocator, so that
    // none outlive the heap's use of it.
    if (block) ShowBytes(block, blockSize);
    std::free(block);
    block = nullptr;
    blockSize = 0;
    freeList = usedList = kNone;
    bytesInUse = highWater = 0;
}

bool Heap::Contains(const void* p) const {
    return block && (const uint8_t*)p >= block && (const uint8_t*)p < block + blockSize;
}

void* Heap::Allocate(size_t n) {
    if (n == 0) Fatal("zero-byte allocation");
    // Tested on the full size_t before the cast below, which would cut a request over 4 GiB down
    // to a small one.
    if (!block || n > blockSize) return nullptr;
    // Rounds up to 4 bytes and adds the header: 10 bytes give 12 + 8 = 20.
    uint32_t need = (((uint32_t)n + 3u) & ~3u) + kHeader;

    uint32_t prev = kNone;
    uint32_t at = freeList;
    while (at != kNone && ChunkAt(at)->size < need) {
        prev = at;
        at = ChunkAt(at)->next;
    }
    if (at == kNone) return nullptr;

    Chunk* chunk = ChunkAt(at);
    uint32_t replacement;
    // With need 20, a chunk of 100 bytes splits into 20 and 80; one of 48 is handed out whole,
    // since 48 is not more than 20 + 28.
    if (chunk->size > need + kSplitSlack) {
        uint32_t restAt = at + need;
        // The new header falls in bytes still hidden as free payload, so they are shown before it
        // is written.
        ShowBytes(block + restAt, kHeader);
        Chunk* rest = ChunkAt(restAt);
        rest->size = chunk->size - need;
        rest->next = chunk->next;
        chunk->size = need;
        replacement = restAt;
    } else {
        replacement = chunk->next;
    }
    // The remainder lies between the old chunk and the next free one, so putting it in the old
    // chunk's place keeps the free list in address order.
    if (prev == kNone) freeList = replacement;
    else ChunkAt(prev)->next = replacement;

    // Used list stays in address order; no merging there.
    uint32_t usedPrev = kNone;
    uint32_t cursor = usedList;
    while (cursor != kNone && cursor < at) {
        usedPrev = cursor;
        cursor = ChunkAt(cursor)->next;
    }
    chunk->next = cursor;
    if (usedPrev == kNone) usedList = at;
    else ChunkAt(usedPrev)->next = at;

    // Counts the whole chunk, with header, rounding and any unsplit remainder, so the total
    // exceeds what callers asked for.
    bytesInUse += chunk->size;
    if (bytesInUse > highWater) highWater = bytesInUse;
    ShowBytes(block + at + kHeader, chunk->size - kHeader);
    return block + at + kHeader;
}

void* Heap::AllocateCleared(size_t n) {
    void* p = Allocate(n);
    if (p) std::memset(p, 0, n);
    return p;
}

void Heap::Release(void* p) {
    // An address inside the first header is refused too: for block + 4 the subtraction below would
    // wrap to offset 0xFFFFFFFC.
    if (!Contains(p) || (uint8_t*)p < block + kHeader) Fatal("release of an address the heap did not hand out");
    uint32_t at = (uint32_t)((uint8_t*)p - block) - kHeader;

    uint32_t usedPrev = kNone;
    uint32_t cursor = usedList;
    // The offset must be the exact start of a used chunk, so a second release or a pointer into
    // the middle of a payload ends with cursor at kNone.
    while (cursor != kNone && cursor != at) {
        usedPrev = cursor;
        cursor = ChunkAt(cursor)->next;
    }
    if (cursor == kNone) Fatal("release of an address the heap did not hand out or already took back");
    Chunk* chunk = ChunkAt(at);
    if (usedPrev == kNone) usedList = chunk->next;
    else ChunkAt(usedPrev)->next = chunk->next;
    bytesInUse -= chunk->size;
    HideFreeBytes(block + at + kHeader, chunk->size - kHeader);

    uint32_t freePrev = kNone;
    uint32_t freeNext = freeList;
    while (freeNext != kNone && freeNext < at) {
        freePrev = freeNext;
        freeNext = ChunkAt(freeNext)->next;
    }

    uint32_t merged = at;
    // Joins a free neighbour that ends here: one at 0 of 40 bytes and this one at 40 of 24 bytes
    // become 64 bytes at 0. The header left inside is overwritten with the poison values.
    if (freePrev != kNone && freePrev + ChunkAt(freePrev)->size == at) {
        ChunkAt(freePrev)->size += chunk->size;
        chunk->size = kPoisonSize;
        chunk->next = kPoisonNext;
        merged = freePrev;
    } else {
        chunk->next = freeNext;
        if (freePrev == kNone) freeList = at;
        else ChunkAt(freePrev)->next = at;
    }

    // Also runs after a merge to the left, so a chunk released between two free ones joins both:
    // the 64 bytes at 0 then take in a free chunk at 64.
    Chunk* grown = ChunkAt(merged);
    if (freeNext != kNone && merged + grown->size == freeNext) {
        Chunk* absorbed = ChunkAt(freeNext);
        grown->size += absorbed->size;
        grown->next = absorbed->next;
        absorbed->size = kPoisonSize;
        absorbed->next = kPoisonNext;
    } else {
        grown->next = freeNext;
    }
}

void Heap::CheckIntegrity() const {
    for (uint32_t at = freeList; at != kNone; at = ChunkAt(at)->next) {
        if (at >= blockSize || (int32_t)ChunkAt(at)->size > kLargestChunk) Fatal("free chunk out of range");
    }
    for (uint32_t at = usedList; at != kNone; at = ChunkAt(at)->next) {
        if (at >= blockSize || (int32_t)ChunkAt(at)->size > kLargestChunk) Fatal("used chunk out of range");
    }

    // Walk both lists together in address order; each chunk must end where
    // the next chunk of either list begins.
    uint32_t f = freeList;
    uint32_t u = usedList;
    // kNone is the largest 32-bit value, so an empty list compares as lying after every chunk and
    // the other list's head is taken.
    uint32_t first = (f < u) ? f : u;
    if (block && first != 0) Fatal("chunks do not start at the block");
    while (f != kNone || u != kNone) {
        if (f == u) Fatal("chunk in both lists");
        uint32_t taken, sameList, otherList;
        if (u == kNone || (f != kNone && f < u)) {
            taken = f;
            f = ChunkAt(f)->next;
            sameList = f;
            otherList = u;
        } else {
            taken = u;
            u = ChunkAt(u)->next;
            sameList = u;
            otherList = f;
        }
        uint32_t end = taken + ChunkAt(taken)->size;
        if (sameList == kNone && otherList == kNone) {
            if (end != blockSize) Fatal("last chunk does not end the block");
            continue;
        }
        if (end != sameList && end != otherList) Fatal("chunks do not tile the block");
    }
}

// ---- the program-wide heap ----

namespace {
struct ProgramHeapHolder {
    Heap heap;
    ProgramHeapHolder() {
        if (!heap.Create(Heap::kProgramHeapSize)) {
            std::fprintf(stderr, "heap: the system cannot supply %u bytes\n", Heap::kProgramHeapSize);
            std::abort();
        }
    }
    ~ProgramHeapHolder() { heap.Destroy(); }
};
}

// Forces creation during static initialisation, before the entry point.
[[maybe_unused]] static Heap& gProgramHeapAtStart = ProgramHeap();

Heap& ProgramHeap() {
    // Constructed on first use, so objects built during static initialisation
    // of other files find it ready; released at exit.
    static ProgramHeapHolder holder;
    return holder.heap;
}

void* HeapAlloc(size_t n) {
    // Allocate stops the program on zero bytes, so an empty request becomes the smallest real one.
    if (n == 0) n = 1;
    // 13 bytes become 16, and with the header a 24-byte chunk. Chunk sizes that are multiples of 8
    // keep the next header and payload aligned as well.
    return ProgramHeap().AllocateCleared((n + 7) & ~(size_t)7);
}

void HeapFree(void* p) {
    if (p) ProgramHeap().Release(p);
}
