// The libFuzzer entry of one target of FuzzTargets.h, chosen by FUZZ_TARGET when built (one
// program per target, fuzz_<target>); built and run by scripts/fuzz.
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "FuzzTargets.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    static const fuzz::Target* target = [] {
        for (const fuzz::Target& t : fuzz::targets())
            if (std::strcmp(t.name, FUZZ_TARGET) == 0) return &t;
        std::fprintf(stderr, "no fuzz target %s\n", FUZZ_TARGET);
        std::abort();
    }();
    const std::string problem = target->check(data, size);
    if (!problem.empty()) {
        std::fprintf(stderr, "%s: %s\n", target->name, problem.c_str());
        std::abort();
    }
    return 0;
}
