// The evidence library: entries in display order and by count, selecting, showing, discarding
// with confirmation, and the scrollable width.
#include "StoryFixture.h"
#include "engine/scene/Label.h"
#include "engine/ui/Button.h"
#include "engine/ui/Layout.h"
#include "engine/ui/ListView.h"
#include "widgets/StuffLibrary.h"

namespace {

// Drives a real StuffLibrary in a running scene through synthetic touches, against a value store
// loaded anew for each test. A test writes item counts into the store's "stuff" section, builds
// the library from them, and then taps entries and buttons. Results are read from the library's
// own nodes, from the static showStuff and, for discards, from the store and the slot file on
// disk. The counts have to be set before the library is built, as the expected entries follow from
// them.
class StuffLibraryTest : public StoryFixture {
protected:
    // The base set-up goes first because it makes the save folder that startData writes into. The
    // scene must be running before build, which hangs the library on it.
    void SetUp() override {
        StoryFixture::SetUp();
        data = startData(0);
        // showStuff is static and outlives a test; a value that is not empty lets the first test
        // see that building a library clears it.
        StuffLibrary::showStuff = "leftover";
        scene = runPlainScene();
    }
    StuffLibrary* build() {
        StuffLibrary* library = StuffLibrary::create();
        scene->addChild(library);
        return library;
    }
    static engine::ListView* list(StuffLibrary* library) {
        return library->getChildByName<engine::ListView>("stuff_list");
    }
    // An entry's name is its item id, so two pieces of one item give the id twice, and one
    // comparison checks both order and count.
    static std::vector<std::string> names(StuffLibrary* library) {
        std::vector<std::string> out;
        for (engine::Widget* item : list(library)->getItems()) out.push_back(item->getName());
        return out;
    }
    /// Selects entry `index` as a released tap on it would.
    void select(StuffLibrary* library, int index) { tapNode(list(library)->getItem(index)); }
    /// Discards the chosen item: the discard button, then the question's first answer.
    void discardChosen(StuffLibrary* library) {
        tapNode(library->tossButton);
        frames(1);
        // The question holds its buttons as children, and the first in child order confirms.
        // Returning straight after that tap keeps the second button, cancel, from being tapped
        // too.
        for (engine::Node* child : library->tossNode->getChildren()) {
            if (auto* confirm = dynamic_cast<engine::Button*>(child)) {
                tapNode(confirm);
                return;
            }
        }
        // This records a failure without ending the test, so the caller's expectations still run.
        ADD_FAILURE() << "no confirm button";
    }
    DataManager* data = nullptr;
    engine::Scene* scene = nullptr;
};

TEST_F(StuffLibraryTest, ListsHeldItemsInDisplayOrderOncePerPiece) {
    // The counts go in out of display order. "unlisted" gets no entry in spite of its count of 3,
    // and "spent" gets none because its count is 0.
    data->setIndependentValue("stuff", "knife", 2);
    data->setIndependentValue("stuff", "badge", 1);
    data->setIndependentValue("stuff", "unlisted", 3);
    data->setIndependentValue("stuff", "spent", 0);
    StuffLibrary* library = build();
    EXPECT_EQ(StuffLibrary::showStuff, "") << "a new library shows nothing";
    EXPECT_EQ(names(library), (std::vector<std::string>{"badge", "knife", "knife"}));
    // Four ids in the section, whatever their numbers.
    const float H = 540;
    // The width goes by ids, not entries: 4 x 108 plus 3 gaps of 10.8 gives 464.4, though only
    // three entries are listed.
    EXPECT_FLOAT_EQ(list(library)->getInnerContainerSize().width, 0.2f * H * 4 + 0.02f * H * 3);
    EXPECT_TRUE(library->hintNode->isVisible());
    EXPECT_FALSE(library->detailNode->isVisible());
}

TEST_F(StuffLibraryTest, EmptySectionGivesAnEmptyListOfNoWidth) {
    StuffLibrary* library = build();
    EXPECT_TRUE(names(library).empty());
    // With no ids the width must be 0, not the -10.8 that one gap fewer than the ids would give.
    EXPECT_FLOAT_EQ(list(library)->getInnerContainerSize().width, 0);
}

TEST_F(StuffLibraryTest, SelectingShowsNameAndDescriptionWithLineBreaks) {
    data->setIndependentValue("stuff", "knife", 1);
    StuffLibrary* library = build();
    frames(1);
    select(library, 0);
    EXPECT_EQ(library->selectedStuff, "knife");
    EXPECT_FALSE(library->hintNode->isVisible());
    EXPECT_TRUE(library->detailNode->isVisible());
    EXPECT_EQ(library->nameLabel->getString(), "Knife");
    EXPECT_EQ(library->descriptionLabel->getString(), "A kitchen knife.\nSharp.");
    // Each literal holds single backslashes, and each backslash becomes a line break; the "t"
    // after it stays a letter, so no tab appears.
    library->showText({"Two", "one\\two\\three"});
    EXPECT_EQ(library->descriptionLabel->getString(), "one\ntwo\nthree");
}

// The chosen entry is marked, and only it; a discard leaves no text of the item behind; with
// nothing held the panel says so instead of hinting at a list.
TEST_F(StuffLibraryTest, TheChosenItemIsMarkedAndNoStaleTextIsLeft) {
    data->setIndependentValue("stuff", "knife", 2);
    StuffLibrary* library = build();
    frames(1);
    // An entry counts as marked when its background is not fully transparent. The list is read
    // again on each call, so the result stays right after a discard changes the entries.
    auto marked = [&] {
        std::vector<bool> out;
        for (engine::Widget* entry : list(library)->getItems())
            out.push_back(static_cast<engine::Layout*>(entry)->getBackGroundOpacity() > 0);
        return out;
    };
    EXPECT_EQ(marked(), (std::vector<bool>{false, false}));
    // Both entries are named "knife", so a mark matched by id would light both; it has to follow
    // the touched entry.
    select(library, 1);
    EXPECT_EQ(marked(), (std::vector<bool>{false, true}));
    select(library, 0);
    EXPECT_EQ(marked(), (std::vector<bool>{true, false}));

    discardChosen(library);
    EXPECT_EQ(names(library), std::vector<std::string>{"knife"});
    EXPECT_EQ(marked(), std::vector<bool>{false});
    EXPECT_EQ(library->nameLabel->getString(), "");
    EXPECT_EQ(library->descriptionLabel->getString(), "") << "nothing of the discarded piece stays";
    EXPECT_EQ(library->selectedStuff, "");

    // The discard cleared the selection, so the remaining piece is selected again before it can be
    // discarded.
    select(library, 0);
    discardChosen(library);
    EXPECT_TRUE(library->hintNode->isVisible());
    bool saysEmpty = false;
    for (engine::Node* child : library->hintNode->getChildren())
        if (auto* label = dynamic_cast<engine::Label*>(child))
            saysEmpty |= label->isVisible() && label->getString() == "You hold no evidence yet.";
    EXPECT_TRUE(saysEmpty);
}

TEST_F(StuffLibraryTest, ShowChoosesTheItemAndAsksToClose) {
    data->setIndependentValue("stuff", "badge", 1);
    StuffLibrary* library = build();
    frames(1);
    select(library, 0);
    tapNode(library->showButton);
    EXPECT_EQ(StuffLibrary::showStuff, "badge");
    // The button only raises a flag here; closing is left to the scene that holds the library.
    EXPECT_TRUE(library->closeRequested);
}

TEST_F(StuffLibraryTest, DiscardAsksThenRemovesOnePieceAndWritesTheSlot) {
    data->setIndependentValue("stuff", "knife", 2);
    data->setIndependentValue("stuff", "badge", 1);
    StuffLibrary* library = build();
    frames(1);
    select(library, 2);  // the second knife
    tapNode(library->tossButton);
    // The question is shown by attaching tossNode to the library and hidden by detaching it, so
    // its parent tells whether it is open.
    ASSERT_EQ(library->tossNode->getParent(), library);
    EXPECT_FALSE(library->showButton->isEnabled());
    EXPECT_FALSE(library->tossButton->isEnabled());

    // Cancel changes nothing but the buttons.
    auto* buttons = &library->tossNode->getChildren();
    engine::Button* confirm = nullptr;
    engine::Button* cancel = nullptr;
    for (engine::Node* child : *buttons) {
        // The first button found fills confirm and the next fills cancel, so a cancel that is not
        // null proves that both were found.
        if (auto* button = dynamic_cast<engine::Button*>(child)) (confirm ? cancel : confirm) = button;
    }
    ASSERT_NE(cancel, nullptr);
    tapNode(cancel);
    EXPECT_EQ(library->tossNode->getParent(), nullptr);
    EXPECT_TRUE(library->showButton->isEnabled());
    EXPECT_EQ(data->getIndependentValue("stuff", "knife"), 2);

    tapNode(library->tossButton);
    frames(1);
    // This button was found during the first showing; it still works because the same tossNode is
    // attached again with its children.
    tapNode(confirm);
    EXPECT_EQ(data->getIndependentValue("stuff", "knife"), 1);
    // The test never writes the slot itself, so a count of 1 in the file shows that confirming
    // saved it.
    const engine::DataMap file =
        engine::FileUtils::getInstance()->getValueMapFromFile(saveDir + "independent_value_1.xml");
    EXPECT_EQ(engine::lookup(engine::lookup(file, "stuff").asMap(), "knife").asInt(), 1);
    EXPECT_EQ(names(library), (std::vector<std::string>{"badge", "knife"}));
    // The panel returns to the hint even though one knife is left, since nothing is selected any
    // more.
    EXPECT_TRUE(library->hintNode->isVisible());
    EXPECT_FALSE(library->detailNode->isVisible());
    EXPECT_EQ(library->tossNode->getParent(), nullptr);
    EXPECT_TRUE(library->tossButton->isEnabled());
}

}  // namespace

namespace {

// An entry is chosen when the touch on it ends there, not when it begins: a touch that starts on
// an entry and drags the list along chooses nothing.
TEST_F(StuffLibraryTest, AnEntryIsChosenWhenTheTouchEndsOnIt) {
    data->setIndependentValue("stuff", "knife", 1);
    data->setIndependentValue("stuff", "badge", 1);
    StuffLibrary* library = build();
    frames(1);
    // Display order puts badge at 0 and knife at 1.
    engine::Widget* knife = list(library)->getItem(1);
    const engine::Rect box = knife->getBoundingBox();
    // The box is in the parent's coordinates, so the parent converts its middle to a touch point.
    // tapNode would send both halves of the touch at once, leaving no moment to check between
    // them.
    const engine::Vec2 on =
        knife->getParent()->convertToWorldSpace(engine::Vec2(box.getMidX(), box.getMidY()));
    engine::EventDispatcher* input = engine::Director::getInstance()->getEventDispatcher();
    input->touchBegan(on);
    EXPECT_EQ(library->selectedStuff, "") << "not yet";
    EXPECT_EQ(library->nameLabel->getString(), "");
    input->touchEnded(on);
    EXPECT_EQ(library->selectedStuff, "knife");
    EXPECT_EQ(library->nameLabel->getString(), "Knife");

    // The drag starts on the entry that is not selected, so a wrong choice would change
    // selectedStuff from "knife" to "badge".
    engine::Widget* badge = list(library)->getItem(0);
    const engine::Rect badgeBox = badge->getBoundingBox();
    const engine::Vec2 from =
        badge->getParent()->convertToWorldSpace(engine::Vec2(badgeBox.getMidX(), badgeBox.getMidY()));
    input->touchBegan(from);
    // Five moves of 20 carry the touch 100 to the right, and it is released at that last point.
    for (int i = 1; i <= 5; ++i) input->touchMoved(from + engine::Vec2(20.0f * float(i), 0));
    input->touchEnded(from + engine::Vec2(100, 0));
    EXPECT_EQ(library->selectedStuff, "knife") << "a drag chose nothing";
}

}  // namespace
