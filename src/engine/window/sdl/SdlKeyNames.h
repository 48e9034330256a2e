// SDL key codes to the engine's key names: lower case, no spaces ("a", "space", "return",
// "escape", "left", "f11", "lshift"). One table serves both directions.
#pragma once

#include <SDL.h>

#include <string>

namespace engine {

class SdlKeyNames {
public:
    static std::string nameOf(SDL_Keycode key);
    /// SDLK_UNKNOWN for a name that no key has.
    static SDL_Keycode keyOf(const std::string& name);
};

}  // namespace engine
