// A question the player answers yes or no before something that cannot be undone (saving over a
// used slot, deleting one). It covers the screen and takes every touch until answered: Yes and No
// by touch; by keys Y or N, the arrows to pick and Return to take the one picked (No at first),
// Escape for No. One at a time.
#pragma once

#include <functional>
#include <string>

#include "engine/scene/Layer.h"

namespace engine {
class MenuItemLabel;
}  // namespace engine

class ConfirmDialog : public engine::Layer {
public:
    /// Puts the question over `parent` (a scene) at the top; `onYes` runs on yes, nothing on no.
    static ConfirmDialog* ask(engine::Node* parent, const std::string& question,
                              const std::function<void()>& onYes);
    /// The question on screen, "" when none (the state dump reports it).
    static std::string openQuestion();
    static bool isOpen() { return open_ != nullptr; }
    /// The question on screen (null when none).
    static ConfirmDialog* current() { return open_; }
    engine::MenuItemLabel* getYesItem() const { return yes_; }
    engine::MenuItemLabel* getNoItem() const { return no_; }

    void answer(bool yes);
    /// A key while the question is up; true when it was the dialog's.
    bool onKey(const std::string& key);
    /// Which answer Return takes: true for Yes.
    bool isYesPicked() const { return yesPicked_; }

    ~ConfirmDialog() override;

protected:
    ConfirmDialog() = default;
    template <class EngineObject, class... EngineArgs>
    friend EngineObject* engine::createObject(EngineArgs&&... args);

private:
    void build(const std::string& question);
    void pick(bool yes);

    std::string question_;
    std::function<void()> onYes_;
    engine::MenuItemLabel* yes_ = nullptr;
    engine::MenuItemLabel* no_ = nullptr;
    bool yesPicked_ = false;
    bool answered_ = false;
    static ConfirmDialog* open_;
};
