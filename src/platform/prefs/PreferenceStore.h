#pragma once

#include <filesystem>
#include <memory>
#include <set>
#include <string>
#include <string_view>

struct sqlite3;
struct sqlite3_stmt;

namespace orbrace {

// Int and float values under string keys, kept in an SQLite file. Every write is committed
// on its own before the call returns, so a crash or a kill loses nothing already written;
// nobody ever needs to flush. Opening never fails: a corrupt or unreadable file, or a sound
// database whose `prefs` table has another layout, is moved aside (FILE.corrupt-DATE,
// FILE.other-shape-DATE) and replaced by a fresh store; a file that can be read but not
// written (read-only, or in a read-only folder) is read into memory; when no file can be
// used at all the store lives in memory for this run, and so it does when the path names
// anything but a regular file (a device, a FIFO, a folder), which SQLite would otherwise
// open and leave a journal beside. Failures are logged. Main thread only.
//
// Types: a key holds the type of its last write. GetFloat of an int value returns the int
// converted (exact up to 2^24); GetInt of a float value returns the default, because
// truncating a stored float would hide a mistake. Any other stored type reads as the default.
class PreferenceStore {
public:
    // $XDG_DATA_HOME/orbrace/prefs.sqlite3, or ~/.local/share/orbrace/prefs.sqlite3.
    static std::filesystem::path DefaultPath();
    // The game's own data: $XDG_DATA_HOME/orbrace, or ~/.local/share/orbrace.
    static std::filesystem::path DataFolder();

    // A store that lives in memory only.
    PreferenceStore();
    // The store in `file`, created (with its folder) when missing.
    explicit PreferenceStore(const std::filesystem::path& file);
    ~PreferenceStore();
    PreferenceStore(const PreferenceStore&) = delete;
    PreferenceStore& operator=(const PreferenceStore&) = delete;

    // What a key holds, for readers that check their stored values: nothing, an int, or a value
    // no SetInt wrote (another type, or an integer beyond 32 bits).
    struct StoredInt {
        enum class State { Missing, Int, Invalid };
        State state = State::Missing;
        int value = 0;  // when State::Int
    };
    StoredInt ReadInt(std::string_view key) const;

    int GetInt(std::string_view key, int defaultValue = 0) const;
    void SetInt(std::string_view key, int value);
    float GetFloat(std::string_view key, float defaultValue = 0.0f) const;
    void SetFloat(std::string_view key, float value);
    bool HasKey(std::string_view key) const;
    void DeleteKey(std::string_view key);
    void DeleteAll();
    // Empties a store in memory as if it were made afresh (no keys, no topic warned yet);
    // false, and nothing changed, for a store on file, or within a transaction.
    bool StartAfresh();

    // Groups writes so that they last all together or not at all: a process killed before
    // Commit leaves the store as it was before the transaction began. Nested transactions
    // join the outermost one, which commits only when every one of them committed. The
    // store must outlive it. Main thread only, like the store.
    class Transaction {
    public:
        explicit Transaction(PreferenceStore& store);
        // Rolls back unless committed.
        ~Transaction();
        Transaction(const Transaction&) = delete;
        Transaction& operator=(const Transaction&) = delete;

        // False (and everything of the outermost transaction rolled back) when a write within
        // it failed or the store could not commit; the failure is logged.
        bool Commit();

    private:
        PreferenceStore* store_;
        bool open_ = true;
    };

    // Logs `message` as a warning the first time `topic` warns on this store only, so a
    // damaged value read again and again (every race, every menu) is reported once.
    void WarnOnce(std::string_view topic, const std::string& message) const;

    // True when nothing written lasts beyond this process (no file could be used).
    bool InMemory() const { return file_.empty(); }
    // The file in use; empty when in memory.
    const std::filesystem::path& File() const { return file_; }

private:
    struct DatabaseCloser {
        void operator()(sqlite3* db) const;
    };
    struct StatementFinalizer {
        void operator()(sqlite3_stmt* statement) const;
    };
    using Database = std::unique_ptr<sqlite3, DatabaseCloser>;
    using Statement = std::unique_ptr<sqlite3_stmt, StatementFinalizer>;

    void OpenFile(const std::filesystem::path& file);
    // Takes `db` as the store's database; false (and nothing kept) when it is not usable.
    bool Adopt(Database db, const std::filesystem::path& file);
    void OpenMemory();
    // An in-memory store holding what `source` holds; false when `source` could not be read.
    bool OpenMemoryCopyOf(sqlite3* source);
    // An in-memory copy of a file that cannot be written; `reason` says why, in the log.
    void OpenReadOnlyCopy(Database db, const std::filesystem::path& file,
                          const std::string& reason);
    // Runs a write whose parameters are bound; logs a failure. `key` only names it in the log.
    void RunWrite(sqlite3_stmt* statement, std::string_view key, std::string_view what);
    void BeginTransaction();
    // Ends one level of nesting; the outermost commits when `commit` and nothing failed.
    bool EndTransaction(bool commit);

    Database db_;
    Statement select_;
    Statement upsert_;
    Statement delete_;
    Statement deleteAll_;
    std::filesystem::path file_;
    int transactionDepth_ = 0;
    // A write or a nested transaction failed: the outermost transaction rolls back.
    bool transactionFailed_ = false;
    // BEGIN failed, so the writes of this transaction run one by one.
    bool transactionUnbegun_ = false;
    mutable std::set<std::string, std::less<>> warnedTopics_;
};

}  // namespace orbrace
