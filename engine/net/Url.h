#pragma once
// An absolute http or https URL split into the parts a connection needs. Only what the
// runtime's web requests accept parses: no user names or passwords in the address, no spaces
// or control characters, a port from 1 to 65535.

#include <optional>
#include <string>
#include <string_view>

namespace engine {

struct Url {
    std::string scheme;  // "http" or "https", lower case
    std::string host;    // a name or an IPv4 address; IPv6 keeps its brackets
    int port = 0;        // the scheme's default when the URL names none
    std::string target;  // path and query, "/" at least

    // None, with `error` saying what is wrong, for anything else.
    static std::optional<Url> parse(std::string_view text, std::string& error);

    // "scheme://host:port", what a connection is opened to.
    std::string origin() const;
};

}  // namespace engine
