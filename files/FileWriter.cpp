// Buffered writer; replaced files go through a temporary file and a rename.
#include "files/FileWriter.h"

#include <cstring>

#include "files/FileContext.h"
#include "files/HostPath.h"
#include "files/PlayerFiles.h"
#include "files/Text.h"
#include "platform/UserDir.h"

// Collects bytes in a 1,024-byte buffer and passes them on in blocks, either to the end of an
// existing file or to a temporary one that then takes the old file's place. Open works out the
// host paths and the mode, the Write methods all go through WriteBytes, and Close flushes and
// commits. A failed write raises a flag that stays up until the next successful Open, so Close
// gives the verdict on the whole file.
FileWriter::FileWriter(FileContext* owner) : owner(owner) {
    finalPath[0] = 0;
    tempPath[0] = 0;
}

FileWriter::~FileWriter() {
    Close();
}

bool FileWriter::Open(const char* name, bool append) {
    Close();
    if (!name) return false;
    // Names that PlayerFileName builds inside the player's directory start with a backslash, so
    // they must not get the base directory in front.
    bool absolute = name[0] == '\\' || (name[0] != 0 && name[1] == ':');
    const char* base = owner && !absolute ? owner->BaseDirectory() : "";
    if (TextLength(base) + TextLength(name) >= (int32_t)sizeof(finalPath)) return false;
    char path[sizeof(finalPath)];
    AppendText(CopyText(path, base), name);
    if (!ToHostPath(path, finalPath, (int32_t)sizeof(finalPath))) return false;

    char bare[sizeof finalPath];
    // Only the yes or no matters here; the bare name is dropped.
    playerFile = LegacyPlayerFileName(name, bare, (int32_t)sizeof bare) ? 1 : 0;
    // The player's directory appears with the first file written to it.
    if (playerFile && !PrepareUserDirectory()) {
        ReportUserDirectoryUnwritable();
        return false;
    }

    replacing = append ? 0 : 1;
    if (replacing) {
        AppendText(CopyText(tempPath, finalPath), ".tmp");
        file = std::fopen(tempPath, "wb");
    } else {
        file = std::fopen(finalPath, "ab");
    }
    if (!file) {
        if (playerFile) ReportUserDirectoryUnwritable();
        return false;
    }
    // The 1,024-byte buffer here is the only buffering: each flush reaches the
    // system as one block.
    std::setvbuf(file, nullptr, _IONBF, 0);
    open = 1;
    failed = 0;
    count = 0;
    return true;
}

// True means that the bytes were taken, not that they reached the file; only Close tells that.
bool FileWriter::WriteBytes(const void* source, int32_t n) {
    if (!open) return false;
    const uint8_t* in = (const uint8_t*)source;
    for (int32_t i = 0; i < n; i++) {
        buffer[count++] = in[i];
        if (count == kBufferSize) Flush();
    }
    return true;
}

bool FileWriter::WriteU8(uint8_t v) {
    return WriteBytes(&v, 1);
}

bool FileWriter::WriteU16(uint16_t v) {
    uint8_t b[2] = {(uint8_t)v, (uint8_t)(v >> 8)};
    return WriteBytes(b, 2);
}

bool FileWriter::WriteU32(uint32_t v) {
    uint8_t b[4] = {(uint8_t)v, (uint8_t)(v >> 8), (uint8_t)(v >> 16), (uint8_t)(v >> 24)};
    return WriteBytes(b, 4);
}

void FileWriter::Flush() {
    if (open && count > 0 && std::fwrite(buffer, 1, (size_t)count, file) != (size_t)count) failed = 1;
    // Reset after a failure too, so count stays below kBufferSize and WriteBytes cannot run past
    // the buffer.
    count = 0;
}

bool FileWriter::Close() {
    if (!open) return true;
    Flush();
    if (std::fflush(file) != 0) failed = 1;
    if (std::fclose(file) != 0) failed = 1;
    file = nullptr;
    open = 0;
    if (!replacing) return !failed;
    // The old file is replaced only by a complete new one.
    if (!failed && std::rename(tempPath, finalPath) != 0) failed = 1;
    if (failed) std::remove(tempPath);
    if (failed && playerFile) ReportUserDirectoryUnwritable();
    return !failed;
}
