#include "engine/io/JsonFile.h"

#include <fmt/format.h>

#include <fstream>
#include <sstream>

namespace engine {

std::optional<Json> parseJsonText(const std::string& text, const std::string& fileName,
                                  std::string& error) {
    try {
        return Json::parse(text, nullptr, true, true);
    } catch (const Json::parse_error& e) {
        std::string what = e.what();
        // The library's text starts with its own error code; keep the readable tail, which
        // names the line and column.
        if (auto pos = what.find("parse error"); pos != std::string::npos)
            what = what.substr(pos);
        error = fmt::format("{}: {}", fileName, what);
        return std::nullopt;
    }
}

std::optional<Json> readJsonFile(const std::filesystem::path& file, std::string& error) {
    std::ifstream in(file, std::ios::binary);
    if (!in) {
        error = fmt::format("{}: cannot be opened", file.string());
        return std::nullopt;
    }
    std::stringstream buffer;
    buffer << in.rdbuf();
    return parseJsonText(buffer.str(), file.string(), error);
}

}  // namespace engine
