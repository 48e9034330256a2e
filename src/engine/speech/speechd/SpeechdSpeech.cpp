// speech-dispatcher backend.
#include "engine/speech/speechd/SpeechdSpeech.h"

#include <libspeechd.h>

#include <cstdlib>

#include "engine/base/Log.h"

namespace engine {

namespace {
// Passes texts to speech-dispatcher over one connection, which open() makes and the destructor
// closes. Until open() has succeeded, say() and stop() do nothing.
SPDConnection* spd(void* connection) {
    return static_cast<SPDConnection*>(connection);
}
}  // namespace

SpeechdSpeech::~SpeechdSpeech() {
    if (connection_) spd_close(spd(connection_));
}

bool SpeechdSpeech::open() {
    if (tried_) return connection_ != nullptr;
    // Set before the attempt, so a failure is remembered and later calls return false without
    // trying again.
    tried_ = true;
    char* error = nullptr;
    // The default address (or SPEECHD_ADDRESS), starting the service when it is installed but
    // not running.
    connection_ = spd_open2("duskfall", "main", nullptr, SPD_MODE_SINGLE, nullptr, 1, &error);
    if (!connection_) {
        logLine("SPEECH",
                std::string("no speech service: ") + (error ? error : "speech-dispatcher not reached"));
        std::free(error);
        return false;
    }
    return true;
}

void SpeechdSpeech::say(const std::string& text, const std::string& language, bool interrupt) {
    if (!connection_ || text.empty()) return;
    // The language is a setting of the connection, so it is sent only when it differs from the
    // last one.
    if (language != language_) {
        spd_set_language(spd(connection_), language.c_str());
        language_ = language;
    }
    // Cancelling has to come before the new text is queued, or it would silence that text as well.
    if (interrupt) spd_cancel(spd(connection_));
    if (spd_say(spd(connection_), SPD_TEXT, text.c_str()) < 0)
        logOnce("SPEECH", "speech-dispatcher refused a text");
}

void SpeechdSpeech::stop() {
    if (connection_) spd_cancel(spd(connection_));
}

}  // namespace engine
