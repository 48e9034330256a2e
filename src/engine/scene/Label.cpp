// TTF labels: layout of letters (wrapping, alignment) and drawing with an optional shadow.
#include "engine/scene/Label.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "engine/base/Log.h"
#include "engine/files/FileUtils.h"
#include "engine/render/DrawContext.h"
#include "engine/render/Font.h"
#include "engine/render/Renderer.h"
#include "engine/render/Texture.h"
#include "engine/scene/Director.h"
#include "engine/scene/Sprite.h"
#include "engine/window/View.h"

namespace engine {

namespace {

/// Code points of UTF-8 text; a malformed byte reads as U+FFFD so that one bad byte costs one letter.
std::vector<char32_t> decodeUtf8(const std::string& text) {
    std::vector<char32_t> out;
    const size_t n = text.size();
    size_t i = 0;
    while (i < n) {
        auto c = static_cast<unsigned char>(text[i]);
        size_t extra;
        char32_t cp;
        // The high bits of the first byte tell how many bytes follow, and the mask keeps its
        // payload. 0xC3 0xA9 has one extra byte: 0x03 << 6 | 0x29 = 0xE9.
        if (c < 0x80) {
            extra = 0;
            cp = c;
        } else if ((c >> 5) == 0x6) {
            extra = 1;
            cp = c & 0x1F;
        } else if ((c >> 4) == 0xE) {
            extra = 2;
            cp = c & 0x0F;
        } else if ((c >> 3) == 0x1E) {
            extra = 3;
            cp = c & 0x07;
        } else {
            out.push_back(0xFFFD);
            ++i;
            continue;
        }
        // A sequence cut off by the end of the text fails here, before the loop could read past
        // it.
        bool ok = i + extra < n;
        for (size_t k = 1; ok && k <= extra; ++k) {
            auto cc = static_cast<unsigned char>(text[i + k]);
            if ((cc & 0xC0) != 0x80) ok = false;
            cp = (cp << 6) | (cc & 0x3F);
        }
        // Only the first byte is given up, so what follows is decoded afresh: 0xE4 followed by 'A'
        // gives U+FFFD and then 'A'.
        if (!ok) {
            out.push_back(0xFFFD);
            ++i;
            continue;
        }
        out.push_back(cp);
        i += extra + 1;
    }
    return out;
}

bool isWide(char32_t c) {
    // CJK ideographs, kana, Hangul, full-width forms and CJK punctuation: a line may break
    // before or after any of them.
    return (c >= 0x2E80 && c <= 0x9FFF) || (c >= 0xAC00 && c <= 0xD7AF) || (c >= 0xF900 && c <= 0xFAFF) ||
           (c >= 0xFE30 && c <= 0xFE4F) || (c >= 0xFF00 && c <= 0xFFEF) || (c >= 0x20000 && c <= 0x2FFFF);
}

bool mayNotStartLine(char32_t c) {
    // Closing punctuation stays with the character before it.
    static const char32_t kClosers[] = {U'，', U'。', U'、', U'；', U'：', U'！', U'？', U'）',
                                        U'」', U'』', U'”',  U'’',  U'》', U'〉', U'…',  U'—',
                                        U',',  U'.',  U'!',  U'?',  U';',  U':',  U')'};
    return std::find(std::begin(kClosers), std::end(kClosers), c) != std::end(kClosers);
}

// U+3000 also falls in the first range of isWide, so relayout tests for spaces separately to keep
// one from starting a line. Line feeds are absent because relayout splits on them first.
bool isSpace(char32_t c) {
    return c == U' ' || c == U'\t' || c == 0x3000;
}

}  // namespace

Label* Label::createWithTTF(const std::string& text, const std::string& fontFile, float fontSize,
                            const Size& dimensions, TextHAlignment hAlignment, TextVAlignment vAlignment) {
    auto* label = new Label();
    if (!label->setUp()) {
        delete label;
        return nullptr;
    }
    label->autorelease();
    label->fontFile_ = fontFile;
    label->fontSize_ = fontSize > 0 ? fontSize : 1;
    label->dimensions_ = dimensions;
    label->hAlignment_ = hAlignment;
    label->vAlignment_ = vAlignment;
    // Comes last because it lays the text out at once, using the font, size, dimensions and
    // alignment set above.
    label->setString(text);
    return label;
}

Label::~Label() {
    for (Sprite* letter : letters_)
        if (letter) letter->release();
}

void Label::setString(const std::string& text) {
    text_ = text;
    for (Sprite* letter : letters_)
        if (letter) letter->release();
    // Emptying the list forces relayout to make new letters. Its check compares only counts, so a
    // new text of equal length would otherwise inherit which letters were hidden.
    letters_.clear();
    relayout();
}

int Label::getStringLength() const {
    // Counted from the text and not from letters_, which is empty when the font is missing.
    return int(decodeUtf8(text_).size());
}

// The label keeps ownership, and setString releases the letters; a caller that holds one longer
// must retain it.
Sprite* Label::getLetter(int index) {
    if (index < 0 || size_t(index) >= letters_.size()) return nullptr;
    return letters_[size_t(index)];
}

void Label::setTextColor(const Color4B& color) {
    textColor_ = color;
}

void Label::enableShadow(const Color4B& color, const Size& offset, int blurRadius) {
    shadowEnabled_ = true;
    shadowColor_ = color;
    shadowOffset_ = offset;
    shadowBlur_ = std::max(0, blurRadius);
}

void Label::disableShadow() {
    shadowEnabled_ = false;
}

void Label::setDimensions(float width, float height) {
    // Zero means no limit: without a width lines do not wrap, and without a height the block is as
    // tall as its text.
    dimensions_ = Size(std::max(0.0f, width), std::max(0.0f, height));
    relayout();
}

// Works in stages: find the font, make the letters if their count changed, measure each code
// point, cut the text into lines, then place the letters. letters_, glyphs and advance share one
// index, the code point's position in the text.
void Label::relayout() {
    const std::vector<char32_t> cps = decodeUtf8(text_);
    Renderer* renderer = Director::getInstance()->getRenderer();
    Font* font = nullptr;
    if (renderer) {
        std::string fullPath = FileUtils::getInstance()->fullPathForFilename(fontFile_);
        if (fullPath.empty()) {
            logOnce("ASSET", "missing font " + fontFile_);
        } else {
            // Remembered even if the font then fails to load, so draw() tries again only once the
            // wanted size changes.
            pixelSize_ = wantedPixelSize();
            font = renderer->getFont(fullPath, pixelSize_);
        }
        if (!font) {
            // A label without its face has no letters at all.
            for (Sprite* letter : letters_)
                if (letter) letter->release();
            letters_.clear();
            textSize_ = Size();
            setContentSize(dimensions_);
            return;
        }
    }

    // Letters are made once per text; relayouts after an alignment or size change keep them, and
    // so keep which of them are hidden.
    if (letters_.size() != cps.size()) {
        for (Sprite* letter : letters_)
            if (letter) letter->release();
        // Line breaks keep a null entry, so a letter's index stays equal to its code point's
        // index.
        letters_.assign(cps.size(), nullptr);
        for (size_t i = 0; i < cps.size(); ++i) {
            if (cps[i] == U'\n') continue;
            Sprite* letter = Sprite::create();
            letter->retain();
            letters_[i] = letter;
        }
    }

    // Without a renderer (logic-only tests) the letters exist but measure nothing.
    const float k = font ? fontSize_ / float(font->getPixelSize()) : 0;
    const float lineHeight = font ? font->getLineHeight() * k : 0;
    const float ascent = font ? font->getAscent() * k : 0;

    std::vector<const Glyph*> glyphs(cps.size(), nullptr);
    std::vector<float> advance(cps.size(), 0);
    for (size_t i = 0; i < cps.size(); ++i) {
        if (!font || cps[i] == U'\n') continue;
        const Glyph* g = font->getGlyph(cps[i] == U'\t' ? U' ' : cps[i]);
        // A character the font lacks is shown as U+FFFD, or else as a question mark; with neither,
        // it takes no room.
        if (!g) g = font->getGlyph(0xFFFD);
        if (!g) g = font->getGlyph(U'?');
        glyphs[i] = g;
        advance[i] = g ? g->advance * k : 0;
        // Kerning is added to the previous advance, so line widths and pen positions both include
        // it without handling it again.
        if (i > 0 && glyphs[i - 1] && g) advance[i - 1] += font->getKerning(cps[i - 1], cps[i]) * k;
    }

    // Lines as [begin, end) ranges of code points; a line's width leaves out trailing spaces.
    struct Line {
        size_t begin, end;
        float width;
    };
    std::vector<Line> lines;
    const float maxWidth = dimensions_.width > 0 ? dimensions_.width : std::numeric_limits<float>::infinity();
    auto measure = [&](size_t b, size_t e) {
        size_t last = e;
        while (last > b && isSpace(cps[last - 1])) --last;
        float w = 0;
        for (size_t i = b; i < last; ++i) w += advance[i];
        return w;
    };
    size_t lineBegin = 0;
    size_t breakAt = 0;  // a place where the current line may end (0: none yet)
    float width = 0;
    // Runs one step past the end so that the last line is closed by the same branch as a line
    // feed. Empty text therefore gives one empty line, and a final line feed adds another.
    for (size_t i = 0; i <= cps.size(); ++i) {
        if (i == cps.size() || cps[i] == U'\n') {
            lines.push_back(Line{lineBegin, i, measure(lineBegin, i)});
            lineBegin = i + 1;
            breakAt = 0;
            width = 0;
            continue;
        }
        char32_t c = cps[i];
        // A line may break before a character that is wide, or that follows a wide one or a space,
        // unless it is closing punctuation or itself a space.
        if (i > lineBegin && !mayNotStartLine(c) &&
            (isWide(c) || isWide(cps[i - 1]) || isSpace(cps[i - 1])) && !isSpace(c))
            breakAt = i;
        // Spaces never force a break; they hang past the edge and are left out of the width.
        // Requiring i > lineBegin puts at least one character on each line, even when the width is
        // smaller than a letter.
        if (!isSpace(c) && width + advance[i] > maxWidth && i > lineBegin) {
            // Cuts at the last allowed break, or inside the word if there is none. With a width of
            // 50 and advances of 10, "abc defg" overflows at 'e' and is cut before 'd': the first
            // line measures 30, and 'd' carries 10 over to the next.
            size_t cut = breakAt > lineBegin ? breakAt : i;
            lines.push_back(Line{lineBegin, cut, measure(lineBegin, cut)});
            lineBegin = cut;
            breakAt = 0;
            width = 0;
            for (size_t j = cut; j < i; ++j) width += advance[j];
        }
        width += advance[i];
    }

    float textWidth = 0;
    for (const Line& l : lines) textWidth = std::max(textWidth, l.width);
    const float blockWidth = dimensions_.width > 0 ? dimensions_.width : textWidth;
    const float textHeight = float(lines.size()) * lineHeight;
    textSize_ = Size(textWidth, textHeight);
    const float blockHeight = dimensions_.height > 0 ? dimensions_.height : textHeight;
    setContentSize(Size(blockWidth, blockHeight));

    // Upper edge of the text, with y pointing up. For a block of 100 and a text of 40, TOP gives
    // 100, CENTER 70 and BOTTOM 40. Text taller than a centred block sticks out equally above and
    // below.
    float top = blockHeight;
    if (vAlignment_ == TextVAlignment::CENTER) top = (blockHeight + textHeight) / 2;
    if (vAlignment_ == TextVAlignment::BOTTOM) top = textHeight;

    for (size_t n = 0; n < lines.size(); ++n) {
        const Line& line = lines[n];
        float pen = 0;
        if (hAlignment_ == TextHAlignment::CENTER) pen = (blockWidth - line.width) / 2;
        if (hAlignment_ == TextHAlignment::RIGHT) pen = blockWidth - line.width;
        const float baseline = top - ascent - float(n) * lineHeight;
        for (size_t i = line.begin; i < line.end && i < cps.size(); ++i) {
            Sprite* letter = letters_[i];
            if (!letter) continue;
            const Glyph* g = glyphs[i];
            if (g && g->texture) {
                letter->setTexture(g->texture, g->textureRect);
                float w = g->width * k, h = g->height * k;
                letter->setContentSize(Size(w, h));
                // Places the middle of the glyph's box: bearingX runs from the pen to its left
                // edge and bearingY from the baseline up to its top.
                letter->setPosition(pen + g->bearingX * k + w / 2, baseline + g->bearingY * k - h / 2);
            } else {
                // Characters without a picture, such as spaces, keep their width; draw() skips
                // them because they have no texture.
                letter->setTexture(nullptr, Rect());
                letter->setContentSize(Size(advance[i], 0));
                letter->setPosition(pen + advance[i] / 2, baseline);
            }
            pen += advance[i];
        }
    }
}

int Label::wantedPixelSize() const {
    // Glyphs are rasterised at the content scale; a window made larger than the display the
    // factor was chosen for (full screen) raises it to the view's scale so text stays sharp.
    Director* director = Director::getInstance();
    float scale = director->getContentScaleFactor();
    if (scale <= 0) scale = 1;
    if (View* view = director->getView()) scale = std::max(scale, view->getScale());
    // A 12 point label with a content scale of 1.5 in a view scaled by 2 asks for 24 pixels. The
    // lower bound keeps tiny sizes from rounding to 0.
    return std::max(1, int(std::lround(fontSize_ * scale)));
}

void Label::draw(DrawContext& context, const Mat4& transform, uint8_t opacity) {
    // The window may have been scaled since the last layout. A size of 0 means no font was ever
    // asked for, so there is nothing to renew.
    if (pixelSize_ > 0 && pixelSize_ != wantedPixelSize()) relayout();  // keeps which letters are hidden
    if (opacity == 0 || letters_.empty()) return;
    const Color3B& tint = getColor();
    // Shadow and text share this pass, so a letter that is hidden, moved, faded or tinted on its
    // own takes its shadow with it.
    auto drawLetters = [&](const Mat4& base, const Color4B& color) {
        for (Sprite* letter : letters_) {
            if (!letter || !letter->isVisible() || !letter->getTexture()) continue;
            Texture* texture = letter->getTexture();
            float tw = float(texture->getPixelsWide()), th = float(texture->getPixelsHigh());
            const Rect& tr = letter->getTextureRect();
            const Size& size = letter->getContentSize();
            Color4B c = color;
            c.a = uint8_t(c.a * letter->getOpacity() / 255);
            const Color3B& lc = letter->getColor();
            c.r = uint8_t(c.r * lc.r / 255);
            c.g = uint8_t(c.g * lc.g / 255);
            c.b = uint8_t(c.b * lc.b / 255);
            if (c.a == 0) continue;
            // Texture coordinates are fractions of the whole texture: a glyph at x 64 in a texture
            // 256 pixels wide starts at 0.25.
            context.drawQuad(
                texture, base * letter->getNodeToParentTransform(), Rect(0, 0, size.width, size.height),
                Rect(tr.origin.x / tw, tr.origin.y / th, tr.size.width / tw, tr.size.height / th), c);
        }
    };
    const uint8_t alpha = uint8_t(textColor_.a * opacity / 255);
    if (shadowEnabled_) {
        const uint8_t shadowAlpha = uint8_t(shadowColor_.a * opacity / 255);
        if (shadowBlur_ <= 0) {
            drawLetters(transform * Mat4::translation(Vec3(shadowOffset_.width, shadowOffset_.height, 0)),
                        Color4B(shadowColor_.r, shadowColor_.g, shadowColor_.b, shadowAlpha));
        } else {
            // A soft shadow from a ring of faint copies around the offset.
            const float r = float(shadowBlur_);
            const Vec2 taps[] = {{0, 0}, {r, 0},  {-r, 0}, {0, r},  {0, -r},
                                 {r, r}, {-r, r}, {r, -r}, {-r, -r}};
            // Each copy has a fifth of the shadow's alpha, so 200 becomes 40, and the copies build
            // up where they overlap. A blurred shadow costs nine passes over the letters instead
            // of one.
            for (const Vec2& t : taps)
                drawLetters(
                    transform *
                        Mat4::translation(Vec3(shadowOffset_.width + t.x, shadowOffset_.height + t.y, 0)),
                    Color4B(shadowColor_.r, shadowColor_.g, shadowColor_.b, uint8_t(shadowAlpha / 5)));
        }
    }
    // Drawn last so that the text covers its shadow. The node's colour tints only the text, while
    // its opacity fades both.
    drawLetters(transform, Color4B(uint8_t(textColor_.r * tint.r / 255), uint8_t(textColor_.g * tint.g / 255),
                                   uint8_t(textColor_.b * tint.b / 255), alpha));
}

}  // namespace engine
