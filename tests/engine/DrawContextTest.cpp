// The CPU projection into frame pixels: letter-boxed viewports, texture coordinates, grids for
// quads turned in 3D, near and far clipping, and the clip stack.
#include <gtest/gtest.h>

#include <algorithm>

#include "engine/base/AutoreleasePool.h"
#include "engine/render/DrawContext.h"
#include "engine/scene/Camera.h"
#include "engine/scene/Director.h"
#include "engine/scene/Scene.h"
#include "support/RecordingRenderer.h"

using namespace engine;
using testing_support::RecordingRenderer;

namespace {

// The tests draw through a DrawContext wired to a recording renderer, then read the recorded
// batches back, so no graphics device is involved. The viewport starts at 960 x 540, where one
// design unit is one frame pixel. Tests that need another scale or a letter-box overwrite it
// before drawing.
class DrawContextTest : public ::testing::Test {
protected:
    void SetUp() override {
        camera = Camera::createDefault();
        // Held by the fixture until TearDown, so draining the autorelease pool inside a test
        // cannot free the camera.
        camera->retain();
        context.renderer = &renderer;
        // The matrix is stored once here; the camera is not asked for it again before a draw.
        context.viewProjection = camera->getViewProjectionMatrix();
        context.viewport = Rect(0, 0, 960, 540);
    }
    void TearDown() override {
        camera->release();
        // The Director is a shared singleton, so whatever a test left in it would carry over into
        // the next one.
        Director::getInstance()->reset();
    }
    // Finds the vertex nearest to a frame position, so tests do not depend on the order in which
    // drawQuad emits corners. It returns the nearest one however far away it is, hence callers
    // that care about the position check x and y as well. The batch must have at least one vertex,
    // because the iterator is dereferenced unchecked, and the reference lasts only as long as the
    // batch's vertices.
    const Vertex& vertexAt(const RecordingRenderer::Batch& b, float x, float y) {
        auto it =
            std::min_element(b.vertices.begin(), b.vertices.end(), [&](const Vertex& p, const Vertex& q) {
                return std::hypot(p.x - x, p.y - y) < std::hypot(q.x - x, q.y - y);
            });
        return *it;
    }
    RecordingRenderer renderer;
    DrawContext context;
    Camera* camera = nullptr;
};

TEST_F(DrawContextTest, FlatQuadMapsDesignPointsToFramePixels) {
    struct Case {
        const char* what;
        Rect viewport;
        float scale, offsetX, offsetY;
    };
    // The offsets are half the space left over: (1200 - 1080) / 2 = 60 rows above the picture, and
    // (1280 - 960) / 2 = 160 columns to its left.
    const Case cases[] = {
        {"design-sized frame", Rect(0, 0, 960, 540), 1, 0, 0},
        {"1920x1200 letter-boxed top and bottom", Rect(0, 60, 1920, 1080), 2, 0, 60},
        {"1280x540 letter-boxed left and right", Rect(160, 0, 960, 540), 1, 160, 0},
    };
    for (const Case& c : cases) {
        // Batches pile up in the renderer, so without the clear the second case would see two and
        // fail the count below.
        renderer.batches.clear();
        context.viewport = c.viewport;
        context.drawQuad(nullptr, Mat4::identity(), Rect(100, 100, 200, 100), Rect(0, 0, 1, 1),
                         Color4B(10, 20, 30, 40));
        ASSERT_EQ(renderer.batches.size(), 1u) << c.what;
        const auto& b = renderer.batches[0];
        EXPECT_EQ(b.vertices.size(), 4u) << c.what << ": a flat quad needs no grid";
        EXPECT_EQ(b.indices.size(), 6u) << c.what;
        // Local (100, 100) is the lower-left corner: frame y is measured down from the top.
        const Vertex& lowerLeft = vertexAt(b, c.offsetX + 100 * c.scale, c.offsetY + 440 * c.scale);
        // Design y = 100 is 540 - 100 = 440 below the top edge. In the 1920x1200 case the corner
        // therefore lands at (0 + 100 * 2, 60 + 440 * 2) = (200, 940).
        EXPECT_NEAR(lowerLeft.x, c.offsetX + 100 * c.scale, 1e-2) << c.what;
        EXPECT_NEAR(lowerLeft.y, c.offsetY + 440 * c.scale, 1e-2) << c.what;
        EXPECT_FLOAT_EQ(lowerLeft.u, 0) << c.what;
        EXPECT_FLOAT_EQ(lowerLeft.v, 1) << c.what << ": the image's bottom row";
        // The opposite corner is design (300, 200), which is 540 - 200 = 340 below the top; in the
        // 1920x1200 case that is (600, 740).
        const Vertex& upperRight = vertexAt(b, c.offsetX + 300 * c.scale, c.offsetY + 340 * c.scale);
        EXPECT_NEAR(upperRight.x, c.offsetX + 300 * c.scale, 1e-2) << c.what;
        EXPECT_NEAR(upperRight.y, c.offsetY + 340 * c.scale, 1e-2) << c.what;
        EXPECT_FLOAT_EQ(upperRight.u, 1) << c.what;
        EXPECT_FLOAT_EQ(upperRight.v, 0) << c.what;
        // Alpha and red differ in value, so swapped channels would show up here.
        EXPECT_EQ(lowerLeft.a, 40);
        EXPECT_EQ(lowerLeft.r, 10);
    }
}

// Both quads sample u 0.25 to 0.75 and v 0 to 0.5. Unflipped, the lower-left corner would carry
// (0.25, 0.5). A flip must swap only its own axis within that range, without moving the corner or
// reaching outside the source rectangle.
TEST_F(DrawContextTest, FlipsMirrorTheTextureInPlace) {
    context.drawQuad(nullptr, Mat4::identity(), Rect(0, 0, 100, 100), Rect(0.25f, 0, 0.5f, 0.5f), Color4B(),
                     true, false);
    context.drawQuad(nullptr, Mat4::identity(), Rect(0, 0, 100, 100), Rect(0.25f, 0, 0.5f, 0.5f), Color4B(),
                     false, true);
    ASSERT_EQ(renderer.batches.size(), 2u);
    // Local (0, 0) projects to the bottom-left frame pixel, (0, 540).
    const Vertex& flippedX = vertexAt(renderer.batches[0], 0, 540);
    EXPECT_FLOAT_EQ(flippedX.u, 0.75f);
    EXPECT_FLOAT_EQ(flippedX.v, 0.5f);
    const Vertex& flippedY = vertexAt(renderer.batches[1], 0, 540);
    EXPECT_FLOAT_EQ(flippedY.u, 0.25f);
    EXPECT_FLOAT_EQ(flippedY.v, 0);
}

// The texture coordinates the renderer would use at frame pixel p: affine within the triangle
// of the batch that covers p. False when no triangle covers it.
bool affineUvAt(const RecordingRenderer::Batch& b, const Vec2& p, float* u, float* v) {
    // The bound t + 2 makes an empty index list, or a trailing incomplete triple, end the loop
    // without reading past the end.
    for (size_t t = 0; t + 2 < b.indices.size(); t += 3) {
        const Vertex& A = b.vertices[size_t(b.indices[t])];
        const Vertex& B = b.vertices[size_t(b.indices[t + 1])];
        const Vertex& C = b.vertices[size_t(b.indices[t + 2])];
        // Twice the signed area of the triangle. Dividing by it with its sign kept makes the
        // weights come out the same for either winding.
        float d = (B.y - C.y) * (A.x - C.x) + (C.x - B.x) * (A.y - C.y);
        // A triangle squashed to a line covers no pixels and would divide by zero below.
        if (std::fabs(d) < 1e-9f) continue;
        // Barycentric weights of A and B; C gets the rest, so the three add up to 1. For A (0, 0),
        // B (10, 0), C (0, 10) and p (2, 3), d is 100 and the weights are 0.5, 0.2 and 0.3.
        float l1 = ((B.y - C.y) * (p.x - C.x) + (C.x - B.x) * (p.y - C.y)) / d;
        float l2 = ((C.y - A.y) * (p.x - C.x) + (A.x - C.x) * (p.y - C.y)) / d;
        float l3 = 1 - l1 - l2;
        // Slightly below zero, so that a point on an edge shared by two triangles is not missed by
        // both through rounding.
        const float e = -1e-4f;
        if (l1 < e || l2 < e || l3 < e) continue;
        *u = l1 * A.u + l2 * B.u + l3 * C.u;
        *v = l1 * A.v + l2 * B.v + l3 * C.v;
        return true;
    }
    // Here u and v have not been written, so the caller must not read them.
    return false;
}

// Each sample takes two routes that have to agree: project() gives the exact frame position of a
// local point, and affineUvAt() gives the texture coordinate the recorded triangles show there.
// Interpolation within a triangle ignores depth, so a tilted quad made of just two triangles would
// drift between its corners; a fine enough grid keeps the drift small.
TEST_F(DrawContextTest, QuadsTurnedIn3DLookPerspectiveCorrect) {
    // A picture 2200 x 480 pixels. Wherever a point of it lands on the frame, the texture
    // coordinate the triangles give there must name (almost) that same point of the picture:
    // otherwise a floor's board joints zig-zag.
    struct Case {
        const char* what;
        Mat4 model;
        Rect local;
    };
    const float zEye = Director::getInstance()->getZEye();
    const Case cases[] = {
        {"floor tilted about x", Mat4::translation(Vec3(0, 162, 0)) * Mat4::rotationX(300),
         Rect(0, -162, 1500, 324)},
        {"scenery turned about y", Mat4::translation(Vec3(480, 100, 0)) * Mat4::rotationY(60),
         Rect(0, 0, 250, 300)},
        {"near the eye", Mat4::translation(Vec3(200, 100, zEye - 200)) * Mat4::rotationY(40),
         Rect(0, 0, 300, 300)},
    };
    const float pictureW = 2200, pictureH = 480;
    for (const Case& c : cases) {
        renderer.batches.clear();
        // Both drawQuad and project read this viewport, which is what makes the sampled points and
        // the batch's vertices comparable.
        context.viewport = Rect(0, 0, 1920, 1080);
        context.drawQuad(nullptr, c.model, c.local, Rect(0, 0, 1, 1), Color4B());
        ASSERT_EQ(renderer.batches.size(), 1u) << c.what;
        const auto& b = renderer.batches[0];
        float worst = 0;
        int sampled = 0;
        // Steps 1 to 19 of 20 stay inside the quad and leave out its border, where rounding could
        // put a sample just outside the mesh.
        for (int j = 1; j < 20; ++j) {
            for (int i = 1; i < 20; ++i) {
                float fx = i / 20.0f, fy = j / 20.0f;
                Vec2 p;
                // A point that cannot be projected is skipped here, but the count after the loops
                // turns any skip into a failure.
                if (!context.project(c.model,
                                     Vec3(c.local.getMinX() + fx * c.local.size.width,
                                          c.local.getMinY() + fy * c.local.size.height, 0),
                                     &p))
                    continue;
                float u, v;
                // Has to be an ASSERT: on failure u and v are uninitialised, and the lines below
                // would read them.
                ASSERT_TRUE(affineUvAt(b, p, &u, &v)) << c.what << ": a hole at " << fx << "," << fy;
                ++sampled;
                // Local y runs up while v runs down, so the expected v is 1 - fy. Errors are
                // scaled to picture pixels: a u that is off by 0.0005 counts as 0.0005 * 2200 =
                // 1.1 pixels.
                worst = std::max(worst,
                                 std::max(std::fabs(u - fx) * pictureW, std::fabs(v - (1 - fy)) * pictureH));
            }
        }
        // All 361 samples must have been measured, otherwise a small worst error could merely mean
        // that the bad points were skipped.
        EXPECT_EQ(sampled, 19 * 19) << c.what;
        // In picture pixels; the picture is drawn at about its own size or smaller here.
        EXPECT_LT(worst, 2.0f) << c.what;
    }
}

TEST_F(DrawContextTest, GeometryBehindTheEyeOrPastTheFarPlaneIsLeftOut) {
    float zEye = Director::getInstance()->getZEye();
    // Behind the camera.
    context.drawQuad(nullptr, Mat4::translation(Vec3(0, 0, zEye + 50)), Rect(0, 0, 960, 540),
                     Rect(0, 0, 1, 1), Color4B());
    // Beyond the far plane (zEye + 270 away from the eye).
    context.drawQuad(nullptr, Mat4::translation(Vec3(0, 0, -400)), Rect(0, 0, 960, 540), Rect(0, 0, 1, 1),
                     Color4B());
    // Neither quad may leave even an empty batch behind.
    EXPECT_TRUE(renderer.batches.empty());
    Vec2 p;
    // project() reports the same limit through its return value, so a caller has to test it before
    // using the point.
    EXPECT_FALSE(context.project(Mat4::translation(Vec3(0, 0, zEye + 50)), Vec3(0, 0, 0), &p));

    // A floor tilted from under the viewer into the distance keeps its visible part.
    Mat4 floor = Mat4::translation(Vec3(0, 0, 300)) * Mat4::rotationX(300);
    // Turned by 300 degrees, the top edge lies at z = 300 - 800 * 0.866, about -393, which is past
    // the far plane at z = -270, while the bottom edge stays at z = 300. The quad has to be cut at
    // the plane instead of being dropped whole.
    context.drawQuad(nullptr, floor, Rect(0, 0, 960, 800), Rect(0, 0, 1, 1), Color4B());
    ASSERT_EQ(renderer.batches.size(), 1u);
    EXPECT_FALSE(renderer.batches[0].indices.empty());
}

// Clips are given in local space with a transform and reach the renderer as frame rectangles.
// Every push and every pop adds one entry to clipLog, so the log shows the order as well as the
// values.
TEST_F(DrawContextTest, ClipStackIntersectsAndRestores) {
    context.viewport = Rect(0, 60, 1920, 1080);  // scale 2 letter-box
    Mat4 view = Mat4::translation(Vec3(100, 100, 0));
    // Scaled by 2 and measured from the top, this becomes x = 200, y = 60 + (540 - 200) * 2 = 740,
    // width 600, height 200.
    context.pushClip(view, Rect(0, 0, 300, 100));  // design (100..400, 100..200)
    // Overlaps the first clip only in design x 300 to 400, which gives 600,740,200,200. The outer
    // clip goes on limiting the inner one.
    context.pushClip(Mat4::identity(), Rect(300, 0, 660, 540));
    context.popClip();
    context.popClip();
    EXPECT_EQ(renderer.clipLog, (std::vector<std::string>{"200,740,600,200", "600,740,200,200",
                                                          "200,740,600,200", "0,60,1920,1080"}))
        << "the outermost pop returns to the design area";

    // Disjoint clips leave nothing to draw.
    context.pushClip(Mat4::identity(), Rect(0, 0, 10, 10));
    // With no overlap the intersection is empty, which must mean that nothing is drawn, not that
    // clipping is off.
    context.pushClip(Mat4::identity(), Rect(500, 500, 10, 10));
    context.drawQuad(nullptr, Mat4::identity(), Rect(0, 0, 960, 540), Rect(0, 0, 1, 1), Color4B());
    EXPECT_TRUE(renderer.batches.empty());
    // Removing only the inner clip makes the first one effective again, so the same quad now
    // yields a batch.
    context.popClip();
    context.drawQuad(nullptr, Mat4::identity(), Rect(0, 0, 960, 540), Rect(0, 0, 1, 1), Color4B());
    EXPECT_EQ(renderer.batches.size(), 1u);
    EXPECT_TRUE(renderer.batches[0].clipped);
    const Rect& clip = renderer.batches[0].clip;
    EXPECT_NEAR(clip.getMinX(), 0, 1e-3);
    // The 10 x 10 clip at the design origin has its top edge at 60 + (540 - 10) * 2 = 1120, and
    // its sides double to 20.
    EXPECT_NEAR(clip.getMinY(), 1120, 1e-3);
    EXPECT_NEAR(clip.size.width, 20, 1e-3);
    EXPECT_NEAR(clip.size.height, 20, 1e-3);
    context.popClip();
}

// Draws its content rectangle as a plain quad, like a filled draw node.
class QuadNode : public Node {
public:
    // The red value serves as the node's identity: it ends up in the recorded vertices, where the
    // draw-order test reads it back.
    static QuadNode* create(uint8_t red) {
        auto* n = createObject<QuadNode>();
        n->setContentSize(Size(10, 10));
        n->setColor(Color3B(red, 0, 0));
        return n;
    }
    // Alpha comes from the opacity argument, not from the node's own getter, so the recorded value
    // is whatever the scene's traversal passed in.
    void draw(DrawContext& context, const Mat4& transform, uint8_t opacity) override {
        context.drawQuad(nullptr, transform, Rect(0, 0, 10, 10), Rect(0, 0, 1, 1),
                         Color4B(getColor().r, 0, 0, opacity));
    }
};

// Red values 1 and 2 sit under the world camera, 3 and 4 under the default one. Among the latter,
// z decides: 4 at z -1 comes before 3 at z 0, although 3 was added first.
TEST_F(DrawContextTest, SceneDrawsInPaintersOrderWorldFirst) {
    Scene* scene = Scene::create();
    Size size = Director::getInstance()->getVisibleSize();
    float zEye = Director::getInstance()->getZEye();
    Camera* worldCamera = Camera::createPerspective(60, size.width / size.height, 10, zEye + size.height / 2);
    // Ties this camera to the nodes whose mask is 2, which is set on the world node below.
    worldCamera->setCameraFlag(CameraFlag::USER1);
    worldCamera->setPosition3D(Vec3(480, 270, zEye));
    worldCamera->lookAt(Vec3(480, 270, 0));
    scene->addChild(worldCamera, 0, "camera");
    Node* cover = QuadNode::create(3);
    scene->addChild(cover, 0);
    cover->setOpacity(100);
    Node* world = Node::create();
    world->addChild(QuadNode::create(1));
    world->addChild(QuadNode::create(2));
    scene->addChild(world, -1);
    // Must come after both quads are added, because a mask reaches only the children present at
    // the time of the call.
    world->setCameraMask(2);
    Node* demo = QuadNode::create(4);
    scene->addChild(demo, -1);

    // Only the renderer and viewport are filled in; the scene's own cameras provide the projection
    // during render.
    DrawContext sceneContext;
    sceneContext.renderer = &renderer;
    sceneContext.viewport = Rect(0, 0, 960, 540);
    scene->render(sceneContext);
    std::vector<int> order;
    std::vector<int> alphas;
    for (const auto& b : renderer.batches) {
        // Each QuadNode emits one quad, so the first vertex of a batch is enough to tell which
        // node drew it.
        order.push_back(b.vertices[0].r);
        alphas.push_back(b.vertices[0].a);
    }
    EXPECT_EQ(order, (std::vector<int>{1, 2, 4, 3}))
        << "the world's camera pass comes first, so the default-camera nodes cover it at any z";
    EXPECT_EQ(alphas, (std::vector<int>{255, 255, 255, 100}));
    // The scene was never handed to the Director, so the pool is what lets go of it.
    AutoreleasePool::getInstance().drain();
}

}  // namespace
