// Game controllers as keys: the left stick and the d-pad press the walking keys ("a", "d", "w",
// and "space" for a far push; the d-pad's down presses "s"), the face buttons the action keys ("return", "e", "q", "escape"),
// the right trigger held "rctrl" (skip).
// Games then hear a controller exactly as a keyboard. Each change of a virtual key is reported
// once, so a stick held still repeats nothing.
#pragma once

#include <SDL.h>

#include <functional>
#include <map>
#include <string>

namespace engine {

class SdlControllerKeys {
public:
    using KeySink = std::function<void(const std::string& key, bool down)>;

    /// Stick travel (of 32767) below which the stick counts as centred, and beyond which a
    /// sideways push also holds the run key.
    static constexpr int kDeadZone = 9000;
    static constexpr int kRunZone = 26000;
    /// Trigger travel (of 32767) beyond which a trigger counts as held.
    static constexpr int kTriggerPull = 16000;

    explicit SdlControllerKeys(KeySink sink) : sink_(std::move(sink)) {}
    ~SdlControllerKeys();

    /// Opens the controllers already attached (needs the game-controller subsystem).
    void openAttached();
    /// Handles controller events; false for any other event.
    bool handle(const SDL_Event& event);

    void axis(Uint8 axis, Sint16 value);
    void button(Uint8 button, bool down);

private:
    /// Several sources (stick, d-pad) may hold one key; it is down while any of them holds it.
    void hold(const std::string& source, const std::string& key, bool down);
    void open(int deviceIndex);

    KeySink sink_;
    std::map<std::string, std::map<std::string, bool>> holders_;  // key -> source -> held
    std::map<SDL_JoystickID, SDL_GameController*> controllers_;
};

}  // namespace engine
