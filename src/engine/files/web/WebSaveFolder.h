// The save folder in a browser: a folder of the game's file system kept in the browser's storage
// (IndexedDB, through emscripten's IDBFS). WebSaveFolder.pre.js mounts it and reads it back from
// storage before the game starts, so the game finds its files where it left them; files are
// written to it as anywhere (atomically, by FileUtils) and then copied to storage by flush().
#pragma once

#include <functional>
#include <string>

namespace engine {

class WebSaveFolder {
public:
    /// The folder's path ("/saves" unless the page names another).
    static std::string path();
    /// False when the browser keeps nothing (storage is off or missing): saves then last only
    /// as long as the page.
    static bool isKept();
    /// Copies the folder to the browser's storage. Flushes run one at a time; one asked for while
    /// another runs follows it, so the last write always reaches storage.
    static void flush();

    /// Told after each flush: whether it reached storage, and why not.
    using Listener = std::function<void(bool ok, const std::string& problem)>;
    static void setListener(Listener listener);
    /// Called by WebSaveFolder.pre.js.
    static void flushed(bool ok, const std::string& problem);
};

}  // namespace engine
