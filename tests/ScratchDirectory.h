// A temporary directory for file tests, removed with everything in it.
#pragma once
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include <gtest/gtest.h>

// Gives a file test its own directory under /tmp, created when the object is constructed and
// removed with its contents when it is destroyed. Names given to Write, Read and Exists are joined
// to that root with a forward slash, while GameDirectory spells the same place with backslashes.
// Bytes builds binary contents in memory through chained calls, and its vector can be passed
// straight to Write.
class ScratchDirectory {
public:
    ScratchDirectory() {
        // mkdtemp fills in the X's in place, so this must be a writable array.
        char pattern[] = "/tmp/beamset-files-XXXXXX";
        const char* made = mkdtemp(pattern);
        EXPECT_NE(made, nullptr);
        if (made) root = made;
    }
    ~ScratchDirectory() {
        std::error_code ec;
        if (!root.empty()) std::filesystem::remove_all(root, ec);
    }

    // Host path of a file inside the directory ("" names the directory).
    std::string Path(const std::string& name = "") const { return name.empty() ? root : root + "/" + name; }
    // The directory in the game's form: backslashes, ending in one.
    std::string GameDirectory() const {
        // For example, /tmp/beamset-files-ab12cd becomes \tmp\beamset-files-ab12cd\.
        std::string s = root + "\\";
        for (char& c : s) c = c == '/' ? '\\' : c;
        return s;
    }

    void Write(const std::string& name, const std::vector<uint8_t>& bytes) const {
        std::filesystem::path p = Path(name);
        // A name may hold subdirectories, such as "a/b.bin"; fopen would fail without them.
        std::filesystem::create_directories(p.parent_path());
        FILE* f = std::fopen(p.c_str(), "wb");
        ASSERT_NE(f, nullptr) << p;
        if (!bytes.empty()) std::fwrite(bytes.data(), 1, bytes.size(), f);
        std::fclose(f);
    }
    void Write(const std::string& name, const std::string& text) const {
        Write(name, std::vector<uint8_t>(text.begin(), text.end()));
    }
    std::vector<uint8_t> Read(const std::string& name) const {
        std::vector<uint8_t> out;
        FILE* f = std::fopen(Path(name).c_str(), "rb");
        // A file that can't be opened reads as empty; Exists tells it from an empty one.
        if (!f) return out;
        int c;
        while ((c = std::fgetc(f)) != EOF) out.push_back((uint8_t)c);
        std::fclose(f);
        return out;
    }
    std::string ReadText(const std::string& name) const {
        std::vector<uint8_t> b = Read(name);
        return std::string(b.begin(), b.end());
    }
    bool Exists(const std::string& name) const { return std::filesystem::exists(Path(name)); }

private:
    std::string root;
};

// Little-endian byte builder for hand-made files.
struct Bytes {
    std::vector<uint8_t> v;
    Bytes& S32(int32_t x) {
        // Lowest byte first: 0x01020304 is stored as 04 03 02 01.
        for (int i = 0; i < 4; i++) v.push_back((uint8_t)((uint32_t)x >> (8 * i)));
        return *this;
    }
    Bytes& S64(int64_t x) {
        for (int i = 0; i < 8; i++) v.push_back((uint8_t)((uint64_t)x >> (8 * i)));
        return *this;
    }
    Bytes& Text(const std::string& s, bool withNul = true) {
        v.insert(v.end(), s.begin(), s.end());
        if (withNul) v.push_back(0);
        return *this;
    }
    Bytes& Fill(size_t n, uint8_t b) {
        v.insert(v.end(), n, b);
        return *this;
    }
};
