// Keyboard and controller focus.
#include "engine/ui/FocusNavigator.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "engine/render/Renderer.h"
#include "engine/scene/Director.h"
#include "engine/scene/Layer.h"
#include "engine/scene/Scene.h"
#include "engine/ui/ScrollView.h"
#include "engine/ui/TouchGeometry.h"

namespace engine {

namespace {

constexpr size_t kHistoryLength = 8;
// Added to the distance of a control that is not level with the focused one: any level one wins.
constexpr float kNotLevel = 1e6f;
// A warm light ring with a dark edge, so it shows over light and dark pictures alike.
const Color4B kRingColour(255, 214, 102, 255);
const Color4B kRingEdge(20, 16, 8, 200);

bool isShift(const std::string& key) {
    return key == "lshift" || key == "rshift";
}

Vec2 centreOf(const Rect& r) {
    return Vec2(r.getMidX(), r.getMidY());
}

/// How far apart two ranges lie (0 when they overlap).
float gapBetween(float lowA, float highA, float lowB, float highB) {
    return std::max(0.0f, std::max(lowA, lowB) - std::min(highA, highB));
}

bool isInside(const Rect& outer, const Rect& inner) {
    return inner.getMinX() >= outer.getMinX() && inner.getMaxX() <= outer.getMaxX() &&
           inner.getMinY() >= outer.getMinY() && inner.getMaxY() <= outer.getMaxY();
}

bool hasAncestor(const Node* node, const Node* ancestor) {
    for (const Node* n = node->getParent(); n; n = n->getParent())
        if (n == ancestor) return true;
    return false;
}

bool isPreferred(const Node* node) {
    for (const Node* n = node; n; n = n->getParent())
        if (n->getFocusRole() == FocusRole::PREFERRED) return true;
    return false;
}

ScrollView* scrollViewAbove(const Node* node) {
    for (Node* n = node->getParent(); n; n = n->getParent())
        if (auto* view = dynamic_cast<ScrollView*>(n)) return view;
    return nullptr;
}

}  // namespace

FocusNavigator::Move FocusNavigator::moveOf(const std::string& key) {
    static const struct {
        const char* key;
        Move move;
    } kKeys[] = {{"tab", Move::NEXT},      {"up", Move::UP},       {"w", Move::UP},
                 {"down", Move::DOWN},     {"s", Move::DOWN},      {"left", Move::LEFT},
                 {"a", Move::LEFT},        {"right", Move::RIGHT}, {"d", Move::RIGHT},
                 {"return", Move::CHOOSE}, {"enter", Move::CHOOSE}};
    for (const auto& k : kKeys)
        if (key == k.key) return k.move;
    return Move::NONE;
}

namespace {

// One walk over the running scene in draw order, past what cannot hold a control that takes the
// focus: hidden subtrees, SKIP subtrees and the inside of a control (a list entry's picture).
struct TargetWalk {
    struct Found {
        Node* node;
        ControlInfo info;
        const Node* scope;  // the innermost SCOPE above it
        size_t scopeOrder;  // where that scope came in the walk
    };
    Rect visible;  // the screen
    Rect screen;   // the screen with a point of slack all round
    std::vector<Found> found;
    size_t order = 0;

    void visit(Node* node, const Node* scope, size_t scopeOrder, const Node* clip, size_t depth = 0) {
        if (!node->isVisible() || node->getFocusRole() == FocusRole::SKIP) return;
        ++order;
        if (node->isFocusTarget()) {
            ControlInfo info;
            // In a scroll view the control may be scrolled away: it is scrolled back when focused.
            if (node->describeControl(info) && info.enabled &&
                isInside(screen, clip ? TouchGeometry::worldRect(clip) : info.rect))
                found.push_back({node, info, scope, scopeOrder});
            return;
        }
        const std::vector<Node*>& children = node->getChildren();
        if (children.empty()) return;
        // A panel parked a screen height below (or above) the screen holds nothing on it.
        if (dynamic_cast<const Layer*>(node)) {
            const float y = node->getNodeToWorldTransform().m[13];
            if (y >= visible.getMaxY() - 1 || y <= visible.getMinY() - visible.size.height + 1) return;
        }
        if (node->getFocusRole() == FocusRole::SCOPE) {
            scope = node;
            scopeOrder = order;
        }
        auto* widget = dynamic_cast<const Widget*>(node);
        if (widget && widget->clipsChildren()) clip = node;
        // In draw order; the sort is skipped when the children already stand in it (most do).
        if (std::is_sorted(children.begin(), children.end(), Node::drawsBefore)) {
            for (Node* child : children) visit(child, scope, scopeOrder, clip, depth + 1);
            return;
        }
        if (scratch.size() <= depth) scratch.resize(depth + 1);
        scratch[depth].assign(children.begin(), children.end());
        std::sort(scratch[depth].begin(), scratch[depth].end(), Node::drawsBefore);
        // By index: deeper calls may grow `scratch` and move this depth's list (its contents stay).
        for (size_t i = 0; i < scratch[depth].size(); ++i)
            visit(scratch[depth][i], scope, scopeOrder, clip, depth + 1);
    }

    std::vector<std::vector<Node*>> scratch;  // sorted children, one list per depth
};

}  // namespace

std::vector<FocusNavigator::Target> FocusNavigator::collect() const {
    Director* director = Director::getInstance();
    Scene* scene = director->getRunningScene();
    if (!scene || director->isInTransition()) return {};
    const Vec2 origin = director->getVisibleOrigin();
    const Size visible = director->getVisibleSize();
    TargetWalk walk;
    // A point of slack: controls laid out flush with the screen's edge still count as on it.
    walk.visible = Rect(origin.x, origin.y, visible.width, visible.height);
    walk.screen = Rect(origin.x - 1, origin.y - 1, visible.width + 2, visible.height + 2);
    walk.visit(scene, nullptr, 0, nullptr);

    // A dialog holds the focus: only the controls of the topmost scope that has any.
    const Node* topScope = nullptr;
    size_t topOrder = 0;
    for (const TargetWalk::Found& f : walk.found) {
        if (f.scope && (!topScope || f.scopeOrder > topOrder)) {
            topScope = f.scope;
            topOrder = f.scopeOrder;
        }
    }
    std::vector<Target> targets;
    for (const TargetWalk::Found& f : walk.found)
        if (!topScope || f.node == topScope || hasAncestor(f.node, topScope))
            targets.push_back({f.node, f.info});

    // Reading order: rows from the top, each from the left. A control joins the row of the one
    // above it when its middle lies within that one's height.
    std::stable_sort(targets.begin(), targets.end(), [](const Target& a, const Target& b) {
        return a.info.rect.getMidY() > b.info.rect.getMidY();
    });
    for (size_t begin = 0; begin < targets.size();) {
        const float rowBottom = targets[begin].info.rect.getMinY();
        size_t end = begin + 1;
        while (end < targets.size() && targets[end].info.rect.getMidY() >= rowBottom) ++end;
        std::stable_sort(
            targets.begin() + long(begin), targets.begin() + long(end),
            [](const Target& a, const Target& b) { return a.info.rect.getMinX() < b.info.rect.getMinX(); });
        begin = end;
    }
    return targets;
}

std::vector<Node*> FocusNavigator::targets() const {
    std::vector<Node*> nodes;
    for (const Target& t : collect()) nodes.push_back(t.node);
    return nodes;
}

Node* FocusNavigator::pick(const std::vector<Target>& targets) const {
    auto isTarget = [&](const Node* node) {
        return std::any_of(targets.begin(), targets.end(),
                           [node](const Target& t) { return t.node == node; });
    };
    for (auto it = history_.rbegin(); it != history_.rend(); ++it)
        if (isTarget(it->get())) return it->get();
    for (const Target& t : targets)
        if (isPreferred(t.node)) return t.node;
    return targets.empty() ? nullptr : targets.front().node;
}

void FocusNavigator::remember(Node* node) {
    history_.erase(std::remove_if(history_.begin(), history_.end(),
                                  [node](const RefPtr<Node>& n) { return n.get() == node; }),
                   history_.end());
    history_.emplace_back(node);
    if (history_.size() > kHistoryLength) history_.erase(history_.begin());
}

void FocusNavigator::land(Node* node, const std::vector<Target>& targets, bool byPlayer) {
    // Only where the player put the focus is worth coming back to; a place it was put by itself
    // would take it back from the screen's preferred control as soon as that shows.
    const bool leavingPlayersPlace = movedByPlayer_;
    movedByPlayer_ = byPlayer && node;
    if (node == focused_.get()) return;
    if (focused_ && leavingPlayersPlace) remember(focused_.get());
    focused_ = node;
    focusedInfo_ = ControlInfo();
    focusMoving_ = false;
    for (const Target& t : targets)
        if (t.node == node) focusedInfo_ = t.info;
    // Scrolled into view first, so that the ring and the observer see where it now stands.
    scrollIntoView();
    if (observer_) observer_(node, focusedInfo_);
}

void FocusNavigator::scrollIntoView() {
    // Only for a player on keys: a touch player's scroll stays where the finger left it.
    if (!keysInUse_ || !focused_) return;
    ScrollView* view = scrollViewAbove(focused_.get());
    if (!view) return;
    view->scrollToShow(focused_.get(), kRingPadding * 2);
    focused_->describeControl(focusedInfo_);
}

void FocusNavigator::refresh(bool frameEnd) {
    Node* scene = Director::getInstance()->getRunningScene();
    if (scene != scene_.get()) {
        // A new screen: nothing focused before belongs to it.
        history_.clear();
        focused_.reset();
        focusedInfo_ = ControlInfo();
        movedByPlayer_ = false;
        scene_ = scene;
    }
    const std::vector<Target> targets = collect();
    // Until the player moves it, the focus follows the best place as controls come and go (a
    // panel's list arriving after its return button).
    Node* best = movedByPlayer_ ? nullptr : pick(targets);
    for (const Target& t : targets) {
        if (t.node == focused_.get() && (!best || best == t.node)) {
            const bool moved = !(t.info.rect == focusedInfo_.rect);
            focusMoving_ = moved || (focusMoving_ && !frameEnd);
            focusedInfo_ = t.info;
            return;
        }
    }
    land(best ? best : pick(targets), targets, false);
}

Node* FocusNavigator::neighbour(const std::vector<Target>& targets, Move move) const {
    auto current = std::find_if(targets.begin(), targets.end(),
                                [this](const Target& t) { return t.node == focused_.get(); });
    if (current == targets.end()) return nullptr;
    if (move == Move::NEXT) {
        const long n = long(targets.size());
        const long i = long(current - targets.begin());
        return targets[size_t(((shiftHeld_ ? i - 1 : i + 1) % n + n) % n)].node;
    }
    const Rect& from = current->info.rect;
    const Vec2 c0 = centreOf(from);
    Node* best = nullptr;
    float bestScore = std::numeric_limits<float>::infinity();
    for (const Target& t : targets) {
        if (t.node == current->node) continue;
        const Rect& to = t.info.rect;
        const Vec2 d = centreOf(to) - c0;
        const bool horizontal = move == Move::LEFT || move == Move::RIGHT;
        const float along = move == Move::RIGHT  ? d.x
                            : move == Move::LEFT ? -d.x
                            : move == Move::UP   ? d.y
                                                 : -d.y;
        if (along <= 1) continue;
        // Controls level with the current one (overlapping it across the move) come first;
        // then nearness along the move counts, and being off to the side counts double.
        const float gap = horizontal ? gapBetween(from.getMinY(), from.getMaxY(), to.getMinY(), to.getMaxY())
                                     : gapBetween(from.getMinX(), from.getMaxX(), to.getMinX(), to.getMaxX());
        const float aside = horizontal ? std::fabs(d.y) : std::fabs(d.x);
        const float score = (gap > 0 ? kNotLevel : 0) + along + 2 * aside;
        if (score < bestScore) {
            bestScore = score;
            best = t.node;
        }
    }
    return best;
}

bool FocusNavigator::handleKey(const std::string& key, bool pressed) {
    if (isShift(key)) {
        shiftHeld_ = pressed;
        return false;
    }
    if (!pressed) return false;
    const bool ringWasShown = isRingShown();
    const bool afterTouch = touchedLast_;
    keysInUse_ = true;
    touchedLast_ = false;
    const Move move = moveOf(key);
    if (move == Move::NONE) return false;
    refresh(false);
    if (!focused_) return false;
    // After a touch the first key only shows where the focus is: Return must not choose a control
    // the player has not seen marked (the map, under a menu opened by touch).
    if (afterTouch) {
        scrollIntoView();
        return true;
    }
    if (move == Move::CHOOSE) {
        // A control still sliding (its panel going away after the last choice) is not chosen
        // twice.
        if (focusMoving_) return true;
        RefPtr<Node> chosen = focused_;  // its handler may take it off the screen
        movedByPlayer_ = true;
        chosen->activateControl();
        return true;
    }
    // The first move only shows where the focus is.
    if (!ringWasShown) {
        scrollIntoView();
        return true;
    }
    const std::vector<Target> targets = collect();
    if (Node* next = neighbour(targets, move)) land(next, targets, true);
    return true;
}

void FocusNavigator::touchBegan() {
    keysInUse_ = false;
    touchedLast_ = true;
}

bool FocusNavigator::getFocusedInfo(ControlInfo* info) const {
    if (!focused_) return false;
    *info = focusedInfo_;
    return true;
}

void FocusNavigator::draw(Renderer* renderer, const Rect& viewport) const {
    if (!renderer || !isRingShown()) return;
    Director* director = Director::getInstance();
    const Size visible = director->getVisibleSize();
    const Vec2 origin = director->getVisibleOrigin();
    if (visible.width <= 0 || visible.height <= 0) return;
    const float scale = viewport.size.width / visible.width;
    const Rect& r = focusedInfo_.rect;
    // The ring in frame pixels (y down), around the control.
    const float x0 = viewport.getMinX() + (r.getMinX() - kRingPadding - origin.x) * scale;
    const float x1 = viewport.getMinX() + (r.getMaxX() + kRingPadding - origin.x) * scale;
    const float y0 = viewport.getMinY() + (visible.height - (r.getMaxY() + kRingPadding - origin.y)) * scale;
    const float y1 = viewport.getMinY() + (visible.height - (r.getMinY() - kRingPadding - origin.y)) * scale;
    auto frame = [&](float inset, float width, const Color4B& c) {
        const float a0 = x0 + inset, a1 = x1 - inset, b0 = y0 + inset, b1 = y1 - inset;
        const Rect bars[4] = {Rect(a0, b0, a1 - a0, width), Rect(a0, b1 - width, a1 - a0, width),
                              Rect(a0, b0 + width, width, b1 - b0 - 2 * width),
                              Rect(a1 - width, b0 + width, width, b1 - b0 - 2 * width)};
        for (const Rect& bar : bars) {
            if (bar.size.width <= 0 || bar.size.height <= 0) continue;
            const Vertex quad[4] = {{bar.getMinX(), bar.getMinY(), 0, 0, c.r, c.g, c.b, c.a},
                                    {bar.getMaxX(), bar.getMinY(), 1, 0, c.r, c.g, c.b, c.a},
                                    {bar.getMaxX(), bar.getMaxY(), 1, 1, c.r, c.g, c.b, c.a},
                                    {bar.getMinX(), bar.getMaxY(), 0, 1, c.r, c.g, c.b, c.a}};
            const int indices[6] = {0, 1, 2, 0, 2, 3};
            renderer->drawTriangles(nullptr, quad, 4, indices, 6);
        }
    };
    const float width = std::max(3.0f, std::round(4 * scale));
    frame(-1, width + 2, kRingEdge);
    frame(0, width, kRingColour);
}

void FocusNavigator::reset() {
    focused_.reset();
    focusedInfo_ = ControlInfo();
    history_.clear();
    scene_.reset();
    movedByPlayer_ = false;
    keysInUse_ = false;
    touchedLast_ = false;
    focusMoving_ = false;
    shiftHeld_ = false;
}

}  // namespace engine
