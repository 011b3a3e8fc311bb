// The level checker alone, for the WebAssembly build run under node: the same
// World, Map, Structure and Train code as the page, so its dumps show whether
// the simulation stays bit-exact in the browser.
#include "tools/Tools.h"

int main(int argc, char** argv) {
    return ToolVerify(argc - 1, argv + 1);
}
