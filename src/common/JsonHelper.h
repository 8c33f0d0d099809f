// Reads and writes arrays of plain records wrapped in an object with one member, "Items":
// {"Items":[...]}. The record type needs to_json / from_json for the JSON library.
#pragma once

#include <nlohmann/json.hpp>
#include <string>
#include <vector>

namespace Common {

class JsonHelper {
public:
    template <class T> struct Wrapper { std::vector<T> Items; };

    template <class T> static std::string ToJson(const std::vector<T>& array) {
        return ToJson(array, false);
    }
    // With prettyPrint the text is indented.
    template <class T> static std::string ToJson(const std::vector<T>& array, bool prettyPrint) {
        nlohmann::ordered_json root = nlohmann::ordered_json::object();
        root["Items"] = nlohmann::ordered_json::array();
        for (const T& item : array) {
            root["Items"].push_back(item);
        }
        return root.dump(prettyPrint ? 4 : -1);
    }
    // The "Items" array of such an object; throws nlohmann::json::exception on text that is no
    // JSON, has no "Items" array, or items of the wrong shape.
    template <class T> static std::vector<T> FromJson(const std::string& json) {
        const auto root = nlohmann::ordered_json::parse(json);
        return root.at("Items").template get<std::vector<T>>();
    }
};

} // namespace Common
