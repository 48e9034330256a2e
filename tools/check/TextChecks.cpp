/*
 * Loads the texts of a game data folder in both languages and reports characters the game font
 * cannot draw and texts that do not fit where the game shows them. run() opens a Session, which
 * points the engine's shared singletons at the folder, and then takes the languages one after the
 * other. The glyph pass reads the data files directly, while the fit pass builds real game scenes
 * on the value store that Session::speak() prepares, lets them lay out each text and measures the
 * result. Every finding goes out through the Report callback as file, key, step (-1 where there is
 * none) and message.
 */
#include "TextChecks.h"

#include <stdlib.h>

#include <cmath>
#include <cstdio>
#include <filesystem>
#include <memory>
#include <vector>

#include "app/SceneManager.h"
#include "data/DataManager.h"
#include "engine/audio/headless/HeadlessAudio.h"
#include "engine/base/AutoreleasePool.h"
#include "engine/base/Log.h"
#include "engine/files/DataShapes.h"
#include "engine/files/FileUtils.h"
#include "engine/render/Font.h"
#include "engine/render/Renderer.h"
#include "engine/scene/Director.h"
#include "engine/scene/Label.h"
#include "engine/scene/Layer.h"
#include "engine/scene/Menu.h"
#include "engine/ui/Button.h"
#include "engine/window/View.h"
#include "menus/MapSelection.h"
#include "menus/MenuScene.h"
#include "story/GameScene.h"
#include "widgets/ShowText.h"
#include "widgets/StuffLibrary.h"

using engine::DataList;
using engine::DataMap;
using engine::DataValue;
using engine::listOf;
using engine::mapOf;

namespace {

// A language is an index into this array throughout: it picks the file suffix here, and 0 means
// English wherever the code chooses between name keys. The same number is stored as "lan", so the
// order must not change.
const char* const kLanguages[2] = {"en", "zh"};
const char* const kFont = "fonts/black.ttf";
const char* const kBuiltIn = "(built in)";

/// The code points of UTF-8 text; a malformed byte (reported by the readers) is skipped.
std::vector<char32_t> codePoints(const std::string& text) {
    std::vector<char32_t> out;
    for (size_t i = 0; i < text.size();) {
        // Without the cast, a byte of 0x80 or more would be negative where char is signed and
        // would pass the ASCII test below.
        const auto c = static_cast<unsigned char>(text[i]);
        const size_t length = c < 0x80           ? 1
                              : (c >> 5) == 0x6  ? 2
                              : (c >> 4) == 0xE  ? 3
                              : (c >> 3) == 0x1E ? 4
                                                 : 0;
        // A stray continuation byte, or a sequence cut off by the end of the text, advances by one
        // byte only, so decoding resumes at the next valid lead byte. The length test also keeps
        // the inner loop inside the string.
        if (length == 0 || i + length > text.size()) {
            ++i;
            continue;
        }
        // The mask drops the length bits of the lead byte: 0x1F for two bytes, 0x0F for three,
        // 0x07 for four. For C3 A9, C3 leaves 3, and 3 << 6 joined with the low six bits of A9
        // (0x29) gives 0xE9.
        char32_t cp = length == 1 ? c : c & (0x7F >> length);
        for (size_t k = 1; k < length; ++k) cp = (cp << 6) | (static_cast<unsigned char>(text[i + k]) & 0x3F);
        out.push_back(cp);
        i += length;
    }
    return out;
}

/// "'é' (U+00E9)": the character as written and its code.
std::string describe(char32_t cp) {
    // The reverse of codePoints(): the code point is encoded as UTF-8 again, so 0xE9 becomes C3 A9
    // and the report shows the character itself.
    std::string shown;
    if (cp < 0x80) {
        shown += char(cp);
    } else if (cp < 0x800) {
        shown += char(0xC0 | (cp >> 6));
        shown += char(0x80 | (cp & 0x3F));
    } else if (cp < 0x10000) {
        shown += char(0xE0 | (cp >> 12));
        shown += char(0x80 | ((cp >> 6) & 0x3F));
        shown += char(0x80 | (cp & 0x3F));
    } else {
        shown += char(0xF0 | (cp >> 18));
        shown += char(0x80 | ((cp >> 12) & 0x3F));
        shown += char(0x80 | ((cp >> 6) & 0x3F));
        shown += char(0x80 | (cp & 0x3F));
    }
    // Even a full 32-bit value needs only "U+", eight digits and the terminator, 11 bytes. %04X
    // pads short codes, so 0xE9 prints as U+00E9.
    char code[16];
    std::snprintf(code, sizeof code, "U+%04X", unsigned(cp));
    return "'" + shown + "' (" + code + ")";
}

// Only the start of the step counts, so whatever follows the word does not matter.
bool isEvent(const std::string& step) {
    return step.compare(0, 5, "event") == 0;
}
bool isSeatHeader(const std::string& step) {
    // The comparison is anchored at the first character, so "eg:" needs its own entry: "g:" would
    // not match it.
    for (const char* h : {"h:", "g:", "f:", "eg:"})
        if (step.compare(0, std::char_traits<char>::length(h), h) == 0) return true;
    return false;
}

// file("script/ui/uiText_", 1) gives "script/ui/uiText_zh.xml". The index is not checked, so it
// must be 0 or 1.
std::string file(const char* stem, int language) {
    return std::string(stem) + kLanguages[language] + ".xml";
}

/// The engine as the headless game runs it, over the data folder, with a scratch save folder;
/// put back as it was when done.
class Session {
public:
    explicit Session(const std::string& root) {
        // What the game would log of the folder's faults, the checker reports as problems.
        wasQuiet_ = engine::setLogQuiet(true);
        engine::FileUtils* files = engine::FileUtils::getInstance();
        // Both old paths must be read before the setters below replace them, because the
        // destructor puts them back.
        assets_ = files->getAssetsRoot();
        writable_ = files->getWritablePath();
        std::string pattern = (std::filesystem::temp_directory_path() / "duskfall-check-XXXXXX").string();
        // mkdtemp writes the chosen name over the X's in place, which is why pattern is a mutable
        // string. If it fails, scratch_ stays empty and the destructor removes nothing.
        if (::mkdtemp(pattern.data())) scratch_ = pattern + "/";
        files->setAssetsRoot(root);
        files->setWritablePath(scratch_);
        engine::Director* director = engine::Director::getInstance();
        director->reset();
        view_ = engine::createHeadlessView(960, 540);
        if (view_) {
            // The design size equals the view size, so layout units and view pixels agree.
            view_->setDesignResolutionSize(960, 540, engine::ResolutionPolicy::SHOW_ALL);
            director->setView(view_);
            // The checks read only sizes, positions and glyphs, so the drawn pixels are not
            // needed.
            view_->getRenderer()->setDiscardPixels(true);
        }
        director->setAudio(&audio_);
        director->setContentScaleFactor(1);
    }
    ~Session() {
        // The teardown order matters: the store, the scenes and the pooled objects go while the
        // session's paths still apply, and the audio is detached before the member audio_ dies.
        // Only then are the old paths restored and the scratch folder deleted. Logging comes back
        // last, so the teardown stays quiet as well.
        DataManager::destroyInstance();
        engine::Director::getInstance()->reset();
        engine::Director::getInstance()->setAudio(nullptr);
        engine::AutoreleasePool::getInstance().drain();
        engine::FileUtils* files = engine::FileUtils::getInstance();
        files->setAssetsRoot(assets_);
        files->setWritablePath(writable_);
        // With an error code, a failed removal is ignored instead of being thrown out of the
        // destructor.
        std::error_code ec;
        if (!scratch_.empty()) std::filesystem::remove_all(scratch_, ec);
        engine::setLogQuiet(wasQuiet_);
    }
    // Null when no headless view could be created; run() tests for this before it starts any
    // check.
    engine::Renderer* renderer() const { return view_ ? view_->getRenderer() : nullptr; }
    /// A fresh value store speaking `language`, with a new game in slot 1.
    void speak(int language) {
        DataManager::destroyInstance();
        DataManager* data = DataManager::getInstance();
        data->setGlobalValue("lau", 1);
        data->setGlobalValue("lan", language);
        // The store is dropped and created again so that the instance the checks use is built
        // after the language was set. The old pointer is dead after this call and has to be
        // fetched anew, as checkFit() also does for itself.
        DataManager::destroyInstance();
        data = DataManager::getInstance();
        data->setCurData(1);
        data->getIndependentValueFromFile();
    }

private:
    std::string assets_, writable_, scratch_;
    engine::View* view_ = nullptr;
    engine::HeadlessAudio audio_;
    bool wasQuiet_ = false;
};

/// Lines of a laid-out label, in lines of `lineHeight`.
int linesOf(engine::Label* label, float lineHeight) {
    // Rounding absorbs small float errors: a height of 119.9 with lines of 40 counts as 3. A line
    // height of zero gives 0 instead of a division by zero.
    return lineHeight > 0 ? int(std::lround(label->getTextSize().height / lineHeight)) : 0;
}

void eachNode(engine::Node* node, const std::function<void(engine::Node*)>& visit) {
    // Visits a parent before its children, depth first. Accepting null lets callers pass the
    // result of a failed create() directly.
    if (!node) return;
    visit(node);
    for (engine::Node* child : node->getChildren()) eachNode(child, visit);
}

}  // namespace

TextChecks::TextChecks(std::string assetsDir) : root_(std::move(assetsDir)) {}

void TextChecks::run(const Report& report) {
    // The session has to exist before the font is looked up, since it sets the assets root. As a
    // local object it also undoes its changes on the early return below.
    Session session(root_);
    const std::string font = engine::FileUtils::getInstance()->fullPathForFilename(kFont);
    // Without the font or a renderer nothing can be measured, so the run ends without a report.
    // checkGlyphs() fetches the same font at the same size and uses it untested, relying on this
    // line.
    if (font.empty() || !session.renderer() || !session.renderer()->getFont(font, 32)) return;
    for (int language = 0; language < 2; ++language) {
        checkGlyphs(language, report);
        // checkGlyphs() is handed its language and reads the files itself, but the scenes in
        // checkFit() take theirs from the store, so speak() must come between the two.
        session.speak(language);
        checkFit(language, report);
    }
}

void TextChecks::checkGlyphs(int language, const Report& report) {
    engine::FileUtils* files = engine::FileUtils::getInstance();
    engine::Font* font =
        engine::Director::getInstance()->getRenderer()->getFont(files->fullPathForFilename(kFont), 32);
    // The first character of a text that the font lacks: the game would show a box for it.
    auto cover = [&](const std::string& where, const std::string& key, int step, const std::string& text) {
        // Stops at the first missing character, so a text yields at most one report however many
        // it lacks.
        for (char32_t cp : codePoints(text)) {
            // Control characters and the backslash are never looked up. In a break written as a
            // backslash and "n", the "n" is still checked like any letter.
            if (cp < 0x20 || cp == U'\\') continue;  // line breaks
            if (!font->getGlyph(cp)) {
                report(where, key, step, describe(cp) + " is not in " + kFont);
                return;
            }
        }
    };
    const std::string ui = file("script/ui/uiText_", language);
    for (const auto& kv : files->getValueMapFromFile(ui)) cover(ui, kv.first, -1, kv.second.asString());
    const std::string scripts = file("script/dialogue/scriptContent_", language);
    for (const auto& kv : files->getValueMapFromFile(scripts)) {
        const DataList& steps = listOf(kv.second);
        for (size_t i = 0; i < steps.size(); ++i) {
            const std::string step = steps[i].asString();
            // Skipped steps still count in i, so the reported step is the position in the file's
            // list.
            if (isEvent(step) || isSeatHeader(step)) continue;
            cover(scripts, kv.first, int(i), step.compare(0, 2, "n:") == 0 ? step.substr(2) : step);
        }
    }
    const std::string questions = file("script/dialogue/questionList_", language);
    for (const auto& kv : files->getValueMapFromFile(questions)) {
        const DataList& answers = listOf(kv.second);
        // The text of an answer is the second element of its list; an entry with fewer than two
        // elements has no text to check.
        for (size_t i = 0; i < answers.size(); ++i)
            if (listOf(answers[i]).size() > 1)
                cover(questions, kv.first, int(i), listOf(answers[i])[1].asString());
    }
    const std::string info = file("script/details/info_", language);
    for (const auto& kv : files->getValueMapFromFile(info))
        for (const DataValue& text : listOf(kv.second)) cover(info, kv.first, -1, text.asString());
    // The character lists use "name_zh" for Chinese, whereas the tags further down are reported
    // under "name_cn", so this key cannot be shared with them.
    const std::string nameKey = language == 0 ? "name_en" : "name_zh";
    const std::string people = "db_resource/regular_chara_list.xml";
    for (const auto& kv : files->getValueMapFromFile(people))
        cover(people, kv.first + "." + nameKey, -1, engine::lookup(mapOf(kv.second), nameKey).asString());
    const std::string walkers = "db_resource/random_chara_list.xml";
    const DataList walkerList = files->getValueVectorFromFile(walkers);
    for (size_t i = 0; i < walkerList.size(); ++i)
        cover(walkers, "[" + std::to_string(i) + "]." + nameKey, -1,
              engine::lookup(mapOf(walkerList[i]), nameKey).asString());
    const std::string tags = "scene/tag_list.xml";
    const DataList tagList = files->getValueVectorFromFile(tags);
    for (size_t i = 0; i < tagList.size(); ++i)
        cover(tags, "[" + std::to_string(i) + "]." + (language == 0 ? "name_en" : "name_cn"), -1,
              MapSelection::captionFor(mapOf(tagList[i]), language));
    // (The credits are the interface text "credits", covered with the others above.)
    cover(kBuiltIn, "manual", -1, MenuScene::manualText(language));
}

void TextChecks::checkFit(int language, const Report& report) {
    engine::FileUtils* files = engine::FileUtils::getInstance();
    engine::Director* director = engine::Director::getInstance();
    const engine::Size screen = director->getVisibleSize();
    DataManager* data = DataManager::getInstance();
    // The scene statics are filled from the new game's values before the scene is created below.
    SceneManager::curScene = data->getIndependentStringValue("basic", "scene");
    SceneManager::curScenePath = data->getIndependentStringValue("basic", "path");
    RegularScene::resetSharedState();
    // A story scene of a new game: its text box, evidence library, question menu and buttons.
    engine::RefPtr<GameScene> scene(GameScene::create());
    // The RefPtr keeps the scene alive for the whole method; without a scene, none of the fit
    // checks run for this language.
    if (!scene) return;

    // Dialogue lines: no more lines than the box shows.
    const std::string scripts = file("script/dialogue/scriptContent_", language);
    ShowText* box = scene->textBox;
    engine::Label* content = box->contentLabel;
    // One letter gives the height of a single line, the unit for every line count below. The
    // evidence description is measured with it too, which holds only while both labels lay out
    // lines of equal height.
    box->setContent("A");
    const float lineHeight = content->getTextSize().height;
    // A last line that hangs below the box by less than a quarter of a line still reads whole.
    auto room = [&](engine::Label* label) {
        // With lines of 30, a box 115 high gives 3.83 + 0.25 = 4.08, so 4 lines; one 110 high
        // gives 3.92, so 3. A box lower than one line still counts as showing one.
        return std::max(1, int(std::floor(label->getDimensions().height / lineHeight + 0.25f)));
    };
    auto fits = [&](engine::Label* label, const std::string& where, const std::string& key, int step,
                    const std::string& what) {
        // (A word longer than a line is broken where the line ends.)
        const int lines = linesOf(label, lineHeight);
        if (lines > room(label))
            report(where, key, step,
                   what + " takes " + std::to_string(lines) + " lines: its box shows " +
                       std::to_string(room(label)));
    };
    for (const auto& kv : files->getValueMapFromFile(scripts)) {
        const DataList& steps = listOf(kv.second);
        for (size_t i = 0; i < steps.size(); ++i) {
            const std::string step = steps[i].asString();
            // "n:" steps are left out here although checkGlyphs() covers them: they are not
            // measured as dialogue lines.
            if (isEvent(step) || isSeatHeader(step) || step.compare(0, 2, "n:") == 0) continue;
            // One box is reused for all the lines, so each must be measured before the next
            // replaces it.
            box->setContent(step);
            fits(content, scripts, kv.first, int(i), "the line");
        }
    }

    // Evidence: the description in its panel, the name across it.
    const std::string info = file("script/details/info_", language);
    StuffLibrary* library = scene->stuffLibrary;
    for (const auto& kv : files->getValueMapFromFile(info)) {
        // Fills the name and description labels together; both are measured before the next entry
        // overwrites them.
        library->showText(listOf(kv.second));
        fits(library->descriptionLabel, info, kv.first, -1, "the description");
        if (library->nameLabel->getTextSize().width > library->descriptionLabel->getDimensions().width)
            report(info, kv.first, -1, "the name is wider than the evidence panel");
    }

    // Answers: every one of a question on the screen, laid out by the question menu itself.
    const std::string questions = file("script/dialogue/questionList_", language);
    const engine::Rect visible(0, 0, screen.width, screen.height);
    for (const auto& kv : files->getValueMapFromFile(questions)) {
        scene->openQuestionMenu(kv.first);
        const auto& items = scene->questionMenu->getChildren();
        for (size_t i = 0; i < items.size(); ++i) {
            engine::Node* item = items[i];
            // The item's own origin is converted to screen coordinates, so the offsets of the menu
            // and its parents are included. An item at x 900 and 100 wide ends at 1000, beyond a
            // 960 wide screen, and is reported; one that just touches the edge passes.
            const engine::Vec2 corner = item->convertToWorldSpace(engine::Vec2(0, 0));
            const engine::Rect r(corner.x, corner.y, item->getContentSize().width,
                                 item->getContentSize().height);
            if (r.getMinX() < visible.getMinX() || r.getMaxX() > visible.getMaxX() ||
                r.getMinY() < visible.getMinY() || r.getMaxY() > visible.getMaxY())
                report(questions, kv.first, int(i), "the answer runs off the screen");
        }
        // The menu and its gray box are taken away before the next question opens, or they would
        // pile up on the scene. The items reference belongs to this menu and must not be used
        // after this.
        scene->questionMenu->removeFromParent(true);
        scene->uiLayer->removeChildByName("grayBox", true);
    }

    // Button titles (and map tag captions) within their buttons, on every screen.
    const DataMap ui = data->getUIText();
    const DataList tags = files->getValueVectorFromFile("scene/tag_list.xml");
    // Works back from a drawn title to the entry it came from: interface texts first, then tag
    // captions, else the title itself as a built-in text. When several entries share the same
    // text, the first one found is named.
    auto source = [&](const std::string& title, std::string* where, std::string* key) {
        for (const auto& kv : ui)
            if (kv.second.asString() == title) {
                *where = file("script/ui/uiText_", language);
                *key = kv.first;
                return;
            }
        for (size_t i = 0; i < tags.size(); ++i)
            if (MapSelection::captionFor(mapOf(tags[i]), language) == title) {
                *where = "scene/tag_list.xml";
                *key = "[" + std::to_string(i) + "]." + (language == 0 ? "name_en" : "name_cn");
                return;
            }
        *where = kBuiltIn;
        *key = title;
    };
    auto buttons = [&](engine::Node* root) {
        eachNode(root, [&](engine::Node* node) {
            auto* button = dynamic_cast<engine::Button*>(node);
            if (!button) return;
            engine::Label* title = button->getTitleLabel();
            // When the button has no title label of its own, its first child that is a Label
            // stands in.
            for (engine::Node* child : button->getChildren())
                if (!title) title = dynamic_cast<engine::Label*>(child);
            // A button without its picture (reported where the picture is named) has no width.
            if (!title || title->getString().empty() || button->getContentSize().width <= 0) return;
            // Only the label's own scale matters, since scaling the button would affect both
            // widths alike. A title 200 wide at scale 0.8 measures 160 and just fits a button of
            // 160.
            if (title->getTextSize().width * title->getScaleX() <= button->getContentSize().width) return;
            std::string where, key;
            source(title->getString(), &where, &key);
            report(where, key, -1, "the title '" + title->getString() + "' is wider than its button");
        });
    };
    buttons(scene.get());
    // The walk follows children only, so a node that is not attached to the scene has to be passed
    // in itself.
    buttons(library->tossNode.get());
    engine::RefPtr<MenuScene> title(MenuScene::create());
    buttons(title.get());
    engine::RefPtr<MapSelection> map(MapSelection::create());
    buttons(map.get());
}
