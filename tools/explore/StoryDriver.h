// Plays the real game headless in this process, as a player at the keyboard and the touch
// screen would: it continues slot 1 from the title menu, walks, talks, shows and throws away
// evidence, investigates, takes doors and map tags, asks for tips and answers questions, and goes
// back to the title. Every input goes through the replay machinery (and is kept, so that a run can
// be written as a replay file); what it looks at is what the state dump and the controls on
// screen tell. The story itself is played by the game's own interpreter.
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include "StoryAction.h"
#include "engine/automation/ReplayScript.h"
#include "engine/base/Math.h"

namespace engine {
class HeadlessAudio;
class Node;
class ReplayRunner;
}  // namespace engine
class GameApplication;
class RegularRole;
class RegularScene;

class StoryDriver {
public:
    struct Setup {
        std::string assets;
        std::string saveDir;
        int language = 0;
        uint32_t seed = 1;
    };

    StoryDriver();
    ~StoryDriver();

    /// Starts the game as `duskfall --headless` does, on the title menu; false with a reason.
    bool launch(const Setup& setup, std::string* error);

    /// One attempt from the title menu: with `restore`, `slot` becomes slot 1's file first (an
    /// empty text removes it: a new game). Continues slot 1, plays `action` with its choices,
    /// and goes back to the title. An ARRIVE attempt whose arrival changes nothing lists what the
    /// player can do there. With `stopAtEnding` the attempt ends as soon as the ending shows.
    StoryOutcome attempt(const StoryAction& action, const std::string& slot, bool restore,
                         bool stopAtEnding = false);

    /// Every input applied so far, by frame, as a replay file holds it.
    const std::vector<engine::ReplayAction>& inputs() const { return inputs_; }
    unsigned int frameNumber() const { return frame_; }

    /// The slot values in the form two states are compared by: the clock left out (it runs by
    /// itself) and flags and evidence counts of 0 left out (they read as absent).
    static std::string stateKey(const std::string& slotFile);

private:
    struct Choices;

    // Frames and inputs.
    void step(int frames = 1);
    void apply(engine::ReplayAction action);
    void key(const std::string& name, bool down);
    void press(const std::string& name);
    void releaseKeys();
    void tap(float x, float y);
    /// Taps a control: by its title when that finds it, else at its centre.
    bool tapControl(engine::Node* control);
    /// A touch dragged 300 points sideways from `from` (`direction` -1 left, 1 right).
    void drag(const engine::Vec2& from, float direction);
    /// Steps until `ready` holds (checked before each frame); false after `frames` frames.
    bool waitFor(const std::function<bool()>& ready, int frames);

    // What is on screen.
    RegularScene* story() const;
    bool storyIsFree(RegularScene* scene) const;
    std::string uiText(const std::string& key) const;
    void noteScript();

    // Moves of a player.
    bool continueSlot();
    bool settle(Choices& choices, bool stopAtEnding);
    bool answerQuestion(RegularScene* scene, Choices& choices);
    bool goToTitle();
    bool openMenuOption(int option);
    bool walkUntil(float targetX, const std::function<bool()>& arrived, int frames);
    bool talk(const std::string& id, const std::string& stuff);
    bool showStuff(const std::string& id);
    bool discardStuff(const std::string& id);
    bool selectStuff(const std::string& id);
    bool investigate(int index);
    bool throughDoor(int index);
    bool walkOut(bool right);
    bool takeMapTag(Choices& choices);
    bool askTip(int tip);
    bool perform(const StoryAction& action, Choices& choices);
    std::vector<StoryAction> possibleActions(RegularScene* scene) const;

    std::unique_ptr<GameApplication> app_;
    std::unique_ptr<engine::HeadlessAudio> audio_;
    std::unique_ptr<engine::ReplayRunner> runner_;
    Setup setup_;
    unsigned int frame_ = 0;
    std::vector<engine::ReplayAction> inputs_;
    std::set<std::string> held_;
    // What the current attempt has seen.
    std::vector<std::string> scripts_;
    std::vector<std::string> answers_;
    std::string lastScript_;
    bool ending_ = false;
    bool stalled_ = false;
    std::string note_;
};
