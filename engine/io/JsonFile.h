#pragma once

#include <filesystem>
#include <nlohmann/json.hpp>
#include <optional>
#include <string>

namespace engine {

using Json = nlohmann::json;

// Reads a JSON text file that may hold // and /* */ comments. On failure returns nothing and puts
// a message naming the file, line and column into `error`.
std::optional<Json> readJsonFile(const std::filesystem::path& file, std::string& error);
std::optional<Json> parseJsonText(const std::string& text, const std::string& fileName,
                                  std::string& error);

}  // namespace engine
