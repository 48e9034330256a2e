// Command-line parsing.
#include "app/CommandLine.h"

#include <cstdlib>

namespace {

// Takes decimal digits only. The loop over the characters matters because strtoull by itself skips
// leading spaces and accepts a sign, turning "-1" into a huge number. *out is written only on
// success.
bool parseCount(const std::string& text, unsigned long long max, unsigned long long* out) {
    // The largest 64-bit value has 20 digits. A 20-digit number beyond it makes strtoull return
    // the maximum, which the check against max then refuses for the limits used in this file.
    if (text.empty() || text.size() > 20) return false;
    for (char c : text)
        if (c < '0' || c > '9') return false;
    unsigned long long v = std::strtoull(text.c_str(), nullptr, 10);
    if (v > max) return false;
    *out = v;
    return true;
}

// Splits at the first x of either case: "960x540" gives 960 and 540, while "1x2x3" fails because
// "2x3" is not all digits, and "x540" because the width is empty. Both sides are written together
// or not at all.
bool parseSize(const std::string& text, int* w, int* h) {
    size_t x = text.find_first_of("xX");
    if (x == std::string::npos) return false;
    unsigned long long a = 0, b = 0;
    // 16384 is beyond any display and keeps an offscreen surface within memory.
    if (!parseCount(text.substr(0, x), 16384, &a) || !parseCount(text.substr(x + 1), 16384, &b)) return false;
    // parseCount has only an upper limit, so a zero side is refused here.
    if (a == 0 || b == 0) return false;
    *w = int(a);
    *h = int(b);
    return true;
}

}  // namespace

// This text is kept by hand apart from parse(), so a new or changed option has to be edited in
// both.
std::string CommandLine::usage() {
    return "usage: duskfall [--assets DIR] [--save-dir DIR] [--headless] [--frames N] [--size WxH] [--seed "
           "N]\n"
           "                [--replay FILE] [--output-dir DIR] [--record FILE] [--screenshot FILE]\n"
           "                [--dump FILE|-] [--language en|zh] [--watch] [--help]\n"
           "  --assets DIR       the game data (default: assets/ here or beside the program)\n"
           "  --save-dir DIR     where the save files live (default: $XDG_DATA_HOME/duskfall/)\n"
           "  --headless         no window and no sound; fixed 1/60 s frames as fast as possible\n"
           "  --frames N         stop after N frames (headless default: the replay's length, else 1)\n"
           "  --size WxH         window or offscreen frame size in pixels (default 960x540)\n"
           "  --seed N           fix the random generator for a reproducible run\n"
           "  --replay FILE      play input from a file of lines FRAME ACTION ARGS\n"
           "  --output-dir DIR   the folder a replay's screenshots and dumps go in (default: here)\n"
           "  --record FILE      write this run's input as a replay file\n"
           "  --screenshot FILE  write a PNG of the last frame\n"
           "  --dump FILE|-      write the game state as JSON at the end (- for stdout)\n"
           "  --language en|zh   store the language choice before the game starts\n"
           "  --watch            reload the story's data when it changes on disk (and on Ctrl+R)\n"
           "  --help             show this text\n";
}

// Starts from default values and applies the options left to right, so a repeated option keeps its
// last value. The first bad one stops the parse with *error set, and *out keeps what was read
// before it. The program name must not be in args: it would be refused as an unknown option.
bool CommandLine::parse(const std::vector<std::string>& args, CommandLine* out, std::string* error) {
    *out = CommandLine();
    for (size_t i = 0; i < args.size(); ++i) {
        std::string name = args[i];
        std::string value;
        bool inlineValue = false;
        if (name.rfind("--", 0) == 0) {
            // Only the first = splits, so "--dump=a=b" has the value "a=b".
            size_t eq = name.find('=');
            if (eq != std::string::npos) {
                value = name.substr(eq + 1);
                name = name.substr(0, eq);
                inlineValue = true;
            }
        }
        // Takes the text after = if there was one, else the next argument as it stands, which lets
        // "--dump -" through. Advancing i here, captured by reference, keeps the loop from reading
        // the value as an option.
        auto takeValue = [&](std::string* into) {
            if (inlineValue) {
                *into = value;
            } else if (i + 1 < args.size()) {
                *into = args[++i];
            } else {
                *error = name + " needs a value";
                return false;
            }
            // Catches both "--assets=" and an empty next argument.
            if (into->empty()) {
                *error = name + " needs a value";
                return false;
            }
            return true;
        };
        // Refuses "--headless=no", which would otherwise switch the flag on.
        auto noValue = [&]() {
            if (inlineValue) *error = name + " takes no value";
            return !inlineValue;
        };
        std::string v;
        if (name == "--help" || name == "-h") {
            if (!noValue()) return false;
            out->help = true;
        } else if (name == "--headless") {
            if (!noValue()) return false;
            out->headless = true;
        } else if (name == "--watch") {
            if (!noValue()) return false;
            out->watch = true;
        } else if (name == "--assets") {
            if (!takeValue(&out->assets)) return false;
        } else if (name == "--save-dir") {
            if (!takeValue(&out->saveDir)) return false;
        } else if (name == "--replay") {
            if (!takeValue(&out->replay)) return false;
        } else if (name == "--output-dir") {
            if (!takeValue(&out->outputDir)) return false;
        } else if (name == "--record") {
            if (!takeValue(&out->record)) return false;
        } else if (name == "--screenshot") {
            if (!takeValue(&out->screenshot)) return false;
        } else if (name == "--dump") {
            if (!takeValue(&out->dump)) return false;
        } else if (name == "--frames") {
            unsigned long long n = 0;
            if (!takeValue(&v)) return false;
            // The limit is below 2147483647, so the cast to long holds even where long has 32
            // bits.
            if (!parseCount(v, 2000000000ull, &n)) {
                *error = "--frames needs a whole number of frames, not \"" + v + "\"";
                return false;
            }
            out->frames = long(n);
        } else if (name == "--size") {
            if (!takeValue(&v)) return false;
            if (!parseSize(v, &out->width, &out->height)) {
                *error = "--size needs WIDTHxHEIGHT in pixels (1 to 16384), not \"" + v + "\"";
                return false;
            }
        } else if (name == "--seed") {
            unsigned long long n = 0;
            if (!takeValue(&v)) return false;
            // The limit is the largest uint32_t, so the cast below loses nothing.
            if (!parseCount(v, 0xFFFFFFFFull, &n)) {
                *error = "--seed needs a whole number from 0 to 4294967295, not \"" + v + "\"";
                return false;
            }
            // Zero is a valid seed, so a separate flag records that one was given.
            out->seedGiven = true;
            out->seed = uint32_t(n);
        } else if (name == "--language") {
            if (!takeValue(&v)) return false;
            if (v == "en") {
                out->language = 0;
            } else if (v == "zh") {
                out->language = 1;
            } else {
                *error = "--language needs en or zh, not \"" + v + "\"";
                return false;
            }
        } else {
            *error = "unknown option \"" + args[i] + "\"";
            return false;
        }
    }
    return true;
}
