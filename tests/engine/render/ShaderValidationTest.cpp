/*
 * Writes each shader's vertex and fragment source to a temporary file, once with the GL ES header
 * and once with the desktop one, and runs the external glslangValidator on it. An exit status of 0
 * is a pass; after a failure the tool's saved output is printed with the file name.
 */
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>

#include "engine/render/ShaderSources.h"

using namespace engine;

namespace {

int validate(const std::filesystem::path& file) {
    const std::string command =
        "glslangValidator " + file.string() + " > " + file.string() + ".log 2>&1";
    return std::system(command.c_str());
}

std::string readAll(const std::filesystem::path& file) {
    std::ifstream in(file);
    return {std::istreambuf_iterator<char>(in), {}};
}

}  // namespace

// The phone build compiles the same sources as GL ES 3.0, so every shader must pass both.
TEST(Shaders, EveryShaderValidatesAsGlEs300AndDesktop330) {
    ASSERT_EQ(std::system("glslangValidator --version > /dev/null 2>&1"), 0)
        << "glslangValidator (glslang-tools) is needed";
    const auto dir = std::filesystem::path(::testing::TempDir()) / "shaders";
    std::filesystem::create_directories(dir);
    for (const auto& s : ShaderSources::all()) {
        for (bool es : {true, false}) {
            for (auto [stage, body] :
                 {std::pair{".vert", &s.vertex}, std::pair{".frag", &s.fragment}}) {
                const auto file = dir / (s.name + (es ? "_es" : "_gl") + stage);
                // The unnamed stream closes at the end of this statement, so the whole source is
                // on disk before the validator opens it.
                std::ofstream(file) << ShaderSources::withVersion(*body, es);
                EXPECT_EQ(validate(file), 0) << file << "\n" << readAll(file.string() + ".log");
            }
        }
    }
}
