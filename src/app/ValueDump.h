// The "values" section of the state dump: the stored values of the installation and of the
// current save slot as they are in memory, so automated play can follow the story's case
// number, flags and evidence without waiting for the slot file to be written.
#pragma once

#include <nlohmann/json.hpp>

class ValueDump {
public:
    /// Adds the section to every dump from now on.
    static void registerSection();
    /// {"slot": n, "global": {...}, "independent": {...}}.
    static nlohmann::json describe();
};
