// The root of a screen and its camera passes.
#include "engine/scene/Scene.h"

#include <algorithm>

#include "engine/render/DrawContext.h"
#include "engine/scene/Camera.h"
#include "engine/scene/Director.h"

namespace engine {

// Rendering repeats the whole node tree for each visible camera, with the cameras gathered anew on
// every call and sorted by depth. The default camera is created in setUp and kept by its own
// reference until the destructor.
Scene::Scene() = default;

Scene::~Scene() {
    if (defaultCamera_) defaultCamera_->release();
}

bool Scene::setUp() {
    setIgnoreAnchorPointForPosition(true);
    setContentSize(Director::getInstance()->getVisibleSize());
    defaultCamera_ = Camera::createDefault();
    defaultCamera_->retain();
    return true;
}

std::vector<Camera*> Scene::getCameras() const {
    std::vector<Camera*> cameras;
    for (Node* child : getChildren()) {
        if (auto* camera = dynamic_cast<Camera*>(child)) cameras.push_back(camera);
    }
    // Pushed last, so the stable sort leaves it behind user cameras of equal depth.
    if (defaultCamera_) cameras.push_back(defaultCamera_);
    std::stable_sort(cameras.begin(), cameras.end(),
                     [](const Camera* a, const Camera* b) { return a->getDepth() < b->getDepth(); });
    return cameras;
}

void Scene::render(DrawContext& context) {
    for (Camera* camera : getCameras()) {
        if (!camera->isVisible()) continue;
        context.viewProjection = camera->getViewProjectionMatrix();
        context.cameraFlag = static_cast<unsigned short>(camera->getCameraFlag());
        // The context must hold this camera's matrix and flag before the visit starts.
        visit(context, Mat4::identity(), 255);
    }
}

}  // namespace engine
