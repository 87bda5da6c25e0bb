#pragma once
// The command line of lumenhall-backend.

#include <filesystem>
#include <functional>
#include <optional>
#include <string>
#include <vector>

namespace lumenhall::backend {

struct ServiceOptions {
    static constexpr const char* kTitleIdVariable = "LUMENHALL_BACKEND_TITLE_ID";
    static constexpr const char* kDatabaseVariable = "LUMENHALL_BACKEND_DATABASE";
    static constexpr const char* kDefaultTitleId = "lumenhall";
    static constexpr int kDefaultPort = 8790;

    bool help = false;
    bool version = false;           // print the version and exit
    std::filesystem::path dataDir;  // the accounts' SQLite file and content/ live here
    std::string database;           // a postgresql:// address; empty: SQLite in dataDir
    std::string titleId = kDefaultTitleId;
    std::string host = "127.0.0.1";  // only this machine, unless asked otherwise
    int port = kDefaultPort;         // 0: any free port (printed at start)
    std::string publicUrl;           // base of the content URLs; empty: http://host:port
    int requestTimeoutSec = 10;      // for a client to send one whole request
};

struct ServiceOptionsResult {
    std::optional<ServiceOptions> options;  // none on error
    std::string error;                      // one line, when options is none
};

// `environment` reads a variable (null when unset); the title id comes from the flag, else
// from LUMENHALL_BACKEND_TITLE_ID, else the default; the database from the flag, else from
// LUMENHALL_BACKEND_DATABASE (which keeps a password off the command line), else SQLite.
ServiceOptionsResult parseServiceOptions(
    const std::vector<std::string>& args,
    const std::function<const char*(const char*)>& environment);

std::string serviceUsage();

}  // namespace lumenhall::backend
