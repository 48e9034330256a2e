// Keyboard and controller focus. The controls of the running screen that a player could use
// now (buttons, check boxes, menu items and list entries that are shown, enabled and wholly on
// the screen; inside a scroll view, those of a view that is) are taken in reading order, top to
// bottom and left to right. Tab and Shift+Tab step through them, the arrows (and W, A, S, D)
// move to the nearest one in that direction, Return chooses as a tap would. The focused
// control wears a ring while the player uses keys; a touch hides it, and the first key of these
// after a touch (Return too) only shows where the focus is. Before any input, Return chooses
// at once: a keyboard player starts the game from the title with one key.
//
// When the focused control goes away (its panel slides out), the focus comes back to the last
// focused control that can take it again, or else to the screen's preferred control, or else to
// its first. A focused control inside a scroll view is scrolled into view.
//
// Screens shape the focus with FocusRole (Node.h): SKIP keeps a subtree out, SCOPE holds the
// focus inside a dialog while one of its controls can take it, PREFERRED says where to start.
// Keys go to the screens' own listeners only when the navigator does not take them: with no
// control to focus, the arrows still walk the hero.
//
// This is the one place that knows when the focus moves: the observer hears every landing.
#pragma once

#include <functional>
#include <string>
#include <vector>

#include "engine/base/Math.h"
#include "engine/base/Ref.h"
#include "engine/scene/Node.h"

namespace engine {

class Renderer;

class FocusNavigator {
public:
    /// Told each time the focus lands on a control, and with null when no control is left.
    using Observer = std::function<void(Node* control, const ControlInfo& info)>;

    /// Padding of the ring around the control, in design points.
    static constexpr float kRingPadding = 4;

    /// A key pressed or released; true when the navigator took it (moving or choosing).
    bool handleKey(const std::string& key, bool pressed);
    /// A touch began: the player is using the screen, so the ring hides.
    void touchBegan();
    /// Finds the focus in the running scene again. The director calls it at the end of every
    /// frame.
    void update() { refresh(true); }

    Node* getFocused() const { return focused_.get(); }
    /// The focused control as automation sees it; false when nothing is focused.
    bool getFocusedInfo(ControlInfo* info) const;
    /// The ring is drawn: keys are in use and a control is focused.
    bool isRingShown() const { return keysInUse_ && focused_; }
    void setObserver(const Observer& observer) { observer_ = observer; }

    /// The controls that can take the focus now, in reading order.
    std::vector<Node*> targets() const;

    /// Draws the ring over the frame: `viewport` is the design area in frame pixels.
    void draw(Renderer* renderer, const Rect& viewport) const;
    /// Forgets the focus and its history, and goes back to the touch look (tests, shutdown).
    void reset();

private:
    struct Target {
        Node* node;
        ControlInfo info;
    };
    enum class Move { NONE, NEXT, UP, DOWN, LEFT, RIGHT, CHOOSE };
    static Move moveOf(const std::string& key);

    /// `frameEnd`: called once a frame, so a control that stood still since the last call is at
    /// rest; otherwise (before a key) only motion since then counts.
    void refresh(bool frameEnd);
    std::vector<Target> collect() const;
    Node* pick(const std::vector<Target>& targets) const;
    /// Focuses `node` (null: nothing), telling the observer; `byPlayer`: a move of the player's.
    void land(Node* node, const std::vector<Target>& targets, bool byPlayer);
    void remember(Node* node);
    /// Scrolls the focused control's scroll view to it, while keys are in use.
    void scrollIntoView();
    Node* neighbour(const std::vector<Target>& targets, Move move) const;

    RefPtr<Node> focused_;
    ControlInfo focusedInfo_;
    std::vector<RefPtr<Node>> history_;  // focused before, the latest last
    RefPtr<Node> scene_;                 // the screen the focus and its history belong to
    bool keysInUse_ = false;
    bool touchedLast_ = false;    // a touch came after the last key
    bool focusMoving_ = false;    // the focused control moved in the last frame (a sliding panel)
    bool movedByPlayer_ = false;  // the player moved or chose since the focus last had to be found
    bool shiftHeld_ = false;
    Observer observer_;
};

}  // namespace engine
