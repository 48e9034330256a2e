// What widgets hand to the renderer: the image for each button state and the clipping of a
// list view's entries to its area.
#include "UiFixture.h"
#include "engine/files/FileUtils.h"
#include "engine/ui/Button.h"
#include "engine/ui/Layout.h"
#include "engine/ui/ListView.h"
#include "engine/window/View.h"
#include "support/RecordingView.h"

namespace uitest {
namespace {

using testing_support::RecordingRenderer;

using RecordingView = testing_support::RecordingView<>;

// Draws the scene into a recording renderer and checks the textures, tints and clip rectangles of
// the batches it received. SetUp points the file system at the real assets and gives the director
// the recording view before the base fixture sets up. Tests then change a widget, call draw and
// read the batches by index, in drawing order.
class DrawTest : public UiFixture {
protected:
    void SetUp() override {
        FileUtils::getInstance()->setAssetsRoot(DUSKFALL_SOURCE_DIR "/assets");
        view = RecordingView::create();
        Director::getInstance()->setView(view);
        UiFixture::SetUp();
    }
    // Returns the renderer's own list, not a copy. Each call draws another frame and beginFrame
    // empties the list, so anything to be compared across frames has to be copied out first, as
    // the texture pointers are.
    const std::vector<RecordingRenderer::Batch>& draw() {
        Director::getInstance()->drawScene();
        return view->renderer.batches;
    }
    RecordingView* view = nullptr;
};

TEST_F(DrawTest, ButtonsDrawTheImageOfTheirState) {
    Button* button = Button::create("item/button_normal.png", "item/button_selected.png");
    ASSERT_GT(button->getContentSize().width, 0) << "sized by its normal image";
    button->setPosition(300, 200);
    scene->addChild(button);

    ASSERT_EQ(draw().size(), 1u);
    Texture* normal = draw()[0].texture;
    input()->touchBegan(Vec2(300, 200));
    ASSERT_EQ(draw().size(), 1u);
    Texture* pressed = draw()[0].texture;
    EXPECT_NE(pressed, normal) << "the pressed image while held";
    input()->touchEnded(Vec2(300, 200));

    button->setEnabled(false);
    ASSERT_EQ(draw().size(), 1u);
    // The recording renderer's getTexture makes a new texture on every call, so an equal pointer
    // means the button still draws the one it drew at first, not a second load of the same image.
    EXPECT_EQ(draw()[0].texture, normal);
    EXPECT_EQ(draw()[0].vertices[0].r, Button::kDisabledTint.r) << "greyed without a disabled image";

    Button* plain = Button::create("item/button_normal.png");
    plain->setPosition(600, 200);
    scene->addChild(plain);
    // Makes the first button normal again, so the touch on the second is the only thing special in
    // the frame. The plain button was added last and is therefore batch 1.
    button->setEnabled(true);
    input()->touchBegan(Vec2(600, 200));
    ASSERT_EQ(draw().size(), 2u);
    EXPECT_EQ(draw()[1].vertices[0].r, 255) << "no pressed image: the normal one, untinted";
    input()->touchEnded(Vec2(600, 200));
}

TEST_F(DrawTest, AListViewClipsItsEntriesToItsArea) {
    ListView* list = ListView::create();
    list->setDirection(ScrollView::Direction::HORIZONTAL);
    list->setContentSize(Size(300, 100));
    list->setPosition(100, 100);
    list->setClippingEnabled(true);
    // Without the bar, the frame holds exactly the five entries and the one layout after the list,
    // the six batches expected below.
    list->setScrollBarEnabled(false);
    scene->addChild(list);
    for (int i = 0; i < 5; ++i) {
        Layout* entry = Layout::create();
        entry->setContentSize(Size(80, 80));
        entry->setBackGroundColor(Color3B(200, 0, 0));
        list->pushBackCustomItem(entry);
    }
    Layout* after = Layout::create();
    after->setContentSize(Size(10, 10));
    after->setBackGroundColor(Color3B(0, 200, 0));
    // The higher z order draws this layout after the whole list, as batch 5, where a clip left
    // behind by the list would show.
    scene->addChild(after, 1);

    const auto& batches = draw();
    ASSERT_EQ(batches.size(), 6u);
    for (int i = 0; i < 5; ++i) {
        ASSERT_TRUE(batches[size_t(i)].clipped) << i;
        // The strip's area in frame pixels: y is measured down from the top of 540.
        EXPECT_NEAR(batches[size_t(i)].clip.getMinX(), 100, 0.5f);
        // The list covers y 100..200 measured upwards, so its top edge is 540 - 200 = 340 pixels
        // down.
        EXPECT_NEAR(batches[size_t(i)].clip.getMinY(), 340, 0.5f);
        EXPECT_NEAR(batches[size_t(i)].clip.size.width, 300, 0.5f);
        EXPECT_NEAR(batches[size_t(i)].clip.size.height, 100, 0.5f);
    }
    // After the list, drawing is clipped to the screen again at most.
    auto toList = [](const RecordingRenderer::Batch& b) { return b.clipped && b.clip.size.width < 900; };
    // The helper's limit of 900 tells the list's 300 wide clip from one as wide as the 960 screen,
    // which is allowed here.
    EXPECT_FALSE(toList(batches[5])) << "the clip ends with the list";

    list->setClippingEnabled(false);
    EXPECT_FALSE(toList(draw()[0]));
}

}  // namespace
}  // namespace uitest
