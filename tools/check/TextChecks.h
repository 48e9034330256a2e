// What players see of a data folder's texts, checked by the game's own code at 960 x 540 with the
// folder's font (fonts/black.ttf): every character of every text the game shows (interface texts,
// scripts, answers, evidence, map tags, names, the manual and the credits) has a glyph in the font,
// and every dialogue line, answer, evidence description and button title fits where it is shown,
// laid out by the game's own widgets (the text box, the question menu, the evidence library, the
// title menu, the map and a story scene's buttons) in each language.
#pragma once

#include <functional>
#include <string>

class TextChecks {
public:
    /// file, key, step (-1 for none), problem.
    using Report = std::function<void(const std::string&, const std::string&, int, const std::string&)>;

    explicit TextChecks(std::string assetsDir);
    /// Both checks in both languages; nothing when the folder has no font (reported elsewhere).
    void run(const Report& report);

private:
    void checkGlyphs(int language, const Report& report);
    void checkFit(int language, const Report& report);

    std::string root_;
};
