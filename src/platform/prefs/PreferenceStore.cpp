#include "platform/prefs/PreferenceStore.h"

#include <chrono>
#include <cstdlib>
#include <ctime>
#include <fstream>
#include <limits>
#include <optional>
#include <system_error>
#include <thread>

#include <unistd.h>

#include <fmt/chrono.h>
#include <sqlite3.h>

#include "platform/log/Log.h"
#include "platform/prefs/StoreLayout.h"

namespace orbrace {

namespace fs = std::filesystem;

namespace {

// How long a write waits for another process (a second copy of the game) holding the lock.
constexpr int BUSY_TIMEOUT_MS = 2000;

const char* const SCHEMA =
    // `value` has no declared type, so SQLite keeps each value's own type (INTEGER or REAL)
    // instead of converting 3.0 to 3.
    "CREATE TABLE IF NOT EXISTS prefs (key TEXT PRIMARY KEY NOT NULL, value) WITHOUT ROWID";

// OtherShape: a sound database whose `prefs` cannot hold the store's values.
enum class OpenOutcome { Ok, Corrupt, Unreadable, OtherShape, ReadOnly, Failed };

struct OpenAttempt {
    OpenOutcome outcome = OpenOutcome::Failed;
    std::string reason;
    sqlite3* db = nullptr;  // closed by the caller
};

bool IsCorruption(int rc) {
    const int primary = rc & 0xff;
    return primary == SQLITE_NOTADB || primary == SQLITE_CORRUPT;
}

std::string ErrorText(sqlite3* db, int rc) {
    return db != nullptr ? sqlite3_errmsg(db) : sqlite3_errstr(rc);
}

// Runs `sql`; the first column of each row goes to `firstColumn` (the last one wins).
int Exec(sqlite3* db, const char* sql, std::string* firstColumn = nullptr) {
    sqlite3_stmt* statement = nullptr;
    int rc = sqlite3_prepare_v2(db, sql, -1, &statement, nullptr);
    if (rc != SQLITE_OK) {
        return rc;
    }
    while ((rc = sqlite3_step(statement)) == SQLITE_ROW) {
        if (firstColumn != nullptr) {
            const auto* text = sqlite3_column_text(statement, 0);
            *firstColumn = text != nullptr ? reinterpret_cast<const char*>(text) : "";
        }
    }
    sqlite3_finalize(statement);
    return rc == SQLITE_DONE ? SQLITE_OK : rc;
}

OpenOutcome ClassifyFailure(int rc) {
    return IsCorruption(rc) ? OpenOutcome::Corrupt : OpenOutcome::Failed;
}

bool Readable(const fs::path& file) {
    std::ifstream in(file, std::ios::binary);
    return in.good();
}

// Switching to WAL needs the file to itself for a moment, and SQLite gives up at once (no
// busy wait) while another copy of the game, opening the same new store, holds it; so try
// again until the usual lock timeout has passed.
int SwitchToWal(sqlite3* db) {
    const auto deadline =
        std::chrono::steady_clock::now() + std::chrono::milliseconds(BUSY_TIMEOUT_MS);
    for (;;) {
        const int rc = Exec(db, "PRAGMA journal_mode=WAL");
        if ((rc & 0xff) != SQLITE_BUSY || std::chrono::steady_clock::now() >= deadline) {
            return rc;
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
}

// First a check, changing nothing yet, that the file really is a sound database with room
// for the store; then the journal and sync settings that make each committed write survive a
// killed process and a power loss.
OpenAttempt Configure(OpenAttempt attempt) {
    std::string check;
    int rc = Exec(attempt.db, "PRAGMA quick_check", &check);
    if (rc == SQLITE_OK && check != "ok") {
        attempt.outcome = OpenOutcome::Corrupt;
        attempt.reason = "integrity check: " + check;
        return attempt;
    }
    const StoreLayout::Fit fit =
        rc == SQLITE_OK ? StoreLayout::Check(attempt.db) : StoreLayout::Fit::Unread;
    if (fit == StoreLayout::Fit::DoesNotFit) {
        attempt.outcome = OpenOutcome::OtherShape;
        attempt.reason = "its prefs table has another shape";
        return attempt;
    }
    if (rc == SQLITE_OK && fit == StoreLayout::Fit::Unread) {
        rc = SQLITE_BUSY;  // the log gives SQLite's own message for it
    }
    if (rc == SQLITE_OK) {
        rc = SwitchToWal(attempt.db);
    }
    if (rc == SQLITE_OK) {
        // Where WAL is not available SQLite keeps the rollback journal, which is safe too.
        rc = Exec(attempt.db, "PRAGMA synchronous=FULL");
    }
    if (rc == SQLITE_OK) {
        rc = Exec(attempt.db, SCHEMA);
    }
    attempt.outcome = rc == SQLITE_OK ? OpenOutcome::Ok : ClassifyFailure(rc);
    if (rc != SQLITE_OK) {
        attempt.reason = ErrorText(attempt.db, rc);
    }
    return attempt;
}

// Why a file that opened cannot be written, in a player's words where the cause is plain.
std::string WhyNotWritable(const fs::path& file, const std::string& reason) {
    const fs::path folder = file.has_parent_path() ? file.parent_path() : fs::path(".");
    return access(folder.c_str(), W_OK) != 0 ? "its folder is read-only" : reason;
}

OpenAttempt TryOpen(const fs::path& file) {
    OpenAttempt attempt;
    std::error_code error;
    if (file.has_parent_path()) {
        fs::create_directories(file.parent_path(), error);
        if (error) {
            attempt.reason = "cannot create its folder: " + error.message();
            return attempt;
        }
    }
    const int rc = sqlite3_open_v2(file.c_str(), &attempt.db,
                                   SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE, nullptr);
    if (rc != SQLITE_OK) {
        attempt.reason = ErrorText(attempt.db, rc);
        const bool exists = fs::is_regular_file(file, error);
        attempt.outcome = exists && !Readable(file) ? OpenOutcome::Unreadable : ClassifyFailure(rc);
        return attempt;
    }
    sqlite3_extended_result_codes(attempt.db, 1);
    sqlite3_busy_timeout(attempt.db, BUSY_TIMEOUT_MS);
    if (sqlite3_db_readonly(attempt.db, "main") == 1) {
        attempt.outcome = OpenOutcome::ReadOnly;
        attempt.reason = "the file is read-only";
        return attempt;
    }
    return Configure(std::move(attempt));
}

// `file` as the path part of an SQLite URI: everything but unreserved characters escaped.
std::string UriPath(const fs::path& file) {
    const std::string path = fs::absolute(file).string();
    std::string escaped;
    for (const char c : path) {
        const auto byte = static_cast<unsigned char>(c);
        if (std::isalnum(byte) || c == '/' || c == '-' || c == '_' || c == '.' || c == '~') {
            escaped += c;
        } else {
            escaped += fmt::format("%{:02X}", byte);
        }
    }
    return escaped;
}

std::string Timestamp() {
    return fmt::format("{:%Y%m%d-%H%M%S}", fmt::localtime(std::time(nullptr)));
}

// Renames `file` (and its write-ahead log) to FILE.WHY-DATE; the new name, or empty on failure.
fs::path MoveAside(const fs::path& file, const char* why, std::string& reason) {
    const std::string base = file.string() + "." + why + "-" + Timestamp();
    fs::path aside = base;
    std::error_code error;
    for (int n = 2; fs::exists(aside, error); ++n) {
        aside = base + "-" + std::to_string(n);
    }
    fs::rename(file, aside, error);
    if (error) {
        reason = error.message();
        return {};
    }
    const fs::path wal = file.string() + "-wal";
    if (fs::exists(wal, error)) {
        fs::rename(wal, aside.string() + "-wal", error);
    }
    // The shared-memory index is rebuilt from the log; a stale one must not meet a new file.
    fs::remove(file.string() + "-shm", error);
    return aside;
}

struct Stored {
    int type = SQLITE_NULL;
    sqlite3_int64 integer = 0;
    double real = 0.0;
};

// Resets a statement and drops its bindings when a call is done with it.
class StatementUse {
public:
    explicit StatementUse(sqlite3_stmt* statement) : statement_(statement) {}
    ~StatementUse() {
        sqlite3_reset(statement_);
        sqlite3_clear_bindings(statement_);
    }
    StatementUse(const StatementUse&) = delete;
    StatementUse& operator=(const StatementUse&) = delete;

private:
    sqlite3_stmt* statement_;
};

int BindKey(sqlite3_stmt* statement, std::string_view key) {
    // SQLITE_STATIC: the key outlives the statement's use, which ends within the call.
    return sqlite3_bind_text(statement, 1, key.data(), static_cast<int>(key.size()), SQLITE_STATIC);
}

std::optional<Stored> Read(sqlite3* db, sqlite3_stmt* select, std::string_view key) {
    if (select == nullptr) {
        return std::nullopt;
    }
    StatementUse use(select);
    BindKey(select, key);
    const int rc = sqlite3_step(select);
    if (rc == SQLITE_DONE) {
        return std::nullopt;
    }
    if (rc != SQLITE_ROW) {
        Log::Error("Could not read preference \"{}\": {}", key, ErrorText(db, rc));
        return std::nullopt;
    }
    Stored stored;
    stored.type = sqlite3_column_type(select, 0);
    stored.integer = sqlite3_column_int64(select, 0);
    stored.real = sqlite3_column_double(select, 0);
    return stored;
}

}  // namespace

void PreferenceStore::DatabaseCloser::operator()(sqlite3* db) const {
    sqlite3_close_v2(db);
}

void PreferenceStore::StatementFinalizer::operator()(sqlite3_stmt* statement) const {
    sqlite3_finalize(statement);
}

fs::path PreferenceStore::DefaultPath() {
    return DataFolder() / "prefs.sqlite3";
}

fs::path PreferenceStore::DataFolder() {
    const char* dataHome = std::getenv("XDG_DATA_HOME");
    fs::path root;
    // The XDG rules ignore a relative XDG_DATA_HOME.
    if (dataHome != nullptr && fs::path(dataHome).is_absolute()) {
        root = dataHome;
    } else if (const char* home = std::getenv("HOME"); home != nullptr && *home != '\0') {
        root = fs::path(home) / ".local" / "share";
    } else {
        root = fs::current_path();
    }
    return root / "orbrace";
}

PreferenceStore::PreferenceStore() {
    OpenMemory();
}

PreferenceStore::PreferenceStore(const fs::path& file) {
    OpenFile(file);
}

PreferenceStore::~PreferenceStore() {
    // Statements go before the database they belong to.
    select_.reset();
    upsert_.reset();
    delete_.reset();
    deleteAll_.reset();
}

void PreferenceStore::OpenFile(const fs::path& file) {
    std::error_code error;
    const fs::file_status status = fs::status(file, error);
    if (fs::exists(status) && !fs::is_regular_file(status)) {
        Log::Error(
            "Preference store {} is not a regular file; preferences will not be kept this run",
            file.string());
        OpenMemory();
        return;
    }
    OpenAttempt attempt = TryOpen(file);
    if (attempt.outcome == OpenOutcome::Corrupt || attempt.outcome == OpenOutcome::Unreadable ||
        attempt.outcome == OpenOutcome::OtherShape) {
        sqlite3_close_v2(attempt.db);
        const bool otherShape = attempt.outcome == OpenOutcome::OtherShape;
        const char* problem = otherShape ? "does not fit" : "is unreadable";
        std::string moveFailure;
        const fs::path aside = MoveAside(file, otherShape ? "other-shape" : "corrupt", moveFailure);
        if (aside.empty()) {
            Log::Error(
                "Preference store {} {} ({}) and could not be moved aside ({}); "
                "preferences will not be kept this run",
                file.string(), problem, attempt.reason, moveFailure);
            OpenMemory();
            return;
        }
        Log::Error("Preference store {} {} ({}); moved it to {} and started a fresh store",
                   file.string(), problem, attempt.reason, aside.string());
        attempt = TryOpen(file);
    }
    Database db(attempt.db);
    switch (attempt.outcome) {
        case OpenOutcome::Ok:
            if (Adopt(std::move(db), file)) {
                return;
            }
            attempt.reason = "its table does not fit";
            break;
        case OpenOutcome::ReadOnly:
            OpenReadOnlyCopy(std::move(db), file, attempt.reason);
            return;
        case OpenOutcome::Failed:
            // The file is there but cannot be made ready for writing (a read-only folder has no
            // room for the journal): what it holds is still the player's.
            if (fs::is_regular_file(file, error)) {
                OpenReadOnlyCopy(std::move(db), file, WhyNotWritable(file, attempt.reason));
                return;
            }
            break;
        default:
            break;
    }
    Log::Error("Could not open the preference store {} ({}); preferences will not be kept this run",
               file.string(), attempt.reason);
    OpenMemory();
}

bool PreferenceStore::Adopt(Database db, const fs::path& file) {
    auto prepare = [&](const char* sql) {
        sqlite3_stmt* statement = nullptr;
        sqlite3_prepare_v3(db.get(), sql, -1, SQLITE_PREPARE_PERSISTENT, &statement, nullptr);
        return Statement(statement);
    };
    Statement select = prepare("SELECT value FROM prefs WHERE key = ?1");
    Statement upsert = prepare(
        "INSERT INTO prefs (key, value) VALUES (?1, ?2) "
        "ON CONFLICT (key) DO UPDATE SET value = excluded.value");
    Statement remove = prepare("DELETE FROM prefs WHERE key = ?1");
    Statement removeAll = prepare("DELETE FROM prefs");
    if (!select || !upsert || !remove || !removeAll) {
        return false;
    }
    select_ = std::move(select);
    upsert_ = std::move(upsert);
    delete_ = std::move(remove);
    deleteAll_ = std::move(removeAll);
    db_ = std::move(db);
    file_ = file;
    return true;
}

void PreferenceStore::OpenMemory() {
    OpenMemoryCopyOf(nullptr);
}

bool PreferenceStore::OpenMemoryCopyOf(sqlite3* source) {
    sqlite3* raw = nullptr;
    int rc = sqlite3_open_v2(":memory:", &raw, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE, nullptr);
    Database db(raw);
    bool copied = source == nullptr;
    if (rc == SQLITE_OK && source != nullptr) {
        sqlite3_backup* backup = sqlite3_backup_init(db.get(), "main", source, "main");
        copied = backup != nullptr && sqlite3_backup_step(backup, -1) == SQLITE_DONE;
        sqlite3_backup_finish(backup);
    }
    if (rc == SQLITE_OK) {
        rc = Exec(db.get(), SCHEMA);
    }
    if (rc == SQLITE_OK && source != nullptr && copied &&
        StoreLayout::Check(db.get()) != StoreLayout::Fit::Fits) {
        Log::Error("The preference store read has a prefs table of another shape; starting empty");
        OpenMemory();
        return true;
    }
    if (rc != SQLITE_OK || !Adopt(std::move(db), {})) {
        // Nothing left to fall back to: reads give their defaults and writes are dropped.
        Log::Error("Could not create an in-memory preference store: {}", sqlite3_errstr(rc));
        return false;
    }
    return copied;
}

void PreferenceStore::OpenReadOnlyCopy(Database db, const fs::path& file,
                                       const std::string& reason) {
    Log::Error("Preference store {} cannot be written ({}); changes will not be kept this run",
               file.string(), reason);
    // Keep what the file holds readable even though nothing new can be written to it.
    if (OpenMemoryCopyOf(db.get())) {
        return;
    }
    // A WAL file in a folder we cannot write has no shared index to read through; reading it
    // as immutable skips the index (and any log not yet folded into the file).
    db.reset();
    sqlite3* raw = nullptr;
    const std::string uri = "file:" + UriPath(file) + "?immutable=1";
    sqlite3_open_v2(uri.c_str(), &raw, SQLITE_OPEN_READONLY | SQLITE_OPEN_URI, nullptr);
    Database frozen(raw);
    if (!OpenMemoryCopyOf(frozen.get())) {
        Log::Error("Preference store {} could not be read either; starting empty", file.string());
    }
}

void PreferenceStore::RunWrite(sqlite3_stmt* statement, std::string_view key,
                               std::string_view what) {
    StatementUse use(statement);
    const int rc = sqlite3_step(statement);
    if (rc != SQLITE_DONE) {
        Log::Error("Could not {} preference \"{}\": {}", what, key, ErrorText(db_.get(), rc));
        if (transactionDepth_ > 0) {
            transactionFailed_ = true;
        }
    }
}

void PreferenceStore::BeginTransaction() {
    if (transactionDepth_++ > 0 || !db_) {
        return;
    }
    transactionFailed_ = false;
    // IMMEDIATE takes the write lock now (waiting out another copy of the game), so the
    // writes that follow cannot fail half way for want of it.
    const int rc = Exec(db_.get(), "BEGIN IMMEDIATE");
    transactionUnbegun_ = rc != SQLITE_OK;
    if (transactionUnbegun_) {
        Log::Error("Could not begin a preference transaction: {}; writing its values one by one",
                   ErrorText(db_.get(), rc));
    }
}

bool PreferenceStore::EndTransaction(bool commit) {
    if (!commit) {
        transactionFailed_ = true;
    }
    if (--transactionDepth_ > 0 || !db_) {
        return commit;
    }
    if (transactionUnbegun_) {
        transactionUnbegun_ = false;
        return false;
    }
    if (!transactionFailed_) {
        const int rc = Exec(db_.get(), "COMMIT");
        if (rc == SQLITE_OK) {
            return true;
        }
        Log::Error("Could not commit preference changes: {}; they are rolled back",
                   ErrorText(db_.get(), rc));
    }
    // A failed COMMIT may already have ended the transaction; then there is nothing to undo.
    if (sqlite3_get_autocommit(db_.get()) == 0) {
        Exec(db_.get(), "ROLLBACK");
    }
    transactionFailed_ = false;
    return false;
}

PreferenceStore::Transaction::Transaction(PreferenceStore& store) : store_(&store) {
    store_->BeginTransaction();
}

PreferenceStore::Transaction::~Transaction() {
    if (open_) {
        store_->EndTransaction(false);
    }
}

bool PreferenceStore::Transaction::Commit() {
    if (!open_) {
        return false;
    }
    open_ = false;
    return store_->EndTransaction(true);
}

PreferenceStore::StoredInt PreferenceStore::ReadInt(std::string_view key) const {
    const auto stored = Read(db_.get(), select_.get(), key);
    if (!stored) {
        return {};
    }
    if (stored->type != SQLITE_INTEGER || stored->integer < std::numeric_limits<int>::min() ||
        stored->integer > std::numeric_limits<int>::max()) {
        return {StoredInt::State::Invalid, 0};
    }
    return {StoredInt::State::Int, static_cast<int>(stored->integer)};
}

int PreferenceStore::GetInt(std::string_view key, int defaultValue) const {
    const StoredInt stored = ReadInt(key);
    return stored.state == StoredInt::State::Int ? stored.value : defaultValue;
}

void PreferenceStore::WarnOnce(std::string_view topic, const std::string& message) const {
    if (warnedTopics_.emplace(topic).second) {
        Log::Warning("{}", message);
    }
}

void PreferenceStore::SetInt(std::string_view key, int value) {
    if (!upsert_) {
        return;
    }
    BindKey(upsert_.get(), key);
    sqlite3_bind_int64(upsert_.get(), 2, value);
    RunWrite(upsert_.get(), key, "write");
}

float PreferenceStore::GetFloat(std::string_view key, float defaultValue) const {
    const auto stored = Read(db_.get(), select_.get(), key);
    if (!stored) {
        return defaultValue;
    }
    switch (stored->type) {
        case SQLITE_FLOAT:
            return static_cast<float>(stored->real);
        case SQLITE_INTEGER:
            return static_cast<float>(stored->integer);
        case SQLITE_NULL:
            // SQLite stores a NaN as NULL, and only SetFloat(NaN) writes NULL.
            return std::numeric_limits<float>::quiet_NaN();
        default:
            return defaultValue;
    }
}

void PreferenceStore::SetFloat(std::string_view key, float value) {
    if (!upsert_) {
        return;
    }
    BindKey(upsert_.get(), key);
    // Widening to double is exact, so the float reads back bit for bit.
    sqlite3_bind_double(upsert_.get(), 2, static_cast<double>(value));
    RunWrite(upsert_.get(), key, "write");
}

bool PreferenceStore::HasKey(std::string_view key) const {
    return Read(db_.get(), select_.get(), key).has_value();
}

void PreferenceStore::DeleteKey(std::string_view key) {
    if (!delete_) {
        return;
    }
    BindKey(delete_.get(), key);
    RunWrite(delete_.get(), key, "delete");
}

void PreferenceStore::DeleteAll() {
    if (deleteAll_) {
        RunWrite(deleteAll_.get(), "*", "delete");
    }
}

bool PreferenceStore::StartAfresh() {
    if (!InMemory() || !deleteAll_ || transactionDepth_ > 0) {
        return false;
    }
    DeleteAll();
    warnedTopics_.clear();
    return true;
}

}  // namespace orbrace
