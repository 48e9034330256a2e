// The game's command line. Parsing is kept apart from main() so that its rules can be tested.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

struct CommandLine {
    std::string assets;   // "" = look for the assets beside the program
    std::string saveDir;  // "" = the platform's data directory
    bool headless = false;
    long frames = -1;  // -1 = no limit (headless: the replay's length, else one frame)
    int width = 960, height = 540;
    bool seedGiven = false;
    uint32_t seed = 0;
    std::string replay, record, screenshot, dump;
    std::string outputDir;  // "" = a replay writes its screenshots and dumps in the working directory
    int language = -1;      // -1 keep, 0 English, 1 Simplified Chinese
    bool watch = false;     // reload the story's data as it changes (authors)
    bool help = false;

    /// Accepts "--name value" and "--name=value". False with a reason in `error`.
    static bool parse(const std::vector<std::string>& args, CommandLine* out, std::string* error);
    static std::string usage();
};
