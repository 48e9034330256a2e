// Game controllers as keys: the left stick and the d-pad press keys as a keyboard player would
// ("a", "d" and "w" from the stick, with "space" for a far push; the arrows from the d-pad), and
// the buttons the action keys ("return", "escape", "e", "q", "t", "tab", "space"). Games then
// hear a controller exactly as a keyboard. Buttons go by SDL's names for them ("a", "b",
// "dpleft", "rightshoulder", ...), which is also how replays write them. Each change of a key
// is reported once, so a stick held still repeats nothing; a key held by two sources (the stick
// and a button) is up only when both let go.
#pragma once

#include <functional>
#include <map>
#include <string>

namespace engine {

class ControllerKeys {
public:
    using KeySink = std::function<void(const std::string& key, bool down)>;
    enum class Axis { LEFT_X, LEFT_Y };

    /// Stick travel (of 32767) below which the stick counts as centred, and beyond which a
    /// sideways push also holds the run key (and an upward or downward one counts at all).
    static constexpr int kDeadZone = 9000;
    static constexpr int kRunZone = 26000;

    explicit ControllerKeys(KeySink sink) : sink_(std::move(sink)) {}

    /// A button pressed or let go; false (and nothing pressed) for a name without a key.
    bool button(const std::string& name, bool down);
    /// The stick's position on one axis, -32768 to 32767 (SDL's y axis points down).
    void axis(Axis axis, int value);
    /// Lets go of everything held (the controller is gone).
    void releaseAll();

    /// The key a button presses, or "" for a button without one.
    static std::string keyOf(const std::string& button);

private:
    void hold(const std::string& source, const std::string& key, bool down);

    KeySink sink_;
    std::map<std::string, std::map<std::string, bool>> holders_;  // key -> source -> held
};

}  // namespace engine
