#include "engine/prefs/SqlitePreferenceStore.h"

#include <sqlite3.h>

#include <algorithm>
#include <chrono>
#include <cstdint>
#include <limits>
#include <system_error>

#include <fmt/format.h>

#include "engine/core/Log.h"

namespace engine {
namespace {

namespace fs = std::filesystem;

// How often a store without a writable file tries to open one again.
constexpr std::chrono::milliseconds kReopenInterval{1000};
// A concurrent writer (a second copy of the game, a tool) gets this long before a write gives up.
constexpr int kBusyTimeoutMs = 5000;
// Enough of the integrity report to say what is wrong without flooding the log.
constexpr const char* kIntegrityCheck = "PRAGMA integrity_check(3)";

constexpr const char* kCreateTable =
    "CREATE TABLE IF NOT EXISTS prefs ("
    " key TEXT PRIMARY KEY NOT NULL,"
    " type TEXT NOT NULL,"
    " value)";
constexpr const char* kFindTable =
    "SELECT 1 FROM sqlite_schema WHERE type = 'table' AND name = 'prefs'";
constexpr const char* kUpsert =
    "INSERT INTO prefs (key, type, value) VALUES (?1, ?2, ?3)"
    " ON CONFLICT (key) DO UPDATE SET type = excluded.type, value = excluded.value";
constexpr const char* kDelete = "DELETE FROM prefs WHERE key = ?1";
constexpr const char* kDeleteAll = "DELETE FROM prefs";
constexpr const char* kSelectAll = "SELECT key, type, value FROM prefs";

constexpr const char* kCannotSave = "keeping the values in memory and trying the writes again";

const char* typeName(PreferenceType type) {
    switch (type) {
        case PreferenceType::Int:
            return "int";
        case PreferenceType::Float:
            return "float";
        case PreferenceType::String:
            return "string";
    }
    return "";
}

bool isDamage(int code) {
    int primary = code & 0xff;
    return primary == SQLITE_NOTADB || primary == SQLITE_CORRUPT;
}

std::string_view columnText(sqlite3_stmt* row, int column) {
    const auto* text = reinterpret_cast<const char*>(sqlite3_column_text(row, column));
    if (!text)
        return {};
    return {text, static_cast<std::size_t>(sqlite3_column_bytes(row, column))};
}

void bindText(sqlite3_stmt* statement, int index, std::string_view text) {
    // An empty view may have no data pointer, which would bind NULL instead of "".
    const char* data = text.data() ? text.data() : "";
    sqlite3_bind_text64(statement, index, data, text.size(), SQLITE_STATIC, SQLITE_UTF8);
}

void bindValue(sqlite3_stmt* statement, int index, const PreferenceValue& value) {
    if (const int* i = std::get_if<int>(&value)) {
        sqlite3_bind_int(statement, index, *i);
    } else if (const float* f = std::get_if<float>(&value)) {
        // NaN goes in as NULL, which is how it comes back below.
        sqlite3_bind_double(statement, index, *f);
    } else {
        bindText(statement, index, std::get<std::string>(value));
    }
}

std::optional<PreferenceValue> decodeInt(sqlite3_stmt* row) {
    std::int64_t value = sqlite3_column_int64(row, 2);
    if (value < std::numeric_limits<int>::min() || value > std::numeric_limits<int>::max()) {
        return std::nullopt;
    }
    return PreferenceValue(static_cast<int>(value));
}

std::optional<PreferenceValue> decodeFloat(sqlite3_stmt* row) {
    if (sqlite3_column_type(row, 2) == SQLITE_NULL) {
        return PreferenceValue(std::numeric_limits<float>::quiet_NaN());
    }
    return PreferenceValue(static_cast<float>(sqlite3_column_double(row, 2)));
}

std::optional<PreferenceValue> decodeValue(sqlite3_stmt* row) {
    std::string_view type = columnText(row, 1);
    if (type == typeName(PreferenceType::Int))
        return decodeInt(row);
    if (type == typeName(PreferenceType::Float))
        return decodeFloat(row);
    if (type == typeName(PreferenceType::String))
        return PreferenceValue(std::string(columnText(row, 2)));
    return std::nullopt;
}

// The report comes in lines under a heading per database; the log keeps the problems on one line.
void appendIntegrityProblems(std::string& problems, std::string_view report) {
    while (!report.empty()) {
        std::size_t end = std::min(report.find('\n'), report.size());
        std::string_view line = report.substr(0, end);
        report.remove_prefix(std::min(end + 1, report.size()));
        if (line.empty() || line == "ok" || line.starts_with("***"))
            continue;
        if (!problems.empty())
            problems += "; ";
        problems += line;
    }
}

fs::path withSuffix(const fs::path& file, std::string_view suffix) {
    fs::path result = file;
    result += suffix;
    return result;
}

bool pathTaken(const fs::path& path) {
    std::error_code ec;
    return fs::symlink_status(path, ec).type() != fs::file_type::not_found;
}

}  // namespace

void SqlitePreferenceStore::CloseDatabase::operator()(sqlite3* db) const {
    sqlite3_close_v2(db);
}

void SqlitePreferenceStore::FinalizeStatement::operator()(sqlite3_stmt* statement) const {
    sqlite3_finalize(statement);
}

SqlitePreferenceStore::SqlitePreferenceStore(const fs::path& dataFolder)
    : folder_(dataFolder), file_(dataFolder / fileName) {
    if (openWritable()) {
        Log::info(
            fmt::format("Preferences loaded from {} ({} values)", file_.string(), values_.size()));
        return;
    }
    failing_ = true;  // the open said why; the first write that fails again says nothing new
    readWithoutWriting();
}

SqlitePreferenceStore::~SqlitePreferenceStore() = default;

// The folder and file are made when missing; a damaged file is moved aside first. False, with
// the reason logged, when there is no file to write to.
bool SqlitePreferenceStore::openWritable() {
    // Opening is slow next to a write; a game that writes every frame tries it now and then.
    const auto now = std::chrono::steady_clock::now();
    if (now < nextOpenTry_)
        return false;
    nextOpenTry_ = now + kReopenInterval;
    const bool firstTry = !triedOpen_;
    triedOpen_ = true;
    std::error_code ec;
    fs::create_directories(folder_, ec);
    if (ec) {
        if (firstTry)
            Log::error(fmt::format("Preference store cannot create the data folder {} ({}); {}",
                                   folder_.string(), ec.message(), kCannotSave));
        return false;
    }
    auto failed = tryOpen();
    if (failed && failed->damaged) {
        close();
        if (!moveDamagedFileAside(failed->problem))
            return false;
        failed = tryOpen();
    }
    if (!failed) {
        if (!firstTry)
            Log::info(fmt::format("Preference store opened {} for writing", file_.string()));
        return true;
    }
    close();
    if (firstTry)
        Log::error(fmt::format("Preference store cannot open {} for writing ({}); {}",
                               file_.string(), failed->problem, kCannotSave));
    return false;
}

// A read-only folder or file still holds the player's progress: it is read as it is, without
// the write-ahead log's shared-memory file that a normal open would make beside it.
void SqlitePreferenceStore::readWithoutWriting() {
    std::error_code ec;
    if (!fs::is_regular_file(file_, ec))
        return;
    const bool logBeside = pathTaken(withSuffix(file_, "-wal"));
    const std::string uri =
        fmt::format("file:{}?mode=ro{}", file_.string(), logBeside ? "" : "&immutable=1");
    sqlite3* db = nullptr;
    int code = sqlite3_open_v2(uri.c_str(), &db, SQLITE_OPEN_READONLY | SQLITE_OPEN_URI, nullptr);
    db_.reset(db);
    std::optional<OpenFailure> failed;
    if (code != SQLITE_OK)
        failed = failure(code);
    if (!failed)
        failed = checkIntegrity();
    PreferenceMap read;
    if (!failed)
        failed = loadValues(read);
    db_.reset();
    if (failed) {
        Log::error(fmt::format("Preference store cannot read {} ({}); playing from an empty store",
                               file_.string(), failed->problem));
        return;
    }
    values_ = std::move(read);
    Log::info(fmt::format("Preferences read from {} without writing ({} values)", file_.string(),
                          values_.size()));
}

std::optional<SqlitePreferenceStore::OpenFailure> SqlitePreferenceStore::tryOpen() {
    sqlite3* db = nullptr;
    int code =
        sqlite3_open_v2(file_.c_str(), &db, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE, nullptr);
    db_.reset(db);  // the handle needs closing even when the open failed
    // A file made by this open in a folder that refuses its journal is removed by SQLite itself.
    if (code != SQLITE_OK)
        return failure(code);
    if (sqlite3_db_readonly(db, "main") == 1)
        return OpenFailure{false, "the file is read-only"};
    sqlite3_busy_timeout(db, kBusyTimeoutMs);
    // Nothing may write to a file before it has passed both checks, so that a damaged one is moved
    // aside with every byte it had. That includes the checkpoint on close, which would copy the
    // log into the file and delete the log.
    sqlite3_db_config(db, SQLITE_DBCONFIG_NO_CKPT_ON_CLOSE, 1, nullptr);
    if (auto failed = checkIntegrity())
        return failed;
    if (auto failed = checkLayout())
        return failed;
    sqlite3_db_config(db, SQLITE_DBCONFIG_NO_CKPT_ON_CLOSE, 0, nullptr);
    if (auto failed = configure())
        return failed;
    if (auto failed = prepareWrites())
        return failed;
    // Values written while the file could not be opened are newer than the file's own.
    PreferenceMap read;
    if (auto failed = loadValues(read))
        return failed;
    for (auto& [key, value] : read) {
        if (!unsaved_.count(key) && !unsavedClear_)
            values_.try_emplace(key, std::move(value));
    }
    return std::nullopt;
}

std::optional<SqlitePreferenceStore::OpenFailure> SqlitePreferenceStore::checkIntegrity() {
    int code = SQLITE_OK;
    Statement check = prepare(kIntegrityCheck, code);
    if (!check)
        return failure(code);
    std::string problems;
    while ((code = sqlite3_step(check.get())) == SQLITE_ROW) {
        appendIntegrityProblems(problems, columnText(check.get(), 0));
    }
    if (code != SQLITE_DONE)
        return failure(code);
    if (problems.empty())
        return std::nullopt;
    return OpenFailure{true, "integrity check failed: " + problems};
}

std::optional<SqlitePreferenceStore::OpenFailure> SqlitePreferenceStore::checkLayout() {
    int code = SQLITE_OK;
    Statement find = prepare(kFindTable, code);
    if (!find)
        return failure(code);
    code = sqlite3_step(find.get());
    if (code == SQLITE_DONE)
        return std::nullopt;  // a new file: the table is made below
    if (code != SQLITE_ROW)
        return failure(code);
    // A sound database whose "prefs" table has some other layout is not ours to write into.
    // Compiling the write is enough to tell whether the table has our columns and key.
    Statement probe = prepare(kUpsert, code);
    if (probe)
        return std::nullopt;
    if (isDamage(code))
        return failure(code);
    return OpenFailure{
        true, fmt::format("not laid out as a preference store: {}", sqlite3_errmsg(db_.get()))};
}

std::optional<SqlitePreferenceStore::OpenFailure> SqlitePreferenceStore::configure() {
    int code = SQLITE_OK;
    Statement journal = prepare("PRAGMA journal_mode = WAL", code);
    if (!journal)
        return failure(code);
    code = sqlite3_step(journal.get());
    if (code != SQLITE_ROW)
        return failure(code);
    std::string mode(columnText(journal.get(), 0));
    if (mode != "wal") {
        // Still safe, since every commit is synced; only slower.
        Log::warning(
            fmt::format("Preference store {} cannot use write-ahead logging (journal mode {})",
                        file_.string(), mode));
    }
    journal.reset();
    code = sqlite3_exec(db_.get(), "PRAGMA synchronous = FULL", nullptr, nullptr, nullptr);
    if (code != SQLITE_OK)
        return failure(code);
    code = sqlite3_exec(db_.get(), kCreateTable, nullptr, nullptr, nullptr);
    if (code != SQLITE_OK)
        return failure(code);
    return std::nullopt;
}

std::optional<SqlitePreferenceStore::OpenFailure> SqlitePreferenceStore::prepareWrites() {
    int code = SQLITE_OK;
    upsert_ = prepare(kUpsert, code, SQLITE_PREPARE_PERSISTENT);
    if (upsert_)
        delete_ = prepare(kDelete, code, SQLITE_PREPARE_PERSISTENT);
    if (delete_)
        deleteAll_ = prepare(kDeleteAll, code, SQLITE_PREPARE_PERSISTENT);
    if (deleteAll_)
        return std::nullopt;
    return failure(code);
}

std::optional<SqlitePreferenceStore::OpenFailure> SqlitePreferenceStore::loadValues(
    PreferenceMap& into) {
    int code = SQLITE_OK;
    Statement select = prepare(kSelectAll, code);
    if (!select)
        return failure(code);
    while ((code = sqlite3_step(select.get())) == SQLITE_ROW) {
        std::string key(columnText(select.get(), 0));
        auto value = decodeValue(select.get());
        if (!value) {
            Log::warning(
                fmt::format("Preference store {} holds an unreadable value for \"{}\"; "
                            "it is ignored",
                            file_.string(), key));
            continue;
        }
        into.insert_or_assign(std::move(key), std::move(*value));
    }
    if (code != SQLITE_DONE)
        return failure(code);
    return std::nullopt;
}

std::optional<SqlitePreferenceStore::OpenFailure> SqlitePreferenceStore::failure(int code) const {
    const char* message = db_ ? sqlite3_errmsg(db_.get()) : sqlite3_errstr(code);
    return OpenFailure{isDamage(code), message};
}

SqlitePreferenceStore::Statement SqlitePreferenceStore::prepare(const char* sql, int& code,
                                                                unsigned int flags) {
    sqlite3_stmt* statement = nullptr;
    code = sqlite3_prepare_v3(db_.get(), sql, -1, flags, &statement, nullptr);
    return Statement(code == SQLITE_OK ? statement : nullptr);
}

bool SqlitePreferenceStore::moveDamagedFileAside(const std::string& problem) {
    fs::path aside = nextFreeAsideName();
    std::error_code ec;
    fs::rename(file_, aside, ec);
    for (std::string_view suffix : {"-wal", "-shm"}) {
        fs::path companion = withSuffix(file_, suffix);
        if (!ec && pathTaken(companion))
            fs::rename(companion, withSuffix(aside, suffix), ec);
    }
    if (ec) {
        Log::error(
            fmt::format("Preference store {} is damaged ({}) and could not be moved aside to "
                        "{} ({}); {}",
                        file_.string(), problem, aside.string(), ec.message(), kCannotSave));
        return false;
    }
    Log::error(
        fmt::format("Preference store {} is damaged ({}); moved it to {} and started a fresh "
                    "store",
                    file_.string(), problem, aside.string()));
    return true;
}

fs::path SqlitePreferenceStore::nextFreeAsideName() const {
    for (int n = 1;; ++n) {
        fs::path aside = withSuffix(file_, fmt::format(".corrupt-{}", n));
        if (!pathTaken(aside) && !pathTaken(withSuffix(aside, "-wal")) &&
            !pathTaken(withSuffix(aside, "-shm"))) {
            return aside;
        }
    }
}

void SqlitePreferenceStore::close() {
    upsert_.reset();
    delete_.reset();
    deleteAll_.reset();
    db_.reset();
}

const PreferenceValue* SqlitePreferenceStore::find(std::string_view key) const {
    auto it = values_.find(key);
    return it == values_.end() ? nullptr : &it->second;
}

void SqlitePreferenceStore::store(std::string_view key, PreferenceValue value) {
    values_.insert_or_assign(std::string(key), std::move(value));
    unsaved_.emplace(key);
    flushUnsaved();
}

void SqlitePreferenceStore::erase(std::string_view key) {
    auto it = values_.find(key);
    if (it != values_.end())
        values_.erase(it);
    unsaved_.emplace(key);
    flushUnsaved();
}

void SqlitePreferenceStore::eraseAll() {
    values_.clear();
    unsaved_.clear();
    unsavedClear_ = true;
    flushUnsaved();
}

bool SqlitePreferenceStore::cannotSave() const {
    return !db_ || unsavedClear_ || !unsaved_.empty();
}

void SqlitePreferenceStore::retryWrites() {
    if (cannotSave())
        flushUnsaved();
}

// Every write that has not reached the disk: the clear first, then each key's latest value on
// its own, so one value too big for the disk does not hold back the small ones. What fails stays
// for the next try.
bool SqlitePreferenceStore::flushUnsaved() {
    if (!db_ && !openWritable()) {
        reportSaving(false, "the changes");
        return false;
    }
    if (unsavedClear_) {
        if (!commit(deleteAll_.get())) {
            reportSaving(false, "the cleared store");
            return false;
        }
        unsavedClear_ = false;
    }
    std::string firstFailed;
    for (auto it = unsaved_.begin(); it != unsaved_.end();) {
        if (save(*it)) {
            it = unsaved_.erase(it);
            continue;
        }
        if (firstFailed.empty())
            firstFailed = fmt::format("\"{}\"", *it);
        ++it;
    }
    reportSaving(firstFailed.empty(), firstFailed);
    return firstFailed.empty();
}

bool SqlitePreferenceStore::save(std::string_view key) {
    const PreferenceValue* value = find(key);
    if (!value) {
        bindText(delete_.get(), 1, key);
        return commit(delete_.get());
    }
    bindText(upsert_.get(), 1, key);
    bindText(upsert_.get(), 2, typeName(typeOf(*value)));
    bindValue(upsert_.get(), 3, *value);
    return commit(upsert_.get());
}

void SqlitePreferenceStore::reportSaving(bool saved, std::string_view what) {
    if (saved == !failing_)
        return;
    failing_ = !saved;
    if (saved) {
        Log::info(fmt::format("Preference store saves to {} again", file_.string()));
        return;
    }
    Log::error(fmt::format("Preference store could not save {} to {} ({}); {}", what,
                           file_.string(), lastWriteError_, kCannotSave));
}

bool SqlitePreferenceStore::commit(sqlite3_stmt* statement) {
    const int code = sqlite3_step(statement);
    if (code != SQLITE_DONE)
        lastWriteError_ = sqlite3_errmsg(db_.get());
    sqlite3_reset(statement);
    sqlite3_clear_bindings(statement);
    return code == SQLITE_DONE;
}

}  // namespace engine
