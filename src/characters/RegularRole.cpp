// Story roles: their talk tags and reactions, and the per-frame steps of visitors and the
// follower.
#include "characters/RegularRole.h"

#include "data/DataManager.h"
#include "engine/action/InstantActions.h"
#include "engine/action/IntervalActions.h"
#include "engine/skeleton/ArmatureDisplay.h"
#include "engine/skeleton/SkeletonFactory.h"

namespace {

// The "name" of the first entry without "conds" or whose "conds" hold; "" when none.
std::string firstApplying(const engine::DataList& list) {
    for (const engine::DataValue& value : list) {
        const engine::DataMap& entry = value.asMap();
        const engine::DataValue& conds = engine::lookup(entry, "conds");
        if (conds.isNull() || DataManager::getInstance()->isConfirmed(conds.asList()))
            return engine::lookup(entry, "name").asString();
    }
    return "";
}

}  // namespace

RegularRole* RegularRole::create() {
    auto* role = new RegularRole();
    role->autorelease();
    return role;
}

bool RegularRole::setUp() {
    if (!characterFactory->hasArmatureData(profile.name)) loadSkeleton(profile.name);
    initCharacter(profile.name, "steady");
    addChild(display);
    facingLeft = false;
    scheduleUpdate();
    return true;
}

std::string RegularRole::getTalkTag(const std::string& stuffId) {
    if (!stuffId.empty()) return getReactList(stuffId);
    return firstApplying(talkList);
}

std::string RegularRole::getReactList(const std::string& stuffId) {
    std::string table = firstApplying(reactList);
    if (table.empty()) return "";
    return reactionFrom(table, stuffId);
}

void RegularRole::walkBy(float dx) {
    if (state != 1) {
        state = 1;
        switchAnimation("walk");
    }
    moveDisplayX(dx);
}

void RegularRole::walkFollowing(float dx) {
    if (state != 1) {
        state = 1;
        switchAnimation("walk");
    }
    display->setPositionX(display->getPositionX() + dx);
    paceLegs(dx);
}

void RegularRole::closeToLeader(bool stepLeft) {
    faceNow(stepLeft);
    walkBy(stepLeft ? -4.0f : 4.0f);
}

void RegularRole::stepFrame(float /*dt*/) {
    if (!display) return;
    if (kind == 1) {
        stepVisitor();
    } else if (kind == 2) {
        stepFollower();
    } else {
        syncProfilePosition();
    }
}

void RegularRole::sendAway() {
    leaving = true;
    fixExit();
}

void RegularRole::fixExit() {
    if (exitFixed_) return;
    exitFixed_ = true;
    const GeneralCharacter* p = leader ? leader->partner : nullptr;
    // A visitor stands behind its partner, facing the same way, so it leaves by stepping back.
    const bool partnerLeft = p ? p->facingLeft : facingLeft;
    const float from = p ? p->profile.position.x : profile.position.x;
    exitToTheRight_ = partnerLeft;
    exitX_ = partnerLeft ? from + height / 2 : from - height / 2;
}

void RegularRole::stepVisitor() {
    // Walking in comes first: a visitor sent away before it stood in its place gets there, then
    // walks out, rather than vanishing where it stood.
    if (entering) {
        GeneralCharacter* p = leader ? leader->partner : nullptr;
        const float h = height;
        const float d = p ? p->profile.position.x - profile.position.x : 0;
        if (p && ((p->facingLeft && d < -h / 4) || (!p->facingLeft && d > h / 4))) {
            walkBy(p->facingLeft ? -3.0f : 3.0f);
        } else {
            // In place, or the hero has nobody beside him any more: stand where it is.
            if (state != 0) {
                state = 0;
                switchAnimation("steady");
            }
            entering = false;
        }
        return;
    }
    if (!leaving) return;
    // Once sent away the visitor needs nobody: it walks to the spot fixed when it was sent.
    fixExit();
    const float x = profile.position.x;
    if (exitToTheRight_ && x < exitX_) {
        faceNow(false);
        walkBy(3.0f);
    } else if (!exitToTheRight_ && x > exitX_) {
        faceNow(true);
        walkBy(-3.0f);
    } else {
        leaving = false;
        unscheduleUpdate();
        disposeCharacter();
        // Gone for good; the node may be freed by this removal, so nothing may follow.
        removeFromParent(true);
    }
}

void RegularRole::stepFollower() {
    syncProfilePosition();
    if (profile.position != lastPosition) unsettled = true;
    lastPosition = profile.position;
    GeneralCharacter* l = leader;
    if (!l) return;
    const float h = height;

    if (engaged && unsettled && l->partner != this) {
        // Take the place a quarter of our height behind the leader.
        const float e = l->facingLeft ? profile.position.x - l->profile.position.x
                                      : l->profile.position.x - profile.position.x;
        const bool awayIsLeft = !l->facingLeft;  // behind a leader facing right is to the left
        if (e < h / 4 - 4) {
            closeToLeader(awayIsLeft);
        } else if (e > h / 4 + 4) {
            closeToLeader(!awayIsLeft);
        } else {
            if (facingLeft != l->facingLeft && !turning) turnAnimated(l->facingLeft);
            display->fadeIn("steady", -1, 0, 0, "", engine::AnimationFadeOutMode::SAME_LAYER_AND_GROUP);
            state = 0;
            unsettled = false;
        }
        return;
    }

    const float dx = l->profile.position.x - profile.position.x;
    const float w = l->display ? l->display->getBoundingBox().size.width : 0;
    if (dx > w) {
        if (!turning) faceNow(false);
        walkFollowing(1.0f);
    } else if (dx < -w) {
        if (!turning) faceNow(true);
        walkFollowing(-1.0f);
    } else if (state != 0) {
        state = 0;
        switchAnimation("steady");
    }
}
