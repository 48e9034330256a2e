// Game controllers from SDL: opens them as they are attached and turns their events into the
// keys of ControllerKeys, so that games hear a controller exactly as a keyboard.
#pragma once

#include <SDL.h>

#include <map>

#include "engine/input/ControllerKeys.h"

namespace engine {

class SdlControllerKeys {
public:
    explicit SdlControllerKeys(ControllerKeys::KeySink sink) : keys_(std::move(sink)) {}
    ~SdlControllerKeys();

    /// Opens the controllers already attached (needs the game-controller subsystem).
    void openAttached();
    /// Handles controller events; false for any other event.
    bool handle(const SDL_Event& event);

    void axis(Uint8 axis, Sint16 value);
    void button(Uint8 button, bool down);

private:
    void open(int deviceIndex);

    ControllerKeys keys_;
    std::map<SDL_JoystickID, SDL_GameController*> controllers_;
};

}  // namespace engine
