// The visual check scene: real pixels from the offscreen software renderer, checked at known
// places with a tolerance for anti-aliasing rather than against a golden image.
#include <SDL_image.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <functional>

#include "engine/base/Log.h"
#include "engine/render/DrawContext.h"
#include "engine/render/Renderer.h"
#include "engine/scene/Camera.h"
#include "engine/scene/DrawNode.h"
#include "engine/scene/Layer.h"
#include "engine/scene/Sprite.h"
#include "support/HeadlessTest.h"

using namespace engine;

namespace {

const Color4B kRed(255, 0, 0, 255), kBlue(0, 0, 255, 255), kWhite(255, 255, 255, 255), kBlack(0, 0, 0, 255);

/// A texture whose left half is `left` and right half `right` (or top/bottom when `vertical`).
Texture* twoColourTexture(Renderer* renderer, int w, int h, Color4B first, Color4B second,
                          bool vertical = false) {
    std::vector<uint8_t> pixels(size_t(w) * h * 4);
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) {
            bool firstHalf = vertical ? y < h / 2 : x < w / 2;
            const Color4B& c = firstHalf ? first : second;
            uint8_t* p = &pixels[(size_t(y) * w + x) * 4];
            p[0] = c.r;
            p[1] = c.g;
            p[2] = c.b;
            p[3] = c.a;
        }
    return renderer->createTexture(pixels.data(), w, h);
}

/// A w x h picture, its left half drawn and its right half clear.
Texture* halfClearTexture(Renderer* renderer, int w, int h) {
    std::vector<uint8_t> pixels(size_t(w) * h * 4, 0);
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w / 2; ++x) {
            uint8_t* p = &pixels[(size_t(y) * w + x) * 4];
            p[0] = 40, p[1] = 200, p[2] = 90, p[3] = 255;
        }
    return renderer->createTexture(pixels.data(), w, h);
}

class RenderTest : public HeadlessTest {};

TEST_F(RenderTest, SpritesFlipTintAndFade) {
    Scene* scene = Scene::create();
    Texture* halves = twoColourTexture(renderer(), 40, 40, kRed, kBlue);
    Sprite* plain = Sprite::createWithTexture(halves, Rect(0, 0, 40, 40));
    plain->setPosition(100, 440);
    Sprite* flipped = Sprite::createWithTexture(halves, Rect(0, 0, 40, 40));
    flipped->setPosition(200, 440);
    flipped->setFlippedX(true);
    Texture* white = twoColourTexture(renderer(), 8, 8, kWhite, kWhite);
    Sprite* tinted = Sprite::createWithTexture(white, Rect(0, 0, 8, 8));
    tinted->setScale(5);
    tinted->setPosition(300, 440);
    tinted->setColor(Color3B(0, 255, 0));
    Sprite* faded = Sprite::createWithTexture(white, Rect(0, 0, 8, 8));
    faded->setScale(5);
    faded->setPosition(400, 440);
    faded->setOpacity(128);
    for (Node* n : std::vector<Node*>{plain, flipped, tinted, faded}) scene->addChild(n);
    show(scene);
    Frame f = draw();

    EXPECT_TRUE(colorNear(pixelAtDesign(f, 90, 440), kRed));
    EXPECT_TRUE(colorNear(pixelAtDesign(f, 110, 440), kBlue));
    EXPECT_TRUE(colorNear(pixelAtDesign(f, 190, 440), kBlue)) << "a flip mirrors in place";
    EXPECT_TRUE(colorNear(pixelAtDesign(f, 210, 440), kRed));
    EXPECT_TRUE(colorNear(pixelAtDesign(f, 300, 440), Color4B(0, 255, 0, 255)));
    EXPECT_TRUE(colorNear(pixelAtDesign(f, 400, 440), Color4B(128, 128, 128, 255)));
    EXPECT_TRUE(colorNear(pixelAtDesign(f, 150, 440), kBlack)) << "nothing between the sprites";
    // The sprite covers exactly its 40 x 40 points.
    EXPECT_TRUE(colorNear(pixelAtDesign(f, 81.5f, 440), kRed));
    EXPECT_TRUE(colorNear(pixelAtDesign(f, 78.5f, 440), kBlack));
}

// A background picture wider than the screen, scaled down, flat and turned a little: every part
// of it must land where it belongs (a software rasteriser that loses precision on big triangles
// wraps, shears or crashes on it).
TEST_F(RenderTest, LargePicturesKeepTheirTextureCoordinates) {
    const int w = 1280, h = 720;
    std::vector<uint8_t> pixels(size_t(w) * h * 4);
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) {
            uint8_t* p = &pixels[(size_t(y) * w + x) * 4];
            p[0] = uint8_t(x * 255 / (w - 1));
            p[1] = uint8_t(y * 255 / (h - 1));
            p[2] = 0;
            p[3] = 255;
        }
    Sprite* picture =
        Sprite::createWithTexture(renderer()->createTexture(pixels.data(), w, h), Rect(0, 0, 1280, 720));
    picture->setScale(0.75f);
    picture->setPosition(480, 270);
    Scene* scene = Scene::create();
    scene->addChild(picture);
    show(scene);
    for (float degrees : {0.0f, 3.0f}) {
        SCOPED_TRACE(testing::Message() << "turned " << degrees << " degrees");
        picture->setRotation(degrees);
        Frame f = draw();
        const float radians = degrees * 3.14159265f / 180;
        for (int y = 40; y < 500; y += 73)
            for (int x = 45; x < 920; x += 97) {
                // Undo the clockwise turn about the middle, then the scale: the picture pixel shown.
                float dx = x + 0.5f - 480, dy = y + 0.5f - 270;  // frame pixels, y down
                float ux = dx * std::cos(radians) + dy * std::sin(radians);
                float uy = -dx * std::sin(radians) + dy * std::cos(radians);
                float px = ux / 0.75f + 640, py = uy / 0.75f + 360;
                Color4B expected(uint8_t(std::clamp(px, 0.0f, 1279.0f) * 255 / (w - 1)),
                                 uint8_t(std::clamp(py, 0.0f, 719.0f) * 255 / (h - 1)), 0, 255);
                EXPECT_TRUE(colorNear(f.at(x, y), expected, 5)) << "at frame pixel " << x << ", " << y;
            }
    }
}

// A translucent picture turned in the plane is drawn as two triangles: their shared diagonal must
// not be blended twice (a bright seam), nor left out (a dark one).
TEST_F(RenderTest, TurnedTranslucentQuadHasNoSeam) {
    Texture* white = twoColourTexture(renderer(), 8, 8, kWhite, kWhite);
    Sprite* card = Sprite::createWithTexture(white, Rect(0, 0, 8, 8));
    card->setScale(40);
    card->setPosition(480, 270);
    card->setRotation(30);
    card->setOpacity(128);
    Scene* scene = Scene::create();
    scene->addChild(card);
    show(scene);
    Frame f = draw();
    int seam = 0, inside = 0;
    for (int y = 200; y < 340; ++y)
        for (int x = 410; x < 550; ++x) {
            Color4B p = f.at(x, y);
            ++inside;
            if (p.r < 124 || p.r > 132) ++seam;
        }
    EXPECT_EQ(seam, 0) << "of " << inside << " pixels in the middle of the card";
}

TEST_F(RenderTest, BackdropAtOpacity100DimsWhatIsUnder) {
    Scene* scene = Scene::create();
    DrawNode* page = DrawNode::create();
    page->drawSolidRect(Vec2(0, 0), Vec2(960, 540), Color4F(1, 1, 1, 1));
    DrawNode* backdrop = DrawNode::create();
    // Corners in any order: the second is a point, not a size.
    backdrop->drawSolidRect(Vec2(600, 400), Vec2(200, 100), Color4F(0, 0, 0, 1));
    backdrop->setOpacity(100);
    scene->addChild(page);
    scene->addChild(backdrop);
    show(scene);
    Frame f = draw();
    EXPECT_TRUE(colorNear(pixelAtDesign(f, 400, 250), Color4B(155, 155, 155, 255)));
    EXPECT_TRUE(colorNear(pixelAtDesign(f, 100, 250), kWhite));
    EXPECT_TRUE(colorNear(pixelAtDesign(f, 610, 250), kWhite));
}

TEST_F(RenderTest, RedrawingOnlyWhatChangedGivesTheSamePixelsAsAWholeFrame) {
    Scene* scene = Scene::create();
    Sprite* wall = Sprite::createWithTexture(twoColourTexture(renderer(), 64, 64, kRed, kBlue, true),
                                             Rect(0, 0, 64, 64));
    wall->setScale(15);
    wall->setPosition(480, 270);
    Texture* white = twoColourTexture(renderer(), 8, 8, kWhite, kWhite);
    Sprite* near = Sprite::createWithTexture(white, Rect(0, 0, 8, 8));
    near->setScale(10);
    near->setOpacity(160);
    near->setPosition(200, 200);
    Sprite* far = Sprite::createWithTexture(halfClearTexture(renderer(), 8, 8), Rect(0, 0, 8, 8));
    far->setScale(12);
    far->setPosition(760, 380);
    for (Node* n : std::vector<Node*>{wall, near, far}) scene->addChild(n);
    // More places than the redraw keeps apart: they are drawn as one rectangle around them all.
    std::vector<Sprite*> crowd;
    for (int i = 0; i < 12; ++i) {
        crowd.push_back(Sprite::createWithTexture(white, Rect(0, 0, 8, 8)));
        crowd.back()->setPosition(40.0f + 75 * i, 480.0f - 30 * (i % 3));
        scene->addChild(crowd.back());
    }
    show(scene);
    runFrames(1);

    const struct {
        const char* what;
        std::function<void()> change;
    } steps[] = {
        {"one moves", [&] { near->setPosition(207, 203); }},
        {"both move, apart",
         [&] {
             near->setPosition(215, 190);
             far->setPosition(740, 385);
         }},
        {"one turns and fades",
         [&] {
             near->setRotation(25);
             near->setOpacity(90);
         }},
        {"they cross",
         [&] {
             near->setPosition(500, 300);
             far->setPosition(520, 310);
         }},
        {"one leaves the frame in part", [&] { far->setPosition(950, 530); }},
        {"twelve apart move at once",
         [&] {
             for (Sprite* c : crowd) c->setPosition(c->getPosition() + Vec2(3, -2));
         }},
    };
    for (const auto& step : steps) {
        step.change();
        runFrames(1);
        EXPECT_TRUE(renderer()->redrewOnlyParts()) << step.what;
        const Frame partial = lastFrame();
        // The view taken away and given back: nothing is known to be on it, so the same frame
        // is drawn whole.
        RefPtr<View> kept(view());
        director()->setView(nullptr);
        director()->setView(view());
        const Frame whole = draw();
        EXPECT_FALSE(renderer()->redrewOnlyParts());
        ASSERT_EQ(partial.rgba.size(), whole.rgba.size());
        EXPECT_TRUE(partial.rgba == whole.rgba) << step.what;
    }
}

TEST_F(RenderTest, PicturesDrawnSmallShowTheMeanOfWhatTheyCoverNotEveryFewTexels) {
    // Columns of one texel, black and white: at a quarter of its size each pixel covers four.
    SDL_Surface* stripes = SDL_CreateRGBSurfaceWithFormat(0, 256, 64, 32, SDL_PIXELFORMAT_RGBA32);
    for (int y = 0; y < 64; ++y)
        for (int x = 0; x < 256; ++x) {
            uint8_t* p = static_cast<uint8_t*>(stripes->pixels) + y * stripes->pitch + x * 4;
            p[0] = p[1] = p[2] = x % 2 ? 255 : 0;
            p[3] = 255;
        }
    const std::string path = writablePath() + "stripes.png";
    ASSERT_EQ(IMG_SavePNG(stripes, path.c_str()), 0);
    SDL_FreeSurface(stripes);

    Sprite* small = Sprite::create(path);
    ASSERT_NE(small->getTexture(), nullptr);
    small->setScale(0.25f);
    small->setPosition(480, 270);
    Sprite* whole = Sprite::create(path);
    whole->setPosition(480, 100);
    Scene* scene = Scene::create();
    scene->addChild(small);
    scene->addChild(whole);
    show(scene);
    const Frame f = draw();
    for (int x = 474; x < 486; ++x)
        EXPECT_TRUE(colorNear(pixelAtDesign(f, float(x), 270), Color4B(128, 128, 128, 255), 2)) << "x " << x;
    int white = 0;
    for (int x = 400; x < 560; ++x) white += pixelAtDesign(f, float(x) + 0.5f, 100).r == 255 ? 1 : 0;
    EXPECT_EQ(white, 80) << "at its own size every texel still shows";
}

class TallFrameRenderTest : public HeadlessTest {
protected:
    Size frameSize() const override { return Size(960, 720); }  // bars of 90 pixels
};

TEST_F(TallFrameRenderTest, LetterBoxBarsStayEmpty) {
    Scene* scene = Scene::create();
    DrawNode* page = DrawNode::create();
    page->drawSolidRect(Vec2(-100, -100), Vec2(1100, 700), Color4F(1, 1, 1, 1));
    scene->addChild(page);
    show(scene);
    Frame f = draw();
    ASSERT_EQ(f.height, 720);
    EXPECT_TRUE(colorNear(f.at(480, 45), kBlack)) << "top bar";
    EXPECT_TRUE(colorNear(f.at(480, 675), kBlack)) << "bottom bar";
    EXPECT_TRUE(colorNear(f.at(480, 95), kWhite));
    EXPECT_TRUE(colorNear(f.at(480, 625), kWhite));
    EXPECT_TRUE(colorNear(pixelAtDesign(f, 480, 270), kWhite));
}

// A clipped widget (a list or a scroll view) draws its children only inside its rectangle.
class ClippingNode : public Node {
public:
    static ClippingNode* create() { return createObject<ClippingNode>(); }
    void visit(DrawContext& context, const Mat4& parentTransform, uint8_t parentOpacity) override {
        Mat4 model = parentTransform * getNodeToParentTransform();
        context.pushClip(model, Rect(0, 0, getContentSize().width, getContentSize().height));
        Node::visit(context, parentTransform, parentOpacity);
        context.popClip();
    }
};

TEST_F(RenderTest, ClipRectanglesCutWhatIsDrawnInside) {
    Scene* scene = Scene::create();
    ClippingNode* list = ClippingNode::create();
    list->setAnchorPoint(Vec2(0, 0));
    list->setPosition(200, 200);
    list->setContentSize(Size(300, 100));
    DrawNode* wide = DrawNode::create();
    wide->drawSolidRect(Vec2(-1000, -1000), Vec2(2000, 2000), Color4F(1, 1, 1, 1));
    list->addChild(wide);
    ClippingNode* empty = ClippingNode::create();
    empty->setPosition(700, 400);  // no size: nothing of it shows
    DrawNode* hidden = DrawNode::create();
    hidden->drawSolidRect(Vec2(-50, -50), Vec2(50, 50), Color4F(1, 0, 0, 1));
    empty->addChild(hidden);
    scene->addChild(list);
    scene->addChild(empty);
    show(scene);
    Frame f = draw();
    EXPECT_TRUE(colorNear(pixelAtDesign(f, 350, 250), kWhite));
    EXPECT_TRUE(colorNear(pixelAtDesign(f, 202, 202), kWhite));
    EXPECT_TRUE(colorNear(pixelAtDesign(f, 350, 310), kBlack)) << "above the clip";
    EXPECT_TRUE(colorNear(pixelAtDesign(f, 510, 250), kBlack)) << "right of the clip";
    EXPECT_TRUE(colorNear(pixelAtDesign(f, 190, 250), kBlack)) << "left of the clip";
    EXPECT_TRUE(colorNear(pixelAtDesign(f, 700, 400), kBlack)) << "an empty clip shows nothing";
}

// The floor of the story scene: a picture turned by (300, 0, 0) under a 60 degree perspective
// camera. Its far edge is narrower (a trapezoid), and the texture is perspective-correct: the
// middle of the picture, which lies in the z = 0 plane, stays where a flat picture has it.
TEST_F(RenderTest, FloorTurnedInPerspectiveIsATrapezoid) {
    Scene* scene = Scene::create();
    const float zEye = director()->getZEye();
    Camera* camera = Camera::createPerspective(60, 960.0f / 540, 10, zEye + 270);
    camera->setCameraFlag(CameraFlag::USER1);
    camera->setPosition3D(Vec3(480, 270, zEye));
    camera->lookAt(Vec3(480, 270, 0));
    scene->addChild(camera, 0, "camera");

    // Top half red, bottom half blue; 400 x 200 points.
    Texture* texture = twoColourTexture(renderer(), 40, 20, kRed, kBlue, true);
    Sprite* floor = Sprite::createWithTexture(texture, Rect(0, 0, 40, 20));
    floor->setScale(10);
    floor->setPosition(480, 200);
    floor->setRotation3D(Vec3(300, 0, 0));
    floor->setCameraMask(static_cast<unsigned short>(CameraFlag::USER1));
    scene->addChild(floor, -1);
    show(scene);
    Frame f = draw();

    // The painted rows and their widths, in design units (y up).
    auto painted = [](const Color4B& c) { return c.r > 128 || c.b > 128; };
    int topRow = -1, bottomRow = -1;
    for (int y = 0; y < f.height; ++y) {
        if (painted(f.at(480, y))) {
            if (topRow < 0) topRow = y;
            bottomRow = y;
        }
    }
    ASSERT_GE(topRow, 0) << "the floor is not drawn";
    auto widthAt = [&](int y) {
        int left = -1, right = -1;
        for (int x = 0; x < f.width; ++x)
            if (painted(f.at(x, y))) {
                if (left < 0) left = x;
                right = x;
            }
        return left < 0 ? 0.0f : float(right - left + 1);
    };
    // Expected from the eye distance: the far edge is at depth zEye + 86.6, the near edge at
    // zEye - 86.6, each drawn at the scale zEye / depth about the middle of the screen.
    const float farScale = zEye / (zEye + 86.6f), nearScale = zEye / (zEye - 86.6f);
    const float farY = 270 + (250 - 270) * farScale, nearY = 270 + (150 - 270) * nearScale;
    EXPECT_NEAR(540 - topRow, farY, 2.5);
    EXPECT_NEAR(540 - bottomRow, nearY, 2.5);
    EXPECT_NEAR(widthAt(topRow + 2), 400 * farScale, 5);
    EXPECT_NEAR(widthAt(bottomRow - 2), 400 * nearScale, 5);
    EXPECT_LT(widthAt(topRow + 2), widthAt(bottomRow - 2) - 100);

    // Where red turns to blue on the middle column: at y = 200 (z = 0), not half-way down the
    // trapezoid as affine texturing would put it (about y = 188).
    int boundary = -1;
    for (int y = topRow; y <= bottomRow; ++y)
        if (f.at(480, y).b > 128) {
            boundary = y;
            break;
        }
    EXPECT_NEAR(540 - boundary, 200, 3);
}

TEST_F(RenderTest, DefaultCameraDrawsOverTheUserCameraWhateverTheZOrder) {
    Scene* scene = Scene::create();
    const float zEye = director()->getZEye();
    Camera* camera = Camera::createPerspective(60, 960.0f / 540, 10, zEye + 270);
    camera->setCameraFlag(CameraFlag::USER1);
    camera->setPosition3D(Vec3(480, 270, zEye));
    camera->lookAt(Vec3(480, 270, 0));
    scene->addChild(camera, 0, "camera");
    DrawNode* world = DrawNode::create();
    world->drawSolidRect(Vec2(0, 0), Vec2(960, 540), Color4F(0, 0, 1, 1));
    world->setCameraMask(static_cast<unsigned short>(CameraFlag::USER1));
    scene->addChild(world, 5);
    DrawNode* cover = DrawNode::create();
    cover->drawSolidRect(Vec2(400, 200), Vec2(560, 340), Color4F(1, 0, 0, 1));
    scene->addChild(cover, -5);
    show(scene);
    Frame f = draw();
    EXPECT_TRUE(colorNear(pixelAtDesign(f, 480, 270), kRed));
    EXPECT_TRUE(colorNear(pixelAtDesign(f, 100, 100), kBlue)) << "z = 0 maps 1:1 under the user camera";
}

TEST_F(RenderTest, MissingPictureGivesAnEmptySpriteAndTheFrameGoesOn) {
    bool quiet = setLogQuiet(true);
    Sprite* sprite = Sprite::create("img/no_such_picture.png");
    setLogQuiet(quiet);
    ASSERT_NE(sprite, nullptr);
    EXPECT_EQ(sprite->getTexture(), nullptr);
    EXPECT_EQ(sprite->getContentSize(), Size(0, 0));
    Scene* scene = Scene::create();
    scene->addChild(sprite);
    show(scene);
    runFrames(1);
    EXPECT_FALSE(lastFrame().rgba.empty());
}

TEST_F(RenderTest, ShippedPicturesLoadOnceThroughTheCache) {
    Sprite* a = Sprite::create("img/menu.png");
    Sprite* b = Sprite::create("img/menu.png");
    ASSERT_NE(a->getTexture(), nullptr) << "assets/img/menu.png should load";
    EXPECT_EQ(a->getTexture(), b->getTexture());
    EXPECT_EQ(a->getContentSize(), Size(1280, 720)) << "content size is the picture's pixel size";
    // Drawn scaled and faded, as the title menu shows it.
    a->setScale(540.0f / 720);
    a->setPosition(480, 270);
    a->setOpacity(160);
    Scene* scene = Scene::create();
    scene->addChild(a);
    show(scene);
    EXPECT_GT(countLit(draw()), 1000) << "the picture covers the screen";
}

TEST(PictureLoading, TransparentEdgesTakeTheirNeighboursColour) {
    SDL_Surface* s = SDL_CreateRGBSurfaceWithFormat(0, 4, 1, 32, SDL_PIXELFORMAT_RGBA32);
    auto* p = static_cast<uint8_t*>(s->pixels);
    const uint8_t row[16] = {0, 0, 0, 0, 200, 40, 0, 255, 0, 0, 0, 0, 0, 0, 0, 0};
    std::copy(row, row + 16, p);
    SdlRenderer::bleedIntoTransparent(s);
    EXPECT_EQ(p[0], 200);  // the left neighbour takes the colour
    EXPECT_EQ(p[1], 40);
    EXPECT_EQ(p[3], 0) << "and stays transparent";
    EXPECT_EQ(p[8], 200);  // so does the right one
    EXPECT_EQ(p[11], 0);
    EXPECT_EQ(p[12], 0) << "two pixels away nothing changes";
    EXPECT_EQ(p[4], 200);
    EXPECT_EQ(p[7], 255);
    SDL_FreeSurface(s);
}

TEST_F(RenderTest, ScreenshotIsAPngOfTheLastFrame) {
    Scene* scene = Scene::create();
    DrawNode* page = DrawNode::create();
    page->drawSolidRect(Vec2(0, 0), Vec2(480, 540), Color4F(1, 0, 0, 1));
    scene->addChild(page);
    show(scene);
    runFrames(1);
    const std::string path = writablePath() + "shot.png";
    ASSERT_TRUE(renderer()->saveScreenshot(path));
    SDL_Surface* loaded = IMG_Load(path.c_str());
    ASSERT_NE(loaded, nullptr);
    EXPECT_EQ(loaded->w, 960);
    EXPECT_EQ(loaded->h, 540);
    SDL_Surface* rgba = SDL_ConvertSurfaceFormat(loaded, SDL_PIXELFORMAT_RGBA32, 0);
    auto px = [&](int x, int y) { return static_cast<uint8_t*>(rgba->pixels) + y * rgba->pitch + x * 4; };
    EXPECT_EQ(px(100, 270)[0], 255);
    EXPECT_EQ(px(100, 270)[2], 0);
    EXPECT_EQ(px(800, 270)[0], 0);
    SDL_FreeSurface(rgba);
    SDL_FreeSurface(loaded);
}

}  // namespace

// A window whose OpenGL is Mesa's (or Windows') rasteriser on the CPU is drawn by our own
// renderer; real GPUs, and virtual ones that hand the work to the host's GPU, are not.
TEST(WindowDrawing, OpenGlRunOnTheCpuIsToldFromARealGpu) {
    const struct {
        const char* glRenderer;
        bool cpu;
    } cases[] = {
        {"llvmpipe (LLVM 15.0.6, 256 bits)", true},
        {"softpipe", true},
        {"Mesa X11 swrast", true},
        {"Software Rasterizer", true},
        {"D3D12 (Microsoft Basic Render Driver)", true},
        {"Mesa Intel(R) UHD Graphics 620 (KBL GT2)", false},
        {"NVIDIA GeForce RTX 3060/PCIe/SSE2", false},
        {"AMD Radeon RX 6600 (navi23, LLVM 15.0.6, DRM 3.49, 6.1.0-13-amd64)", false},
        {"virgl (Intel(R) Iris(R) Xe Graphics)", false},
        {"SVGA3D; build: RELEASE;  LLVM;", false},
    };
    for (const auto& c : cases) EXPECT_EQ(SdlRenderer::isCpuEmulation(c.glRenderer), c.cpu) << c.glRenderer;
    EXPECT_FALSE(SdlRenderer::isCpuEmulation(nullptr));
}
