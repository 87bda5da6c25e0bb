// The account store on each of its databases: SQLite in the data directory, and PostgreSQL on
// the server scripts/with-test-postgres.sh starts (skipped when none is running).

#include <gtest/gtest.h>
#include <sqlite3.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <memory>
#include <nlohmann/json.hpp>
#include <ostream>
#include <set>
#include <string>
#include <thread>
#include <vector>

#include "backend/AccountStore.h"
#include "backend/InputRules.h"
#include "backend/Secrets.h"
#include "tests/support/TempDir.h"
#include "tests/support/TestPostgres.h"

namespace lumenhall::backend {
namespace {

using testing::TempDir;
using testing::TestPostgres;

// Runs one set of checks on logins, key-value data, session tickets, schema upgrades and the
// import of account files, once for each Kind of database. The fixture builds the store's settings
// from its own directory and database, and its helpers turn a refusal into a test failure plus an
// empty value, so a test body reads as plain calls. Several tests open a store, let it close at
// the end of a block and open another on the same data, which is how they see what was really
// kept. Time is the fixture's `now`, which moves only when a test changes it.
enum class Kind { Sqlite, Postgres };
// GoogleTest finds this by its name and argument type, and prints the word in failure messages
// instead of the enum's raw bytes.
void PrintTo(Kind kind, std::ostream* out) {
    *out << (kind == Kind::Sqlite ? "Sqlite" : "Postgres");
}

class AccountStoreOn : public ::testing::TestWithParam<Kind> {
protected:
    // The skip returns from SetUp before a database is made, and GoogleTest then leaves the test
    // body out. For SQLite `postgres` stays null, which settings() and runSql() branch on.
    void SetUp() override {
        if (GetParam() == Kind::Postgres) {
            if (TestPostgres::serverUrl().empty())
                GTEST_SKIP() << "no PostgreSQL server: run under scripts/with-test-postgres.sh";
            postgres = std::make_unique<TestPostgres>();
        }
    }

    AccountStore::Settings settings() const {
        AccountStore::Settings s;
        s.dataDir = data;
        s.database = postgres ? postgres->url() : "";
        s.titleId = "lumenhall";
        // The store reads the time through the fixture, so a change to `now` reaches a store that
        // is already open. The lambda holds `this`, so no store may be used after its fixture is
        // gone.
        s.clock = [this] { return now; };
        return s;
    }

    // The check here is EXPECT, since ASSERT cannot return from a function with a result. A failed
    // open therefore hands back null, and callers assert on the pointer before using it.
    std::unique_ptr<AccountStore> open(AccountStore::Settings s) {
        std::string error;
        std::unique_ptr<AccountStore> store = AccountStore::open(s, error);
        EXPECT_TRUE(store) << error;
        return store;
    }
    std::unique_ptr<AccountStore> open() { return open(settings()); }

    // Runs constant SQL on the store's database behind its back.
    void runSql(const std::string& sql) {
        if (postgres) return postgres->run(sql);
        sqlite3* db = nullptr;
        ASSERT_EQ(sqlite3_open((data / AccountStore::kSqliteFileName).c_str(), &db), SQLITE_OK);
        // The message is read from the connection, so this check has to come before the close.
        EXPECT_EQ(sqlite3_exec(db, sql.c_str(), nullptr, nullptr, nullptr), SQLITE_OK)
            << sqlite3_errmsg(db);
        sqlite3_close(db);
    }

    // A refusal fails the test but yields an empty Login rather than reading an empty optional.
    AccountStore::Login login(AccountStore& store, const std::string& id, bool create) {
        ServiceError error;
        std::optional<AccountStore::Login> result = store.login(id, create, error);
        EXPECT_TRUE(result) << error.message;
        return result.value_or(AccountStore::Login{});
    }

    std::string ticketOf(AccountStore& store, const std::string& accountKey) {
        ServiceError error;
        std::optional<std::string> ticket = store.openSession(accountKey, error);
        EXPECT_TRUE(ticket) << error.message;
        return ticket.value_or("");
    }

    // The account of a ticket, or the refusal's error name.
    std::string sessionAccount(AccountStore& store, const std::string& ticket) {
        ServiceError error;
        // value_or takes the error name by reference and copies it only after accountOfSession has
        // run, so it sees the name that call filled in.
        return store.accountOfSession(ticket, error).value_or(error.error);
    }

    AccountStore::UserData dataOf(AccountStore& store, const std::string& accountKey) {
        ServiceError error;
        std::optional<AccountStore::UserData> found = store.data(accountKey, error);
        EXPECT_TRUE(found) << error.message;
        return found.value_or(AccountStore::UserData{});
    }

    TempDir dir;
    // Built from `dir`, so it must stay declared after it. It is only a path: a test that needs
    // files there before the store opens creates the directory itself.
    std::filesystem::path data = dir.path() / "service";
    std::unique_ptr<TestPostgres> postgres;
    // A fixed start, so no result depends on the day the tests run.
    std::int64_t now = 1'800'000'000;
};

TEST_P(AccountStoreOn, KeepsAccountsDataAndSessionsAcrossRestarts) {
    const std::string id = "5b0c1c2e-1f7a-4f7e-9a51-6c7d0e2a9b13";
    std::string ticket;
    AccountStore::Login created;
    {
        std::unique_ptr<AccountStore> store = open();
        ASSERT_TRUE(store);
        EXPECT_EQ(store->schemaVersion(), AccountStore::kSchemaVersion);
        ServiceError error;
        EXPECT_FALSE(store->login(id, false, error));
        EXPECT_EQ(error.error, "AccountNotFound");

        created = login(*store, id, true);
        EXPECT_TRUE(created.newlyCreated);
        AccountStore::Login again = login(*store, id, true);
        EXPECT_FALSE(again.newlyCreated);
        EXPECT_EQ(again.playerId, created.playerId);
        EXPECT_EQ(again.accountKey, created.accountKey);

        ASSERT_TRUE(
            store->update(created.accountKey, {{"Ancestor", "old"}, {"aaa", "x"}}, {}, error));
        // The last list names keys to remove. {Ancestor, aaa} gains bbb and count and loses the
        // first two, so {bbb, count} is what the reopened store must hold.
        ASSERT_TRUE(store->update(created.accountKey, {{"bbb", "ccc"}, {"count", "1"}},
                                  {"Ancestor", "aaa"}, error));
        ticket = ticketOf(*store, created.accountKey);
    }
    std::unique_ptr<AccountStore> store = open();
    ASSERT_TRUE(store);
    AccountStore::Login later = login(*store, id, false);
    EXPECT_EQ(later.playerId, created.playerId);
    EXPECT_EQ(dataOf(*store, later.accountKey),
              (AccountStore::UserData{{"bbb", "ccc"}, {"count", "1"}}));
    EXPECT_EQ(sessionAccount(*store, ticket), created.accountKey);

    if (GetParam() == Kind::Sqlite) {
        // One database file, in WAL mode; it holds neither the custom id nor the ticket.
        EXPECT_TRUE(std::filesystem::exists(data / "accounts.sqlite3-wal"));
        // SQLite folds the write-ahead log into the main file when the last connection closes, and
        // normally deletes the log. So the log is looked for before this line, and the main file
        // is searched after it.
        store.reset();
        std::ifstream in(data / AccountStore::kSqliteFileName, std::ios::binary);
        const std::string bytes(std::istreambuf_iterator<char>(in), {});
        // Without this, an unreadable file would pass both searches below, since nothing is found
        // in an empty string.
        EXPECT_FALSE(bytes.empty());
        EXPECT_EQ(bytes.find(id), std::string::npos);
        EXPECT_EQ(bytes.find(ticket), std::string::npos);
    }
}

TEST_P(AccountStoreOn, AnUpdateBeyondTheKeyLimitChangesNothing) {
    std::unique_ptr<AccountStore> store = open();
    ASSERT_TRUE(store);
    const std::string key = login(*store, "player", true).accountKey;
    AccountStore::UserData full;
    for (std::size_t i = 0; i < InputRules::kMaxKeysPerAccount; ++i) {
        full["k" + std::to_string(i)] = "v";
    }
    ServiceError error;
    ASSERT_TRUE(store->update(key, full, {}, error)) << error.message;

    // k0 exists and could change on its own; the new key is the one past the limit. The whole
    // update must be refused, so k0 still reads "v" below.
    EXPECT_FALSE(store->update(key, {{"k0", "changed"}, {"one-more", "v"}}, {}, error));
    EXPECT_EQ(error.error, "InvalidParams");
    EXPECT_EQ(dataOf(*store, key), full);

    // At the limit, removing one key makes room for one new key in the same call: the count that
    // matters is the one after the update.
    EXPECT_TRUE(store->update(key, {{"one-more", "v"}}, {"k0"}, error)) << error.message;
    EXPECT_EQ(dataOf(*store, key).count("one-more"), 1u);
}

TEST_P(AccountStoreOn, ManyLoginsEndOnlyThatPlayersOldestSessions) {
    std::unique_ptr<AccountStore> store = open();
    ASSERT_TRUE(store);
    // This session is older than all of the busy player's, so a limit counted over all accounts
    // would end it first.
    const std::string other = login(*store, "other-player", true).accountKey;
    const std::string otherTicket = ticketOf(*store, other);
    const std::string busy = login(*store, "busy-player", true).accountKey;
    std::vector<std::string> tickets;
    for (std::size_t i = 0; i < 3 * AccountStore::kMaxSessionsPerAccount; ++i) {
        tickets.push_back(ticketOf(*store, busy));
    }
    EXPECT_EQ(sessionAccount(*store, otherTicket), other);
    for (std::size_t i = 0; i < tickets.size(); ++i) {
        // With a limit of 5, 15 tickets are opened and indexes 10 to 14 stay. `now` stands still
        // throughout, so the order of opening has to decide even when times are equal.
        const bool kept = i >= tickets.size() - AccountStore::kMaxSessionsPerAccount;
        EXPECT_EQ(sessionAccount(*store, tickets[i]), kept ? busy : "NotAuthenticated") << i;
    }
}

TEST_P(AccountStoreOn, SessionsExpireADayAfterTheLogin) {
    std::unique_ptr<AccountStore> store = open();
    ASSERT_TRUE(store);
    const std::string key = login(*store, "player", true).accountKey;
    const std::string ticket = ticketOf(*store, key);
    EXPECT_EQ(sessionAccount(*store, "not-a-ticket"), "NotAuthenticated");
    // One second before the end the ticket still works, and at exactly the full lifetime it is
    // refused. The successful use in between must not prolong the session.
    now += AccountStore::kSessionLifetime.count() - 1;
    EXPECT_EQ(sessionAccount(*store, ticket), key);
    now += 1;
    EXPECT_EQ(sessionAccount(*store, ticket), "NotAuthenticated");
}

TEST_P(AccountStoreOn, UpgradesAnOlderSchemaKeepingItsAccounts) {
    AccountStore::Settings first = settings();
    first.schemaVersion = 1;
    std::string key;
    {
        // The inner block closes this store, so the upgrade happens when the next one opens the
        // same data.
        std::unique_ptr<AccountStore> old = open(first);
        ASSERT_TRUE(old);
        EXPECT_EQ(old->schemaVersion(), 1);
        key = login(*old, "player", true).accountKey;
        ServiceError error;
        ASSERT_TRUE(old->update(key, {{"count", "7"}}, {}, error));
    }
    std::unique_ptr<AccountStore> store = open();
    ASSERT_TRUE(store);
    EXPECT_EQ(store->schemaVersion(), AccountStore::kSchemaVersion);
    // Logging in without permission to create shows that the account was carried over, not made
    // again.
    EXPECT_EQ(login(*store, "player", false).accountKey, key);
    EXPECT_EQ(dataOf(*store, key), (AccountStore::UserData{{"count", "7"}}));
    EXPECT_EQ(sessionAccount(*store, ticketOf(*store, key)), key);
}

TEST_P(AccountStoreOn, RefusesADatabaseOfANewerSchema) {
    // The store is a temporary that closes within this statement, before the version is changed
    // underneath it.
    ASSERT_TRUE(open());
    runSql("UPDATE meta SET value = '99' WHERE name = 'schema_version'");
    std::string error;
    // Calls the store directly, because the fixture's open() counts a refusal as a failure.
    EXPECT_FALSE(AccountStore::open(settings(), error));
    EXPECT_NE(error.find("schema version 99 is newer"), std::string::npos) << error;
}

TEST_P(AccountStoreOn, ImportsTheFileStoreOnceOnTheFirstStart) {
    const std::filesystem::path files = data / "accounts";
    std::filesystem::create_directories(files);
    auto writeAccount = [&](const std::string& id, const nlohmann::json& userData) {
        // The file is named by the hash of title id, newline and player id, so the title must
        // match the one in settings(). The stream is a temporary, so the file is written out and
        // closed by the end of the statement.
        std::ofstream(files / (sha256Hex("lumenhall\n" + id) + ".json")) << nlohmann::json{
            {"PlayerId", "p-" + id},
            {"Created", "2026-01-02T03:04:05Z"},
            {"Data", userData}}.dump(2);
    };
    writeAccount("first", {{"count", "3"}, {"bbb", "ccc"}});
    writeAccount("second", nlohmann::json::object());
    // A well-formed name with broken JSON, then a name of the wrong form: neither may stop the
    // start or be counted, so two accounts are imported.
    std::ofstream(files / (std::string(64, 'a') + ".json")) << "{ torn";
    std::ofstream(files / "notes.txt") << "not an account";
    {
        std::unique_ptr<AccountStore> store = open();
        ASSERT_TRUE(store);
        EXPECT_EQ(store->imported(), 2u);
        AccountStore::Login first = login(*store, "first", false);
        EXPECT_EQ(first.playerId, "p-first");
        EXPECT_EQ(dataOf(*store, first.accountKey),
                  (AccountStore::UserData{{"bbb", "ccc"}, {"count", "3"}}));
        EXPECT_EQ(login(*store, "second", false).playerId, "p-second");
        ServiceError error;
        // Moves the stored count away from the file's 3, so a second import would show as a
        // changed value.
        ASSERT_TRUE(store->update(first.accountKey, {{"count", "4"}}, {}, error));
    }
    // The files stay, and a later start leaves them alone.
    writeAccount("first", {{"count", "999"}});
    writeAccount("third", nlohmann::json::object());
    std::unique_ptr<AccountStore> store = open();
    ASSERT_TRUE(store);
    EXPECT_EQ(store->imported(), 0u);
    EXPECT_EQ(dataOf(*store, login(*store, "first", false).accountKey).at("count"), "4");
    ServiceError error;
    EXPECT_FALSE(store->login("third", false, error));
}

TEST_P(AccountStoreOn, ConcurrentCreatingLoginsMakeOneAccount) {
    std::unique_ptr<AccountStore> store = open();
    ASSERT_TRUE(store);
    std::vector<AccountStore::Login> results(8);
    std::vector<std::thread> threads;
    for (AccountStore::Login& result : results) {
        // Each thread writes only its own element, and the vector never grows meanwhile, so the
        // references stay valid. The results are read only after every join.
        threads.emplace_back([&] {
            ServiceError error;
            result = store->login("same-player", true, error).value_or(AccountStore::Login{});
        });
    }
    for (std::thread& thread : threads) thread.join();
    int created = 0;
    std::set<std::string> players;
    for (const AccountStore::Login& result : results) {
        created += result.newlyCreated;
        players.insert(result.playerId);
    }
    // One login reports creating the account and the rest find it. A failed login leaves an empty
    // player id, which would add a second entry to the set, or leave it as the only one if all
    // failed.
    EXPECT_EQ(created, 1);
    EXPECT_EQ(players.size(), 1u);
    EXPECT_FALSE(players.begin()->empty());
}

INSTANTIATE_TEST_SUITE_P(Databases, AccountStoreOn, ::testing::Values(Kind::Sqlite, Kind::Postgres),
                         [](const auto& p) {
                             // Gives the tests readable suffixes in place of 0 and 1; GoogleTest
                             // takes only letters, digits and underscores here.
                             return p.param == Kind::Sqlite ? "Sqlite" : "Postgres";
                         });

}  // namespace
}  // namespace lumenhall::backend
