// The backend test scene against a real lumenhall-backend process: the custom id made,
// stored and reused, the user-data update, the content picture, and what a player's log shows
// when the download or the whole service fails.

#include "game/services/BackendMgr.h"

#include <httplib.h>

#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <functional>
#include <memory>
#include <nlohmann/json.hpp>
#include <ostream>
#include <string>
#include <vector>

#include "engine/core/Log.h"
#include "engine/core/Runtime.h"
#include "engine/net/WebRequests.h"
#include "engine/render/PngImage.h"
#include "engine/render/Texture.h"
#include "engine/save/Preferences.h"
#include "engine/util/Uuid.h"
#include "game/core/AppInitMgr.h"
#include "game/scenes/BackendTestScene.h"
#include "game/scenes/GameScenes.h"
#include "game/services/BackendSettings.h"
#include "tests/support/BackendProcess.h"
#include "tests/support/TempDir.h"

namespace lumenhall {
namespace {

using nlohmann::json;
using testing::BackendProcess;
using testing::TempDir;

// One run of the game on the backend test scene, on an installation past its first-run set-up;
// a new run on the same data directory is a later launch. start() loads the scene and runs
// the manager's start sequence.
class BackendRun {
public:
    // The order matters: the caller's settings go into the opened store before AppInitialize and
    // the scenes get to see it. Without a callback the std::function is empty and skipped, so a
    // later run works with whatever the data directory already holds. A store that cannot be
    // opened throws, which fails the test at once.
    explicit BackendRun(const std::filesystem::path& dataDir,
                        const std::function<void(engine::Preferences&)>& settings = {}) {
        std::string error;
        prefs_ = engine::Preferences::open(dataDir, error);
        if (!prefs_) throw std::runtime_error(error);
        if (settings) settings(*prefs_);
        {
            engine::LogCapture quiet;  // the first-run line is not this scene's
            AppInitMgr::AppInitialize(*prefs_);
        }
        runtime_ = std::make_unique<engine::Runtime>(1);
        GameEnvironment env;
        env.prefs = prefs_.get();
        registerGameScenes(runtime_->scenes(), env);
    }
    // The one frame after loading is all that runs before the tests read the stored id, so the id
    // has to be made and saved without waiting for the service.
    void start() {
        runtime_->scenes().loadScene(kBackendTestSceneName);
        frame();
    }
    // The scenes were registered with a plain pointer to the preferences, so the runtime has to go
    // first and the store last.
    ~BackendRun() {
        runtime_.reset();
        prefs_.reset();
    }

    // A fixed thirtieth of a second of game time, however long the frame really takes; thirty of
    // these make one second.
    void frame() { runtime_->step(1.0f / 30); }
    // Frames until `line` is logged, for at most ten seconds of wall time.
    bool until(const engine::LogCapture& log, const std::string& line) {
        // The limit is wall time because the answers come from a real process, while game time
        // only moves when a frame is stepped. A line that is already in the log returns true
        // without a frame, so a test that waits for the same line twice must clear the log in
        // between.
        const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(10);
        while (!log.has(line) && std::chrono::steady_clock::now() < deadline) {
            runtime_->web().waitForAnswer(0.05);
            frame();
        }
        // Asked once more after the loop, so a line logged in the very last frame still counts.
        return log.has(line);
    }
    // Frames until nothing is on its way any more.
    void settle() {
        // Running out of time is not reported here; the checks on the log that follow have to show
        // it.
        const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(10);
        while (runtime_->web().pending() > 0 && std::chrono::steady_clock::now() < deadline) {
            runtime_->web().waitForAnswer(0.05);
            frame();
        }
        for (int i = 0; i < 30; ++i) frame();  // and a second more, for anything that follows
    }

    // Needs the scene loaded by start(), since the result of the search is dereferenced unchecked.
    BackendMgr& backend() { return *runtime_->findObjectOfType<BackendMgr>(); }
    engine::Preferences& prefs() { return *prefs_; }
    std::string storedId() { return prefs_->getString(BackendMgr::UserIdKey); }

private:
    std::unique_ptr<engine::Preferences> prefs_;
    std::unique_ptr<engine::Runtime> runtime_;
};

// The address and title id are captured by value, so the returned callback can outlive the
// arguments, which are often temporaries. It touches these two keys only and leaves a stored user
// id as it is.
std::function<void(engine::Preferences&)> pointedAt(const std::string& url,
                                                    const std::string& titleId = "lumenhall") {
    return [url, titleId](engine::Preferences& prefs) {
        prefs.setString(BackendSettings::kUrlKey, url);
        prefs.setString(BackendSettings::kTitleIdKey, titleId);
    };
}

// The player's data as the service holds it, read with the player's own id.
json userData(const BackendProcess& service, const std::string& id) {
    // This client speaks to the service directly, past the game. The login does not ask for an
    // account to be created, so an id the service does not know gives a null result, as does a
    // failed read.
    httplib::Client client(service.url());
    auto login = client.Post("/lumenhall/Client/LoginWithCustomID", json{{"CustomId", id}}.dump(),
                             "application/json");
    if (!login || login->status != 200) return nullptr;
    const std::string ticket = json::parse(login->body)["data"]["SessionTicket"];
    auto read = client.Post("/lumenhall/Client/GetUserData", {{"X-Authorization", ticket}}, "{}",
                            "application/json");
    return read && read->status == 200 ? json::parse(read->body)["data"]["Data"] : nullptr;
}

// Keeps the texts in order and drops the levels. Comparing the whole list also catches extra,
// repeated or misplaced lines, which a search for one line would miss.
std::vector<std::string> linesOf(const engine::LogCapture& log) {
    std::vector<std::string> lines;
    for (const engine::LogLine& line : log.lines()) lines.push_back(line.text);
    return lines;
}

class BackendMgrTest : public ::testing::Test {
protected:
    // Must stay the first member: the two paths below are initialised from it, and members are
    // initialised in the order they are declared. The game and the service get separate
    // directories so that neither finds the other's files.
    TempDir dir;
    std::filesystem::path game = dir.path() / "game";
    std::filesystem::path service = dir.path() / "service";
};

TEST_F(BackendMgrTest, TheFirstRunCreatesTheAccountAndALaterRunLogsInWithTheStoredId) {
    // Declared before the runs, so it is still up while each of them is torn down.
    BackendProcess backend(service);
    std::string id;
    {
        // The inner scope ends the first launch completely before the second one opens the same
        // data directory.
        BackendRun run(game, pointedAt(backend.url()));
        engine::LogCapture log;
        run.start();
        id = run.storedId();
        EXPECT_TRUE(engine::isUuid(id)) << id;
        std::string error;  // already on the disk, before the service has answered
        // Opening a second store on the directory reads what was really saved, not the copy the
        // running game holds in memory.
        EXPECT_EQ(engine::Preferences::open(game, error)->getString(BackendMgr::UserIdKey), id);
        ASSERT_TRUE(run.until(log, "== Created User: True"));
        run.settle();
        // Compared only after settle(), so a second login or a late error would show up as an
        // extra line.
        EXPECT_EQ(linesOf(log), std::vector<std::string>{"== Created User: True"});
    }
    {
        BackendRun later(game);  // the settings and the id come from the preference store
        engine::LogCapture log;
        later.start();
        EXPECT_EQ(later.storedId(), id);
        ASSERT_TRUE(later.until(log, "== Logined User"));
        later.settle();
        EXPECT_EQ(linesOf(log), std::vector<std::string>{"== Logined User"});
    }
    // The lookup does not create accounts, so a result that is not null proves that the first
    // run's id has an account.
    EXPECT_NE(userData(backend, id), nullptr);
}

TEST_F(BackendMgrTest, AnEmptyStoredIdCountsAsNone) {
    BackendProcess backend(service);
    // The key is present but holds an empty text, which tells a check for the key apart from a
    // check for a usable id. The address and title are set as in the other tests.
    BackendRun run(game, [&](engine::Preferences& prefs) {
        pointedAt(backend.url())(prefs);
        prefs.setString(BackendMgr::UserIdKey, "");
    });
    engine::LogCapture log;
    run.start();
    EXPECT_TRUE(engine::isUuid(run.storedId()));
    EXPECT_TRUE(run.until(log, "== Created User: True"));
    EXPECT_FALSE(log.has("== Logined User"));
}

TEST_F(BackendMgrTest, EachUpdateSendsTheNextCountAndRemovesTheOldKeys) {
    BackendProcess backend(service);
    BackendRun run(game, pointedAt(backend.url()));
    engine::LogCapture log;
    run.start();
    // The account has to exist before the direct login below, which would otherwise be turned
    // down.
    ASSERT_TRUE(run.until(log, "== Created User: True"));
    const std::string id = run.storedId();
    {  // keys an earlier version of the scene left behind
        httplib::Client client(backend.url());
        auto login = client.Post("/lumenhall/Client/LoginWithCustomID",
                                 json{{"CustomId", id}}.dump(), "application/json");
        const std::string ticket = json::parse(login->body)["data"]["SessionTicket"];
        client.Post("/lumenhall/Client/UpdateUserData", {{"X-Authorization", ticket}},
                    json{{"Data", {{"Ancestor", "1"}, {"aaa", "2"}, {"kept", "3"}}}}.dump(),
                    "application/json");
    }

    // The first click sends "1" and leaves dataInt at 2, so the field holds the next number to
    // send. It is checked before any further frame, which shows that the count moves on at the
    // click and not when the service answers.
    run.backend().userUpdateBtn->click();
    EXPECT_EQ(run.backend().dataInt, 2);
    ASSERT_TRUE(run.until(log, "Successfully updated user data"));
    // Of the three seeded keys, Ancestor and aaa are gone and kept is untouched, so an update
    // merges into the stored data rather than replacing it. The click itself added bbb and count.
    EXPECT_EQ(userData(backend, id), json({{"bbb", "ccc"}, {"count", "1"}, {"kept", "3"}}));

    // Without this the wait below would find the first update's line and return before the second
    // update was answered.
    log.clear();
    run.backend().userUpdateBtn->click();
    ASSERT_TRUE(run.until(log, "Successfully updated user data"));
    EXPECT_EQ(userData(backend, id), json({{"bbb", "ccc"}, {"count", "2"}, {"kept", "3"}}));
    EXPECT_EQ(run.backend().dataInt, 3);
}

TEST_F(BackendMgrTest, GetTextureShowsTheServicesPictureInTheImage) {
    BackendProcess backend(service);
    BackendRun run(game, pointedAt(backend.url()));
    engine::LogCapture log;
    run.start();
    ASSERT_TRUE(run.until(log, "== Created User: True"));

    // One click leads to two steps, first the request for the picture's address and then the
    // download, and the log lines compared below follow that order.
    run.backend().getTextureBtn->click();
    ASSERT_TRUE(run.until(log, "End Get from CDN"));
    const std::string url = backend.url() + "/lumenhall/Content/title_tmp.png";
    EXPECT_EQ(linesOf(log),
              (std::vector<std::string>{"== Created User: True", "== success get url: " + url,
                                        "End Get from CDN"}));
    // The test writes no picture itself, so it relies on title_tmp.png being in the service's
    // content directory by now. The decoded pixels are compared, not the PNG bytes.
    std::ifstream file(service / "content" / "title_tmp.png", std::ios::binary);
    const std::string bytes((std::istreambuf_iterator<char>(file)), {});
    std::string why;
    std::optional<engine::PngImage> expected = engine::PngImage::decode(bytes, why);
    ASSERT_TRUE(expected) << why;
    std::shared_ptr<engine::Texture> shown = run.backend().rawImage->texture;
    ASSERT_NE(shown, nullptr);
    EXPECT_EQ(shown->width(), expected->width);
    EXPECT_EQ(shown->height(), expected->height);
    EXPECT_EQ(shown->pixels(), expected->rgba);
}

// One way for the picture download to fail while login and the request for its address still work.
// The suite runs prepare before the service starts, because its result becomes the start flags and
// its files must already be in place.
struct BrokenDownload {
    const char* name;
    // Prepares the service's files, or a second service kept in `other` for the test, and
    // returns the service's extra flags (the address its content URLs give).
    std::function<std::vector<std::string>(const std::filesystem::path& serviceDir,
                                           const std::filesystem::path& otherDir,
                                           std::unique_ptr<BackendProcess>& other)>
        prepare;
    // Matched as the beginning of the last log line, so whatever follows it, such as an address,
    // is left open.
    const char* error;  // the request's error text
};
// GoogleTest finds this by argument-dependent lookup and prints the case's name instead of its raw
// bytes.
void PrintTo(const BrokenDownload& c, std::ostream* out) {
    *out << c.name;
}

class BrokenDownloads : public BackendMgrTest,
                        public ::testing::WithParamInterface<BrokenDownload> {};

TEST_P(BrokenDownloads, LeaveTheImageAsItWas) {
    // Owned by the test body, so a second service started by prepare keeps answering until the
    // test ends.
    std::unique_ptr<BackendProcess> other;
    std::vector<std::string> flags = GetParam().prepare(service, dir.path() / "other", other);
    BackendProcess backend(service, flags);
    BackendRun run(game, pointedAt(backend.url()));
    engine::LogCapture log;
    run.start();
    ASSERT_TRUE(run.until(log, "== Created User: True"));
    // Holding the old texture keeps it alive, so a new one cannot turn up at the same address and
    // pass the pointer comparison at the end.
    const std::shared_ptr<engine::Texture> before = run.backend().rawImage->texture;

    run.backend().getTextureBtn->click();
    run.settle();
    const std::vector<std::string> lines = linesOf(log);
    // The four lines are the creation, the address, the failed request and its reason. This is an
    // ASSERT because the lines are indexed below.
    ASSERT_EQ(lines.size(), 4u) << ::testing::PrintToString(lines);
    // rfind with position 0 can only match at the start of the text, so this is a test for a
    // prefix.
    EXPECT_EQ(lines[1].rfind("== success get url: ", 0), 0u);
    EXPECT_EQ(lines[2].rfind("Web request failed: GET ", 0), 0u);
    EXPECT_EQ(lines[3].rfind(GetParam().error, 0), 0u) << lines[3];
    EXPECT_FALSE(log.has("End Get from CDN"));
    EXPECT_EQ(run.backend().rawImage->texture, before);
}

INSTANTIATE_TEST_SUITE_P(
    BackendMgr, BrokenDownloads,
    ::testing::Values(
        BrokenDownload{"ContentHostDown",
                       [](const std::filesystem::path&, const std::filesystem::path& otherDir,
                          std::unique_ptr<BackendProcess>&) {
                           BackendProcess gone(otherDir);  // its port is free once it stops
                           // The returned list takes its copy of the address before the local
                           // service is destroyed, so the flag names a place where nothing listens
                           // any more.
                           return std::vector<std::string>{"--public-url", gone.url()};
                       },
                       "Cannot connect to destination host"},
        BrokenDownload{"ContentHostRefuses",
                       [](const std::filesystem::path&, const std::filesystem::path& otherDir,
                          std::unique_ptr<BackendProcess>& other) {
                           // A service of another title: its content refuses our title.
                           other = std::make_unique<BackendProcess>(
                               otherDir, std::vector<std::string>{"--title-id", "stranger"});
                           // Only the content address leads to the other service. Login and the
                           // address request still go to the test's own one, which is why the 403
                           // comes third and not first.
                           return std::vector<std::string>{"--public-url", other->url()};
                       },
                       "HTTP/1.1 403 Forbidden"},
        BrokenDownload{"ContentIsNotAPicture",
                       [](const std::filesystem::path& serviceDir, const std::filesystem::path&,
                          std::unique_ptr<BackendProcess>&) {
                           // The service has not started yet, so its content directory may not
                           // exist. The download itself succeeds here and the error comes from
                           // decoding.
                           std::filesystem::create_directories(serviceDir / "content");
                           // The temporary stream closes at the end of the statement, so the bytes
                           // are on the disk before the service starts.
                           std::ofstream(serviceDir / "content" / "title_tmp.png") << "not a png";
                           return std::vector<std::string>{};
                       },
                       "The picture cannot be used: the data is not a PNG picture"}),
    [](const auto& p) { return std::string(p.param.name); });

TEST_F(BackendMgrTest, WithoutAServiceOnlyTheErrorsAreLoggedAndTheIdIsKeptForNextTime) {
    std::string nobody;
    {
        // Started only to get an address; once the block ends, nothing answers there.
        BackendProcess gone(service);
        nobody = gone.url();
    }
    // The ending shared by all three reports; each puts the path of its own request in front.
    const std::string refused =
        ": Cannot connect to destination host (the service at " + nobody + ")";
    std::string id;
    {
        BackendRun run(game, pointedAt(nobody));
        engine::LogCapture log;
        run.start();
        // Each request is waited for before the next one starts, which fixes the order of the
        // lines compared below.
        ASSERT_TRUE(run.until(log, "/Client/LoginWithCustomID" + refused));
        // The login has failed, yet the click still sends its request and reports its own error.
        run.backend().userUpdateBtn->click();
        ASSERT_TRUE(run.until(log, "/Client/UpdateUserData" + refused));
        run.backend().getTextureBtn->click();
        ASSERT_TRUE(run.until(log, "/Client/GetContentDownloadUrl" + refused));
        run.settle();
        EXPECT_EQ(linesOf(log), (std::vector<std::string>{
                                    "==== Error Create User",
                                    "/Client/LoginWithCustomID" + refused,
                                    "Error",
                                    "/Client/UpdateUserData" + refused,
                                    "Error",
                                    "/Client/GetContentDownloadUrl" + refused,
                                }));
        EXPECT_EQ(log.lines().back().level, engine::LogLevel::Error);
        // Knowing the id is enough to log in, as userData() shows, so it must not appear in a log
        // line.
        for (const engine::LogLine& line : log.lines()) {
            EXPECT_EQ(line.text.find(run.storedId()), std::string::npos) << "the id was logged";
        }
        id = run.storedId();
        EXPECT_TRUE(engine::isUuid(id));
    }
    // The next launch tries the plain login with the kept id, which the service does not know.
    BackendProcess backend(service);
    // The new service may have another address, so the settings are written again; the kept id
    // stays.
    BackendRun later(game, pointedAt(backend.url()));
    engine::LogCapture log;
    later.start();
    EXPECT_EQ(later.storedId(), id);
    ASSERT_TRUE(later.until(log, "==== Error Login User"));
    later.settle();
    // An unknown id ends in the 404 report. The game does not fall back to creating an account,
    // since no creation line follows.
    EXPECT_EQ(linesOf(log),
              (std::vector<std::string>{
                  "==== Error Login User",
                  "/Client/LoginWithCustomID: User not found (AccountNotFound, HTTP 404)"}));
}

// A login that fails on a first run, when no id is stored, which is why it is reported as a failed
// creation.
struct RefusedLogin {
    const char* name;
    const char* url;  // empty: the test's service, which serves "another-title"
    const char* titleId;
    const char* report;
};
void PrintTo(const RefusedLogin& c, std::ostream* out) {
    *out << c.name;
}

class RefusedLogins : public BackendMgrTest, public ::testing::WithParamInterface<RefusedLogin> {};

TEST_P(RefusedLogins, AreLoggedAsAFailedCreation) {
    BackendProcess backend(service, {"--title-id", "another-title"});
    // An empty text has the terminating zero as its first character, which selects the service's
    // address; that is known only once the process runs, so the table cannot hold it.
    const std::string url = *GetParam().url ? GetParam().url : backend.url();
    BackendRun run(game, pointedAt(url, GetParam().titleId));
    engine::LogCapture log;
    run.start();
    ASSERT_TRUE(run.until(log, "==== Error Create User"));
    run.settle();
    const std::vector<std::string> lines = linesOf(log);
    // One heading and one reason, with nothing retried while settle() ran.
    ASSERT_EQ(lines.size(), 2u) << ::testing::PrintToString(lines);
    EXPECT_EQ(lines[1].rfind(std::string("/Client/LoginWithCustomID: ") + GetParam().report, 0), 0u)
        << lines[1];
}

// The first case gets its answer from the service, which is started with another title. The title
// id is a part of the request path, as in /lumenhall/Client, so "../lumenhall" would change the
// path itself. NotAnAddress has a host and a port but no scheme.
INSTANTIATE_TEST_SUITE_P(
    BackendMgr, RefusedLogins,
    ::testing::Values(
        RefusedLogin{"AnotherTitlesService", "", "lumenhall",
                     "This service does not serve that title (InvalidTitleId, HTTP 403)"},
        RefusedLogin{"TitleIdThatIsAPath", "", "../lumenhall",
                     "The title id setting must be 1 to 64 letters"},
        // The custom id is a credential: no plain http off this machine.
        RefusedLogin{"PlainHttpToAnotherMachine", "http://192.0.2.1:8790", "lumenhall",
                     "The service address setting must use https"},
        RefusedLogin{"NotAnAddress", "127.0.0.1:8790", "lumenhall",
                     "The service address setting is not an http or https address"}),
    [](const auto& p) { return std::string(p.param.name); });

}  // namespace
}  // namespace lumenhall
