// Entries of a Menu: the base item with its handler, a label item, and a toggle that cycles
// through sub-items. A toggle switches to its next sub-item (wrapping) before its handler runs,
// so the handler already sees the new label; setting the index from code runs nothing.
#pragma once

#include <functional>
#include <string>
#include <vector>

#include "engine/scene/Node.h"

namespace engine {

class Label;

class MenuItem : public Node {
public:
    using Callback = std::function<void(Ref* sender)>;

    static MenuItem* create(const Callback& callback = nullptr);

    void setCallback(const Callback& callback) { callback_ = callback; }
    /// Runs the handler (a tap on the item).
    virtual void activate();
    /// Touch down on the item, and off it again.
    virtual void selected();
    virtual void unselected();
    bool isSelected() const { return selected_; }
    virtual void setEnabled(bool enabled);
    bool isEnabled() const { return enabled_; }
    /// The text automation shows for the item.
    virtual std::string getTitle() const { return ""; }

    bool describeControl(ControlInfo& info) const override;
    bool isFocusTarget() const override { return true; }
    /// Runs the handler, as a tap does, while the item and its menu are enabled.
    bool activateControl() override;

protected:
    MenuItem() = default;
    template <class EngineObject, class... EngineArgs>
    friend EngineObject* ::engine::createObject(EngineArgs&&... args);
    virtual std::string controlKind() const { return "menu_item"; }

private:
    Callback callback_;
    bool selected_ = false;
    bool enabled_ = true;
};

/// An item showing a label (any node; a Label gives it a title). The item is as large as the
/// label, which zooms a little while the item is pressed and greys while it is disabled.
class MenuItemLabel : public MenuItem {
public:
    static MenuItemLabel* create(Node* label, const Callback& callback = nullptr);
    ~MenuItemLabel() override;

    /// Replaces the label; the item takes the new label's size.
    void setLabel(Node* label);
    Node* getLabel() const { return label_; }
    /// Changes the text of a Label label.
    void setString(const std::string& text);
    std::string getTitle() const override;

    void selected() override;
    void unselected() override;
    void setEnabled(bool enabled) override;
    void visit(DrawContext& context, const Mat4& parentTransform, uint8_t parentOpacity) override;

    static constexpr float kPressedZoom = 1.1f;

protected:
    MenuItemLabel() = default;
    template <class EngineObject, class... EngineArgs>
    friend EngineObject* ::engine::createObject(EngineArgs&&... args);

private:
    void fitToLabel();
    void applyLook();

    Node* label_ = nullptr;  // a child
    Color3B labelColor_;     // the label's own colour, restored after the disabled look
};

class MenuItemToggle : public MenuItem {
public:
    static MenuItemToggle* create(const Callback& callback, const std::vector<MenuItem*>& subItems);

    void addSubItem(MenuItem* item);
    const std::vector<MenuItem*>& getSubItems() const { return subItems_; }
    /// Silent: shows sub-item `index` without running the handler.
    void setSelectedIndex(int index);
    int getSelectedIndex() const { return selectedIndex_; }
    MenuItem* getSelectedItem() const;

    void activate() override;
    void selected() override;
    void unselected() override;
    void setEnabled(bool enabled) override;
    std::string getTitle() const override;

protected:
    MenuItemToggle() = default;
    template <class EngineObject, class... EngineArgs>
    friend EngineObject* ::engine::createObject(EngineArgs&&... args);
    std::string controlKind() const override { return "toggle"; }

private:
    void showSelected();

    std::vector<MenuItem*> subItems_;  // children
    int selectedIndex_ = 0;
};

}  // namespace engine
