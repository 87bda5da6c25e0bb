/*
 * Turns the argument list and two environment variables into one ServiceOptions, or into a single
 * error message. Flags are read first, from left to right, and a repeated flag overrides the
 * earlier one. The environment then fills in only what no flag has set, under the same checks, and
 * the required directory is tested last. Nothing is opened or contacted here.
 */
#include "backend/ServiceOptions.h"

#include <charconv>

#include "backend/InputRules.h"
#include "engine/net/Url.h"

namespace lumenhall::backend {
namespace {

// Shared by the flag and the environment variable, so that both explain the same rule.
constexpr const char* kDatabaseNeeds =
    "--database needs a postgresql:// address (leave it out for SQLite in --data-dir)";

// Looks at the scheme only; the rest of the address is not checked here.
bool isDatabaseUrl(std::string_view text) {
    return text.starts_with("postgresql://") || text.starts_with("postgres://");
}

// The whole text must be one number in range: "80x" stops short of the end, "99999999999"
// overflows int, and an empty text or a leading '+' does not parse. On failure out keeps its
// value.
bool readNumber(const std::string& text, int lowest, int highest, int& out) {
    int number = 0;
    auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), number);
    if (ec != std::errc() || end != text.data() + text.size() || number < lowest ||
        number > highest)
        return false;
    out = number;
    return true;
}

}  // namespace

// The defaults and limits in this text are written by hand, so a change in ServiceOptions or
// parseServiceOptions has to be repeated here.
std::string serviceUsage() {
    return "Usage: lumenhall-backend --data-dir DIR [options]\n"
           "\n"
           "The Lumenhall backend: player accounts by custom id, their user data, and the\n"
           "title's content files, over HTTP.\n"
           "\n"
           "Options:\n"
           "  --help             show this help and exit\n"
           "  --version          show the version and exit\n"
           "  --data-dir DIR     where the accounts (accounts.sqlite3) and content/ are kept\n"
           "                     (required)\n"
           "  --database URL     keep the accounts in PostgreSQL instead, at\n"
           "                     postgresql://[user@]host[:port]/dbname (libpq's form; the\n"
           "                     password from ~/.pgpass or $PGPASSWORD); default\n"
           "                     $LUMENHALL_BACKEND_DATABASE, else SQLite in DIR\n"
           "  --title-id ID      the title served; requests for any other are refused\n"
           "                     (default $LUMENHALL_BACKEND_TITLE_ID, else \"lumenhall\")\n"
           "  --host ADDRESS     the address to listen on (default 127.0.0.1: this machine only)\n"
           "  --port N           the port (default 8790; 0 picks a free one)\n"
           "  --public-url URL   the base of the content addresses handed out\n"
           "                     (default http://HOST:PORT)\n"
           "  --request-timeout S  the seconds a client has to send one whole request\n"
           "                     (default 10; a late one is answered 408 and closed)\n"
           "\n"
           "Prints \"listening on <url>\" once it answers; stops on SIGINT or SIGTERM.\n";
}

ServiceOptionsResult parseServiceOptions(
    const std::vector<std::string>& args,
    const std::function<const char*(const char*)>& environment) {
    ServiceOptions o;
    auto fail = [](std::string message) {
        return ServiceOptionsResult{std::nullopt, std::move(message)};
    };
    // These remember that a flag was given. The value can't tell: "--title-id lumenhall" looks
    // just like the default, yet must still win over the environment.
    bool titleGiven = false;
    bool databaseGiven = false;
    for (std::size_t i = 0; i < args.size(); ++i) {
        const std::string& flag = args[i];
        std::string v;
        // Takes the next argument and moves the loop's own index past it: for "--port 80", i goes
        // from 0 to 1 and the loop continues at 2. The argument is taken whatever it looks like,
        // so "--host --port" makes "--port" the host.
        auto value = [&] {
            if (i + 1 >= args.size()) return false;
            v = args[++i];
            return true;
        };
        if (flag == "--help" || flag == "-h") {
            o.help = true;
        } else if (flag == "--version") {
            o.version = true;
        } else if (flag == "--data-dir") {
            if (!value() || v.empty()) return fail("--data-dir needs a directory");
            o.dataDir = v;
        } else if (flag == "--database") {
            // value() has to come first in each of these conditions, since it fills v for the
            // check that follows. The message does not repeat the address, which may contain a
            // password.
            if (!value() || !isDatabaseUrl(v)) return fail(kDatabaseNeeds);
            o.database = v;
            databaseGiven = true;
        } else if (flag == "--title-id") {
            if (!value() || !InputRules::isTitleId(v))
                return fail("--title-id needs letters, digits, '_' or '-' (at most 64)");
            o.titleId = v;
            titleGiven = true;
        } else if (flag == "--host") {
            if (!value() || v.empty()) return fail("--host needs an address");
            o.host = v;
        } else if (flag == "--port") {
            if (!value() || !readNumber(v, 0, 65535, o.port))
                return fail("--port needs a number from 0 to 65535");
        } else if (flag == "--request-timeout") {
            if (!value() || !readNumber(v, 1, 3600, o.requestTimeoutSec))
                return fail("--request-timeout needs a number of seconds from 1 to 3600");
        } else if (flag == "--public-url") {
            // Url::parse wants somewhere to put its reason; the fixed message below is shown
            // instead.
            std::string why;
            if (!value() || !engine::Url::parse(v, why))
                return fail("--public-url needs an http or https address");
            while (!v.empty() && v.back() == '/') v.pop_back();
            o.publicUrl = v;
        } else {
            return fail("unknown option '" + flag + "' (see --help)");
        }
    }
    // Returns before the environment and the required directory are looked at, so "--help" works
    // on its own. A bad option anywhere in the list has still been reported by then.
    if (o.help || o.version) return {o, {}};
    if (!titleGiven) {
        // Asked only when the flag is absent, so a malformed variable does no harm beside a valid
        // flag. A variable that is set but empty counts as unset.
        if (const char* fromEnvironment = environment(ServiceOptions::kTitleIdVariable);
            fromEnvironment && *fromEnvironment) {
            if (!InputRules::isTitleId(fromEnvironment))
                return fail(std::string(ServiceOptions::kTitleIdVariable) +
                            " needs letters, digits, '_' or '-' (at most 64)");
            o.titleId = fromEnvironment;
        }
    }
    if (!databaseGiven) {
        if (const char* fromEnvironment = environment(ServiceOptions::kDatabaseVariable);
            fromEnvironment && *fromEnvironment) {
            // Names the variable but leaves out its content, for the sake of a password in it.
            if (!isDatabaseUrl(fromEnvironment))
                return fail(std::string(ServiceOptions::kDatabaseVariable) + ": " + kDatabaseNeeds);
            o.database = fromEnvironment;
        }
    }
    if (o.dataDir.empty()) return fail("--data-dir is required (see --help)");
    return {o, {}};
}

}  // namespace lumenhall::backend
