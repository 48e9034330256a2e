// A slot of a built armature.
#include "engine/skeleton/Slot.h"

#include "engine/skeleton/SkeletonData.h"

namespace engine {

const std::string& Slot::getName() const {
    return data_->name;
}
int Slot::getBoneIndex() const {
    return data_->bone;
}
int Slot::getDisplayCount() const {
    return int(data_->displays.size());
}

}  // namespace engine
