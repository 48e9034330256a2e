// Game controllers as keys.
#include "engine/window/sdl/SdlControllerKeys.h"

namespace engine {

// Keeps the open SDL controllers in a map by instance ID and feeds their sticks and buttons into
// one shared ControllerKeys. Devices come in through openAttached() or through added events, both
// ending in open(), and handle() routes the other controller events. Destruction closes whatever
// is still open.
SdlControllerKeys::~SdlControllerKeys() {
    for (auto& entry : controllers_) SDL_GameControllerClose(entry.second);
}

void SdlControllerKeys::open(int deviceIndex) {
    if (!SDL_IsGameController(deviceIndex)) return;
    SDL_GameController* controller = SDL_GameControllerOpen(deviceIndex);
    if (!controller) return;
    SDL_JoystickID id = SDL_JoystickInstanceID(SDL_GameControllerGetJoystick(controller));
    // openAttached() and SDL's added event can both report the same device. SDL counts opens, so
    // the extra one is closed again, leaving one close per map entry.
    if (controllers_.count(id)) {
        SDL_GameControllerClose(controller);
        return;
    }
    controllers_[id] = controller;
}

void SdlControllerKeys::openAttached() {
    for (int i = 0; i < SDL_NumJoysticks(); ++i) open(i);
}

bool SdlControllerKeys::handle(const SDL_Event& event) {
    switch (event.type) {
        case SDL_CONTROLLERDEVICEADDED:
            open(event.cdevice.which);
            return true;
        case SDL_CONTROLLERDEVICEREMOVED: {
            // Here "which" is an instance ID, the map's key; in the added event it is a device
            // index.
            auto it = controllers_.find(event.cdevice.which);
            if (it != controllers_.end()) {
                SDL_GameControllerClose(it->second);
                controllers_.erase(it);
            }
            // Nothing stays held by a controller that is gone.
            keys_.releaseAll();
            return true;
        }
        case SDL_CONTROLLERAXISMOTION:
            axis(event.caxis.axis, event.caxis.value);
            return true;
        case SDL_CONTROLLERBUTTONDOWN:
        case SDL_CONTROLLERBUTTONUP:
            button(event.cbutton.button, event.type == SDL_CONTROLLERBUTTONDOWN);
            return true;
        default:
            return false;
    }
}

void SdlControllerKeys::axis(Uint8 which, Sint16 value) {
    // Other axes are dropped, though handle() still reports them as handled.
    if (which == SDL_CONTROLLER_AXIS_LEFTX) keys_.axis(ControllerKeys::Axis::LEFT_X, value);
    if (which == SDL_CONTROLLER_AXIS_LEFTY) keys_.axis(ControllerKeys::Axis::LEFT_Y, value);
}

void SdlControllerKeys::button(Uint8 which, bool down) {
    // SDL's own names for the buttons ("a", "dpleft", "rightshoulder") are ControllerKeys' names.
    const char* name = SDL_GameControllerGetStringForButton(static_cast<SDL_GameControllerButton>(which));
    // SDL gives null for a button it cannot name.
    if (name) keys_.button(name, down);
}

}  // namespace engine
