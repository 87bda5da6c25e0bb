#pragma once
// The SQL databases the account store runs on: SQLite (one file, the default) and PostgreSQL
// (a server, for a service that outgrows one machine).
//
// Every statement the store runs is one of `Statement`, prepared once per connection with its
// values bound as parameters; no text a client sends is ever part of SQL. The only SQL run
// unprepared is constant: transaction control and the schema's migration scripts.

#include <cstdint>
#include <filesystem>
#include <functional>
#include <initializer_list>
#include <memory>
#include <string>
#include <variant>
#include <vector>

namespace lumenhall::backend {

enum class Statement {
    FindAccount,          // (account_key) -> player_id
    LockAccount,          // (account_key) -> player_id, the row held until the transaction ends
    InsertAccount,        // (account_key, player_id, created) -> player_id, none when it existed
    SetData,              // (account_key, name, value)
    RemoveData,           // (account_key, name)
    CountData,            // (account_key) -> count
    ReadData,             // (account_key) -> name, value ...
    InsertSession,        // (ticket_digest, account_key, opened, expires)
    TrimSessions,         // (account_key, how many of the newest to keep)
    DropExpiredSessions,  // (now)
    FindSession,          // (ticket_digest, now) -> account_key
    ReadMeta,             // (name) -> value
    WriteMeta,            // (name, value)
    Count
};

using SqlValue = std::variant<std::string, std::int64_t>;
using SqlRow = std::vector<std::string>;

// One connection; used by one thread at a time (Database::use lends it).
class DbConnection {
public:
    virtual ~DbConnection() = default;
    // Runs a prepared statement with `values` for its parameters; its rows (as text) go to
    // `rows` when given. False with `error` set when it fails.
    virtual bool run(Statement statement, std::initializer_list<SqlValue> values,
                     std::vector<SqlRow>* rows, std::string& error) = 0;
    // Runs constant SQL: a migration script or transaction control.
    virtual bool script(const char* sql, std::string& error) = 0;
    // Starts a transaction; `exclusive` keeps every other writer out until it ends (for
    // migrations, which more than one service may try at once).
    virtual bool begin(bool exclusive, std::string& error) = 0;
};

class Database {
public:
    virtual ~Database() = default;
    // Lends a connection to `work` (waiting while all are busy) and returns what it returns.
    virtual bool use(const std::function<bool(DbConnection&)>& work) = 0;
    // "SQLite database <path>" or "PostgreSQL database <name> on <host>": never a password.
    virtual std::string describe() const = 0;
};

// Opens (creating) the SQLite file at `path` in WAL mode, with a full sync at each commit.
std::unique_ptr<Database> openSqliteDatabase(const std::filesystem::path& path, std::string& error);
// Connects to the PostgreSQL server at `url` ("postgresql://..." as libpq reads it) with a pool
// of `connections` connections, reconnecting one that broke before lending it again.
std::unique_ptr<Database> openPostgresDatabase(const std::string& url, int connections,
                                               std::string& error);

// The statement's SQL with its parameters written ?1, ?2, ... (`postgres`: its dialect).
const char* sqlOf(Statement statement, bool postgres);

// Runs `work` in a transaction on `connection`: committed when it returns true, rolled back
// otherwise (or when the commit fails, which sets `error`).
bool inTransaction(DbConnection& connection, bool exclusive, std::string& error,
                   const std::function<bool()>& work);

}  // namespace lumenhall::backend
