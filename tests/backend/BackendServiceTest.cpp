// The backend web service as its clients meet it: a real lumenhall-backend process on a free
// port of 127.0.0.1, its accounts, user data and content, and everything it refuses.

#include <httplib.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <memory>
#include <mutex>
#include <nlohmann/json.hpp>
#include <ostream>
#include <string>
#include <thread>
#include <vector>

#include "backend/ServiceOptions.h"
#include "engine/render/PngImage.h"
#include "tests/support/BackendProcess.h"
#include "tests/support/TempDir.h"
#include "tests/support/TestPostgres.h"

namespace lumenhall::backend {
namespace {

using nlohmann::json;
using testing::BackendProcess;
using testing::TempDir;
using testing::TestPostgres;

struct Answer {
    int status = 0;
    std::string body;
    std::string contentType;
    json data;   // "data" of a JSON success
    json error;  // the whole JSON answer otherwise
};

Answer exchange(const std::string& url, const std::string& method, const std::string& path,
                const std::string& body = "{}", const std::string& ticket = "") {
    httplib::Client client(url);
    httplib::Headers headers;
    if (!ticket.empty()) headers.emplace("X-Authorization", ticket);
    httplib::Result result = method == "POST" ? client.Post(path, headers, body, "application/json")
                                              : client.Get(path, headers);
    Answer answer;
    if (!result) return answer;
    answer.status = result->status;
    answer.body = result->body;
    answer.contentType = result->get_header_value("Content-Type");
    json parsed = json::parse(answer.body, nullptr, false);
    if (answer.status == 200 && parsed.is_object() && parsed.contains("data")) {
        answer.data = parsed["data"];
    } else {
        answer.error = parsed;
    }
    return answer;
}

Answer call(const BackendProcess& service, const std::string& name, const json& body,
            const std::string& ticket = "") {
    return exchange(service.url(), "POST", "/lumenhall/Client/" + name, body.dump(), ticket);
}

std::string login(const BackendProcess& service, const std::string& id, bool create) {
    Answer answer =
        call(service, "LoginWithCustomID", {{"CustomId", id}, {"CreateAccount", create}});
    EXPECT_EQ(answer.status, 200) << answer.body;
    return answer.data.value("SessionTicket", "");
}

std::string everyFileIn(const std::filesystem::path& dir) {
    std::string all;
    for (const auto& entry : std::filesystem::recursive_directory_iterator(dir)) {
        if (!entry.is_regular_file()) continue;
        std::ifstream in(entry.path(), std::ios::binary);
        all += entry.path().string() + "\n";
        all.append(std::istreambuf_iterator<char>(in), {});
    }
    return all;
}

class BackendService : public ::testing::Test {
protected:
    TempDir dir;
    std::filesystem::path data = dir.path() / "service";
};

TEST_F(BackendService, AccountsAreCreatedOnRequestAndKeepTheirDataAcrossRestarts) {
    const std::string id = "5b0c1c2e-1f7a-4f7e-9a51-6c7d0e2a9b13";
    std::string playerId;
    {
        BackendProcess service(data);
        EXPECT_EQ(service.url().rfind("http://127.0.0.1:", 0), 0u) << service.url();

        Answer missing = call(service, "LoginWithCustomID", {{"CustomId", id}});
        EXPECT_EQ(missing.status, 404);
        EXPECT_EQ(missing.error["error"], "AccountNotFound");
        EXPECT_EQ(missing.error["errorMessage"], "User not found");

        Answer created =
            call(service, "LoginWithCustomID", {{"CustomId", id}, {"CreateAccount", true}});
        ASSERT_EQ(created.status, 200) << created.body;
        EXPECT_TRUE(created.data["NewlyCreated"].get<bool>());
        playerId = created.data["PlayerId"].get<std::string>();
        Answer again =
            call(service, "LoginWithCustomID", {{"CustomId", id}, {"CreateAccount", true}});
        EXPECT_FALSE(again.data["NewlyCreated"].get<bool>());
        EXPECT_EQ(again.data["PlayerId"], playerId);

        const std::string ticket = login(service, id, false);
        ASSERT_EQ(call(service, "UpdateUserData",
                       {{"Data", {{"Ancestor", "old"}, {"aaa", "x"}, {"bbb", "b"}}}}, ticket)
                      .status,
                  200);
        Answer updated = call(
            service, "UpdateUserData",
            {{"Data", {{"bbb", "ccc"}, {"count", "1"}}}, {"KeysToRemove", {"Ancestor", "aaa"}}},
            ticket);
        EXPECT_EQ(updated.status, 200) << updated.body;
        EXPECT_EQ(service.stop(), 0);
    }
    BackendProcess restarted(data);
    const std::string ticket = login(restarted, id, false);
    Answer read = call(restarted, "GetUserData", json::object(), ticket);
    ASSERT_EQ(read.status, 200) << read.body;
    EXPECT_EQ(read.data["Data"], json({{"bbb", "ccc"}, {"count", "1"}}));
    // The custom id is a credential: the data directory holds only its digest.
    EXPECT_EQ(everyFileIn(data).find(id), std::string::npos);
}

TEST_F(BackendService, HandsOutTheContentAddressAndServesTheTitlePicture) {
    BackendProcess service(data);
    const std::string ticket = login(service, "player-1", true);
    Answer address = call(service, "GetContentDownloadUrl",
                          {{"Key", "title_tmp.png"}, {"ThruCDN", true}}, ticket);
    ASSERT_EQ(address.status, 200) << address.body;
    const std::string url = address.data["URL"];
    EXPECT_EQ(url, service.url() + "/lumenhall/Content/title_tmp.png");

    Answer picture = exchange(service.url(), "GET", url.substr(service.url().size()));
    ASSERT_EQ(picture.status, 200);
    EXPECT_EQ(picture.contentType, "image/png");
    std::string why;
    std::optional<engine::PngImage> image = engine::PngImage::decode(picture.body, why);
    ASSERT_TRUE(image) << why;
    EXPECT_EQ(image->width, 256);
    EXPECT_EQ(image->height, 256);
}

struct Refusal {
    const char* name;
    const char* method;
    std::string path;
    std::string body;
    bool signedIn;
    int status;
    const char* error;  // the JSON "error", or the start of the text answer
};
void PrintTo(const Refusal& c, std::ostream* out) {
    *out << c.name;
}

class Refusals : public BackendService, public ::testing::WithParamInterface<Refusal> {};

TEST_P(Refusals, AreAnsweredWithAReadableReport) {
    std::filesystem::create_directories(data / "content");
    // A link out of the content directory, planted beside the real content.
    std::ofstream(dir.path() / "secret.txt") << "not content";
    std::filesystem::create_symlink(dir.path() / "secret.txt", data / "content" / "link.txt");
    BackendProcess service(data);
    const Refusal& c = GetParam();
    const std::string ticket = c.signedIn ? login(service, "player-2", true) : "";
    Answer answer = exchange(service.url(), c.method, c.path, c.body, ticket);
    EXPECT_EQ(answer.status, c.status) << answer.body;
    if (std::string(c.method) == "POST") {
        EXPECT_EQ(answer.error.value("error", ""), c.error) << answer.body;
        EXPECT_FALSE(answer.error.value("errorMessage", "").empty()) << answer.body;
    } else {
        EXPECT_EQ(answer.body.rfind(c.error, 0), 0u) << answer.body;
        EXPECT_EQ(answer.body.find("not content"), std::string::npos);
    }
}

const std::string kLogin = "/lumenhall/Client/LoginWithCustomID";
const std::string kUpdate = "/lumenhall/Client/UpdateUserData";
const std::string kUrl = "/lumenhall/Client/GetContentDownloadUrl";
const std::string kContent = "/lumenhall/Content/";

json manyKeys(int count) {
    json data = json::object();
    for (int i = 0; i < count; ++i) data["k" + std::to_string(i)] = "v";
    return data;
}

INSTANTIATE_TEST_SUITE_P(
    BackendService, Refusals,
    ::testing::Values(
        Refusal{"OtherTitle", "POST", "/other/Client/LoginWithCustomID",
                R"({"CustomId":"a","CreateAccount":true})", false, 403, "InvalidTitleId"},
        Refusal{"NoTitle", "POST", "/Client/LoginWithCustomID",
                R"({"CustomId":"a","CreateAccount":true})", false, 403, "InvalidTitleId"},
        Refusal{"OtherTitleContent", "GET", "/other/Content/title_tmp.png", "", false, 403,
                "InvalidTitleId"},
        Refusal{"NotJson", "POST", kLogin, "CustomId=a", false, 400, "InvalidRequest"},
        Refusal{"NoCustomId", "POST", kLogin, R"({"CreateAccount":true})", false, 400,
                "InvalidParams"},
        Refusal{"CustomIdWithSlash", "POST", kLogin, R"({"CustomId":"../a","CreateAccount":true})",
                false, 400, "InvalidParams"},
        Refusal{"CustomIdTooLong", "POST", kLogin, json{{"CustomId", std::string(101, 'a')}}.dump(),
                false, 400, "InvalidParams"},
        Refusal{"CreateAccountNotAFlag", "POST", kLogin,
                R"({"CustomId":"a","CreateAccount":"yes"})", false, 400, "InvalidParams"},
        Refusal{"BodyTooLarge", "POST", kLogin,
                json{{"CustomId", "a"}, {"Pad", std::string(70000, 'x')}}.dump(), false, 413,
                "PayloadTooLarge"},
        Refusal{"UpdateWithoutLogin", "POST", kUpdate, R"({"Data":{"a":"b"}})", false, 401,
                "NotAuthenticated"},
        Refusal{"BadDataKey", "POST", kUpdate, R"({"Data":{"a/b":"c"}})", true, 400,
                "InvalidParams"},
        Refusal{"DataValueNotText", "POST", kUpdate, R"({"Data":{"count":1}})", true, 400,
                "InvalidParams"},
        Refusal{"DataValueTooLong", "POST", kUpdate,
                json{{"Data", {{"a", std::string(1025, 'x')}}}}.dump(), true, 400, "InvalidParams"},
        Refusal{"TooManyKeys", "POST", kUpdate, json{{"Data", manyKeys(11)}}.dump(), true, 400,
                "InvalidParams"},
        Refusal{"SetAndRemoved", "POST", kUpdate, R"({"Data":{"a":"b"},"KeysToRemove":["a"]})",
                true, 400, "InvalidParams"},
        Refusal{"UrlOfPathEscape", "POST", kUrl, R"({"Key":"../accounts/x.json"})", true, 400,
                "InvalidContentKey"},
        Refusal{"UrlOfHiddenFile", "POST", kUrl, R"({"Key":".title_tmp.png.tmp"})", true, 400,
                "InvalidContentKey"},
        Refusal{"UrlOfMissingContent", "POST", kUrl, R"({"Key":"nothing.png"})", true, 404,
                "ContentNotFound"},
        Refusal{"ContentPathEscape", "GET", kContent + "..%2F..%2Fservice.log", "", false, 400,
                "InvalidContentKey"},
        Refusal{"ContentDotDotSegments", "GET", kContent + "%2e%2e/%2e%2e/secret.txt", "", false,
                400, "InvalidContentKey"},
        Refusal{"ContentLinkOutside", "GET", kContent + "link.txt", "", false, 404,
                "ContentNotFound"},
        Refusal{"UnknownCall", "POST", "/lumenhall/Client/DeleteEverything", "{}", false, 404,
                "NotFound"}),
    [](const auto& p) { return std::string(p.param.name); });

// The service on each of its databases: SQLite in the data directory, or PostgreSQL.
class BackendServiceOn : public BackendService, public ::testing::WithParamInterface<bool> {
protected:
    void SetUp() override {
        if (!GetParam()) return;
        if (TestPostgres::serverUrl().empty())
            GTEST_SKIP() << "no PostgreSQL server: run under scripts/with-test-postgres.sh";
        postgres = std::make_unique<TestPostgres>();
        args = {"--database", postgres->url()};
    }
    std::unique_ptr<TestPostgres> postgres;
    std::vector<std::string> args;
};

TEST_P(BackendServiceOn, KilledMidWriteLosesNoAcknowledgedAccount) {
    struct Saved {
        std::string id;
        std::string count;
    };
    std::vector<Saved> acknowledged;
    std::mutex mutex;
    {
        BackendProcess service(data, args);
        std::atomic<bool> down = false;
        std::vector<std::thread> writers;
        for (int w = 0; w < 4; ++w) {
            writers.emplace_back([&, w] {
                for (int i = 0; !down; ++i) {
                    const std::string id = "crash-" + std::to_string(w) + "-" + std::to_string(i);
                    Answer in = call(service, "LoginWithCustomID",
                                     {{"CustomId", id}, {"CreateAccount", true}});
                    if (in.status != 200) return;
                    const std::string count = std::to_string(i);
                    if (call(service, "UpdateUserData", {{"Data", {{"count", count}}}},
                             in.data["SessionTicket"])
                            .status != 200)
                        return;
                    std::lock_guard lock(mutex);
                    acknowledged.push_back({id, count});
                }
            });
        }
        const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(20);
        while (std::chrono::steady_clock::now() < deadline) {
            std::this_thread::sleep_for(std::chrono::milliseconds(10));
            std::lock_guard lock(mutex);
            if (acknowledged.size() >= 60) break;
        }
        service.kill();  // with the four writers' next requests on the way
        down = true;
        for (std::thread& writer : writers) writer.join();
    }
    ASSERT_GE(acknowledged.size(), 60u);
    BackendProcess restarted(data, args);
    for (const Saved& saved : acknowledged) {
        const std::string ticket = login(restarted, saved.id, false);
        Answer read = call(restarted, "GetUserData", json::object(), ticket);
        EXPECT_EQ(read.data["Data"], json({{"count", saved.count}})) << saved.id << read.body;
    }
}

INSTANTIATE_TEST_SUITE_P(Databases, BackendServiceOn, ::testing::Values(false, true),
                         [](const auto& p) { return p.param ? "Postgres" : "Sqlite"; });

// A bare TCP connection to the service, for what an HTTP client library never sends.
class RawClient {
public:
    explicit RawClient(const std::string& url) {
        sockaddr_in address{};
        address.sin_family = AF_INET;
        address.sin_port = htons(static_cast<uint16_t>(std::stoi(url.substr(url.rfind(':') + 1))));
        address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        fd_ = socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
        if (connect(fd_, reinterpret_cast<sockaddr*>(&address), sizeof address) != 0) {
            ADD_FAILURE() << "cannot connect to " << url;
        }
    }
    ~RawClient() { close(fd_); }
    RawClient(const RawClient&) = delete;
    RawClient& operator=(const RawClient&) = delete;

    void send(const std::string& bytes) const {
        ::send(fd_, bytes.data(), bytes.size(), MSG_NOSIGNAL);
    }
    // Says it has sent everything, then reads until the service closes (or `wait` passes).
    std::string readAll(std::chrono::milliseconds wait = std::chrono::seconds(5)) const {
        shutdown(fd_, SHUT_WR);
        std::string got;
        const auto deadline = std::chrono::steady_clock::now() + wait;
        while (std::chrono::steady_clock::now() < deadline) {
            pollfd ready{fd_, POLLIN, 0};
            if (poll(&ready, 1, 50) <= 0) continue;
            char buffer[4096];
            const ssize_t n = recv(fd_, buffer, sizeof buffer, 0);
            if (n <= 0) break;
            got.append(buffer, static_cast<std::size_t>(n));
        }
        return got;
    }

private:
    int fd_ = -1;
};

TEST_F(BackendService, SlowClientsNeitherHoldItUpNorOutstayTheirRequestDeadline) {
    BackendProcess service(data, {"--request-timeout", "1"});
    // More slow clients than the service has workers, each sending a header line every
    // 200 ms: never idle long enough for a timeout per read, never finishing.
    std::vector<std::unique_ptr<RawClient>> slow;
    for (int i = 0; i < 40; ++i) {
        slow.push_back(std::make_unique<RawClient>(service.url()));
        slow.back()->send("POST /lumenhall/Client/LoginWithCustomID HTTP/1.1\r\nHost: x\r\n");
    }
    int honest = 0;
    const auto start = std::chrono::steady_clock::now();
    while (std::chrono::steady_clock::now() - start < std::chrono::milliseconds(1500)) {
        for (auto& client : slow) client->send("X-Slow: 1\r\n");
        honest += call(service, "LoginWithCustomID",
                       {{"CustomId", "honest-" + std::to_string(honest)}, {"CreateAccount", true}})
                      .status == 200;
        std::this_thread::sleep_for(std::chrono::milliseconds(200));
    }
    EXPECT_GE(honest, 5);
    for (auto& client : slow) {
        const std::string answer = client->readAll();
        EXPECT_EQ(answer.rfind("HTTP/1.1 408 ", 0), 0u) << answer;
        EXPECT_NE(answer.find("must arrive within 1 s"), std::string::npos) << answer;
    }
}

TEST_F(BackendService, ABurstOfTwoHundredPlayersIsAnsweredInFullEachWithItsOwnData) {
    BackendProcess service(data);
    constexpr int kPlayers = 200;
    std::vector<std::string> seen(kPlayers);
    std::atomic<bool> go = false;
    std::vector<std::thread> players;
    for (int i = 0; i < kPlayers; ++i) {
        players.emplace_back([&, i] {
            while (!go) std::this_thread::yield();
            const std::string mine = std::to_string(i);
            Answer in = call(service, "LoginWithCustomID",
                             {{"CustomId", "burst-" + mine}, {"CreateAccount", true}});
            if (in.status != 200) return;
            const std::string ticket = in.data["SessionTicket"];
            if (call(service, "UpdateUserData", {{"Data", {{"count", mine}}}}, ticket).status !=
                200)
                return;
            Answer read = call(service, "GetUserData", json::object(), ticket);
            seen[static_cast<std::size_t>(i)] = read.data["Data"].value("count", "");
        });
    }
    go = true;
    for (std::thread& player : players) player.join();
    for (int i = 0; i < kPlayers; ++i)
        EXPECT_EQ(seen[static_cast<std::size_t>(i)], std::to_string(i));
}

TEST_F(BackendService, AnswersPipelinedRequestsOnOneConnectionInOrder) {
    BackendProcess service(data);
    RawClient client(service.url());
    client.send(
        "GET /lumenhall/Content/missing.png HTTP/1.1\r\nHost: x\r\n\r\n"
        "GET /lumenhall/Content/title_tmp.png HTTP/1.1\r\nHost: x\r\nConnection: close\r\n\r\n");
    const std::string answers = client.readAll();
    const std::size_t first = answers.find("HTTP/1.1 404 ");
    const std::size_t second = answers.find("HTTP/1.1 200 ");
    EXPECT_EQ(first, 0u) << answers.substr(0, 200);
    ASSERT_NE(second, std::string::npos) << answers.substr(0, 200);
    EXPECT_GT(second, first);
    EXPECT_NE(answers.find("image/png", second), std::string::npos);
}

TEST_F(BackendService, EveryBodyMayBeUpTo64KBWhateverItsType) {
    BackendProcess service(data);
    httplib::Client client(service.url());
    const std::string login = "/lumenhall/Client/LoginWithCustomID";
    auto post = [&](const std::string& body, const char* type) {
        httplib::Result result = client.Post(login, body, type);
        return result ? std::make_pair(result->status, json::parse(result->body, nullptr, false))
                      : std::make_pair(0, json());
    };
    auto [bigJson, bigJsonAnswer] = post(
        json{{"CustomId", "a"}, {"CreateAccount", true}, {"Pad", std::string(60000, 'x')}}.dump(),
        "application/json");
    EXPECT_EQ(bigJson, 200) << bigJsonAnswer;
    // A form is no JSON, but its size is not what is wrong with it.
    auto [form, formAnswer] =
        post("CustomId=a&Pad=" + std::string(10000, 'x'), "application/x-www-form-urlencoded");
    EXPECT_EQ(form, 400);
    EXPECT_EQ(formAnswer.value("error", ""), "InvalidRequest") << formAnswer;
    auto [tooBig, tooBigAnswer] =
        post("CustomId=a&Pad=" + std::string(70000, 'x'), "application/x-www-form-urlencoded");
    EXPECT_EQ(tooBig, 413);
    EXPECT_NE(tooBigAnswer.value("errorMessage", "").find("65536 bytes (64 KB)"), std::string::npos)
        << tooBigAnswer;
}

struct Malformed {
    const char* name;
    std::string bytes;
    int status;
};
void PrintTo(const Malformed& c, std::ostream* out) {
    *out << c.name;
}

class MalformedRequests : public BackendService, public ::testing::WithParamInterface<Malformed> {};

TEST_P(MalformedRequests, AreRefusedWithAReportAndTheConnectionClosed) {
    BackendProcess service(data);
    RawClient client(service.url());
    client.send(GetParam().bytes);
    const std::string answer = client.readAll();
    EXPECT_EQ(answer.rfind("HTTP/1.1 " + std::to_string(GetParam().status) + " ", 0), 0u) << answer;
    EXPECT_NE(answer.find("Connection: close\r\n"), std::string::npos) << answer;
    EXPECT_GT(answer.size(), answer.find("\r\n\r\n") + 4) << "no report: " << answer;
    // Still answering everyone else.
    EXPECT_EQ(
        call(service, "LoginWithCustomID", {{"CustomId", "after"}, {"CreateAccount", true}}).status,
        200);
}

const std::string kLoginLine = "POST /lumenhall/Client/LoginWithCustomID HTTP/1.1\r\n";

INSTANTIATE_TEST_SUITE_P(
    BackendService, MalformedRequests,
    ::testing::Values(
        Malformed{"NotHttp", "HELLO THERE\r\n\r\n", 400},
        Malformed{"AbsoluteTarget", "GET http://x/lumenhall HTTP/1.1\r\n\r\n", 400},
        Malformed{"BadLength", kLoginLine + "Content-Length: 12x\r\n\r\n", 400},
        Malformed{"TwoLengths", kLoginLine + "Content-Length: 2\r\nContent-Length: 3\r\n\r\n{}",
                  400},
        Malformed{"ChunkedBody", kLoginLine + "Transfer-Encoding: chunked\r\n\r\n0\r\n\r\n", 501},
        Malformed{"HeadersTooLarge",
                  "GET /lumenhall/Content/title_tmp.png HTTP/1.1\r\nX-Pad: " +
                      std::string(20000, 'a') + "\r\n\r\n",
                  431},
        Malformed{"BadEscape", "GET /lumenhall/Content/%zz HTTP/1.1\r\n\r\n", 400},
        Malformed{"NulEscape", "GET /lumenhall/Content/a%00.png HTTP/1.1\r\n\r\n", 400}),
    [](const auto& p) { return std::string(p.param.name); });

struct BadStart {
    const char* name;
    std::vector<std::string> args;
    const char* message;
};
void PrintTo(const BadStart& c, std::ostream* out) {
    *out << c.name;
}

class BadStarts : public BackendService, public ::testing::WithParamInterface<BadStart> {};

TEST_P(BadStarts, EndWithOneLineSayingWhy) {
    std::vector<std::string> args = GetParam().args;
    for (std::string& arg : args) {
        if (arg == "DATA") arg = data.string();
    }
    std::string output;
    EXPECT_NE(testing::runBackend(args, output), 0);
    EXPECT_NE(output.find(GetParam().message), std::string::npos) << output;
    EXPECT_EQ(output.find('\n'), output.size() - 1) << output;
}

INSTANTIATE_TEST_SUITE_P(
    BackendService, BadStarts,
    ::testing::Values(
        BadStart{"NoDataDir", {"--port", "0"}, "--data-dir is required"},
        BadStart{
            "TitleIdWithSlash", {"--data-dir", "DATA", "--title-id", "../x"}, "--title-id needs"},
        BadStart{"PortOutOfRange", {"--data-dir", "DATA", "--port", "70000"}, "--port needs"},
        BadStart{"NotAnAddress",
                 {"--data-dir", "DATA", "--port", "0", "--host", "192.0.2.1"},
                 "cannot listen on 192.0.2.1"}),
    [](const auto& p) { return std::string(p.param.name); });

TEST(BackendServiceOptions, TheTitleComesFromTheFlagThenTheEnvironment) {
    auto environment = [](const char* name) -> const char* {
        return std::string(name) == ServiceOptions::kTitleIdVariable ? "museum-7" : nullptr;
    };
    ServiceOptionsResult fromEnvironment = parseServiceOptions({"--data-dir", "d"}, environment);
    ASSERT_TRUE(fromEnvironment.options) << fromEnvironment.error;
    EXPECT_EQ(fromEnvironment.options->titleId, "museum-7");
    EXPECT_EQ(fromEnvironment.options->host, "127.0.0.1");
    ServiceOptionsResult fromFlag =
        parseServiceOptions({"--data-dir", "d", "--title-id", "flagged"}, environment);
    ASSERT_TRUE(fromFlag.options);
    EXPECT_EQ(fromFlag.options->titleId, "flagged");
}

}  // namespace
}  // namespace lumenhall::backend
