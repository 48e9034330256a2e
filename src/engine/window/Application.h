// The application object: the platform creates one, asks it for the surface attributes, tells
// it that launching has finished, and reports going to the background and back.
#pragma once

namespace engine {

class Application {
public:
    virtual ~Application();
    static Application* getInstance() { return instance_; }

    virtual void initSurfaceAttributes() {}
    /// Sets up the display and shows the first scene; false ends the run.
    virtual bool applicationDidFinishLaunching() = 0;
    virtual void applicationDidEnterBackground() {}
    virtual void applicationWillEnterForeground() {}

protected:
    Application();

private:
    static Application* instance_;
};

}  // namespace engine
