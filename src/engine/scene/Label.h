// A TTF text label. Glyphs come from the renderer's font cache, rasterised at size x content
// scale factor (or the view's scale when the window is larger) so text stays crisp. Every character with a
// glyph is a letter that can be shown or hidden on its own; a line break has no letter. With dimensions set,
// lines wrap at the width (between words for Latin text, between any two CJK characters).
#pragma once

#include <string>
#include <vector>

#include "engine/scene/Node.h"

namespace engine {

class Sprite;

enum class TextHAlignment { LEFT, CENTER, RIGHT };
enum class TextVAlignment { TOP, CENTER, BOTTOM };

class Label : public Node {
public:
    /// `fontFile` is found through the search path; sizes in points. Never null: a missing font
    /// gives a label with no letters (reported once).
    static Label* createWithTTF(const std::string& text, const std::string& fontFile, float fontSize,
                                const Size& dimensions = Size(),
                                TextHAlignment hAlignment = TextHAlignment::LEFT,
                                TextVAlignment vAlignment = TextVAlignment::TOP);
    ~Label() override;

    /// Replaces the text; the letters match the new text at once, all visible.
    void setString(const std::string& text);
    const std::string& getString() const { return text_; }
    /// Number of code points of the text (letters and line breaks).
    int getStringLength() const;
    /// The letter of code point `index` (UTF-8 aware), or null for a line break or past the end.
    Sprite* getLetter(int index);

    void setTextColor(const Color4B& color);
    const Color4B& getTextColor() const { return textColor_; }
    void enableShadow(const Color4B& color, const Size& offset, int blurRadius = 0);
    void disableShadow();
    bool isShadowEnabled() const { return shadowEnabled_; }
    void setDimensions(float width, float height);
    const Size& getDimensions() const { return dimensions_; }
    void setAlignment(TextHAlignment h) {
        hAlignment_ = h;
        relayout();
    }
    void setAlignment(TextHAlignment h, TextVAlignment v) {
        hAlignment_ = h;
        vAlignment_ = v;
        relayout();
    }
    /// The laid-out text: its widest line and its lines' height, which the dimensions (when set)
    /// may be smaller than. Zero without a face.
    const Size& getTextSize() const { return textSize_; }
    float getFontSize() const { return fontSize_; }
    const std::string& getFontFile() const { return fontFile_; }

    void draw(DrawContext& context, const Mat4& transform, uint8_t opacity) override;

protected:
    Label() = default;
    void relayout();
    /// The pixel size glyphs should have now: size x the larger of the content scale factor and
    /// the view's scale.
    int wantedPixelSize() const;

private:
    std::string text_;
    std::string fontFile_;
    float fontSize_ = 12;
    Size dimensions_;
    Size textSize_;
    TextHAlignment hAlignment_ = TextHAlignment::LEFT;
    TextVAlignment vAlignment_ = TextVAlignment::TOP;
    Color4B textColor_{255, 255, 255, 255};
    bool shadowEnabled_ = false;
    Color4B shadowColor_{0, 0, 0, 255};
    Size shadowOffset_;
    int shadowBlur_ = 0;
    int pixelSize_ = 0;  // of the glyphs laid out; 0 before any font
    /// One entry per code point; null for line breaks. Letters are retained, not children.
    std::vector<Sprite*> letters_;
};

}  // namespace engine
