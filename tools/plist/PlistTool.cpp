// duskfall-plist to-json FILE | from-json FILE: prints a property list as JSON, or JSON as a
// property list. FILE may be "-" for standard input. Every input the tool cannot take (malformed,
// unreadable, a folder, endless, values a property list or JSON cannot hold) is reported with the
// file, and the line or the place where it can, and exits with status 1; wrong usage exits with
// status 2. What from-json writes, the game's reader reads back as the same values.
#include <iostream>
#include <nlohmann/json.hpp>
#include <string>

#include "engine/files/DataValue.h"
#include "engine/files/DataValueJson.h"
#include "engine/files/Plist.h"
#include "engine/files/WholeFile.h"

using engine::DataValue;

namespace {

struct Failure {
    std::string message;
};

int toJsonCommand(const std::string& file, const std::string& text) {
    DataValue value;
    engine::PlistError error;
    if (!engine::Plist::parse(text, &value, &error)) {
        std::cerr << file << ":" << error.line << ": " << error.message << "\n";
        return 1;
    }
    // The reader takes UTF-8 only, so every string has a JSON form.
    std::cout << engine::toJson(
                     value,
                     [](const DataValue& real, const std::string& where) {
                         throw Failure{"the real " + real.asString() + " at " + where + " has no JSON form"};
                     })
                     .dump(2, ' ', false, nlohmann::json::error_handler_t::replace)
              << "\n";
    return 0;
}

int fromJsonCommand(const std::string& file, const std::string& text) {
    DataValue value;
    std::string error;
    if (!engine::fromJson(text, &value, &error)) {
        std::cerr << file << ": " << error << "\n";
        return 1;
    }
    std::cout << engine::Plist::serialize(value);
    return 0;
}

int usage() {
    std::cerr << "usage: duskfall-plist to-json FILE    print a property list as JSON\n"
                 "       duskfall-plist from-json FILE  print JSON as a property list\n"
                 "FILE may be - for standard input.\n";
    return 2;
}

}  // namespace

int main(int argc, char** argv) {
    if (argc != 3) return usage();
    std::string command = argv[1], file = argv[2];
    if (command != "to-json" && command != "from-json") return usage();
    try {
        std::string text, why;
        if (!engine::readWholeFile(file, &text, &why)) {
            std::cerr << file << ": cannot be read (" << why << ")\n";
            return 1;
        }
        return command == "to-json" ? toJsonCommand(file, text) : fromJsonCommand(file, text);
    } catch (const Failure& f) {
        std::cerr << file << ": " << f.message << "\n";
        return 1;
    } catch (const std::exception& e) {  // out of memory
        std::cerr << file << ": " << e.what() << "\n";
        return 1;
    }
}
