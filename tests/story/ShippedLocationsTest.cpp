// Every location the shipped story names can be entered and lived in, in both languages: the
// scene assembles from its files, the hero stands in it, the script that greets the player plays
// to its end through the continue button (the first answer to any question), and walking to
// either end and back neither crashes nor leaves the hero outside the scene.
#include <set>

#include "SceneFixture.h"
#include "engine/files/FileUtils.h"
#include "engine/scene/Label.h"
#include "engine/scene/Layer.h"
#include "engine/scene/Menu.h"
#include "engine/ui/Button.h"
#include "menus/MapSelection.h"

namespace {

class ShippedLocationsTest : public SceneFixture, public ::testing::WithParamInterface<int> {
protected:
    void SetUp() override {
        SceneFixture::SetUp();
        engine::FileUtils::getInstance()->setAssetsRoot(std::string(DUSKFALL_SOURCE_DIR) + "/assets");
    }

    /// Presses continue (or takes the first answer) until the scene's script gives control back,
    /// the scene is left, or the script freezes the scene on purpose.
    void playThrough(GameScene* story) {
        for (int press = 0; press < 300 && running() == story && RegularScene::charaLock == 0; ++press) {
            typeOut(story);
            if (running() != story) return;
            if (story->questionMenu && story->questionMenu->getParent()) {
                frames(1);
                tapNode(story->questionMenu->getChildren().front());
            } else if (story->textLayer->isVisible()) {
                tapNode(story->continueButton);
            } else {
                return;  // staged waiting: only the menu leaves
            }
            frames(1);
        }
    }
};

TEST_P(ShippedLocationsTest, EveryLocationAssemblesAndPlays) {
    DataManager* data = startData(GetParam());
    data->setIndependentValue("basic", "case", 1);  // past the opening
    // The map's own table: every area has a code of its own, or its locations could not be told
    // from another area's by the story's conditions.
    const engine::DataMap& areaCodes = MapSelection::areaCodes();
    const engine::DataMap paths = engine::FileUtils::getInstance()->getValueMapFromFile("scene/path.xml");
    std::set<int> codesSeen;
    for (const auto& area : paths) {
        if (area.first == "main_street") continue;
        ASSERT_EQ(areaCodes.count(area.first), 1u) << area.first << " has no scene code on the map";
        EXPECT_TRUE(codesSeen.insert(engine::lookup(areaCodes, area.first).asInt()).second)
            << area.first << " shares its scene code";
    }
    int built = 0, walked = 0;
    for (const auto& area : paths) {
        if (area.first == "main_street") continue;
        const engine::DataMap& codes = engine::lookup(area.second.asMap(), "code").asMap();
        for (const auto& scene : area.second.asMap()) {
            if (scene.first == "code") continue;
            SCOPED_TRACE(area.first + "/" + scene.first);
            engine::Director::getInstance()->reset();
            // Arriving here records the place, as doors and the map do.
            data->setIndependentValue("event", "scene_code", engine::lookup(areaCodes, area.first).asInt());
            data->setIndependentValue("basic", "area", engine::lookup(codes, scene.first).asInt());
            RegularScene::heroPositionX = 0;
            SceneManager::curScene = area.first;
            SceneManager::curScenePath = scene.second.asString();
            GameScene* story = GameScene::create();
            ASSERT_NE(story, nullptr);
            engine::Director::getInstance()->runWithScene(story);
            ++built;
            EXPECT_GE(story->sceneLength, W());
            ASSERT_NE(story->hero, nullptr);
            ASSERT_NE(story->hero->display, nullptr);
            EXPECT_GT(story->hero->display->getBoundingBox().size.height, 0) << "the hero's skeleton loaded";
            EXPECT_FALSE(story->dateLabel->getString().empty());
            EXPECT_GT(story->sceneImages.size(), 1u) << "a floor and scenery";
            frames(30);
            playThrough(story);
            if (running() != story || RegularScene::charaLock != 1) continue;
            // Free walking: run to the right end, then to the left one.
            story->hero->setState(2, false);
            frames(600);
            story->hero->setState(2, true);
            frames(1200);
            if (running() == story) {
                EXPECT_GE(story->hero->profile.position.x, -story->hero->height);
                EXPECT_LE(story->hero->profile.position.x, story->sceneLength + story->hero->height);
            }
            ++walked;
        }
    }
    EXPECT_GE(built, 13) << "the town has thirteen locations";
    EXPECT_GE(walked, 1);
}

INSTANTIATE_TEST_SUITE_P(BothLanguages, ShippedLocationsTest, ::testing::Values(0, 1));

}  // namespace
