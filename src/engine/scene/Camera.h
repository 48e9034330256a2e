// A perspective camera. The default camera of every scene looks at the middle of the visible
// area from the eye distance zEye = (H/2) / tan(30 deg), so the z = 0 plane maps 1:1.
#pragma once

#include "engine/scene/Node.h"

namespace engine {

class Camera : public Node {
public:
    static Camera* createPerspective(float fovYDegrees, float aspect, float nearPlane, float farPlane);
    /// 60 deg, aspect W/H, at (W/2, H/2, zEye) looking at (W/2, H/2, 0): the scenes' default.
    static Camera* createDefault();

    void setCameraFlag(CameraFlag flag) { flag_ = flag; }
    CameraFlag getCameraFlag() const { return flag_; }
    /// Cameras draw in ascending depth; equal depths keep the scene's order (user cameras in
    /// order of adding, then the default camera). 0 by default.
    void setDepth(int depth) { depth_ = depth; }
    int getDepth() const { return depth_; }
    void lookAt(const Vec3& target, const Vec3& up = Vec3(0, 1, 0));
    const Mat4& getProjectionMatrix() const { return projection_; }
    Mat4 getViewMatrix() const;
    Mat4 getViewProjectionMatrix() const;
    float getNearPlane() const { return near_; }
    float getFarPlane() const { return far_; }

protected:
    Camera() = default;

private:
    Mat4 projection_;
    Vec3 target_;
    Vec3 up_{0, 1, 0};
    float near_ = 1, far_ = 1000;
    CameraFlag flag_ = CameraFlag::DEFAULT;
    int depth_ = 0;
};

}  // namespace engine
