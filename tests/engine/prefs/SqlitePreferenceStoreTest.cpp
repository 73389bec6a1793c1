/*
 * Tests the store on disk where files and processes go wrong: a writer killed in mid-run, damaged
 * or foreign files, folders that cannot be used or written, and a disk that is full. Tests prepare
 * a scratch folder, open a store on it, and then look at the values, the error lines in the log
 * and the bytes left behind. Cases that need a kill, a file-size limit or fewer rights run in a
 * forked child, so the test process itself keeps its limits and rights. The child reports through
 * a pipe or its exit code, since assertions made there would not reach the parent.
 */
#include <gtest/gtest.h>
#include <signal.h>
#include <sqlite3.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <fstream>
#include <functional>
#include <iterator>
#include <map>
#include <random>
#include <string>
#include <vector>

#include "engine/core/Log.h"
#include "engine/prefs/SqlitePreferenceStore.h"
#include "tests/engine/prefs/ScratchDir.h"

namespace engine {
namespace {

namespace fs = std::filesystem;
using testing::ScratchDir;

// A file that does not exist reads as an empty text. The checks on leftover logs rely on this, as
// many cases have no log.
std::string readFile(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// Replaces the whole file; the stream is closed on return, so the bytes are there for the next
// reader.
void writeFile(const fs::path& path, const std::string& bytes) {
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out << bytes;
}

// The fixed seed gives the same bytes for the same size each time, so a test can call this again
// to compare instead of keeping a copy.
std::string garbage(std::size_t size) {
    std::mt19937 random(1234);
    std::string bytes(size, '\0');
    for (char& byte : bytes)
        byte = static_cast<char>(random());
    return bytes;
}

// The log is shared by the whole process. Callers note Log::lineCount() before the step they watch
// and pass it here, so earlier errors are not counted.
std::vector<std::string> errorsSince(std::size_t firstLine) {
    std::vector<std::string> errors;
    auto lines = Log::lines();
    for (std::size_t i = firstLine; i < lines.size(); ++i) {
        if (lines[i].level == LogLevel::Error)
            errors.push_back(lines[i].text);
    }
    return errors;
}

bool mentions(const std::string& text, std::string_view words) {
    return text.find(words) != std::string::npos;
}

bool mentionsPath(const std::string& text, const fs::path& path) {
    return mentions(text, path.native());
}

// What a query on the file returns, read with a connection of the test's own.
std::string queryText(const fs::path& file, const char* sql) {
    // Opened without the create flag, so a missing file gives an empty result instead of a new
    // database. Only the first column of the first row is returned.
    sqlite3* db = nullptr;
    sqlite3_open_v2(file.c_str(), &db, SQLITE_OPEN_READWRITE, nullptr);
    sqlite3_stmt* statement = nullptr;
    std::string result;
    if (sqlite3_prepare_v2(db, sql, -1, &statement, nullptr) == SQLITE_OK &&
        sqlite3_step(statement) == SQLITE_ROW) {
        result = reinterpret_cast<const char*>(sqlite3_column_text(statement, 0));
    }
    sqlite3_finalize(statement);
    sqlite3_close(db);
    return result;
}

void execute(const fs::path& file, const char* sql) {
    sqlite3* db = nullptr;
    // Unlike queryText this creates the file when it is missing, which is how a foreign database
    // gets made.
    sqlite3_open_v2(file.c_str(), &db, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE, nullptr);
    ASSERT_EQ(sqlite3_exec(db, sql, nullptr, nullptr, nullptr), SQLITE_OK) << sqlite3_errmsg(db);
    sqlite3_close(db);
}

class SqlitePreferenceStoreTest : public ::testing::Test {
  protected:
    fs::path file() const { return dir / "prefs.db"; }

    ScratchDir dir;
    // Set when the fixture is built, before the test opens any store, so errors of earlier tests
    // stay out.
    std::size_t firstLogLine = Log::lineCount();
};

TEST_F(SqlitePreferenceStoreTest, CreatesItsFolderAndKeepsOneWriteAheadLoggedFile) {
    // Neither of the two folder levels exists yet, so the store has to create both.
    fs::path folder = dir / "data" / "animal-park-builder";
    {
        SqlitePreferenceStore store(folder);
        EXPECT_TRUE(store.isPersistent());
        EXPECT_EQ(store.file(), folder / "prefs.db");
        store.setInt("LevelNo", 4);
    }
    EXPECT_TRUE(fs::is_regular_file(folder / "prefs.db"));
    // The store is closed by now. Write-ahead logging is recorded in the file itself, so a new
    // connection still sees it.
    EXPECT_EQ(queryText(folder / "prefs.db", "PRAGMA journal_mode"), "wal");
    EXPECT_EQ(queryText(folder / "prefs.db", "SELECT value FROM prefs WHERE key = 'LevelNo'"), "4");
    EXPECT_TRUE(errorsSince(firstLogLine).empty());
}

// The writer reports each write only after the store returned from it, so everything reported
// was acknowledged to the game; a SIGKILL anywhere after that must not take it back.
TEST_F(SqlitePreferenceStoreTest, KilledWriterLosesNoAcknowledgedWrite) {
    constexpr int kAcknowledgedBeforeKill = 400;
    int pipeEnds[2];
    ASSERT_EQ(::pipe(pipeEnds), 0);
    // Forked before the parent opens a store, because an SQLite connection must not be carried
    // across a fork.
    pid_t writer = ::fork();
    ASSERT_NE(writer, -1);
    // The child leaves only through _exit or the kill, so it never runs the test framework's or
    // the fixture's cleanup. Each exit code marks another reason for stopping early.
    if (writer == 0) {
        ::close(pipeEnds[0]);
        SqlitePreferenceStore store(dir.path());
        if (!store.isPersistent())
            ::_exit(2);
        for (int i = 0;; ++i) {
            std::size_t logLines = Log::lineCount();
            std::string key = "key-" + std::to_string(i);
            // Takes turns between the three types: key-0 is an int, key-1 a float, key-2 a text,
            // key-3 an int again.
            switch (i % 3) {
                case 0:
                    store.setInt(key, i);
                    break;
                case 1:
                    store.setFloat(key, static_cast<float>(i) + 0.25f);
                    break;
                default:
                    store.setString(key, "value-" + std::to_string(i));
            }
            // One key is also overwritten in each round, so the test covers replaced values as
            // well as new ones.
            store.setInt("LevelNo", i);
            if (!errorsSince(logLines).empty())
                ::_exit(3);
            // Sent only after both writes of the round have returned without a logged error. That
            // makes i the proof that round i is complete.
            if (::write(pipeEnds[1], &i, sizeof i) != sizeof i)
                ::_exit(4);
        }
    }
    ::close(pipeEnds[1]);
    int acknowledged = -1;
    int next = 0;
    // The parent has closed its own write end, so read returns 0 once the writer is gone and the
    // loop cannot hang. Numbers arrive in order from 0, so it stops at exactly 400.
    while (acknowledged<kAcknowledgedBeforeKill&& ::read(pipeEnds[0], &next, sizeof next)> 0) {
        acknowledged = next;
    }
    ASSERT_EQ(acknowledged, kAcknowledgedBeforeKill) << "the writer stopped on its own";
    ::kill(writer, SIGKILL);
    int status = 0;
    ::waitpid(writer, &status, 0);
    // Proves that the signal ended the writer; one that had left by itself would have had the
    // chance to close its store.
    ASSERT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == SIGKILL);
    // The pipe keeps what was sent before the kill. Rounds reported after number 400 count as
    // acknowledged too, so they are read before the check.
    while (::read(pipeEnds[0], &next, sizeof next) == sizeof next)
        acknowledged = next;
    ::close(pipeEnds[0]);

    // SQLite removes the log when the last connection closes properly, so a log still lying there
    // shows that it was not closed. += adds to the file name, where / would start a new path
    // element.
    ASSERT_TRUE(fs::exists(fs::path(file()) += "-wal")) << "the writer was not cut off mid-run";
    std::size_t reopenLine = Log::lineCount();
    SqlitePreferenceStore store(dir.path());
    ASSERT_TRUE(store.isPersistent());
    EXPECT_TRUE(errorsSince(reopenLine).empty());
    for (int i = 0; i <= acknowledged; ++i) {
        std::string key = "key-" + std::to_string(i);
        SCOPED_TRACE(key);
        switch (i % 3) {
            case 0:
                EXPECT_EQ(store.getInt(key, -1), i);
                break;
            case 1:
                // Comparing floats exactly is fine here: a quarter added to a whole number this
                // small has an exact float value.
                EXPECT_EQ(store.getFloat(key, -1.f), static_cast<float>(i) + 0.25f);
                break;
            default:
                EXPECT_EQ(store.getString(key), "value-" + std::to_string(i));
        }
    }
    // The write after the last acknowledged one may or may not have landed, but no older one.
    EXPECT_GE(store.getInt("LevelNo"), acknowledged);
    // If 412 was the last number reported, the kill may have come before or after round 413 stored
    // its own, so both 412 and 413 are right.
    EXPECT_LE(store.getInt("LevelNo"), acknowledged + 1);
}

// One way to spoil a store. inflict gets the path of a prefs.db that does not exist yet and has to
// create it itself when it needs a sound one first.
struct Damage {
    const char* name;
    std::function<void(const fs::path& file)> inflict;
};

void overwrite(const fs::path& file, std::size_t offset, const std::string& bytes) {
    // Opening for both reading and writing keeps the existing content, where writing alone would
    // empty the file. The file must already exist.
    std::fstream io(file, std::ios::binary | std::ios::in | std::ios::out);
    io.seekp(static_cast<std::streamoff>(offset));
    io << bytes;
}

// A sound store with enough in it to span several pages.
void fillStore(const fs::path& file) {
    // The store picks its own file name inside the folder, so the path passed in must end in
    // prefs.db. It is closed on return, before any damage is done.
    SqlitePreferenceStore store(file.parent_path());
    for (int i = 0; i < 200; ++i)
        store.setString("key-" + std::to_string(i), std::string(300, 'v'));
}

std::vector<Damage> damages() {
    return {
        {"garbage bytes", [](const fs::path& file) { writeFile(file, garbage(8192)); }},
        {"garbage with a leftover log",
         [](const fs::path& file) {
             writeFile(file, garbage(8192));
             writeFile(fs::path(file) += "-wal", garbage(4096));
             writeFile(fs::path(file) += "-shm", garbage(32768));
         }},
        {"short text file", [](const fs::path& file) { writeFile(file, "LevelNo=3\n"); }},
        {"stomped pages",
         [](const fs::path& file) {
             // The bytes from 4116 to 8115 are overwritten. The header at the start of the file
             // stays sound, so the damage shows only to a check that looks further in.
             fillStore(file);
             overwrite(file, 4096 + 20, std::string(4000, '\xff'));
         }},
        {"truncated file",
         [](const fs::path& file) {
             fillStore(file);
             // The start of the file is still valid, but it speaks of content that is no longer
             // there.
             fs::resize_file(file, fs::file_size(file) / 2);
         }},
        {"someone else's database",
         [](const fs::path& file) {
             // A perfectly sound database whose table has the right name and the wrong columns. It
             // must be treated like a damaged one.
             execute(file,
                     "CREATE TABLE prefs (name TEXT, amount INTEGER);"
                     "INSERT INTO prefs VALUES ('LevelNo', 3);");
         }},
    };
}

TEST_F(SqlitePreferenceStoreTest, DamagedFileIsMovedAsideAndAFreshStoreStarts) {
    for (const Damage& damage : damages()) {
        SCOPED_TRACE(damage.name);
        ScratchDir folder;
        fs::path file = folder / "prefs.db";
        damage.inflict(file);
        // Read before the store opens the file, to show later that it was moved without being
        // altered.
        std::string damagedBytes = readFile(file);
        std::string damagedLog = readFile(fs::path(file) += "-wal");
        // Noted after the damage was done, so that only the opening below is counted.
        std::size_t logLine = Log::lineCount();
        {
            SqlitePreferenceStore store(folder.path());
            EXPECT_TRUE(store.isPersistent());
            // Two of the cases had this key before they were damaged. The new store starts empty
            // and does not take over what might still be readable.
            EXPECT_FALSE(store.hasKey("key-0"));
            store.setInt("LevelOpened", 2);
        }
        fs::path aside = folder / "prefs.db.corrupt-1";
        auto errors = errorsSince(logLine);
        // Stops the test if there is no error line, because the checks below read errors[0].
        ASSERT_EQ(errors.size(), 1u);
        EXPECT_TRUE(mentionsPath(errors[0], file)) << errors[0];
        EXPECT_TRUE(mentionsPath(errors[0], aside)) << errors[0];
        EXPECT_TRUE(mentions(errors[0], "damaged")) << errors[0];
        // Compared as a whole: printing a binary file on failure helps nobody.
        EXPECT_TRUE(readFile(aside) == damagedBytes) << "the moved file was changed";
        EXPECT_TRUE(readFile(fs::path(aside) += "-wal") == damagedLog) << "the log was changed";
        // A log left under the old name would be taken for that of the new file, so it has to move
        // along with its database.
        EXPECT_FALSE(fs::exists(fs::path(file) += "-wal"));

        SqlitePreferenceStore reopened(folder.path());
        EXPECT_EQ(reopened.getInt("LevelOpened"), 2);
        // Still only the one error: the fresh file opens without complaint the second time.
        EXPECT_EQ(errorsSince(logLine).size(), 1u);
    }
}

// Number 1 is taken by a database and number 2 by a log alone. Both count as used, so the damaged
// file becomes number 3 and nothing older is overwritten.
TEST_F(SqlitePreferenceStoreTest, EachDamagedFileGetsTheNextFreeName) {
    writeFile(dir / "prefs.db.corrupt-1", "an older damaged store");
    writeFile(dir / "prefs.db.corrupt-2-wal", "the log of another");
    writeFile(file(), garbage(4096));
    SqlitePreferenceStore store(dir.path());
    EXPECT_TRUE(store.isPersistent());
    EXPECT_EQ(readFile(dir / "prefs.db.corrupt-1"), "an older damaged store");
    EXPECT_TRUE(readFile(dir / "prefs.db.corrupt-3") == garbage(4096));
}

struct Unopenable {
    const char* name;
    std::function<fs::path(const ScratchDir& dir)> prepare;  // returns the data folder
};

TEST_F(SqlitePreferenceStoreTest, UnopenableStoreFallsBackToMemory) {
    const Unopenable cases[] = {
        {"folder below a plain file",
         [](const ScratchDir& dir) {
             // No folder can be created below a plain file, so the store has nowhere to put its
             // database.
             writeFile(dir / "taken", "a file where the folder should be");
             return dir / "taken" / "animal-park-builder";
         }},
        {"store file is a folder",
         [](const ScratchDir& dir) {
             // The folder in the place of the database is not empty, so it could not simply be
             // removed either.
             fs::create_directories(dir / "prefs.db" / "inside");
             return dir.path();
         }},
    };
    for (const Unopenable& unopenable : cases) {
        SCOPED_TRACE(unopenable.name);
        ScratchDir scratch;
        fs::path folder = unopenable.prepare(scratch);
        std::size_t logLine = Log::lineCount();
        SqlitePreferenceStore store(folder);
        EXPECT_FALSE(store.isPersistent());
        auto errors = errorsSince(logLine);
        ASSERT_EQ(errors.size(), 1u);
        EXPECT_TRUE(mentionsPath(errors[0], folder)) << errors[0];
        EXPECT_TRUE(mentions(errors[0], "in memory")) << errors[0];
        store.setInt("LevelNo", 5);
        EXPECT_EQ(store.getInt("LevelNo"), 5);
        EXPECT_EQ(errorsSince(logLine).size(), 1u) << "writes in memory are not failures";
        // A store that cannot be opened is not a damaged one, so nothing may be moved aside.
        EXPECT_FALSE(fs::exists(scratch / "prefs.db.corrupt-1"));
    }
}

// Runs the check in a child process, whose file-size limit stands in for a full disk. Returns
// what went wrong there, or an empty text.
std::string inChildWithFileSizeLimit(const std::function<std::string()>& check) {
    int pipeEnds[2];
    if (::pipe(pipeEnds) != 0)
        return "no pipe";
    pid_t child = ::fork();
    if (child == 0) {
        ::close(pipeEnds[0]);
        ::signal(SIGXFSZ, SIG_IGN);  // a write past the limit fails instead of killing the child
        // The check returns its finding as text, which is sent through the pipe. Limits it sets
        // end with the child.
        std::string problem = check();
        if (::write(pipeEnds[1], problem.data(), problem.size()) < 0)
            ::_exit(2);
        ::_exit(0);
    }
    ::close(pipeEnds[1]);
    std::string problem;
    char buffer[256];
    ssize_t got = 0;
    // Reads to the end before waiting for the child. In the other order, a text larger than the
    // pipe can hold would leave both waiting for each other.
    while ((got = ::read(pipeEnds[0], buffer, sizeof buffer)) > 0)
        problem.append(buffer, got);
    ::close(pipeEnds[0]);
    int status = 0;
    ::waitpid(child, &status, 0);
    // A child that crashed may have sent nothing, and an empty text would then pass for success.
    if (!WIFEXITED(status) || WEXITSTATUS(status) != 0)
        problem += " (the child failed)";
    return problem;
}

// Every file in the folder with its bytes, to show that nothing on disk was touched.
std::map<std::string, std::string> folderContents(const fs::path& folder) {
    // Sorted by name, so two snapshots compare equal whatever order the folder is listed in.
    std::map<std::string, std::string> contents;
    for (const auto& entry : fs::directory_iterator(folder))
        contents[entry.path().filename().string()] = readFile(entry.path());
    return contents;
}

// An exit code apart from 0 for success, 1 for a failed check and 3 for rights that could not be
// given up. The parent turns it into the text below, by which the test knows to skip.
constexpr int kFolderOutOfReach = 4;
constexpr const char* kOutOfReach = "out of reach";

// Runs the check in a child process that cannot write to `folder`: its permission bits say so,
// and a child of root gives up root first, since root would write anyway.
std::string inChildThatCannotWrite(const fs::path& folder,
                                   const std::function<std::string()>& check) {
    // Without write permission on the folder no file can be created, renamed or removed in it,
    // which rules out new log files as well. The files then lose their owner's write permission
    // separately.
    fs::permissions(folder,
                    fs::perms::owner_write | fs::perms::group_write | fs::perms::others_write,
                    fs::perm_options::remove);
    for (const auto& entry : fs::directory_iterator(folder))
        fs::permissions(entry.path(), fs::perms::owner_write, fs::perm_options::remove);
    pid_t child = ::fork();
    if (child == 0) {
        // The group has to go first: once the user is no longer root, the process may not change
        // its group.
        if (::geteuid() == 0 && (::setgid(65534) != 0 || ::setuid(65534) != 0))
            ::_exit(3);
        // A root folder that only root may search (a bare build root) leaves nothing to check.
        if (::access(folder.c_str(), R_OK | X_OK) != 0)
            ::_exit(kFolderOutOfReach);
        const std::string problem = check();
        // Only the exit code gets back to the parent, so the details are printed here.
        if (!problem.empty())
            std::fprintf(stderr, "%s\n", problem.c_str());
        ::_exit(problem.empty() ? 0 : 1);
    }
    int status = 0;
    ::waitpid(child, &status, 0);
    // Given back so that the scratch folder can be deleted. The files may stay read-only, since
    // removing them needs write permission on the folder only.
    fs::permissions(folder, fs::perms::owner_write, fs::perm_options::add);
    if (WIFEXITED(status) && WEXITSTATUS(status) == kFolderOutOfReach)
        return kOutOfReach;
    return WIFEXITED(status) && WEXITSTATUS(status) == 0 ? "" : "the check failed in the child";
}

TEST_F(SqlitePreferenceStoreTest, AReadOnlyFolderIsPlayedFromAsItIsAndLeftUntouched) {
    {
        SqlitePreferenceStore store(dir.path());
        store.setInt("LevelOpened", 6);
        store.setString("LastDateTime", "2026-12-23T10:00:00");
    }
    // The folder must be readable by the child that gave up root.
    fs::permissions(dir.path(), fs::perms::others_read | fs::perms::others_exec,
                    fs::perm_options::add);
    fs::permissions(file(), fs::perms::others_read, fs::perm_options::add);
    // Taken after the first store was closed and the permissions were changed, just before the
    // child starts.
    const auto before = folderContents(dir.path());
    const std::string problem = inChildThatCannotWrite(dir.path(), [&]() -> std::string {
        SqlitePreferenceStore store(dir.path());
        if (store.getInt("LevelOpened") != 6 || store.getString("LastDateTime").empty())
            return "the progress on disk was not read";
        if (!store.cannotSave())
            return "a read-only store says it saves";
        // The value on disk stays 6. The 7 lives in memory for this run, and trying again must
        // neither lose it nor claim that it was saved.
        store.setInt("LevelOpened", 7);
        store.retryWrites();
        if (store.getInt("LevelOpened") != 7)
            return "the new value was not kept for the run";
        return store.cannotSave() ? "" : "the write is said to be saved";
    });
    if (problem == kOutOfReach)
        GTEST_SKIP() << "an unprivileged user cannot search the folders above " << dir.path();
    EXPECT_EQ(problem, "");
    EXPECT_EQ(folderContents(dir.path()), before) << "a read-only folder was written to";
}

TEST_F(SqlitePreferenceStoreTest, WritesThatFailedAreSavedOnceTheDiskTakesThem) {
    const std::string problem = inChildWithFileSizeLimit([&]() -> std::string {
        SqlitePreferenceStore store(dir.path());
        store.setInt("LevelOpened", 2);
        // Only the soft limit is lowered, to 1 MiB. The hard one stays open, so the child can
        // raise the limit again below.
        rlimit full{1 << 20, RLIM_INFINITY};
        if (::setrlimit(RLIMIT_FSIZE, &full) != 0)
            return "no file-size limit";
        // 4 MiB cannot fit under the limit of 1 MiB, so this write is bound to fail.
        store.setString("LastDateTime", std::string(4 << 20, 'x'));
        store.setInt("LevelOpened", 3);
        if (!store.cannotSave())
            return "the store says it saved what the full disk refused";
        rlimit room{RLIM_INFINITY, RLIM_INFINITY};
        ::setrlimit(RLIMIT_FSIZE, &room);
        // With the limit lifted, the writes held back must now reach the file.
        store.retryWrites();
        return store.cannotSave() ? "the writes were not tried again" : "";
    });
    EXPECT_EQ(problem, "");
    // Opened in the parent after the child has ended, so these values can only come from the disk.
    SqlitePreferenceStore store(dir.path());
    EXPECT_EQ(store.getInt("LevelOpened"), 3);
    EXPECT_EQ(store.getString("LastDateTime").size(), std::size_t{4 << 20});
    EXPECT_FALSE(store.cannotSave());
}

TEST_F(SqlitePreferenceStoreTest, FailedWriteIsLoggedAndKeptForTheRun) {
    std::string huge(4 << 20, 'h');
    std::string problem = inChildWithFileSizeLimit([&]() -> std::string {
        SqlitePreferenceStore store(dir.path());
        store.setInt("LevelOpened", 6);
        // The hard limit is lowered too, so there is no room again for the rest of the child's
        // life.
        rlimit limit{1 << 20, 1 << 20};
        if (::setrlimit(RLIMIT_FSIZE, &limit) != 0)
            return "no file-size limit";
        std::size_t logLine = Log::lineCount();
        store.setString("LastDateTime", huge);
        auto errors = errorsSince(logLine);
        if (errors.size() != 1)
            return "expected one error, got " + std::to_string(errors.size());
        if (!mentions(errors[0], "\"LastDateTime\"") || !mentionsPath(errors[0], store.file())) {
            return "the error names neither key nor file: " + errors[0];
        }
        // The write failed, but the game must go on reading the value it set.
        if (store.getString("LastDateTime") != huge)
            return "the value was not kept for the run";
        // This fits under the limit. One value that is too large must not keep later ones from
        // being saved.
        store.setInt("LevelNo", 7);
        if (errorsSince(logLine).size() != 1)
            return "a small write failed after the big one";
        return "";
    });
    EXPECT_EQ(problem, "");

    std::size_t reopenLine = Log::lineCount();
    SqlitePreferenceStore store(dir.path());
    EXPECT_TRUE(errorsSince(reopenLine).empty());
    EXPECT_EQ(store.getInt("LevelOpened"), 6);
    EXPECT_EQ(store.getInt("LevelNo"), 7);
    // The refused value was kept only in the child's memory and is gone with it, while the small
    // writes before and after it are on disk. The file itself opened without an error.
    EXPECT_FALSE(store.hasKey("LastDateTime"));
}

}  // namespace
}  // namespace engine
