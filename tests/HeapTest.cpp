// The program heap: sizes, splitting, merging, poison, fatal misuse, integrity.
#include <gtest/gtest.h>

#include <cstring>
#include <random>
#include <vector>

#include "base/Heap.h"

namespace {

// Checks the heap through its addresses, chunk headers and free list. SetUp gives each HeapTest a
// private block of 3072000 bytes, tiled without gaps by chunks whose 8-byte header sits just
// before the payload; tests step back over it to read the size. Because placement is first fit
// from a fresh block, tests can predict exact offsets. Misuse stops the process, so it is checked
// in death tests, while the ProgramHeapTest cases use the shared heap behind new instead.
class HeapTest : public ::testing::Test {
protected:
    void SetUp() override { ASSERT_TRUE(heap.Create(Heap::kProgramHeapSize)); }
    void TearDown() override { heap.Destroy(); }

    uint32_t ChunkSizeOf(void* payload) {
        return ((Heap::Chunk*)((uint8_t*)payload - 8))->size;
    }
    int FreeChunkCount() {
        int n = 0;
        for (const Heap::Chunk* c = heap.FirstFree(); c; c = heap.NextOf(c)) n++;
        return n;
    }

    Heap heap;
};

TEST_F(HeapTest, RequestsRoundToFourBytesPlusHeader) {
    struct Case { size_t request; uint32_t chunk; };
    // Round up to 4, then add the 8-byte header: 5 becomes 8 + 8 = 16, 9 becomes 12 + 8 = 20.
    const Case cases[] = {{1, 12}, {4, 12}, {5, 16}, {8, 16}, {9, 20}, {100, 108}};
    for (const Case& c : cases) {
        void* p = heap.Allocate(c.request);
        ASSERT_NE(p, nullptr);
        EXPECT_EQ(ChunkSizeOf(p), c.chunk) << "request " << c.request;
        EXPECT_EQ(((uintptr_t)p) % 4, 0u);
    }
    heap.CheckIntegrity();
}

TEST_F(HeapTest, FirstAllocationSplitsTheWholeBlock) {
    void* p = heap.Allocate(100);
    EXPECT_EQ(heap.OffsetOf(p), 8u);
    EXPECT_EQ(ChunkSizeOf(p), 108u);
    const Heap::Chunk* rest = heap.FirstFree();
    ASSERT_NE(rest, nullptr);
    EXPECT_EQ(heap.OffsetOf(rest), 108u);
    // This is 3072000 - 108; headers count as used, so BytesInUse is 108 for a 100-byte request.
    EXPECT_EQ(rest->size, 3071892u);
    EXPECT_EQ(heap.NextOf(rest), nullptr);
    EXPECT_EQ(heap.BytesInUse(), 108u);
}

TEST_F(HeapTest, SplitsOnlyWhenMoreThanTwentyEightBytesWouldRemain) {
    // Carve a hole of a chosen size between two used chunks, then ask for
    // need = 16 bytes (an 8-byte request) from it.
    for (uint32_t hole : {16u + 28u, 16u + 32u}) {
        heap.Destroy();
        ASSERT_TRUE(heap.Create(Heap::kProgramHeapSize));
        void* a = heap.Allocate(hole - 8);
        // Stays in use so the released hole cannot merge with the free rest of the block.
        void* fence = heap.Allocate(4);
        ASSERT_EQ(ChunkSizeOf(a), hole);
        heap.Release(a);
        void* b = heap.Allocate(8);
        ASSERT_EQ(b, a);
        // 44 - 16 leaves 28, not enough for a chunk of its own; 48 - 16 leaves 32, which becomes
        // one.
        if (hole == 16 + 28) {
            EXPECT_EQ(ChunkSizeOf(b), hole) << "handed out whole";
        } else {
            EXPECT_EQ(ChunkSizeOf(b), 16u);
            const Heap::Chunk* sliver = heap.FirstFree();
            EXPECT_EQ(heap.OffsetOf(sliver), 16u);
            EXPECT_EQ(sliver->size, 32u);
        }
        heap.CheckIntegrity();
        (void)fence;
    }
}

TEST_F(HeapTest, ReleasingNeighboursInAnyOrderMergesAndPoisons) {
    void* a = heap.Allocate(20);
    void* b = heap.Allocate(20);
    void* c = heap.Allocate(20);
    void* fence = heap.Allocate(20);
    // Taken before the releases: once merged, these headers lie inside a's chunk and the free list
    // no longer leads to them.
    Heap::Chunk* hb = (Heap::Chunk*)((uint8_t*)b - 8);
    Heap::Chunk* hc = (Heap::Chunk*)((uint8_t*)c - 8);

    heap.Release(a);
    heap.Release(c);
    EXPECT_EQ(FreeChunkCount(), 3);  // a, c and the rest of the block
    heap.Release(b);
    heap.CheckIntegrity();

    const Heap::Chunk* first = heap.FirstFree();
    EXPECT_EQ(heap.OffsetOf(first), 0u);
    EXPECT_EQ(first->size, 3u * 28u);
    EXPECT_EQ(hb->size, Heap::kPoisonSize);
    EXPECT_EQ(hb->next, Heap::kPoisonNext);
    EXPECT_EQ(hc->size, Heap::kPoisonSize);
    EXPECT_EQ(hc->next, Heap::kPoisonNext);
    (void)fence;
}

TEST_F(HeapTest, FirstFitTakesTheLowestHoleThatIsLargeEnough) {
    void* small = heap.Allocate(8);
    void* f1 = heap.Allocate(8);
    void* big = heap.Allocate(200);
    void* f2 = heap.Allocate(8);
    heap.Release(small);
    heap.Release(big);
    // Needs 108 bytes, so the lower 16-byte hole is passed over.
    EXPECT_EQ(heap.Allocate(100), big);
    EXPECT_EQ(heap.Allocate(4), small);
    (void)f1; (void)f2;
}

TEST_F(HeapTest, ExhaustionReturnsNothing) {
    EXPECT_EQ(heap.Allocate(Heap::kProgramHeapSize), nullptr);
    void* all = heap.Allocate(Heap::kProgramHeapSize - 8);
    ASSERT_NE(all, nullptr);
    EXPECT_EQ(heap.Allocate(1), nullptr);
    heap.Release(all);
    EXPECT_NE(heap.Allocate(1), nullptr);
}

TEST_F(HeapTest, AllocateClearedZeroesReusedMemory) {
    uint8_t* p = (uint8_t*)heap.Allocate(64);
    // Makes the bytes non-zero first, or memory that was still zero would let the test pass.
    std::memset(p, 0xAB, 64);
    heap.Release(p);
    uint8_t* q = (uint8_t*)heap.AllocateCleared(64);
    ASSERT_EQ(q, p);
    for (int i = 0; i < 64; i++) ASSERT_EQ(q[i], 0) << i;
}

TEST_F(HeapTest, RandomWorkloadKeepsTheBlockTiledAndReleasesToOneChunk) {
    std::mt19937 rng(1234);
    std::vector<void*> live;
    for (int step = 0; step < 4000; step++) {
        // About two steps in three allocate, so the live set grows; the fixed seed repeats the
        // same sequence each run.
        if (live.empty() || rng() % 3 != 0) {
            void* p = heap.Allocate(1 + rng() % 3000);
            if (p) live.push_back(p);
        } else {
            size_t i = rng() % live.size();
            heap.Release(live[i]);
            live.erase(live.begin() + i);
        }
        if (step % 97 == 0) heap.CheckIntegrity();
    }
    uint32_t peak = heap.HighWaterMark();
    EXPECT_GE(peak, heap.BytesInUse());
    for (void* p : live) heap.Release(p);
    heap.CheckIntegrity();
    EXPECT_EQ(heap.FirstUsed(), nullptr);
    EXPECT_EQ(FreeChunkCount(), 1);
    EXPECT_EQ(heap.FirstFree()->size, Heap::kProgramHeapSize);
    EXPECT_EQ(heap.BytesInUse(), 0u);
    // The mark records the peak and does not fall as chunks are released.
    EXPECT_EQ(heap.HighWaterMark(), peak);
}

using HeapDeathTest = HeapTest;

// EXPECT_DEATH runs its statement in a child process, so the parent's heap stays intact from one
// check to the next.
TEST_F(HeapDeathTest, MisuseStopsTheProgram) {
    EXPECT_DEATH(heap.Allocate(0), "zero-byte");
    void* p = heap.Allocate(10);
    heap.Release(p);
    EXPECT_DEATH(heap.Release(p), "did not hand out");
    int onStack = 0;
    EXPECT_DEATH(heap.Release(&onStack), "did not hand out");
    void* q = heap.Allocate(10);
    EXPECT_DEATH(heap.Release((uint8_t*)q + 4), "did not hand out");
}

TEST_F(HeapDeathTest, BrokenChainFailsTheIntegrityWalk) {
    void* p = heap.Allocate(10);
    ((Heap::Chunk*)((uint8_t*)p - 8))->size = 24;  // no longer ends where the free chunk starts
    // A 10-byte request makes a 20-byte chunk; claiming 24 overlaps the next by 4.
    EXPECT_DEATH(heap.CheckIntegrity(), "tile");
}

// No field has an initialiser, so plain new leaves them as the heap handed them over.
struct Thing : HeapObject {
    int32_t a;
    double b;
    void* c;
};

TEST(ProgramHeapTest, GameObjectsComeZeroFilledAndAlignedFromTheHeap) {
    Heap& heap = ProgramHeap();
    // The program heap is shared, so usage is compared with this, not with 0.
    uint32_t before = heap.BytesInUse();
    Thing* t = new Thing;
    ASSERT_NE(t, nullptr);
    EXPECT_TRUE(heap.Contains(t));
    EXPECT_EQ(((uintptr_t)t) % 8, 0u);
    EXPECT_EQ(t->a, 0);
    EXPECT_EQ(t->b, 0.0);
    EXPECT_EQ(t->c, nullptr);
    EXPECT_GT(heap.BytesInUse(), before);
    delete t;
    EXPECT_EQ(heap.BytesInUse(), before);

    void* raw = HeapAlloc(13);
    EXPECT_EQ(((uintptr_t)raw) % 8, 0u);
    HeapFree(raw);
    HeapFree(nullptr);
    heap.CheckIntegrity();
}

TEST(ProgramHeapTest, FailedObjectAllocationYieldsNull) {
    // As large as the whole block, so with a header it can never fit; new then gives null instead
    // of throwing.
    struct Huge : HeapObject { uint8_t bytes[Heap::kProgramHeapSize]; };
    Huge* h = new Huge;
    EXPECT_EQ(h, nullptr);
}

#if defined(__SANITIZE_ADDRESS__)
// AddressSanitizer sees the block as one buffer; the heap tells it which
// payloads are free, so a write through a pointer kept after its release, or
// a read of a free chunk, stops the program. A new allocation opens it again.
TEST_F(HeapTest, UnderAddressSanitizerAReleasedPayloadCannotBeTouched) {
    // Volatile keeps the compiler from dropping accesses whose results go unused.
    volatile uint8_t* kept = (uint8_t*)heap.Allocate(64);
    heap.Release((void*)kept);
    EXPECT_DEATH(kept[8] = 1, "use-after-poison");
    EXPECT_DEATH((void)kept[100], "use-after-poison");   // the free rest of the block beyond it
    volatile uint8_t* again = (uint8_t*)heap.Allocate(64);
    again[8] = 1;
    EXPECT_EQ(again[8], 1);
}
#endif

}  // namespace
