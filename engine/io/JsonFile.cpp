/*
 * Turns text files into JSON documents and reads checked values out of them. readJsonFile turns
 * away an overlong path, a folder or a file that will not open, then hands the whole text to
 * parseJsonText, which parses it under a depth limit. The readMember overloads write to the
 * caller's variable after their checks have passed, so a refused value leaves the old one in
 * place. Most failures come back as false or an empty optional with a line in `error`; asInt gives
 * no text and wholeNumber throws.
 */
#include "engine/io/JsonFile.h"

#include <fmt/format.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <fstream>
#include <sstream>
#include <stdexcept>
#include <system_error>

namespace engine {

namespace {

// The library's texts start with its own error code; keep the readable tail, which names the
// line and column.
std::string readableTail(const std::string& what) {
    const auto bracket = what.find("] ");
    return bracket == std::string::npos ? what : what.substr(bracket + 2);
}

}  // namespace

std::optional<Json> parseJsonText(const std::string& text, const std::string& fileName,
                                  std::string& error) {
    // A document nested past the limit is dropped while it is read, so nothing later walks it
    // deeper than the stack allows.
    bool tooDeep = false;
    // The outermost value has depth 0. Once tooDeep is set it stays set, so whatever is read
    // afterwards is dropped as well, though the parser still runs to the end of the text.
    const Json::parser_callback_t watchDepth = [&tooDeep](int depth, Json::parse_event_t, Json&) {
        if (depth > kMaxJsonDepth)
            tooDeep = true;
        return !tooDeep;
    };
    try {
        // The two flags turn exceptions on, whose text carries the line and column, and let
        // comments through. A syntax error after the depth limit was passed still throws, and is
        // then the problem reported.
        Json doc = Json::parse(text, watchDepth, true, true);
        if (!tooDeep)
            return doc;
        error = fmt::format("{}: nested deeper than {} levels", fileName, kMaxJsonDepth);
    } catch (const Json::exception& e) {
        error = fmt::format("{}: {}", fileName, readableTail(e.what()));
    }
    return std::nullopt;
}

std::optional<Json> readJsonFile(const std::filesystem::path& file, std::string& error) {
    std::error_code ec;
    if (file.native().size() > kMaxPathLength) {
        error = fmt::format("{}...: the path is longer than {} characters",
                            file.native().substr(0, 60), kMaxPathLength);
        return std::nullopt;
    }
    // With `ec` given, a missing file does not throw here; it counts as no folder and fails at the
    // open below.
    if (std::filesystem::is_directory(file, ec)) {
        error = fmt::format("{}: is a folder, not a file", file.string());
        return std::nullopt;
    }
    std::ifstream in(file, std::ios::binary);
    if (!in) {
        error = fmt::format("{}: cannot be opened", file.string());
        return std::nullopt;
    }
    std::stringstream buffer;
    buffer << in.rdbuf();
    return parseJsonText(buffer.str(), file.string(), error);
}

namespace {

template <class T>
bool readTyped(const Json& object, std::string_view key, T& out, std::string& error,
               bool (Json::*isRight)() const noexcept, const char* wanted) {
    if (!object.is_object())
        return true;
    const auto it = object.find(key);
    if (it == object.end())
        return true;
    // The kind is tested before get, which would throw on a mismatch. A null member counts as the
    // wrong kind, not as absent.
    if (!((*it).*isRight)()) {
        error = fmt::format("\"{}\" must be {}, not {}", key, wanted, jsonKindOf(*it));
        return false;
    }
    out = it->template get<T>();
    return true;
}

}  // namespace

std::string jsonKindOf(const Json& j) {
    switch (j.type()) {
        case Json::value_t::null:
            return "null";
        case Json::value_t::boolean:
            return "true/false";
        case Json::value_t::number_integer:
        case Json::value_t::number_unsigned:
            return "a whole number";
        case Json::value_t::number_float:
            return "a number";
        case Json::value_t::string:
            return "a string";
        case Json::value_t::array:
            return "an array";
        default:
            return "an object";
    }
}

bool readMember(const Json& object, std::string_view key, std::string& out, std::string& error) {
    return readTyped(object, key, out, error, &Json::is_string, "a string");
}

bool readMember(const Json& object, std::string_view key, bool& out, std::string& error) {
    return readTyped(object, key, out, error, &Json::is_boolean, "true or false");
}

bool readMember(const Json& object, std::string_view key, double& out, std::string& error) {
    // Works on a copy, so `out` keeps its value when a check fails. For an absent member the copy
    // is the caller's own value, which must be finite too.
    double value = out;
    if (!readTyped(object, key, value, error, &Json::is_number, "a number"))
        return false;
    if (!std::isfinite(value)) {
        error = fmt::format("\"{}\" must be a finite number", key);
        return false;
    }
    out = value;
    return true;
}

bool readMember(const Json& object, std::string_view key, long long& out, std::string& error) {
    if (!object.is_object() || !object.contains(key))
        return true;
    const Json& j = object.at(std::string(key));
    // The parser stores whole numbers without a minus sign as unsigned, so 9223372036854775808
    // arrives intact and has to be refused before the signed conversion, which would make it
    // negative.
    if (!j.is_number_integer() ||
        (j.is_number_unsigned() &&
         j.get<unsigned long long>() > static_cast<unsigned long long>(INT64_MAX))) {
        error = fmt::format("\"{}\" must be a whole number, not {}", key,
                            j.is_number_unsigned() ? "one that large" : jsonKindOf(j));
        return false;
    }
    out = j.get<long long>();
    return true;
}

bool readMember(const Json& object, std::string_view key, int& out, std::string& error) {
    long long value = out;
    if (!readMember(object, key, value, error))
        return false;
    if (value < INT32_MIN || value > INT32_MAX) {
        error = fmt::format("\"{}\" is out of range", key);
        return false;
    }
    out = static_cast<int>(value);
    return true;
}

std::optional<int> asInt(const Json& j) {
    if (!j.is_number_integer())
        return std::nullopt;
    // Tested while still unsigned: 18446744073709551615 would turn into -1 in the conversion below
    // and pass the range check.
    if (j.is_number_unsigned() && j.get<unsigned long long>() > INT32_MAX)
        return std::nullopt;
    const long long value = j.get<long long>();
    if (value < INT32_MIN || value > INT32_MAX)
        return std::nullopt;
    return static_cast<int>(value);
}

long long wholeNumber(const Json& j) {
    const bool fits = j.is_number_integer() &&
                      !(j.is_number_unsigned() && j.get<unsigned long long>() > INT64_MAX);
    if (!fits)
        throw std::invalid_argument("expected a whole number, got " + j.dump());
    return j.get<long long>();
}

bool readMember(const Json& object, std::string_view key, std::vector<std::string>& out,
                std::string& error) {
    if (!object.is_object() || !object.contains(key))
        return true;
    const Json& j = object.at(std::string(key));
    // is_array comes first because iterating a lone string visits that string itself, which would
    // pass. An empty array gives an empty list; one wrong element refuses the whole list.
    const bool allStrings = j.is_array() && std::all_of(j.begin(), j.end(), [](const Json& e) {
                                return e.is_string();
                            });
    if (!allStrings) {
        error = fmt::format("\"{}\" must be a list of strings", key);
        return false;
    }
    out = j.get<std::vector<std::string>>();
    return true;
}

}  // namespace engine
