// The libFuzzer entry of one fuzzer: the build names its body in
// BEAMSET_FUZZ_TARGET (FuzzBtm, FuzzMap, ...).
#include "fuzz/FuzzTargets.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    return BEAMSET_FUZZ_TARGET(data, size);
}
