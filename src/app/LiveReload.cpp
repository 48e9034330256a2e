/*
 * Compares the time and size of the story's data files with what was last seen, test-parses them,
 * and rebuilds the running story scene when all of them parse. tick() drives it once per frame: a
 * look at the files on every thirtieth call and the key listener both raise the same flag, and
 * tick() clears that flag before it calls reload(). reload() collects its complaints in problems_
 * first and touches the scene only if there are none. showProblems() then makes the label on the
 * running scene match problems_, whether or not anything was reloaded in that frame.
 */
#include "app/LiveReload.h"

#include <sys/stat.h>

#include "app/SceneManager.h"
#include "characters/GameHero.h"
#include "engine/base/Log.h"
#include "engine/files/FileUtils.h"
#include "engine/files/Plist.h"
#include "engine/input/EventDispatcher.h"
#include "engine/input/EventListener.h"
#include "engine/scene/Director.h"
#include "engine/scene/Label.h"
#include "engine/scene/Scene.h"
#include "story/RegularScene.h"

namespace {

// What every location reads besides its own two files.
const char* const kSharedFiles[] = {"script/event_list.xml",
                                    "script/dialogue/scriptContent_en.xml",
                                    "script/dialogue/scriptContent_zh.xml",
                                    "script/dialogue/questionList_en.xml",
                                    "script/dialogue/questionList_zh.xml",
                                    "script/dialogue/reactList.xml",
                                    "script/dialogue/randomList.xml",
                                    "script/tips/tip1.xml",
                                    "script/tips/tip2.xml",
                                    "script/details/stuff_order.xml",
                                    "script/details/info_en.xml",
                                    "script/details/info_zh.xml",
                                    "db_resource/regular_chara_list.xml",
                                    "db_resource/random_chara_list.xml",
                                    "scene/path.xml",
                                    "scene/tag_list.xml"};

}  // namespace

const char* const LiveReload::kNoticeName = "reloadNotice";

// The held control keys are kept as a set and not as one flag, so letting go of the left one while
// the right is still down leaves the shortcut working. Releasing another key erases nothing.
LiveReload::LiveReload() {
    keys_ = engine::EventListenerKeyboard::create();
    keys_->onKeyPressed = [this](const std::string& key, engine::Event*) {
        if (key == "lctrl" || key == "rctrl") ctrlHeld_.insert(key);
        // Acted on at the next frame's start, not while the keys are being handed out.
        if (key == "r" && !ctrlHeld_.empty()) asked_ = true;
    };
    keys_->onKeyReleased = [this](const std::string& key, engine::Event*) { ctrlHeld_.erase(key); };
    engine::Director::getInstance()->getEventDispatcher()->addEventListenerWithFixedPriority(keys_.get(), -1);
}

// The key callbacks hold a bare pointer to this object, so the listener has to leave the
// dispatcher before the object goes.
LiveReload::~LiveReload() {
    engine::Director::getInstance()->getEventDispatcher()->removeEventListener(keys_.get());
}

// The list follows the current location and is built anew on each call. With no location set yet
// it holds the shared files alone.
std::vector<std::string> LiveReload::watchedFiles() const {
    std::vector<std::string> files(std::begin(kSharedFiles), std::end(kSharedFiles));
    if (!SceneManager::curScenePath.empty()) {
        files.push_back(SceneManager::curScenePath + "_basic.xml");
        files.push_back(SceneManager::curScenePath + "_check.xml");
    }
    return files;
}

// The loop goes on after the first difference, because every stamp must be brought up to date. If
// it stopped early, a second file saved at the same moment would cause another reload at the next
// look. Stamps of locations left behind are kept, so an edit made to them meanwhile is noticed on
// return.
bool LiveReload::changed() {
    bool any = false;
    engine::FileUtils* files = engine::FileUtils::getInstance();
    for (const std::string& rel : watchedFiles()) {
        Stamp now;
        struct stat st {};
        const std::string full = files->fullPathForFilename(rel);
        // A file that is not found keeps the default stamp with size -1, so its appearing or
        // vanishing counts as a change like an edit does.
        if (!full.empty() && ::stat(full.c_str(), &st) == 0) {
            now.changedNs = int64_t(st.st_mtim.tv_sec) * 1000000000 + st.st_mtim.tv_nsec;
            now.size = int64_t(st.st_size);
        }
        auto seen = stamps_.find(rel);
        if (seen != stamps_.end() && seen->second != now) any = true;
        stamps_[rel] = now;
    }
    return any;
}

void LiveReload::tick() {
    // The first look comes on the 30th call, and the order of the condition keeps the disk
    // untouched on the frames between.
    if (++frames_ % kLookEveryFrames == 0 && changed()) asked_ = true;
    if (asked_) {
        asked_ = false;
        reload();
    }
    showProblems();
}

// All files pass or none is used: one that fails to parse holds back the rebuild for the rest. The
// parsed value is dropped, since this pass only finds out whether the text can be read and where
// it goes wrong.
void LiveReload::reload() {
    engine::FileUtils* files = engine::FileUtils::getInstance();
    problems_.clear();
    for (const std::string& rel : watchedFiles()) {
        std::string text;
        engine::DataValue value;
        engine::PlistError error;
        // A file the folder never had is the checker's business; one that was there must still be.
        if (files->fullPathForFilename(rel).empty()) {
            auto seen = stamps_.find(rel);
            if (seen != stamps_.end() && seen->second.size >= 0) problems_ += rel + ": gone\n";
        } else if (!files->getContents(rel, &text)) {
            problems_ += rel + ": cannot be read\n";
        } else if (!engine::Plist::parse(text, &value, &error))
            problems_ += rel + ":" + std::to_string(error.line) + ": " + error.message + "\n";
    }
    if (!problems_.empty()) {
        engine::logLine("RELOAD", "kept the old data: " + problems_);
        return;
    }
    // Elsewhere (the title, the map) the next location is built from the new files anyway.
    engine::Director* director = engine::Director::getInstance();
    auto* scene = dynamic_cast<RegularScene*>(director->getRunningScene());
    if (!scene || !scene->hero || director->isInTransition()) return;
    engine::logLine("RELOAD", "rebuilding " + SceneManager::curScenePath);
    // The hero belongs to the scene about to end, so his x is read first. The static field carries
    // it over to the scene built next.
    RegularScene::heroPositionX = scene->hero->profile.position.x;
    scene->endScene();
    SceneManager::getInstance()->changeScene(SceneManager::en_GameScene);
}

void LiveReload::showProblems() {
    engine::Director* director = engine::Director::getInstance();
    engine::Scene* scene = director->getRunningScene();
    if (!scene) return;
    engine::Node* shown = scene->getChildByName(kNoticeName);
    auto* label = dynamic_cast<engine::Label*>(shown);
    if (problems_.empty()) {
        if (shown) scene->removeChildByName(kNoticeName, true);
        return;
    }
    const std::string text = problems_ + "(the last good data stays in use)";
    // This runs every frame, so a label that already shows the text is left alone. A new scene has
    // no child of that name, and the notice is therefore put up again there.
    if (label && label->getString() == text) return;
    if (shown) scene->removeChildByName(kNoticeName, true);
    const engine::Size size = director->getVisibleSize();
    label = engine::Label::createWithTTF(text, "fonts/black.ttf", 0.04f * size.height,
                                         engine::Size(size.width - 0.08f * size.height, 0));
    label->setTextColor(engine::Color4B(255, 90, 70, 255));
    label->enableShadow(engine::Color4B(0, 0, 0, 255), engine::Size(2, -2));
    // With this anchor the position is the top left corner and longer text grows downwards. For a
    // visible size of 960 x 540 the left margin is 21.6, the top is at 453.6 and lines wrap at
    // 916.8, which leaves the same margin on the right.
    label->setAnchorPoint(engine::Vec2(0, 1));
    label->setPosition(engine::Vec2(0.04f * size.height, 0.84f * size.height));
    scene->addChild(label, 100, kNoticeName);
}
