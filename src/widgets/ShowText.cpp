// The typewriter dialogue box.
#include "widgets/ShowText.h"

#include "data/DataManager.h"
#include "data/Settings.h"
#include "engine/scene/Director.h"
#include "engine/scene/Label.h"
#include "engine/scene/Sprite.h"
#include "engine/skeleton/AnimationState.h"
#include "engine/skeleton/ArmatureDisplay.h"

namespace {
const char* const kFont = "fonts/black.ttf";
// The key shared by schedule and unschedule: typeWriter starts the timer under it, and the tick,
// showWhole or an instant text speed stops it by the same key.
const char* const kTickKey = "schedule_callback";
const char* const kTalkLayerFlag = "talkLayerOn";
const engine::Color4B kHeroColour(153, 217, 234, 255);
const engine::Color4B kOtherColour(0, 255, 0, 255);
const engine::Color4B kShadowColour(166, 166, 166, 255);
}  // namespace

// typeWriter sets this back to 0 for a line it types out; typingTick moves it on past the glyph
// just shown.
int ShowText::typingIndex = 0;

bool ShowText::setUp() {
    const float h = engine::Director::getInstance()->getVisibleSize().height;
    nameLabel = engine::Label::createWithTTF("", kFont, 0.08f * h, engine::Size(),
                                             engine::TextHAlignment::LEFT, engine::TextVAlignment::TOP);
    contentLabel = engine::Label::createWithTTF("", kFont, 0.06f * h, engine::Size(),
                                                engine::TextHAlignment::LEFT, engine::TextVAlignment::TOP);
    // Anchored at its left edge and half its height, so names of different lengths start at the
    // same x.
    nameLabel->setAnchorPoint(engine::Vec2(0, 0.5f));
    nameLabel->enableShadow(kShadowColour, engine::Size(-2, -2), 0);
    contentLabel->enableShadow(kShadowColour, engine::Size(-2, -2), 0);
    // The box is laid out in units of the height and centred by the scene.
    contentLabel->setDimensions(0.96f * h, 0.14f * h);
    // A starting value that lasts until the first typeWriter call, which replaces it with the
    // interval for the player's text speed. A language other than 0 or 1 keeps the header's
    // default.
    const int language = DataManager::getInstance()->getCurLanguage();
    if (language == 0) interval = kEnglishInterval;
    if (language == 1) interval = kChineseInterval;
    addChild(nameLabel);
    addChild(contentLabel);
    return true;
}

bool ShowText::setBothPosition(const engine::Vec2& namePos, const engine::Vec2& contentPos) {
    nameLabel->setPosition(namePos);
    contentLabel->setPosition(contentPos);
    return true;
}

bool ShowText::setCurName(const std::string& name) {
    nameLabel->setString(name);
    return true;
}

bool ShowText::setContent(const std::string& text) {
    std::string shown = text;
    // Replacing byte by byte cannot damage Chinese text: in UTF-8 the bytes of a multi-byte
    // character are all 0x80 or above, and a backslash is below that.
    for (char& c : shown)
        if (c == '\\') c = '\n';
    contentLabel->setString(shown);
    return true;
}

bool ShowText::hasGlyph(int index) const {
    return contentLabel->getLetter(index) != nullptr;
}

// Reads the interval anew for each line, so a changed text speed or language takes effect from the
// next line on. The text must already be set, since the walk over the glyphs reads contentLabel.
bool ShowText::typeWriter() {
    interval = Settings::typingInterval(DataManager::getInstance()->getCurLanguage());
    // Instant text: a timer left from the line before is stopped, nothing is hidden, and the box
    // counts as finished at once, with the mouth put back to 0.
    if (interval <= 0) {
        unschedule(kTickKey);
        finished = true;
        if (mode == 1) setMouth(0);
        return true;
    }
    finished = false;
    typingIndex = 0;
    // Hides through the same positions that the ticks later reveal, so no glyph is hidden that the
    // typing would pass over.
    for (int i : glyphPositions()) contentLabel->getLetter(i)->setVisible(false);
    typingIndex = 0;
    schedule([this](float dt) { typingTick(dt); }, interval, kTickKey);
    return true;
}

// Reveals one glyph per call. The end is noticed one tick after the last glyph appears, so
// finished turns true an interval later than the text is complete. An empty text ends on its first
// tick.
void ShowText::typingTick(float) {
    if (!hasGlyph(typingIndex) && !hasGlyph(typingIndex + 1)) {
        finished = true;
        if (mode == 1) setMouth(0);
        unschedule(kTickKey);
        return;
    }
    if (!hasGlyph(typingIndex)) ++typingIndex;
    contentLabel->getLetter(typingIndex)->setVisible(true);
    ++typingIndex;
}

// Does nothing once the line is finished, so a caller can look at finished to tell a press that
// completes a line from one that should move on.
void ShowText::showWhole() {
    if (finished) return;
    for (int i : glyphPositions()) contentLabel->getLetter(i)->setVisible(true);
    finished = true;
    if (mode == 1) setMouth(0);
    unschedule(kTickKey);
}

int ShowText::glyphCount() const {
    return int(glyphPositions().size());
}

std::vector<int> ShowText::glyphPositions() const {
    // The typing walk: a position without a glyph (a line break) is skipped, two in a row end
    // the text.
    std::vector<int> positions;
    // "ab\cd" has its break at position 2, so the walk yields 0, 1, 3, 4 and stops at 5, where 5
    // and 6 are both without a glyph. An empty line inside a text makes two such positions in a
    // row and ends the walk there. typingTick takes the same steps and must stay in agreement with
    // this loop.
    for (int i = 0;; ++i) {
        if (!hasGlyph(i) && !hasGlyph(i + 1)) break;
        if (!hasGlyph(i)) ++i;
        positions.push_back(i);
    }
    return positions;
}

// A seat out of range or without a display is passed over, so lines can be typed with no figure on
// stage.
void ShowText::setMouth(int displayIndex) {
    if (speaker < 0 || speaker >= kSeats || !speakerDisplays[speaker]) return;
    speakerDisplays[speaker]->setSlotDisplayIndex("mouth", displayIndex);
}

// Expects speaker to be a valid seat, which printText checks before the call. The flag sits on the
// display, not on the seat: a display gets its talk layer once, and a new one put in the same seat
// gets its own.
void ShowText::startTalkLayer() {
    engine::ArmatureDisplay* display = speakerDisplays[speaker].get();
    if (!display || display->getFlag(kTalkLayerFlag)) return;
    engine::AnimationState* state =
        display->fadeIn("talk", 0.0f, 0, 1, "", engine::AnimationFadeOutMode::SAME_LAYER_AND_GROUP);
    talkStates[speaker] = state;
    // The hero's talk layer holds the unkeyed mouth at its pose; the others leave it to the body.
    state->setResetToPose(speaker == 0);
    state->addBoneMask("mouth", false);
    display->setFlag(kTalkLayerFlag, true);
}

bool ShowText::printText(const engine::DataList& lines, int& index) {
    if (index < 0 || index >= static_cast<int>(lines.size())) return true;
    std::string text = lines[index].asString();

    struct Header {
        const char* prefix;
        int seat;
    };
    static const Header kSeatHeaders[] = {{"h:", 0}, {"g:", 1}, {"f:", 2}, {"eg:", 3}};
    bool header = false;
    for (const Header& h : kSeatHeaders) {
        const std::string prefix = h.prefix;
        // Compared at the start of the line, so "eg:" is not mistaken for "g:".
        if (text.compare(0, prefix.size(), prefix) != 0) continue;
        speaker = h.seat;
        const std::string how = text.substr(prefix.size());
        // Any other word after the prefix leaves mode as it was.
        if (how == "speak") mode = 1;
        if (how == "think") mode = 0;
        nameLabel->setString(speakerNames[h.seat]);
        nameLabel->setTextColor(h.seat == 0 ? kHeroColour : kOtherColour);
        header = true;
        break;
    }
    // A free name with no seat. speaker keeps its old value, and mode 0 is what keeps that
    // figure's mouth still.
    if (!header && text.compare(0, 2, "n:") == 0) {
        mode = 0;
        nameLabel->setString(text.substr(2));
        nameLabel->setTextColor(kOtherColour);
        header = true;
    }
    if (header) {
        ++index;
        // A header that is the last line leaves index at the list's size and types an empty text.
        text = index < static_cast<int>(lines.size()) ? lines[index].asString() : std::string();
    }

    if (mode == 1 && speaker >= 0 && speaker < kSeats && speakerDisplays[speaker]) {
        // Must come before typeWriter: with instant text that call sets the mouth back to 0 at
        // once, and the other order would leave it at 1 after the line.
        setMouth(1);
        startTalkLayer();
    }
    setContent(text);
    typeWriter();
    return true;
}
