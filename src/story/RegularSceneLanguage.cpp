// Switching the language in play: the interface texts and the story's files of the other
// language take over at once, and every text on screen is shown again in it, the player's place
// (location, conversation, line, open panel) kept. The history's lines follow too.
#include <map>

#include "characters/GameHero.h"
#include "characters/PasserbyManager.h"
#include "characters/RandomPasserby.h"
#include "characters/RegularRole.h"
#include "data/DataManager.h"
#include "data/LineHistory.h"
#include "engine/files/FileUtils.h"
#include "engine/scene/Label.h"
#include "engine/scene/Layer.h"
#include "engine/scene/Menu.h"
#include "engine/ui/Button.h"
#include "story/RegularScene.h"
#include "widgets/ShowText.h"
#include "widgets/StuffLibrary.h"

namespace {

/// Every character's name in one language to the same character's name in `language`, from the
/// character lists (the story's people and the passers-by).
std::map<std::string, std::string> namesInto(int language) {
    std::map<std::string, std::string> names;
    auto add = [&](const engine::DataMap& entry) {
        const std::string english = engine::lookup(entry, "name_en").asString();
        const std::string chinese = engine::lookup(entry, "name_zh").asString();
        const std::string& wanted = language == 1 ? chinese : english;
        if (!english.empty()) names[english] = wanted;
        if (!chinese.empty()) names[chinese] = wanted;
    };
    engine::FileUtils* files = engine::FileUtils::getInstance();
    for (const auto& [id, entry] : files->getValueMapFromFile("db_resource/regular_chara_list.xml"))
        add(entry.asMap());
    for (const engine::DataValue& entry : files->getValueVectorFromFile("db_resource/random_chara_list.xml"))
        add(entry.asMap());
    return names;
}

std::string shownText(std::string text) {
    for (char& c : text)
        if (c == '\\') c = '\n';
    return text;
}

}  // namespace

void RegularScene::applyLanguage() {
    DataManager* data = DataManager::getInstance();
    const int language = data->getCurLanguage();
    loadScriptContent();

    cancelButton->setTitleText(data->uiString("cancel"));
    const int optionOrder[4] = {0, 1, 3, 2};
    for (int i = 0; i < 4; ++i)
        selectButtons[i]->setTitleText(data->uiString("select" + std::to_string(optionOrder[i])));
    historyButton->setTitleText(data->uiString("select_history"));
    settingsButton->setTitleText(data->uiString("select_settings"));
    skipButton->setTitleText(data->uiString("skip"));

    const std::map<std::string, std::string> names = namesInto(language);
    auto rename = [&names](const std::string& name) {
        auto it = names.find(name);
        return it == names.end() ? name : it->second;
    };
    auto renameNode = [&rename](engine::Node* node) {
        if (node) node->setName(rename(node->getName()));
    };
    renameNode(hero);
    for (RegularRole* role : roles) renameNode(role);
    renameNode(follower);
    renameNode(visitor);
    if (passerbyManager)
        for (RandomPasserby* passer : passerbyManager->passers) renameNode(passer);
    for (std::string& seat : textBox->speakerNames) seat = rename(seat);

    // The history in the new language: each line from its script, narrators' names with it.
    LineHistory::rewrite([&](LineHistory::Line& line) {
        const engine::DataList& steps = engine::lookup(scriptContent, line.scriptKey).asList();
        if (line.step >= 0 && line.step < int(steps.size())) {
            line.text = shownText(steps[line.step].asString());
            const std::string header = line.step > 0 ? steps[line.step - 1].asString() : "";
            if (header.compare(0, 2, "n:") == 0) {
                line.speaker = header.substr(2);
                return;
            }
        }
        line.speaker = rename(line.speaker);
    });

    // The line on screen, whole: it was being read.
    const engine::DataList& steps = engine::lookup(scriptContent, lineKey).asList();
    if (textLayer->isVisible() && lineKey == scriptInfo.scriptKey && lineStart >= 0 &&
        lineStart < int(steps.size())) {
        int index = lineStart;
        textBox->printText(steps, index);
        textBox->showWhole();
        lineShown = true;
    }

    if (dateLabel) dateLabel->setString(dateText(shownMonth, shownDay, shownHour, language));
    // The door's tip comes back in the new language on the next frame.
    if (enterTipShown) {
        uiLayer->removeChildByName("enterTip", true);
        enterTipShown = false;
    }
    // The hero's tip menu is closed rather than left in the old language.
    if (tipMenuOpen) {
        tipMenuOpen = false;
        uiLayer->removeChildByName("option_mask", true);
        uiLayer->removeChildByName("option_list", true);
    }
    if (!openQuestion.empty() && questionMenu->getParent()) {
        questionMenu->removeFromParent(true);
        uiLayer->removeChildByName("grayBox", true);
        openQuestionMenu(openQuestion);
    }

    // The evidence library is closed while the settings are open: a new one in the new language.
    const float H = visibleHeight;
    stuffLibrary->removeFromParent(true);
    stuffLibrary = StuffLibrary::create();
    stuffLibrary->setPositionY(-H);
    addChild(stuffLibrary, 3);
    refreshSlotLabels();
}
