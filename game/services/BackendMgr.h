#pragma once
// The backend test scene's manager: logs the player in to the backend web service with a
// custom id kept in the preference store (creating the account on first use), and, from the
// scene's two buttons, writes a small set of user data and downloads a content picture into
// the image widget. Every outcome goes to the log only; nothing else in the game calls it or
// waits for it, and a missing service costs the game nothing but the logged errors.
//
// The custom id is the player's credential: it is kept in the preference store and sent to
// the service, never logged.

#include <memory>
#include <string>

#include "engine/core/Ref.h"
#include "engine/task/Task.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "game/core/SingletonBehaviour.h"
#include "game/services/BackendSettings.h"

namespace engine {
class Preferences;
}

namespace lumenhall {

class BackendClient;

class BackendMgr : public SingletonBehaviour<BackendMgr> {
public:
    static constexpr const char* UserIdKey = "user_id";  // the preference key of the custom id

    BackendMgr();
    ~BackendMgr() override;

    int dataInt = 1;  // sent as "count" with each user-data update, then raised by 1
    engine::Ref<engine::Button> userUpdateBtn;
    engine::Ref<engine::Button> getTextureBtn;
    engine::Ref<engine::Image> rawImage;  // shows the downloaded picture

    // Set by the scene.
    engine::Preferences* prefs = nullptr;  // where the custom id is kept
    BackendSettings settings;              // the service's address and the title id

    // A new random id, stored at once, then the login that creates its account.
    void createUser();
    void loginCustomUser(const std::string& id);
    void OnUserUpdate();
    void OnCdnDownload();
    // Downloads the picture at `url` into rawImage; on failure rawImage keeps what it showed.
    engine::Task GetTestImage(std::string url);

protected:
    void start() override;

private:
    BackendClient& client();

    std::unique_ptr<BackendClient> client_;
};

}  // namespace lumenhall
