// Speech: the desktop's text-to-speech service, for players who play by ear. The speech-dispatcher
// backend in the window build; a recording backend (what would be said, in order) for headless
// runs and tests; a silent one where the game is built without a speech service.
#pragma once

#include <string>

namespace engine {

class Speech {
public:
    virtual ~Speech() = default;
    /// Connects to the service, the first time it is called; true when there is one to speak
    /// through. Without one everything below does nothing and the game goes on.
    virtual bool open() = 0;
    /// Says `text` in `language` ("en" or "zh"). `interrupt` first silences whatever is still
    /// being said, so a new line or a new focus is heard at once.
    virtual void say(const std::string& text, const std::string& language, bool interrupt) = 0;
    /// Silences what is being said.
    virtual void stop() = 0;
};

}  // namespace engine
