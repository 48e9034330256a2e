// The game's application object: the surface it asks for, the window and letter-boxed display it
// sets up at launch before opening the title menu, and the frame loop stopping in the background.
#pragma once

#include "engine/base/Math.h"
#include "engine/window/Application.h"

namespace engine {
class View;
}  // namespace engine

class GameApplication : public engine::Application {
public:
    static const engine::Size designSize;
    static const engine::Size smallFrameBand;
    static const engine::Size mediumFrameBand;
    static const engine::Size largeFrameBand;

    void initSurfaceAttributes() override;
    bool applicationDidFinishLaunching() override;
    void applicationDidEnterBackground() override;
    void applicationWillEnterForeground() override;

    /// The content scale factor for a frame height (device pixels).
    static float contentScaleForFrameHeight(float frameHeight);

private:
    /// The player's stored settings in effect from the first frame (music volume, full screen),
    /// the V key for speech on every screen, and the dump's "speech" section.
    static void applySettings(engine::View* view);
};
