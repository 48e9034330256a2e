// Perspective cameras.
#include "engine/scene/Camera.h"

#include "engine/scene/Director.h"

namespace engine {

Camera* Camera::createPerspective(float fovYDegrees, float aspect, float nearPlane, float farPlane) {
    assert(aspect > 0 && nearPlane > 0 && farPlane > nearPlane &&
           "a perspective camera needs a sane frustum");
    auto* camera = new Camera();
    camera->projection_ = Mat4::perspective(fovYDegrees, aspect, nearPlane, farPlane);
    camera->near_ = nearPlane;
    camera->far_ = farPlane;
    camera->autorelease();
    return camera;
}

Camera* Camera::createDefault() {
    Director* director = Director::getInstance();
    Size size = director->getVisibleSize();
    Vec2 origin = director->getVisibleOrigin();
    float zEye = director->getZEye();
    // The far plane lies half the visible height behind z = 0. For a height of 720 the eye stands
    // about 623.5 away, where 60 degrees span just those 720 units, and the far distance is about
    // 983.5.
    Camera* camera = createPerspective(60, size.width / size.height, 10, zEye + size.height / 2);
    Vec3 middle(origin.x + size.width / 2, origin.y + size.height / 2, 0);
    camera->setPosition3D(Vec3(middle.x, middle.y, zEye));
    camera->lookAt(middle);
    return camera;
}

void Camera::lookAt(const Vec3& target, const Vec3& up) {
    // Only stored: getViewMatrix works from the current position and parent on every call, so a
    // camera moved later still faces this target.
    target_ = target;
    up_ = up;
}

Mat4 Camera::getViewMatrix() const {
    // The target and up are in the parent's space, like the position.
    Mat4 parentToWorld = getParent() ? getParent()->getNodeToWorldTransform() : Mat4::identity();
    Vec3 eye = parentToWorld.transformPoint(getPosition3D());
    Vec3 target = parentToWorld.transformPoint(target_);
    // Up is a direction, but transformPoint also applies the parent's translation. Transforming
    // its end point and subtracting the eye cancels that: under a parent shifted by (100, 0, 0),
    // up stays (0, 1, 0).
    Vec3 upEnd = parentToWorld.transformPoint(getPosition3D() + up_);
    return Mat4::lookAt(eye, target, upEnd - eye);
}

Mat4 Camera::getViewProjectionMatrix() const {
    return projection_ * getViewMatrix();
}

}  // namespace engine
