// Control discovery for dumps and tap-text.
#include "engine/automation/ControlFinder.h"

namespace engine {

std::vector<ControlInfo> ControlFinder::visibleControls(Node* root, const Size& screen) {
    std::vector<ControlInfo> controls;
    if (!root) return controls;
    std::vector<Node*> nodes;
    root->collectInDrawOrder(nodes);
    const Rect screenRect(0, 0, screen.width, screen.height);
    for (Node* node : nodes) {
        ControlInfo info;
        if (!node->describeControl(info) || !node->isVisibleInTree()) continue;
        if (!info.rect.intersectsRect(screenRect)) continue;
        controls.push_back(info);
    }
    return controls;
}

bool ControlFinder::findByTitle(Node* root, const Size& screen, const std::string& title, ControlInfo* found) {
    std::vector<ControlInfo> controls = visibleControls(root, screen);
    for (auto it = controls.rbegin(); it != controls.rend(); ++it) {
        if (it->enabled && it->title == title) {
            *found = *it;
            return true;
        }
    }
    return false;
}

}  // namespace engine
