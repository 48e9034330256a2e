// Save-folder flushes and their answers.
#include "engine/files/web/WebSaveFolder.h"

#include <emscripten/emscripten.h>

#include <cstdint>
#include <cstdlib>

#include "engine/base/Log.h"

namespace engine {

namespace {
// Holds the program's one listener in a function-local static, built on first use. It starts
// empty, which is why flushed() tests it before calling.
WebSaveFolder::Listener& listener() {
    static WebSaveFolder::Listener instance;
    return instance;
}
}  // namespace

std::string WebSaveFolder::path() {
    // The page's string, copied into the wasm heap (wasm pointers are 32 bits).
    char* folder = reinterpret_cast<char*>(
        static_cast<uintptr_t>(EM_ASM_INT({ return allocateUTF8(Module['duskfallSaves'].folder); })));
    std::string result = folder ? folder : "/saves";
    // allocateUTF8 allocates with malloc, so the copy is freed here, after its text has gone into
    // `result`.
    std::free(folder);
    return result;
}

bool WebSaveFolder::isKept() {
    return EM_ASM_INT({ return Module['duskfallSaves'].kept ? 1 : 0; }) != 0;
}

void WebSaveFolder::flush() {
    // Gives no result here; the outcome arrives through flushed().
    EM_ASM({ Module['duskfallSaves'].flush(); });
}

void WebSaveFolder::setListener(Listener l) {
    listener() = std::move(l);
}

void WebSaveFolder::flushed(bool ok, const std::string& problem) {
    if (!ok) logLine("SAVE", "the browser did not keep the saves: " + problem);
    if (listener()) listener()(ok, problem);
}

}  // namespace engine

// C linkage keeps the name unmangled for JavaScript, and KEEPALIVE stops the linker from dropping
// it. A null `problem` becomes "".
extern "C" EMSCRIPTEN_KEEPALIVE void duskfall_saves_flushed(int ok, const char* problem) {
    engine::WebSaveFolder::flushed(ok != 0, problem ? problem : "");
}
