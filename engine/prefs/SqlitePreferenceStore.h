#pragma once

#include <chrono>
#include <filesystem>
#include <memory>
#include <optional>
#include <set>
#include <string>
#include <string_view>

#include "engine/prefs/PreferenceStore.h"

struct sqlite3;
struct sqlite3_stmt;

namespace engine {

// The player's progress on disk: one database file in the data folder. Every write is committed
// and synced before it returns, so a crash or a power cut never takes back a value the game has
// written. Values are also kept in memory, which serves the reads and carries the run on when the
// disk lets us down: a damaged file is moved aside (never overwritten); a read-only folder or
// file is read without touching it, and a full disk keeps what it has. Then the game plays on
// from memory, the writes that did not reach the disk are tried again with each new write and on
// retryWrites(), and the trouble and its end are each logged once.
class SqlitePreferenceStore final : public PreferenceStore {
  public:
    static constexpr std::string_view fileName = "prefs.db";

    explicit SqlitePreferenceStore(const std::filesystem::path& dataFolder);
    ~SqlitePreferenceStore() override;

    // False while the store has no writable file; the log says why.
    bool isPersistent() const { return db_ != nullptr; }
    const std::filesystem::path& file() const { return file_; }
    bool cannotSave() const override;
    void retryWrites() override;

  protected:
    const PreferenceValue* find(std::string_view key) const override;
    void store(std::string_view key, PreferenceValue value) override;
    void erase(std::string_view key) override;
    void eraseAll() override;

  private:
    struct OpenFailure {
        bool damaged = false;  // the file is there but is not a sound preference store
        std::string problem;
    };
    struct CloseDatabase {
        void operator()(sqlite3* db) const;
    };
    struct FinalizeStatement {
        void operator()(sqlite3_stmt* statement) const;
    };
    using Statement = std::unique_ptr<sqlite3_stmt, FinalizeStatement>;

    bool openWritable();
    void readWithoutWriting();
    bool flushUnsaved();
    bool save(std::string_view key);
    void reportSaving(bool saved, std::string_view what);
    std::optional<OpenFailure> tryOpen();
    std::optional<OpenFailure> checkIntegrity();
    std::optional<OpenFailure> checkLayout();
    std::optional<OpenFailure> configure();
    std::optional<OpenFailure> prepareWrites();
    std::optional<OpenFailure> loadValues(PreferenceMap& into);
    std::optional<OpenFailure> failure(int code) const;
    Statement prepare(const char* sql, int& code, unsigned int flags = 0);
    bool moveDamagedFileAside(const std::string& problem);
    std::filesystem::path nextFreeAsideName() const;
    void close();

    // Runs one bound write as its own transaction; false when it did not reach the disk.
    bool commit(sqlite3_stmt* statement);

    std::filesystem::path folder_;
    std::filesystem::path file_;
    PreferenceMap values_;
    // Keys whose value in memory (or absence) has not reached the disk, and a clear that has not.
    std::set<std::string, std::less<>> unsaved_;
    bool unsavedClear_ = false;
    bool failing_ = false;  // the last write failed; logged once until one succeeds
    bool triedOpen_ = false;
    std::chrono::steady_clock::time_point nextOpenTry_{};
    std::string lastWriteError_ = "no file";
    // Declared before the statements so that they are finalised before it closes.
    std::unique_ptr<sqlite3, CloseDatabase> db_;
    Statement upsert_;
    Statement delete_;
    Statement deleteAll_;
};

}  // namespace engine
