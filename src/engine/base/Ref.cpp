// Reference counting of engine objects.
#include "engine/base/Ref.h"

#include "engine/base/AutoreleasePool.h"

namespace engine {

// Counts an object's references from one at construction down to zero, where it deletes itself.
Ref::~Ref() = default;

void Ref::retain() {
    assert(referenceCount_ > 0 && "retain() on an object that is already freed");
    ++referenceCount_;
}

void Ref::release() {
    assert(referenceCount_ > 0 && "release() on an object that is already freed");
    if (--referenceCount_ == 0) delete this;
}

Ref* Ref::autorelease() {
    // The count stays unchanged: the pool's later release() spends the caller's reference, so a
    // new object needs a retain() to outlive the drain.
    AutoreleasePool::getInstance().addObject(this);
    return this;
}

}  // namespace engine
