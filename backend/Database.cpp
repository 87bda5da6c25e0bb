/*
 * Keeps the SQL of every `Statement` for both databases in one table and runs groups of changes as
 * transactions. `sqlOf` finds the text by the statement's number. The table is written with
 * SQLite's parameters; PostgreSQL gets its own wording where there is one and a converted copy
 * otherwise.
 */
#include "backend/Database.h"

namespace lumenhall::backend {
namespace {

// `postgresSql` is handed out as it stands, so it must already use $1, $2.
struct StatementText {
    const char* sql;
    const char* postgresSql;  // when PostgreSQL needs other words; null: the same
};

// In the order of `Statement`.
constexpr StatementText kStatements[] = {
    {"SELECT player_id FROM accounts WHERE account_key = ?1", nullptr},
    // SQLite locks the whole database for a write transaction already.
    {"SELECT player_id FROM accounts WHERE account_key = ?1",
     "SELECT player_id FROM accounts WHERE account_key = $1 FOR UPDATE"},
    {"INSERT INTO accounts (account_key, player_id, created) VALUES (?1, ?2, ?3) "
     "ON CONFLICT (account_key) DO NOTHING RETURNING player_id",
     nullptr},
    {"INSERT INTO user_data (account_key, name, value) VALUES (?1, ?2, ?3) "
     "ON CONFLICT (account_key, name) DO UPDATE SET value = excluded.value",
     nullptr},
    {"DELETE FROM user_data WHERE account_key = ?1 AND name = ?2", nullptr},
    {"SELECT COUNT(*) FROM user_data WHERE account_key = ?1", nullptr},
    {"SELECT name, value FROM user_data WHERE account_key = ?1 ORDER BY name", nullptr},
    {"INSERT INTO sessions (ticket_digest, account_key, opened, expires) VALUES (?1, ?2, ?3, ?4)",
     nullptr},
    {"DELETE FROM sessions WHERE account_key = ?1 AND ticket_digest NOT IN "
     "(SELECT ticket_digest FROM sessions WHERE account_key = ?1 ORDER BY opened DESC LIMIT ?2)",
     nullptr},
    {"DELETE FROM sessions WHERE expires <= ?1", nullptr},
    {"SELECT account_key FROM sessions WHERE ticket_digest = ?1 AND expires > ?2", nullptr},
    {"SELECT value FROM meta WHERE name = ?1", nullptr},
    {"INSERT INTO meta (name, value) VALUES (?1, ?2) "
     "ON CONFLICT (name) DO UPDATE SET value = excluded.value",
     nullptr},
};
// Catches a missing or surplus entry, but not two entries in the wrong order.
static_assert(std::size(kStatements) == static_cast<std::size_t>(Statement::Count));

// PostgreSQL numbers its parameters $1, $2, ...
std::string postgresParameters(const char* sql) {
    std::string text = sql;
    for (char& c : text) {
        // "?1, ?2" becomes "$1, $2". Every question mark is replaced, so a statement must not
        // contain one for another purpose.
        if (c == '?') c = '$';
    }
    return text;
}

}  // namespace

const char* sqlOf(Statement statement, bool postgres) {
    const StatementText& text = kStatements[static_cast<std::size_t>(statement)];
    if (!postgres) return text.sql;
    if (text.postgresSql) return text.postgresSql;
    // Built once, on first use, which the language makes safe between threads. The strings last
    // until the program ends, so the returned pointers stay valid.
    static const std::vector<std::string> converted = [] {
        std::vector<std::string> all;
        for (const StatementText& each : kStatements) all.push_back(postgresParameters(each.sql));
        return all;
    }();
    return converted[static_cast<std::size_t>(statement)].c_str();
}

// `work` does not run when the transaction cannot begin. When it returns false or the commit
// fails, the changes are rolled back; on false, filling in an error is up to `work`.
bool inTransaction(DbConnection& connection, bool exclusive, std::string& error,
                   const std::function<bool()>& work) {
    if (!connection.begin(exclusive, error)) return false;
    if (work() && connection.script("COMMIT", error)) return true;
    // Kept apart so that a failing rollback does not overwrite the error that led to it.
    std::string ignored;
    connection.script("ROLLBACK", ignored);
    return false;
}

}  // namespace lumenhall::backend
