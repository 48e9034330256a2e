// The silent music backend: plays nothing and keeps what would play, for headless runs, tests and
// machines without a sound device. It reports the same is-playing state as the real backend.
#pragma once

#include <string>
#include <vector>

#include "engine/audio/Audio.h"

namespace engine {

class HeadlessAudio : public Audio {
public:
    /// One request the game made, in order: "play FILE loop", "play FILE once", "stop".
    struct Record {
        std::string action;  // "play" or "stop"
        std::string file;
        bool loop = false;
    };

    void playBackgroundMusic(const std::string& file, bool loop = true) override;
    void stopBackgroundMusic() override;
    bool isBackgroundMusicPlaying() const override { return playing_; }
    std::string getCurrentMusic() const override { return playing_ ? current_ : std::string(); }

    void setMusicVolume(int volume) override { volume_ = volume; }
    int getMusicVolume() const override { return volume_; }

    const std::vector<Record>& getHistory() const { return history_; }
    void clearHistory() { history_.clear(); }

private:
    std::string current_;
    bool playing_ = false;
    int volume_ = 100;
    std::vector<Record> history_;
};

}  // namespace engine
