// A slot of a built armature: which of its displays it shows now. Animations key the index;
// an index set from code stays until an animation reaches a key of that slot.
#pragma once

#include <string>

namespace engine {

struct SlotData;

class Slot {
public:
    explicit Slot(const SlotData* data, int displayIndex) : data_(data), displayIndex_(displayIndex) {}
    const std::string& getName() const;
    int getBoneIndex() const;
    int getDisplayCount() const;
    int getDisplayIndex() const { return displayIndex_; }
    /// -1 or an index past the displays shows nothing.
    void setDisplayIndex(int index) { displayIndex_ = index; }
    const SlotData* getData() const { return data_; }

private:
    const SlotData* data_;
    int displayIndex_;
};

}  // namespace engine
