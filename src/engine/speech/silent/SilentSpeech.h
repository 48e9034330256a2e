// No speech service: the game was built without one. The settings say so and nothing is said.
#pragma once

#include "engine/speech/Speech.h"

namespace engine {

class SilentSpeech : public Speech {
public:
    bool open() override { return false; }
    void say(const std::string&, const std::string&, bool) override {}
    void stop() override {}
};

}  // namespace engine
