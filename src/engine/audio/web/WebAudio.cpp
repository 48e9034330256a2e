// Music through the page's Web Audio.
#include "engine/audio/web/WebAudio.h"

#include <emscripten/emscripten.h>

#include "engine/base/Log.h"

extern "C" {
// WebAudio.js
void duskfall_audio_play(const char* fullPath, int loop, int piece);
void duskfall_audio_stop();
// Read by isBackgroundMusicPlaying: 0 means the piece has not ended yet.
int duskfall_audio_ended(int piece);
void duskfall_audio_volume(int percent);
}

namespace engine {

namespace {
WebAudio* gAudio = nullptr;  // the one the page answers
}

WebAudio::WebAudio(PathResolver resolve) : resolve_(std::move(resolve)) {
    gAudio = this;
}

WebAudio::~WebAudio() {
    duskfall_audio_stop();
    // A WebAudio made later has already put itself here, and its pointer must survive this one's
    // end.
    if (gAudio == this) gAudio = nullptr;
}

void WebAudio::playBackgroundMusic(const std::string& file, bool loop) {
    stopBackgroundMusic();
    const std::string fullPath = resolve_ ? resolve_(file) : file;
    if (fullPath.empty()) {
        logOnce("ASSET", "missing music " + file);
        return;
    }
    current_ = file;
    loop_ = loop;
    playing_ = true;
    // The state is set and the number raised before the page is called, so a failure reported for
    // this piece finds both in place.
    duskfall_audio_play(fullPath.c_str(), loop ? 1 : 0, ++piece_);
}

void WebAudio::stopBackgroundMusic() {
    if (playing_) duskfall_audio_stop();
    current_.clear();
    playing_ = false;
}

bool WebAudio::isBackgroundMusicPlaying() const {
    // A one-shot piece stops by itself; a looped one plays until stopped.
    if (!playing_) return false;
    return loop_ || duskfall_audio_ended(piece_) == 0;
}

void WebAudio::setMusicVolume(int volume) {
    volume_ = volume < 0 ? 0 : volume > 100 ? 100 : volume;
    duskfall_audio_volume(volume_);
}

void WebAudio::decodeFailed(int piece) {
    // If piece 3 fails after piece 4 was started, 3 != 4 and the report is dropped. After a plain
    // stop the number still matches, so playing_ has to be checked too.
    if (piece != piece_ || !playing_) return;
    logOnce("ASSET", "cannot decode music " + current_);
    current_.clear();
    playing_ = false;
}

}  // namespace engine

// The page's script calls this by name; EMSCRIPTEN_KEEPALIVE stops the linker from dropping it as
// unused.
extern "C" EMSCRIPTEN_KEEPALIVE void duskfall_audio_failed(int piece) {
    if (engine::gAudio) engine::gAudio->decodeFailed(piece);
}
