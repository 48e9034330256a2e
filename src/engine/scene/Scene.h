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
    /// The cameras in drawing order: the scene's direct children that are cameras (user cameras,
    /// in order of adding) followed by the default one, then sorted by depth (stable).
    std::vector<Camera*> getCameras() const;

    /// Draws the scene: one pass of the whole tree per camera, in painter's order.
    void render(DrawContext& context);

protected:
    Scene();

private:
    Camera* defaultCamera_ = nullptr;  // retained
};

}  // namespace engine
