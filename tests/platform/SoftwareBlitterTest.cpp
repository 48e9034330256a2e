// The blitter's fast paths against the general ones: blending four pixels at a time against the
// exact rounded blend, opaque copies (whole rows, repeated rows, gathered texels) against blending
// the same texels, rectangles against the triangle filler, and a floor tilted in perspective drawn
// as exact spans against the same floor cut into many affine pieces.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <random>
#include <vector>

#include "engine/render/DrawContext.h"
#include "engine/render/Renderer.h"
#include "engine/render/sdl/SdlRenderer.h"
#include "engine/render/sdl/SoftwareBlitter.h"
#include "engine/scene/Camera.h"
#include "engine/scene/Scene.h"
#include "engine/scene/Sprite.h"
#include "support/HeadlessTest.h"

using namespace engine;

namespace {

using Source = SoftwareBlitter::Source;

/// round(x / 255) for the sums of the blend.
uint32_t rounded255(uint32_t x) {
    return (x + 127) / 255;
}

uint32_t channel(uint32_t pixel, int shift) {
    return (pixel >> shift) & 0xFF;
}

/// What one pixel must become: the texel tinted, then blended over the frame pixel, each step
/// rounded to the nearest byte, the frame left opaque.
uint32_t expectedBlend(uint32_t frame, uint32_t texel, const Color4B& tint) {
    const uint32_t a = rounded255(channel(texel, 24) * tint.a);
    const uint32_t colour[3] = {rounded255(channel(texel, 16) * tint.r),
                                rounded255(channel(texel, 8) * tint.g),
                                rounded255(channel(texel, 0) * tint.b)};
    uint32_t out = 0xFF000000u;
    for (int i = 0; i < 3; ++i) {
        const int shift = 16 - 8 * i;
        out |= rounded255(colour[i] * a + channel(frame, shift) * (255 - a)) << shift;
    }
    return out;
}

TEST(SoftwareBlitter, BlendingFourPixelsAtATimeGivesTheExactRoundedBlend) {
    std::mt19937 random(23);
    const Color4B tints[] = {Color4B(255, 255, 255, 255), Color4B(255, 255, 255, 160),
                             Color4B(200, 90, 30, 255), Color4B(17, 250, 128, 3)};
    for (const Color4B& tint : tints) {
        for (int count = 1; count <= 41; ++count) {
            std::vector<uint32_t> texels(static_cast<size_t>(count)), frame(static_cast<size_t>(count));
            for (int i = 0; i < count; ++i) {
                texels[size_t(i)] = random();
                frame[size_t(i)] = random() | 0xFF000000u;
            }
            // Alpha 0 and 255 are where shortcuts would go wrong.
            texels[0] &= 0x00FFFFFFu;
            if (count > 1) texels[1] |= 0xFF000000u;
            std::vector<uint32_t> out = frame;
            SoftwareBlitter::blendSpan(out.data(), texels.data(), count, tint);
            for (int i = 0; i < count; ++i)
                ASSERT_EQ(out[size_t(i)], expectedBlend(frame[size_t(i)], texels[size_t(i)], tint))
                    << "pixel " << i << " of " << count << ", tint alpha " << int(tint.a);
        }
    }
}

/// A surface of the frame's layout, cleared to an opaque grey.
struct Surface {
    explicit Surface(int w, int h)
        : s(SDL_CreateRGBSurfaceWithFormat(0, w, h, 32, SDL_PIXELFORMAT_ARGB8888)) {
        SDL_FillRect(s, nullptr, 0xFF404850u);
    }
    ~Surface() { SDL_FreeSurface(s); }
    uint32_t at(int x, int y) const {
        return static_cast<const uint32_t*>(s->pixels)[size_t(y) * (s->pitch / 4) + x];
    }
    bool operator==(const Surface& o) const {
        for (int y = 0; y < s->h; ++y)
            for (int x = 0; x < s->w; ++x)
                if (at(x, y) != o.at(x, y)) return false;
        return true;
    }
    SDL_Surface* s;
};

/// Texels whose red counts columns and green counts rows (one level a texel), so that a pixel's
/// colour says which texel it shows.
std::vector<uint32_t> gradientTexels(int w, int h, uint8_t alpha) {
    std::vector<uint32_t> texels(size_t(w) * h);
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x)
            texels[size_t(y) * w + x] =
                (uint32_t(alpha) << 24) | (uint32_t(x & 0xFF) << 16) | (uint32_t(y & 0xFF) << 8) | 0x60;
    return texels;
}

TEST(SoftwareBlitter, OpaqueCopiesGiveWhatBlendingTheSameTexelsGives) {
    const std::vector<uint32_t> texels = gradientTexels(200, 120, 255);
    Source opaque;
    opaque.texels = texels.data();
    opaque.width = 200;
    opaque.height = 120;
    opaque.opaque = true;
    Source blended = opaque;
    blended.opaque = false;
    const struct {
        const char* what;
        float u0, u1, x0, x1, y1;
    } cases[] = {
        {"at its own size: whole rows copied", 0, 200, 10.25f, 210.25f, 130},
        {"drawn larger: rows repeated", 0, 200, 3, 3 + 200 * 1.78f, 120 * 1.78f},
        {"drawn smaller: texels gathered", 0, 200, 0, 178, 107},
        {"mirrored", 200, 0, 20, 220, 120},
    };
    const SDL_Rect all{0, 0, 400, 240};
    for (const auto& c : cases) {
        Surface copied(400, 240), blend(400, 240);
        SoftwareBlitter::blit(copied.s, all, opaque, c.u0, 0, c.u1, 120, c.x0, 2, c.x1, 2 + c.y1,
                              Color4B(255, 255, 255, 255));
        SoftwareBlitter::blit(blend.s, all, blended, c.u0, 0, c.u1, 120, c.x0, 2, c.x1, 2 + c.y1,
                              Color4B(255, 255, 255, 255));
        EXPECT_TRUE(copied == blend) << c.what;
        // The triangle filler shows the same texels, to one texel where a pixel centre falls on a
        // texel edge.
        Surface filled(400, 240);
        const float tx0 = c.u0 / 200, tx1 = c.u1 / 200;
        const Vertex v[4] = {{c.x0, 2, tx0, 0, 255, 255, 255, 255},
                             {c.x1, 2, tx1, 0, 255, 255, 255, 255},
                             {c.x1, 2 + c.y1, tx1, 1, 255, 255, 255, 255},
                             {c.x0, 2 + c.y1, tx0, 1, 255, 255, 255, 255}};
        SoftwareBlitter::triangle(filled.s, all, opaque, v[0], v[1], v[2]);
        SoftwareBlitter::triangle(filled.s, all, opaque, v[0], v[2], v[3]);
        int worst = 0;
        for (int y = 0; y < 240; ++y)
            for (int x = 0; x < 400; ++x)
                for (int shift : {16, 8})
                    worst = std::max(worst, std::abs(int(channel(copied.at(x, y), shift)) -
                                                     int(channel(filled.at(x, y), shift))));
        EXPECT_LE(worst, 1) << c.what;
    }
}

/// Forwards to a real renderer but says it cannot draw in perspective, so quads turned in 3D come
/// as the fine grid of affine pieces: the general way, the reference for the exact spans.
class GridOnly : public Renderer {
public:
    explicit GridOnly(Renderer* target) : target_(target) {}
    Texture* getTexture(const std::string& path) override { return target_->getTexture(path); }
    Texture* createTexture(const uint8_t* rgba, int w, int h) override {
        return target_->createTexture(rgba, w, h);
    }
    Font* getFont(const std::string& path, int size) override { return target_->getFont(path, size); }
    void purgeCaches() override {}
    Size getOutputSize() const override { return target_->getOutputSize(); }
    void beginFrame(const Color4B& clear) override { target_->beginFrame(clear); }
    void drawTriangles(Texture* t, const Vertex* v, int n, const int* i, int m) override {
        target_->drawTriangles(t, v, n, i, m);
    }
    void setClipRect(const Rect* r) override { target_->setClipRect(r); }
    void endFrame() override { target_->endFrame(); }
    bool saveScreenshot(const std::string&) override { return false; }

private:
    Renderer* target_;
};

class TiltedFloorTest : public HeadlessTest {};

// The story scene's floor: a picture turned by (300, 0, 0) under the world camera, at the window
// sizes players use. Exact spans and the grid (whose pieces are within half a pixel of true) must
// show the same texels: within 3 texels (3 levels of the gradient) on 99.5 % of the floor and 6
// everywhere, the floor's outline within a pixel.
TEST_F(TiltedFloorTest, FloorInPerspectiveMatchesTheFloorCutIntoAffinePieces) {
    const std::vector<uint32_t> packed = gradientTexels(256, 256, 255);
    std::vector<uint8_t> rgba(packed.size() * 4);
    for (size_t i = 0; i < packed.size(); ++i) {
        rgba[i * 4] = uint8_t(channel(packed[i], 16));
        rgba[i * 4 + 1] = uint8_t(channel(packed[i], 8));
        rgba[i * 4 + 2] = uint8_t(channel(packed[i], 0));
        rgba[i * 4 + 3] = 255;
    }
    for (const Size size : {Size(960, 540), Size(1920, 1080), Size(2560, 1440)}) {
        std::unique_ptr<SdlRenderer> target = SdlRenderer::createOffscreen(int(size.width), int(size.height));
        ASSERT_TRUE(target);
        Scene* scene = Scene::create();
        const float zEye = director()->getZEye();
        Camera* camera = Camera::createPerspective(60, 960.0f / 540, 10, zEye + 540);
        camera->setCameraFlag(CameraFlag::USER1);
        camera->setPosition3D(Vec3(480, 270, zEye));
        camera->lookAt(Vec3(480, 270, 0));
        scene->addChild(camera);
        Texture* texture = target->createTexture(rgba.data(), 256, 256);
        Sprite* floor = Sprite::createWithTexture(texture, Rect(0, 0, 256, 256));
        floor->setAnchorPoint(Vec2(0, 0.5f));
        floor->setScale(2400.0f / 256, 324.0f / 256);
        floor->setPosition(-300, 162);
        floor->setRotation3D(Vec3(300, 0, 0));
        floor->setCameraMask(static_cast<unsigned short>(CameraFlag::USER1));
        scene->addChild(floor);
        scene->onEnter();

        GridOnly grid(target.get());
        auto drawWith = [&](Renderer* renderer) {
            renderer->beginFrame(Color4B(0, 0, 0, 255));
            DrawContext context;
            context.renderer = renderer;
            context.viewport = Rect(0, 0, size.width, size.height);
            renderer->setClipRect(&context.viewport);
            scene->render(context);
            renderer->setClipRect(nullptr);
            renderer->endFrame();
            int w = 0, h = 0;
            return target->readPixels(&w, &h);
        };
        const int before = target->getTrianglesDrawn();
        const std::vector<uint8_t> exact = drawWith(target.get());
        EXPECT_LE(target->getTrianglesDrawn() - before, 2) << "the floor is two triangles in perspective";
        const std::vector<uint8_t> pieces = drawWith(&grid);
        EXPECT_GT(target->getTrianglesDrawn(), 8) << "the reference is cut into pieces";
        scene->onExit();

        const int w = int(size.width), h = int(size.height);
        auto drawn = [&](const std::vector<uint8_t>& f, int x, int y) {
            if (x < 0 || y < 0 || x >= w || y >= h) return false;
            const uint8_t* p = &f[(size_t(y) * w + x) * 4];
            return p[2] == 0x60;  // the floor's blue; the clear is black
        };
        long floorPixels = 0, off3 = 0, outlineMisses = 0;
        int worst = 0;
        for (int y = 0; y < h; ++y)
            for (int x = 0; x < w; ++x) {
                const bool a = drawn(exact, x, y), b = drawn(pieces, x, y);
                if (a != b) {
                    // Only where the other has the floor's edge next to it.
                    bool edge = false;
                    for (int dy = -1; dy <= 1; ++dy)
                        for (int dx = -1; dx <= 1; ++dx)
                            edge = edge || drawn(a ? pieces : exact, x + dx, y + dy) != a;
                    outlineMisses += !edge;
                    continue;
                }
                if (!a) continue;
                ++floorPixels;
                const uint8_t* p = &exact[(size_t(y) * w + x) * 4];
                const uint8_t* q = &pieces[(size_t(y) * w + x) * 4];
                const int off = std::max(std::abs(p[0] - q[0]), std::abs(p[1] - q[1]));
                worst = std::max(worst, off);
                off3 += off > 3;
            }
        ASSERT_GT(floorPixels, long(w) * h / 5) << size.width;
        EXPECT_EQ(outlineMisses, 0) << size.width;
        EXPECT_LE(off3, floorPixels / 200) << size.width;
        EXPECT_LE(worst, 6) << size.width;
    }
}

}  // namespace
