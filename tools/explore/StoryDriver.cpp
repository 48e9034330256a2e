/*
 * Plays the game without a window, by keys, taps and drags, to try one story action from one save
 * and tell what came of it. attempt() is the path through it: back to the title, the slot file
 * written, the save continued, settle() until the player has control, perform() for the action,
 * and settle() again. Inputs go through apply(), which hands them to the replay runner and records
 * them with their frame, and game time passes only in step(). Helpers return false when they
 * cannot go on and usually leave the reason in note_; a story that halts also sets stalled_.
 * launch() must have succeeded before the first attempt.
 */
#include "StoryDriver.h"

#include <algorithm>
#include <cmath>
#include <fstream>
#include <iterator>

#include "app/GameApplication.h"
#include "app/SceneManager.h"
#include "characters/GameHero.h"
#include "characters/RegularRole.h"
#include "data/DataManager.h"
#include "engine/audio/headless/HeadlessAudio.h"
#include "engine/automation/ControlFinder.h"
#include "engine/automation/ReplayRunner.h"
#include "engine/automation/StateDump.h"
#include "engine/base/Random.h"
#include "engine/files/DataValueJson.h"
#include "engine/files/FileUtils.h"
#include "engine/files/Plist.h"
#include "engine/render/Renderer.h"
#include "engine/scene/Director.h"
#include "engine/scene/Layer.h"
#include "engine/scene/Menu.h"
#include "engine/scene/MenuItem.h"
#include "engine/skeleton/ArmatureDisplay.h"
#include "engine/ui/Button.h"
#include "engine/ui/CheckBox.h"
#include "engine/ui/ImageView.h"
#include "engine/ui/ListView.h"
#include "engine/window/View.h"
#include "menus/MapSelection.h"
#include "menus/MenuScene.h"
#include "story/RegularScene.h"
#include "widgets/ShowText.h"
#include "widgets/StuffLibrary.h"

using engine::ReplayAction;

namespace {

// With a fixed step, frame counts are game time however fast the machine runs: 60 frames are a
// second, so 1500 are 25 seconds.
constexpr float kFrameSeconds = 1.0f / 60;
/// A script or scene change that shows nothing new for this long has come to a halt.
constexpr int kStillFrames = 1500;
/// No attempt plays longer than this (ten minutes of game time).
constexpr int kAttemptFrames = 36000;
// The bound on one walk, 50 seconds of game time; walkUntil() gives up sooner when the hero stands
// still.
constexpr int kWalkFrames = 3000;

engine::Director* director() {
    return engine::Director::getInstance();
}

/// The control's rectangle on screen when a player could touch it now.
bool controlRect(engine::Node* node, engine::Rect* rect) {
    // `rect` is written on success alone; on false it keeps what it held.
    engine::ControlInfo info;
    if (!node || !node->describeControl(info) || !node->isVisibleInTree() || !info.enabled) return false;
    *rect = info.rect;
    return true;
}

// The middle decides, so a control that is partly cut off still counts while its middle is inside,
// which is where tapControl() touches when it goes by position.
bool onScreen(const engine::Rect& r) {
    const engine::Size screen = director()->getVisibleSize();
    return r.getMidX() > 0 && r.getMidY() > 0 && r.getMidX() < screen.width && r.getMidY() < screen.height;
}

bool usable(engine::Node* node) {
    engine::Rect r;
    return controlRect(node, &r) && onScreen(r);
}

std::string slotPath(const std::string& saveDir) {
    return saveDir + DataManager::getSlotFileName(1);
}

// A file that cannot be opened reads as "", the same text that stands for having no save.
std::string readFile(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    return in ? std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()) : "";
}

// Takes the map by value because it erases from it, and attempt() passes in the game's live
// values. The clock goes because it would make a new state of each moment at the same point of the
// story.
std::string normalKey(engine::DataMap values) {
    auto& basic = values["basic"];
    if (basic.getType() == engine::DataValue::Type::MAP)
        for (const char* clock : {"month", "day", "hour"}) basic.asMap().erase(clock);
    // An entry of 0 means the same as no entry: {"a": 0, "b": 2} and {"b": 2} must give one key,
    // or the search would count them as two states.
    for (const char* section : {"event", "stuff"}) {
        auto it = values.find(section);
        if (it == values.end() || it->second.getType() != engine::DataValue::Type::MAP) continue;
        engine::DataMap& entries = it->second.asMap();
        for (auto e = entries.begin(); e != entries.end();)
            e = e->second.asInt() == 0 ? entries.erase(e) : std::next(e);
    }
    // nlohmann's objects keep their keys sorted: equal values give equal texts.
    return engine::toJson(engine::DataValue(values)).dump();
}

// One step whose text begins with "event" is enough. possibleActions() marks a script quiet when
// this is false.
bool hasEventStep(const engine::DataMap& scripts, const std::string& key) {
    for (const engine::DataValue& step : engine::lookup(scripts, key).asList())
        if (step.asString().compare(0, 5, "event") == 0) return true;
    return false;
}

}  // namespace

/// The choices of one attempt: those given are taken in order; past them the first option is
/// taken and the others are kept as branches to try.
struct StoryDriver::Choices {
    std::vector<int> given;
    size_t next = 0;
    std::vector<int> used;
    std::vector<std::vector<int>> alternatives;

    // With `given` {1}, a question of two options and then one of three: the first call returns 1
    // and adds no branch; the second returns 0 and adds {1, 1} and {1, 2}, leaving `used` at {1,
    // 0}. Each alternative is thus a whole list, which a later attempt can take as its `given` to
    // reach that branch.
    int take(int options) {
        int c = 0;
        if (next < given.size()) {
            // A given choice past the last option becomes the last one. The inner max keeps the
            // upper bound from falling below 0 when there are no options, which std::clamp does
            // not allow.
            c = std::clamp(given[next++], 0, std::max(0, options - 1));
        } else {
            for (int j = 1; j < options; ++j) {
                alternatives.push_back(used);
                alternatives.back().push_back(j);
            }
        }
        used.push_back(c);
        return c;
    }
};

StoryDriver::StoryDriver() = default;
StoryDriver::~StoryDriver() {
    // The members are destroyed after this body, so the director has to let go of its scenes and
    // of the audio pointer while app_ and audio_ still exist.
    if (app_) {
        director()->reset();
        director()->setAudio(nullptr);
    }
}

// The order counts: seed, folders and language are set before the application exists, and the view
// and the audio before applicationDidFinishLaunching() starts the game. On failure the reason is
// written to `error`, which must point to a string.
bool StoryDriver::launch(const Setup& setup, std::string* error) {
    setup_ = setup;
    engine::Random::getInstance().seed(setup.seed);
    engine::FileUtils* files = engine::FileUtils::getInstance();
    files->setAssetsRoot(setup.assets);
    files->setWritablePath(setup.saveDir);
    // As --language does: the choice stored, then the store dropped so the game reads it afresh.
    DataManager* store = DataManager::getInstance();
    store->setGlobalValue("lau", 1);
    store->setGlobalValue("lan", setup.language);
    DataManager::destroyInstance();

    app_ = std::make_unique<GameApplication>();
    app_->initSurfaceAttributes();
    engine::View* view = engine::createHeadlessView(960, 540);
    if (!view || !view->getRenderer()) {
        *error = "cannot open an offscreen surface";
        return false;
    }
    director()->setView(view);
    view->getRenderer()->setDiscardPixels(true);
    audio_ = std::make_unique<engine::HeadlessAudio>();
    director()->setAudio(audio_.get());
    // The runner gets no actions of its own; apply() feeds it one at a time.
    runner_ = std::make_unique<engine::ReplayRunner>(std::vector<ReplayAction>(), "explore");
    if (!app_->applicationDidFinishLaunching()) {
        *error = "the game did not start";
        return false;
    }
    return true;
}

// Gives "" for an empty, unreadable or non-map slot file. normalKey() never returns an empty text,
// so an arrival that starts from no save cannot match it and does not count as neutral.
std::string StoryDriver::stateKey(const std::string& slotFile) {
    engine::DataValue root;
    engine::PlistError error;
    if (slotFile.empty() || !engine::Plist::parse(slotFile, &root, &error) ||
        root.getType() != engine::DataValue::Type::MAP)
        return "";
    return normalKey(root.asMap());
}

// --- Frames and inputs ------------------------------------------------------------------------

void StoryDriver::step(int frames) {
    // The logic of a frame without its drawing, as the game's own catch-up steps run: what the
    // story does never depends on what is drawn, and drawing is most of a headless frame's cost.
    for (int i = 0; i < frames; ++i) {
        // Looked at once per frame, so that scripts following one another within a single long
        // wait are each recorded, provided each is still current when a frame begins.
        noteScript();
        director()->stepLogic(kFrameSeconds);
        ++frame_;
    }
}

// Stamps the action with the current frame; inputs applied with no step between them share one. A
// refused input does not stop the caller, it leaves the runner's reason in note_.
void StoryDriver::apply(ReplayAction action) {
    action.frame = frame_;
    if (!runner_->apply(action, frame_)) note_ = runner_->getFailure();
    inputs_.push_back(action);
}

void StoryDriver::key(const std::string& name, bool down) {
    // Asking for the state a key is already in does nothing, so walkUntil() can repeat its keys
    // each frame without filling the record with presses.
    if (down == (held_.count(name) > 0)) return;
    ReplayAction a;
    a.kind = ReplayAction::Kind::KEY;
    a.text = name;
    a.keyDown = down;
    if (down)
        held_.insert(name);
    else
        held_.erase(name);
    apply(a);
}

// One frame passes with the key down and one after it is up, so the game sees both changes and a
// second press of the same key is a new one.
void StoryDriver::press(const std::string& name) {
    key(name, true);
    step();
    key(name, false);
    step();
}

void StoryDriver::releaseKeys() {
    // Copied because key() erases from held_ while the loop runs.
    const std::set<std::string> held = held_;
    for (const std::string& name : held) key(name, false);
}

void StoryDriver::tap(float x, float y) {
    ReplayAction a;
    a.kind = ReplayAction::Kind::TAP;
    a.point = engine::Vec2(std::round(x), std::round(y));
    apply(a);
    step();
}

// Touches by title when the title leads to this very control, which the equal rectangles show;
// with two buttons of one title the other may be found, and then the position is used. It does not
// check that the control can be touched, so callers that need that test usable() first. One frame
// passes.
bool StoryDriver::tapControl(engine::Node* control) {
    engine::ControlInfo info;
    if (!control || !control->describeControl(info)) return false;
    std::string title = info.title;
    std::replace(title.begin(), title.end(), '\n', ' ');
    engine::ControlInfo found;
    const bool byTitle = !title.empty() &&
                         engine::ControlFinder::findByTitle(director()->getRunningScene(),
                                                            director()->getVisibleSize(), title, &found) &&
                         found.rect == info.rect;
    if (byTitle) {
        ReplayAction a;
        a.kind = ReplayAction::Kind::TAP_TEXT;
        a.text = title;
        apply(a);
        step();
    } else {
        tap(info.rect.getMidX(), info.rect.getMidY());
    }
    return true;
}

void StoryDriver::drag(const engine::Vec2& from, float direction) {
    // Slowly, so that the scroll view does not fling past what it is brought to.
    ReplayAction a;
    a.kind = ReplayAction::Kind::DOWN;
    a.point = engine::Vec2(std::round(from.x), std::round(from.y));
    apply(a);
    // Twenty moves of 15 over 40 frames make 300 in all: from x 480 with direction -1 the finger
    // goes 465, 450 and on to 180. The 60 frames after letting go give the view time to come to
    // rest.
    for (int i = 1; i <= 20; ++i) {
        step(2);
        a.kind = ReplayAction::Kind::MOVE;
        a.point.x = std::round(from.x + direction * 15.0f * i);
        apply(a);
    }
    a.kind = ReplayAction::Kind::UP;
    apply(a);
    step(60);
}

bool StoryDriver::waitFor(const std::function<bool()>& ready, int frames) {
    // The condition is tested before each frame, so one that already holds costs no time, and once
    // more after the last frame.
    for (int i = 0; i < frames; ++i) {
        if (ready()) return true;
        step();
    }
    return ready();
}

// --- What is on screen ------------------------------------------------------------------------

RegularScene* StoryDriver::story() const {
    // Null on the title and on the map, which is how settle() knows that the story has been left.
    return dynamic_cast<RegularScene*>(director()->getRunningScene());
}

// All of these must hold at once, since a line, a question, the tips, an investigation, a hero
// being led or the credits each keep the player from acting. A null scene gives false. settle()
// takes this as the point of rest.
bool StoryDriver::storyIsFree(RegularScene* s) const {
    return s && !director()->isInTransition() && RegularScene::charaLock == 1 && !s->textLayer->isVisible() &&
           !(s->questionMenu && s->questionMenu->getParent()) && !s->tipMenuOpen && !s->investigating &&
           s->hero && !s->hero->approaching && !s->hero->walkingToRange && !s->getChildByName("credit");
}

std::string StoryDriver::uiText(const std::string& key) const {
    return engine::lookup(DataManager::getInstance()->getUIText(), key).asString();
}

void StoryDriver::noteScript() {
    RegularScene* s = story();
    // Only a change of script is recorded: A, B, A gives three entries, but A played twice running
    // gives one, even with no script in between, because lastScript_ is kept until the next
    // attempt.
    if (!s || s->scriptInfo.scriptKey.empty() || s->scriptInfo.scriptKey == lastScript_) return;
    lastScript_ = s->scriptInfo.scriptKey;
    scripts_.push_back(lastScript_);
}

// --- The title menu ---------------------------------------------------------------------------

bool StoryDriver::goToTitle() {
    // Each turn undoes one layer and looks again: the map leads back to the story, and the story's
    // menu leads to the title, which the next turn recognises. Six turns keep it from going round
    // for ever.
    for (int tries = 0; tries < 6; ++tries) {
        waitFor([] { return !director()->isInTransition(); }, 200);
        engine::Scene* running = director()->getRunningScene();
        if (dynamic_cast<MenuScene*>(running)) return true;
        if (auto* map = dynamic_cast<MapSelection*>(running)) {
            tapControl(map->returnButton);
            step(5);
            continue;
        }
        RegularScene* s = story();
        if (!s) return false;
        if (usable(s->returnButton)) {
            press("escape");
            step(30);
        }
        // Evidence still held out for showing is put away before the menu is tried, as perform()
        // does for actions other than talking.
        if (!StuffLibrary::showStuff.empty()) press("escape");
        if (openMenuOption(3)) continue;
        // The menu is out of reach: the player has nothing left but to quit the game, and the
        // save holds what was last written.
        stalled_ = true;
        // A reason noted earlier in the attempt is closer to the cause, so it is kept.
        if (note_.empty()) note_ = "the menu could not be opened: the game had to be quit";
        // This way out is not an input, so inputs_ holds nothing for it.
        s->endScene();
        SceneManager::getInstance()->changeScene(SceneManager::en_MenuScene);
        step(2);
    }
    return dynamic_cast<MenuScene*>(director()->getRunningScene()) != nullptr;
}

bool StoryDriver::continueSlot() {
    auto* title = dynamic_cast<MenuScene*>(director()->getRunningScene());
    if (!title || !tapControl(title->menuButtons[0])) {
        note_ = "the title menu's start button is not there";
        return false;
    }
    engine::MenuItem* slot = nullptr;
    // Tag 1 is taken as the slot whose file slotPath() names, so that the save continued is the
    // one attempt() wrote.
    for (engine::MenuItem* item : title->dataMenu->getItems())
        if (item->getTag() == 1) slot = item;
    engine::Layer* panel = title->menuLayers[1];
    // The slot moves with its panel, so the tap waits until the panel is in place (y above -1);
    // its rectangle would be out of date a frame later otherwise.
    if (!slot || !waitFor([&] { return panel->getPositionY() > -1 && usable(slot); }, 120)) {
        note_ = "the first save slot is not on screen";
        return false;
    }
    tapControl(slot);
    return true;
}

// --- Playing ------------------------------------------------------------------------------------

bool StoryDriver::settle(Choices& choices, bool stopAtEnding) {
    // True means the story is at rest, has been left for the title or the map, or has reached an
    // ending at which the caller wants to stop; false comes with a note. On the way it answers
    // questions from `choices` and presses through finished lines.
    std::string last;
    // Both count since the story last moved: `still` the idle frames, `presses` the return keys
    // sent. Eight presses that change nothing are allowed, and the next turn gives up.
    int still = 0, presses = 0;
    for (int n = 0; n < kAttemptFrames; ++n) {
        if (director()->isInTransition()) {
            step();
            continue;
        }
        RegularScene* s = story();
        if (!s) return true;  // the title or the map
        // Tested before storyIsFree(), which is false while the credits are up. With
        // `stopAtEnding` the scene is left standing at the credits; without it the frames run on
        // until the credits are gone.
        if (s->getChildByName("credit")) {
            ending_ = true;
            if (stopAtEnding) {
                step(30);
                return true;
            }
            step();
            continue;
        }
        if (storyIsFree(s)) return true;
        // Script, step, lock and text box together tell whether the story moves. A change in one
        // of them restarts both counts, so a long script is not taken for a halted one as long as
        // it goes on.
        const std::string now = s->scriptInfo.scriptKey + "\n" + std::to_string(s->scriptInfo.stepIndex) +
                                "\n" + std::to_string(RegularScene::charaLock) +
                                std::to_string(s->textLayer->isVisible());
        if (now != last) {
            last = now;
            still = presses = 0;
        }
        if (s->questionMenu && s->questionMenu->getParent()) {
            if (!answerQuestion(s, choices)) return false;
            continue;
        }
        // The scene takes a typed line as shown one frame after the text box is done with it.
        if (s->textLayer->isVisible() && s->lineShown && s->textBox->finished && usable(s->continueButton)) {
            // A line that the continue key does not move past holds the script for good.
            if (++presses > 8) {
                stalled_ = true;
                note_ = "script " + s->scriptInfo.scriptKey + " does not go on past step " +
                        std::to_string(s->scriptInfo.stepIndex);
                return false;
            }
            press("return");
            continue;
        }
        if (++still > kStillFrames) {
            stalled_ = true;
            note_ = s->scriptInfo.scriptKey.empty()
                        ? "the scene does not give control back"
                        : "script " + s->scriptInfo.scriptKey + " never gives control back (step " +
                              std::to_string(s->scriptInfo.stepIndex) + ")";
            return false;
        }
        step();
    }
    // The turns ran out while things kept changing, as in a script that loops.
    stalled_ = true;
    note_ = "the story did not come to rest";
    return false;
}

bool StoryDriver::answerQuestion(RegularScene* s, Choices& choices) {
    std::vector<engine::Node*> items(s->questionMenu->getChildren().begin(),
                                     s->questionMenu->getChildren().end());
    if (items.empty()) {
        note_ = "a question without answers";
        return false;
    }
    // Taken before the answer is known to be on screen, so a failed attempt still reports this
    // choice and the branches beside it.
    const int c = choices.take(int(items.size()));
    // Which question this is: the one of the question file whose answers lead where these do.
    const int language = DataManager::getInstance()->getCurLanguage();
    const engine::DataMap questions = engine::FileUtils::getInstance()->getValueMapFromFile(
        std::string("script/dialogue/questionList_") + (language == 0 ? "en" : "zh") + ".xml");
    std::string question;
    for (const auto& q : questions) {
        const engine::DataList& answers = q.second.asList();
        bool same = answers.size() == items.size();
        // The first entry of each answer in the file is compared, in order, with the name of the
        // menu item. An answer without entries matches nothing, and if no question fits, the name
        // stays empty.
        for (size_t i = 0; same && i < answers.size(); ++i)
            same = !answers[i].asList().empty() && answers[i].asList()[0].asString() == items[i]->getName();
        if (same) question = q.first;
    }
    // The answer is recorded from 0, while the note below counts from 1.
    answers_.push_back(question + ":" + std::to_string(c));
    engine::Rect r;
    if (!controlRect(items[size_t(c)], &r) || !onScreen(r)) {
        note_ = "answer " + std::to_string(c + 1) + " of question " + question + " is off the screen";
        return false;
    }
    tapControl(items[size_t(c)]);
    return true;
}

// Opens the story's menu, takes the entry titled by the UI text "select" plus the number, and
// waits for its effect: 0 the map, 1 the evidence library, 3 the title. Another number returns
// true right after the tap.
bool StoryDriver::openMenuOption(int option) {
    RegularScene* s = story();
    if (!s || !usable(s->menuToggle)) return false;
    const std::string title = uiText("select" + std::to_string(option));
    engine::Button* button = nullptr;
    for (engine::Button* b : s->selectButtons)
        if (b && b->getTitleText() == title) button = b;
    if (!button) return false;
    // Tapped only when it is off, because a second tap would close a menu that is already open.
    if (!s->menuToggle->isSelected()) tapControl(s->menuToggle);
    if (!waitFor([&] { return s->selectLayer->getPositionY() > -1 && usable(button); }, 90)) return false;
    tapControl(button);
    switch (option) {
        case 0:
            return waitFor(
                [] {
                    return !director()->isInTransition() &&
                           dynamic_cast<MapSelection*>(director()->getRunningScene()) != nullptr;
                },
                300);
        case 1:
            return waitFor([&] { return s->stuffLibrary->getPositionY() > -1; }, 90);
        case 3:
            return waitFor(
                [] {
                    return !director()->isInTransition() &&
                           dynamic_cast<MenuScene*>(director()->getRunningScene()) != nullptr;
                },
                300);
        default:
            return true;
    }
}

// Steers anew each frame, so a hero who oversteps the target turns back. `arrived` decides the
// result, and `targetX` merely gives the direction. It also ends on a scene change, a hero who is
// held, or the end of `frames`.
bool StoryDriver::walkUntil(float targetX, const std::function<bool()>& arrived, int frames) {
    RegularScene* s = story();
    if (!s || !s->hero) return false;
    const float W = s->visibleWidth;
    float lastX = s->hero->profile.position.x;
    for (int n = 0, blocked = 0; n < frames; ++n) {
        if (arrived()) break;
        // `s` and its hero belong to the scene being left, so the loop must not read them after a
        // change.
        if (director()->isInTransition() || story() != s) break;
        const float x = s->hero->profile.position.x;
        // The scene's hard end (or something in the way) holds the hero: walking on is no use.
        blocked = std::fabs(x - lastX) < 0.01f ? blocked + 1 : 0;
        lastX = x;
        // More than 30 frames in a row with less than 0.01 of movement, about half a second.
        if (blocked > 30) break;
        const bool right = targetX > x;
        key(right ? "a" : "d", false);
        key(right ? "d" : "a", true);
        // Space is held while the target is more than a quarter of a screen away: beyond 240 at a
        // width of 960.
        key("space", std::fabs(targetX - x) > 0.25f * W);
        step();
    }
    // All ways out of the loop pass here, so no key stays down for the next input.
    releaseKeys();
    return arrived();
}

bool StoryDriver::talk(const std::string& id, const std::string& stuff) {
    // The evidence comes first because choosing it goes through the menu and the library, and the
    // walk then starts with it held out.
    if (!stuff.empty() && !showStuff(stuff)) return false;
    RegularScene* s = story();
    RegularRole* role = nullptr;
    for (RegularRole* r : s->roles)
        if (r->profile.name == id) role = r;
    if (!role) {
        note_ = "'" + id + "' is not in the scene";
        return false;
    }
    GameHero* hero = s->hero;
    auto met = [&] { return hero->partner == role; };
    if (!met()) {
        if (role == s->follower) {
            // The follower walks behind the hero: step away, and meet it as it catches up.
            const float x = hero->profile.position.x;
            // Steps towards the side with more room. In a scene 2000 long with a width of 960, a
            // hero at 1500 gets `away` -144: he walks to 1356, waits 40 frames, and turns back
            // towards 1788, meeting the follower on the way.
            const float away = x > s->sceneLength / 2 ? -0.15f * s->visibleWidth : 0.15f * s->visibleWidth;
            walkUntil(
                x + away, [&] { return std::fabs(hero->profile.position.x - (x + away)) < 8; }, 600);
            step(40);
            walkUntil(x - 2 * away, met, kWalkFrames);
        } else {
            walkUntil(role->profile.position.x, met, kWalkFrames);
        }
        // A passer-by walking by is the partner while it passes; wait until it has gone.
        waitFor(met, 900);
    }
    if (!met() || !usable(s->talkButton)) {
        note_ = "could not get to '" + id + "' to talk";
        return false;
    }
    press("e");
    return true;
}

// Needs the library to be open already, as openMenuOption(1) leaves it.
bool StoryDriver::selectStuff(const std::string& id) {
    StuffLibrary* library = story()->stuffLibrary;
    auto* list = library->getChildByName<engine::ListView>("stuff_list");
    engine::Widget* entry = list ? list->getItemByName(id) : nullptr;
    if (!entry) {
        note_ = "'" + id + "' is not in the evidence library";
        return false;
    }
    for (int tries = 0; tries < 12; ++tries) {
        engine::Rect r, view;
        controlRect(entry, &r);
        controlRect(list, &view);
        const engine::Vec2 mid(r.getMidX(), r.getMidY());
        // Being on the screen is not enough: the entry may lie outside the strip's visible part,
        // where a tap would not reach it.
        if (!engine::Widget::isClippedOut(entry, mid) && onScreen(r)) {
            tap(mid.x, mid.y);
            return waitFor([&] { return library->selectedStuff == id; }, 10);
        }
        // Drag the strip towards the entry.
        const float dir = mid.x > view.getMidX() ? -1.0f : 1.0f;
        // The drag starts on the entry's side of the middle and pulls across it. With the strip's
        // middle at 480, a width of 600 and an entry to the right, it goes from 660 to 360.
        drag(engine::Vec2(view.getMidX() - dir * 0.3f * view.size.width, view.getMidY()), dir);
    }
    note_ = "could not bring '" + id + "' into view in the evidence library";
    return false;
}

// Leaves the evidence held out, for talk() to use. A talk button that can be touched again shows
// that the library no longer covers the scene.
bool StoryDriver::showStuff(const std::string& id) {
    if (!openMenuOption(1) || !selectStuff(id)) return false;
    RegularScene* s = story();
    tapControl(s->stuffLibrary->showButton);
    return waitFor([&] { return usable(s->talkButton) && StuffLibrary::showStuff == id; }, 120);
}

bool StoryDriver::discardStuff(const std::string& id) {
    if (!openMenuOption(1) || !selectStuff(id)) return false;
    RegularScene* s = story();
    StuffLibrary* library = s->stuffLibrary;
    tapControl(library->tossButton);
    engine::Button* confirm = nullptr;
    // The confirm button is told from its neighbours by its title in the current language.
    for (engine::Node* child : library->tossNode->getChildren())
        if (auto* b = dynamic_cast<engine::Button*>(child))
            if (b->getTitleText() == uiText("toss1_1")) confirm = b;
    if (!confirm || !waitFor([&] { return usable(confirm); }, 30)) {
        note_ = "the library does not ask to confirm the discard";
        return false;
    }
    tapControl(confirm);
    step(2);
    // Escape leaves the library; the wait then makes sure the scene can be played again before the
    // caller goes on.
    press("escape");
    return waitFor([&] { return usable(s->talkButton); }, 90);
}

bool StoryDriver::investigate(int index) {
    RegularScene* s = story();
    if (index < 0 || size_t(index) >= s->checkAreas.size()) return false;
    const engine::Rect area = s->checkAreas[size_t(index)]->rect;
    const float W = s->visibleWidth, H = s->visibleHeight;
    // World x plus the layer's offset: an area with its middle at 1400 and the layer at -800 shows
    // at 600. It is a function because the offset changes as the camera follows.
    auto screenX = [&] { return area.getMidX() + s->worldLayer->getPositionX(); };
    // The walk starts outside 0.15 to 0.85 of the screen but ends inside 0.25 to 0.75, so the area
    // is well in view when the hero stops.
    if (screenX() < 0.15f * W || screenX() > 0.85f * W) {
        walkUntil(
            area.getMidX(), [&] { return screenX() > 0.25f * W && screenX() < 0.75f * W; }, kWalkFrames);
        // The camera follows the hero a fiftieth of the way each frame.
        waitFor([&] { return screenX() > 0.1f * W && screenX() < 0.9f * W; }, 120);
    }
    press("q");
    if (!waitFor([&] { return s->investigating && usable(s->cancelButton); }, 30)) {
        note_ = "investigation did not start";
        return false;
    }
    engine::Rect cancel;
    controlRect(s->cancelButton, &cancel);
    // Read only now, after the walk and the wait, since an earlier offset would send the taps
    // beside the area.
    const engine::Vec2 offset = s->worldLayer->getPosition();
    // Twenty points, the area's middle first. Those within 4 of the screen's edge or under the
    // cancel button are passed over, as a touch there would hit the button instead. The first that
    // remains is tapped, and what it starts is left to settle().
    for (float fy : {0.5f, 0.75f, 0.25f, 0.9f})
        for (float fx : {0.5f, 0.25f, 0.75f, 0.1f, 0.9f}) {
            const engine::Vec2 p(area.getMinX() + fx * area.size.width + offset.x,
                                 area.getMinY() + fy * area.size.height + offset.y);
            if (p.x < 4 || p.y < 4 || p.x > W - 4 || p.y > H - 4 || cancel.containsPoint(p)) continue;
            tap(p.x, p.y);
            return true;
        }
    note_ = "check area " + s->checkAreas[size_t(index)]->textKey + " cannot be touched on screen";
    return false;
}

bool StoryDriver::throughDoor(int index) {
    RegularScene* s = story();
    const engine::DataList& doors = engine::lookup(s->sceneData, "channel").asList();
    if (index < 0 || size_t(index) >= doors.size()) return false;
    // The door's place is stored in screen widths: 1.5 at a width of 960 is 1440.
    const float x = engine::lookup(doors[size_t(index)].asMap(), "pos").asFloat() * s->visibleWidth;
    // The door is in reach strictly inside 0.1 W of its middle.
    const float reach = 0.09f * s->visibleWidth;
    if (!walkUntil(
            x, [&] { return std::fabs(s->hero->profile.position.x - x) < reach; }, kWalkFrames)) {
        note_ = "could not get to the door";
        return false;
    }
    // The walking keys are already up; two frames pass before the door key goes down. The change
    // of scene is not awaited here, as settle() runs through it.
    step(2);
    key("w", true);
    step(4);
    key("w", false);
    return true;
}

bool StoryDriver::walkOut(bool right) {
    RegularScene* s = story();
    // The target lies a whole screen past the end, so the hero keeps walking the same way until
    // the scene changes. If something holds him there it is still no failure: the attempt then
    // simply finds what the story left.
    const float x = right ? s->sceneLength + s->visibleWidth : -s->visibleWidth;
    walkUntil(
        x, [&] { return director()->isInTransition() || story() != s; }, kWalkFrames);
    return true;
}

bool StoryDriver::takeMapTag(Choices& choices) {
    if (!openMenuOption(0)) {
        note_ = "the map did not open";
        return false;
    }
    auto* map = dynamic_cast<MapSelection*>(director()->getRunningScene());
    std::vector<std::string> open;
    const nlohmann::json dump = engine::StateDump::build(frame_);
    for (const auto& tag : dump["map"]["tags"])
        if (tag.value("open", false)) open.push_back(tag.value("area", ""));
    if (open.empty()) {
        // Nowhere to go: back to where the player was.
        tapControl(map->returnButton);
        return true;
    }
    // The tag counts as one more choice of the run, numbered in the order of the dump. With three
    // open tags and no choice given, the first is taken and the other two become alternatives.
    const std::string area = open[size_t(choices.take(int(open.size())))];
    auto* tag = map->mapImage->getChildByName<engine::Button>(area);
    const engine::Size screen = director()->getVisibleSize();
    for (int tries = 0; tag && tries < 10; ++tries) {
        engine::Rect r;
        controlRect(tag, &r);
        // The map is wider than the screen: touch the part of the tag that is on it.
        const float x0 = std::max(r.getMinX(), 0.0f), x1 = std::min(r.getMaxX(), screen.width);
        // At least a strip wider than 8 has to show, and its middle is touched; otherwise the map
        // is dragged towards the tag and measured again.
        if (x1 - x0 > 8) {
            tap((x0 + x1) / 2, r.getMidY());
            return true;
        }
        drag(engine::Vec2(screen.width / 2, screen.height / 2),
             r.getMidX() > screen.width / 2 ? -1.0f : 1.0f);
    }
    note_ = "the map tag of " + area + " cannot be reached";
    return false;
}

bool StoryDriver::askTip(int tip) {
    RegularScene* s = story();
    const engine::Rect body = s->hero->display->getBoundingBox();
    const engine::Vec2 offset = s->worldLayer->getPosition();
    // Gathered so that the touch can avoid them: a control lying over the hero would take it.
    const std::vector<engine::ControlInfo> controls =
        engine::ControlFinder::visibleControls(s, director()->getVisibleSize());
    bool touched = false;
    for (float fy : {0.6f, 0.8f, 0.4f})
        for (float fx : {0.5f, 0.3f, 0.7f}) {
            const engine::Vec2 p(body.getMinX() + fx * body.size.width + offset.x,
                                 body.getMinY() + fy * body.size.height + offset.y);
            const bool covered =
                std::any_of(controls.begin(), controls.end(),
                            [&](const engine::ControlInfo& c) { return c.rect.containsPoint(p); });
            // The first point that is free and on screen is used, and the rest of the nine are
            // skipped.
            if (touched || covered || !onScreen(engine::Rect(p.x, p.y, 0, 0))) continue;
            tap(p.x, p.y);
            touched = true;
        }
    auto* menu = s->uiLayer->getChildByName("option_list");
    if (!touched || !menu) {
        note_ = "touching the hero did not open the tips";
        return false;
    }
    engine::Node* item = nullptr;
    // Tips count from 1 and the menu's tags from 0, so tip 2 is the item with tag 1.
    for (engine::Node* child : menu->getChildren())
        if (child->getTag() == tip - 1) item = child;
    if (!item || !waitFor([&] { return usable(item); }, 30)) return false;
    tapControl(item);
    return true;
}

bool StoryDriver::perform(const StoryAction& action, Choices& choices) {
    // Talking deals with the evidence itself. For the other actions nothing may be held out, or
    // they would not start from the plain scene.
    if (action.kind != StoryAction::Kind::TALK && !StuffLibrary::showStuff.empty()) press("escape");
    switch (action.kind) {
        // Nothing is left to do: attempt() has already continued the save.
        case StoryAction::Kind::ARRIVE:
            return true;
        case StoryAction::Kind::TALK:
            return talk(action.target, action.stuff);
        case StoryAction::Kind::INVESTIGATE:
            return investigate(action.index);
        case StoryAction::Kind::DOOR:
            return throughDoor(action.index);
        case StoryAction::Kind::WALK_OUT:
            return walkOut(action.target == "right");
        case StoryAction::Kind::MAP:
            // The map needs `choices` because picking a tag is part of the action; questions met
            // afterwards are answered in settle().
            return takeMapTag(choices);
        case StoryAction::Kind::TIP:
            return askTip(action.index);
        case StoryAction::Kind::DISCARD:
            return discardStuff(action.stuff);
    }
    return false;
}

// Reads the scene as it stands, so it is asked only once storyIsFree() holds. Each group is listed
// when the control or the movement it needs is there.
std::vector<StoryAction> StoryDriver::possibleActions(RegularScene* s) const {
    std::vector<StoryAction> out;
    std::vector<std::string> held;
    // The order of this file fixes the order of the actions, and which evidence stands for a
    // script that several pieces lead to.
    const engine::DataList order =
        engine::FileUtils::getInstance()->getValueVectorFromFile("script/details/stuff_order.xml");
    for (const engine::DataValue& id : order)
        if (DataManager::getInstance()->getIndependentValue("stuff", id.asString()) > 0)
            held.push_back(id.asString());
    auto add = [&](StoryAction a) {
        // Without a script there is nothing to judge, so the action is not called quiet. Doors,
        // walks, the map, tips and discards do not pass through here and keep `quiet` false.
        a.quiet = !a.script.empty() && !hasEventStep(s->scriptContent, a.script);
        out.push_back(a);
    };
    if (s->talkButton->isVisible()) {
        for (RegularRole* role : s->roles) {
            // One talk for each script the person would answer with: the evidence shown picks it.
            std::set<std::string> seen;
            // Round 0 shows nothing, and round i shows held[i - 1]. With a and b held, where a
            // gets the same script as showing nothing, two talks are listed: the plain one and the
            // one showing b.
            for (size_t i = 0; i <= held.size(); ++i) {
                StoryAction a;
                a.kind = StoryAction::Kind::TALK;
                a.target = role->profile.name;
                a.stuff = i == 0 ? "" : held[i - 1];
                a.script = role->getTalkTag(a.stuff);
                if (!a.script.empty() && seen.insert(a.script).second) add(a);
            }
        }
    }
    if (s->investigateButton->isVisible()) {
        std::set<std::string> seen;
        for (size_t i = 0; i < s->checkAreas.size(); ++i) {
            StoryAction a;
            a.kind = StoryAction::Kind::INVESTIGATE;
            a.index = int(i);
            a.target = a.script = s->checkAreas[i]->textKey;
            // Areas that share a script give one action, for the first of them.
            if (!a.script.empty() && seen.insert(a.script).second) add(a);
        }
    }
    if (s->isScheduled("hero_move")) {
        const engine::DataList& doors = engine::lookup(s->sceneData, "channel").asList();
        for (size_t i = 0; i < doors.size(); ++i) {
            const engine::DataMap& door = doors[i].asMap();
            const engine::DataValue& conds = engine::lookup(door, "conds");
            // A door without conditions is open.
            if (!conds.isNull() && !DataManager::getInstance()->isConfirmed(conds.asList())) continue;
            StoryAction a;
            a.kind = StoryAction::Kind::DOOR;
            a.index = int(i);
            a.target = engine::lookup(door, "des").asString();
            out.push_back(a);
        }
        const engine::DataMap& regular = engine::lookup(s->sceneData, "regular").asMap();
        for (const char* side : {"left", "right"}) {
            const std::string to = engine::lookup(regular, std::string("margin_") + side).asString();
            if (s->edge || to.empty() || to == "null") continue;
            StoryAction a;
            a.kind = StoryAction::Kind::WALK_OUT;
            a.target = side;
            out.push_back(a);
        }
    }
    // The map and the discards are both reached through the menu, so they are offered together.
    if (usable(s->menuToggle)) {
        StoryAction map;
        map.kind = StoryAction::Kind::MAP;
        out.push_back(map);
        for (const std::string& id : held) {
            StoryAction a;
            a.kind = StoryAction::Kind::DISCARD;
            a.stuff = id;
            out.push_back(a);
        }
    }
    if (s->tipListener) {
        for (int tip : {1, 2}) {
            StoryAction a;
            a.kind = StoryAction::Kind::TIP;
            a.index = tip;
            out.push_back(a);
        }
    }
    return out;
}

// --- One attempt ----------------------------------------------------------------------------

StoryOutcome StoryDriver::attempt(const StoryAction& action, const std::string& slot, bool restore,
                                  bool stopAtEnding) {
    // Clears what belongs to one attempt. inputs_ and frame_ run on, so the record of inputs
    // covers all attempts in one count of frames.
    scripts_.clear();
    answers_.clear();
    lastScript_.clear();
    ending_ = false;
    stalled_ = false;
    note_.clear();
    StoryOutcome out;
    Choices choices;
    choices.given = action.choices;

    // The slot file is replaced only once the title is up, when no story scene is running that
    // could write over it.
    bool ok = goToTitle();
    const std::string path = slotPath(setup_.saveDir);
    if (ok && restore) {
        // No slot text means a new game, which needs the old file gone.
        if (slot.empty()) {
            std::remove(path.c_str());
        } else {
            std::ofstream file(path, std::ios::binary | std::ios::trunc);
            file << slot;
            ok = bool(file);
        }
    }
    const std::string before = stateKey(readFile(path));
    // The same `choices` serve the arrival and the action, so the arrival takes the first of the
    // given ones and the action goes on from there.
    ok = ok && continueSlot() && settle(choices, stopAtEnding);
    if (action.kind == StoryAction::Kind::ARRIVE) {
        RegularScene* s = story();
        // Compares the live values with the save as it was before continuing. If they differ, the
        // arrival itself led to another state, and the actions are to be listed from there.
        if (ok && !ending_ && storyIsFree(s) && normalKey(DataManager::_independentValue) == before) {
            out.neutral = true;
            out.actions = possibleActions(s);
            // An attempt at one of these actions plays the arrival again first, so it must start
            // with the answers given here. If the arrival used {1}, a map action begins with {1},
            // and its other tags become {1, 1}, {1, 2} and so on.
            for (StoryAction& a : out.actions) a.choices = choices.used;
        }
    } else if (ok) {
        ok = perform(action, choices) && settle(choices, stopAtEnding);
    }
    // May itself set stalled_ and note_, so both are read afterwards, and an outcome can be ok and
    // stalled at once. After an ending at which to stop, the game is left at the credits.
    if (!(stopAtEnding && ending_)) goToTitle();
    releaseKeys();

    out.ok = ok;
    out.stalled = stalled_;
    out.note = note_;
    out.ending = ending_;
    // Read last, so that it holds what the game saved on the way back to the title too.
    out.slot = readFile(path);
    out.choices = choices.used;
    out.alternatives = choices.alternatives;
    out.scripts = scripts_;
    out.answers = answers_;
    return out;
}
