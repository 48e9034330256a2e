// A test fixture that runs the engine as a headless game does: an offscreen view drawn by the real
// SDL renderer, the silent music recorder, the shipped assets as search root and a fresh writable
// directory. Tests build a scene, run frames, and read back the pixels of the last frame.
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

class HeadlessTest : public ::testing::Test {
public:
    /// The last drawn frame, top row first.
    struct Frame {
        int width = 0, height = 0;
        std::vector<uint8_t> rgba;
        engine::Color4B at(int x, int y) const {
            if (x < 0 || y < 0 || x >= width || y >= height) return engine::Color4B(0, 0, 0, 0);
            const uint8_t* p = &rgba[(size_t(y) * width + x) * 4];
            return engine::Color4B(p[0], p[1], p[2], p[3]);
        }
    };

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
        engine::Size size = frameSize();
        view_ = engine::createHeadlessView(int(size.width), int(size.height));
        ASSERT_NE(view_, nullptr);
        view_->setDesignResolutionSize(960, 540, engine::ResolutionPolicy::SHOW_ALL);
        director->setView(view_);
        director->setAudio(&audio_);
        director->setContentScaleFactor(1);
        ASSERT_NE(renderer(), nullptr) << "no offscreen renderer";
    }

    void TearDown() override {
        engine::Director::getInstance()->reset();
        engine::AutoreleasePool::getInstance().drain();
        engine::FileUtils::getInstance()->setAssetsRoot(previousAssets_);
        std::error_code ec;
        if (!writable_.empty()) std::filesystem::remove_all(writable_, ec);
    }

    engine::Director* director() const { return engine::Director::getInstance(); }
    engine::View* view() const { return view_; }
    engine::SdlRenderer* renderer() const { return static_cast<engine::SdlRenderer*>(view_->getRenderer()); }
    engine::HeadlessAudio& audio() { return audio_; }
    const std::string& writablePath() const { return writable_; }

    /// Shows `scene` directly (no fade) as the running scene.
    void show(engine::Scene* scene) { director()->runWithScene(scene); }
    /// Runs whole 1/60 s frames: logic, drawing, pool drain.
    void runFrames(int n) {
        for (int i = 0; i < n; ++i) director()->mainLoop(1.0f / 60.0f);
    }
    /// Draws the running scene once (no logic) and returns the pixels.
    Frame draw() {
        director()->drawScene();
        return lastFrame();
    }
    Frame lastFrame() const {
        Frame f;
        f.rgba = renderer()->readPixels(&f.width, &f.height);
        return f;
    }
    /// The frame pixel under a design point (y up), through the letter-box.
    void designToPixel(float x, float y, int* px, int* py) const {
        engine::Rect vp = view_->getViewportRect();
        float s = view_->getScale();
        *px = int(vp.origin.x + x * s);
        *py = int(vp.origin.y + (view_->getDesignResolutionSize().height - y) * s);
    }
    /// Of a grid of every tenth pixel each way, how many are lit (not near black).
    static int countLit(const Frame& f) {
        int lit = 0;
        for (int y = 0; y < f.height; y += 10)
            for (int x = 0; x < f.width; x += 10) lit += f.at(x, y).r + f.at(x, y).g + f.at(x, y).b > 30;
        return lit;
    }
    engine::Color4B pixelAtDesign(const Frame& f, float x, float y) const {
        int px = 0, py = 0;
        designToPixel(x, y, &px, &py);
        return f.at(px, py);
    }

private:
    engine::View* view_ = nullptr;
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
