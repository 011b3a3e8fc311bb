// beamset-tools wad: packs a directory tree into an archive in Wad.dat layout.
#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <string>
#include <system_error>
#include <vector>

#include "tools/Tools.h"

namespace fs = std::filesystem;

namespace {
// Longest name the game can ask for (its name buffers hold 256 bytes).
const size_t kLongestName = 255;

// One file to pack, filled in by ListFiles and used twice by WriteArchive, first for the directory
// and then for the data.
struct PackedFile {
    std::string name;   // relative to DIR, with backslashes
    fs::path path;
    // Size when the file was listed. The directory entry and the later copy both rely on it.
    uint32_t size;
};

void PrintUsage(FILE* to) {
    std::fprintf(to,
                 "usage: beamset-tools wad OUT.dat DIR\n"
                 "Packs every regular file under DIR (recursively, sorted by relative path)\n"
                 "into the archive OUT.dat. Each entry is named by its path relative to DIR\n"
                 "with backslashes, as the game asks for it. OUT.dat is written whole or\n"
                 "not at all.\n");
}

// Writes the low byte first whatever the host's byte order: 123456 (0x0001E240) becomes 40 E2 01
// 00.
bool PutU32(FILE* f, uint32_t v) {
    uint8_t b[4] = {(uint8_t)v, (uint8_t)(v >> 8), (uint8_t)(v >> 16), (uint8_t)(v >> 24)};
    return std::fwrite(b, 1, 4, f) == 4;
}

// Lists the files under dir; false with a message on the first problem.
bool ListFiles(const fs::path& dir, const fs::path& out, std::vector<PackedFile>& files) {
    std::error_code ec;
    if (!fs::is_directory(dir, ec)) {
        std::fprintf(stderr, "beamset-tools wad: '%s' is not a readable directory\n", dir.c_str());
        return false;
    }
    fs::recursive_directory_iterator it(dir, ec), end;
    if (ec) {
        std::fprintf(stderr, "beamset-tools wad: cannot read '%s': %s\n", dir.c_str(), ec.message().c_str());
        return false;
    }
    // The error_code form of increment does not throw. A failed step ends the loop, and the test
    // after the loop tells that from a normal end.
    for (; it != end; it.increment(ec)) {
        if (ec) break;
        // Folders get no entry of their own, so an empty folder leaves no trace in the archive.
        if (!it->is_regular_file(ec)) continue;
        // An old archive inside the tree it packs is not packed into itself.
        std::error_code sameEc;
        // Uses its own error code because the comparison fails whenever OUT.dat does not exist
        // yet, which must not count as a listing error.
        if (fs::equivalent(it->path(), out, sameEc)) continue;
        // With DIR data, the file data/gfx/a.btm is named gfx\a.btm.
        std::string name = it->path().lexically_relative(dir).generic_string();
        std::replace(name.begin(), name.end(), '/', '\\');
        uintmax_t size = it->file_size(ec);
        if (ec || size > INT32_MAX) {
            std::fprintf(stderr, "beamset-tools wad: cannot pack '%s'\n", it->path().c_str());
            return false;
        }
        if (name.size() > kLongestName) {
            std::fprintf(stderr, "beamset-tools wad: name longer than %zu bytes: '%s'\n", kLongestName,
                         name.c_str());
            return false;
        }
        files.push_back({name, it->path(), (uint32_t)size});
    }
    if (ec) {
        std::fprintf(stderr, "beamset-tools wad: cannot read '%s': %s\n", dir.c_str(), ec.message().c_str());
        return false;
    }
    // Directory iteration has no fixed order; sorting makes the same tree give the same archive.
    // The names already hold backslashes, which sort after capital letters, so aZ comes before
    // a\b.
    std::sort(files.begin(), files.end(),
              [](const PackedFile& a, const PackedFile& b) { return a.name < b.name; });
    return true;
}

// Writes the whole archive to f; false with a message on the first problem.
bool WriteArchive(FILE* f, const std::vector<PackedFile>& files) {
    // Four bytes for the count, then per file three 32-bit fields, the name with its zero, and the
    // contents. One 10-byte file named a.txt gives 4 + 12 + 6 + 10 = 32. The limit also keeps the
    // 32-bit offsets below from wrapping.
    uint64_t total = 4;
    for (const PackedFile& p : files) total += 12 + p.name.size() + 1 + p.size;
    if (total > INT32_MAX) {
        std::fprintf(stderr, "beamset-tools wad: archive would exceed 2 GB\n");
        return false;
    }
    bool ok = PutU32(f, (uint32_t)files.size());
    // Relative to the first data byte, after the directory. Files of 10, 20 and 5 bytes get the
    // offsets 0, 10 and 30.
    uint32_t offset = 0;
    for (const PackedFile& p : files) {
        // The stored length includes the terminating zero, which is written with the name.
        ok = ok && PutU32(f, (uint32_t)p.name.size() + 1);
        ok = ok && std::fwrite(p.name.c_str(), 1, p.name.size() + 1, f) == p.name.size() + 1;
        ok = ok && PutU32(f, p.size) && PutU32(f, offset);
        offset += p.size;
    }
    if (!ok) {
        std::fprintf(stderr, "beamset-tools wad: write failed\n");
        return false;
    }
    std::vector<uint8_t> chunk(1 << 16);
    // The contents must follow in the same order as the directory entries, because the offsets
    // were computed by adding up sizes in that order.
    for (const PackedFile& p : files) {
        FILE* in = std::fopen(p.path.c_str(), "rb");
        if (!in) {
            std::fprintf(stderr, "beamset-tools wad: cannot read '%s'\n", p.path.c_str());
            return false;
        }
        // Copies no more than the listed size, so a file that has grown is cut there and the later
        // offsets still hold.
        uint32_t left = p.size;
        while (ok && left > 0) {
            // A file of 70000 bytes is copied as 65536 and then 4464 bytes.
            size_t want = std::min<size_t>(left, chunk.size());
            size_t got = std::fread(chunk.data(), 1, want, in);
            // A file that shrank since it was listed would break the offsets.
            ok = got == want && std::fwrite(chunk.data(), 1, got, f) == got;
            left -= (uint32_t)got;
        }
        std::fclose(in);
        if (!ok) {
            std::fprintf(stderr, "beamset-tools wad: cannot pack '%s' (changed or write failed)\n",
                         p.path.c_str());
            return false;
        }
    }
    return true;
}
}

int ToolWad(int argc, char** argv) {
    if (WantsHelp(argc, argv)) {
        PrintUsage(stdout);
        return 0;
    }
    if (argc != 2) {
        PrintUsage(stderr);
        return 2;
    }
    fs::path out = argv[0];
    fs::path dir = argv[1];
    std::vector<PackedFile> files;
    // Listing comes before the temporary file is created, so this run cannot pick up its own
    // half-written output when OUT.dat lies inside DIR.
    if (!ListFiles(dir, out, files)) return 2;

    // Placed beside the target so that the rename stays within one folder. An old archive keeps
    // its contents until the new one is complete.
    std::string temp = out.string() + ".tmp";
    FILE* f = std::fopen(temp.c_str(), "wb");
    if (!f) {
        std::fprintf(stderr, "beamset-tools wad: cannot write '%s'\n", out.c_str());
        return 2;
    }
    bool ok = WriteArchive(f, files);
    // The file is closed in either case; the ok test only avoids a second message when
    // WriteArchive has already printed one.
    if (std::fclose(f) != 0 && ok) {
        std::fprintf(stderr, "beamset-tools wad: write failed\n");
        ok = false;
    }
    if (ok && std::rename(temp.c_str(), out.c_str()) != 0) {
        std::fprintf(stderr, "beamset-tools wad: cannot write '%s'\n", out.c_str());
        ok = false;
    }
    if (!ok) {
        // Reached after a failed write, close or rename, so no temporary file is left lying about.
        std::remove(temp.c_str());
        return 2;
    }
    return 0;
}
