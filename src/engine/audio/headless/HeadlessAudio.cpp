// Silent music backend.
#include "engine/audio/headless/HeadlessAudio.h"

#include "engine/base/Log.h"
#include "engine/files/FileUtils.h"

namespace engine {

void HeadlessAudio::playBackgroundMusic(const std::string& file, bool loop) {
    history_.push_back(Record{"play", file, loop});
    // Like the real backend: a new request replaces what plays, and a file that cannot be found
    // leaves nothing playing. Without a decoder a one-shot piece never ends here.
    playing_ = false;
    current_.clear();
    if (FileUtils::getInstance()->fullPathForFilename(file).empty()) {
        logOnce("ASSET", "missing music " + file);
        return;
    }
    current_ = file;
    playing_ = true;
}

void HeadlessAudio::stopBackgroundMusic() {
    history_.push_back(Record{"stop", "", false});
    playing_ = false;
    current_.clear();
}

}  // namespace engine
