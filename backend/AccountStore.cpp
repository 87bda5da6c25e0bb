/*
 * Keeps accounts, their key-value data and their login sessions in an SQL database, either an
 * SQLite file in the data directory or PostgreSQL. A store is handed out by open() only after the
 * schema has been upgraded and the account files of the data directory imported, in that order.
 * Later calls borrow a connection through database_->use and run prepared Statement values on it.
 * login() turns a custom id into the account key that the data and session calls take. Database
 * failures collect their reason in a local string; request methods log it and give the caller a
 * general ServiceError.
 */
#include "backend/AccountStore.h"

#include <cstdio>
#include <ctime>
#include <nlohmann/json.hpp>
#include <stdexcept>
#include <system_error>

#include "backend/Database.h"
#include "backend/InputRules.h"
#include "backend/Secrets.h"
#include "engine/save/AtomicFile.h"

namespace lumenhall::backend {
namespace {

// Each brings the schema from the version before it to its own (its place in the list + 1).
// Never edit one that has shipped: add the next.
constexpr const char* kMigrations[] = {
    // 1: accounts and their user data.
    "CREATE TABLE accounts ("
    "  account_key TEXT PRIMARY KEY,"
    "  player_id TEXT NOT NULL UNIQUE,"
    "  created TEXT NOT NULL);"
    "CREATE TABLE user_data ("
    "  account_key TEXT NOT NULL REFERENCES accounts (account_key) ON DELETE CASCADE,"
    "  name TEXT NOT NULL,"
    "  value TEXT NOT NULL,"
    "  PRIMARY KEY (account_key, name));",
    // 2: sessions, which earlier lived in memory only. `opened` in microseconds since 1970,
    // rising within one service; `expires` in seconds since 1970.
    "CREATE TABLE sessions ("
    "  ticket_digest TEXT PRIMARY KEY,"
    "  account_key TEXT NOT NULL REFERENCES accounts (account_key) ON DELETE CASCADE,"
    "  opened BIGINT NOT NULL,"
    "  expires BIGINT NOT NULL);"
    "CREATE INDEX sessions_of_account ON sessions (account_key, opened);"
    "CREATE INDEX sessions_by_expiry ON sessions (expires);",
};
// Adding a migration without raising kSchemaVersion, or the reverse, stops the build here.
static_assert(std::size(kMigrations) == AccountStore::kSchemaVersion);

// Names of rows in the meta table. For the import row only its presence is tested; the time stored
// in it is not read back here.
constexpr const char* kVersionKey = "schema_version";
constexpr const char* kImportedKey = "file_store_imported";

// Reads the system clock, not the store's clock_, so a clock given in the settings does not change
// these stamps. gmtime_r fills a local struct, which keeps concurrent calls apart.
std::string utcNow() {
    const std::time_t now = std::chrono::system_clock::to_time_t(std::chrono::system_clock::now());
    std::tm utc{};
    gmtime_r(&now, &utc);
    char text[32];
    std::strftime(text, sizeof text, "%Y-%m-%dT%H:%M:%SZ", &utc);
    return text;
}

// The argument completes "could not ...", so pass a verb phrase such as "save the account".
ServiceError storageError(const std::string& what) {
    return {500, "StorageError", "The service could not " + what + "; try again later"};
}

// A failure of the database: the reason goes to the service's log, the player reads that the
// service could not do it.
ServiceError logged(const std::string& what, const std::string& why) {
    std::fprintf(stderr, "lumenhall-backend: could not %s: %s\n", what.c_str(), why.c_str());
    return storageError(what);
}

// Lets a query for a single value tell "no row" (none) from a row holding an empty string.
std::optional<std::string> firstValue(const std::vector<SqlRow>& rows) {
    if (rows.empty() || rows.front().empty()) return std::nullopt;
    return rows.front().front();
}

// No stored version reads as 0, a database with no migration applied yet. When the query fails,
// version keeps the caller's value, which schemaVersion() relies on for its -1.
bool readVersion(DbConnection& db, int& version, std::string& error) {
    std::vector<SqlRow> rows;
    if (!db.run(Statement::ReadMeta, {std::string(kVersionKey)}, &rows, error)) return false;
    version = 0;
    if (std::optional<std::string> text = firstValue(rows)) version = std::stoi(*text);
    return true;
}

// Accepts 64 lowercase hex digits, the length of a SHA-256 digest in hex; uppercase digits are
// refused.
bool isAccountKey(std::string_view text) {
    if (text.size() != 64) return false;
    for (char c : text) {
        if (!((c >= '0' && c <= '9') || (c >= 'a' && c <= 'f'))) return false;
    }
    return true;
}

}  // namespace

AccountStore::AccountStore(std::unique_ptr<Database> database, std::string titleId, Clock clock)
    : database_(std::move(database)), titleId_(std::move(titleId)), clock_(std::move(clock)) {
    // An empty clock is replaced by the system time in whole seconds since 1970, the unit in which
    // session expiry is stored.
    if (!clock_) {
        clock_ = [] {
            return std::chrono::duration_cast<std::chrono::seconds>(
                       std::chrono::system_clock::now().time_since_epoch())
                .count();
        };
    }
}

// Defined here because deleting the Database behind database_ needs its complete type, which
// Database.h provides.
AccountStore::~AccountStore() = default;

// An empty database setting selects the SQLite file; any other value is passed on as the
// PostgreSQL connection setting. The import must follow migrate() because it writes to the tables
// the migrations create. A failure at any step returns nullptr with the reason in error, and the
// partly opened store is destroyed.
std::unique_ptr<AccountStore> AccountStore::open(const Settings& settings, std::string& error) {
    std::unique_ptr<Database> database;
    if (settings.database.empty()) {
        if (!engine::AtomicFile::prepareDirectory(settings.dataDir, error)) return nullptr;
        database = openSqliteDatabase(settings.dataDir / kSqliteFileName, error);
    } else {
        database = openPostgresDatabase(settings.database, kPostgresConnections, error);
    }
    if (!database) return nullptr;
    std::unique_ptr<AccountStore> store(
        new AccountStore(std::move(database), settings.titleId, settings.clock));
    if (!store->migrate(settings.schemaVersion, error)) return nullptr;
    if (!store->importFileStore(settings.dataDir / "accounts", error)) return nullptr;
    return store;
}

// Applies the missing migrations one by one, each in its own transaction. From version 0 with upTo
// 2 it runs steps 1 and 2; if step 2 fails, step 1 stays recorded and the next start resumes
// there. upTo must not exceed kSchemaVersion, since it bounds the index into kMigrations.
bool AccountStore::migrate(int upTo, std::string& error) {
    std::string why;
    const bool done = database_->use([&](DbConnection& db) {
        // This table stands outside the migrations because the version that decides which of them
        // to run is read from it.
        if (!db.script("CREATE TABLE IF NOT EXISTS meta ("
                       "name TEXT PRIMARY KEY, value TEXT NOT NULL)",
                       why))
            return false;
        int version = 0;
        if (!readVersion(db, version, why)) return false;
        // A newer schema is refused before anything is upgraded, since this code cannot know what
        // its tables mean.
        if (version > kSchemaVersion) {
            why = "its schema version " + std::to_string(version) +
                  " is newer than this service knows (" + std::to_string(kSchemaVersion) +
                  "); use the lumenhall-backend that wrote it, or a newer one";
            return false;
        }
        for (int next = version + 1; next <= upTo; ++next) {
            const bool applied = inTransaction(db, true, why, [&] {
                // Another service may have upgraded it while this one waited for the lock.
                int now = 0;
                if (!readVersion(db, now, why)) return false;
                // Finding the step already done counts as success; running its CREATE TABLE again
                // would fail.
                if (now >= next) return true;
                // The schema change and its version number are written in one transaction, so the
                // recorded version matches the tables. Step 1 runs kMigrations[0].
                return db.script(kMigrations[next - 1], why) &&
                       db.run(Statement::WriteMeta,
                              {std::string(kVersionKey), std::to_string(next)}, nullptr, why);
            });
            if (!applied) {
                why = "upgrading it to schema version " + std::to_string(next) + " failed: " + why;
                return false;
            }
        }
        return true;
    });
    if (!done) error = "cannot use the " + database_->describe() + ": " + why;
    return done;
}

// Copies account files into the database once. All accounts and the marker row share a single
// transaction, so a database failure halfway leaves no marker and the next start tries the whole
// import again.
bool AccountStore::importFileStore(const std::filesystem::path& dir, std::string& error) {
    std::string why;
    const bool done = database_->use([&](DbConnection& db) {
        return inTransaction(db, true, why, [&] {
            std::vector<SqlRow> rows;
            if (!db.run(Statement::ReadMeta, {std::string(kImportedKey)}, &rows, why)) return false;
            if (!rows.empty()) return true;  // done on an earlier start
            std::error_code ec;
            std::size_t count = 0;
            // With the error_code overload a missing directory yields no entries instead of
            // throwing, so a fresh installation simply records an import of nothing.
            for (const auto& entry : std::filesystem::directory_iterator(dir, ec)) {
                const std::string name = entry.path().filename().string();
                const std::string key = entry.path().stem().string();
                // The file's stem is used directly as the account key, so files with other names
                // are passed over without a message.
                if (entry.path().extension() != ".json" || !isAccountKey(key)) continue;
                nlohmann::json document;
                std::string playerId;
                std::vector<std::pair<std::string, std::string>> data;
                // The file is read in full before the first insert, so one with a missing field or
                // a value that is not a string is skipped whole instead of leaving half an
                // account. One bad file does not stop the service from starting.
                try {
                    if (!engine::AtomicFile(dir, name).readObject(document, "accounts")) {
                        throw std::runtime_error("unreadable");
                    }
                    for (const auto& [k, v] : document.at("Data").items()) {
                        data.emplace_back(k, v.get<std::string>());
                    }
                    playerId = document.at("PlayerId").get<std::string>();
                } catch (const std::exception&) {
                    std::fprintf(stderr, "lumenhall-backend: %s is not an account; left out\n",
                                 entry.path().c_str());
                    continue;
                }
                // Cleared so that the rows tested after the insert come from that insert alone.
                rows.clear();
                if (!db.run(Statement::InsertAccount,
                            {key, playerId, document.value("Created", utcNow())}, &rows, why))
                    return false;
                // The database wins over the file: data already stored for this account is not
                // overwritten.
                if (rows.empty()) continue;  // already in the database
                for (const auto& [k, v] : data) {
                    if (!db.run(Statement::SetData, {key, k, v}, nullptr, why)) return false;
                }
                ++count;
            }
            // Counts the accounts inserted by this start. When the marker was found above, this
            // line is not reached.
            imported_ = count;
            return db.run(Statement::WriteMeta, {std::string(kImportedKey), utcNow()}, nullptr,
                          why);
        });
    });
    if (!done) error = "cannot import the accounts of " + dir.string() + ": " + why;
    return done;
}

// Finds the account of a custom id, or creates it when asked. A refusal travels in refused while
// the lambda returns true, because the database itself worked; a false return means a storage
// failure, which is logged.
std::optional<AccountStore::Login> AccountStore::login(std::string_view customId, bool create,
                                                       ServiceError& error) {
    Login result;
    // The line break separates the two parts: title "ab" with id "c" and title "a" with id "bc"
    // would otherwise hash to the same key.
    result.accountKey = sha256Hex(titleId_ + "\n" + std::string(customId));
    std::optional<ServiceError> refused;
    std::string why;
    const bool done = database_->use([&](DbConnection& db) {
        std::vector<SqlRow> rows;
        if (!db.run(Statement::FindAccount, {result.accountKey}, &rows, why)) return false;
        if (std::optional<std::string> found = firstValue(rows)) {
            result.playerId = *found;
            return true;
        }
        if (!create) {
            refused = ServiceError{404, "AccountNotFound", "User not found"};
            return true;
        }
        // The random player id is only a proposal. If another request inserted the account first,
        // no row comes back, and the second lookup fetches the player id that request stored, so
        // both callers get the same one.
        if (!db.run(Statement::InsertAccount, {result.accountKey, randomHex(8), utcNow()}, &rows,
                    why))
            return false;
        result.newlyCreated = !rows.empty();
        // Empty: another request made it a moment ago.
        if (!result.newlyCreated &&
            !db.run(Statement::FindAccount, {result.accountKey}, &rows, why))
            return false;
        result.playerId = firstValue(rows).value_or("");
        return true;
    });
    if (!done) error = logged("read or create the account", why);
    if (refused) error = *refused;
    if (!done || refused) return std::nullopt;
    return result;
}

// Applies the sets and removals as one unit, so either the whole change is kept or none of it.
// Removals run after the sets, so a key named in both ends up removed.
bool AccountStore::update(const std::string& accountKey, const UserData& set,
                          const std::vector<std::string>& remove, ServiceError& error) {
    std::optional<ServiceError> refused;
    std::string why;
    const bool done = database_->use([&](DbConnection& db) {
        return inTransaction(db, false, why, [&] {
            std::vector<SqlRow> rows;
            // Taking the account's row first makes concurrent updates of one account wait for each
            // other; otherwise two of them could each count their own keys and together pass the
            // limit. It also shows whether the account exists.
            if (!db.run(Statement::LockAccount, {accountKey}, &rows, why)) return false;
            if (rows.empty()) {
                refused = ServiceError{404, "AccountNotFound", "User not found"};
                return false;
            }
            for (const auto& [key, value] : set) {
                if (!db.run(Statement::SetData, {accountKey, key, value}, nullptr, why))
                    return false;
            }
            for (const std::string& key : remove) {
                if (!db.run(Statement::RemoveData, {accountKey, key}, nullptr, why)) return false;
            }
            rows.clear();
            if (!db.run(Statement::CountData, {accountKey}, &rows, why)) return false;
            // Counted after both loops, so a full account may swap one key for another in a single
            // call. Returning false here abandons the writes already made in this transaction.
            if (std::stoull(firstValue(rows).value_or("0")) > InputRules::kMaxKeysPerAccount) {
                refused =
                    ServiceError::invalid("An account holds at most " +
                                          std::to_string(InputRules::kMaxKeysPerAccount) + " keys");
                return false;
            }
            return true;
        });
    });
    // Tested before done, because a refusal also makes the lambda return false and would otherwise
    // be logged and reported as a storage failure.
    if (refused) {
        error = *refused;
        return false;
    }
    if (!done) error = logged("save the account", why);
    return done;
}

// No rows gives an empty map, not an error, so the result does not tell an account without data
// from an unknown key.
std::optional<AccountStore::UserData> AccountStore::data(const std::string& accountKey,
                                                         ServiceError& error) {
    std::vector<SqlRow> rows;
    std::string why;
    if (!database_->use([&](DbConnection& db) {
            return db.run(Statement::ReadData, {accountKey}, &rows, why);
        })) {
        error = logged("read the account", why);
        return std::nullopt;
    }
    UserData data;
    for (SqlRow& row : rows) data[std::move(row[0])] = std::move(row[1]);
    return data;
}

// Gives stamps that strictly rise within this store, even when the clock stands still or steps
// back. After a last stamp of 1000, a clock reading of 1000 gives 1001, and a reading of 900 after
// that gives 1002.
std::int64_t AccountStore::nextOpenedStamp() {
    const std::int64_t now = std::chrono::duration_cast<std::chrono::microseconds>(
                                 std::chrono::system_clock::now().time_since_epoch())
                                 .count();
    // The mutex covers both the read and the write of lastStamp_; without it two threads could
    // hand out the same stamp.
    std::lock_guard lock(stampMutex_);
    lastStamp_ = std::max(now, lastStamp_ + 1);
    return lastStamp_;
}

// Returns the ticket itself but stores only its digest, so this return is the one chance to pass
// it to the player. The three statements share a transaction: a failed clean-up also cancels the
// new session, and no ticket is returned.
std::optional<std::string> AccountStore::openSession(const std::string& accountKey,
                                                     ServiceError& error) {
    std::string ticket = randomHex(32);
    // Two time scales meet here: now is in seconds from clock_ and decides expiry, while opened is
    // in microseconds from the system clock and gives the order of sessions.
    const std::int64_t now = clock_();
    const std::int64_t opened = nextOpenedStamp();
    std::string why;
    const bool done = database_->use([&](DbConnection& db) {
        return inTransaction(db, false, why, [&] {
            // The trim comes after the insert so that the new session counts towards
            // kMaxSessionsPerAccount.
            return db.run(Statement::DropExpiredSessions, {now}, nullptr, why) &&
                   db.run(Statement::InsertSession,
                          {sha256Hex(ticket), accountKey, opened, now + kSessionLifetime.count()},
                          nullptr, why) &&
                   db.run(Statement::TrimSessions,
                          {accountKey, static_cast<std::int64_t>(kMaxSessionsPerAccount)}, nullptr,
                          why);
        });
    });
    if (!done) {
        error = logged("open a session", why);
        return std::nullopt;
    }
    return ticket;
}

// Hashes the ticket as openSession() did, since the digest is what the table holds. A failed query
// is logged and reported as a 500 error; a ticket with no matching session gives a 401 and is not
// logged.
std::optional<std::string> AccountStore::accountOfSession(const std::string& ticket,
                                                          ServiceError& error) {
    std::vector<SqlRow> rows;
    std::string why;
    if (!database_->use([&](DbConnection& db) {
            return db.run(Statement::FindSession, {sha256Hex(ticket), clock_()}, &rows, why);
        })) {
        error = logged("check the session", why);
        return std::nullopt;
    }
    std::optional<std::string> account = firstValue(rows);
    if (!account) {
        error = {401, "NotAuthenticated",
                 "The session ticket is not valid or has expired; log in again"};
    }
    return account;
}

// Returns -1 when the version cannot be read and 0 when none is recorded; the reason for a failure
// is dropped.
int AccountStore::schemaVersion() {
    int version = -1;
    std::string why;
    database_->use([&](DbConnection& db) { return readVersion(db, version, why); });
    return version;
}

std::string AccountStore::describe() const {
    return database_->describe();
}

}  // namespace lumenhall::backend
