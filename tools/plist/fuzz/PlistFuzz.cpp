// libFuzzer target for the property-list reader: any bytes must parse or be refused without a
// crash, and whatever parses must write out and read back to the same document.
// Built and run by scripts/fuzz, not by ctest.
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>

#include "engine/files/Plist.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    engine::DataValue value;
    engine::PlistError error;
    if (!engine::Plist::parse(reinterpret_cast<const char*>(data), size, &value, &error)) {
        if (error.message.empty()) {
            std::fprintf(stderr, "refused without a reason\n");
            std::abort();
        }
        return 0;
    }
    std::string once = engine::Plist::serialize(value);
    engine::DataValue again;
    if (!engine::Plist::parse(once, &again, &error)) {
        std::fprintf(stderr, "our own output does not parse: %d: %s\n%s\n", error.line, error.message.c_str(),
                     once.c_str());
        std::abort();
    }
    std::string twice = engine::Plist::serialize(again);
    if (once != twice) {
        std::fprintf(stderr, "the round trip changed the document:\n%s\n---\n%s\n", once.c_str(), twice.c_str());
        std::abort();
    }
    return 0;
}
