// The SQLite database: one file, one connection shared by the service's threads in turn.
// SQLite lets one writer in at a time anyway; WAL keeps a reader in another process (a
// maintainer's sqlite3 shell, a backup) from blocking it, and synchronous=FULL makes every
// commit reach the disk before the service answers.

#include <sqlite3.h>

#include <array>
#include <mutex>

#include "backend/Database.h"

namespace lumenhall::backend {
namespace {

// How long SQLite keeps retrying a lock held by another process before it reports the database as
// busy.
constexpr int kBusyTimeoutMs = 5000;

// Owns the database handle and a cache of prepared statements. Neither is guarded here, so calls
// must come one at a time; SqliteDatabase::use holds its mutex for that.
class SqliteConnection final : public DbConnection {
public:
    explicit SqliteConnection(sqlite3* db) : db_(db) {}
    ~SqliteConnection() override {
        // Finalized before closing, because sqlite3_close_v2 keeps the connection alive while
        // statements remain. Slots that were never used are null, which sqlite3_finalize ignores.
        for (sqlite3_stmt* statement : prepared_) sqlite3_finalize(statement);
        sqlite3_close_v2(db_);
    }

    bool run(Statement statement, std::initializer_list<SqlValue> values, std::vector<SqlRow>* rows,
             std::string& error) override {
        sqlite3_stmt* prepared = prepare(statement, error);
        if (!prepared) return false;
        // SQLite numbers its parameters from 1.
        int index = 1;
        for (const SqlValue& value : values) {
            // SQLITE_TRANSIENT makes SQLite take its own copy of the text, so the binding does not
            // depend on how long the caller's values live.
            const int bound =
                std::holds_alternative<std::int64_t>(value)
                    ? sqlite3_bind_int64(prepared, index, std::get<std::int64_t>(value))
                    : sqlite3_bind_text(prepared, index, std::get<std::string>(value).data(),
                                        static_cast<int>(std::get<std::string>(value).size()),
                                        SQLITE_TRANSIENT);
            if (bound != SQLITE_OK) return fail(prepared, error);
            ++index;
        }
        int step = SQLITE_ROW;
        // Steps through to the end even when the caller wants no rows, since a statement is
        // complete only at SQLITE_DONE. On a later failure, rows already appended stay in the
        // caller's vector.
        while ((step = sqlite3_step(prepared)) == SQLITE_ROW) {
            if (!rows) continue;
            SqlRow& row = rows->emplace_back();
            for (int column = 0; column < sqlite3_column_count(prepared); ++column) {
                // Integers come back as decimal text. An SQL NULL gives a null pointer, stored as
                // an empty string just as the PostgreSQL connection does.
                const auto* text =
                    reinterpret_cast<const char*>(sqlite3_column_text(prepared, column));
                row.emplace_back(text ? text : "");
            }
        }
        if (step != SQLITE_DONE) return fail(prepared, error);
        // The statement stays cached for the next call. Left without a reset it could keep its
        // read lock, and a reset alone would leave the old values bound.
        sqlite3_reset(prepared);
        sqlite3_clear_bindings(prepared);
        return true;
    }

    bool script(const char* sql, std::string& error) override {
        // sqlite3_exec runs the statements in turn and stops at the first failure. It allocates
        // the message, which therefore goes back through sqlite3_free; null is fine there.
        char* message = nullptr;
        if (sqlite3_exec(db_, sql, nullptr, nullptr, &message) == SQLITE_OK) return true;
        error = message ? message : sqlite3_errmsg(db_);
        sqlite3_free(message);
        return false;
    }

    // The exclusive flag is ignored, because IMMEDIATE already keeps every other writer out.
    bool begin(bool, std::string& error) override {
        // IMMEDIATE takes the write lock at once: a writer never waits half-way through.
        return script("BEGIN IMMEDIATE", error);
    }

private:
    // Compiles a statement on first use and returns the cached one after that. The slot is a
    // reference into prepared_, so a failure leaves it null and the next call tries again.
    sqlite3_stmt* prepare(Statement statement, std::string& error) {
        sqlite3_stmt*& slot = prepared_[static_cast<std::size_t>(statement)];
        if (!slot && sqlite3_prepare_v3(db_, sqlOf(statement, false), -1, SQLITE_PREPARE_PERSISTENT,
                                        &slot, nullptr) != SQLITE_OK) {
            error = sqlite3_errmsg(db_);
            slot = nullptr;
        }
        return slot;
    }

    bool fail(sqlite3_stmt* prepared, std::string& error) {
        // Read before the reset, because later calls on the same connection can replace its last
        // message.
        error = sqlite3_errmsg(db_);
        sqlite3_reset(prepared);
        sqlite3_clear_bindings(prepared);
        return false;
    }

    sqlite3* db_;
    std::array<sqlite3_stmt*, static_cast<std::size_t>(Statement::Count)> prepared_{};
};

class SqliteDatabase final : public Database {
public:
    SqliteDatabase(std::unique_ptr<SqliteConnection> connection, std::filesystem::path path)
        : connection_(std::move(connection)), path_(std::move(path)) {}

    // The mutex is held for the whole of work, so a transaction inside it is never mixed with
    // another thread's statements. Work must not call use again: the mutex is not recursive.
    bool use(const std::function<bool(DbConnection&)>& work) override {
        std::lock_guard lock(mutex_);
        return work(*connection_);
    }

    std::string describe() const override { return "SQLite database " + path_.string(); }

private:
    std::mutex mutex_;
    std::unique_ptr<SqliteConnection> connection_;
    std::filesystem::path path_;
};

}  // namespace

std::unique_ptr<Database> openSqliteDatabase(const std::filesystem::path& path,
                                             std::string& error) {
    sqlite3* db = nullptr;
    // NOMUTEX turns off SQLite's own locking of the connection, which the mutex in SqliteDatabase
    // replaces. NOFOLLOW refuses a path that is a symbolic link.
    const int opened = sqlite3_open_v2(
        path.c_str(), &db,
        SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE | SQLITE_OPEN_NOMUTEX | SQLITE_OPEN_NOFOLLOW,
        nullptr);
    // A failed open usually still yields a handle, which carries the message and has to be closed.
    // Without one, the text comes from the result code, and closing null does nothing.
    if (opened != SQLITE_OK) {
        error = "cannot open " + path.string() + ": " +
                (db ? sqlite3_errmsg(db) : sqlite3_errstr(opened));
        sqlite3_close_v2(db);
        return nullptr;
    }
    sqlite3_busy_timeout(db, kBusyTimeoutMs);
    // From here on the connection object closes db, on the early return as well. The settings that
    // follow are made at every open, as foreign_keys and synchronous are not stored in the file.
    auto connection = std::make_unique<SqliteConnection>(db);
    // journal_mode answers with a row; sqlite3_exec ignores it.
    if (!connection->script("PRAGMA journal_mode = WAL; PRAGMA synchronous = FULL; "
                            "PRAGMA foreign_keys = ON",
                            error)) {
        error = "cannot use " + path.string() + ": " + error;
        return nullptr;
    }
    return std::make_unique<SqliteDatabase>(std::move(connection), path);
}

}  // namespace lumenhall::backend
