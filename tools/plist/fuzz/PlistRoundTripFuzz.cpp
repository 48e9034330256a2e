// libFuzzer entry for the plist_roundtrip target (see FuzzTargets.h); built and run by scripts/fuzz.
#include <cstdio>
#include <cstdlib>

#include "FuzzTargets.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    std::string problem = fuzz::plistRoundTrip(data, size);
    if (!problem.empty()) {
        std::fprintf(stderr, "plist_roundtrip: %s\n", problem.c_str());
        std::abort();
    }
    return 0;
}
