// A story scene built from the fixture town, run frame by frame, with taps on its controls.
#pragma once

#include "StoryFixture.h"
#include "app/SceneManager.h"
#include "characters/GameHero.h"
#include "characters/PasserbyManager.h"
#include "characters/RandomPasserby.h"
#include "characters/RegularRole.h"
#include "engine/audio/Audio.h"
#include "engine/scene/Camera.h"
#include "story/GameScene.h"
#include "support/OffscreenView.h"
#include "widgets/ShowText.h"
#include "widgets/StuffLibrary.h"
#include "widgets/TimeCounter.h"

/// A story scene built from the fixture town, run frame by frame.
class SceneFixture : public StoryFixture {
protected:
    void SetUp() override {
        StoryFixture::SetUp();
        RegularScene::resetSharedState();
        engine::Director::getInstance()->getAudio()->stopBackgroundMusic();
    }

    /// Builds the location at `path` of the fixture town and shows it directly, in place of any
    /// scene shown before (without the fade of a scene change).
    GameScene* enter(const std::string& path = "scene/town/office/") {
        engine::Director* director = engine::Director::getInstance();
        if (director->getRunningScene()) director->reset();
        if (watching_) {
            EXPECT_TRUE(offscreen.open(engine::Size(W(), H())));
        }
        SceneManager::curScene = "town";
        SceneManager::curScenePath = path;
        GameScene* scene = GameScene::create();
        EXPECT_NE(scene, nullptr);
        engine::Director::getInstance()->runWithScene(scene);
        return scene;
    }

    /// The story scene shown now (after a change has started).
    GameScene* running() {
        return dynamic_cast<GameScene*>(engine::Director::getInstance()->getRunningScene());
    }

    /// Starts a script as the scene's own starters do.
    void play(GameScene* scene, const std::string& key) {
        scene->scriptInfo.scriptKey = key;
        scene->scriptInfo.stepIndex = 0;
        RegularScene::charaLock = 0;
        scene->giveControlToScript();
        scene->scriptTalk();
    }

    /// Runs frames until the text box has typed its line, and one more for the scene to see it.
    void typeOut(GameScene* scene) {
        for (int i = 0; i < 1200 && !scene->textBox->finished; ++i) frames(1);
        frames(1);
    }

    /// What the player sees: from now on scenes draw into an offscreen frame, which seen() draws
    /// and reads back.
    void watch() {
        watching_ = true;
        ASSERT_TRUE(offscreen.open(engine::Size(W(), H()))) << "no offscreen renderer";
    }
    OffscreenView::Frame seen() { return offscreen.draw(); }
    /// How many pixels of the design rectangle (x, y, width, height; y up) pass `test`.
    template <class Test>
    int count(const OffscreenView::Frame& frame, const engine::Rect& area, Test test) const {
        int n = 0;
        for (float y = area.getMinY(); y < area.getMaxY(); ++y)
            for (float x = area.getMinX(); x < area.getMaxX(); ++x)
                if (test(offscreen.pixelAtDesign(frame, x + 0.5f, y + 0.5f))) ++n;
        return n;
    }
    static bool bright(const engine::Color4B& c) { return c.r > 150 && c.g > 150 && c.b > 150; }

    static float W() { return 960; }
    static float H() { return 540; }

    OffscreenView offscreen;

private:
    bool watching_ = false;
};
