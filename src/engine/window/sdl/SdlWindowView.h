// The desktop window: a resizable SDL window with a HiDPI drawable, vsync, F11 or Alt+Enter for
// full screen, F12 for a screenshot, the left mouse button as the single touch and keys by name. Minimising
// or hiding the window puts the game in the background; closing it ends the game.
#pragma once

#include <SDL.h>

#include <memory>
#include <string>

#include "engine/window/View.h"

namespace engine {

class SdlControllerKeys;
class SdlRenderer;

class SdlWindowView : public View {
public:
    /// Autoreleased, or null when no window can be opened (no display).
    static SdlWindowView* create(const std::string& name, int width, int height, bool vsync = true);
    ~SdlWindowView() override;

    Renderer* getRenderer() override;
    bool pollEvents() override;
    void present() override;
    bool isInBackground() const override { return background_; }
    bool isHeadless() const override { return false; }
    bool takeRepaintRequest() override {
        const bool asked = repaint_;
        repaint_ = false;
        return asked;
    }

    /// F12: the last frame as "screenshot-DATE-TIME.png" in the writable directory; the path,
    /// or "" when it could not be written.
    std::string saveScreenshot();
    /// The picture the desktop shows for the window; false (reported) when it cannot be read.
    bool setIcon(const std::string& fullPath);
    void toggleFullScreen();
    void setFullScreen(bool on) override;
    bool isFullScreen() const override;
    SDL_Window* getSdlWindow() const { return window_; }

private:
    SdlWindowView(const std::string& name, SDL_Window* window);
    void handleEvent(const SDL_Event& event);
    /// The frame follows the drawable size, which differs from the window size on HiDPI screens.
    void refreshFrameSize();
    Vec2 windowToDesign(int x, int y) const;

    SDL_Window* window_;
    std::unique_ptr<SdlRenderer> renderer_;
    bool closed_ = false;
    bool background_ = false;
    bool touching_ = false;
    bool repaint_ = true;
    Vec2 lastTouch_;
    std::unique_ptr<SdlControllerKeys> controllerKeys_;
};

}  // namespace engine
