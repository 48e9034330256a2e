// SDL window view and its event translation.
#include "engine/window/sdl/SdlWindowView.h"

#include <SDL_image.h>

#include <ctime>

#include "engine/base/Log.h"
#include "engine/files/FileUtils.h"
#include "engine/render/sdl/SdlRenderer.h"
#include "engine/window/InputRelay.h"
#include "engine/window/sdl/SdlControllerKeys.h"
#include "engine/window/sdl/SdlKeyNames.h"

namespace engine {

// Opens the SDL window with its renderer and turns SDL events into InputRelay calls, window state
// and a few keys of its own. pollEvents() drains the queue through handleEvent(), where
// controllers get the first look; mouse positions go through windowToDesign() and key codes
// through SdlKeyNames. Size changes end in refreshFrameSize(), which updates the letter-box
// arithmetic. Creation has a fixed order: GL attributes, window, renderer, frame size,
// controllers.
SdlWindowView* SdlWindowView::create(const std::string& name, int width, int height, bool vsync) {
    if (SDL_InitSubSystem(SDL_INIT_VIDEO | SDL_INIT_EVENTS) != 0) {
        logLine("WINDOW", std::string("no video: ") + SDL_GetError());
        return nullptr;
    }
    SurfaceAttributes a = View::getSurfaceAttributes();
    // The renderer may pick OpenGL; ask for the surface the game wants before the window exists.
    SDL_GL_SetAttribute(SDL_GL_RED_SIZE, a.red);
    SDL_GL_SetAttribute(SDL_GL_GREEN_SIZE, a.green);
    SDL_GL_SetAttribute(SDL_GL_BLUE_SIZE, a.blue);
    SDL_GL_SetAttribute(SDL_GL_ALPHA_SIZE, a.alpha);
    SDL_GL_SetAttribute(SDL_GL_DEPTH_SIZE, a.depth);
    SDL_GL_SetAttribute(SDL_GL_STENCIL_SIZE, a.stencil);
    // SDL wants the multisample buffer switched on as well as a sample count; a count of 0 turns
    // both off.
    SDL_GL_SetAttribute(SDL_GL_MULTISAMPLEBUFFERS, a.multisamplingCount > 0 ? 1 : 0);
    SDL_GL_SetAttribute(SDL_GL_MULTISAMPLESAMPLES, a.multisamplingCount);
    SDL_Window* window =
        SDL_CreateWindow(name.c_str(), SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, width, height,
                         SDL_WINDOW_RESIZABLE | SDL_WINDOW_ALLOW_HIGHDPI | SDL_WINDOW_SHOWN);
    if (!window) {
        logLine("WINDOW", std::string("cannot open a window: ") + SDL_GetError());
        return nullptr;
    }
    SDL_SetWindowMinimumSize(window, 320, 180);
    auto* view = new SdlWindowView(name, window);
    view->renderer_ = SdlRenderer::createForWindow(window, vsync, SdlRenderer::chooseWindowDrawing());
    if (!view->renderer_) {
        // The view already owns the window, so its destructor does the clean-up.
        delete view;
        return nullptr;
    }
    // Waits for the renderer, whose output size gives the frame in device pixels.
    view->refreshFrameSize();
    // A controller is optional: without the subsystem the keyboard and mouse still play.
    if (SDL_InitSubSystem(SDL_INIT_GAMECONTROLLER) == 0) {
        // Controller keys take the same road as keyboard keys, so an InputRelay observer hears
        // them too.
        view->controllerKeys_ = std::make_unique<SdlControllerKeys>([](const std::string& key, bool down) {
            if (down)
                InputRelay::keyDown(key);
            else
                InputRelay::keyUp(key);
        });
        view->controllerKeys_->openAttached();
    }
    // Comes last, because the failure path above deletes the view by hand.
    view->autorelease();
    return view;
}

View* createWindowView(const std::string& name, int width, int height) {
    return SdlWindowView::create(name, width, height);
}

SdlWindowView::SdlWindowView(const std::string& name, SDL_Window* window) : View(name), window_(window) {}

SdlWindowView::~SdlWindowView() {
    // The renderer must go before the window it draws into.
    controllerKeys_.reset();
    renderer_.reset();
    if (window_) SDL_DestroyWindow(window_);
}

Renderer* SdlWindowView::getRenderer() {
    return renderer_.get();
}

// Prefers the renderer's output size, because on a high-DPI display it can be larger than the
// window size, which is only the fallback. When neither is positive, the old frame size stays.
void SdlWindowView::refreshFrameSize() {
    int w = 0, h = 0;
    if (renderer_) SDL_GetRendererOutputSize(renderer_->getSdlRenderer(), &w, &h);
    if (w <= 0 || h <= 0) SDL_GetWindowSize(window_, &w, &h);
    if (w > 0 && h > 0) setFrameSize(float(w), float(h));
}

// Mouse events use window coordinates while the frame is in device pixels, so the position is
// scaled before the letter-box is undone. In an 800-wide window with a 1600-wide frame, x = 100
// becomes frame pixel 200.
Vec2 SdlWindowView::windowToDesign(int x, int y) const {
    int ww = 1, wh = 1;
    SDL_GetWindowSize(window_, &ww, &wh);
    Size frame = getFrameSize();
    float sx = ww > 0 ? frame.width / float(ww) : 1, sy = wh > 0 ? frame.height / float(wh) : 1;
    return frameToDesign(Vec2(float(x) * sx, float(y) * sy));
}

// A close event stops the loop, leaving the rest of the queue unhandled, and the false result ends
// the frame loop.
bool SdlWindowView::pollEvents() {
    SDL_Event event;
    while (!closed_ && SDL_PollEvent(&event)) handleEvent(event);
    return !closed_;
}

void SdlWindowView::handleEvent(const SDL_Event& event) {
    // controllerKeys_ is null when the controller subsystem did not start.
    if (controllerKeys_ && controllerKeys_->handle(event)) return;
    switch (event.type) {
        case SDL_QUIT:
            closed_ = true;
            break;
        case SDL_WINDOWEVENT:
            switch (event.window.event) {
                case SDL_WINDOWEVENT_CLOSE:
                    closed_ = true;
                    break;
                // One resize can send both events; handling both only reads the same size twice.
                case SDL_WINDOWEVENT_SIZE_CHANGED:
                case SDL_WINDOWEVENT_RESIZED:
                    refreshFrameSize();
                    repaint_ = true;
                    break;
                case SDL_WINDOWEVENT_MINIMIZED:
                case SDL_WINDOWEVENT_HIDDEN:
                    background_ = true;
                    break;
                case SDL_WINDOWEVENT_RESTORED:
                case SDL_WINDOWEVENT_SHOWN:
                case SDL_WINDOWEVENT_MAXIMIZED:
                case SDL_WINDOWEVENT_EXPOSED:
                    // The window shows again and its old contents may be lost, so a fresh frame is
                    // asked for.
                    background_ = false;
                    repaint_ = true;
                    break;
                default:
                    break;
            }
            break;
        case SDL_MOUSEBUTTONDOWN:
            if (event.button.button == SDL_BUTTON_LEFT) {
                // A release lost to another window (focus taken mid-drag) ends the old touch
                // where it was last seen, so the game never holds two.
                if (touching_) InputRelay::touchUp(lastTouch_);
                touching_ = true;
                lastTouch_ = windowToDesign(event.button.x, event.button.y);
                InputRelay::touchDown(lastTouch_);
            }
            break;
        case SDL_MOUSEMOTION:
            // Motion without a held left button is only hovering and does not reach the game.
            if (touching_) {
                lastTouch_ = windowToDesign(event.motion.x, event.motion.y);
                InputRelay::touchMove(lastTouch_);
            }
            break;
        case SDL_MOUSEBUTTONUP:
            // A release whose press was not taken here is ignored, so touchUp is not sent without
            // a touchDown before it.
            if (event.button.button == SDL_BUTTON_LEFT && touching_) {
                touching_ = false;
                InputRelay::touchUp(windowToDesign(event.button.x, event.button.y));
            }
            break;
        case SDL_MOUSEWHEEL: {
            // The wheel is a key to the game: one press and release a notch.
            const int notches =
                event.wheel.direction == SDL_MOUSEWHEEL_FLIPPED ? -event.wheel.y : event.wheel.y;
            // A purely horizontal scroll has y = 0 and sends no key.
            const char* key = notches > 0 ? "wheelup" : notches < 0 ? "wheeldown" : nullptr;
            if (key) {
                InputRelay::keyDown(key);
                InputRelay::keyUp(key);
            }
            break;
        }
        case SDL_KEYDOWN: {
            const SDL_Keycode key = event.key.keysym.sym;
            // Either Enter key counts with Alt held; without Alt it goes on to the game as
            // "return" or "enter".
            const bool altEnter =
                (key == SDLK_RETURN || key == SDLK_KP_ENTER) && (event.key.keysym.mod & KMOD_ALT);
            if (key == SDLK_F11 || altEnter) {
                // Ignoring repeats keeps a held key from flipping the mode back and forth.
                if (!event.key.repeat) toggleFullScreen();
                break;  // the window's own keys do not reach the game
            }
            if (key == SDLK_F12) {
                if (!event.key.repeat) saveScreenshot();
                break;
            }
            // SDL repeats the press of a held key; only the first one is passed on.
            if (!event.key.repeat) InputRelay::keyDown(SdlKeyNames::nameOf(key));
            break;
        }
        case SDL_KEYUP: {
            const SDL_Keycode key = event.key.keysym.sym;
            if (key == SDLK_F11 || key == SDLK_F12 ||
                ((key == SDLK_RETURN || key == SDLK_KP_ENTER) && (event.key.keysym.mod & KMOD_ALT)))
                break;
            InputRelay::keyUp(SdlKeyNames::nameOf(key));
            break;
        }
        default:
            break;
    }
}

void SdlWindowView::present() {
    if (renderer_) renderer_->present();
}

// Returns the path of the written file, or an empty string without a renderer or when saving
// fails.
std::string SdlWindowView::saveScreenshot() {
    // Players attach these to bug reports, beside their recording and save files.
    char stamp[32];
    std::time_t now = std::time(nullptr);
    // The stamp takes 15 characters and a terminator, which fits the buffer.
    std::strftime(stamp, sizeof stamp, "%Y%m%d-%H%M%S", std::localtime(&now));
    const std::string path = FileUtils::getInstance()->getWritablePath() + "screenshot-" + stamp + ".png";
    if (!renderer_ || !renderer_->saveScreenshot(path)) return "";
    logLine("SCREENSHOT", path);
    return path;
}

// An empty path ends like an unreadable file: it is logged, and the window keeps the icon it had.
bool SdlWindowView::setIcon(const std::string& fullPath) {
    SDL_Surface* icon = fullPath.empty() ? nullptr : IMG_Load(fullPath.c_str());
    if (!icon) {
        logOnce("ASSET", "cannot read the window icon " + fullPath);
        return false;
    }
    SDL_SetWindowIcon(window_, icon);
    // SDL keeps its own copy of the icon, so the surface can go at once.
    SDL_FreeSurface(icon);
    return true;
}

// Asks SDL instead of the base class's flag, so the answer stays right after a failed switch.
bool SdlWindowView::isFullScreen() const {
    return (SDL_GetWindowFlags(window_) & (SDL_WINDOW_FULLSCREEN | SDL_WINDOW_FULLSCREEN_DESKTOP)) != 0;
}

// Desktop full screen keeps the display's mode. The frame size is read again at once, so the
// letter-box fits without waiting for a resize event.
void SdlWindowView::setFullScreen(bool on) {
    if (on == isFullScreen()) return;
    if (SDL_SetWindowFullscreen(window_, on ? SDL_WINDOW_FULLSCREEN_DESKTOP : 0) != 0)
        logLine("WINDOW", std::string("cannot switch full screen: ") + SDL_GetError());
    refreshFrameSize();
    repaint_ = true;
}

void SdlWindowView::toggleFullScreen() {
    setFullScreen(!isFullScreen());
    // The observer gets the state SDL reports, not the one asked for. Calling setFullScreen()
    // directly does not tell it.
    if (fullScreenObserver_) fullScreenObserver_(isFullScreen());
}

}  // namespace engine
