// A two-state box: a background image and a check mark drawn over it while selected. A tap
// (a touch that began on it released on it) flips the state and then reports selected or
// unselected. Setting the state from code reports nothing.
#pragma once

#include <functional>
#include <string>

#include "engine/ui/Widget.h"
#include "engine/ui/WidgetImage.h"

namespace engine {

enum class CheckBoxEventType { SELECTED = 0, UNSELECTED = 1 };

class CheckBox : public Widget {
public:
    using Callback = std::function<void(Ref* sender, CheckBoxEventType type)>;

    static CheckBox* create(const std::string& backgroundImage = "", const std::string& checkMarkImage = "");

    void loadTextures(const std::string& backgroundImage, const std::string& checkMarkImage);
    /// Silent: no event.
    void setSelected(bool selected) { selected_ = selected; }
    bool isSelected() const { return selected_; }
    void addEventListener(const Callback& callback) { callback_ = callback; }

    void draw(DrawContext& context, const Mat4& transform, uint8_t opacity) override;

protected:
    CheckBox() = default;
    template <class EngineObject, class... EngineArgs>
    friend EngineObject* ::engine::createObject(EngineArgs&&... args);
    bool setUp() override;
    void releaseUpEvent() override;
    std::string controlKind() const override { return "checkbox"; }

private:
    WidgetImage background_;
    WidgetImage checkMark_;
    bool selected_ = false;
    Callback callback_;
};

}  // namespace engine
