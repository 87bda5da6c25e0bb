// The PostgreSQL database: a pool of libpq connections, each with the store's statements
// prepared on it, lent to one request at a time.

#include <libpq-fe.h>

#include <array>
#include <condition_variable>
#include <mutex>

#include "backend/Database.h"

namespace lumenhall::backend {
namespace {

// libpq messages usually end in a line break and may run over several lines. An empty text, or one
// that starts with a line break, gives the fallback sentence.
std::string firstLine(std::string text) {
    text = text.substr(0, text.find('\n'));
    return text.empty() ? "the server gave no reason" : text;
}

// PQclear on every path.
struct Result {
    PGresult* result;
    // PQclear accepts the null that libpq returns when it is out of memory.
    ~Result() { PQclear(result); }
};

// Owns one PGconn and prepares each statement on its first use. It has no lock of its own, so one
// thread at a time may use it; PostgresDatabase sees to that by lending it out.
class PostgresConnection final : public DbConnection {
public:
    explicit PostgresConnection(PGconn* connection) : connection_(connection) {}
    ~PostgresConnection() override { PQfinish(connection_); }

    bool healthy() const { return PQstatus(connection_) == CONNECTION_OK; }

    // After a broken connection: connects again; the statements prepared on it went with it.
    bool reconnect() {
        PQreset(connection_);
        // Without this, run would skip PQprepare and execute a name that the new server session
        // does not know.
        prepared_ = {};
        return healthy();
    }

    bool run(Statement statement, std::initializer_list<SqlValue> values, std::vector<SqlRow>* rows,
             std::string& error) override {
        // The enum value makes the name, so the statement numbered 3 is "s3". Prepared names
        // belong to one server session, so every pooled connection can use the same ones.
        const std::string name = "s" + std::to_string(static_cast<int>(statement));
        bool& prepared = prepared_[static_cast<std::size_t>(statement)];
        if (!prepared) {
            // No parameter types are given, so the server infers them from the SQL.
            Result made{PQprepare(connection_, name.c_str(), sqlOf(statement, true), 0, nullptr)};
            if (!succeeded(made.result, error)) return false;
            // Set only after success, so that a failed preparation is tried again on the next
            // call.
            prepared = true;
        }
        // Every parameter travels as text: the integer 42 is sent as "42".
        std::vector<std::string> texts;
        for (const SqlValue& value : values) {
            texts.push_back(std::holds_alternative<std::int64_t>(value)
                                ? std::to_string(std::get<std::int64_t>(value))
                                : std::get<std::string>(value));
        }
        // Collected only once texts is complete. Growing that vector moves its strings, and a
        // short string keeps its characters inside itself, so earlier pointers would dangle.
        std::vector<const char*> pointers;
        for (const std::string& text : texts) pointers.push_back(text.c_str());
        // With null lengths and formats, libpq reads each parameter as NUL-terminated text; the
        // final 0 asks for the results as text too.
        Result done{PQexecPrepared(connection_, name.c_str(), static_cast<int>(pointers.size()),
                                   pointers.data(), nullptr, nullptr, 0)};
        if (!succeeded(done.result, error)) return false;
        if (rows) {
            // Rows are appended to what the caller's vector already holds. An SQL NULL arrives as
            // an empty string.
            for (int r = 0; r < PQntuples(done.result); ++r) {
                SqlRow& row = rows->emplace_back();
                for (int c = 0; c < PQnfields(done.result); ++c) {
                    row.emplace_back(PQgetvalue(done.result, r, c));
                }
            }
        }
        return true;
    }

    bool script(const char* sql, std::string& error) override {
        Result done{PQexec(connection_, sql)};
        return succeeded(done.result, error);
    }

    bool begin(bool exclusive, std::string& error) override {
        if (!script("BEGIN", error)) return false;
        // Migrations: one service at a time; the others wait, then find the work done.
        if (exclusive && !script("LOCK TABLE meta IN SHARE ROW EXCLUSIVE MODE", error)) {
            // The transaction is already open, so it has to be ended before the connection is lent
            // again. The rollback's own error is dropped to keep the reason the lock failed.
            std::string ignored;
            script("ROLLBACK", ignored);
            return false;
        }
        return true;
    }

private:
    bool succeeded(PGresult* result, std::string& error) const {
        const ExecStatusType status = PQresultStatus(result);
        if (status == PGRES_COMMAND_OK || status == PGRES_TUPLES_OK) return true;
        // A null result counts as a fatal error in PQresultStatus. Errors raised by libpq itself,
        // such as a lost connection, may carry no primary field, and then the connection's message
        // is used.
        const char* primary =
            result ? PQresultErrorField(result, PG_DIAG_MESSAGE_PRIMARY) : nullptr;
        error = firstLine(primary ? primary : PQerrorMessage(connection_));
        return false;
    }

    PGconn* connection_;
    std::array<bool, static_cast<std::size_t>(Statement::Count)> prepared_{};
};

// The pool: all_ owns the connections and idle_ points at those not lent out. The mutex guards
// idle_ only and is not held while work runs, so as many requests run at once as there are
// connections.
class PostgresDatabase final : public Database {
public:
    explicit PostgresDatabase(std::string description) : description_(std::move(description)) {}

    // Takes no lock, because openPostgresDatabase fills the pool before handing it to anyone.
    void add(std::unique_ptr<PostgresConnection> connection) {
        idle_.push_back(connection.get());
        all_.push_back(std::move(connection));
    }

    // Waits without a time limit for an idle connection. Work should not call use again: with each
    // connection lent to a thread doing so, none would ever come back.
    bool use(const std::function<bool(DbConnection&)>& work) override {
        PostgresConnection* connection = nullptr;
        {
            std::unique_lock lock(mutex_);
            available_.wait(lock, [this] { return !idle_.empty(); });
            connection = idle_.back();
            idle_.pop_back();
        }
        bool result = false;
        // PQstatus reports what libpq last saw, without asking the server. When reconnecting
        // fails, work is not run and the result is false; the connection still returns to the
        // pool, to be tried again by its next borrower.
        if (connection->healthy() || connection->reconnect()) result = work(*connection);
        {
            std::lock_guard lock(mutex_);
            idle_.push_back(connection);
        }
        available_.notify_one();
        return result;
    }

    std::string describe() const override { return description_; }

private:
    std::string description_;
    std::mutex mutex_;
    std::condition_variable available_;
    std::vector<std::unique_ptr<PostgresConnection>> all_;
    std::vector<PostgresConnection*> idle_;
};

}  // namespace

// Opens all connections up front. If one fails, the result is null and those already opened are
// closed with the pool.
std::unique_ptr<Database> openPostgresDatabase(const std::string& url, int connections,
                                               std::string& error) {
    std::unique_ptr<PostgresDatabase> database;
    for (int i = 0; i < connections; ++i) {
        PGconn* raw = PQconnectdb(url.c_str());
        // Wrapped before the status is checked, because libpq wants PQfinish even for a connection
        // that failed.
        auto connection = std::make_unique<PostgresConnection>(raw);
        if (!raw || PQstatus(raw) != CONNECTION_OK) {
            error = "cannot connect to the PostgreSQL database: " +
                    firstLine(raw ? PQerrorMessage(raw) : "out of memory");
            return nullptr;
        }
        // The description is put together from the first connection's database and host names, not
        // from url, so a password in the address does not show up in it.
        if (!database) {
            const char* host = PQhost(raw);
            database = std::make_unique<PostgresDatabase>(
                "PostgreSQL database " + std::string(PQdb(raw)) + " on " +
                (host && *host ? std::string(host) : "the local socket"));
        }
        // Quiet the notices ("relation already exists, skipping") a migration may raise.
        PQsetNoticeProcessor(
            raw, [](void*, const char*) {}, nullptr);
        database->add(std::move(connection));
    }
    if (!database) error = "no PostgreSQL connections were asked for";
    return database;
}

}  // namespace lumenhall::backend
