// The view: the frame (window or offscreen surface) in device pixels and the design resolution
// laid into it. The letter-box policy applies one uniform scale, min(fw / dw, fh / dh), centres
// the design area and leaves the bars empty; the visible size is the design size.
#pragma once

#include <functional>
#include <memory>
#include <string>

#include "engine/base/Math.h"
#include "engine/base/Ref.h"

namespace engine {

class Renderer;

enum class ResolutionPolicy { SHOW_ALL };

/// Bits of the drawing surface asked for before the view is created.
struct SurfaceAttributes {
    int red = 8, green = 8, blue = 8, alpha = 8, depth = 24, stencil = 8, multisamplingCount = 0;
};

class View : public Ref {
public:
    static void setSurfaceAttributes(const SurfaceAttributes& attributes);
    static SurfaceAttributes getSurfaceAttributes();

    const std::string& getViewName() const { return name_; }
    Size getFrameSize() const { return frameSize_; }
    virtual void setFrameSize(float width, float height);
    void setDesignResolutionSize(float width, float height, ResolutionPolicy policy);
    Size getDesignResolutionSize() const { return designSize_; }
    Size getVisibleSize() const { return designSize_; }
    Vec2 getVisibleOrigin() const { return Vec2(0, 0); }
    float getScale() const { return scale_; }
    /// The design area in frame pixels (x right, y down).
    Rect getViewportRect() const;
    /// Frame pixels (x right, y down) to design points (y up): minus the bar, / scale, y flipped.
    Vec2 frameToDesign(const Vec2& framePixel) const;

    /// The renderer that draws into this view's frame.
    virtual Renderer* getRenderer() = 0;
    /// Platform events (window, mouse, keys); false once the view was closed.
    virtual bool pollEvents() = 0;
    /// Shows the drawn frame.
    virtual void present() = 0;
    /// True once after the platform lost what the window showed (exposed, resized, shown again):
    /// the next frame is drawn and presented even when nothing in it changed.
    virtual bool takeRepaintRequest() { return false; }
    /// True for a window hidden or minimised (the app is in the background).
    virtual bool isInBackground() const { return false; }
    virtual bool isHeadless() const = 0;

    /// Full screen or a window. A view without a window (headless) only remembers the choice.
    virtual void setFullScreen(bool on) { fullScreen_ = on; }
    virtual bool isFullScreen() const { return fullScreen_; }
    /// Told whenever the player switches full screen by the view's own keys (F11, Alt+Enter).
    void setFullScreenObserver(std::function<void(bool)> observer) {
        fullScreenObserver_ = std::move(observer);
    }

protected:
    explicit View(const std::string& name) : name_(name) {}
    std::function<void(bool)> fullScreenObserver_;
    void updateScale();

private:
    std::string name_;
    bool fullScreen_ = false;
    Size frameSize_{960, 540};
    Size designSize_{960, 540};
    float scale_ = 1;
};

/// The platform window view ("duskfall" and its size); implemented by the SDL backend.
View* createWindowView(const std::string& name, int width, int height);
/// An offscreen view of a fixed frame size; same renderer, no window and no sound device.
View* createHeadlessView(int width, int height);

}  // namespace engine
