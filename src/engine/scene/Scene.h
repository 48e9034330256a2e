// The root of a screen. It owns a default camera (flag DEFAULT) and draws once per camera:
// user cameras first, in order of adding, then the default camera.
#pragma once

#include <vector>

#include "engine/scene/Node.h"

namespace engine {

class Camera;

class Scene : public Node {
public:
    ENGINE_CREATE_FUNC(Scene)
    bool setUp() override;
    ~Scene() override;

    Camera* getDefaultCamera() const { return defaultCamera_; }
    /// The cameras among the scene's direct children (user cameras) followed by the default one.
    std::vector<Camera*> getCameras() const;

    /// Draws the scene: one pass of the whole tree per camera, in painter's order.
    void render(DrawContext& context);

protected:
    Scene();

private:
    Camera* defaultCamera_ = nullptr;  // retained
};

}  // namespace engine
