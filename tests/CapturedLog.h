// A log file that keeps every line written to it, however many, for tests
// that check what the game logged.
#pragma once
#include <cstdint>
#include <string>

#include "base/Log.h"

class CapturedLog : public LogFile {
public:
    explicit CapturedLog(std::string* lines) : lines(lines) {}
    bool Open(const char*, bool) override { return true; }
    bool WriteBytes(const void* source, int32_t n) override {
        lines->append((const char*)source, (size_t)n);
        return true;
    }
    bool Close() override { return true; }
    std::string* lines;
};
