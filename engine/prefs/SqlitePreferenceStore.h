#pragma once

#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

#include "engine/prefs/PreferenceStore.h"

struct sqlite3;
struct sqlite3_stmt;

namespace engine {

// The player's progress on disk: one database file in the data folder. Every write is committed
// and synced before it returns, so a crash or a power cut never takes back a value the game has
// written. Values are also kept in memory, which serves the reads and carries the run on when the
// disk lets us down: a folder or file that cannot be opened, a damaged file (moved aside, never
// overwritten) or a full disk is logged once as an error and the game plays on.
class SqlitePreferenceStore final : public PreferenceStore {
  public:
    static constexpr std::string_view fileName = "prefs.db";

    explicit SqlitePreferenceStore(const std::filesystem::path& dataFolder);
    ~SqlitePreferenceStore() override;

    // False when the store fell back to memory at open; the log says why.
    bool isPersistent() const { return db_ != nullptr; }
    const std::filesystem::path& file() const { return file_; }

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

    void open(const std::filesystem::path& dataFolder);
    std::optional<OpenFailure> tryOpen();
    std::optional<OpenFailure> checkIntegrity();
    std::optional<OpenFailure> checkLayout();
    std::optional<OpenFailure> configure();
    std::optional<OpenFailure> prepareWrites();
    std::optional<OpenFailure> loadValues();
    std::optional<OpenFailure> failure(int code) const;
    Statement prepare(const char* sql, int& code, unsigned int flags = 0);
    bool moveDamagedFileAside(const std::string& problem);
    std::filesystem::path nextFreeAsideName() const;
    void fallBackToMemory(const std::string& problem);
    void close();

    // Runs one bound write as its own transaction; the key names it in the log if it fails.
    void commit(sqlite3_stmt* statement, std::optional<std::string_view> key);

    std::filesystem::path file_;
    PreferenceMap values_;
    // Declared before the statements so that they are finalised before it closes.
    std::unique_ptr<sqlite3, CloseDatabase> db_;
    Statement upsert_;
    Statement delete_;
    Statement deleteAll_;
};

}  // namespace engine
