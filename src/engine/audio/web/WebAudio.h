// Background music in a browser: the page reads the file from the game's file system, decodes it
// with the browser's own decoders (Web Audio) and loops it. Browsers let a page make sound only
// after the player touched it, so music asked for before that starts with the first touch or key.
// is-playing changes at once on play and stop, as on the desktop; a file the browser cannot decode
// is reported once and reads as not playing from then on.
#pragma once

#include <functional>
#include <string>

#include "engine/audio/Audio.h"

namespace engine {

class WebAudio : public Audio {
public:
    /// Turns a file name into the full path to read, "" when it is missing (the game passes
    /// FileUtils::fullPathForFilename).
    using PathResolver = std::function<std::string(const std::string& file)>;

    explicit WebAudio(PathResolver resolve);
    ~WebAudio() override;

    void playBackgroundMusic(const std::string& file, bool loop = true) override;
    void stopBackgroundMusic() override;
    bool isBackgroundMusicPlaying() const override;
    std::string getCurrentMusic() const override {
        return isBackgroundMusicPlaying() ? current_ : std::string();
    }
    /// 0 to 100, through a gain node that every piece plays through.
    void setMusicVolume(int volume) override;
    int getMusicVolume() const override { return volume_; }

    /// Called by WebAudio.js when the browser could not decode the piece with this number.
    void decodeFailed(int piece);

private:
    PathResolver resolve_;
    std::string current_;
    int piece_ = 0;  // numbers each play, so a late answer about an older piece is ignored
    bool playing_ = false;
    bool loop_ = true;
    int volume_ = 100;
};

}  // namespace engine
