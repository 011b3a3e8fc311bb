// beamset-tools unwad: copies the files packed in an archive back out, for the
// build steps that work on one kind of packed file (the browser's music).
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <string>
#include <system_error>
#include <vector>

#include "files/WadArchive.h"
#include "tools/Tools.h"

namespace fs = std::filesystem;

namespace {
// Copies packed files out of an archive into a folder tree. ToolUnwad walks the entries in archive
// order; each one passes the suffix filter, then the name check, then has its backslashes turned
// into slashes before CopyOut moves its bytes. The first refused name or failed copy ends the run,
// and files written before that stay in place. A path is printed only after its file has been
// closed without error, so the printed list matches what was written.
void PrintUsage(FILE* to) {
    std::fprintf(to,
                 "usage: beamset-tools unwad ARCHIVE OUTDIR [SUFFIX]\n"
                 "Writes every file packed in ARCHIVE (a Wad.dat) under OUTDIR, its name's\n"
                 "backslashes turned into folders. With SUFFIX (\".mod\"), only the files\n"
                 "whose names end in it, compared without case. Prints each path written.\n");
}

// Folds only the letters A to Z, so MUSIC\A.MOD matches .mod. A suffix of length zero matches
// every name.
bool EndsWith(const std::string& name, const char* suffix) {
    size_t n = std::strlen(suffix);
    // Without this test the unsigned subtraction in the loop would wrap for a name shorter than
    // the suffix.
    if (name.size() < n) return false;
    for (size_t i = 0; i < n; i++) {
        char a = name[name.size() - n + i], b = suffix[i];
        if (a >= 'A' && a <= 'Z') a = (char)(a - 'A' + 'a');
        if (b >= 'A' && b <= 'Z') b = (char)(b - 'A' + 'a');
        if (a != b) return false;
    }
    return true;
}

// Names come from the archive: none may climb out of OUTDIR.
bool SafeName(const std::string& name) {
    if (name.empty() || name[0] == '\\' || name[0] == '/') return false;
    size_t start = 0;
    while (start <= name.size()) {
        size_t end = name.find_first_of("\\/", start);
        if (end == std::string::npos) end = name.size();
        std::string part = name.substr(start, end - start);
        if (part.empty() || part == "." || part == "..") return false;
        start = end + 1;
    }
    return true;
}

bool CopyOut(FILE* archive, int64_t at, int32_t size, const fs::path& to) {
    std::vector<uint8_t> bytes((size_t)size);
    if (std::fseek(archive, (long)at, SEEK_SET) != 0) return false;
    // The read is finished before the output is created, so an archive that ends too early leaves
    // no partial file behind.
    if (size > 0 && std::fread(bytes.data(), 1, bytes.size(), archive) != bytes.size()) return false;
    std::error_code ec;
    // The error code is not examined: if the folder could not be made, the fopen below fails and
    // reports it.
    fs::create_directories(to.parent_path(), ec);
    FILE* out = std::fopen(to.c_str(), "wb");
    if (!out) return false;
    bool ok = size == 0 || std::fwrite(bytes.data(), 1, bytes.size(), out) == bytes.size();
    return std::fclose(out) == 0 && ok;
}
}  // namespace

int ToolUnwad(int argc, char** argv) {
    if (WantsHelp(argc, argv)) {
        PrintUsage(stdout);
        return 0;
    }
    if (argc != 2 && argc != 3) {
        PrintUsage(stderr);
        return 2;
    }
    const char* suffix = argc == 3 ? argv[2] : "";
    WadArchive archive(nullptr, argv[0]);
    if (!archive.File()) {
        std::fprintf(stderr, "beamset-tools unwad: cannot read '%s'\n", argv[0]);
        return 2;
    }
    if (archive.EntryCount() == 0) {
        // An empty archive and a damaged one read alike; neither has anything to give.
        std::fprintf(stderr, "beamset-tools unwad: '%s' holds no files (empty or damaged)\n", argv[0]);
        return 2;
    }
    for (int32_t i = 0; i < archive.EntryCount(); i++) {
        const WadEntry& e = archive.Entry(i);
        std::string name = e.name;
        // The filter runs before the name check, so an unacceptable name stops the run only if it
        // was selected.
        if (!EndsWith(name, suffix)) continue;
        if (!SafeName(name)) {
            std::fprintf(stderr, "beamset-tools unwad: refusing the packed name '%s'\n", name.c_str());
            return 2;
        }
        for (char& c : name) {
            if (c == '\\') c = '/';
        }
        // Joining with an absolute path would discard OUTDIR, which is one reason a leading slash
        // is refused above.
        fs::path to = fs::path(argv[1]) / name;
        // Entry offsets count from the start of the data area, not of the file. The cast makes the
        // sum 64 bits wide.
        if (!CopyOut(archive.File(), (int64_t)archive.DataStart() + e.offset, e.size, to)) {
            std::fprintf(stderr, "beamset-tools unwad: cannot write '%s'\n", to.c_str());
            return 1;
        }
        std::printf("%s\n", to.c_str());
    }
    return 0;
}
