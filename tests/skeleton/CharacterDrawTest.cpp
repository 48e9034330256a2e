// Every shipped character drawn by the real renderer (offscreen) stands as tall as asked, on
// its feet, and keeps its size while walking; the frame is written to the build folder as
// characters.png for a look.
#include <gtest/gtest.h>

#include "engine/scene/DrawNode.h"
#include "engine/skeleton/ArmatureDisplay.h"
#include "engine/skeleton/SkeletonFactory.h"
#include "skeleton/ShippedCharacters.h"
#include "support/HeadlessTest.h"

using namespace engine;

namespace {

class CharacterDrawTest : public HeadlessTest {};

}  // namespace

TEST_F(CharacterDrawTest, EveryoneStandsTheWantedHeightOnTheGround) {
    SkeletonFactory factory;
    Scene* scene = Scene::create();
    DrawNode* backdrop = DrawNode::create();
    backdrop->drawSolidRect(Vec2(0, 0), Vec2(960, 540), Color4F(0.85f, 0.85f, 0.8f, 1));
    scene->addChild(backdrop);
    const float height = 216;  // 0.4 of the screen
    struct Placed {
        const char* id;
        Vec2 feet;
        ArmatureDisplay* display;
    };
    std::vector<Placed> placed;
    int i = 0;
    for (const char* id : kShippedCharacters) {
        std::string base = std::string("db_resource/") + id + "/" + id;
        factory.loadSkeletonData(base + "_ske.json");
        factory.loadTextureAtlasData(base + "_tex.json");
        ArmatureDisplay* d = factory.buildArmatureDisplay(id);
        ASSERT_FALSE(d->isEmpty()) << id;
        d->setScale(height / d->getArmatureRect().size.height);
        Vec2 feet(56 + (i % 9) * 106.0f, i < 9 ? 290.0f : 20.0f);
        d->setPosition(feet);
        d->play(i % 3 == 1 ? "walk" : i % 3 == 2 ? "talk" : "steady");
        scene->addChild(d, 1);
        placed.push_back({id, feet, d});
        ++i;
    }
    show(scene);
    runFrames(7);
    Frame f = draw();
    renderer()->saveScreenshot(std::string(DUSKFALL_BINARY_DIR) + "/characters.png");

    for (const Placed& p : placed) {
        // The rows of the character's column that differ from the backdrop.
        int top = -1, bottom = -1;
        for (float y = std::max(1.0f, p.feet.y - 20); y < p.feet.y + height + 20; y += 1) {
            bool drawn = false;
            for (float x = p.feet.x - 50; x <= p.feet.x + 50 && !drawn; x += 1)
                drawn = !colorNear(pixelAtDesign(f, x, y), Color4B(217, 217, 204, 255), 24);
            if (drawn) {
                if (bottom < 0) bottom = int(y);
                top = int(y);
            }
        }
        SCOPED_TRACE(p.id);
        ASSERT_GE(bottom, 0) << "nothing drawn";
        EXPECT_NEAR(bottom, p.feet.y, 6) << "feet on the ground";
        EXPECT_NEAR(top - bottom, height, 12) << "as tall as asked";
    }
}
