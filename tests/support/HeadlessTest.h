// A test fixture that runs the engine as a headless game does: an offscreen view drawn by the real
// SDL renderer (OffscreenView), the silent music recorder, the shipped assets as search root and
// a fresh writable directory. Tests build a scene, run frames, and read back the pixels of the
// last frame.
//
// Sizes: override frameSize() for another offscreen frame; the design resolution is 960 x 540
// and the content scale factor 1 unless a test changes them.
#pragma once

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include "engine/audio/headless/HeadlessAudio.h"
#include "engine/base/AutoreleasePool.h"
#include "engine/files/FileUtils.h"
#include "engine/render/sdl/SdlRenderer.h"
#include "engine/scene/Director.h"
#include "engine/scene/Scene.h"
#include "engine/window/View.h"
#include "support/OffscreenView.h"

class HeadlessTest : public ::testing::Test {
public:
    using Frame = OffscreenView::Frame;

protected:
    virtual engine::Size frameSize() const { return engine::Size(960, 540); }

    void SetUp() override {
        engine::Director* director = engine::Director::getInstance();
        director->reset();
        std::string pattern = (std::filesystem::temp_directory_path() / "duskfall-headless-XXXXXX").string();
        writable_ = ::mkdtemp(pattern.data()) ? pattern + "/" : std::string();
        engine::FileUtils* files = engine::FileUtils::getInstance();
        previousAssets_ = files->getAssetsRoot();
        files->setAssetsRoot(std::string(DUSKFALL_SOURCE_DIR) + "/assets");
        files->setWritablePath(writable_);
        ASSERT_TRUE(offscreen_.open(frameSize())) << "no offscreen renderer";
        director->setAudio(&audio_);
        director->setContentScaleFactor(1);
    }

    void TearDown() override {
        engine::Director::getInstance()->reset();
        engine::AutoreleasePool::getInstance().drain();
        engine::FileUtils::getInstance()->setAssetsRoot(previousAssets_);
        std::error_code ec;
        if (!writable_.empty()) std::filesystem::remove_all(writable_, ec);
    }

    engine::Director* director() const { return engine::Director::getInstance(); }
    engine::View* view() const { return offscreen_.view(); }
    engine::SdlRenderer* renderer() const { return offscreen_.renderer(); }
    engine::HeadlessAudio& audio() { return audio_; }
    const std::string& writablePath() const { return writable_; }

    /// Shows `scene` directly (no fade) as the running scene.
    void show(engine::Scene* scene) { director()->runWithScene(scene); }
    /// Runs whole 1/60 s frames: logic, drawing, pool drain.
    void runFrames(int n) {
        for (int i = 0; i < n; ++i) director()->mainLoop(1.0f / 60.0f);
    }
    /// Draws the running scene once (no logic) and returns the pixels.
    Frame draw() { return offscreen_.draw(); }
    Frame lastFrame() const { return offscreen_.lastFrame(); }
    /// The frame pixel under a design point (y up), through the letter-box.
    void designToPixel(float x, float y, int* px, int* py) const { offscreen_.designToPixel(x, y, px, py); }
    /// Of a grid of every tenth pixel each way, how many are lit (not near black).
    static int countLit(const Frame& f) {
        int lit = 0;
        for (int y = 0; y < f.height; y += 10)
            for (int x = 0; x < f.width; x += 10) lit += f.at(x, y).r + f.at(x, y).g + f.at(x, y).b > 30;
        return lit;
    }
    engine::Color4B pixelAtDesign(const Frame& f, float x, float y) const {
        return offscreen_.pixelAtDesign(f, x, y);
    }

private:
    OffscreenView offscreen_;
    engine::HeadlessAudio audio_;
    std::string writable_;
    std::string previousAssets_;
};

/// Colours within a tolerance per channel (anti-aliased edges and blending round differently).
inline ::testing::AssertionResult colorNear(const engine::Color4B& actual, const engine::Color4B& expected,
                                            int tolerance = 6) {
    auto off = [&](int a, int b) { return a - b > tolerance || b - a > tolerance; };
    if (off(actual.r, expected.r) || off(actual.g, expected.g) || off(actual.b, expected.b))
        return ::testing::AssertionFailure()
               << "got (" << int(actual.r) << ", " << int(actual.g) << ", " << int(actual.b)
               << "), expected (" << int(expected.r) << ", " << int(expected.g) << ", " << int(expected.b)
               << ") +/- " << tolerance;
    return ::testing::AssertionSuccess();
}
