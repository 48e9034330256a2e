// duskfall-plist to-json FILE | from-json FILE: prints a property list as JSON, or JSON as a
// property list. FILE may be "-" for standard input. A malformed input is reported with the
// file and line and exits with status 1; wrong usage exits with status 2.
#include <cstdio>
#include <fstream>
#include <iostream>
#include <iterator>
#include <nlohmann/json.hpp>
#include <sstream>
#include <string>

#include "engine/files/DataValue.h"
#include "engine/files/DataValueJson.h"
#include "engine/files/Plist.h"

using engine::DataList;
using engine::DataMap;
using engine::DataValue;
using nlohmann::json;

namespace {

struct Failure {
    std::string message;
};

bool readInput(const std::string& file, std::string* out) {
    if (file == "-") {
        out->assign(std::istreambuf_iterator<char>(std::cin), std::istreambuf_iterator<char>());
        return !std::cin.bad();
    }
    std::ifstream in(file, std::ios::binary);
    if (!in) return false;
    out->assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
    return !in.bad();
}

DataValue fromJson(const json& value, const std::string& where) {
    switch (value.type()) {
        case json::value_t::boolean:
            return value.get<bool>();
        case json::value_t::number_integer:
            return value.get<int64_t>();
        case json::value_t::number_unsigned: {
            uint64_t u = value.get<uint64_t>();
            if (u > uint64_t(INT64_MAX)) throw Failure{"the integer at " + where + " does not fit 64 bits"};
            return static_cast<int64_t>(u);
        }
        case json::value_t::number_float:
            return value.get<double>();
        case json::value_t::string:
            return value.get<std::string>();
        case json::value_t::array: {
            DataList list;
            for (size_t i = 0; i < value.size(); ++i)
                list.push_back(fromJson(value[i], where + "[" + std::to_string(i) + "]"));
            return list;
        }
        case json::value_t::object: {
            DataMap map;
            for (const auto& [key, item] : value.items()) map[key] = fromJson(item, where + "." + key);
            return map;
        }
        default:
            throw Failure{"the null at " + where + " has no property-list form"};
    }
}

int toJsonCommand(const std::string& file, const std::string& text) {
    DataValue value;
    engine::PlistError error;
    if (!engine::Plist::parse(text, &value, &error)) {
        std::cerr << file << ":" << error.line << ": " << error.message << "\n";
        return 1;
    }
    // Strings that are not UTF-8 cannot be JSON; they show with U+FFFD in their place.
    std::cout << engine::toJson(
                     value,
                     [](const DataValue& real, const std::string& where) {
                         throw Failure{"the real " + real.asString() + " at " + where + " has no JSON form"};
                     })
                     .dump(2, ' ', false, json::error_handler_t::replace)
              << "\n";
    return 0;
}

int fromJsonCommand(const std::string& file, const std::string& text) {
    // The same bound as the reader's, so that whatever this writes can be read again.
    auto depthCheck = [](int depth, json::parse_event_t, json&) {
        if (depth > engine::Plist::kMaxDepth)
            throw Failure{"nesting deeper than " + std::to_string(engine::Plist::kMaxDepth) + " levels"};
        return true;
    };
    json value;
    try {
        value = json::parse(text, depthCheck);
    } catch (const json::parse_error& e) {
        // The library's message names the line and column.
        std::cerr << file << ": " << e.what() << "\n";
        return 1;
    }
    std::cout << engine::Plist::serialize(fromJson(value, "$"));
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
    std::string text;
    if (!readInput(file, &text)) {
        std::cerr << file << ": cannot be read\n";
        return 1;
    }
    try {
        return command == "to-json" ? toJsonCommand(file, text) : fromJsonCommand(file, text);
    } catch (const Failure& f) {
        std::cerr << file << ": " << f.message << "\n";
        return 1;
    }
}
