// The JSON state dump of automated runs: the frame, the running scene, the music and the visible
// controls, plus the sections the game registers (its values, the story state). A section with
// the name of a built-in key replaces it (the game reports its own scene kind as "scene").
#pragma once

#include <functional>
#include <nlohmann/json.hpp>
#include <string>

namespace engine {

class StateDump {
public:
    using Section = std::function<nlohmann::json()>;

    static void setSection(const std::string& name, const Section& section);
    static void removeSection(const std::string& name);
    static nlohmann::json build(unsigned int frame);
    /// Writes the dump to `path`, or to stdout for "-"; false (reported) when it cannot.
    static bool write(const std::string& path, unsigned int frame);
};

}  // namespace engine
