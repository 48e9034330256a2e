// Script events that act on the stage: character animations, the visitor, full-screen pictures,
// freezing, rebuilding, travel, closing a case and the ending.
#include <initializer_list>

#include "app/SceneManager.h"
#include "characters/GameHero.h"
#include "characters/RegularRole.h"
#include "data/DataManager.h"
#include "engine/action/InstantActions.h"
#include "engine/action/IntervalActions.h"
#include "engine/files/FileUtils.h"
#include "engine/scene/Director.h"
#include "engine/scene/DrawNode.h"
#include "engine/scene/Label.h"
#include "engine/scene/Layer.h"
#include "engine/scene/Sprite.h"
#include "engine/skeleton/ArmatureDisplay.h"
#include "engine/ui/Button.h"
#include "engine/ui/CheckBox.h"
#include "story/RegularScene.h"
#include "widgets/ShowText.h"
#include "widgets/StuffLibrary.h"

namespace {
// Plays the script's stage effects: it animates or adds characters, shows pictures, freezes the
// scene, or leaves it. The events that leave share one pattern: endScene() runs first, then the
// place to continue from is set where it changes, and changeScene() comes last. What is to survive
// the game goes through DataManager and is written to file, while SceneManager's static fields
// steer the running game, so a return to the office sets both. The ending is a chain in which the
// black cover's action calls endingTitles() and then endingLeave().
const char* const kFont = "fonts/black.ttf";
const char* const kOfficeArea = "police_station";
const char* const kOfficePath = "scene/police_station/office/";
const int kOfficeAreaCode = 2;
const int kOfficeSceneCode = 0;

// Sets the office as the recorded location in DataManager. Callers follow it with
// writeIndependentValueToFile() and set SceneManager's static fields themselves.
void recordOffice() {
    DataManager* data = DataManager::getInstance();
    data->setIndependentStringValue("basic", "scene", kOfficeArea);
    data->setIndependentStringValue("basic", "path", kOfficePath);
    data->setIndependentValue("event", "scene_code", kOfficeSceneCode);
    data->setIndependentValue("basic", "area", kOfficeAreaCode);
}
}  // namespace

void RegularScene::animationEvent(int kind, const std::string& arg) {
    // Stays null for an unlisted kind, and the check after the switch then ends the event without
    // effect.
    GeneralCharacter* who = nullptr;
    switch (kind) {
        case EVENT_HA:
            who = hero;
            break;
        case EVENT_GA:
            who = hero ? hero->partner : nullptr;
            break;
        case EVENT_FA:
            who = follower;
            break;
        case EVENT_EGA:
            who = visitor;
            break;
        default:
            break;
    }
    if (!who || !who->display) return;
    who->display->fadeIn(arg, 0.2f, -1, 0, "", engine::AnimationFadeOutMode::SAME_LAYER_AND_GROUP);
}

void RegularScene::visitorEvent(const std::string& arg) {
    GeneralCharacter* partner = hero ? hero->partner : nullptr;
    // The visitor's position and facing are derived from the partner, so without one no visitor is
    // made.
    if (!partner) return;
    const float H = visibleHeight;
    RegularRole* role = RegularRole::create();
    worldLayer->addChild(role, 3);
    const engine::DataMap charaList =
        engine::FileUtils::getInstance()->getValueMapFromFile("db_resource/regular_chara_list.xml");
    // entry refers into charaList, which is why the loaded map is kept in a local for as long as
    // entry is read.
    const engine::DataMap& entry = engine::lookup(charaList, arg).asMap();
    role->talkList = engine::lookup(entry, "talk").asList();
    role->reactList = engine::lookup(entry, "react").asList();
    role->kind = 1;
    role->profile.name = arg;
    // The list's scale is a fraction of the screen height: 0.5 on a screen 1000 high gives a
    // height of 500.
    role->height = engine::lookup(entry, "scale").asFloat() * H;
    role->stage = worldLayer;
    role->leader = hero;
    // Half its height behind the partner.
    const float px = partner->profile.position.x;
    // Behind means the side the partner faces away from. With the partner at 1000 and a height of
    // 400, the visitor stands at 1200 if the partner faces left, otherwise at 800.
    const float x = partner->facingLeft ? px + role->height / 2 : px - role->height / 2;
    role->profile.position = vecToGround(x, 0.08f * H);
    role->setUp();
    const int language = DataManager::getInstance()->getCurLanguage();
    if (language == 0) role->setName(engine::lookup(entry, "name_en").asString());
    if (language == 1) role->setName(engine::lookup(entry, "name_zh").asString());
    role->setCameraMask(static_cast<unsigned short>(engine::CameraFlag::USER1), true);
    if (partner->facingLeft) role->setOrientation(-1);
    // Held by the scene: a visitor that has walked out removes itself from the world, and the
    // scene's end must still be able to look at it.
    role->retain();
    // Gives back the reference held on the previous visitor before the pointer is overwritten. The
    // new one keeps the reference just taken.
    if (visitor) visitor->release();
    visitor = role;
    role->entering = true;
    // Seat 3 of the text box belongs to the visitor; seat 1 is filled by regularUpdate() with
    // whoever the hero meets.
    textBox->speakerNames[3] = role->getName();
    textBox->speakerDisplays[3] = role->display;
}

void RegularScene::addImageEvent(const std::string& arg) {
    // At most one picture is up at a time, as the shared name "demo" lets a new one replace the
    // last.
    if (getChildByName("demo")) removeChildByName("demo", true);
    engine::Sprite* picture = engine::Sprite::create("demo/" + arg + ".png");
    picture->setPosition(engine::Vec2(visibleWidth / 2, visibleHeight / 2));
    const float h = picture->getContentSize().height;
    // Fits the height and keeps the proportions: a picture 720 high on a screen 1080 high is
    // scaled by 1.5. The check avoids dividing by a zero height.
    if (h > 0) picture->setScale(visibleHeight / h);
    // Above the world layer (added earlier at the same z-order), below text and interface.
    addChild(picture, -1, "demo");
}

void RegularScene::sleepEvent() {
    scriptInfo.stepIndex = 0;
    // Lock 0 is the state in which regularUpdate() moves the camera in on the hero and partner.
    // Raising it to 1 brings back the normal following camera; other values are kept.
    if (charaLock == 0) charaLock = 1;
    textLayer->setVisible(false);
    if (engine::Node* cover = getChildByName("cover")) cover->setVisible(true);
    // The frozen scene is left through the menu only: no continue button stays lit with nothing
    // to continue, and no evidence stays held out, so the first Escape (B, Start) opens the menu.
    continueButton->setVisible(false);
    continueButton->setTouchEnabled(false);
    StuffLibrary::showStuff.clear();
}

void RegularScene::rebuildEvent() {
    // The position is copied before endScene(), after which the characters must not be used. It is
    // handed on through heroPositionX so that the rebuilt scene can put the hero back where he
    // stood.
    const float x = hero ? hero->profile.position.x : 0;
    endScene();
    heroPositionX = x;
    SceneManager::getInstance()->changeScene(SceneManager::en_GameScene);
}

void RegularScene::travelEvent(const std::string& arg) {
    endScene();
    // A script's journey gives no arrival point, unlike a margin's destination, so a fixed fifth
    // of the screen width is used.
    heroPositionX = 0.2f * visibleWidth;
    saveCurScene(arg);
    SceneManager::getInstance()->changeScene(SceneManager::en_GameScene);
}

void RegularScene::caseEndEvent() {
    DataManager* data = DataManager::getInstance();
    // The raised case number and the office location go to file together, before the scene is torn
    // down, so the saved record does not pair the new case with the old place.
    data->setIndependentValue("basic", "case", data->getIndependentValue("basic", "case") + 1);
    recordOffice();
    data->writeIndependentValueToFile();
    endScene();
    SceneManager::curScene = kOfficeArea;
    SceneManager::curScenePath = kOfficePath;
    SceneManager::getInstance()->changeScene(SceneManager::en_GameScene);
}

// Builds both pages at once under a black cover: the credits visible, the thanks and titles hidden
// until endingTitles() swaps them.
void RegularScene::endingEvent() {
    // The ending plays once: its step stays current until the scene is replaced, so the press
    // that started it, and every press after it, must find nothing to continue. The line box
    // closes and no control takes touches or keys again in this scene.
    if (getChildByName("cover1")) return;
    textLayer->setVisible(false);
    for (engine::Widget* control :
         std::initializer_list<engine::Widget*>{continueButton, talkButton, investigateButton, menuToggle}) {
        if (control) control->setTouchEnabled(false);
    }
    const float W = visibleWidth, H = visibleHeight;
    const int language = DataManager::getInstance()->getCurLanguage();
    auto blackBox = [&] {
        engine::DrawNode* box = engine::DrawNode::create(2);
        box->drawSolidRect(engine::Vec2(originX, originY), engine::Vec2(W, H), engine::Color4F(0, 0, 0, 1));
        return box;
    };
    // This first box is the lasting backdrop that hides the stage. The labels share its z-order
    // and show above it because they are added later.
    addChild(blackBox(), 3);

    // The same credits as the title menu's credit panel.
    const std::string credits = engine::lookup(DataManager::getInstance()->getUIText(), "credits").asString();
    std::string thanks, title0Text, title1Text;
    // Sizes and heights are fractions of the screen height. These defaults serve language 0, and
    // language 1 overrides them below.
    float title0Size = 0.08f, title1Size = 0.16f, title1Y = 0.54f, title1ScaleY = 1.0f;
    if (language == 0) {
        thanks = "Thank you for playing!";
        title0Text = "Lamplight Cases";
        title1Text = "duskfall";
    } else if (language == 1) {
        thanks = "感谢你的游玩！";
        title0Text = "灯下案卷";
        title1Text = "暮落";
        title0Size = 0.16f;
        title1Size = 0.32f;
        title1Y = 0.5f;
        // Halving the vertical scale of a 0.32 font gives letters as tall as a 0.16 font but twice
        // as wide.
        title1ScaleY = 0.5f;
    }
    auto label = [&](const std::string& text, float size) {
        return engine::Label::createWithTTF(text, kFont, size * H, engine::Size(),
                                            engine::TextHAlignment::LEFT);
    };
    engine::Label* creditLabel = label(credits, 0.08f);
    engine::Label* thankLabel = label(thanks, 0.12f);
    engine::Label* title0 = label(title0Text, title0Size);
    engine::Label* title1 = label(title1Text, title1Size);
    title0->setPosition(engine::Vec2(W / 2, 0.66f * H));
    title1->setTextColor(engine::Color4B(192, 192, 192, 255));
    title1->setScaleY(title1ScaleY);
    title1->setPosition(engine::Vec2(W / 2, title1Y * H));
    title0->setVisible(false);
    title1->setVisible(false);
    addChild(title0, 3, "title0");
    addChild(title1, 3, "title1");
    // Anchored at the left middle, the credits begin at the same margin and stay vertically
    // centred whatever their length.
    creditLabel->setAnchorPoint(engine::Vec2(0, 0.5f));
    creditLabel->setPosition(engine::Vec2(0.16f * H, H / 2));
    addChild(creditLabel, 3, "credit");
    thankLabel->setPosition(engine::Vec2(W / 2, 0.3f * H));
    thankLabel->setVisible(false);
    addChild(thankLabel, 3, "thank");

    // Added last, the second black box covers everything and fades away to show each page.
    engine::DrawNode* cover = blackBox();
    addChild(cover, 3, "cover1");
    // The page is uncovered in 0.4 seconds, stands for 3 and is covered again in 0.4. The callback
    // comes last so that the pages are exchanged while the screen is black.
    cover->runAction(engine::Sequence::create({engine::FadeOut::create(0.4f), engine::DelayTime::create(3.0f),
                                               engine::FadeIn::create(0.4f),
                                               engine::CallFunc::create([this] { endingTitles(); })}));
}

void RegularScene::endingTitles() {
    // The names must match those given in endingEvent(), as the nodes are found by name alone.
    for (const char* name : {"thank", "title0", "title1"})
        if (engine::Node* node = getChildByName(name)) node->setVisible(true);
    if (engine::Node* credit = getChildByName("credit")) credit->setVisible(false);
    engine::Node* cover = getChildByName("cover1");
    if (!cover) return;
    // The same cover runs a second round, so the scene is left from a black screen, about 7.6
    // seconds after the ending began.
    cover->runAction(engine::Sequence::create({engine::FadeOut::create(0.4f), engine::DelayTime::create(3.0f),
                                               engine::FadeIn::create(0.4f),
                                               engine::CallFunc::create([this] { endingLeave(); })}));
}

void RegularScene::endingLeave() {
    endScene();
    heroPositionX = visibleWidth / 2;
    SceneManager::curScene = kOfficeArea;
    SceneManager::curScenePath = kOfficePath;
    // Only the location is recorded here; the case number stays as it is, unlike in
    // caseEndEvent().
    recordOffice();
    DataManager::getInstance()->writeIndependentValueToFile();
    SceneManager::getInstance()->changeScene(SceneManager::en_GameScene);
}
