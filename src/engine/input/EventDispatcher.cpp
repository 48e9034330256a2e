// Routing of touches and keys to listeners.
#include "engine/input/EventDispatcher.h"

#include <algorithm>
#include <cassert>
#include <unordered_map>

#include "engine/input/EventListener.h"
#include "engine/input/Touch.h"
#include "engine/scene/Director.h"
#include "engine/scene/Scene.h"

namespace engine {

namespace {
// Holds a reference on each listener of a dispatch, so that handlers may remove listeners
// (their own too) while the dispatch goes on.
template <class T>
class RetainedList {
public:
    // Takes its own copy of the list, so the dispatcher's vectors may change while this one is
    // walked. Each retain here is paired with a release in the destructor.
    explicit RetainedList(std::vector<T*> items) : items_(std::move(items)) {
        for (T* item : items_) item->retain();
    }
    ~RetainedList() {
        for (T* item : items_) item->release();
    }
    // A copy would release the same items a second time.
    RetainedList(const RetainedList&) = delete;
    RetainedList& operator=(const RetainedList&) = delete;
    const std::vector<T*>& items() const { return items_; }

private:
    std::vector<T*> items_;
};

// Dispatch loops ask this right before each call, because an earlier handler may have removed or
// disabled a listener still in the list. A null node means fixed priority, which no node can
// pause.
bool isLive(const EventListener* listener) {
    if (!listener->isRegistered() || !listener->isEnabled()) return false;
    const Node* node = listener->getSceneGraphNode();
    return node == nullptr || node->isRunning();
}
}  // namespace

EventDispatcher::~EventDispatcher() {
    removeAllEventListeners();
}

void EventDispatcher::setEnabled(bool enabled) {
    // touchCancelled() does not look at enabled_, so the claimers still hear the cancel.
    if (!enabled && enabled_ && currentTouch_) touchCancelled();
    enabled_ = enabled;
}

void EventDispatcher::addEventListenerWithSceneGraphPriority(EventListener* listener, Node* node) {
    assert(listener && node && "a scene-graph listener needs a listener and a node");
    assert(!listener->registered_ && "the listener is registered already");
    listener->node_ = node;
    listener->fixedPriority_ = 0;
    listener->registered_ = true;
    // This reference is given back in removeEventListener().
    listener->retain();
    listeners_.push_back(listener);
}

void EventDispatcher::addEventListenerWithFixedPriority(EventListener* listener, int fixedPriority) {
    assert(listener && "addEventListenerWithFixedPriority(null)");
    assert(!listener->registered_ && "the listener is registered already");
    assert(fixedPriority != 0 && "fixed priority 0 is the scene graph's place");
    // The null node is what marks a fixed-priority listener when touches are sorted; the sign of
    // the priority then puts it before or after the scene graph.
    listener->node_ = nullptr;
    listener->fixedPriority_ = fixedPriority;
    listener->registered_ = true;
    listener->retain();
    listeners_.push_back(listener);
}

// Does nothing for a listener that is not in the list, so removing twice is harmless while the
// caller's pointer is still valid.
void EventDispatcher::removeEventListener(EventListener* listener) {
    auto it = std::find(listeners_.begin(), listeners_.end(), listener);
    if (it == listeners_.end()) return;
    listeners_.erase(it);
    // claimers_ holds no references, so a removed listener must leave it too, or a later move or
    // end would reach a dangling pointer.
    claimers_.erase(std::remove(claimers_.begin(), claimers_.end(), listener), claimers_.end());
    listener->registered_ = false;
    listener->node_ = nullptr;
    // Comes last, since it may destroy the listener.
    listener->release();
}

void EventDispatcher::removeEventListenersForTarget(Node* node) {
    // Collected first, because removeEventListener() erases from listeners_ and would invalidate
    // the loop's iterators.
    std::vector<EventListener*> doomed;
    for (EventListener* listener : listeners_) {
        if (listener->node_ == node) doomed.push_back(listener);
    }
    for (EventListener* listener : doomed) removeEventListener(listener);
}

// Works on a copy for the same reason. A touch in progress is dropped without onTouchCancelled, as
// no claimer is left to hear it.
void EventDispatcher::removeAllEventListeners() {
    std::vector<EventListener*> all = listeners_;
    for (EventListener* listener : all) removeEventListener(listener);
    claimers_.clear();
    if (currentTouch_) {
        currentTouch_->release();
        currentTouch_ = nullptr;
    }
}

// Builds the order in which a new touch is offered: negative fixed priorities ascending, then
// scene-graph listeners from the top down, then positive ones ascending. With fixed priorities 5,
// -1 and -3 the result is -3, -1, the graph, 5.
std::vector<EventListenerTouchOneByOne*> EventDispatcher::touchListenersInPriorityOrder() {
    std::vector<EventListenerTouchOneByOne*> before, graph, after;
    for (EventListener* listener : listeners_) {
        auto* touch = dynamic_cast<EventListenerTouchOneByOne*>(listener);
        if (!touch) continue;
        if (touch->node_) {
            graph.push_back(touch);
        } else if (touch->fixedPriority_ < 0) {
            before.push_back(touch);
        } else {
            after.push_back(touch);
        }
    }
    auto byPriority = [](const EventListener* a, const EventListener* b) {
        return a->fixedPriority_ < b->fixedPriority_;
    };
    // The stable sort keeps listeners of equal priority in the order they were added.
    std::stable_sort(before.begin(), before.end(), byPriority);
    std::stable_sort(after.begin(), after.end(), byPriority);

    // Scene-graph listeners: the node drawn last is asked first. Nodes outside the running
    // scene do not take part.
    std::unordered_map<const Node*, size_t> drawIndex;
    // Without a running scene the index stays empty, and the step below then drops every
    // scene-graph listener.
    if (Scene* scene = Director::getInstance()->getRunningScene()) {
        std::vector<Node*> order;
        scene->collectInDrawOrder(order);
        for (size_t i = 0; i < order.size(); ++i) drawIndex[order[i]] = i;
    }
    // Must come before the sort: its comparator reads drawIndex with [], which would insert index
    // 0 for a missing node.
    graph.erase(std::remove_if(graph.begin(), graph.end(),
                               [&](const EventListener* l) { return drawIndex.count(l->node_) == 0; }),
                graph.end());
    // The larger index goes first, so nodes drawn at 2, 7 and 5 are asked as 7, 5, 2.
    std::stable_sort(graph.begin(), graph.end(), [&](const EventListener* a, const EventListener* b) {
        return drawIndex[a->node_] > drawIndex[b->node_];
    });

    std::vector<EventListenerTouchOneByOne*> all = before;
    all.insert(all.end(), graph.begin(), graph.end());
    all.insert(all.end(), after.begin(), after.end());
    return all;
}

void EventDispatcher::touchBegan(const Vec2& location) {
    if (!enabled_) return;
    if (touchObserver_) touchObserver_();
    if (currentTouch_) touchCancelled();  // one touch at a time: a lost "up" ends the old one
    currentTouch_ = Touch::create(0, location);
    currentTouch_->retain();
    claimers_.clear();
    Touch* touch = currentTouch_;
    // A second reference for this dispatch: a handler that disables the dispatcher cancels the
    // touch and releases the first one, while the loop still passes `touch` on.
    touch->retain();
    Event event;
    RetainedList<EventListenerTouchOneByOne> asked(touchListenersInPriorityOrder());
    for (EventListenerTouchOneByOne* listener : asked.items()) {
        if (!isLive(listener) || !listener->onTouchBegan) continue;
        if (!listener->onTouchBegan(touch, &event)) continue;
        if (!listener->isRegistered()) continue;  // claimed, then removed itself
        claimers_.push_back(listener);
        // Swallowing counts only after a claim; a swallowing listener that returned false lets the
        // touch go on to the next.
        if (listener->isSwallowTouches()) break;
    }
    touch->release();
}

void EventDispatcher::touchMoved(const Vec2& location) {
    if (!currentTouch_) return;
    currentTouch_->moveTo(location);
    if (!enabled_) return;
    Touch* touch = currentTouch_;
    touch->retain();
    Event event;
    // Walks a retained copy, since a handler that removes a listener also changes claimers_.
    RetainedList<EventListenerTouchOneByOne> claimers(claimers_);
    for (EventListenerTouchOneByOne* listener : claimers.items()) {
        // Tests only registration, not isLive(): a claimer disabled in mid-touch still hears the
        // moves and the end of the touch it claimed.
        if (listener->isRegistered() && listener->onTouchMoved) listener->onTouchMoved(touch, &event);
    }
    touch->release();
}

void EventDispatcher::touchEnded(const Vec2& location) {
    if (!currentTouch_) return;
    Touch* touch = currentTouch_;
    // Cleared before any handler runs, so isTouchDown() is already false inside them and a nested
    // cancel finds nothing to do. The local pointer takes over the reference, released at the end.
    currentTouch_ = nullptr;
    touch->moveTo(location);
    RetainedList<EventListenerTouchOneByOne> claimers(claimers_);
    // Emptied after the copy above and before the handlers, so a touch begun from inside one
    // starts its own list.
    claimers_.clear();
    if (enabled_) {
        Event event;
        for (EventListenerTouchOneByOne* listener : claimers.items()) {
            if (listener->isRegistered() && listener->onTouchEnded) listener->onTouchEnded(touch, &event);
        }
    }
    touch->release();
}

void EventDispatcher::touchCancelled() {
    if (!currentTouch_) return;
    Touch* touch = currentTouch_;
    // Detached first, as in touchEnded(), so each touch ends or is cancelled once. The touch keeps
    // its last location.
    currentTouch_ = nullptr;
    RetainedList<EventListenerTouchOneByOne> claimers(claimers_);
    claimers_.clear();
    Event event;
    for (EventListenerTouchOneByOne* listener : claimers.items()) {
        if (listener->isRegistered() && listener->onTouchCancelled) listener->onTouchCancelled(touch, &event);
    }
    touch->release();
}

void EventDispatcher::keyPressed(const std::string& key) {
    dispatchKey(key, &EventListenerKeyboard::onKeyPressed);
}

void EventDispatcher::keyReleased(const std::string& key) {
    dispatchKey(key, &EventListenerKeyboard::onKeyReleased);
}

// The member pointer picks which callback of each listener runs, so presses and releases share one
// path. Listeners are asked in the order they were added; priorities play no part, and none can
// stop the key.
void EventDispatcher::dispatchKey(const std::string& key, KeyHandler EventListenerKeyboard::*handler) {
    if (!enabled_) return;
    // Comparing the member pointer tells the filter whether this is a press. When it returns true,
    // no listener hears the key.
    if (keyFilter_ && keyFilter_(key, handler == &EventListenerKeyboard::onKeyPressed)) return;
    std::vector<EventListenerKeyboard*> keyboards;
    for (EventListener* listener : listeners_) {
        if (auto* k = dynamic_cast<EventListenerKeyboard*>(listener)) keyboards.push_back(k);
    }
    RetainedList<EventListenerKeyboard> asked(keyboards);
    Event event;
    for (EventListenerKeyboard* listener : asked.items()) {
        if (isLive(listener) && listener->*handler) (listener->*handler)(key, &event);
    }
}

}  // namespace engine
