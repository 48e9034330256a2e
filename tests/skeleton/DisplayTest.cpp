// The factory and the armature display: loading once, building by name, the bounding box
// under mirroring, disposal and clearing, and the empty display of a missing skeleton.
#include <gtest/gtest.h>

#include <cstdio>
#include <string>

#include "engine/base/AutoreleasePool.h"
#include "engine/base/Log.h"
#include "engine/files/FileUtils.h"
#include "engine/render/DrawContext.h"
#include "engine/scene/Camera.h"
#include "engine/scene/Director.h"
#include "engine/skeleton/ArmatureDisplay.h"
#include "engine/skeleton/SkeletonFactory.h"
#include "support/RecordingRenderer.h"

using namespace engine;

namespace {

// Drives a real SkeletonFactory over fixture files, from JSON path to loaded data to built
// display, and checks what callers can observe: handle identity, rectangles, bone poses and
// recorded draw batches. Data must be loaded before a display is built by name, because building
// looks the name up in what the factory holds. Displays share that loaded data, so they keep
// working after the factory is cleared. Each test runs on its own fixture object and so its own
// factory, while the file utilities, the autorelease pool and the director are shared by the whole
// process.
class DisplayTest : public ::testing::Test {
protected:
    void SetUp() override {
        // The paths given to the factory are relative to this root, so it has to be set before any
        // load.
        FileUtils::getInstance()->setAssetsRoot(std::string(DUSKFALL_TEST_DIR) + "/fixtures");
        factory.clear();
    }
    // This runs before the fixture's members are destroyed, so pooled displays let go while the
    // factory still exists.
    void TearDown() override { AutoreleasePool::getInstance().drain(); }
    // The name serves as both folder and file prefix: "dummy" gives
    // db_resource/dummy/dummy_ske.json and dummy_tex.json. Results are not checked here, so a
    // failed load shows up only in the calling test.
    void load(const std::string& name) {
        factory.loadSkeletonData("db_resource/" + name + "/" + name + "_ske.json");
        factory.loadTextureAtlasData("db_resource/" + name + "/" + name + "_tex.json");
    }
    SkeletonFactory factory;
};

}  // namespace

TEST_F(DisplayTest, LoadingTwiceKeepsOneCopy) {
    auto first = factory.loadSkeletonData("db_resource/dummy/dummy_ske.json");
    auto again = factory.loadSkeletonData("db_resource/dummy/dummy_ske.json");
    // Without this check two failed loads, both null, would compare equal on the next line.
    ASSERT_TRUE(first);
    EXPECT_EQ(first, again);
    auto atlas = factory.loadTextureAtlasData("db_resource/dummy/dummy_tex.json");
    EXPECT_EQ(atlas, factory.loadTextureAtlasData("db_resource/dummy/dummy_tex.json"));
    EXPECT_TRUE(factory.hasArmatureData("dummy"));
    EXPECT_FALSE(factory.hasArmatureData("tall"));
    EXPECT_FALSE(factory.hasArmatureData("dummy", "tall"));
}

// Each location's end clears the factory and the next loads the same files: they are not parsed
// again, unless their bytes changed.
TEST_F(DisplayTest, AFileLoadedAgainAfterAClearIsParsedAgainOnlyWhenItChanged) {
    const std::string folder = std::string(DUSKFALL_TEST_DIR) + "/fixtures/db_resource/dummy/";
    auto first = factory.loadSkeletonData("db_resource/dummy/dummy_ske.json");
    ASSERT_TRUE(first);
    factory.clear();
    EXPECT_FALSE(factory.hasArmatureData("dummy"));
    // The handle in first outlives the clear, so equality here means the same object and not a new
    // one at a reused address.
    EXPECT_EQ(factory.loadSkeletonData("db_resource/dummy/dummy_ske.json"), first) << "the same bytes: kept";
    EXPECT_TRUE(factory.hasArmatureData("dummy"));

    // A file of the save folder's, which the test may change.
    FileUtils* files = FileUtils::getInstance();
    // The file utilities are a singleton, so the old path is kept and put back at the end for
    // later tests.
    const std::string savedWritable = files->getWritablePath();
    files->setWritablePath(::testing::TempDir());
    const std::string copy = ::testing::TempDir() + "duskfall_changing_ske.json";
    std::string text;
    ASSERT_TRUE(FileUtils::getInstance()->getContents(folder + "dummy_ske.json", &text));
    ASSERT_TRUE(FileUtils::getInstance()->writeStringToFile(text, copy));
    factory.clear();
    auto before = factory.loadSkeletonData(copy, "changing");
    ASSERT_TRUE(before);
    // A trailing space leaves the JSON's meaning unchanged, so only a comparison of the bytes can
    // tell the two files apart.
    ASSERT_TRUE(FileUtils::getInstance()->writeStringToFile(text + " ", copy));
    factory.clear();
    auto after = factory.loadSkeletonData(copy, "changing");
    ASSERT_TRUE(after);
    EXPECT_NE(after, before) << "other bytes: parsed again";
    factory.clear();
    EXPECT_NE(factory.loadSkeletonData(copy, "renamed"), after) << "another name: its own data";
    std::remove(copy.c_str());
    files->setWritablePath(savedWritable);
}

TEST_F(DisplayTest, BuildsByNameAcrossAllLoadedData) {
    load("dummy");
    load("tall");
    // The skeleton loaded last is built first, and the heights of 400 and 200 below show that each
    // name found its own data.
    RefPtr<ArmatureDisplay> tall = factory.buildArmatureDisplay("tall");
    RefPtr<ArmatureDisplay> dummy = factory.buildArmatureDisplay("dummy");
    ASSERT_FALSE(tall->isEmpty());
    ASSERT_FALSE(dummy->isEmpty());
    EXPECT_FLOAT_EQ(tall->getArmatureRect().size.height, 400);
    EXPECT_FLOAT_EQ(dummy->getArmatureRect().size.height, 200);
    EXPECT_TRUE(dummy->hasAnimation("walk"));
    ASSERT_NE(dummy->getSlot("mouth"), nullptr);
    dummy->setSlotDisplayIndex("mouth", 1);
    EXPECT_EQ(dummy->getSlot("mouth")->getDisplayIndex(), 1);
}

TEST_F(DisplayTest, BoundingBoxFollowsTheTransformAndStaysPositiveWhenMirrored) {
    load("dummy");
    RefPtr<ArmatureDisplay> d = factory.buildArmatureDisplay("dummy");  // rect (-50, 0, 100, 200)
    d->setPosition(100, 10);
    // Scale applies about the display's position. For scale -2 the x edges -50 and 50 land at 100
    // + 100 = 200 and 100 - 100 = 0, so the box must start at 0 with width 200, not -200.
    struct Case {
        float sx, sy;
        Rect box;
    } cases[] = {
        {1, 1, Rect(50, 10, 100, 200)},
        {0.5f, 0.5f, Rect(75, 10, 50, 100)},
        {-0.5f, 0.5f, Rect(75, 10, 50, 100)},
        {-2, 1, Rect(0, 10, 200, 200)},
    };
    for (const Case& c : cases) {
        d->setScale(c.sx, c.sy);
        Rect b = d->getBoundingBox();
        EXPECT_NEAR(b.origin.x, c.box.origin.x, 1e-3) << c.sx;
        EXPECT_NEAR(b.origin.y, c.box.origin.y, 1e-3) << c.sx;
        EXPECT_NEAR(b.size.width, c.box.size.width, 1e-3) << c.sx;
        EXPECT_NEAR(b.size.height, c.box.size.height, 1e-3) << c.sx;
    }
}

TEST_F(DisplayTest, DisposeLeavesTheParentAndClearSparesLiveDisplays) {
    load("dummy");
    RefPtr<Node> parent = Node::create();
    RefPtr<ArmatureDisplay> kept = factory.buildArmatureDisplay("dummy");
    ArmatureDisplay* gone = factory.buildArmatureDisplay("dummy");
    parent->addChild(kept);
    parent->addChild(gone);
    // Started before the clear, so the step below has to read animation data the factory no longer
    // lists.
    kept->play("walk");

    factory.clear();
    EXPECT_FALSE(factory.hasArmatureData("dummy"));
    kept->stepFrame(0.25f);  // still animates on the data it shares
    Armature* armature = kept->getArmature();
    EXPECT_NEAR(armature->getBonePose(armature->getBoneIndex("leg")).rotation, 15, 1e-3);

    // Disposal takes the display out of its parent, which drops the parent's reference; this one
    // keeps the object alive for the checks that follow.
    RefPtr<ArmatureDisplay> holder(gone);
    gone->dispose();
    EXPECT_EQ(gone->getParent(), nullptr);
    EXPECT_TRUE(gone->isEmpty());
    EXPECT_EQ(parent->getChildrenCount(), 1u);
    gone->dispose();  // twice is harmless
}

TEST_F(DisplayTest, MissingFilesGiveAnEmptyDisplay) {
    // The call returns the previous setting, which is restored once the expected load failures are
    // over.
    bool quiet = setLogQuiet(true);
    EXPECT_EQ(factory.loadSkeletonData("db_resource/nobody/nobody_ske.json"), nullptr);
    EXPECT_EQ(factory.loadTextureAtlasData("db_resource/nobody/nobody_tex.json"), nullptr);
    EXPECT_EQ(factory.loadSkeletonData("../../../etc/passwd"), nullptr);
    RefPtr<ArmatureDisplay> d = factory.buildArmatureDisplay("nobody");
    setLogQuiet(quiet);
    ASSERT_TRUE(d);
    EXPECT_TRUE(d->isEmpty());
    EXPECT_EQ(d->getArmatureRect().size.height, 0);
    d->setPosition(40, 5);
    // With no skeleton the box shrinks to a point at the display's position.
    EXPECT_EQ(d->getBoundingBox(), Rect(40, 5, 0, 0));
    // Even an empty display hands back a state, so callers can go on to set masks without a null
    // check. A slot lookup, in contrast, does return null.
    AnimationState* s = d->fadeIn("walk", 0.2f, -1, 2, "");
    ASSERT_NE(s, nullptr);
    s->addBoneMask("right_upper_arm");
    EXPECT_EQ(d->getSlot("mouth"), nullptr);
    // These last two calls have no expectation: they only need to return without a slot or an
    // armature to work on.
    d->setSlotDisplayIndex("mouth", 1);
    d->stepFrame(1.0f / 60);
}

TEST_F(DisplayTest, DrawsEachShownSlotWithItsRegionAtTheAtlasScale) {
    load("dummy");
    RefPtr<ArmatureDisplay> d = factory.buildArmatureDisplay("dummy");
    testing_support::RecordingRenderer renderer;  // its textures are 64 x 32
    RefPtr<Camera> camera = Camera::createDefault();
    DrawContext context;
    context.renderer = &renderer;
    context.viewProjection = camera->getViewProjectionMatrix();
    context.viewport = Rect(0, 0, 960, 540);
    // Measures a batch's width, height and smallest v. The bounds start inverted so that the first
    // vertex replaces them all; a batch without vertices would give a negative size.
    auto extent = [](const testing_support::RecordingRenderer::Batch& b, float* w, float* h, float* vMin) {
        float x0 = 1e9f, x1 = -1e9f, y0 = 1e9f, y1 = -1e9f, v0 = 1e9f;
        for (const Vertex& p : b.vertices) {
            x0 = std::min(x0, p.x), x1 = std::max(x1, p.x), y0 = std::min(y0, p.y), y1 = std::max(y1, p.y);
            v0 = std::min(v0, p.v);
        }
        *w = x1 - x0, *h = y1 - y0, *vMin = v0;
    };

    d->draw(context, Mat4::identity(), 255);
    // Batches come in draw order, so index 2 is the mouth below. The count is asserted because the
    // batches are then indexed.
    ASSERT_EQ(renderer.batches.size(), 3u) << "body, arm, mouth";
    float w, h, v;
    extent(renderer.batches[0], &w, &h, &v);
    EXPECT_NEAR(w, 40, 0.01) << "20 px at 0.5 px per unit";
    EXPECT_NEAR(h, 80, 0.01);
    extent(renderer.batches[2], &w, &h, &v);
    EXPECT_NEAR(v, 0, 1e-5) << "closed mouth region";

    d->setSlotDisplayIndex("mouth", 1);
    // The renderer appends to its list, so it is emptied before each further draw.
    renderer.batches.clear();
    d->draw(context, Mat4::identity(), 255);
    ASSERT_EQ(renderer.batches.size(), 3u);
    extent(renderer.batches[2], &w, &h, &v);
    // The open mouth starts 2 px down a texture 32 px high, so v is 0.0625; its 8 units of height
    // are 4 px at 0.5 px per unit.
    EXPECT_NEAR(v, 2.0f / 32, 1e-5) << "open mouth region";
    EXPECT_NEAR(h, 8, 0.01);

    d->setSlotDisplayIndex("mouth", -1);
    renderer.batches.clear();
    d->draw(context, Mat4::identity(), 255);
    EXPECT_EQ(renderer.batches.size(), 2u) << "a slot showing nothing draws nothing";
    renderer.batches.clear();
    // The mouth is still hidden, so this shows the other two slots vanishing when the last
    // argument is 0.
    d->draw(context, Mat4::identity(), 0);
    EXPECT_TRUE(renderer.batches.empty());
    Director::getInstance()->reset();
}
