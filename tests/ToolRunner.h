// Runs beamset-tools as the build made it, keeping what it printed.
#pragma once
#include <sys/wait.h>

#include <cstdio>
#include <cstdlib>
#include <string>
#include <unistd.h>

struct ToolRun {
    int status = -1;   // exit status, -1 when the tool did not exit normally
    std::string out;
    std::string err;
};

// A shell command's exit status, -1 when it did not exit normally.
inline int RunCommand(const std::string& command) {
    int status = std::system(command.c_str());
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

// Whether a program is on the PATH.
inline bool Installed(const char* tool) { return RunCommand(std::string("command -v ") + tool + " > /dev/null 2>&1") == 0; }

inline std::string ToolsBinary() { return std::string(BEAMSET_BINARY_DIR) + "/beamset-tools"; }

inline std::string Quoted(const std::string& s) { return "'" + s + "'"; }

inline std::string SlurpFile(const std::string& path) {
    std::string text;
    FILE* f = std::fopen(path.c_str(), "rb");
    if (!f) return text;
    char buffer[4096];
    size_t n;
    while ((n = std::fread(buffer, 1, sizeof buffer, f)) > 0) text.append(buffer, n);
    std::fclose(f);
    return text;
}

// arguments are passed to the shell as they stand: quote paths with Quoted.
inline ToolRun RunTool(const std::string& arguments) {
    char pattern[] = "/tmp/beamset-toolrun-XXXXXX";
    ToolRun run;
    const char* dir = mkdtemp(pattern);
    if (!dir) return run;
    std::string out = std::string(dir) + "/out", err = std::string(dir) + "/err";
    std::string command = Quoted(ToolsBinary()) + " " + arguments + " >" + Quoted(out) + " 2>" + Quoted(err);
    int status = std::system(command.c_str());
    run.status = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    run.out = SlurpFile(out);
    run.err = SlurpFile(err);
    std::remove(out.c_str());
    std::remove(err.c_str());
    rmdir(dir);
    return run;
}
