// Key name table.
#include "engine/window/sdl/SdlKeyNames.h"

#include <cctype>

namespace engine {

namespace {

// Translates between SDL key codes and key names. Both directions search the same table first and
// then treat lower-case letters and digits as their own character codes. After that nameOf() falls
// back to SDL's name for the key, while keyOf() answers SDLK_UNKNOWN.
struct Entry {
    SDL_Keycode key;
    const char* name;
};

// Keys whose SDL names are not already a single lower-case word.
const Entry kNamedKeys[] = {
    {SDLK_SPACE, "space"},
    {SDLK_RETURN, "return"},
    {SDLK_KP_ENTER, "enter"},
    {SDLK_ESCAPE, "escape"},
    {SDLK_BACKSPACE, "backspace"},
    {SDLK_TAB, "tab"},
    {SDLK_LEFT, "left"},
    {SDLK_RIGHT, "right"},
    {SDLK_UP, "up"},
    {SDLK_DOWN, "down"},
    {SDLK_LSHIFT, "lshift"},
    {SDLK_RSHIFT, "rshift"},
    {SDLK_LCTRL, "lctrl"},
    {SDLK_RCTRL, "rctrl"},
    {SDLK_LALT, "lalt"},
    {SDLK_RALT, "ralt"},
    {SDLK_DELETE, "delete"},
    {SDLK_HOME, "home"},
    {SDLK_END, "end"},
    {SDLK_PAGEUP, "pageup"},
    {SDLK_PAGEDOWN, "pagedown"},
    {SDLK_F1, "f1"},
    {SDLK_F2, "f2"},
    {SDLK_F3, "f3"},
    {SDLK_F4, "f4"},
    {SDLK_F5, "f5"},
    {SDLK_F6, "f6"},
    {SDLK_F7, "f7"},
    {SDLK_F8, "f8"},
    {SDLK_F9, "f9"},
    {SDLK_F10, "f10"},
    {SDLK_F11, "f11"},
    {SDLK_F12, "f12"},
};

}  // namespace

std::string SdlKeyNames::nameOf(SDL_Keycode key) {
    for (const Entry& e : kNamedKeys)
        if (e.key == key) return e.name;
    // SDL's codes for these keys are their ASCII characters, so SDLK_a becomes "a".
    if ((key >= SDLK_a && key <= SDLK_z) || (key >= SDLK_0 && key <= SDLK_9))
        return std::string(1, char(key));
    // Anything else: SDL's own name, lower case, words joined by "_".
    std::string name = SDL_GetKeyName(key);
    // "Keypad 5" becomes "keypad_5". The cast keeps tolower() defined for bytes above 127, which a
    // plain char may hold as negative values.
    for (char& c : name) c = c == ' ' ? '_' : char(std::tolower(static_cast<unsigned char>(c)));
    return name;
}

SDL_Keycode SdlKeyNames::keyOf(const std::string& name) {
    for (const Entry& e : kNamedKeys)
        if (name == e.name) return e.key;
    // The cast is needed here for the same reason as in nameOf().
    if (name.size() == 1 && (std::islower(static_cast<unsigned char>(name[0])) ||
                             std::isdigit(static_cast<unsigned char>(name[0]))))
        return SDL_Keycode(name[0]);
    return SDLK_UNKNOWN;
}

}  // namespace engine
