// Where the player's files live, and the copy of older builds' files.
#include "files/PlayerFiles.h"

#include "files/FileReader.h"
#include "files/FileWriter.h"
#include "files/HostPath.h"
#include "files/Text.h"
#include "platform/UserDir.h"

namespace {
// Builds the names of the player's files and copies older files into the player's directory.
// PlayerFileName puts that directory, in backslash form, before a bare name, and
// LegacyPlayerFileName takes it off again; both get it from PlayerPrefix and so agree on its form.
// With no directory set, names stay bare and the file streams add their base directory.
// MigratePlayerFiles goes through the data directory with CopyIfMissing as the callback.
const int32_t kPathSize = 256;

// The player's directory in the game's form, ending in a backslash.
bool PlayerPrefix(char* out, int32_t outSize) {
    const char* dir = UserDirectory();
    int32_t n = TextLength(dir);
    // The 2 covers the closing backslash and the NUL: /data/me has 8 characters and needs 10 bytes
    // as \data\me\.
    if (n == 0 || n + 2 > outSize) return false;
    for (int32_t i = 0; i < n; i++) out[i] = dir[i] == '/' ? '\\' : dir[i];
    out[n] = '\\';
    out[n + 1] = 0;
    return true;
}

bool EndsWith(const char* text, const char* tail) {
    int32_t n = TextLength(text), m = TextLength(tail);
    return n >= m && TextEqual(text + n - m, tail);
}

bool IsMigrated(const char* name) {
    if (TextEqual(name, "options.dat")) return true;
    for (int32_t slot = 1; slot <= 4; slot++) {
        char saved[16];
        CopyText(saved, "SavedGame");
        FormatDecimal(saved + TextLength(saved), slot);
        if (TextEqual(name, saved)) return true;
    }
    return EndsWith(name, ".grd") && TextLength(name) > 4;
}

}  // namespace

bool PlayerFileExists(FileContext* files, const char* name) {
    char path[kPathSize];
    if (!PlayerFileName(name, path, kPathSize)) return false;
    FileReader reader(files);
    // Open falls back to the bare name in the base directory, so a file still kept there counts as
    // present.
    bool present = reader.Open(path, false);
    reader.Close();
    return present;
}

namespace {
void CopyIfMissing(const char* name, void* dataDirectory) {
    if (!IsMigrated(name)) return;
    char target[kPathSize];
    if (!PlayerFileName(name, target, kPathSize)) return;
    FileReader existing(nullptr);
    if (existing.Open(target, false)) return;
    char source[kPathSize];
    int32_t dirLength = TextLength((const char*)dataDirectory);
    if (dirLength + 1 + TextLength(name) >= kPathSize) return;
    AppendText(AppendText(CopyText(source, (const char*)dataDirectory), "/"), name);
    // No owner, because source already holds its directory and a path starting with a forward
    // slash would get a base directory in front.
    FileReader reader(nullptr);
    if (!reader.Open(source, false)) return;
    FileWriter writer(nullptr);
    if (!writer.Open(target, false)) return;
    uint8_t chunk[512];
    while (reader.BytesLeft() > 0) {
        // BytesLeft drops by n each round: 1,300 bytes go as 512, 512 and 276.
        int32_t n = reader.BytesLeft() < (int32_t)sizeof chunk ? reader.BytesLeft() : (int32_t)sizeof chunk;
        reader.ReadBytes(chunk, n);
        writer.WriteBytes(chunk, n);
    }
    writer.Close();
}
}

bool PlayerFileName(const char* name, char* out, int32_t outSize) {
    if (!out || outSize <= 0) return false;
    out[0] = 0;
    if (!name) return false;
    char prefix[kPathSize] = {};
    // An unset directory just leaves the prefix empty, but one too long must fail, or the bare
    // name would point to another place.
    if (UserDirectory()[0] && !PlayerPrefix(prefix, kPathSize)) return false;
    if (TextLength(prefix) + TextLength(name) >= outSize) return false;
    AppendText(CopyText(out, prefix), name);
    return true;
}

bool PlayerFileHostPath(const char* name, char* out, int32_t outSize) {
    char gameName[kPathSize];
    return PlayerFileName(name, gameName, kPathSize) && ToHostPath(gameName, out, outSize);
}

bool LegacyPlayerFileName(const char* playerName, char* out, int32_t outSize) {
    char prefix[kPathSize];
    if (!playerName || !out || outSize <= 0 || !PlayerPrefix(prefix, kPathSize)) return false;
    int32_t n = TextLength(prefix);
    for (int32_t i = 0; i < n; i++) {
        // A name shorter than the prefix fails here at its NUL, so nothing beyond it is read.
        if (playerName[i] != prefix[i]) return false;
    }
    const char* rest = playerName + n;
    if (!*rest || TextLength(rest) >= outSize) return false;
    CopyText(out, rest);
    return true;
}

void MigratePlayerFiles(const char* dataDirectory) {
    if (!dataDirectory || !UserDirectory()[0]) return;
    ForEachFileIn(dataDirectory, CopyIfMissing, (void*)dataDirectory);
}
