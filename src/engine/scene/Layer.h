// A full-screen container: its content size is the visible size and it ignores its anchor.
#pragma once

#include "engine/scene/Node.h"

namespace engine {

class Layer : public Node {
public:
    ENGINE_CREATE_FUNC(Layer)
    bool setUp() override;

protected:
    Layer() = default;
};

}  // namespace engine
