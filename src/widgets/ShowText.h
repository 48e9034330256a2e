// The typewriter dialogue box: a speaker's name and a text revealed one glyph per tick, with the
// speaker's mouth moving while a line is spoken aloud.
#pragma once

#include <string>
#include <vector>

#include "engine/base/Ref.h"
#include "engine/files/DataValue.h"
#include "engine/scene/Node.h"
#include "engine/skeleton/AnimationState.h"
#include "engine/skeleton/ArmatureDisplay.h"

namespace engine {
class Label;
}  // namespace engine

class ShowText : public engine::Node {
public:
    ENGINE_CREATE_FUNC(ShowText)

    /// Seats: 0 the hero, 1 the hero's conversation partner, 2 the follower, 3 a visitor.
    static constexpr int kSeats = 4;
    /// Seconds between two revealed glyphs at the normal text speed.
    static constexpr float kEnglishInterval = 0.04f;
    static constexpr float kChineseInterval = 0.08f;

    bool setUp() override;

    bool setBothPosition(const engine::Vec2& namePos, const engine::Vec2& contentPos);
    bool setCurName(const std::string& name);
    /// Backslashes become line breaks.
    bool setContent(const std::string& text);
    /// Hides every glyph and starts revealing them from the first, at the pace of the player's
    /// text speed (all at once for "instant").
    bool typeWriter();
    /// Shows the rest of a line still typing at once (the first press of continue).
    void showWhole();
    /// How many glyphs the current text has (line breaks not counted).
    int glyphCount() const;
    /// Shows the line at `index`; a header line moves `index` onto the text line after it.
    bool printText(const engine::DataList& lines, int& index);

    std::string speakerNames[kSeats];
    bool finished = true;
    engine::Label* nameLabel = nullptr;
    engine::Label* contentLabel = nullptr;
    /// Held so that a display disposed of by the scene's end stays safe to touch until replaced.
    engine::RefPtr<engine::ArmatureDisplay> speakerDisplays[kSeats];
    engine::RefPtr<engine::AnimationState> talkStates[kSeats];
    int speaker = 0;
    /// 1 speaking aloud, 0 thinking.
    int mode = 0;
    float interval = kEnglishInterval;

    /// The typing position, one for the whole process: only one box types at a time.
    static int typingIndex;

protected:
    ShowText() = default;

private:
    void typingTick(float dt);
    bool hasGlyph(int index) const;
    /// The positions of the text's glyphs, in typing order.
    std::vector<int> glyphPositions() const;
    void setMouth(int displayIndex);
    void startTalkLayer();
};
