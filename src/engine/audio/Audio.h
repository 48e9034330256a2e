// Background music: one file looped, stop, is-playing. SDL_mixer in the window build; the
// headless backend records what would play. is-playing changes at once on play and stop.
#pragma once

#include <string>

namespace engine {

class Audio {
public:
    virtual ~Audio() = default;
    /// `file` is found through the search path. A file that cannot be loaded plays nothing and
    /// leaves is-playing false (reported once).
    virtual void playBackgroundMusic(const std::string& file, bool loop = true) = 0;
    virtual void stopBackgroundMusic() = 0;
    virtual bool isBackgroundMusicPlaying() const = 0;
    /// The file playing ("" when none).
    virtual std::string getCurrentMusic() const = 0;
    /// The music's loudness, 0 (silent) to 100 (full, the default); kept across pieces.
    virtual void setMusicVolume(int volume) = 0;
    virtual int getMusicVolume() const = 0;
};

}  // namespace engine
