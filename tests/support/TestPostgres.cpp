/*
 * Creates a randomly named schema, hands out a URL that selects it, and drops it at the end. Every
 * statement goes through runOn(), which opens a connection of its own, so session settings do not
 * last from one run() to the next.
 */
#include "tests/support/TestPostgres.h"

#include <libpq-fe.h>

#include <cstdlib>
#include <random>
#include <stdexcept>

namespace lumenhall::testing {
namespace {

void runOn(const std::string& url, const std::string& sql) {
    PGconn* connection = PQconnectdb(url.c_str());
    // Keeps server notices, such as those of a cascading drop, off stderr.
    PQsetNoticeProcessor(
        connection, [](void*, const char*) {}, nullptr);
    std::string error;
    if (PQstatus(connection) != CONNECTION_OK) {
        error = PQerrorMessage(connection);
    } else {
        PGresult* result = PQexec(connection, sql.c_str());
        const ExecStatusType status = PQresultStatus(result);
        if (status != PGRES_COMMAND_OK && status != PGRES_TUPLES_OK) {
            // The message is copied because PQclear frees the result that owns it.
            error = PQresultErrorMessage(result);
        }
        PQclear(result);
    }
    PQfinish(connection);
    if (!error.empty()) throw std::runtime_error("PostgreSQL: " + error + " (" + sql + ")");
}

}  // namespace

std::string TestPostgres::serverUrl() {
    const char* url = std::getenv(kUrlVariable);
    return url ? url : "";
}

TestPostgres::TestPostgres() {
    std::random_device random;
    schema_ = "scratch_" + std::to_string(random()) + "_" + std::to_string(random());
    const std::string server = serverUrl();
    runOn(server, "CREATE SCHEMA " + schema_);
    // A URL without a query gets "?options=", one that has a query gets "&options=". The equals
    // sign inside the value is written %3D so that it is not read as another separator.
    url_ = server + (server.find('?') == std::string::npos ? "?" : "&") +
           "options=-csearch_path%3D" + schema_;
}

TestPostgres::~TestPostgres() {
    try {
        runOn(serverUrl(), "DROP SCHEMA " + schema_ + " CASCADE");
    } catch (const std::exception&) {
        // The server went first; its cluster is thrown away with it.
    }
}

void TestPostgres::run(const std::string& sql) const {
    runOn(url_, sql);
}

}  // namespace lumenhall::testing
