// SDL_mixer music backend.
#include "engine/audio/sdl/SdlAudio.h"

#include <SDL.h>

#include "engine/base/Log.h"
#include "engine/files/FileUtils.h"

namespace engine {

// Plays at most one piece of music through SDL_mixer and keeps its own record of what was asked
// for. The constructor settles once whether there is a device; without one the music calls are
// skipped, but file, loop and playing state are still kept, so the answers go on working. Playing
// begins by stopping, which frees the piece loaded before.
SdlAudio::SdlAudio() {
    if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) {
        logLine("AUDIO", std::string("no audio subsystem, running silent: ") + SDL_GetError());
        return;
    }
    Mix_Init(MIX_INIT_MP3 | MIX_INIT_OGG);
    if (Mix_OpenAudio(44100, MIX_DEFAULT_FORMAT, 2, 2048) != 0) {
        logLine("AUDIO", std::string("no sound device, running silent: ") + Mix_GetError());
        return;
    }
    deviceOpen_ = true;
}

SdlAudio::~SdlAudio() {
    if (deviceOpen_) {
        // The music is halted and freed while the mixer is still open, since closing it shuts down
        // what the piece depends on.
        Mix_HaltMusic();
        if (music_) Mix_FreeMusic(music_);
        Mix_CloseAudio();
    }
    Mix_Quit();
}

void SdlAudio::playBackgroundMusic(const std::string& file, bool loop) {
    stopBackgroundMusic();
    std::string fullPath = FileUtils::getInstance()->fullPathForFilename(file);
    if (fullPath.empty()) {
        logOnce("ASSET", "missing music " + file);
        return;
    }
    if (deviceOpen_) {
        music_ = Mix_LoadMUS(fullPath.c_str());
        if (!music_) {
            logOnce("ASSET", "cannot read music " + file + ": " + Mix_GetError());
            return;
        }
        // SDL_mixer takes a play count here: -1 repeats without end, 1 plays once.
        if (Mix_PlayMusic(music_, loop ? -1 : 1) != 0) {
            logOnce("AUDIO", "cannot play " + file + ": " + Mix_GetError());
            Mix_FreeMusic(music_);
            music_ = nullptr;
            return;
        }
    }
    current_ = file;
    loop_ = loop;
    playing_ = true;
}

void SdlAudio::stopBackgroundMusic() {
    if (deviceOpen_) {
        Mix_HaltMusic();
        if (music_) Mix_FreeMusic(music_);
    }
    music_ = nullptr;
    current_.clear();
    playing_ = false;
}

void SdlAudio::setMusicVolume(int volume) {
    volume_ = volume < 0 ? 0 : volume > 100 ? 100 : volume;
    // Scaled in whole numbers to the mixer's range of 0 to 128: volume 50 gives 50 * 128 / 100 =
    // 64.
    if (deviceOpen_) Mix_VolumeMusic(volume_ * MIX_MAX_VOLUME / 100);
}

bool SdlAudio::isBackgroundMusicPlaying() const {
    // A one-shot piece stops by itself; a looped one plays until stopped.
    if (!playing_) return false;
    // Without a device there is no end to ask for, so a one-shot piece then reads as playing until
    // stopped.
    if (deviceOpen_ && !loop_) return Mix_PlayingMusic() != 0;
    return true;
}

}  // namespace engine
