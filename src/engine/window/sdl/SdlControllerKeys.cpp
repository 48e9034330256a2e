// Game controllers as keys.
#include "engine/window/sdl/SdlControllerKeys.h"

namespace engine {

SdlControllerKeys::~SdlControllerKeys() {
    for (auto& entry : controllers_) SDL_GameControllerClose(entry.second);
}

void SdlControllerKeys::open(int deviceIndex) {
    if (!SDL_IsGameController(deviceIndex)) return;
    SDL_GameController* controller = SDL_GameControllerOpen(deviceIndex);
    if (!controller) return;
    SDL_JoystickID id = SDL_JoystickInstanceID(SDL_GameControllerGetJoystick(controller));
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
            auto it = controllers_.find(event.cdevice.which);
            if (it != controllers_.end()) {
                SDL_GameControllerClose(it->second);
                controllers_.erase(it);
            }
            // Nothing stays held by a controller that is gone.
            axis(SDL_CONTROLLER_AXIS_LEFTX, 0);
            axis(SDL_CONTROLLER_AXIS_LEFTY, 0);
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
    if (which == SDL_CONTROLLER_AXIS_LEFTX) {
        hold("stick", "a", value < -kDeadZone);
        hold("stick", "d", value > kDeadZone);
        hold("stick", "space", value < -kRunZone || value > kRunZone);
    } else if (which == SDL_CONTROLLER_AXIS_TRIGGERRIGHT) {
        // The right trigger held skips, as Ctrl does.
        hold("trigger", "rctrl", value > kTriggerPull);
    } else if (which == SDL_CONTROLLER_AXIS_LEFTY) {
        // SDL's y axis points down; pushing the stick away from the player is "up".
        hold("stick", "w", value < -kRunZone);
    }
}

void SdlControllerKeys::button(Uint8 which, bool down) {
    switch (which) {
        case SDL_CONTROLLER_BUTTON_DPAD_LEFT:
            hold("dpad", "a", down);
            break;
        case SDL_CONTROLLER_BUTTON_DPAD_RIGHT:
            hold("dpad", "d", down);
            break;
        case SDL_CONTROLLER_BUTTON_DPAD_UP:
            hold("dpad", "w", down);
            break;
        case SDL_CONTROLLER_BUTTON_DPAD_DOWN:
            // Nothing walks down; panels that list rows take it (the settings).
            hold("dpad", "s", down);
            break;
        case SDL_CONTROLLER_BUTTON_A:
            hold("button", "return", down);
            break;
        case SDL_CONTROLLER_BUTTON_X:
            hold("button", "e", down);
            break;
        case SDL_CONTROLLER_BUTTON_Y:
            hold("button", "q", down);
            break;
        case SDL_CONTROLLER_BUTTON_B:
        case SDL_CONTROLLER_BUTTON_START:
            hold(which == SDL_CONTROLLER_BUTTON_B ? "b" : "start", "escape", down);
            break;
        case SDL_CONTROLLER_BUTTON_RIGHTSHOULDER:
            hold("shoulder", "space", down);
            break;
        default:
            break;
    }
}

void SdlControllerKeys::hold(const std::string& source, const std::string& key, bool down) {
    auto& sources = holders_[key];
    auto isDown = [&sources] {
        for (const auto& entry : sources)
            if (entry.second) return true;
        return false;
    };
    const bool before = isDown();
    sources[source] = down;
    const bool after = isDown();
    if (before != after && sink_) sink_(key, after);
}

}  // namespace engine
