// duskfall-check [ASSETS_DIR]: checks the game's data files and prints one line per broken
// reference, "file: key: problem". Exit status 0 when the data is sound, 1 when anything was
// found, 2 on wrong usage.
#include <iostream>
#include <string>

#include "ContentChecker.h"

int main(int argc, char** argv) {
    if (argc > 2 || (argc == 2 && (std::string(argv[1]) == "-h" || std::string(argv[1]) == "--help"))) {
        std::cerr << "usage: duskfall-check [ASSETS_DIR]   (default: assets)\n";
        return argc > 2 ? 2 : 0;
    }
    std::string dir = argc == 2 ? argv[1] : "assets";
    const auto problems = ContentChecker(dir).run();
    for (const auto& p : problems)
        std::cout << p.file << ": " << (p.key.empty() ? "" : p.key + ": ") << p.message << "\n";
    if (!problems.empty()) {
        std::cout << problems.size() << " problem(s) in " << dir << "\n";
        return 1;
    }
    std::cout << dir << ": no problems found\n";
    return 0;
}
