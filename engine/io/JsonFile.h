#pragma once

#include <filesystem>
#include <nlohmann/json.hpp>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace engine {

using Json = nlohmann::json;

// Deeper documents are refused: the scene builder, the scenario runner and the JSON library
// itself walk a document by recursion, and no file of the game comes near this.
constexpr int kMaxJsonDepth = 100;
// Longer paths are refused before the file system is asked, which would throw on them.
constexpr std::size_t kMaxPathLength = 1024;

// Reads a JSON text file that may hold // and /* */ comments. On failure returns nothing and puts
// one line naming the file and the problem (with line and column where there is one) into
// `error`: a syntax error, a number out of range, nesting past kMaxJsonDepth.
std::optional<Json> readJsonFile(const std::filesystem::path& file, std::string& error);
std::optional<Json> parseJsonText(const std::string& text, const std::string& fileName,
                                  std::string& error);

// Whole numbers by range: converting a fractional or huge JSON number to an integer type is
// undefined, so every integer read of a file goes through these. asInt gives nothing for 2.5,
// 1e30 or a word; wholeNumber throws std::invalid_argument naming what it got.
std::optional<int> asInt(const Json& j);
long long wholeNumber(const Json& j);

// "a string", "a whole number", ...: what a value is, for error lines.
std::string jsonKindOf(const Json& j);

// Typed reads of one member of an object, for settings and data files. A member of another type
// gives false and a line naming the key in `error`; an absent member (or a non-object) leaves
// `out` as it is. Numbers must be finite.
bool readMember(const Json& object, std::string_view key, std::string& out, std::string& error);
bool readMember(const Json& object, std::string_view key, bool& out, std::string& error);
bool readMember(const Json& object, std::string_view key, double& out, std::string& error);
bool readMember(const Json& object, std::string_view key, long long& out, std::string& error);
bool readMember(const Json& object, std::string_view key, int& out, std::string& error);
bool readMember(const Json& object, std::string_view key, std::vector<std::string>& out,
                std::string& error);

}  // namespace engine
