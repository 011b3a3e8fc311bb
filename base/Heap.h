// The program's own heap: one fixed block, first-fit, with address-ordered
// free and used lists so that releases can be checked and the block walked.
#pragma once
#include <cstddef>
#include <cstdint>

class Heap {
public:
    static constexpr uint32_t kProgramHeapSize = 3072000;

    // Chunk header as laid out at the start of every chunk. On the desktop the
    // link is a 32-bit byte offset from the block start (kNone when empty), so
    // the header keeps its designed 8 bytes on a 64-bit host.
    struct Chunk {
        uint32_t size;
        uint32_t next;
    };
    static constexpr uint32_t kNone = 0xFFFFFFFFu;
    static constexpr uint32_t kPoisonSize = 0xFFFFFFFFu;
    static constexpr uint32_t kPoisonNext = 0xDEADDEADu;

    // Obtains the block from the system allocator; the whole block is one free chunk.
    bool Create(uint32_t size);
    // Returns the block to the system; everything still allocated is dropped with it.
    void Destroy();

    // Zero-byte requests stop the program. Returns nullptr when nothing fits.
    void* Allocate(size_t n);
    void* AllocateCleared(size_t n);
    // Stops the program when p was not handed out or was already released.
    void Release(void* p);
    // Stops the program when the two lists do not tile the block.
    void CheckIntegrity() const;

    uint32_t BytesInUse() const { return bytesInUse; }
    uint32_t HighWaterMark() const { return highWater; }
    // Starts the mark again from the bytes in use now, to measure one phase.
    void ResetHighWaterMark() { highWater = bytesInUse; }
    uint32_t BlockSize() const { return blockSize; }
    bool Contains(const void* p) const;

    // Introspection for tests and reports.
    const Chunk* FirstFree() const { return ChunkAt(freeList); }
    const Chunk* FirstUsed() const { return ChunkAt(usedList); }
    const Chunk* NextOf(const Chunk* c) const { return ChunkAt(c->next); }
    uint32_t OffsetOf(const void* p) const { return (uint32_t)((const uint8_t*)p - block); }

private:
    Chunk* ChunkAt(uint32_t offset) const {
        return offset == kNone ? nullptr : (Chunk*)(block + offset);
    }
    [[noreturn]] static void Fatal(const char* why);

    uint8_t* block = nullptr;
    uint32_t blockSize = 0;
    uint32_t freeList = kNone;
    uint32_t usedList = kNone;
    uint32_t bytesInUse = 0;
    uint32_t highWater = 0;
};

// The one program-wide heap, created before main runs.
Heap& ProgramHeap();

// Raw zero-filled buffers for game code. Requests are rounded up to 8 bytes so
// that every chunk, and so every payload, stays 8-byte aligned on the desktop.
void* HeapAlloc(size_t n);
void HeapFree(void* p);   // nullptr is ignored

// Common base of every game object: instances come from the program heap,
// zero-filled; a failed allocation yields nullptr (no exceptions).
struct HeapObject {
    static void* operator new(size_t n) noexcept { return HeapAlloc(n); }
    static void* operator new[](size_t n) noexcept { return HeapAlloc(n); }
    static void operator delete(void* p) noexcept { HeapFree(p); }
    static void operator delete[](void* p) noexcept { HeapFree(p); }
};
