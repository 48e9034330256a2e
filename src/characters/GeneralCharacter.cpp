// The character base.
#include "characters/GeneralCharacter.h"

#include <cmath>

#include "engine/action/Action.h"
#include "engine/action/InstantActions.h"
#include "engine/action/IntervalActions.h"
#include "engine/files/FileUtils.h"
#include "engine/skeleton/ArmatureDisplay.h"
#include "engine/skeleton/SkeletonFactory.h"

engine::SkeletonFactory* GeneralCharacter::characterFactory = engine::SkeletonFactory::getFactory();

// This gives back the reference taken in initCharacter. After disposeCharacter the pointer is
// null, so nothing is released twice.
GeneralCharacter::~GeneralCharacter() {
    if (display) display->release();
}

void GeneralCharacter::loadSkeleton(const std::string& name) {
    const std::string base = "db_resource/" + name + "/" + name;
    characterFactory->loadSkeletonData(base + "_ske.json", "", 1.0f);
    characterFactory->loadTextureAtlasData(base + "_tex.json", "", 1.0f);
}

// May be called again to change the look: the old display's reference is released and the partner
// is forgotten. The position comes from the profile, so it must be set before.
void GeneralCharacter::initCharacter(const std::string& name, const std::string& animation) {
    engine::ArmatureDisplay* built = characterFactory->buildArmatureDisplay(name, "", "", "");
    // The character keeps its own reference so the pointer stays valid however the display
    // is attached (to this node, or to the world layer for passers-by).
    built->retain();
    if (display) display->release();
    display = built;
    display->play(animation, 0);
    display->setCameraMask(static_cast<unsigned short>(engine::CameraFlag::USER1), true);
    float rectHeight = display->getArmatureRect().size.height;
    // One factor for both axes brings the drawn height to the character's height: 200 over a
    // measured 400 gives 0.5. An empty rectangle leaves the scale as it is, avoiding a division by
    // zero.
    if (rectHeight > 0) display->setScale(height / rectHeight);
    display->setPosition3D(profile.position);
    partner = nullptr;
}

void GeneralCharacter::disposeCharacter() {
    if (!display) return;
    engine::ArmatureDisplay* old = display;
    // Cleared before dispose(), so code that reaches this character meanwhile finds no display
    // instead of one half taken down.
    display = nullptr;
    old->dispose();
    old->release();
}

void GeneralCharacter::characterRunAction(engine::Action* action) {
    if (display) display->runAction(action);
}

// A negative sign flips the current facing rather than choosing a side, so two such calls cancel
// out. Zero and positive values do nothing.
void GeneralCharacter::setOrientation(float sign) {
    if (sign < 0) faceNow(!facingLeft);
}

// The size is taken from the Y scale because the X scale carries the mirroring and, in the middle
// of a turn, can be close to zero.
float GeneralCharacter::mirrorScale() const {
    return display ? std::fabs(display->getScaleY()) : 1.0f;
}

void GeneralCharacter::faceNow(bool left) {
    // A turn already heading this way is left to finish.
    if (left == facingLeft && turning) return;
    // A stopped turn never reaches its closing callback, so the action and the turning flag are
    // cleared here by hand. Otherwise the hero's setState would go on refusing calls.
    if (turnAction_) {
        if (display) display->stopAction(turnAction_);
        turnAction_.reset();
    }
    turning = false;
    facingLeft = left;
    if (display) display->setScaleX(left ? -mirrorScale() : mirrorScale());
}

// facingLeft changes at once, while the X scale runs through zero to the other sign over 0.2 s.
// Game logic thus sees the new side before the picture does. Without a display only the facing
// changes.
void GeneralCharacter::turnAnimated(bool left) {
    if (turnAction_ && display) display->stopAction(turnAction_);
    facingLeft = left;
    if (!display) {
        turnAction_.reset();
        turning = false;
        return;
    }
    turning = true;
    const float scale = mirrorScale();
    turnAction_ = engine::Sequence::create(
        {engine::ScaleTo::create(0.2f, left ? -scale : scale, scale), engine::CallFunc::create([this] {
             turning = false;
             turnAction_.reset();
         })});
    display->runAction(turnAction_);
}

// Tells the side seen on screen, which differs from facingLeft during the first part of an
// animated turn.
bool GeneralCharacter::drawnLeft() const {
    return display && display->getScaleX() < 0;
}

engine::AnimationState* GeneralCharacter::switchAnimation(const std::string& name) {
    if (!display) return nullptr;
    return display->fadeIn(name, 0.2f, 0, 0, "", engine::AnimationFadeOutMode::SAME_LAYER_AND_GROUP);
}

// The profile is updated right after the move, since the hero's edge limits read it and not the
// display.
void GeneralCharacter::moveDisplayX(float dx) {
    if (!display) return;
    display->setPositionX(display->getPositionX() + dx);
    syncProfilePosition();
    paceLegs(dx);
}

// Matches the leg speed to the ground covered in one call: walk is drawn for 2 units and run for
// 4, so an automatic step of 4 plays the walk at double speed. Other animations, other layers and
// those fading out keep their pace.
void GeneralCharacter::paceLegs(float units) {
    engine::Armature* armature = display ? display->getArmature() : nullptr;
    if (!armature) return;
    for (engine::AnimationState* state : armature->getStates()) {
        if (state->getLayer() != 0 || state->isFadingOut()) continue;
        const float stride = state->getName() == "walk" ? 2.0f : state->getName() == "run" ? 4.0f : 0.0f;
        if (stride > 0) state->setTimeScale(std::fabs(units) / stride);
    }
}

void GeneralCharacter::syncProfilePosition() {
    if (display) profile.position = display->getPosition3D();
}

// An item without an entry of its own gets the table's "no_interest" answer. The loaded map is
// held in a local because the references below point into it.
std::string GeneralCharacter::reactionFrom(const std::string& table, const std::string& stuffId) {
    engine::DataMap tables =
        engine::FileUtils::getInstance()->getValueMapFromFile("script/dialogue/reactList.xml");
    const engine::DataMap& reactions = engine::lookup(tables, table).asMap();
    const engine::DataValue& answer = engine::lookup(reactions, stuffId);
    if (!answer.isNull()) return answer.asString();
    return engine::lookup(reactions, "no_interest").asString();
}
