// Buffered reader over a loose file or an entry of the archive.
#include "files/FileReader.h"

#include <climits>
#include <cstring>

#include "files/FileContext.h"
#include "files/HostPath.h"
#include "files/PlayerFiles.h"
#include "files/Text.h"
#include "files/WadArchive.h"

namespace {
const int32_t kPathSize = 256;

bool IsAbsoluteName(const char* name) {
    return name[0] == '\\' || (name[0] != 0 && name[1] == ':');
}

// base + name into a 256-byte path; false when it does not fit.
bool JoinPath(const char* base, const char* name, char* path) {
    int32_t baseLength = TextLength(base);
    if (baseLength + TextLength(name) >= kPathSize) return false;
    AppendText(CopyText(path, base), name);
    return true;
}
}

FileReader::FileReader(FileContext* owner) : owner(owner) {
    buffer = (uint8_t*)HeapAlloc(kBufferSize);
    position = 0;
}

FileReader::~FileReader() {
    Close();
    HeapFree(buffer);
}

bool FileReader::Open(const char* name, bool archiveAllowed) {
    Close();
    if (!buffer || !name || TextLength(name) >= kPathSize) return false;

    char path[kPathSize];
    if (IsAbsoluteName(name)) {
        CopyText(path, name);
    } else {
        WadArchive* archive = owner ? owner->Archive() : nullptr;
        if (archive && archiveAllowed && archive->File()) {
            const WadEntry* entry = archive->Find(name);
            if (entry) {
                inArchive = 1;
                archiveFile = archive->File();
                archiveOffset = archive->DataStart() + entry->offset;
                size = remaining = entry->size;
                Refill();
                return true;
            }
        }
        if (!JoinPath(owner ? owner->BaseDirectory() : "", name, path)) return false;
    }

    if (owner) owner->Log(path);

    char hostPath[kPathSize];
    if (!ToHostPath(path, hostPath, kPathSize)) return false;
    file = std::fopen(hostPath, "rb");
    if (!file) {
        // A player file an older build kept in the base directory is still read.
        char legacy[kPathSize];
        return LegacyPlayerFileName(name, legacy, kPathSize) && Open(legacy, archiveAllowed);
    }

    long length = -1;
    if (std::fseek(file, 0, SEEK_END) == 0) length = std::ftell(file);
    if (length < 0 || length > INT32_MAX || std::fseek(file, 0, SEEK_SET) != 0) {
        std::fclose(file);
        file = nullptr;
        return false;
    }
    open = 1;
    size = remaining = (int32_t)length;
    Refill();
    return true;
}

void FileReader::Close() {
    if (file) std::fclose(file);
    file = nullptr;
    open = 0;
    inArchive = 0;
    archiveFile = nullptr;
    archiveOffset = 0;
    size = remaining = chunkLength = position = 0;
}

void FileReader::Refill() {
    chunkLength = remaining < kBufferSize ? remaining : kBufferSize;
    if (chunkLength < 0) chunkLength = 0;
    size_t got = 0;
    if (buffer && chunkLength > 0) {
        if (inArchive) {
            // The archive file is shared by every entry reader: seek each time.
            if (archiveFile && std::fseek(archiveFile, archiveOffset, SEEK_SET) == 0)
                got = std::fread(buffer, 1, (size_t)chunkLength, archiveFile);
            archiveOffset += chunkLength;
        } else if (file) {
            got = std::fread(buffer, 1, (size_t)chunkLength, file);
        }
    }
    // A short read (file shrunk, read error) hands out zeros, never stale bytes.
    if (buffer) std::memset(buffer + got, 0, (size_t)(kBufferSize - (int32_t)got));
    remaining -= chunkLength;
    position = 0;
}

// As n calls of ReadU8, a buffer's worth at a time.
bool FileReader::ReadBytes(void* destination, int32_t n) {
    uint8_t* out = (uint8_t*)destination;
    while (n > 0) {
        if (position >= kBufferSize) Refill();
        int32_t take = kBufferSize - position < n ? kBufferSize - position : n;
        int32_t real = buffer && position < chunkLength ? chunkLength - position : 0;
        if (real > take) real = take;
        if (real > 0) std::memcpy(out, buffer + position, (size_t)real);
        std::memset(out + real, 0, (size_t)(take - real));
        out += take;
        position += take;
        n -= take;
    }
    return true;
}

uint8_t FileReader::ReadU8() {
    if (position >= kBufferSize) Refill();
    // Past the end of the data the position still advances, as designed, but
    // the bytes handed out are zeros.
    uint8_t b = (buffer && position < chunkLength) ? buffer[position] : 0;
    position++;
    return b;
}

uint16_t FileReader::ReadU16() {
    if (buffer && position + 2 <= chunkLength) {
        const uint8_t* b = buffer + position;
        position += 2;
        return (uint16_t)(b[0] | (b[1] << 8));
    }
    uint16_t lo = ReadU8();
    uint16_t hi = ReadU8();
    return (uint16_t)(lo | (hi << 8));
}

int32_t FileReader::ReadS32() {
    if (buffer && position + 4 <= chunkLength) {
        const uint8_t* b = buffer + position;
        position += 4;
        return (int32_t)(b[0] | (b[1] << 8) | (b[2] << 16) | ((uint32_t)b[3] << 24));
    }
    uint32_t v = ReadU8();
    v |= (uint32_t)ReadU8() << 8;
    v |= (uint32_t)ReadU8() << 16;
    v |= (uint32_t)ReadU8() << 24;
    return (int32_t)v;
}

void FileReader::Seek(int32_t offset) {
    if (!open || inArchive) return;
    // An offset outside the file (from a damaged file) lands at the end.
    if (offset < 0 || offset > size) offset = size;
    std::fseek(file, offset, SEEK_SET);
    remaining = size - offset;
    // A full chunk "consumed" keeps BytesLeft right until the next read refills.
    chunkLength = kBufferSize;
    position = kBufferSize;
}

void FileReader::ReadLine(char* destination, int32_t destinationSize) {
    if (destinationSize <= 0) return;
    destination[0] = 0;
    // Skip to the first printable character; bytes 0x80 and above count as
    // negative and are skipped too, as designed.
    int8_t c = 0;
    for (;;) {
        if (BytesLeft() <= 0) return;
        c = (int8_t)ReadU8();
        if (c >= 0x21) break;
    }
    int32_t n = 0;
    if (n < destinationSize - 1) destination[n++] = (char)c;
    while (BytesLeft() > 0) {
        c = (int8_t)ReadU8();
        if (c == '\n' || c == '\r') break;
        // An over-long line is cut; the rest of it is still consumed.
        if (n < destinationSize - 1) destination[n++] = (char)c;
    }
    destination[n] = 0;
}

int32_t FileReader::ReadDecimal() {
    uint8_t c = 0;
    for (;;) {
        if (BytesLeft() <= 0) return 0;
        c = ReadU8();
        if (c == '-' || (c >= '0' && c <= '9')) break;
    }
    bool negative = c == '-';
    // Unsigned arithmetic: an over-long number wraps instead of overflowing.
    uint32_t value = negative ? 0u : (uint32_t)(c - '0');
    while (BytesLeft() > 0) {
        c = ReadU8();
        if (c < '0' || c > '9') break;
        value = value * 10u + (uint32_t)(c - '0');
    }
    return negative ? (int32_t)(0u - value) : (int32_t)value;
}
