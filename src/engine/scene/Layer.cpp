// Full-screen container.
#include "engine/scene/Layer.h"

#include "engine/scene/Director.h"

namespace engine {

// Fills the visible area and is placed by its lower-left corner, whatever its anchor.
bool Layer::setUp() {
    setIgnoreAnchorPointForPosition(true);
    setContentSize(Director::getInstance()->getVisibleSize());
    return true;
}

}  // namespace engine
