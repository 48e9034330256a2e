// Recording speech backend.
#include "engine/speech/recording/RecordingSpeech.h"

namespace engine {

// Appends each utterance to a list in place of speaking it, and drops it while the backend is set
// unavailable.
void RecordingSpeech::say(const std::string& text, const std::string& language, bool interrupt) {
    if (!available_) return;
    said_.push_back(Utterance{text, language, interrupt});
}

std::vector<std::string> RecordingSpeech::getTexts() const {
    std::vector<std::string> texts;
    texts.reserve(said_.size());
    for (const Utterance& u : said_) texts.push_back(u.text);
    return texts;
}

// Availability is a setting, not a record, so it is kept.
void RecordingSpeech::clear() {
    said_.clear();
    stops_ = 0;
}

}  // namespace engine
