// Reading scene and template files into object trees, and copying trees.
#pragma once

#include "platform/engine/object.h"
#include "platform/engine/reflection.h"

#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace platform::detail {

// The whole file, or nullopt when it is no regular file, cannot be read or is too large.
std::optional<std::string> read_text_file(const std::filesystem::path& file);
// Reads and parses a JSON file; throws DataError naming `display_name` (and line:column for
// a syntax error, a number out of range or too deep a nesting).
Json read_json_file(const std::filesystem::path& file, const std::string& display_name);
// Reads an object file into root objects that are not yet in the world (no callbacks run).
// Throws DataError naming `display_name` and where the problem is.
std::vector<std::shared_ptr<Object>>
read_object_file(World& world, const std::filesystem::path& file, const std::string& display_name);
// A deep copy of `original` outside the world, references into the tree pointing at the copy.
std::shared_ptr<Object> clone_tree(World& world, const Object& original);

} // namespace platform::detail
