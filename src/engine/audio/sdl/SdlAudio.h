// Background music through SDL_mixer. When no sound device can be opened the backend runs silent
// and answers exactly as the headless one does, so the game behaves the same with or without sound.
#pragma once

#include <SDL_mixer.h>

#include <string>

#include "engine/audio/Audio.h"

namespace engine {

class SdlAudio : public Audio {
public:
    SdlAudio();
    ~SdlAudio() override;

    void playBackgroundMusic(const std::string& file, bool loop = true) override;
    void stopBackgroundMusic() override;
    bool isBackgroundMusicPlaying() const override;
    std::string getCurrentMusic() const override {
        return isBackgroundMusicPlaying() ? current_ : std::string();
    }
    void setMusicVolume(int volume) override;
    int getMusicVolume() const override { return volume_; }
    bool hasDevice() const { return deviceOpen_; }

private:
    bool deviceOpen_ = false;
    Mix_Music* music_ = nullptr;
    std::string current_;
    bool playing_ = false;
    bool loop_ = true;
    int volume_ = 100;
};

}  // namespace engine
