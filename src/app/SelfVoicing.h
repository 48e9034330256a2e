// Reading aloud for players who play by ear: each line as it appears (speaker, then text), the
// control the keyboard or controller focus lands on, the title of each panel that opens and
// the evidence's name and description. It speaks through the platform's speech backend while
// the player's "Speech" setting is on and a speech service answers; without one the setting
// says so and the game goes on silent.
#pragma once

#include <string>

namespace engine {
class Speech;
}  // namespace engine

class SelfVoicing {
public:
    /// The backend the platform speaks through (null: none). Not owned.
    static void setBackend(engine::Speech* speech);
    static engine::Speech* getBackend();

    /// The stored setting is on and a service answers.
    static bool isOn();
    /// Whether a speech service answers (asked of the backend once).
    static bool isAvailable();
    /// The service was asked for and did not answer. Asks nothing: the settings show it without
    /// starting a service for a player who never turns speech on.
    static bool isKnownUnavailable();
    /// Stores the setting and says what became of it ("Speech on", or that there is no speech
    /// service, in which case the setting stays off). True when speech is now as asked.
    static bool setOn(bool on);
    /// The V key: turns speech on when off and off when on.
    static void toggle();

    /// Says `text` at once, cutting short what was being said (a new focus, a panel's title).
    static void say(const std::string& text);
    /// Says `text` after what is being said.
    static void sayAfter(const std::string& text);
    /// A line of the story: the speaker's name, then the text.
    static void sayLine(const std::string& speaker, const std::string& text);
    /// From now on says the control the keyboard or controller focus lands on: its title, or what
    /// the panel it is on says of it (the settings: the row with its value). A new focus cuts the
    /// last focus short, but waits for a line or a panel's title said just before.
    static void followFocus();
};
