// The skeleton ids of every character the game ships, hero looks first.
#pragma once

inline const char* const kShippedCharacters[] = {
    "songshan",  "songshan_coat", "reporter", "xiameng",  "chief",     "vintner",
    "cellarman", "foreman",       "baker",    "editor",   "teamaster", "vendor",
    "architect", "walker_a",      "walker_b", "walker_c", "walker_d"};
