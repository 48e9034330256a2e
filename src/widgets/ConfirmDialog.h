// A question the player answers yes or no before something that cannot be undone (saving over a
// used slot, deleting one). It covers the screen and takes every touch until answered: Yes and No
// by touch; by keys Y or N, or the focus (kept inside the question, on No at first) and Return;
// Escape (a controller's B) is No. One at a time.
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

    ~ConfirmDialog() override;

protected:
    ConfirmDialog() = default;
    template <class EngineObject, class... EngineArgs>
    friend EngineObject* engine::createObject(EngineArgs&&... args);

private:
    void build(const std::string& question);

    std::string question_;
    std::function<void()> onYes_;
    engine::MenuItemLabel* yes_ = nullptr;
    engine::MenuItemLabel* no_ = nullptr;
    bool answered_ = false;
    static ConfirmDialog* open_;
};
