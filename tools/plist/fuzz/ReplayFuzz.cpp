// libFuzzer entry for the replay target (see FuzzTargets.h); built and run by scripts/fuzz.
#include <cstdio>
#include <cstdlib>

#include "FuzzTargets.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    std::string problem = fuzz::replay(data, size);
    if (!problem.empty()) {
        std::fprintf(stderr, "replay: %s\n", problem.c_str());
        std::abort();
    }
    return 0;
}
