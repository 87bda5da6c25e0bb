/*
 * Turns each HTTP request for one title into calls on the account store or the content store and
 * writes the reply. `open` builds both stores before the server, because the server's callback
 * reaches them through the service. `handle` checks the title, then method and path, and hands the
 * request to one handler. Helpers and stores report a refusal by returning nothing or false with a
 * ServiceError filled in; the handler writes that error as the reply and returns at once. Calls on
 * user data take their account key from `signedIn`, not from the request body.
 */
#include "backend/BackendService.h"

#include <chrono>
#include <cstdio>
#include <exception>
#include <map>
#include <nlohmann/json.hpp>
#include <optional>
#include <vector>

#include "backend/AccountStore.h"
#include "backend/ContentStore.h"
#include "backend/HttpServer.h"
#include "backend/InputRules.h"
#include "backend/ServiceError.h"

namespace lumenhall::backend {
namespace {

using nlohmann::json;

// A code without its own case falls back by range: 503 gives "InternalServerError", 409 gives
// "Error".
const char* statusName(int status) {
    switch (status) {
        case 200:
            return "OK";
        case 400:
            return "BadRequest";
        case 401:
            return "Unauthorized";
        case 403:
            return "Forbidden";
        case 404:
            return "NotFound";
        case 405:
            return "MethodNotAllowed";
        case 408:
            return "RequestTimeout";
        case 413:
            return "PayloadTooLarge";
        case 431:
            return "RequestHeaderFieldsTooLarge";
        case 501:
            return "NotImplemented";
        default:
            return status >= 500 ? "InternalServerError" : "Error";
    }
}

// `dump` throws on a string that is not valid UTF-8, so texts from clients must be checked before
// they are stored; `readUpdate` does this for Data values.
void answer(HttpResponse& res, json data) {
    res.status = 200;
    res.body = json{{"code", 200}, {"status", "OK"}, {"data", std::move(data)}}.dump();
    res.contentType = "application/json";
}

// The HTTP status is repeated in the body, so a client can tell the outcome from the JSON alone: a
// wrong title gives "code" 403, "status" "Forbidden" and "error" "InvalidTitleId".
void refuse(HttpResponse& res, const ServiceError& e) {
    res.status = e.httpStatus;
    res.body = json{{"code", e.httpStatus},
                    {"status", statusName(e.httpStatus)},
                    {"error", e.error},
                    {"errorMessage", e.message}}
                   .dump();
    res.contentType = "application/json";
}

// The content download is read by image loaders and people, not by the game's API client.
void refuseInText(HttpResponse& res, const ServiceError& e) {
    res.status = e.httpStatus;
    res.body = e.error + ": " + e.message + "\n";
    res.contentType = "text/plain; charset=utf-8";
}

// For refusals made before a handler is chosen, where the method is the one hint of who is asking.
// Everything but POST gets plain text, a PUT included.
void refuseFor(const HttpRequest& req, HttpResponse& res, const ServiceError& e) {
    if (req.method == "POST") {
        refuse(res, e);
    } else {
        refuseInText(res, e);
    }
}

// The `false` makes the parser return a discarded value instead of throwing. An empty body is
// refused that way; a list or a bare `null` parses but is refused as well, so callers can look up
// fields by name at once.
std::optional<json> bodyObject(const HttpRequest& req, ServiceError& error) {
    json body = json::parse(req.body, nullptr, false);
    if (body.is_discarded() || !body.is_object()) {
        error = {400, "InvalidRequest", "The request body is not a JSON object"};
        return std::nullopt;
    }
    return body;
}

// A field that may be left out; present, it must be true or false.
bool optionalFlag(const json& body, const char* name, bool& out, ServiceError& error) {
    auto found = body.find(name);
    // Null counts as left out: `out` keeps the caller's default, which is false for CreateAccount
    // and true for ThruCDN.
    if (found == body.end() || found->is_null()) return true;
    if (!found->is_boolean()) {
        error = ServiceError::invalid(std::string(name) + " must be true or false");
        return false;
    }
    out = found->get<bool>();
    return true;
}

// Both fields may be left out, so `{}` passes and changes nothing. The outputs are filled while
// checking: after a refusal they may hold part of the request and must not be used.
bool readUpdate(const json& body, AccountStore::UserData& set, std::vector<std::string>& remove,
                ServiceError& error) {
    if (auto data = body.find("Data"); data != body.end() && !data->is_null()) {
        if (!data->is_object()) {
            error = ServiceError::invalid("Data must be an object of keys and texts");
            return false;
        }
        // This bounds one request. How many keys the account may hold in total is for
        // `AccountStore::update` to decide, as it depends on what is stored already.
        if (data->size() > InputRules::kMaxKeysPerUpdate) {
            error = ServiceError::invalid("Data sets at most " +
                                          std::to_string(InputRules::kMaxKeysPerUpdate) +
                                          " keys in one request");
            return false;
        }
        for (const auto& [key, value] : data->items()) {
            if (!InputRules::isDataKey(key)) {
                error =
                    ServiceError::invalid("A Data key is 1 to 64 letters, digits, '_', '-' or '.'");
                return false;
            }
            // The type test has to come first, because `get<std::string>()` throws on a number or
            // a list.
            if (!value.is_string() || !InputRules::isDataValue(value.get<std::string>())) {
                error = ServiceError::invalid(
                    "A Data value is a text of at most 1024 bytes of UTF-8 without control "
                    "characters");
                return false;
            }
            set[key] = value.get<std::string>();
        }
    }
    if (auto keys = body.find("KeysToRemove"); keys != body.end() && !keys->is_null()) {
        if (!keys->is_array() || keys->size() > InputRules::kMaxKeysPerUpdate) {
            error = ServiceError::invalid("KeysToRemove must be a list of at most " +
                                          std::to_string(InputRules::kMaxKeysPerUpdate) + " keys");
            return false;
        }
        for (const json& key : *keys) {
            if (!key.is_string() || !InputRules::isDataKey(key.get<std::string>())) {
                error = ServiceError::invalid(
                    "A key to remove is 1 to 64 letters, digits, '_', '-' or '.'");
                return false;
            }
            // Relies on Data having been read above, so `set` is complete. Data {"a": "1"} with
            // KeysToRemove ["a"] is refused here, which keeps the result independent of the order
            // in which the store sets and removes. A key listed twice in KeysToRemove is accepted
            // and passed on twice.
            if (set.count(key.get<std::string>())) {
                error = ServiceError::invalid("A key cannot be both set and removed");
                return false;
            }
            remove.push_back(key.get<std::string>());
        }
    }
    return true;
}

// The first path segment: the title a request is for.
std::string_view titleOf(std::string_view path) {
    // "/T1/Client/X" and "/T1" both give "T1": without a second slash `find` returns npos and
    // `substr` takes the rest. The result is a view into `path` and lives no longer than it.
    if (path.empty() || path.front() != '/') return {};
    path.remove_prefix(1);
    return path.substr(0, path.find('/'));
}

}  // namespace

// Defined here and not in the header, where the stores and the server are only declared: deleting
// them through unique_ptr needs their full types.
BackendService::BackendService() = default;
// Members are destroyed in reverse order of declaration, so `server_` goes before the stores its
// callback uses. Keep it declared after them.
BackendService::~BackendService() = default;

std::unique_ptr<BackendService> BackendService::open(const ServiceOptions& options,
                                                     std::string& error) {
    // The constructor is private, so make_unique cannot call it. Each early return below destroys
    // what has been built so far.
    std::unique_ptr<BackendService> service(new BackendService());
    service->options_ = options;
    AccountStore::Settings store;
    store.dataDir = options.dataDir;
    store.database = options.database;
    store.titleId = options.titleId;
    service->accounts_ = AccountStore::open(store, error);
    if (!service->accounts_) return nullptr;
    service->content_ = ContentStore::open(options.dataDir, error);
    if (!service->content_) return nullptr;

    HttpServer::Limits limits;
    limits.maxBodyBytes = InputRules::kMaxBodyBytes;
    limits.requestDeadline = std::chrono::seconds(options.requestTimeoutSec);
    // The callback outlives this function. The service's address stays the same when the
    // unique_ptr is handed to the caller, so the plain pointer remains good for as long as the
    // service exists.
    BackendService* self = service.get();
    service->server_ = HttpServer::bind(
        options.host, options.port, limits,
        [self](const HttpRequest& req, HttpResponse& res) {
            self->handle(req, res);
            // One line per request; never the body or the headers, which carry the credentials.
            std::fprintf(stderr, "%s %s -> %d\n", req.method.c_str(), req.path.c_str(), res.status);
        },
        [](const HttpRequest& req, int status, const std::string& message, HttpResponse& res) {
            // The status name doubles as the error code here: a 408 from the server is answered
            // with "RequestTimeout".
            refuseFor(req, res, {status, statusName(status), message});
        },
        error);
    if (!service->server_) return nullptr;
    const bool v6 = options.host.find(':') != std::string::npos;
    service->url_ = "http://" + (v6 ? "[" + options.host + "]" : options.host) + ":" +
                    std::to_string(service->server_->port());
    // Used for the links `contentUrl` hands out, since the address bound may not be the one
    // clients reach. The slash after it is added there.
    service->publicUrl_ = options.publicUrl.empty() ? service->url_ : options.publicUrl;
    std::fprintf(stderr, "lumenhall-backend: accounts in the %s\n",
                 service->accounts_->describe().c_str());
    if (service->accounts_->imported() > 0) {
        std::fprintf(stderr, "lumenhall-backend: imported %zu accounts of %s\n",
                     service->accounts_->imported(), (options.dataDir / "accounts").c_str());
    }
    return service;
}

void BackendService::run() {
    server_->run();
}

void BackendService::stop() {
    server_->stop();
}

// When this returns nothing, `res` already holds the refusal and the caller must return without
// writing to it.
std::optional<std::string> BackendService::signedIn(const HttpRequest& req, HttpResponse& res) {
    const std::string ticket(req.header("x-authorization"));
    // An empty ticket is refused without asking the database.
    if (ticket.empty()) {
        refuse(res, {401, "NotAuthenticated", "Must be logged in to call this method"});
        return std::nullopt;
    }
    ServiceError error;
    std::optional<std::string> account = accounts_->accountOfSession(ticket, error);
    if (!account) refuse(res, error);
    return account;
}

void BackendService::handle(const HttpRequest& req, HttpResponse& res) {
    const std::string& title = options_.titleId;
    // Comes before the look at method and call, so a wrong title gives 403 even when the call does
    // not exist either.
    if (titleOf(req.path) != title) {
        return refuseFor(req, res,
                         {403, "InvalidTitleId", "This service does not serve that title"});
    }
    const std::string api = "/" + title + "/Client/";
    const std::string content = "/" + title + "/Content/";
    if (req.method == "POST" && req.path.starts_with(api)) {
        // The rest of the path must match a call exactly, case included. A name that matches none
        // falls through to the 404 at the end.
        const std::string_view call = std::string_view(req.path).substr(api.size());
        if (call == "LoginWithCustomID") return login(req, res);
        if (call == "UpdateUserData") return updateUserData(req, res);
        if (call == "GetUserData") return getUserData(req, res);
        if (call == "GetContentDownloadUrl") return contentUrl(req, res);
    } else if (req.method == "GET" && req.path.starts_with(content) &&
               req.path.size() > content.size()) {
        // A path that ends right after "/Content/" does not get here; it is answered 404 without
        // asking the content store.
        return serveContent(req.path.substr(content.size()), res);
    }
    refuseFor(req, res, {404, "NotFound", "The service has no such call"});
}

void BackendService::login(const HttpRequest& req, HttpResponse& res) {
    ServiceError error;
    std::optional<json> body = bodyObject(req, error);
    if (!body) return refuse(res, error);
    auto id = body->find("CustomId");
    if (id == body->end() || !id->is_string() || !InputRules::isCustomId(id->get<std::string>()))
        return refuse(res, ServiceError::invalid(
                               "CustomId must be 1 to 100 letters, digits, '_', '-' or '.'"));
    // Off unless asked for, so a mistyped id is refused instead of quietly becoming a new account.
    bool create = false;
    if (!optionalFlag(*body, "CreateAccount", create, error)) return refuse(res, error);
    std::optional<AccountStore::Login> login =
        accounts_->login(id->get<std::string>(), create, error);
    if (!login) return refuse(res, error);
    // A separate step from the login: if it fails, an account just created stays, and the next
    // login finds it with NewlyCreated false.
    std::optional<std::string> ticket = accounts_->openSession(login->accountKey, error);
    if (!ticket) return refuse(res, error);
    // The account key stays on the server; the client gets the public player id and the ticket.
    answer(res, {{"PlayerId", login->playerId},
                 {"SessionTicket", *ticket},
                 {"NewlyCreated", login->newlyCreated}});
}

// The ticket is checked before the body is parsed, so a caller without one gets 401 whatever the
// body holds. The store is called after the whole body has passed, so one bad key leaves the
// account unchanged.
void BackendService::updateUserData(const HttpRequest& req, HttpResponse& res) {
    std::optional<std::string> account = signedIn(req, res);
    if (!account) return;
    ServiceError error;
    std::optional<json> body = bodyObject(req, error);
    if (!body) return refuse(res, error);
    AccountStore::UserData set;
    std::vector<std::string> remove;
    if (!readUpdate(*body, set, remove, error)) return refuse(res, error);
    if (!accounts_->update(*account, set, remove, error)) return refuse(res, error);
    // Written out because a plain `{}` would become null, not an empty object.
    answer(res, json::object());
}

// The request body is not read, so its content makes no difference.
void BackendService::getUserData(const HttpRequest& req, HttpResponse& res) {
    std::optional<std::string> account = signedIn(req, res);
    if (!account) return;
    ServiceError error;
    std::optional<AccountStore::UserData> data = accounts_->data(*account, error);
    if (!data) return refuse(res, error);
    // The map becomes a JSON object; an account without data gives "Data": {}.
    answer(res, {{"Data", *data}});
}

void BackendService::contentUrl(const HttpRequest& req, HttpResponse& res) {
    // Any live session will do; the account key is not needed further.
    if (!signedIn(req, res)) return;
    ServiceError error;
    std::optional<json> body = bodyObject(req, error);
    if (!body) return refuse(res, error);
    auto key = body->find("Key");
    if (key == body->end() || !key->is_string())
        return refuse(res, ServiceError::invalid("Key must be the text of a content key"));
    // There is no separate content network here: the service serves the files itself.
    bool thruCdn = true;
    // The flag is checked for its type but does not affect the URL.
    if (!optionalFlag(*body, "ThruCDN", thruCdn, error)) return refuse(res, error);
    // Besides finding the file, this proves the key follows the content key rule, so it can be
    // joined to the URL without escaping.
    if (!content_->has(key->get<std::string>(), error)) return refuse(res, error);
    answer(res,
           {{"URL", publicUrl_ + "/" + options_.titleId + "/Content/" + key->get<std::string>()}});
}

void BackendService::serveContent(const std::string& key, HttpResponse& res) {
    ServiceError error;
    std::optional<std::string> bytes = content_->read(key, error);
    if (!bytes) return refuseInText(res, error);
    res.status = 200;
    res.body = std::move(*bytes);
    // Chosen by the key's ending, not by the bytes.
    res.contentType = ContentStore::contentTypeOf(key);
}

}  // namespace lumenhall::backend
