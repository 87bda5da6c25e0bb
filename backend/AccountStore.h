#pragma once
// The player accounts of one title, their user data and their sessions, kept in a SQL database:
// SQLite in "<data dir>/accounts.sqlite3" by default, PostgreSQL when a postgresql:// address
// is given. Every change is one transaction, committed before the caller answers.
//
// A custom id is the player's credential, so it is stored only as its SHA-256 digest (salted
// with the title id), the account's key; a session ticket likewise only as its digest. A copied
// database gives neither away.
//
// The schema carries its version (table "meta"); opening a database of an older version
// upgrades it, one migration per transaction; a newer one is refused. Accounts of the file
// store of earlier versions (one JSON file each in "<data dir>/accounts") are imported once,
// the first time the database is opened; the files stay where they were.
//
// Safe to call from the server's threads at once.

#include <chrono>
#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <functional>
#include <map>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "backend/ServiceError.h"

namespace lumenhall::backend {

class Database;
class DbConnection;

class AccountStore {
public:
    using UserData = std::map<std::string, std::string>;
    // Seconds since 1970 (UTC); tests set their own.
    using Clock = std::function<std::int64_t()>;

    static constexpr int kSchemaVersion = 2;
    static constexpr std::chrono::seconds kSessionLifetime = std::chrono::hours(24);
    // A player's newest sessions kept; a further login ends that player's oldest.
    static constexpr std::size_t kMaxSessionsPerAccount = 10;
    static constexpr int kPostgresConnections = 8;
    static constexpr const char* kSqliteFileName = "accounts.sqlite3";

    struct Settings {
        std::filesystem::path dataDir;  // the SQLite file and the old file store live here
        std::string database;           // empty: SQLite; else a postgresql:// address
        std::string titleId;
        int schemaVersion = kSchemaVersion;  // upgrade no further (for tests of upgrades)
        Clock clock;                         // none: the system clock
    };

    struct Login {
        std::string accountKey;  // the digest naming the account; what sessions remember
        std::string playerId;    // the account's public id
        bool newlyCreated = false;
    };

    // Opens or creates the database, upgrades its schema and imports the old file store once.
    // None, with a one-line `error`, when it cannot be used.
    static std::unique_ptr<AccountStore> open(const Settings& settings, std::string& error);
    ~AccountStore();

    // Finds the account of `customId`, creating it when `create` is set and none exists.
    // Refused with "AccountNotFound" when none exists and `create` is off.
    std::optional<Login> login(std::string_view customId, bool create, ServiceError& error);

    // Sets and removes keys in one transaction. Refused when the account would hold more than
    // InputRules::kMaxKeysPerAccount keys; nothing changes then.
    bool update(const std::string& accountKey, const UserData& set,
                const std::vector<std::string>& remove, ServiceError& error);

    std::optional<UserData> data(const std::string& accountKey, ServiceError& error);

    // A new session ticket (256 random bits) for the account, valid for kSessionLifetime.
    std::optional<std::string> openSession(const std::string& accountKey, ServiceError& error);
    // The account a live ticket belongs to; "NotAuthenticated" for an unknown or expired one.
    std::optional<std::string> accountOfSession(const std::string& ticket, ServiceError& error);

    // The schema version of the open database.
    int schemaVersion();
    // Where the accounts are kept, for the start-up line; never a password.
    std::string describe() const;
    // How many accounts the first open took from the old file store (0 on later opens).
    std::size_t imported() const { return imported_; }

private:
    AccountStore(std::unique_ptr<Database> database, std::string titleId, Clock clock);
    bool migrate(int upTo, std::string& error);
    bool importFileStore(const std::filesystem::path& dir, std::string& error);
    std::int64_t nextOpenedStamp();

    std::unique_ptr<Database> database_;
    std::string titleId_;
    Clock clock_;
    std::size_t imported_ = 0;
    std::mutex stampMutex_;
    std::int64_t lastStamp_ = 0;
};

}  // namespace lumenhall::backend
