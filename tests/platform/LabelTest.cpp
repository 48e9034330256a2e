// TTF labels: letters per code point, wrapping in both scripts, alignment, crisp glyphs at the
// content scale, and the shadow drawn with its letters.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>

#include "engine/base/Log.h"
#include "engine/scene/Label.h"
#include "engine/scene/Sprite.h"
#include "support/HeadlessTest.h"

using namespace engine;

namespace {

const char* kFont = "fonts/black.ttf";

class LabelTest : public HeadlessTest {
protected:
    /// Letters grouped by line, top line first, in text order within a line. A line is told by
    /// the letters' heights: letters of one line lie within half a font size of each other
    /// (descenders and commas sit lower), lines are a whole line height apart.
    static std::vector<std::vector<int>> lines(Label* label) {
        std::vector<std::vector<int>> out;
        float rowY = 0;
        for (int i = 0; i < label->getStringLength(); ++i) {
            Sprite* letter = label->getLetter(i);
            if (!letter || !letter->getTexture()) continue;  // breaks and spaces carry no line
            float y = letter->getPositionY();
            if (out.empty() || std::fabs(y - rowY) > label->getFontSize() * 0.5f) {
                out.push_back({});
                rowY = y;
            }
            out.back().push_back(i);
        }
        return out;
    }
    static float rightEdge(Sprite* letter) {
        return letter->getPositionX() + letter->getContentSize().width / 2;
    }
    static float leftEdge(Sprite* letter) {
        return letter->getPositionX() - letter->getContentSize().width / 2;
    }
};

TEST_F(LabelTest, OneLetterPerCodePointAndNoneForLineBreaks) {
    Label* label = Label::createWithTTF("A 宋\n山!", kFont, 30);
    ASSERT_EQ(label->getStringLength(), 6);
    EXPECT_NE(label->getLetter(0), nullptr);
    EXPECT_NE(label->getLetter(1), nullptr) << "spaces are letters too";
    EXPECT_NE(label->getLetter(2), nullptr) << "a Chinese character is one letter, not three bytes";
    EXPECT_EQ(label->getLetter(3), nullptr) << "a line break has no letter";
    EXPECT_NE(label->getLetter(4), nullptr);
    EXPECT_NE(label->getLetter(5), nullptr);
    EXPECT_EQ(label->getLetter(6), nullptr);
    EXPECT_EQ(label->getLetter(-1), nullptr);
    // The second line sits below the first.
    EXPECT_LT(label->getLetter(4)->getPositionY(), label->getLetter(2)->getPositionY() - 20);
}

TEST_F(LabelTest, NewTextGivesFreshVisibleLetters) {
    Label* label = Label::createWithTTF("abc", kFont, 30);
    label->getLetter(0)->setVisible(false);
    label->getLetter(2)->setVisible(false);
    label->setString("灯下案卷 xyz");
    ASSERT_EQ(label->getStringLength(), 8);
    for (int i = 0; i < 8; ++i) {
        ASSERT_NE(label->getLetter(i), nullptr) << i;
        EXPECT_TRUE(label->getLetter(i)->isVisible()) << i;
    }
    EXPECT_EQ(label->getString(), "灯下案卷 xyz");
}

TEST_F(LabelTest, LatinWrapsBetweenWords) {
    Label* label = Label::createWithTTF("the cellar door was open", kFont, 30, Size(200, 0));
    auto rows = lines(label);
    ASSERT_GE(rows.size(), 2u);
    // No word is split: each line starts at a word's first letter.
    const std::string text = label->getString();
    for (const auto& row : rows) {
        int first = row.front();
        EXPECT_TRUE(first == 0 || text[size_t(first) - 1] == ' ') << "line starts inside a word at " << first;
        for (int i : row) EXPECT_LE(rightEdge(label->getLetter(i)), 200.5f) << i;
    }
    EXPECT_NEAR(label->getContentSize().width, 200, 0.01);
}

TEST_F(LabelTest, ChineseWrapsBetweenAnyTwoCharacters) {
    // Eleven characters with no spaces at 30 points in 100 points: three to a line.
    Label* label = Label::createWithTTF("秋夜的河边小镇灯火通明", kFont, 30, Size(100, 0));
    auto rows = lines(label);
    ASSERT_GE(rows.size(), 3u);
    size_t total = 0;
    for (const auto& row : rows) {
        total += row.size();
        EXPECT_LE(rightEdge(label->getLetter(row.back())), 100.5f);
        EXPECT_LT(leftEdge(label->getLetter(row.front())), 5) << "every line starts at the left edge";
    }
    EXPECT_EQ(total, 11u);
    EXPECT_EQ(rows.size(), 4u);
}

TEST_F(LabelTest, ClosingPunctuationDoesNotStartALine) {
    // "一二三，" at 30 points in 95 points: three characters fit, the comma would start line two.
    Label* label = Label::createWithTTF("一二三，四五", kFont, 30, Size(95, 0));
    auto rows = lines(label);
    ASSERT_GE(rows.size(), 2u);
    for (size_t r = 1; r < rows.size(); ++r) EXPECT_NE(rows[r].front(), 3) << "the comma opens a line";
}

TEST_F(LabelTest, AlignmentInsideFixedDimensions) {
    const struct {
        TextHAlignment h;
        TextVAlignment v;
        float expectLeft, expectRight;  // -1: not checked
        bool top;
    } cases[] = {
        {TextHAlignment::LEFT, TextVAlignment::TOP, 0, -1, true},
        {TextHAlignment::RIGHT, TextVAlignment::BOTTOM, -1, 400, false},
    };
    for (const auto& c : cases) {
        Label* label = Label::createWithTTF("Ma Li", kFont, 30, Size(400, 200), c.h, c.v);
        EXPECT_EQ(label->getContentSize(), Size(400, 200));
        float left = 1e9f, right = -1e9f, high = -1e9f, low = 1e9f;
        for (int i = 0; i < label->getStringLength(); ++i) {
            Sprite* l = label->getLetter(i);
            if (!l->getTexture()) continue;
            left = std::min(left, leftEdge(l));
            right = std::max(right, rightEdge(l));
            high = std::max(high, l->getPositionY() + l->getContentSize().height / 2);
            low = std::min(low, l->getPositionY() - l->getContentSize().height / 2);
        }
        if (c.expectLeft >= 0) {
            EXPECT_NEAR(left, c.expectLeft, 4);
        }
        if (c.expectRight >= 0) {
            EXPECT_NEAR(right, c.expectRight, 4);
        }
        if (c.top) {
            EXPECT_GT(high, 180);
        } else {
            EXPECT_LT(low, 20);
        }
    }
    Label* centred =
        Label::createWithTTF("Du", kFont, 30, Size(400, 200), TextHAlignment::CENTER, TextVAlignment::CENTER);
    float mid = (leftEdge(centred->getLetter(0)) + rightEdge(centred->getLetter(1))) / 2;
    EXPECT_NEAR(mid, 200, 4);
    EXPECT_NEAR(centred->getLetter(0)->getPositionY(), 100, 12);
}

TEST_F(LabelTest, GlyphsAreRasterisedAtTheContentScale) {
    Label* normal = Label::createWithTTF("Qiu", kFont, 30);
    director()->setContentScaleFactor(2048.0f / 960);
    Label* crisp = Label::createWithTTF("Qiu", kFont, 30);
    Sprite* a = normal->getLetter(0);
    Sprite* b = crisp->getLetter(0);
    EXPECT_NEAR(b->getTextureRect().size.height / a->getTextureRect().size.height, 2048.0f / 960, 0.25);
    // The same size in points: the factor changes only the resolution.
    EXPECT_NEAR(crisp->getContentSize().width, normal->getContentSize().width,
                normal->getContentSize().width * 0.06);
    EXPECT_NEAR(b->getContentSize().height, a->getContentSize().height, 2);
}

TEST_F(LabelTest, MissingFontGivesALabelWithoutLetters) {
    bool quiet = setLogQuiet(true);
    Label* label = Label::createWithTTF("lost", "fonts/none.ttf", 30);
    setLogQuiet(quiet);
    ASSERT_NE(label, nullptr);
    EXPECT_EQ(label->getLetter(0), nullptr);
    EXPECT_EQ(label->getString(), "lost");
}

// The shadow is drawn with its letter: offset, in its own colour, hidden with the letter, and
// faded with the label.
TEST_F(LabelTest, ShadowFollowsLettersAndOpacity) {
    Scene* scene = Scene::create();
    Label* label = Label::createWithTTF("HH", kFont, 120);
    label->enableShadow(Color4B(166, 166, 166, 255), Size(-6, -6));
    label->setPosition(480, 270);
    scene->addChild(label);
    show(scene);

    struct Count {
        int white = 0, grey = 0;
        double whiteX = 0, whiteY = 0, greyX = 0, greyY = 0;
    };
    auto count = [&]() {
        Frame f = draw();
        Count c;
        for (int y = 150; y < 390; ++y)
            for (int x = 300; x < 660; ++x) {
                Color4B p = f.at(x, y);
                if (p.r > 240 && p.g > 240) {
                    ++c.white;
                    c.whiteX += x;
                    c.whiteY += y;
                } else if (p.r > 150 && p.r < 180 && p.g > 150 && p.g < 180) {
                    ++c.grey;
                    c.greyX += x;
                    c.greyY += y;
                }
            }
        return c;
    };
    Count both = count();
    ASSERT_GT(both.white, 500);
    ASSERT_GT(both.grey, 100);
    // The grey pixels lie left of and below the white ones (frame y grows downwards).
    EXPECT_LT(both.greyX / both.grey, both.whiteX / both.white - 1);
    EXPECT_GT(both.greyY / both.grey, both.whiteY / both.white + 1);

    label->getLetter(0)->setVisible(false);
    Count one = count();
    EXPECT_LT(one.white, both.white * 0.7);
    EXPECT_LT(one.grey, both.grey * 0.8) << "a hidden letter hides its shadow";

    label->getLetter(1)->setVisible(false);
    Count none = count();
    EXPECT_EQ(none.white, 0);
    EXPECT_EQ(none.grey, 0);

    label->getLetter(0)->setVisible(true);
    label->getLetter(1)->setVisible(true);
    label->setOpacity(0);
    Count faded = count();
    EXPECT_EQ(faded.white + faded.grey, 0);
}

}  // namespace

namespace {

class FullScreenLabelTest : public HeadlessTest {
protected:
    Size frameSize() const override { return Size(1920, 1080); }  // a view scale of 2
};

// A window made full screen after launch keeps the factor chosen for the small window; text is
// then rasterised at the view's scale, and the typewriter's hidden letters stay hidden.
TEST_F(FullScreenLabelTest, GlyphsFollowALargerViewScale) {
    director()->setContentScaleFactor(1024.0f / 960);
    view()->setDesignResolutionSize(1920, 1080, ResolutionPolicy::SHOW_ALL);  // the small window: scale 1
    Label* label = Label::createWithTTF("Wen", "fonts/black.ttf", 30);
    Sprite* w = label->getLetter(0);
    label->getLetter(2)->setVisible(false);
    Scene* scene = Scene::create();
    scene->addChild(label);
    show(scene);
    float before = w->getTextureRect().size.height;
    EXPECT_GT(before, 0);
    view()->setDesignResolutionSize(960, 540, ResolutionPolicy::SHOW_ALL);  // full screen: scale 2
    draw();
    EXPECT_EQ(label->getLetter(0), w) << "the same letters";
    EXPECT_FALSE(label->getLetter(2)->isVisible());
    EXPECT_GE(w->getTextureRect().size.height, before * 1.6f) << "rasterised at about twice the size";
}

}  // namespace
