// A window on a machine without a GPU is drawn by our blitter into the window's own pixels: the
// frame reaches them, a frame limited to damaged parts changes only those, and a change of the
// window's size (SDL remakes the window's surface) is followed.
#include <SDL.h>
#include <gtest/gtest.h>

#include <cstdlib>

#include "engine/base/AutoreleasePool.h"
#include "engine/base/Ref.h"
#include "engine/render/sdl/SdlRenderer.h"
#include "engine/window/sdl/SdlWindowView.h"

using namespace engine;

namespace {

class SoftwareWindowTest : public ::testing::Test {
protected:
    void SetUp() override {
        // SDL's offscreen video driver gives windows real surfaces without a display.
        setenv("SDL_VIDEODRIVER", "offscreen", 1);
        setenv("DUSKFALL_RENDERER", "software", 1);
        view = SdlWindowView::create("software window", 320, 180);
        if (!view) GTEST_SKIP() << "no offscreen video driver: " << SDL_GetError();
        view->retain();
        renderer = static_cast<SdlRenderer*>(view->getRenderer());
    }
    void TearDown() override {
        if (view) view->release();
        AutoreleasePool::getInstance().drain();
        SDL_QuitSubSystem(SDL_INIT_VIDEO | SDL_INIT_EVENTS | SDL_INIT_GAMECONTROLLER);
        unsetenv("DUSKFALL_RENDERER");
        unsetenv("SDL_VIDEODRIVER");
    }

    /// A frame: cleared blue, a red square at (x, y) of side `side`, shown.
    void drawFrame(float x, float y, float side) {
        renderer->beginFrame(Color4B(0, 0, 255, 255));
        const Vertex quad[4] = {{x, y, 0, 0, 255, 0, 0, 255},
                                {x + side, y, 1, 0, 255, 0, 0, 255},
                                {x + side, y + side, 1, 1, 255, 0, 0, 255},
                                {x, y + side, 0, 1, 255, 0, 0, 255}};
        const int indices[6] = {0, 1, 2, 0, 2, 3};
        renderer->drawTriangles(nullptr, quad, 4, indices, 6);
        renderer->endFrame();
        renderer->present();
    }
    /// Red of the window's pixel (x, y), read from the window's surface itself.
    int redAt(int x, int y) const {
        SDL_Surface* pixels = SDL_GetWindowSurface(view->getSdlWindow());
        const auto* row = static_cast<const uint8_t*>(pixels->pixels) + y * pixels->pitch;
        Uint8 r = 0, g = 0, b = 0;
        SDL_GetRGB(reinterpret_cast<const Uint32*>(row)[x], pixels->format, &r, &g, &b);
        return r;
    }

    SdlWindowView* view = nullptr;
    SdlRenderer* renderer = nullptr;
};

TEST_F(SoftwareWindowTest, FramesReachTheWindowsPixelsAtEverySize) {
    ASSERT_TRUE(renderer->drawsWindowSurface());
    drawFrame(10, 10, 50);
    EXPECT_EQ(redAt(30, 30), 255);
    EXPECT_EQ(redAt(200, 100), 0);

    // Only the damaged part is drawn again: the square moves there, the old one stays elsewhere.
    const Rect part(100, 10, 60, 60);
    renderer->setDamage(&part, 1);
    drawFrame(105, 15, 40);
    EXPECT_TRUE(renderer->redrewOnlyParts());
    EXPECT_EQ(redAt(120, 30), 255);
    EXPECT_EQ(redAt(30, 30), 255) << "outside the damage nothing changed";

    SDL_SetWindowSize(view->getSdlWindow(), 640, 360);
    view->pollEvents();
    EXPECT_EQ(renderer->getOutputSize(), Size(640, 360));
    drawFrame(500, 300, 40);
    EXPECT_EQ(redAt(520, 320), 255);
    EXPECT_EQ(redAt(30, 30), 0) << "the whole new surface was drawn";
    int w = 0, h = 0;
    const std::vector<uint8_t> shot = renderer->readPixels(&w, &h);
    ASSERT_EQ(w, 640);
    ASSERT_EQ(h, 360);
    EXPECT_EQ(shot[(size_t(320) * w + 520) * 4], 255) << "a screenshot reads the frame shown";
}

}  // namespace
