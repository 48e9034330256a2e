// A short message over whatever screen is shown, for what the player must know at once: a save
// that could not be written or deleted, a save left as it was found, another copy of the game
// holding the saves. One line of text on a dark band in the upper middle of the screen for a few
// seconds; a message that comes while another is up waits its turn. A scene change carries the
// message over to the next screen.
#pragma once

#include <string>

#include "engine/scene/Node.h"

namespace engine {
class Label;
class Scene;
}  // namespace engine

class Notice : public engine::Node {
public:
    /// How long one message stays, its fade-out included.
    static constexpr float kSeconds = 4.0f;

    /// Shows `text` over the running scene, or after the messages already waiting; a text that
    /// is up or waiting is not queued twice. Without a running scene it waits for the first.
    static void show(const std::string& text);
    /// Puts the message that is up, if any, over `scene` as well (a scene change).
    static void carryTo(engine::Scene* scene);
    /// The message on screen now, "" when none.
    static std::string shownText();
    /// Forgets every message (a test starting afresh).
    static void reset();

    void stepFrame(float dt) override;

protected:
    Notice() = default;
    bool setUp() override;
    template <class EngineObject, class... EngineArgs>
    friend EngineObject* engine::createObject(EngineArgs&&... args);

private:
    /// Lays out the band and the text for the message that is up.
    void showFront();

    engine::Node* band_ = nullptr;
    engine::Label* label_ = nullptr;
    std::string shown_;
};
