// The story scene: one location with the hero, its characters, the interface and the script
// interpreter. The class is split over several sources by concern: state and event table,
// interpreter, staging events, assembly, per-frame logic, movement and travel, interface, tips
// and questions, clock display and the save panel.
#pragma once

#include <functional>
#include <nlohmann/json_fwd.hpp>
#include <set>
#include <string>
#include <vector>

#include "engine/base/Math.h"
#include "engine/base/Ref.h"
#include "engine/files/DataValue.h"
#include "engine/scene/Node.h"
#include "engine/scene/Scene.h"

namespace engine {
class Button;
class CheckBox;
class DrawNode;
class Event;
class EventListenerTouchOneByOne;
class Label;
class Layer;
class Menu;
class MenuItem;
class Sprite;
class Touch;
}  // namespace engine

class GameHero;
class PasserbyManager;
class RegularRole;
class ShowText;
class StuffLibrary;
class TimeCounter;

/// A check area: a rectangle in the world layer's plane and the script key it plays. Kept by the
/// scene's list; while the player investigates it stands in the world layer over its rectangle,
/// so that the keyboard and controller focus can choose it as a touch would.
class namedRect : public engine::Node {
public:
    ENGINE_CREATE_FUNC(namedRect)
    engine::Rect rect;
    std::string textKey;
    /// Chosen by the focus.
    std::function<void(namedRect*)> onChosen;

    /// Lays the node over its rectangle in `worldLayer`.
    void placeIn(engine::Node* worldLayer);
    /// "check_area", untitled, where the world camera shows it: the part on the screen, while
    /// the middle of it is there (a touch could reach it).
    bool describeControl(engine::ControlInfo& info) const override;
    bool isFocusTarget() const override { return true; }
    bool activateControl() override;

protected:
    namedRect() = default;
};

class RegularScene : public engine::Scene {
public:
    /// The event kinds of the story script, numbered as the script table numbers them.
    enum EventKind {
        EVENT_Q = 0,
        EVENT_IS,
        EVENT_RS,
        EVENT_R,
        EVENT_T,
        EVENT_D,
        EVENT_M,
        EVENT_HA,
        EVENT_GA,
        EVENT_FA,
        EVENT_EGA,
        EVENT_SLEEP,
        EVENT_UPDATE,
        EVENT_END,
        EVENT_FOLLOWER,
        EVENT_DFOLLOWER,
        EVENT_EG,
        EVENT_DEG,
        EVENT_TP,
        EVENT_C,
        EVENT_ADD_IMG,
        EVENT_DEL_IMG,
        EVENT_CASE_END,
        EVENT_KIND_COUNT
    };

    /// Names of the event kinds, indexed by kind: the one table behind `eventKinds`.
    static const char* const kEventNames[EVENT_KIND_COUNT];

    struct ScriptInfo {
        int stepIndex = 0;
        std::string scriptKey;
    };

    ~RegularScene() override;

    // --- Process-wide state carried from one story scene to the next -----------------------
    /// 1: the hero walks freely and the camera follows him; 0: a conversation holds the camera.
    static int charaLock;
    /// Hero X for the next story scene; 0 or less asks for the default place.
    static float heroPositionX;
    /// The current location runs the calendar (outdoor).
    static bool realTime;
    /// This state, with the follower, the evidence held out, the clock's music and the
    /// passers-by's loaded skeletons, back to what a fresh start of the game has: for tests and
    /// benchmarks that build many story scenes in one process.
    static void resetSharedState();

    // --- Interpreter ---------------------------------------------------------------------------
    /// Runs the current script from `stepIndex` until a step waits for the player or it ends.
    void scriptTalk();

    // --- Save panel ----------------------------------------------------------------------------
    void initDataLayer();
    void dataCallBack(engine::Node* item);

    // --- Assembly ------------------------------------------------------------------------------
    bool sceneBackground();
    /// The floor mapping: x along the scene, d the depth towards the viewer.
    engine::Vec3 vecToGround(float x, float d) const;

    // --- Per-frame logic, movement and travel --------------------------------------------------
    void regularUpdate(float dt);
    void hero_move(float dt);
    void endScene();
    void saveCurScene(const std::string& sceneKey);
    bool onCheckBegan(engine::Touch* touch, engine::Event* event);
    void onCheckEnded(engine::Touch* touch, engine::Event* event);
    /// Sends the hero to investigate the area, as touching it does.
    void chooseCheckArea(namedRect* area);
    /// Takes the check areas out of the world layer again when investigating ends.
    void leaveCheckAreas();
    /// Draws the action buttons see-through while the hero or the follower stands under them.
    void keepCharactersInSight();

    // --- Clock display -------------------------------------------------------------------------
    bool sceneDate();
    void gameTimeUpdate(float dt);
    /// The date text in a language's format (0 English, 1 Chinese; "" for other codes).
    std::string dateText(int month, int day, int hour, int language) const;

    // --- Interface -----------------------------------------------------------------------------
    bool sceneUI();
    bool sceneText();
    /// Shows continue and hides talk and investigate, and stops walking: a script has control.
    void giveControlToScript();

    // --- Tips and questions --------------------------------------------------------------------
    bool gameTipBegan(engine::Touch* touch, engine::Event* event);
    void gameTipEnded(engine::Touch* touch, engine::Event* event);
    void gameTipCallBack(engine::Node* item);
    void menuCloseCallback(engine::Node* item);
    /// Puts the answers of the question `questionKey` on screen (the question event does).
    void openQuestionMenu(const std::string& questionKey);

    // --- Automation ------------------------------------------------------------------------------
    /// The scene's state for the dump of automated runs: the script, the hero, the text box, the
    /// date and the panels.
    nlohmann::json describeState() const;
    /// Adds the "story" section to the dump; it describes whichever story scene is running.
    static void registerDump();

    // --- Fields ----------------------------------------------------------------------------------
    engine::DataMap followerCodes;
    int openPanel = 0;
    engine::DataMap eventKinds;
    engine::DataList monthNames;
    engine::Layer* dataLayer = nullptr;
    StuffLibrary* stuffLibrary = nullptr;
    float sceneLength = 0;
    engine::EventListenerTouchOneByOne* checkListener = nullptr;
    engine::EventListenerTouchOneByOne* tipListener = nullptr;
    float heroScreenX = 0;
    float cameraStep = 0;
    engine::Vec2 stickThumbPos;
    engine::Vec2 stickOffset;
    engine::Menu* questionMenu = nullptr;
    bool investigating = false;
    bool lineShown = true;
    std::vector<engine::Sprite*> sceneImages;
    std::vector<engine::RefPtr<namedRect>> checkAreas;
    std::vector<RegularRole*> roles;
    PasserbyManager* passerbyManager = nullptr;
    ScriptInfo scriptInfo;
    /// The date the label shows.
    int shownHour = 0, shownDay = 0, shownMonth = 0;
    TimeCounter* timeCounter = nullptr;
    engine::Label* dateLabel = nullptr;
    engine::DrawNode* dateBox = nullptr;
    float visibleWidth = 0, visibleHeight = 0;
    float originX = 0, originY = 0;
    GameHero* hero = nullptr;
    engine::Layer* worldLayer = nullptr;
    engine::Layer* textLayer = nullptr;
    engine::Layer* uiLayer = nullptr;
    engine::Layer* selectLayer = nullptr;
    /// Holds the talk, investigate and continue buttons in `uiLayer`.
    engine::Node* actionButtons = nullptr;
    engine::Button* talkButton = nullptr;
    engine::Button* investigateButton = nullptr;
    engine::Button* continueButton = nullptr;
    /// Menu options 0 map, 1 evidence library, 2 save slots, 3 title, stored in making order 0, 1, 3, 2.
    engine::Button* selectButtons[4] = {nullptr, nullptr, nullptr, nullptr};
    engine::Button* cancelButton = nullptr;
    engine::Button* returnButton = nullptr;
    engine::CheckBox* menuToggle = nullptr;
    ShowText* textBox = nullptr;
    engine::DrawNode* textBackdrop = nullptr;
    engine::DataMap scriptContent;
    engine::DataMap sceneData;
    bool enterTipShown = false;
    bool tipMenuOpen = false;
    RegularRole* follower = nullptr;
    RegularRole* visitor = nullptr;
    bool edge = false;
    /// endScene has run: the scene is inert and on its way out.
    bool ended = false;

protected:
    RegularScene();

    /// The step's event name and argument: the text before and after the first ':' (the whole
    /// step for both when there is none).
    static void splitEvent(const std::string& step, std::string& name, std::string& arg);

private:
    void endOfScript();
    void goOn();
    void runEvent(int kind, const std::string& arg);
    void musicEvent(const std::string& arg);
    void clockEvent(const std::string& arg);
    void animationEvent(int kind, const std::string& arg);
    void visitorEvent(const std::string& arg);
    void addImageEvent(const std::string& arg);
    void sleepEvent();
    void rebuildEvent();
    void travelEvent(const std::string& arg);
    void caseEndEvent();
    void endingEvent();
    void endingTitles();
    void endingLeave();
    /// Travel: remember the hero's X, end this scene, record the destination, build it.
    void travelTo(const std::string& sceneKey, float heroX);
    /// A "sceneKey:fraction" destination, split at the first ':'; false when it has no ':'.
    static bool splitDestination(const std::string& des, std::string& sceneKey, float& fraction);
    bool doorOpen(const engine::DataMap& channel) const;
    bool doorInReach(const engine::DataMap& channel, float x) const;
    void fillStuffList();

    // Button handlers.
    void onTalk();
    void onInvestigate();
    void onCancel();
    void onContinue();
    void onMenuToggle(bool selected);
    void onSelect(int option);
    void onReturn();

    void makeTipListener();
    /// The tip menu, as touching the hero opens it while he walks freely; T does the same.
    void openTipMenu();
    /// Closes the tip menu (its items take nothing more while it fades away).
    void closeTipMenu();
    /// Lowers the evidence held out to show, and says so.
    void putEvidenceAway();
    void makeKeyListener();
    void onKey(const std::string& key, bool down);
    bool held(const std::string& key) const;
    /// Escape and a controller's B or Start: closes the innermost thing open, else puts the
    /// evidence away, else opens or closes the menu.
    void goBack();
    /// Points the joystick's thumb target where the held keys push it.
    void steerStick();

    std::set<std::string> heldKeys_;

    /// The joystick centre is read on the first movement of the run and kept across scenes.
    static bool stickCentreRead_;
    static engine::Vec2 stickCentre_;
};
