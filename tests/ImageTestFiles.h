// Small file helpers for the picture tests: a private temporary directory and
// whole-file byte reads and writes.
#pragma once
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

class ImageTempDir {
public:
    ImageTempDir() {
        char pattern[] = "/tmp/beamset-images-XXXXXX";
        const char* made = mkdtemp(pattern);
        path = made ? made : "/tmp";
    }
    ~ImageTempDir() {
        std::string command = "rm -rf '" + path + "'";
        if (path != "/tmp") (void)std::system(command.c_str());
    }
    std::string File(const char* name) const { return path + "/" + name; }
    // Base directory in the game's form: ends in a separator.
    std::string Base() const { return path + "/"; }

    std::string path;
};

inline bool WriteFileBytes(const std::string& name, const std::vector<uint8_t>& bytes) {
    FILE* f = std::fopen(name.c_str(), "wb");
    if (!f) return false;
    size_t written = bytes.empty() ? 0 : std::fwrite(bytes.data(), 1, bytes.size(), f);
    std::fclose(f);
    return written == bytes.size();
}

inline std::vector<uint8_t> ReadFileBytes(const std::string& name) {
    std::vector<uint8_t> bytes;
    FILE* f = std::fopen(name.c_str(), "rb");
    if (!f) return bytes;
    int c;
    while ((c = std::fgetc(f)) != EOF) bytes.push_back((uint8_t)c);
    std::fclose(f);
    return bytes;
}

inline bool FileExists(const std::string& name) {
    FILE* f = std::fopen(name.c_str(), "rb");
    if (f) std::fclose(f);
    return f != nullptr;
}
