// What the player sees of a story scene, read from the pixels of a drawn frame: the hero drawn
// the way he faces (the fixture's people have a blue nose on the side they look to), the veil of
// a new game's opening over the world but under the text, and a picture of the story laid over
// the scene.
#include <nlohmann/json.hpp>

#include "SceneFixture.h"
#include "engine/scene/Layer.h"
#include "engine/skeleton/ArmatureDisplay.h"
#include "support/HeadlessTest.h"

namespace {

class SeenTest : public SceneFixture {
protected:
    void SetUp() override {
        SceneFixture::SetUp();
        data = startData(0);
        data->setIndependentValue("basic", "hour", 10);  // daylight: no veil over the colours
        watch();
    }
    static bool body(const engine::Color4B& c) { return c.r > 150 && c.g < 120 && c.b < 90; }
    static bool nose(const engine::Color4B& c) { return c.b > 150 && c.r < 110 && c.g < 120; }
    /// Which way the hero is drawn, from the frame: his nose to the left or right of his body.
    std::string heroSeenFacing() {
        const OffscreenView::Frame frame = seen();
        const engine::Rect around(380, 40, 200, 260);  // the middle of the yard, where he stands
        double bodyX = 0, noseX = 0;
        int bodies = 0, noses = 0;
        for (float y = around.getMinY(); y < around.getMaxY(); ++y) {
            for (float x = around.getMinX(); x < around.getMaxX(); ++x) {
                const engine::Color4B c = offscreen.pixelAtDesign(frame, x + 0.5f, y + 0.5f);
                if (body(c)) bodyX += x, ++bodies;
                if (nose(c)) noseX += x, ++noses;
            }
        }
        if (bodies < 100 || noses < 10) return "unseen";
        return noseX / noses < bodyX / bodies ? "left" : "right";
    }
    DataManager* data = nullptr;
};

// The hero as drawn matches the dump's facing and drawn direction: standing, after turns, and
// after a turn cut short by a walk the other way.
TEST_F(SeenTest, TheHeroIsDrawnTheWayHeFaces) {
    GameScene* yard = enter("scene/town/yard/");
    yard->hero->display->setPositionX(0.5f * W());
    yard->hero->syncProfilePosition();
    frames(1);
    auto dumped = [&] { return yard->describeState()["hero"]; };
    EXPECT_EQ(heroSeenFacing(), "right");
    engine::EventDispatcher* keys = engine::Director::getInstance()->getEventDispatcher();
    for (const char* key : {"a", "d"}) {
        keys->keyPressed(key);
        frames(20);
        keys->keyReleased(key);
        frames(20);
        const std::string way = key == std::string("a") ? "left" : "right";
        EXPECT_EQ(heroSeenFacing(), way) << key;
        EXPECT_EQ(dumped()["facing"], way) << key;
        EXPECT_EQ(dumped()["drawn"], way) << key;
    }
    // A turn to the left, cut short by an automatic walk to the right.
    keys->keyPressed("a");
    for (int i = 0; i < 10 && !yard->hero->turning; ++i) frames(1);
    keys->keyReleased("a");
    ASSERT_TRUE(yard->hero->turning);
    yard->unschedule("hero_move");
    yard->hero->targetRange = engine::Rect(yard->hero->profile.position.x + 40, 0, 10, 10);
    yard->hero->walkingToRange = true;
    frames(40);
    EXPECT_EQ(dumped()["facing"], "right");
    EXPECT_EQ(heroSeenFacing(), "right");
}

// A new game opens in the dimmed office: the world shows through dark, the text box bright.
TEST_F(SeenTest, TheOpeningDimsTheWorldButNotItsText) {
    GameScene* yard = enter("scene/town/yard/");
    yard->hero->display->setPositionX(0.5f * W());
    yard->hero->syncProfilePosition();
    frames(1);
    const OffscreenView::Frame before = seen();
    data->setIndependentValue("basic", "case", 0);
    GameScene* opening = enter("scene/town/yard/");
    typeOut(opening);
    const OffscreenView::Frame frame = seen();
    EXPECT_EQ(heroSeenFacing(), "unseen");
    const engine::Rect wall(0.3f * W(), 0.45f * H(), 0.4f * W(),
                            0.4f * H());  // clear of the corners' controls
    EXPECT_EQ(count(before, wall, bright), int(wall.size.width * wall.size.height)) << "the wall, white";
    EXPECT_EQ(count(frame, wall, bright), 0) << "the wall no longer white";
    auto dimmed = [](const engine::Color4B& c) { return c.r > 30 && c.r < 120 && c.g > 30 && c.b > 30; };
    EXPECT_EQ(count(frame, wall, dimmed), int(wall.size.width * wall.size.height)) << "nor black: dimmed";
    EXPECT_GT(count(frame, engine::Rect(W() / 2 - 0.48f * H(), 0.06f * H(), 0.96f * H(), 0.3f * H()), bright),
              50)
        << "the narrator's line is read";
    // The opening's pictures come over the veil, in their own colours.
    play(opening, "two_pictures");
    EXPECT_TRUE(colorNear(offscreen.pixelAtDesign(seen(), 0.5f * W(), 0.7f * H()),
                          engine::Color4B(30, 200, 30, 255)));
}

}  // namespace

namespace {

// A picture of the story covers the scene, the second of two in a row is the one seen, and the
// scene shows again once it is taken away; the interface stays above it.
TEST_F(SeenTest, AStoryPictureCoversTheSceneUntilItIsTakenAway) {
    GameScene* yard = enter("scene/town/yard/");
    yard->hero->display->setPositionX(0.5f * W());
    yard->hero->syncProfilePosition();
    frames(1);
    const engine::Vec2 middle(0.5f * W(), 0.7f * H());
    play(yard, "two_pictures");
    EXPECT_TRUE(
        colorNear(offscreen.pixelAtDesign(seen(), middle.x, middle.y), engine::Color4B(30, 200, 30, 255)));
    EXPECT_EQ(heroSeenFacing(), "unseen") << "the picture is over the world";
    const engine::Rect date(0.02f * H(), 0.88f * H(), 0.46f * H(), 0.1f * H());
    EXPECT_GT(count(seen(), date, bright), 50) << "the date stays readable above it";
    play(yard, "drop_picture");
    EXPECT_TRUE(
        colorNear(offscreen.pixelAtDesign(seen(), middle.x, middle.y), engine::Color4B(255, 255, 255, 255)));
    EXPECT_EQ(heroSeenFacing(), "right");
}

}  // namespace
