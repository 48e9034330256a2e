// What automation sees of the screen: the touchable controls (buttons, check boxes, menu items,
// list entries) that a player could touch now, found through Node::describeControl.
#pragma once

#include <string>
#include <vector>

#include "engine/scene/Node.h"

namespace engine {

class ControlFinder {
public:
    /// Controls visible in the tree and at least partly on the screen (0, 0, `screen`), in draw
    /// order (the topmost last). Panels parked off screen are not visible to a player, nor is a
    /// control whose centre a clipping ancestor (scroll view, list view, clipping layout) hides.
    static std::vector<ControlInfo> visibleControls(Node* root, const Size& screen);
    /// The topmost visible, enabled control titled `title`; false when there is none. A title
    /// of several lines matches with each break read as a space or left out.
    static bool findByTitle(Node* root, const Size& screen, const std::string& title, ControlInfo* found);
};

}  // namespace engine
