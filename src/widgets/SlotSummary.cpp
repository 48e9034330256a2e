// Save slot summaries.
#include "widgets/SlotSummary.h"

#include <sys/stat.h>

#include <algorithm>
#include <vector>

#include "data/DataManager.h"
#include "engine/files/FileUtils.h"
#include "engine/scene/Label.h"
#include "engine/scene/Menu.h"
#include "engine/scene/MenuItem.h"
#include "widgets/TimeCounter.h"

namespace {

/// The area's name as the map shows it, one line.
std::string areaName(const std::string& area, int language) {
    // Looks for the first entry whose path equals the area. Language 1 takes the Chinese name and
    // any other value the English one; line breaks written as backslashes turn into spaces.
    const engine::DataList tags =
        engine::FileUtils::getInstance()->getValueVectorFromFile("scene/tag_list.xml");
    for (const engine::DataValue& tag : tags) {
        const engine::DataMap& entry = tag.asMap();
        if (engine::lookup(entry, "path").asString() != area) continue;
        std::string name = engine::lookup(entry, language == 1 ? "name_cn" : "name_en").asString();
        for (char& c : name)
            if (c == '\\') c = ' ';
        return name;
    }
    // An area that is not in the list is shown by its raw path rather than left blank.
    return area;
}

}  // namespace

// The time shown is the file's modification time, taken from stat, not a value stored in the save.
// stat runs first, so a slot without a file is never parsed.
std::string SlotSummary::describe(int slot) {
    engine::FileUtils* files = engine::FileUtils::getInstance();
    const std::string path = files->getWritablePath() + DataManager::getSlotFileName(slot);
    struct stat st {};
    engine::DataMap values;
    if (stat(path.c_str(), &st) != 0 || !files->readValueMapFromFile(path, &values)) return "";
    return describe(values, st.st_mtime, DataManager::getInstance()->getCurLanguage());
}

std::string SlotSummary::describe(const engine::DataMap& values, std::time_t savedAt, int language) {
    DataManager* data = DataManager::getInstance();
    const engine::DataMap& basic = engine::lookup(values, "basic").asMap();
    // Case 0 or below has a text of its own without a number; case 2 passes "2" into the general
    // text.
    const int caseNumber = engine::lookup(basic, "case").asInt();
    const std::string caseText = caseNumber <= 0 ? data->uiString("sum_case0")
                                                 : data->uiString("sum_case", std::to_string(caseNumber));
    const std::string date =
        TimeCounter::dateText(engine::lookup(basic, "month").asInt(), engine::lookup(basic, "day").asInt(),
                              engine::lookup(basic, "hour").asInt(), language);
    // Starts empty, so a time that cannot be converted gives a line without a stamp. "2026-12-23
    // 14:05" takes 16 characters and its terminator, well within 32.
    char stamp[32] = "";
    std::tm local{};
    if (localtime_r(&savedAt, &local)) std::strftime(stamp, sizeof stamp, "%Y-%m-%d %H:%M", &local);
    const std::string separator = " · ";
    return caseText + separator + areaName(engine::lookup(basic, "scene").asString(), language) + separator +
           date + separator + data->uiString("sum_saved", stamp);
}

// Works in two passes: the first renews the summaries and adds up the heights, the second places
// the items from the top down. The positions need the total, so the passes cannot be merged.
void SlotSummary::showUnder(engine::Menu* menu, float H) {
    const char* const kName = "summary";
    const std::vector<engine::MenuItem*> items = menu->getItems();
    std::vector<float> below(items.size(), 0);
    float height = 0;
    for (size_t i = 0; i < items.size(); ++i) {
        engine::MenuItem* item = items[i];
        // Removing the summary of an earlier call lets this run again after a save or a language
        // change without stacking labels.
        if (engine::Node* old = item->getChildByName(kName)) item->removeChild(old);
        const int slot = item->getTag();
        // Items with other tags, such as a way back, get no label but still take their place in
        // the stack.
        const std::string line = slot >= 1 && slot <= 6 ? describe(slot) : "";
        if (!line.empty()) {
            engine::Label* label = engine::Label::createWithTTF(line, "fonts/black.ttf", 0.028f * H);
            label->setTextColor(engine::Color4B(200, 200, 200, 255));
            // The label hangs by its top middle from the item's lower edge and moves with the item
            // as its child. The item's own content size does not grow, which is why below carries
            // the label's height.
            label->setAnchorPoint(engine::Vec2(0.5f, 1));
            label->setPosition(engine::Vec2(item->getContentSize().width / 2, 0));
            item->addChild(label, 0, kName);
            below[i] = label->getContentSize().height;
        }
        height += item->getContentSize().height + below[i];
    }
    // The engine's spacing while it fits the screen, closer when it would not.
    const float room = 0.9f * H;
    float padding = engine::Menu::kDefaultPadding;
    // With H = 1000 there is room for 900. Six items of 100 with summaries of 30 take 780, so a
    // default gap above 24 is cut to (900 - 780) / 5 = 24. Items taller than the room together get
    // a gap of 0. The size test avoids dividing by zero for a single item.
    if (items.size() > 1 && height + padding * float(items.size() - 1) > room)
        padding = std::max(0.0f, (room - height) / float(items.size() - 1));
    // Two items of 100 with summaries of 30 and a gap of 10 span 270: y starts at 135, the items'
    // middles land at 85 and -55, and the last summary ends at -135, so the stack is centred on
    // the menu's origin.
    float y = (height + padding * float(items.size() - 1)) / 2;
    for (size_t i = 0; i < items.size(); ++i) {
        const float h = items[i]->getContentSize().height;
        items[i]->setPosition(0, y - h / 2);
        y -= h + below[i] + padding;
    }
}
