// A push button: normal, pressed and disabled images (any may be missing: pressed falls back to
// normal, disabled to a greyed normal) and an optional title, a label centred on the button that
// scales with it. Its size is the normal image's size. Game code acts on the ended touch event,
// which comes only when a touch that began on the button is released on it.
#pragma once

#include <string>

#include "engine/ui/Widget.h"
#include "engine/ui/WidgetImage.h"

namespace engine {

class Label;

class Button : public Widget {
public:
    static Button* create(const std::string& normalImage = "", const std::string& pressedImage = "",
                          const std::string& disabledImage = "");

    void loadTextures(const std::string& normalImage, const std::string& pressedImage = "",
                      const std::string& disabledImage = "");

    /// Title settings may come in any order; the label is made once there is text.
    void setTitleText(const std::string& text);
    const std::string& getTitleText() const { return titleText_; }
    void setTitleFontName(const std::string& fontFile);
    const std::string& getTitleFontName() const { return titleFont_; }
    void setTitleFontSize(float size);
    float getTitleFontSize() const { return titleFontSize_; }
    void setTitleColor(const Color3B& color);
    const Color3B& getTitleColor() const { return titleColor_; }
    /// The title label, or null while there is no title text.
    Label* getTitleLabel() const { return titleLabel_; }

    /// The size of the normal image in pixels (zero when it is missing).
    Size getNormalImageSize() const;
    /// Which image is drawn now: 0 normal, 1 pressed, 2 disabled (its own or greyed normal).
    int getShownState() const;

    void setContentSize(const Size& size) override;
    void draw(DrawContext& context, const Mat4& transform, uint8_t opacity) override;

    /// The multiplier of the greyed look of a button without a disabled image.
    static const Color3B kDisabledTint;

protected:
    Button() = default;
    template <class EngineObject, class... EngineArgs>
    friend EngineObject* ::engine::createObject(EngineArgs&&... args);
    bool setUp() override;
    std::string controlKind() const override { return "button"; }
    /// The title, or for a button captioned by a label of its own (a map tag) that label's text.
    std::string controlTitle() const override;

private:
    void rebuildTitle();
    void placeTitle();

    WidgetImage normal_;
    WidgetImage pressed_;
    WidgetImage disabled_;
    Label* titleLabel_ = nullptr;  // a child
    std::string titleText_;
    std::string titleFont_;
    float titleFontSize_ = 14;
    Color3B titleColor_;
};

}  // namespace engine
