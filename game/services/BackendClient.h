#pragma once
// The game's client of the backend web service (lumenhall-backend): the calls the backend test
// scene makes, each answering on the frame thread in a later frame with either its result or
// an error whose report is a readable text. The title id and the service address are settings
// of the connection (BackendSettings); the title goes into every call's address. Plain http is
// used only for a service on this machine; any other needs https, since the calls carry the
// player's credential.
//
// The session ticket of the last successful login is kept here and sent with the later calls;
// a call made before any login succeeded is refused by the service ("Must be logged in").
// Neither the ticket nor the custom id is ever logged.

#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "game/services/BackendSettings.h"

namespace lumenhall {

struct BackendError {
    std::string api;           // "/Client/LoginWithCustomID"
    int httpStatus = 0;        // 0 when the service was not reached
    std::string error;         // the service's name for it ("AccountNotFound"), or empty
    std::string errorMessage;  // a sentence

    // "/Client/LoginWithCustomID: User not found (AccountNotFound, HTTP 404)".
    std::string GenerateErrorReport() const;
};

struct BackendLoginResult {
    std::string playerId;
    bool NewlyCreated = false;
};

class BackendClient {
public:
    using OnError = std::function<void(const BackendError&)>;

    explicit BackendClient(BackendSettings settings);

    const BackendSettings& settings() const;

    void loginWithCustomId(const std::string& customId, bool createAccount,
                           std::function<void(const BackendLoginResult&)> onSuccess,
                           OnError onError);
    void updateUserData(const std::map<std::string, std::string>& data,
                        const std::vector<std::string>& keysToRemove,
                        std::function<void()> onSuccess, OnError onError);
    void getContentDownloadUrl(const std::string& key, bool thruCdn,
                               std::function<void(const std::string& url)> onSuccess,
                               OnError onError);

private:
    struct State;
    std::shared_ptr<State> state_;  // shared with the answers still on their way
};

}  // namespace lumenhall
