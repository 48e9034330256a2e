// Control discovery for dumps and tap-text.
#include "engine/automation/ControlFinder.h"

#include "engine/ui/Widget.h"

namespace engine {

namespace {
std::string replaceBreaks(const std::string& title, const std::string& with) {
    std::string out;
    for (char c : title) {
        if (c == '\n')
            out += with;
        else
            out += c;
    }
    return out;
}

/// A replay line cannot hold a line break: a title of two lines matches with the break read as a
/// space ("Start the\ngame" as "Start the game") or left out ("进入\n侦查" as "进入侦查").
bool titleMatches(const std::string& title, const std::string& wanted) {
    if (title == wanted) return true;
    if (title.find('\n') == std::string::npos) return false;
    return replaceBreaks(title, " ") == wanted || replaceBreaks(title, "") == wanted;
}

/// Some of the control's area is on the screen: a control that only touches the screen's edge
/// (the interface slid up just past the top while a panel is open) is not.
bool overlaps(const Rect& a, const Rect& b) {
    return a.getMinX() < b.getMaxX() && b.getMinX() < a.getMaxX() && a.getMinY() < b.getMaxY() &&
           b.getMinY() < a.getMaxY();
}
}  // namespace

std::vector<ControlInfo> ControlFinder::visibleControls(Node* root, const Size& screen) {
    std::vector<ControlInfo> controls;
    if (!root) return controls;
    std::vector<Node*> nodes;
    root->collectInDrawOrder(nodes);
    const Rect screenRect(0, 0, screen.width, screen.height);
    for (Node* node : nodes) {
        ControlInfo info;
        if (!node->describeControl(info) || !node->isVisibleInTree()) continue;
        if (!overlaps(info.rect, screenRect)) continue;
        // tap-text touches the centre: where a scroll view or clipping layout hides it, the touch
        // would not reach the control (a map tag or list entry scrolled out of its window)
        if (Widget::isClippedOut(node, Vec2(info.rect.getMidX(), info.rect.getMidY()))) continue;
        controls.push_back(info);
    }
    return controls;
}

bool ControlFinder::findByTitle(Node* root, const Size& screen, const std::string& title,
                                ControlInfo* found) {
    std::vector<ControlInfo> controls = visibleControls(root, screen);
    for (auto it = controls.rbegin(); it != controls.rend(); ++it) {
        if (it->enabled && titleMatches(it->title, title)) {
            *found = *it;
            return true;
        }
    }
    return false;
}

}  // namespace engine
