// The evidence library: a strip of the items the player holds, their names and descriptions,
// and the controls to show one in the next conversation or to throw one away.
#pragma once

#include <string>

#include "engine/base/Ref.h"
#include "engine/files/DataValue.h"
#include "engine/scene/Layer.h"
#include "engine/scene/ScreenMeasures.h"
#include "engine/ui/Widget.h"

namespace engine {
class Button;
class Label;
class ListView;
}  // namespace engine

class StuffLibrary : public engine::Layer, public engine::ScreenMeasures {
public:
    ENGINE_CREATE_FUNC(StuffLibrary)
    ~StuffLibrary() override;
    bool setUp() override;

    /// The id of the item the player chose to show; "" for none.
    static std::string showStuff;

    /// One list entry: a layout named by the id holding the item's picture button.
    static engine::Widget* makeEntry(const std::string& id, float visibleHeight);
    /// Appends the entries of the held items in display order.
    void fillList();
    /// Widens the list's scrollable content for the number of ids the slot holds.
    void updateInnerWidth();

    void selectedItemEvent(engine::Ref* sender, int type);
    void showText(const engine::DataList& texts);
    /// After the list was filled again: marks the chosen item again, or shows the hints when it
    /// is no longer held.
    void refreshChosen();
    /// The description as shown: written breaks kept, unless the line before them wraps.
    std::string layoutDescription(const std::string& written) const;

    /// The discard question is up.
    bool isAskingToDiscard() const { return tossNode && tossNode->getParent() != nullptr; }
    /// Keeps the item and closes the discard question, as its "keep" button does.
    void cancelDiscard() { onCancel(); }

    bool closeRequested = false;
    engine::DataMap detailTexts;
    std::string selectedStuff;
    engine::Node* hintNode = nullptr;
    engine::Node* detailNode = nullptr;
    /// Kept for the library's whole life, attached only while it asks.
    engine::RefPtr<engine::Node> tossNode;
    engine::Label* nameLabel = nullptr;
    engine::Label* descriptionLabel = nullptr;
    engine::Button* showButton = nullptr;
    engine::Button* tossButton = nullptr;

protected:
    StuffLibrary() = default;

private:
    engine::ListView* list() const;
    void markChosen(engine::Widget* chosen);
    void forgetChoice();
    /// The hints, or the word that there is nothing held.
    void showHints();
    void onShow();
    void onToss();
    void onConfirm();
    void onCancel();
    engine::Button* makeButton(const std::string& title, const engine::Vec2& position);

    engine::RefPtr<engine::Widget> chosen_;  // the entry chosen last, or null
    engine::Label* hintLines_[2] = {nullptr, nullptr};
    std::string hintTexts_[2];
    std::string emptyText_;
};
