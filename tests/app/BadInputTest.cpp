// Bad files and flags, each played against the real game binary: the game names the file and the
// problem in one line and exits (or plays on, for a data file) instead of crashing or hanging.

#include <gtest/gtest.h>
#include <sys/wait.h>

#include <array>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <functional>
#include <string>

#include "tests/engine/prefs/ScratchDir.h"

namespace {

namespace fs = std::filesystem;

// Where a bad file goes, and how the game is started on it.
enum class Where {
    Scene,     // assets/scenes/Bad.json of a small asset folder, run through --check-scenes
    Asset,     // any file of that asset folder (its path in `file`), run through --check-scenes
    Settings,  // a settings file of that asset folder, replacing the shipped one
    Data,      // a file in the data folder of a headless start of the real game
    Scenario,  // a scenario file, played headless
    Flags,     // no file: the arguments alone
};

// One row of the table below. The default exit code of 1 fits the asset, scene and scenario rows;
// a bad build list or flag ends with 2, and a bad data file with 0 because the game plays on.
struct BadInput {
    const char* name;  // what is wrong
    Where where;
    // Scene rows leave this empty, as their file is fixed at scenes/Bad.json; rows made of flags
    // alone have no file to name.
    const char* file;  // relative to the folder `where` names
    // A function rather than a string, so the huge inputs (30000 nested objects, 100000 nested
    // arrays) are built only when their own case runs, not for the whole table at program start.
    std::function<std::string()> text;
    // Looked for as a substring of the game's combined stdout and stderr, so it must match word
    // for word but need not be the whole line.
    const char* expected;  // the one clear line, or the telling part of it
    int exitCode = 1;
    // Read only for Where::Flags rows; the other rows get their arguments from argumentsFor().
    std::string flags = {};
};

// Captures the pointer, not the characters, so the argument must outlive the table; the string
// literals passed here do. Each call makes a fresh copy.
std::function<std::string()> text(const char* t) {
    return [t] { return std::string(t); };
}

// Wraps a comma-separated list of objects in a scene. An empty string gives a valid scene with no
// objects, which smallAssetFolder() uses as its placeholder.
std::string sceneWith(const std::string& objects) {
    return R"({ "objects": [ )" + objects + " ] }";
}

std::function<std::string()> scene(const char* objects) {
    return [objects] { return sceneWith(objects); };
}

// Repeats `open` and `close` around one leaf: nested(2, "[", "", "]") gives "[[]]". It loops
// instead of recursing, so a depth of 100000 costs this program no stack.
std::string nested(int depth, const std::string& open, const std::string& leaf,
                   const std::string& close) {
    std::string out;
    for (int i = 0; i < depth; ++i)
        out += open;
    out += leaf;
    for (int i = 0; i < depth; ++i)
        out += close;
    return out;
}

// The test directory macro must expand to a string literal, since it is joined to the text beside
// it at compile time; one of the flag rows below relies on the same joining.
const std::string kRealAssets = PARKBUILDER_TEST_DIR "/../assets";

// A row should hold a single fault, so that the expected text can only come from that one.
// Neighbouring rows often probe different stages: 1e999 does not fit a double and fails in the
// parser, while 1e308 does fit, gets through the parser and is refused later with the object's
// name. The scenario rows that say "from 0 to 2" depend on a build list of three scenes and change
// with it.
const BadInput kBadInputs[] = {
    // Scene files.
    {"number out of range", Where::Scene, "",
     scene(R"({ "name": "A", "position": [1e999, 0, 0] })"),
     "Bad.json: number overflow parsing '1e999'"},
    {"30000 nested children", Where::Scene, "",
     [] {
         // Every round opens an object and its children array, so the text goes far beyond the
         // limit of 100 levels. Brackets and leaf are well formed, which leaves the depth as the
         // only thing to complain about.
         return sceneWith(
             nested(30000, R"({ "name": "A", "children": [ )", R"({ "name": "B" })", " ] }"));
     },
     "Bad.json: nested deeper than 100 levels"},
    {"position of 1e308", Where::Scene, "", scene(R"({ "name": "A", "position": [1e308, 0, 0] })"),
     "object \"A\": the number 1e+308 is too large"},
    {"particle rate of 2e9", Where::Scene, "",
     scene(R"({ "name": "A", "components": [ { "type": "ParticleEmitter", "rate": 2e9 } ] })"),
     "component ParticleEmitter, field \"rate\": must lie between 0 and 100000"},
    {"terrain of a million points a side", Where::Scene, "",
     scene(
         R"({ "name": "A", "components": [ { "type": "TerrainRenderer", "points": 1000000 } ] })"),
     "component TerrainRenderer, field \"points\": must lie between 2 and 1025"},
    {"negative mass", Where::Scene, "",
     scene(R"({ "name": "A", "components": [ { "type": "RigidBody", "mass": -9000 } ] })"),
     "component RigidBody, field \"mass\": must lie between 0 and 10000000"},
    {"negative level time", Where::Scene, "",
     scene(
         R"({ "name": "A", "components": [ { "type": "GamePlayManager", "levelTime": [240, -5] } ] })"),
     "component GamePlayManager, field \"levelTime\": must lie between 1 and 86400"},
    {"prefab path out of the asset folder", Where::Scene, "",
     scene(R"({ "prefab": "../../../../etc/passwd" })"),
     "asset path \"../../../../etc/passwd\" must stay inside the asset folder"},
    {"asset path of 5000 characters", Where::Scene, "",
     [] { return sceneWith(R"({ "prefab": ")" + std::string(5000, 'p') + R"(" })"); },
     "is longer than 255 characters"},
    {"misspelt button method", Where::Scene, "",
     scene(R"({ "name": "A", "components": [ { "type": "Button", "onClick": [
         { "target": "A", "component": "Button", "method": "Clik" } ] } ] })"),
     "Button has no method \"Clik\""},
    {"scene call loading a scene out of the folder", Where::Scene, "",
     scene(R"({ "name": "A", "components": [ { "type": "Loading" }, { "type": "Button", "onClick": [
         { "target": "A", "component": "Loading", "method": "LoadScene", "arg": "../../../../tmp/x" } ] } ] })"),
     "Loading.LoadScene: scene \"../../../../tmp/x\" is not a plain scene name"},
    {"misspelt animation event", Where::Asset, "animations/bad.json",
     text(
         R"({ "name": "bad", "length": 1, "events": [ { "time": 0.5, "method": "PickCemnt" } ] })"),
     "event \"PickCemnt\" is no method of any component"},
    {"material with a word for a number", Where::Asset, "materials/bad.json",
     text(R"({ "shader": "Standard", "tiling": "wide" })"), "materials/bad.json"},
    // Prefab and level files.
    {"prefab with a number out of range", Where::Asset, "prefabs/bad.json",
     text(R"({ "name": "P", "scale": [1, 1, -1e999] })"), "bad.json: number overflow parsing"},
    {"prefab with a string in a vector", Where::Asset, "prefabs/bad.json",
     text(R"({ "name": "P", "scale": [1, "x", 1] })"),
     "object \"P\": expected numbers in the array"},
    {"level with an endless position", Where::Asset, "levels/level99.json",
     text(
         R"({ "name": "Level 99", "children": [ { "name": "Bay", "position": [0, 0, -1e300] } ] })"),
     "object \"Level 99/Bay\": the number -1e+300 is too large"},
    // Settings files.
    {"build list with a number", Where::Settings, "build.json",
     text(R"({ "scenes": [1, "MainMenu", "Gameplay"] })"),
     "build.json: needs a \"scenes\" list of scene names", 2},
    {"build list leaving the scene folder", Where::Settings, "build.json",
     text(R"({ "scenes": ["../../../../tmp/x"] })"),
     "scene \"../../../../tmp/x\" is not a plain scene name", 2},
    {"sound with a word for its length", Where::Asset, "sounds/bad.json",
     text(R"({ "length": "long", "layers": [] })"), "sounds/bad.json"},
    // Data files: the game plays on and says what it dropped.
    {"reminder with a number for a title", Where::Data, "notifications.json",
     text(R"([{"due":"2020-01-01T00:00:00","title":5}])"),
     "skipped a notification (\"title\" must be a string, not a whole number)", 0},
    {"reminder with a word for silent", Where::Data, "notifications.json",
     text(R"([{"due":"2020-01-01T00:00:00","silent":"yes"}])"),
     "skipped a notification (\"silent\" must be true or false, not a string)", 0},
    {"reminders with a number out of range", Where::Data, "notifications.json", text("[1e999]"),
     "notifications.json: number overflow parsing '1e999'", 0},
    // Scenario files.
    {"scenario that is an array", Where::Scenario, "bad.json", text("[1, 2]"),
     "a scenario must be a JSON object"},
    {"scenario that is a string", Where::Scenario, "bad.json", text(R"("steps")"),
     "a scenario must be a JSON object"},
    {"scenario scene index past the build list", Where::Scenario, "bad.json",
     text(R"({ "scene": 99 })"), "\"scene\" must be a scene name or a build index from 0 to 2"},
    {"negative scenario scene index", Where::Scenario, "bad.json", text(R"({ "scene": -1 })"),
     "\"scene\" must be a scene name or a build index from 0 to 2, not -1"},
    {"frame time in words", Where::Scenario, "bad.json",
     text(R"({ "scene": 0, "frameTime": "x" })"),
     "\"frameTime\" must be a number from 0.001 to 0.5"},
    {"frame time of 0", Where::Scenario, "bad.json", text(R"({ "scene": 0, "frameTime": 0 })"),
     "\"frameTime\" must be a number from 0.001 to 0.5, not 0"},
    {"frame time of 1e300", Where::Scenario, "bad.json",
     text(R"({ "scene": 0, "frameTime": 1e300 })"),
     "\"frameTime\" must be a number from 0.001 to 0.5"},
    {"timeout in words", Where::Scenario, "bad.json",
     text(
         R"({ "scene": 0, "steps": [ { "waitFor": { "scene": "Splash" }, "timeout": "soon" } ] })"),
     "step 1: \"timeout\" must be a number from 0 to 3600, not \"soon\""},
    {"hold seconds in words", Where::Scenario, "bad.json",
     text(
         R"({ "scene": 0, "steps": [ { "hold": { "axis": "Gas", "value": 1 }, "seconds": "x" } ] })"),
     "step 1: \"seconds\" must be a number from 0 to 3600, not \"x\""},
    {"date and time as a number", Where::Scenario, "bad.json",
     text(R"({ "scene": 0, "dateTime": 5 })"), "\"dateTime\" must be a string, not a whole number"},
    {"scene folder as a number", Where::Scenario, "bad.json",
     text(R"({ "scene": 0, "sceneFolders": [1] })"), "\"sceneFolders\" must be a list of strings"},
    {"steps as an object", Where::Scenario, "bad.json", text(R"({ "scene": 0, "steps": {} })"),
     "\"steps\" must be an array of steps"},
    {"100000 nested arrays", Where::Scenario, "bad.json",
     [] { return R"({ "scene": 0, "steps": )" + nested(100000, "[", "", "]") + " }"; },
     "bad.json: nested deeper than 100 levels"},
    {"scenario that plays itself", Where::Scenario, "bad.json", text(R"({ "play": "bad.json" })"),
     "\"play\" comes back to bad.json, which is already playing"},
    {"step value of the wrong type", Where::Scenario, "bad.json",
     text(R"({ "scene": 0, "steps": [ { "tilt": [0, "down", 1] } ] })"),
     "step 1 {\"tilt\":[0,\"down\",1]}: a value has the wrong type"},
    // The command line.
    {"frame time nan", Where::Flags, "", text(""),
     "--frame-time: takes seconds from 0.001 to 0.5, not \"nan\"", 2,
     "--headless --frame-time nan"},
    {"frames in words", Where::Flags, "", text(""),
     "--frames: takes a whole number from 0 to 1000000000, not \"abc\"", 2,
     "--headless --frames abc"},
    {"empty data folder", Where::Flags, "", text(""), "--data-dir: the folder name is empty", 2,
     "--headless --data-dir ''"},
    {"data folder that is a file", Where::Flags, "", text(""), "is a file, not a folder", 2,
     "--headless --data-dir " PARKBUILDER_TEST_DIR "/CMakeLists.txt"},
    {"scene out of the scene folder", Where::Flags, "", text(""),
     "--scene: scene \"../../../../tmp/x\" is not a plain scene name", 2,
     "--headless --scene ../../../../tmp/x"},
};

// Makes missing parent folders first, so rows may name folders that do not exist yet, such as
// levels/. An existing file is emptied and rewritten, and a symbolic link is followed, so a link
// to a shipped file has to be removed before calling this. Binary mode keeps the bytes as given.
void write(const fs::path& file, const std::string& text) {
    fs::create_directories(file.parent_path());
    std::ofstream(file, std::ios::binary) << text;
}

// A small asset folder: the shipped settings, a build list of the one bad scene, and links to the
// shipped folders that a bad file does not replace.
fs::path smallAssetFolder(const fs::path& root) {
    const fs::path assets = root / "assets";
    fs::create_directories(assets / "settings");
    // Copied, not linked, because build.json is overwritten just below; through a link that write
    // would land in the shipped settings.
    for (const auto& entry : fs::directory_iterator(kRealAssets + "/settings"))
        fs::copy_file(entry.path(), assets / "settings" / entry.path().filename());
    // With Bad as the only listed scene, the check has no shipped scene to go through.
    write(assets / "settings" / "build.json", R"({ "scenes": ["Bad"] })");
    // A placeholder that keeps the build list valid; argumentsFor() replaces it with the scene its
    // row needs.
    write(assets / "scenes" / "Bad.json", sceneWith(""));
    // The folders themselves are real and only their entries are links, so a bad file can be
    // added, or put in place of one link, without changing the shipped folder.
    for (const char* folder : {"materials", "textures", "animations", "sounds", "prefabs"}) {
        fs::create_directories(assets / folder);
        for (const auto& entry : fs::directory_iterator(kRealAssets + "/" + folder))
            fs::create_symlink(entry.path(), assets / folder / entry.path().filename());
    }
    return assets;
}

struct GameRun {
    // Stays at -1 when the process did not exit normally, a value no row expects.
    int exitCode = -1;
    bool signalled = false;
    std::string output;
};

// Runs the game through the shell and collects all it prints. The arguments are pasted in
// unquoted, which is what lets a row pass an empty argument as ''; it also means that paths put
// into them must not hold spaces. The dummy audio and offscreen video drivers let it run on a
// machine without sound or display.
GameRun runGame(const std::string& arguments) {
    // A hang shows as the timeout's own exit code.
    const std::string command = "SDL_AUDIODRIVER=dummy SDL_VIDEODRIVER=offscreen timeout 120 " +
                                std::string(PARKBUILDER_BINARY) + " " + arguments + " 2>&1";
    GameRun run;
    FILE* pipe = ::popen(command.c_str(), "r");
    std::array<char, 4096> buffer{};
    std::size_t got = 0;
    // Reads until the pipe closes, before pclose() waits for the child: a game that prints more
    // than the pipe can hold would otherwise block on its output and never end. Only the bytes
    // really read are appended, as a read may return less than a full buffer.
    while ((got = std::fread(buffer.data(), 1, buffer.size(), pipe)) > 0)
        run.output.append(buffer.data(), got);
    // This is a wait status, not an exit code, so it has to be taken apart with the macros below.
    const int status = ::pclose(pipe);
    // If the shell reports a crash as an ordinary code of 128 plus the signal number, such as 139
    // for signal 11, this stays false; the exit code comparison in the test then fails instead,
    // since rows expect 0, 1 or 2.
    run.signalled = !WIFEXITED(status);
    run.exitCode = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    return run;
}

// Lays out the files for one row under `root` and returns the arguments that make the game meet
// them. `root` should be fresh for each row, because the links in the small asset folder cannot be
// created twice.
std::string argumentsFor(const BadInput& bad, const fs::path& root) {
    switch (bad.where) {
        case Where::Scene:
            // smallAssetFolder() has to run first: it writes its own placeholder to the same path,
            // which this text then replaces.
            write(smallAssetFolder(root) / "scenes" / "Bad.json", bad.text());
            return "--check-scenes --assets " + (root / "assets").string();
        case Where::Asset:
        case Where::Settings: {
            const fs::path assets = smallAssetFolder(root);
            // Asset rows carry their folder in `file`, so the middle part is empty and adds
            // nothing: "prefabs/bad.json" ends up as assets/prefabs/bad.json. Settings rows give
            // the bare name.
            const fs::path file =
                assets / (bad.where == Where::Settings ? "settings" : "") / bad.file;
            // Should the row name a shipped file, the path is a link to it, and writing without
            // removing it would change the shipped file. Removing a path that does not exist is no
            // error.
            fs::remove(file);
            write(file, bad.text());
            // A scene that uses the file, so the check loads it.
            const std::string use =
                std::string(bad.file).starts_with("sounds/")
                    ? R"({ "name": "A", "components": [ { "type": "AudioSource", "clip": "sounds/bad" } ] })"
                : std::string(bad.file).starts_with("animations/")
                    ? R"({ "name": "A", "components": [ { "type": "Animation", "clip": "animations/bad" } ] })"
                : std::string(bad.file).starts_with("materials/")
                    ? R"({ "name": "A", "components": [ { "type": "MeshRenderer", "material": "materials/bad" } ] })"
                    : "";
            // For prefab, level and settings rows `use` is empty and so is the scene; these rows
            // count on the check reaching their file without a scene that mentions it.
            write(assets / "scenes" / "Bad.json", sceneWith(use));
            return "--check-scenes --assets " + assets.string();
        }
        case Where::Data:
            write(root / "data" / bad.file, bad.text());
            // Reminders are read at a start with a screen; the offscreen driver gives one.
            return "--scene MainMenu --frames 30 --data-dir " + (root / "data").string();
        case Where::Scenario:
            // The file name matters to the scenario that plays itself: its text names bad.json,
            // the very name it is stored under.
            write(root / bad.file, bad.text());
            return "--headless --scenario " + (root / bad.file).string();
        case Where::Flags:
            return bad.flags;
    }
    // Every enumerator returns above, so this is reached only by a value outside the enum; it
    // gives the function a result on that path too.
    return {};
}

// GoogleTest finds this by argument-dependent lookup when it prints a parameter, so it must stay
// in the same namespace as BadInput. Without it a failure would show the row as raw bytes.
void PrintTo(const BadInput& bad, std::ostream* out) {
    *out << bad.name;
}

class BadInputTest : public ::testing::TestWithParam<BadInput> {};

TEST_P(BadInputTest, OneClearLineAndNoCrash) {
    const BadInput& bad = GetParam();
    // A new folder for each case, so no case sees the files or saved data of another.
    engine::testing::ScratchDir root;
    const GameRun run = runGame(argumentsFor(bad, root.path()));
    EXPECT_FALSE(run.signalled) << run.output;
    // 124 is what `timeout` returns when the limit of 120 seconds runs out. The next check would
    // fail as well, but this one says why.
    EXPECT_NE(run.exitCode, 124) << "the game hung:\n" << run.output;
    EXPECT_EQ(run.exitCode, bad.exitCode) << run.output;
    EXPECT_NE(run.output.find(bad.expected), std::string::npos)
        << "expected the line \"" << bad.expected << "\" in:\n"
        << run.output.substr(0, 4000);
}

// Test names may hold only letters, digits and underscores, so "position of 1e308" becomes
// "position_of_1e308". They must also be unique: two rows whose names differ only in punctuation
// would clash.
std::string caseName(const ::testing::TestParamInfo<BadInput>& info) {
    std::string name;
    // The cast is needed because isalnum() is undefined for negative values, which a plain char
    // can hold.
    for (const char* c = info.param.name; *c; ++c)
        name += std::isalnum(static_cast<unsigned char>(*c)) ? *c : '_';
    return name;
}

INSTANTIATE_TEST_SUITE_P(Files, BadInputTest, ::testing::ValuesIn(kBadInputs), caseName);

}  // namespace
