// The recording speech backend: says nothing aloud and keeps what would be said, in order. Headless
// runs use it (the state dump lists it) and so do the tests; it can also play a machine without
// a speech service.
#pragma once

#include <string>
#include <vector>

#include "engine/speech/Speech.h"

namespace engine {

class RecordingSpeech : public Speech {
public:
    struct Utterance {
        std::string text;
        std::string language;
        bool interrupt = false;
    };

    bool open() override { return available_; }
    void say(const std::string& text, const std::string& language, bool interrupt) override;
    void stop() override { ++stops_; }

    /// Whether open() finds a service (true by default): false plays a machine without one.
    void setAvailable(bool available) { available_ = available; }
    const std::vector<Utterance>& getSaid() const { return said_; }
    /// The texts said, in order.
    std::vector<std::string> getTexts() const;
    int getStops() const { return stops_; }
    void clear();

private:
    bool available_ = true;
    std::vector<Utterance> said_;
    int stops_ = 0;
};

}  // namespace engine
