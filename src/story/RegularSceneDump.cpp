// What automated runs and tests see of a story scene in the state dump.
#include <nlohmann/json.hpp>

#include "app/SceneManager.h"
#include "characters/GameHero.h"
#include "characters/RegularRole.h"
#include "data/DataManager.h"
#include "engine/automation/StateDump.h"
#include "engine/scene/Director.h"
#include "engine/scene/Label.h"
#include "engine/scene/Layer.h"
#include "engine/scene/Menu.h"
#include "engine/scene/MenuItem.h"
#include "engine/scene/Sprite.h"
#include "engine/ui/Button.h"
#include "engine/ui/ListView.h"
#include "story/RegularScene.h"
#include "widgets/ShowText.h"
#include "widgets/StuffLibrary.h"

namespace {
/// The text of a label as far as its letters are shown: the typewriter's progress.
std::string typedSoFar(engine::Label* label) {
    const std::string& text = label->getString();
    std::string out;
    // Counts characters while i counts bytes, because getLetter is asked by character: in "é!" the
    // "!" is letter 1 but byte 2.
    int index = 0;
    for (size_t i = 0; i < text.size(); ++index) {
        size_t length = 1;
        // The first byte of a UTF-8 character tells its length: 0xE4, which opens "中", falls in
        // the three-byte range. Cutting inside a character would put invalid text into the dump.
        const auto lead = static_cast<unsigned char>(text[i]);
        if (lead >= 0xF0)
            length = 4;
        else if (lead >= 0xE0)
            length = 3;
        else if (lead >= 0xC0)
            length = 2;
        const std::string glyph = text.substr(i, length);
        engine::Sprite* letter = label->getLetter(index);
        // A line break may have no letter sprite, so it is taken as typed for now; another
        // character without a sprite is left out. With "Hi\nyou" typed as far as "Hi", the loop
        // yields "Hi" and a break, which the trimming below removes.
        if (letter ? letter->isVisible() : glyph == "\n") out += glyph;
        i += length;
    }
    // A break typed before any hidden letter is part of the progress; trailing ones are not.
    while (!out.empty() && out.back() == '\n') out.pop_back();
    return out;
}

/// Of the children named `name`, the one drawn last (the highest z-order, then the latest added).
engine::Node* drawnOnTop(const engine::Node* parent, const std::string& name) {
    // Looks at direct children only and returns null when none has the name.
    engine::Node* top = nullptr;
    for (engine::Node* child : parent->getChildren()) {
        if (child->getName() != name) continue;
        if (!top || child->getLocalZOrder() > top->getLocalZOrder() ||
            (child->getLocalZOrder() == top->getLocalZOrder() &&
             child->getOrderOfArrival() > top->getOrderOfArrival()))
            top = child;
    }
    return top;
}

// A missing node, or one that declines to describe itself, gives an empty title, so list entries
// keep their positions.
std::string titleOf(engine::Node* node) {
    engine::ControlInfo info;
    return node && node->describeControl(info) ? info.title : "";
}
}  // namespace

void RegularScene::registerDump() {
    engine::StateDump::setSection("story", [] {
        // The scene is looked up at each dump and not captured, so one registration serves
        // successive scenes. While another kind of scene runs, the section is null.
        auto* scene = dynamic_cast<RegularScene*>(engine::Director::getInstance()->getRunningScene());
        return scene ? scene->describeState() : nlohmann::json();
    });
}

// Checks most of the scene's parts before reading them, as some exist only at times. Hero, text
// box, library and question keys are left out when their part is absent, while others fall back to
// an empty string.
nlohmann::json RegularScene::describeState() const {
    nlohmann::json state;
    state["cur_scene"] = SceneManager::curScene;
    state["cur_scene_path"] = SceneManager::curScenePath;
    state["chara_lock"] = charaLock;
    state["script_key"] = scriptInfo.scriptKey;
    state["step_index"] = scriptInfo.stepIndex;
    if (hero) {
        state["hero"] = {{"x", hero->profile.position.x},
                         {"state", hero->state},
                         {"facing", hero->facingLeft ? "left" : "right"},
                         {"drawn", hero->drawnLeft() ? "left" : "right"}};
        state["partner"] = hero->partner ? hero->partner->getName() : "";
    }
    state["follower"] = follower ? follower->profile.name : "";
    state["line_shown"] = textLayer && textLayer->isVisible();
    if (textBox) {
        state["speaker"] = textBox->nameLabel->getString();
        state["text"] = typedSoFar(textBox->contentLabel);
        state["line_finished"] = textBox->finished;
    }
    state["investigating"] = investigating;
    state["date"] = dateLabel ? dateLabel->getString() : "";
    state["tip_menu_open"] = tipMenuOpen;

    nlohmann::json panels;
    // openPanel is 0 both for the library and before anything was opened, so the return button's
    // visibility decides whether a panel is open at all.
    panels["open"] = returnButton && returnButton->isVisible() ? (openPanel == 0 ? "library" : "save") : "";
    nlohmann::json slots = nlohmann::json::array();
    if (dataLayer) {
        for (engine::Node* child : dataLayer->getChildren()) {
            if (auto* menu = dynamic_cast<engine::Menu*>(child))
                for (engine::Node* item : menu->getChildren()) slots.push_back(titleOf(item));
        }
    }
    panels["save_slots"] = slots;
    // Reported whenever the library object exists, open or not; "open" above tells whether it is
    // on screen.
    if (stuffLibrary) {
        nlohmann::json entries = nlohmann::json::array();
        if (auto* list = stuffLibrary->getChildByName<engine::ListView>("stuff_list"))
            for (engine::Widget* item : list->getItems()) entries.push_back(item->getName());
        panels["library"] = {{"entries", entries},
                             {"selected", stuffLibrary->selectedStuff},
                             {"name", stuffLibrary->nameLabel->getString()},
                             {"description", stuffLibrary->descriptionLabel->getString()},
                             {"show_stuff", StuffLibrary::showStuff}};
    }
    // The scene keeps its reference to the menu between questions, so the pointer alone proves
    // nothing: only a menu with a parent is being asked.
    if (questionMenu && questionMenu->getParent()) {
        nlohmann::json answers = nlohmann::json::array();
        for (engine::Node* item : questionMenu->getChildren()) answers.push_back(titleOf(item));
        state["question"] = answers;
    }
    state["panels"] = panels;
    // The ending as the player sees it: "cover" is the opacity of the black that fades between
    // its pages (255 all black), and each page's texts are listed while they show through it.
    nlohmann::json ending = nlohmann::json::object();
    // Without a cover the ending stays an empty object. Nodes may share a name, so the topmost one
    // is read, being the one that the player sees.
    if (engine::Node* cover = drawnOnTop(this, "cover1")) {
        ending["cover"] = cover->getOpacity();
        // At 255 the black hides the page, so its texts are withheld; from 254 down they are
        // listed.
        if (cover->getOpacity() < 255) {
            for (const char* name : {"credit", "thank", "title0", "title1"}) {
                auto* label = dynamic_cast<engine::Label*>(drawnOnTop(this, name));
                if (label && label->isVisible()) ending[name] = label->getString();
            }
        }
    }
    state["ending"] = ending;
    return state;
}
