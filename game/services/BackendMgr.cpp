/*
 * Logs in at start with the stored id, or with a new one if none is stored, and then lets two
 * buttons start a user-data write and a picture download. These calls share one BackendClient,
 * which holds the session ticket the login brings. Answers come in later frames, so the handlers
 * capture a Ref to this component and do nothing once it is empty. The download takes two steps:
 * the client obtains a URL, then a task fetches the texture from it.
 */
#include "game/services/BackendMgr.h"

#include <map>
#include <vector>

#include "engine/core/Log.h"
#include "engine/net/WebRequest.h"
#include "engine/save/Preferences.h"
#include "engine/util/Uuid.h"
#include "game/services/BackendClient.h"

namespace lumenhall {
namespace {

constexpr const char* kContentKey = "title_tmp.png";

}  // namespace

// Constructor and destructor are defined here because the header only forward-declares
// BackendClient, and unique_ptr needs the complete type to delete it.
BackendMgr::BackendMgr() = default;
BackendMgr::~BackendMgr() = default;

// Made on first use with a copy of settings, so changes to settings after the first call have no
// effect on it. The scene must fill them in before start runs.
BackendClient& BackendMgr::client() {
    if (!client_) client_ = std::make_unique<BackendClient>(settings);
    return *client_;
}

void BackendMgr::start() {
    // Without a preference store the id is empty, so each start creates another user.
    const std::string id = prefs ? prefs->getString(UserIdKey) : std::string();
    if (id.empty()) {
        createUser();
    } else {
        loginCustomUser(id);
    }
    // The login above is not waited for, so a quick click can send its call before there is a
    // session ticket.
    if (userUpdateBtn) {
        userUpdateBtn->onClick.subscribe([this](const engine::Unit&) { OnUserUpdate(); })
            .addTo(*this);
    }
    if (getTextureBtn) {
        getTextureBtn->onClick.subscribe([this](const engine::Unit&) { OnCdnDownload(); })
            .addTo(*this);
    }
}

void BackendMgr::createUser() {
    const std::string id = engine::randomUuid();
    // Kept before the service answers, so a run that ends meanwhile still finds its id.
    if (prefs) {
        prefs->setString(UserIdKey, id);
        prefs->save();
    } else {
        engine::Log::error("BackendMgr: no preference store; the new id cannot be kept");
    }
    engine::Ref<BackendMgr> self(this);
    client().loginWithCustomId(
        id, true,
        [self](const BackendLoginResult& result) {
            if (!self) return;
            engine::Log::info(std::string("== Created User: ") +
                              (result.NewlyCreated ? "True" : "False"));
        },
        [self](const BackendError& error) {
            if (!self) return;
            engine::Log::info("==== Error Create User");
            engine::Log::info(error.GenerateErrorReport());
        });
}

void BackendMgr::loginCustomUser(const std::string& id) {
    engine::Ref<BackendMgr> self(this);
    client().loginWithCustomId(
        id, false,
        [self](const BackendLoginResult&) {
            if (!self) return;
            engine::Log::info("== Logined User");
        },
        [self](const BackendError& error) {
            if (!self) return;
            engine::Log::info("==== Error Login User");
            engine::Log::info(error.GenerateErrorReport());
        });
}

void BackendMgr::OnUserUpdate() {
    const std::map<std::string, std::string> data = {{"bbb", "ccc"},
                                                     {"count", std::to_string(dataInt)}};
    // Raised when the update is sent, not when it succeeds: the first press sends "1" and the
    // second "2", even if the first failed.
    ++dataInt;
    engine::Ref<BackendMgr> self(this);
    client().updateUserData(
        data, {"Ancestor", "aaa"},
        [self] {
            if (!self) return;
            engine::Log::info("Successfully updated user data");
        },
        [self](const BackendError& error) {
            if (!self) return;
            engine::Log::info("Error");
            engine::Log::info(error.GenerateErrorReport());
        });
}

void BackendMgr::OnCdnDownload() {
    engine::Ref<BackendMgr> self(this);
    client().getContentDownloadUrl(
        kContentKey, true,
        [self](const std::string& url) {
            if (!self) return;
            engine::Log::info("== success get url: " + url);
            self->startTask(self->GetTestImage(url));
        },
        [self](const BackendError& error) {
            if (!self) return;
            engine::Log::info("Error");
            engine::Log::error(error.GenerateErrorReport());
        });
}

// The url is taken by value so the coroutine owns its copy. A reference to the handler's string
// could dangle once the task suspends at co_await.
engine::Task BackendMgr::GetTestImage(std::string url) {
    std::shared_ptr<engine::WebRequest> www = engine::WebRequest::getTexture(url);
    co_await www->send();
    if (www->result() != engine::WebRequest::Result::Success) {
        engine::Log::info("Web request failed: GET " + url);
        engine::Log::info(www->error());
        co_return;
    }
    if (rawImage) rawImage->texture = www->texture();
    engine::Log::info("End Get from CDN");
}

}  // namespace lumenhall
