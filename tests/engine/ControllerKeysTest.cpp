// A game controller reaches the game as keys: the stick as the walking keys, the d-pad as the
// arrows, the buttons as the action keys, each change reported once.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "engine/input/ControllerKeys.h"

namespace {

using engine::ControllerKeys;
using List = std::vector<std::string>;

// The callback captures `this`, so a Recorder must stay where it was built; a copy's keys would
// report into the original.
struct Recorder {
    std::vector<std::string> events;
    ControllerKeys keys{
        [this](const std::string& key, bool down) { events.push_back((down ? "+" : "-") + key); }};
    // Empties the list as it returns it, so each check sees just the changes since the last one.
    std::vector<std::string> take() { return std::exchange(events, {}); }
};

TEST(ControllerKeysTest, StickWalksRunsAndPushesUpOrDown) {
    Recorder r;
    r.keys.axis(ControllerKeys::Axis::LEFT_X, 5000);
    EXPECT_EQ(r.take(), List{}) << "inside the dead zone";
    // Past the dead zone the stick holds the walking key; near full tilt it adds Space, as 32767
    // shows below.
    r.keys.axis(ControllerKeys::Axis::LEFT_X, 15000);
    EXPECT_EQ(r.take(), List{"+d"});
    r.keys.axis(ControllerKeys::Axis::LEFT_X, 16000);
    EXPECT_EQ(r.take(), List{}) << "a stick held still repeats nothing";
    r.keys.axis(ControllerKeys::Axis::LEFT_X, 32767);
    EXPECT_EQ(r.take(), List{"+space"});
    // Swinging straight to the other side swaps the direction keys but leaves Space held, since
    // the tilt is still full.
    r.keys.axis(ControllerKeys::Axis::LEFT_X, -32768);
    EXPECT_EQ(r.take(), (List{"+a", "-d"}));
    r.keys.axis(ControllerKeys::Axis::LEFT_X, 0);
    EXPECT_EQ(r.take(), (List{"-a", "-space"}));
    // Negative is up on this axis.
    r.keys.axis(ControllerKeys::Axis::LEFT_Y, -30000);
    EXPECT_EQ(r.take(), List{"+w"});
    r.keys.axis(ControllerKeys::Axis::LEFT_Y, 30000);
    EXPECT_EQ(r.take(), (List{"-w", "+s"})) << "pulling the stick down is down, for menus";
}

TEST(ControllerKeysTest, EveryButtonPressesItsKey) {
    Recorder r;
    const struct {
        const char* button;
        const char* key;
    } cases[] = {{"a", "return"}, {"b", "escape"},    {"start", "escape"},        {"x", "e"},
                 {"y", "q"},      {"back", "t"},      {"rightshoulder", "space"}, {"leftshoulder", "tab"},
                 {"dpup", "up"},  {"dpdown", "down"}, {"dpleft", "left"},         {"dpright", "right"}};
    for (const auto& c : cases) {
        // The result says whether the button has a key at all.
        EXPECT_TRUE(r.keys.button(c.button, true));
        r.keys.button(c.button, false);
        EXPECT_EQ(r.take(), (List{std::string("+") + c.key, std::string("-") + c.key})) << c.button;
        EXPECT_EQ(ControllerKeys::keyOf(c.button), c.key);
    }
    EXPECT_FALSE(r.keys.button("guide", true)) << "a button without a key";
    EXPECT_EQ(r.take(), List{});
}

TEST(ControllerKeysTest, AKeyHeldTwiceIsUpWhenBothLetGoAndNothingStaysHeldWhenTheControllerGoes) {
    Recorder r;
    // B and Start both hold Escape; the stick and the right shoulder both hold Space.
    r.keys.button("b", true);
    // The second holder adds no event, and letting go of one does not release the key while the
    // other still holds it.
    r.keys.button("start", true);
    r.keys.button("b", false);
    EXPECT_EQ(r.take(), List{"+escape"});
    r.keys.button("start", false);
    EXPECT_EQ(r.take(), List{"-escape"});
    r.keys.axis(ControllerKeys::Axis::LEFT_X, 32767);
    // Space is already down from the full tilt, so this press is silent.
    r.keys.button("rightshoulder", true);
    r.keys.button("dpleft", true);
    EXPECT_EQ(r.take(), (List{"+d", "+space", "+left"}));
    // Space has two holders but is released once.
    r.keys.releaseAll();
    List released = r.take();
    // Sorted because the order of these releases is not part of the check.
    std::sort(released.begin(), released.end());
    EXPECT_EQ(released, (List{"-d", "-left", "-space"}));
}

}  // namespace
