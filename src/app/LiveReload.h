// Live reload for story authors (--watch). Twice a second the data files of the location shown
// and the story's shared files (entries, scripts, questions, reactions, tips, evidence, people,
// places) are looked at; when one has changed, or when Ctrl+R is pressed, they are read again and
// the location is rebuilt where the hero stands, the player's stored values kept. A file that no
// longer reads is named on screen until it is mended, and its last good contents stay in use.
#pragma once

#include <cstdint>
#include <map>
#include <set>
#include <string>
#include <vector>

#include "engine/base/Ref.h"

namespace engine {
class EventListenerKeyboard;
}

class LiveReload {
public:
    static constexpr int kLookEveryFrames = 30;
    /// The name of the on-screen notice of files that do not read.
    static const char* const kNoticeName;

    /// Listens for Ctrl+R from now on.
    LiveReload();
    ~LiveReload();

    /// Once per frame, before its logic: looks at the files now and then, reloads when asked to.
    void tick();
    /// Reads the watched files again and rebuilds the location shown (Ctrl+R).
    void reload();
    /// The files looked at now, relative to the data folder.
    std::vector<std::string> watchedFiles() const;
    /// "FILE:LINE: reason" for each watched file that does not read now; "" when all do.
    const std::string& problems() const { return problems_; }

private:
    struct Stamp {
        int64_t changedNs = 0;
        int64_t size = -1;  // -1: missing
        bool operator!=(const Stamp& o) const { return changedNs != o.changedNs || size != o.size; }
    };
    /// Whether a file looked at before has changed since (files seen first are only noted).
    bool changed();
    void showProblems();

    engine::RefPtr<engine::EventListenerKeyboard> keys_;
    std::set<std::string> ctrlHeld_;
    bool asked_ = false;
    int frames_ = 0;
    std::map<std::string, Stamp> stamps_;
    std::string problems_;
};
