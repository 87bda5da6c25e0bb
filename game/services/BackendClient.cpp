/*
 * Turns account calls into JSON POSTs and turns each answer into either a result or a
 * BackendError. The public call methods build a body and pass it to State::call, which checks the
 * settings, sends the request and sorts the answer into onData or onError. The state is shared
 * with the answer handlers, so an answer that comes after the client is destroyed still has its
 * settings. A successful login puts the session ticket into that state, and calls made afterwards
 * carry it, so the order of calls matters.
 */
#include "game/services/BackendClient.h"

#include <cctype>
#include <nlohmann/json.hpp>
#include <optional>

#include "engine/core/RuntimeParts.h"
#include "engine/net/Url.h"
#include "engine/net/WebRequests.h"

namespace lumenhall {
namespace {

using nlohmann::json;

// The id becomes a path segment of the request address without any escaping, so a '/', '?' or '%'
// in it would change the address. That is why only this small set of characters passes, and why an
// empty id, which would leave an empty segment, is refused.
bool plainTitleId(const std::string& id) {
    if (id.empty() || id.size() > 64) return false;
    for (char c : id) {
        // The cast is needed because std::isalnum is undefined for a negative char, which a
        // non-ASCII byte can be.
        if (!std::isalnum(static_cast<unsigned char>(c)) && c != '_' && c != '-') return false;
    }
    return true;
}

bool loopback(const std::string& host) {
    return host == "localhost" || host == "[::1]" || host.rfind("127.", 0) == 0;
}

// Why the settings cannot address the service, or none. The custom id is the player's
// credential, so it travels in the clear only to this machine.
std::optional<std::string> settingsProblem(const BackendSettings& settings) {
    if (!plainTitleId(settings.titleId)) {
        return "The title id setting must be 1 to 64 letters, digits, '_' or '-'";
    }
    std::string why;
    std::optional<engine::Url> url = engine::Url::parse(settings.serviceUrl, why);
    // The call path is appended to this address as text, so after a '?' or '#' it would land in
    // the query or fragment instead of the path. When parsing succeeded and only this test failed,
    // the message falls back to naming the query if the parser left no reason.
    if (!url || settings.serviceUrl.find_first_of("?#") != std::string::npos) {
        return "The service address setting is not an http or https address (" +
               (why.empty() ? std::string("it has a query") : why) + ")";
    }
    if (url->scheme == "http" && !loopback(url->host)) {
        return "The service address setting must use https for a service on another machine";
    }
    return std::nullopt;
}

// Prefers the most specific text at hand: the network failure with the service's address, then the
// service's own errorMessage, then the response's error, then a fixed sentence. The HTTP status is
// copied first, so it is kept in each of these cases.
BackendError errorFrom(const std::string& api, const engine::HttpResponse& response,
                       const std::string& serviceUrl) {
    BackendError error;
    error.api = api;
    error.httpStatus = response.status;
    if (response.networkError()) {
        error.errorMessage = response.error + " (the service at " + serviceUrl + ")";
        return error;
    }
    // With exceptions turned off, a malformed body parses to a discarded value, which is not an
    // object and so takes the fallback branch below.
    json body = json::parse(response.body, nullptr, false);
    if (body.is_object() && body.contains("errorMessage") && body["errorMessage"].is_string()) {
        error.error = body.value("error", "");
        error.errorMessage = body["errorMessage"].get<std::string>();
    } else {
        error.errorMessage =
            response.error.empty() ? "The service's answer could not be read" : response.error;
    }
    return error;
}

}  // namespace

std::string BackendError::GenerateErrorReport() const {
    std::string report = api + ": " + errorMessage;
    // The brackets appear only when there is something to put in them. An empty error with status
    // 500 gives "(HTTP 500)", a name with status 0 gives the name alone, and with neither the
    // report ends after the message.
    if (!error.empty() || httpStatus != 0) {
        report += " (";
        if (!error.empty()) report += error + (httpStatus != 0 ? ", " : "");
        if (httpStatus != 0) report += "HTTP " + std::to_string(httpStatus);
        report += ")";
    }
    return report;
}

struct BackendClient::State {
    BackendSettings settings;
    std::string sessionTicket;  // of the last successful login

    // POSTs `body` to the call and hands its "data" to `onData`, or the error to `onError`.
    void call(const std::shared_ptr<State>& self, const std::string& name, const json& body,
              std::function<void(const json&)> onData, OnError onError) {
        // This one string serves as the tail of the address and as the label in error reports, so
        // both name the same call.
        const std::string api = "/Client/" + name;
        engine::WebRequests& web = engine::webOf(engine::currentRuntime());
        // Capturing self keeps the state alive until the answer is handled, even if the
        // BackendClient has gone by then.
        auto finish = [self, api, onData = std::move(onData),
                       onError = std::move(onError)](engine::HttpResponse& response) {
            if (!response.ok()) {
                if (onError) onError(errorFrom(api, response, self->settings.serviceUrl));
                return;
            }
            json answer = json::parse(response.body, nullptr, false);
            // An answer counts as a success only if it holds a "data" object, so onData can look
            // up keys without checking the type first. The copy changes the error text but keeps
            // the status, which the report then still shows.
            if (!answer.is_object() || !answer.contains("data") || !answer["data"].is_object()) {
                engine::HttpResponse unreadable = response;
                unreadable.error = "The service's answer could not be read";
                if (onError) onError(errorFrom(api, unreadable, self->settings.serviceUrl));
                return;
            }
            if (onData) onData(answer["data"]);
        };
        // Bad settings go through the same finish handler as a real answer, so the caller has one
        // error path and onError is not run from inside the caller's own call. Nothing is sent in
        // this case.
        if (std::optional<std::string> problem = settingsProblem(settings)) {
            engine::HttpResponse refused;
            refused.error = *problem;
            web.answerLater(std::move(refused), std::move(finish));
            return;
        }
        engine::HttpRequest request;
        request.method = "POST";
        // The title "lumenhall" and the call "LoginWithCustomID" give the path
        // /lumenhall/Client/LoginWithCustomID. The service address must not end in '/', or the
        // path would start with two.
        request.url = settings.serviceUrl + "/" + settings.titleId + api;
        request.contentType = "application/json";
        request.body = body.dump();
        // The ticket is read when the request is built, so a call made before the login answer
        // arrives goes out without this header.
        if (!sessionTicket.empty()) request.headers.emplace_back("X-Authorization", sessionTicket);
        web.send(std::move(request), std::move(finish));
    }
};

BackendClient::BackendClient(BackendSettings settings) : state_(std::make_shared<State>()) {
    state_->settings = std::move(settings);
}

const BackendSettings& BackendClient::settings() const {
    return state_->settings;
}

void BackendClient::loginWithCustomId(const std::string& customId, bool createAccount,
                                      std::function<void(const BackendLoginResult&)> onSuccess,
                                      OnError onError) {
    std::weak_ptr<State> weak = state_;
    state_->call(
        state_, "LoginWithCustomID", {{"CustomId", customId}, {"CreateAccount", createAccount}},
        [weak, onSuccess = std::move(onSuccess)](const json& data) {
            BackendLoginResult result;
            result.playerId = data.value("PlayerId", "");
            result.NewlyCreated = data.value("NewlyCreated", false);
            // Stored before onSuccess runs, so a call made from inside that callback already
            // carries the new ticket. The lock succeeds here because the running finish handler
            // holds the state. An answer without a ticket clears the previous one, while a failed
            // login leaves it in place.
            if (auto state = weak.lock()) state->sessionTicket = data.value("SessionTicket", "");
            if (onSuccess) onSuccess(result);
        },
        std::move(onError));
}

void BackendClient::updateUserData(const std::map<std::string, std::string>& data,
                                   const std::vector<std::string>& keysToRemove,
                                   std::function<void()> onSuccess, OnError onError) {
    // The map becomes a JSON object and the vector a JSON array. The contents of the answer's data
    // are ignored, but call still requires the object to be there before onSuccess runs.
    state_->call(
        state_, "UpdateUserData", {{"Data", data}, {"KeysToRemove", keysToRemove}},
        [onSuccess = std::move(onSuccess)](const json&) {
            if (onSuccess) onSuccess();
        },
        std::move(onError));
}

void BackendClient::getContentDownloadUrl(const std::string& key, bool thruCdn,
                                          std::function<void(const std::string& url)> onSuccess,
                                          OnError onError) {
    // Copied before onError is moved into call, because two handlers need it: call reports failed
    // requests, and the data handler below reports a successful answer that has no URL.
    OnError noUrl = onError;
    state_->call(
        state_, "GetContentDownloadUrl", {{"Key", key}, {"ThruCDN", thruCdn}},
        [onSuccess = std::move(onSuccess), noUrl = std::move(noUrl)](const json& data) {
            auto url = data.find("URL");
            if (url == data.end() || !url->is_string()) {
                if (noUrl) {
                    // The handler sees only the data, not the response, so the status given here
                    // is a fixed 200.
                    noUrl({"/Client/GetContentDownloadUrl", 200, "",
                           "The service's answer has no URL"});
                }
                return;
            }
            if (onSuccess) onSuccess(url->get<std::string>());
        },
        std::move(onError));
}

}  // namespace lumenhall
