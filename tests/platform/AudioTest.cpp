// Music state, the same for the SDL_mixer backend (on SDL's dummy device) and the headless
// recorder: is-playing flips at once, a file that cannot play leaves nothing playing.
#include <gtest/gtest.h>

#include <cstdlib>
#include <fstream>
#include <functional>
#include <memory>

#include "engine/audio/headless/HeadlessAudio.h"
#include "engine/audio/sdl/SdlAudio.h"
#include "engine/base/Log.h"
#include "support/HeadlessTest.h"

using namespace engine;

namespace {

/// A short mono 16-bit WAV of silence.
void writeWav(const std::string& path, int samples) {
    // The two helpers write integers in the machine's own byte order. WAV fields are
    // little-endian, so this needs a little-endian host.
    std::ofstream out(path, std::ios::binary);
    auto u32 = [&](uint32_t v) { out.write(reinterpret_cast<const char*>(&v), 4); };
    auto u16 = [&](uint16_t v) { out.write(reinterpret_cast<const char*>(&v), 2); };
    out << "RIFF";
    // The RIFF size leaves out its own 8-byte header: 4 for "WAVE", 24 for the format chunk and 8
    // for the data header make 36, plus 2 bytes a sample. 22050 samples give 44136.
    u32(36 + uint32_t(samples) * 2);
    out << "WAVEfmt ";
    // A 16-byte format chunk follows: PCM, one channel, 22050 samples a second, 44100 bytes a
    // second (22050 x 2), 2 bytes a frame, 16 bits a sample. The rate, byte rate and frame size
    // must change together.
    u32(16);
    u16(1);
    u16(1);
    u32(22050);
    u32(44100);
    u16(2);
    u16(16);
    out << "data";
    u32(uint32_t(samples) * 2);
    for (int i = 0; i < samples; ++i) u16(0);
}

// Holds a factory, not a ready object, so that the backend is built inside the test, after the
// environment is set.
struct Backend {
    const char* name;
    std::function<std::unique_ptr<Audio>()> make;
};

// GoogleTest finds this by argument lookup and shows the name in failure messages; without it the
// parameter would be printed as raw bytes.
void PrintTo(const Backend& backend, std::ostream* os) {
    *os << backend.name;
}

class AudioTest : public HeadlessTest, public ::testing::WithParamInterface<Backend> {};

TEST_P(AudioTest, PlayStopAndFailedLoads) {
    // Must come before the backend is made, because SDL reads the variable when it opens audio;
    // the test then needs no sound card.
    setenv("SDL_AUDIODRIVER", "dummy", 1);
    std::unique_ptr<Audio> audio = GetParam().make();
    const std::string tune = writablePath() + "tune.wav", broken = writablePath() + "broken.mp3";
    writeWav(tune, 22050);
    // The temporary stream closes at the end of the statement, so the text is on disk before it is
    // played.
    std::ofstream(broken) << "not music";

    EXPECT_FALSE(audio->isBackgroundMusicPlaying());
    audio->playBackgroundMusic(tune, true);
    EXPECT_TRUE(audio->isBackgroundMusicPlaying());
    EXPECT_EQ(audio->getCurrentMusic(), tune);
    audio->stopBackgroundMusic();
    EXPECT_FALSE(audio->isBackgroundMusicPlaying()) << "stop takes effect at once";
    EXPECT_EQ(audio->getCurrentMusic(), "");

    bool quiet = setLogQuiet(true);
    // The tune is started first so that the silence checked below comes from the missing file and
    // not from the earlier stop.
    audio->playBackgroundMusic(tune, true);
    audio->playBackgroundMusic("music/no_such_tune.mp3", true);
    EXPECT_FALSE(audio->isBackgroundMusicPlaying()) << "a missing file replaces what played with silence";
    // The recorder does not decode, so only the mixer can tell a broken file from a good one.
    if (std::string(GetParam().name) == "mixer") {
        audio->playBackgroundMusic(broken, true);
        EXPECT_FALSE(audio->isBackgroundMusicPlaying()) << "a file that cannot be decoded does not play";
    }
    setLogQuiet(quiet);

    // The shipped tracks are MP3: the mixer must decode them.
    audio->playBackgroundMusic("music/a.mp3", true);
    EXPECT_TRUE(audio->isBackgroundMusicPlaying());
    EXPECT_EQ(audio->getCurrentMusic(), "music/a.mp3");
    audio->playBackgroundMusic("music/c.mp3", true);
    EXPECT_EQ(audio->getCurrentMusic(), "music/c.mp3") << "a new track replaces the old";
}

// The last argument ends each test's name with the backend's, as in
// Backends/AudioTest.PlayStopAndFailedLoads/mixer. GoogleTest allows only letters, digits and
// underscores there.
INSTANTIATE_TEST_SUITE_P(
    Backends, AudioTest,
    ::testing::Values(Backend{"headless", [] { return std::make_unique<HeadlessAudio>(); }},
                      Backend{"mixer", [] { return std::make_unique<SdlAudio>(); }}),
    [](const ::testing::TestParamInfo<Backend>& info) { return std::string(info.param.name); });

// The history holds requests, not results: the missing file is still recorded with its loop flag,
// and the stop is recorded although nothing was playing.
TEST(HeadlessAudio, RecordsWhatTheGameAskedFor) {
    HeadlessAudio audio;
    bool quiet = setLogQuiet(true);
    audio.playBackgroundMusic("music/missing.mp3", false);
    setLogQuiet(quiet);
    audio.stopBackgroundMusic();
    ASSERT_EQ(audio.getHistory().size(), 2u);
    EXPECT_EQ(audio.getHistory()[0].action, "play");
    EXPECT_EQ(audio.getHistory()[0].file, "music/missing.mp3");
    EXPECT_FALSE(audio.getHistory()[0].loop);
    EXPECT_EQ(audio.getHistory()[1].action, "stop");
}

}  // namespace
