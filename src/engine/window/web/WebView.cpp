// The page's canvas and its listeners.
#include "engine/window/web/WebView.h"

#include <emscripten/emscripten.h>

#include <algorithm>

extern "C" {
// WebView.js: the page's half of the view.
void duskfall_view_attach(int width, int height);
void duskfall_view_detach();
void duskfall_view_present(const uint8_t* pixels, int width, int height, const int* rects, int count);
int duskfall_view_hidden();
void duskfall_view_poll_gamepads();
}

namespace engine {

namespace {
WebView* gView = nullptr;  // the page has one canvas, so one view
}

// Null when the page already has a view or a side is zero or negative. The size check comes before
// the constructor, where a negative side cast to size_t would ask for a huge buffer.
WebView* WebView::create(const std::string& name, int width, int height) {
    if (gView || width <= 0 || height <= 0) return nullptr;
    auto* view = new WebView(name, width, height);
    view->autorelease();
    return view;
}

// The buffer starts as zeros and the loop sets the fourth byte of each pixel, its alpha, to 255,
// so the first frame is opaque black. gView is set before the page attaches, so an event sent
// during the attach already finds this view.
WebView::WebView(const std::string& name, int width, int height)
    : View(name), width_(width), height_(height), pixels_(size_t(width) * height * 4, 0) {
    for (size_t i = 3; i < pixels_.size(); i += 4) pixels_[i] = 255;
    // The base's setter by its full name: the override below ignores its arguments, and through it
    // the base would never learn the frame's size.
    View::setFrameSize(float(width), float(height));
    gView = this;
    duskfall_view_attach(width, height);
}

// Once gView is null the exported functions drop what the page sends, and create() can make a view
// again.
WebView::~WebView() {
    duskfall_view_detach();
    if (gView == this) gView = nullptr;
}

void WebView::setFrameSize(float /*width*/, float /*height*/) {}

// Clips to the frame and drops what lies outside: x -5 with width 20 becomes x 0 with width 15.
// Overlapping rectangles are kept apart, not merged.
void WebView::markChanged(const PixelRect& part) {
    const int x0 = std::max(0, part.x), y0 = std::max(0, part.y);
    const int x1 = std::min(width_, part.x + part.width), y1 = std::min(height_, part.y + part.height);
    if (x1 > x0 && y1 > y0) changed_.push_back(PixelRect{x0, y0, x1 - x0, y1 - y0});
}

void WebView::markAllChanged() {
    allChanged_ = true;
}

void WebView::present() {
    if (allChanged_) {
        // One rectangle for the whole frame replaces those marked singly, so no part is sent
        // twice.
        changed_.assign(1, PixelRect{0, 0, width_, height_});
        allChanged_ = false;
    }
    // The swap keeps this frame's list for getLastPresented() and reuses the older one's memory.
    // It comes before the empty check, so a frame without changes reports no rectangles.
    presented_.swap(changed_);
    changed_.clear();
    if (presented_.empty()) return;
    static_assert(sizeof(PixelRect) == 4 * sizeof(int), "rectangles go to the page as four ints each");
    duskfall_view_present(pixels_.data(), width_, height_, reinterpret_cast<const int*>(presented_.data()),
                          int(presented_.size()));
}

bool WebView::takeRepaintRequest() {
    const bool asked = repaint_;
    repaint_ = false;
    return asked;
}

bool WebView::isInBackground() const {
    return duskfall_view_hidden() != 0;
}

void WebView::queuePointer(int phase, int id, float frameX, float frameY) {
    Queued q{Queued::Kind::POINTER, {}, {}, {}};
    // The page's numbers follow the order of the enum: 0 DOWN, 1 MOVE, 2 UP, 3 CANCEL. Others are
    // clamped, so 7 counts as CANCEL; reordering Phase would change what the page's numbers mean.
    q.pointer.phase = PointerEvent::Phase(std::clamp(phase, 0, 3));
    q.pointer.id = id;
    q.pointer.location = frameToDesign(Vec2(frameX, frameY));
    queue_.push_back(q);
}

void WebView::queueKey(const std::string& name, bool down) {
    Queued q{Queued::Kind::KEY, {}, {}, {}};
    q.key.kind = down ? InputEvent::Kind::KEY_DOWN : InputEvent::Kind::KEY_UP;
    q.key.key = name;
    queue_.push_back(q);
}

void WebView::queueController(int kind, int pad, int index, float value) {
    Queued q{Queued::Kind::CONTROLLER, {}, {}, {}};
    q.controller.kind = kind == 0 ? ControllerEvent::Kind::BUTTON : ControllerEvent::Kind::AXIS;
    q.controller.pad = pad;
    q.controller.index = index;
    q.controller.value = value;
    queue_.push_back(q);
}

void WebView::handlePointer(const PointerEvent& pointer) {
    if (pointerSink_) pointerSink_(pointer);
    // The engine follows one touch: the first finger down, until it lifts.
    using Phase = PointerEvent::Phase;
    // With finger 3 down, finger 5 is ignored. When 3 lifts, 5 does not take over: its moves still
    // fail the id test, and only a new DOWN starts a touch.
    if (pointer.phase == Phase::DOWN) {
        if (touchPointer_ != -1) return;
        touchPointer_ = pointer.id;
    } else if (pointer.id != touchPointer_) {
        return;
    }
    InputEvent event;
    event.location = pointer.location;
    switch (pointer.phase) {
        case Phase::DOWN:
            event.kind = InputEvent::Kind::TOUCH_DOWN;
            break;
        case Phase::MOVE:
            event.kind = InputEvent::Kind::TOUCH_MOVE;
            break;
        case Phase::UP:
        case Phase::CANCEL:
            // A pointer the browser took away (a system gesture) ends where it was last seen.
            event.kind = InputEvent::Kind::TOUCH_UP;
            if (pointer.phase == Phase::CANCEL) event.location = touchLocation_;
            touchPointer_ = -1;
            break;
    }
    touchLocation_ = event.location;
    if (inputSink_) inputSink_(event);
}

bool WebView::pollEvents() {
    // Polled before the queue is taken, so gamepad changes queued here go out in this same call.
    duskfall_view_poll_gamepads();
    // A sink may make a new view or end this one; it sees a queue of its own.
    std::vector<Queued> events;
    events.swap(queue_);
    for (const Queued& q : events) {
        switch (q.kind) {
            case Queued::Kind::POINTER:
                handlePointer(q.pointer);
                break;
            case Queued::Kind::KEY:
                if (inputSink_) inputSink_(q.key);
                break;
            case Queued::Kind::CONTROLLER:
                if (controllerSink_) controllerSink_(q.controller);
                break;
        }
    }
    // False would end BrowserFrameLoop; this view never asks for that.
    return true;
}

}  // namespace engine

// Called by WebView.js.
extern "C" {

EMSCRIPTEN_KEEPALIVE void duskfall_view_pointer(int phase, int id, float x, float y) {
    if (engine::gView) engine::gView->queuePointer(phase, id, x, y);
}

EMSCRIPTEN_KEEPALIVE void duskfall_view_key(const char* name, int down) {
    // A null name must not reach the std::string parameter, and an empty one names no key.
    if (engine::gView && name && *name) engine::gView->queueKey(name, down != 0);
}

EMSCRIPTEN_KEEPALIVE void duskfall_view_controller(int kind, int pad, int index, float value) {
    if (engine::gView) engine::gView->queueController(kind, pad, index, value);
}

EMSCRIPTEN_KEEPALIVE void duskfall_view_repaint() {
    if (engine::gView) engine::gView->queueRepaint();
}

}  // extern "C"
