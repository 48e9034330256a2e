// The player's settings, kept in the global values beside the language ("lau", "lan") and the
// music switch ("msc"), each under a key of its own, and stored the moment they change. A
// setting absent from an older save folder reads as its default, which is how the game played
// before it had the setting.
#pragma once

#include <string>

class Settings {
public:
    /// The typewriter's pace.
    enum TextSpeed { SPEED_SLOW = 0, SPEED_NORMAL = 1, SPEED_FAST = 2, SPEED_INSTANT = 3 };
    /// Lines going on by themselves: off, or after a delay that grows with the line's length.
    enum AutoAdvance { AUTO_OFF = 0, AUTO_SHORT = 1, AUTO_NORMAL = 2, AUTO_LONG = 3 };

    // Keys of the global values.
    static constexpr const char* kVolume = "vol";      // music volume, 0 to 100
    static constexpr const char* kTextSpeed = "txs";   // TextSpeed
    static constexpr const char* kAuto = "aut";        // AutoAdvance
    static constexpr const char* kFullScreen = "fsc";  // 1: the window fills the screen
    static constexpr const char* kSpeech = "spk";      // 1: the game reads aloud
    static constexpr const char* kSkipAll = "ska";     // 1: skipping goes on through unread lines

    /// The range of every stored setting; a stored value outside reads as the nearest end.
    struct Range {
        const char* key;
        int low, high;
    };
    static const Range kRanges[8];

    /// 0 to 100. 0 is the music switched off ("msc" 0); absent, it follows "msc".
    static int musicVolume();
    /// Stores the volume with the music switch that matches it ("msc" 0 at 0, else 1) in one
    /// write and sets the music's loudness. False when it could not be stored (nothing changes).
    static bool setMusicVolume(int volume);
    /// Music on or off as the title's music switch stores it: on comes back at the volume
    /// stored before, or in full when none was.
    static bool setMusicOn(bool on);
    static bool musicOn();

    static int textSpeed();
    static int autoAdvance();
    static bool fullScreen();
    static bool speech();
    static bool skipAll();
    /// Stores one of the settings above by its key, the value put in range first.
    static bool set(const char* key, int value);

    /// Seconds between two revealed glyphs in a language (0 English, 1 Chinese); 0 for instant.
    static float typingInterval(int language);
    /// Seconds a finished line of `glyphs` glyphs stays before the next comes by itself; 0 off.
    static float autoAdvanceDelay(int glyphs, int language);

    /// Sets the music's loudness to the stored volume (at start and after every change).
    static void applyMusicVolume();
};
