// Intrusive reference counting for engine objects, with an autorelease pool that the director
// drains after every frame.
#pragma once

#include <cassert>
#include <new>
#include <utility>

namespace engine {

class Ref {
public:
    Ref(const Ref&) = delete;
    Ref& operator=(const Ref&) = delete;
    virtual ~Ref();

    void retain();
    /// Drops one reference; the object is deleted when none is left.
    void release();
    /// Hands one reference to the current autorelease pool, released at the next drain.
    Ref* autorelease();
    unsigned int getReferenceCount() const { return referenceCount_; }

protected:
    Ref() = default;

private:
    unsigned int referenceCount_ = 1;
};

/// A strong reference: retains what it points at and releases it when reset or destroyed.
template <class T>
class RefPtr {
public:
    RefPtr() = default;
    RefPtr(T* p) : p_(p) { if (p_) p_->retain(); }  // NOLINT: implicit by design
    RefPtr(const RefPtr& o) : RefPtr(o.p_) {}
    RefPtr(RefPtr&& o) noexcept : p_(o.p_) { o.p_ = nullptr; }
    ~RefPtr() { if (p_) p_->release(); }
    RefPtr& operator=(const RefPtr& o) { reset(o.p_); return *this; }
    RefPtr& operator=(RefPtr&& o) noexcept { std::swap(p_, o.p_); return *this; }
    RefPtr& operator=(T* p) { reset(p); return *this; }
    void reset(T* p = nullptr) {
        if (p) p->retain();
        if (p_) p_->release();
        p_ = p;
    }
    T* get() const { return p_; }
    T* operator->() const { return p_; }
    T& operator*() const { return *p_; }
    explicit operator bool() const { return p_ != nullptr; }
    operator T*() const { return p_; }  // NOLINT: implicit by design

private:
    T* p_ = nullptr;
};

/// Allocates T, runs its setUp() and autoreleases it; a failed setUp() deletes it and yields null.
template <class T, class... Args>
T* createObject(Args&&... args) {
    T* p = new (std::nothrow) T(std::forward<Args>(args)...);
    if (p && p->setUp()) {
        p->autorelease();
        return p;
    }
    delete p;
    return nullptr;
}

}  // namespace engine

/// Declares the usual `static T* create()` of a class whose second-phase set-up is setUp(), and
/// lets createObject reach a protected constructor.
#define ENGINE_CREATE_FUNC(T)                                             \
    static T* create() { return ::engine::createObject<T>(); }            \
    template <class EngineObject, class... EngineArgs>                     \
    friend EngineObject* ::engine::createObject(EngineArgs&&... args);
