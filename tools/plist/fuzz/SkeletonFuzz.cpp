// libFuzzer entry for the skeleton target (see FuzzTargets.h); built and run by scripts/fuzz.
#include <cstdio>
#include <cstdlib>

#include "FuzzTargets.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    std::string problem = fuzz::skeleton(data, size);
    if (!problem.empty()) {
        std::fprintf(stderr, "skeleton: %s\n", problem.c_str());
        std::abort();
    }
    return 0;
}
