// What a used save slot holds, in one line of the current language: the case, the location, the
// game's date and when it was saved (local time), e.g. "Case 2 · Fang Wine Estate · Oct 9, AM 10
// · saved 2026-12-23 14:05". The title's slots and the save panel show it under each used slot.
#pragma once

#include <ctime>
#include <string>

#include "engine/files/DataValue.h"

namespace engine {
class Menu;
}  // namespace engine

class SlotSummary {
public:
    /// "" for an empty slot or one that cannot be read (nothing is moved or written).
    static std::string describe(int slot);
    /// The line for a slot's values saved at `savedAt`, in `language` (0 or 1).
    static std::string describe(const engine::DataMap& values, std::time_t savedAt, int language);
    /// Puts each used slot's summary in a small line under its item of `menu` (items tagged 1 to
    /// 6), and stacks the items again to make room, centred where they were.
    static void showUnder(engine::Menu* menu, float H);
};
