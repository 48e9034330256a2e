// The browser page as the game's window. The frame is a buffer of RGBA8 pixels in memory that
// whoever draws fills; present() shows it on the page's canvas with one putImageData of each
// rectangle marked as changed. The page scales the canvas to its window (16:9, with bars), so the
// frame keeps its size. Pointer events (touch, pen and mouse, each finger a pointer of its own),
// keys and gamepads come from the page's listeners (WebView.js) and are handed out in
// pollEvents(): the first pointer down is the engine's one touch; every pointer also goes to the
// pointer sink. A hidden page is the game in the background.
#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "engine/window/InputRelay.h"
#include "engine/window/View.h"

namespace engine {

/// A pointer on the page, in design points (y up).
struct PointerEvent {
    enum class Phase { DOWN, MOVE, UP, CANCEL };
    Phase phase = Phase::DOWN;
    int id = 0;  // the page's pointerId
    Vec2 location;
};

/// A change on a gamepad with the standard layout: a button (0 A, 1 B, 2 X, 3 Y, 4/5 shoulders,
/// 9 start, 12-15 d-pad up, down, left, right) pressed or let go, or an axis (0/1 the left stick,
/// -1..1, y down) moved.
struct ControllerEvent {
    enum class Kind { BUTTON, AXIS };
    Kind kind = Kind::BUTTON;
    int pad = 0;
    int index = 0;
    float value = 0;  // buttons: 1 pressed, 0 let go
};

/// A rectangle of whole frame pixels (x right, y down).
struct PixelRect {
    int x = 0, y = 0, width = 0, height = 0;
};

class WebView : public View {
public:
    using InputSink = std::function<void(const InputEvent&)>;
    using PointerSink = std::function<void(const PointerEvent&)>;
    using ControllerSink = std::function<void(const ControllerEvent&)>;

    /// The page's canvas with a frame of width x height pixels; autoreleased. One view a page.
    static WebView* create(const std::string& name, int width, int height);
    ~WebView() override;

    /// The renderer that fills the frame buffer (the view does not own it).
    void setRenderer(Renderer* renderer) { renderer_ = renderer; }
    Renderer* getRenderer() override { return renderer_; }
    bool pollEvents() override;
    void present() override;
    bool takeRepaintRequest() override;
    bool isInBackground() const override;
    bool isHeadless() const override { return false; }
    /// The frame's size is fixed when the view is made; the page scales the canvas instead.
    void setFrameSize(float width, float height) override;

    /// The touch and the keys, as the desktop window hands them on (InputRelay::deliver).
    void setInputSink(InputSink sink) { inputSink_ = std::move(sink); }
    void setPointerSink(PointerSink sink) { pointerSink_ = std::move(sink); }
    void setControllerSink(ControllerSink sink) { controllerSink_ = std::move(sink); }

    /// RGBA8 rows, top row first, getFrameWidth() x getFrameHeight().
    uint8_t* getFramePixels() { return pixels_.data(); }
    int getFrameWidth() const { return width_; }
    int getFrameHeight() const { return height_; }
    /// The next present() shows these pixels anew (clipped to the frame); markAllChanged() all of them.
    void markChanged(const PixelRect& part);
    void markAllChanged();
    /// Rectangles sent to the canvas by the last present().
    const std::vector<PixelRect>& getLastPresented() const { return presented_; }

    /// Called by the page's listeners (through the exported C functions in WebView.cpp).
    void queuePointer(int phase, int id, float frameX, float frameY);
    void queueKey(const std::string& name, bool down);
    void queueController(int kind, int pad, int index, float value);
    void queueRepaint() { repaint_ = true; }

private:
    WebView(const std::string& name, int width, int height);
    struct Queued {
        enum class Kind { POINTER, KEY, CONTROLLER } kind;
        PointerEvent pointer;
        InputEvent key;
        ControllerEvent controller;
    };
    void handlePointer(const PointerEvent& pointer);

    Renderer* renderer_ = nullptr;
    int width_, height_;
    std::vector<uint8_t> pixels_;
    std::vector<PixelRect> changed_;
    bool allChanged_ = true;
    std::vector<PixelRect> presented_;
    std::vector<Queued> queue_;
    InputSink inputSink_;
    PointerSink pointerSink_;
    ControllerSink controllerSink_;
    int touchPointer_ = -1;  // the pointer that is the engine's touch; -1 for none
    Vec2 touchLocation_;
    bool repaint_ = true;
};

}  // namespace engine
