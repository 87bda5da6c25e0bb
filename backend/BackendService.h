#pragma once
// The web service of the backend test scene, for one title:
//
//   POST /<title>/Client/LoginWithCustomID      {CustomId, CreateAccount}
//        -> {PlayerId, SessionTicket, NewlyCreated}
//   POST /<title>/Client/UpdateUserData         {Data: {key: text}, KeysToRemove: [key]} -> {}
//   POST /<title>/Client/GetUserData            {} -> {Data: {key: text}}
//   POST /<title>/Client/GetContentDownloadUrl  {Key, ThruCDN} -> {URL}
//   GET  /<title>/Content/<key>                 the content file
//
// Calls answer JSON: {"code", "status", "data"} on success, {"code", "status", "error",
// "errorMessage"} when refused; the content download answers a plain-text sentence when
// refused. The title in the path is checked on every request: any other title is refused
// (403, "InvalidTitleId"). Calls after the login carry its ticket in "X-Authorization".
// Bodies are limited to InputRules::kMaxBodyBytes and every field is checked (InputRules).
// The HTTP side (deadlines, limits, many clients at once) is HttpServer's.

#include <memory>
#include <optional>
#include <string>

#include "backend/ServiceOptions.h"

namespace lumenhall::backend {

class AccountStore;
class ContentStore;
class HttpServer;
struct HttpRequest;
struct HttpResponse;

class BackendService {
public:
    // Opens the data directory (making the shipped content) and binds the address. None, with
    // a one-line `error`, when either cannot be done.
    static std::unique_ptr<BackendService> open(const ServiceOptions& options, std::string& error);
    ~BackendService();

    // Where it answers, "http://host:port" with the port actually bound.
    const std::string& url() const { return url_; }
    // Answers requests until stop() (from any thread).
    void run();
    void stop();

private:
    BackendService();
    void handle(const HttpRequest& req, HttpResponse& res);
    // The account of the call's session ticket; refuses the call when there is none.
    std::optional<std::string> signedIn(const HttpRequest& req, HttpResponse& res);
    void login(const HttpRequest& req, HttpResponse& res);
    void updateUserData(const HttpRequest& req, HttpResponse& res);
    void getUserData(const HttpRequest& req, HttpResponse& res);
    void contentUrl(const HttpRequest& req, HttpResponse& res);
    void serveContent(const std::string& key, HttpResponse& res);

    ServiceOptions options_;
    std::string url_;
    std::string publicUrl_;
    std::unique_ptr<AccountStore> accounts_;
    std::unique_ptr<ContentStore> content_;
    std::unique_ptr<HttpServer> server_;
};

}  // namespace lumenhall::backend
