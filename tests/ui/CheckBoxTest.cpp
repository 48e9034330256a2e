// Check boxes: a tap flips the state before the handler hears of it; code sets it silently.
#include "UiFixture.h"
#include "engine/ui/CheckBox.h"

namespace uitest {
namespace {

// Taps and drags on a 50 x 50 check box and checks its state along with what its handler hears.
// SetUp places the box and adds one handler that appends S for selected or U for unselected,
// checking each time that the box has already changed. The string grows through a whole test, so a
// silent step is one that leaves it as it was.
class CheckBoxTest : public UiFixture {
protected:
    void SetUp() override {
        UiFixture::SetUp();
        box = CheckBox::create();
        box->setContentSize(Size(50, 50));
        box->setPosition(900, 500);
        scene->addChild(box);
        box->addEventListener([this](Ref* sender, CheckBoxEventType type) {
            EXPECT_EQ(sender, box);
            EXPECT_EQ(box->isSelected(), type == CheckBoxEventType::SELECTED) << "flipped before the handler";
            events.push_back(type == CheckBoxEventType::SELECTED ? 'S' : 'U');
        });
    }
    CheckBox* box = nullptr;
    std::string events;
};

TEST_F(CheckBoxTest, TapsFlipAndReport) {
    tap(Vec2(900, 500));
    EXPECT_TRUE(box->isSelected());
    tap(Vec2(910, 490));
    EXPECT_FALSE(box->isSelected());
    EXPECT_EQ(events, "SU");
}

TEST_F(CheckBoxTest, SettingFromCodeIsSilentAndADragOffChangesNothing) {
    box->setSelected(true);
    box->setSelected(false);
    EXPECT_EQ(events, "");

    input()->touchBegan(Vec2(900, 500));
    input()->touchMoved(Vec2(700, 300));
    input()->touchEnded(Vec2(700, 300));
    EXPECT_FALSE(box->isSelected());
    EXPECT_EQ(events, "");

    // This tap must add nothing, so the single S expected at the end can come only from the tap
    // after touch is enabled again.
    box->setTouchEnabled(false);
    tap(Vec2(900, 500));
    EXPECT_FALSE(box->isSelected());
    box->setTouchEnabled(true);
    tap(Vec2(900, 500));
    EXPECT_EQ(events, "S");
}

}  // namespace
}  // namespace uitest
