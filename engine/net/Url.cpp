/*
 * Takes a web address apart into scheme, host, port and target, and refuses what the web requests
 * cannot use. parse() checks the text as a whole, then cuts it from left to right; a refusal fills
 * `error` and returns nothing, so the caller gets either a complete Url or a reason. origin()
 * joins scheme, host and port again for the transport.
 */
#include "engine/net/Url.h"

#include <cctype>
#include <charconv>

namespace engine {
namespace {

// The bytes are read as unsigned, so UTF-8 bytes from 0x80 up are refused as well; such characters
// have to come percent-encoded.
bool printableWithoutSpaces(std::string_view text) {
    for (unsigned char c : text) {
        if (c <= 0x20 || c >= 0x7f) return false;
    }
    return true;
}

bool hostCharacter(char c) {
    return std::isalnum(static_cast<unsigned char>(c)) || c == '-' || c == '.' || c == '_';
}

}  // namespace

std::optional<Url> Url::parse(std::string_view text, std::string& error) {
    if (text.empty() || text.size() > 2048) {
        error = "the address is empty or longer than 2048 characters";
        return std::nullopt;
    }
    if (!printableWithoutSpaces(text)) {
        error = "the address holds spaces or control characters";
        return std::nullopt;
    }
    Url url;
    const std::size_t schemeEnd = text.find("://");
    if (schemeEnd == std::string_view::npos) {
        error = "the address has no scheme (http:// or https://)";
        return std::nullopt;
    }
    for (char c : text.substr(0, schemeEnd)) {
        url.scheme += static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    }
    if (url.scheme != "http" && url.scheme != "https") {
        error = "only http and https addresses are requested";
        return std::nullopt;
    }
    url.port = url.scheme == "https" ? 443 : 80;

    std::string_view rest = text.substr(schemeEnd + 3);
    const std::size_t authorityEnd = rest.find_first_of("/?#");
    std::string_view authority = rest.substr(0, authorityEnd);
    std::string_view target =
        authorityEnd == std::string_view::npos ? std::string_view{} : rest.substr(authorityEnd);
    // Only the authority is searched, so an '@' in the path or query passes.
    if (authority.find('@') != std::string_view::npos) {
        error = "the address carries a user name or password";
        return std::nullopt;
    }

    std::string_view portText;
    bool hasPort = false;
    // An IPv6 address has colons of its own, so the port is looked for only behind the bracket:
    // "[::1]:8080" gives the host "[::1]" and the port text "8080".
    if (!authority.empty() && authority.front() == '[') {
        const std::size_t close = authority.find(']');
        if (close == std::string_view::npos) {
            error = "the address has an unclosed IPv6 host";
            return std::nullopt;
        }
        url.host = std::string(authority.substr(0, close + 1));
        std::string_view after = authority.substr(close + 1);
        if (!after.empty() && after.front() != ':') {
            error = "the address has text after its IPv6 host";
            return std::nullopt;
        }
        hasPort = !after.empty();
        if (hasPort) portText = after.substr(1);
    } else {
        const std::size_t colon = authority.find(':');
        url.host = std::string(authority.substr(0, colon));
        hasPort = colon != std::string_view::npos;
        if (hasPort) portText = authority.substr(colon + 1);
        for (char c : url.host) {
            if (!hostCharacter(c)) {
                error = "the address has a host name with characters a host cannot have";
                return std::nullopt;
            }
        }
    }
    if (url.host.empty() || url.host == "[]") {
        error = "the address has no host";
        return std::nullopt;
    }
    // hasPort is kept apart from portText so that "host:" is refused instead of getting the
    // default port.
    if (hasPort) {
        int port = 0;
        const char* last = portText.data() + portText.size();
        auto [end, ec] = std::from_chars(portText.data(), last, port);
        // from_chars stops early at "80x", which end != last catches, and reports a number too
        // large for an int in ec. It does parse 0 and -1; the range refuses those.
        if (portText.empty() || ec != std::errc() || end != last || port < 1 || port > 65535) {
            error = "the address has a port that is not a number from 1 to 65535";
            return std::nullopt;
        }
        url.port = port;
    }

    // The fragment stays on the client, as browsers keep it.
    target = target.substr(0, target.find('#'));
    // A request needs a path, so "?q=1" becomes "/?q=1" and an empty target "/".
    url.target =
        target.empty() || target.front() != '/' ? "/" + std::string(target) : std::string(target);
    return url;
}

std::string Url::origin() const {
    return scheme + "://" + host + ":" + std::to_string(port);
}

}  // namespace engine
