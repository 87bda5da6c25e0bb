#pragma once
// A scratch schema on the PostgreSQL server named by $LUMENHALL_TEST_POSTGRES_URL (started by
// scripts/with-test-postgres.sh), so tests running at once never see each other's tables.
// Dropped with everything in it when the object goes.

#include <string>

namespace lumenhall::testing {

class TestPostgres {
public:
    static constexpr const char* kUrlVariable = "LUMENHALL_TEST_POSTGRES_URL";

    // The server's address, or empty when the variable is not set (the test then skips).
    static std::string serverUrl();

    // Makes the schema; throws std::runtime_error when the server cannot be used.
    TestPostgres();
    ~TestPostgres();
    TestPostgres(const TestPostgres&) = delete;
    TestPostgres& operator=(const TestPostgres&) = delete;

    // The server's address with the scratch schema first on the search path.
    const std::string& url() const { return url_; }
    // Runs `sql` in the scratch schema; throws std::runtime_error when it fails.
    void run(const std::string& sql) const;

private:
    std::string schema_;
    std::string url_;
};

}  // namespace lumenhall::testing
