// Speech through speech-dispatcher (Debian's libspeechd): the desktop's own voices, settings and
// screen-reader queue. The connection is made the first time speech is asked for, so a player
// who never turns speech on never starts the service.
#pragma once

#include <string>

#include "engine/speech/Speech.h"

namespace engine {

class SpeechdSpeech : public Speech {
public:
    SpeechdSpeech() = default;
    ~SpeechdSpeech() override;
    SpeechdSpeech(const SpeechdSpeech&) = delete;
    SpeechdSpeech& operator=(const SpeechdSpeech&) = delete;

    bool open() override;
    void say(const std::string& text, const std::string& language, bool interrupt) override;
    void stop() override;

private:
    /// libspeechd's connection (its type is an unnamed struct, so it cannot be declared here).
    void* connection_ = nullptr;
    bool tried_ = false;
    std::string language_;
};

}  // namespace engine
