// The speech-dispatcher backend against the real service: a private speech-dispatcher whose only
// voice is espeak-ng writing what it says to a file (no sound device needed). Skipped, saying
// why, where the game was built without libspeechd or the service or espeak-ng is not installed.
#include <gtest/gtest.h>
#include <signal.h>

#include <chrono>
#include <cstdlib>
#include <fstream>
#include <sstream>
#include <thread>

#include "data/TempDir.h"
#include "support/RunCommand.h"

#ifdef DUSKFALL_HAVE_SPEECHD
#include "engine/speech/speechd/SpeechdSpeech.h"
#endif

namespace {

bool installed(const char* program) {
    std::string output;
    return runCommand(std::string("command -v ") + program, &output) == 0;
}

std::string readAll(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
}

TEST(SpeechTest, SpeechDispatcherSaysTheTextThroughEspeakNg) {
#ifndef DUSKFALL_HAVE_SPEECHD
    GTEST_SKIP() << "built without libspeechd: the game has no speech service";
#else
    if (!installed("speech-dispatcher") || !installed("espeak-ng"))
        GTEST_SKIP() << "speech-dispatcher or espeak-ng is not installed (scripts/setup installs them)";
    TempDir dir;
    const std::string root = dir.path();
    // The generic module runs a command for each text: it notes the text and has espeak-ng write
    // it as a WAV file. libao's null driver stands in for the sound device speech-dispatcher opens.
    dir.put("home/.libao", "default_driver=null\n");
    dir.put("config/speechd.conf", "LogLevel 3\nLogDir \"" + root +
                                       "/log\"\nAudioOutputMethod \"libao\"\n"
                                       "DefaultModule file\nAddModule \"file\" \"sd_generic\" \"file.conf\"\n"
                                       "DefaultLanguage \"en\"\n");
    dir.put("config/modules/file.conf",
            "GenericExecuteSynth \"echo \\'$DATA\\' >> " + root +
                "/said.txt; echo \\'$DATA\\' | espeak-ng -v $VOICE "
                "--stdin -w " +
                root + "/said.wav\"\nGenericCmdDependency \"espeak-ng\"\nAddVoice \"en\" \"MALE1\" \"en\"\n");
    std::string output;
    ASSERT_EQ(
        runCommand("mkdir -p '" + root + "/log' && HOME='" + root + "/home' speech-dispatcher -d -C '" +
                       root + "/config' -m /usr/lib/speech-dispatcher-modules -c unix_socket -S '" + root +
                       "/speechd.sock' -t 20 -P '" + root + "/speechd.pid' -L '" + root + "/log'",
                   &output),
        0)
        << output;
    setenv("SPEECHD_ADDRESS", ("unix_socket:" + root + "/speechd.sock").c_str(), 1);
    {
        engine::SpeechdSpeech speech;
        const bool opened = speech.open();
        unsetenv("SPEECHD_ADDRESS");
        ASSERT_TRUE(opened) << readAll(root + "/log/speech-dispatcher.log");
        speech.say("Detective Song Shan reporting for duty.", "en", true);
        for (int i = 0; i < 100 && readAll(root + "/said.wav").size() < 1000; ++i)
            std::this_thread::sleep_for(std::chrono::milliseconds(100));
    }
    // The service we started, by its own pid.
    const int pid = std::atoi(readAll(root + "/speechd.pid").c_str());
    if (pid > 0) kill(pid, SIGTERM);
    EXPECT_EQ(readAll(root + "/said.txt"), "Detective Song Shan reporting for duty.\n");
    const std::string wav = readAll(root + "/said.wav");
    ASSERT_GT(wav.size(), 1000u) << "espeak-ng wrote the speech";
    EXPECT_EQ(wav.substr(0, 4), "RIFF");
#endif
}

}  // namespace
