// The runtime's web requests: exchanges run off the frame thread and answer inside a later
// frame; failures say what went wrong; pictures arrive as textures within their size limits;
// a runtime that goes away does not wait for a server that never answers.

#include "engine/net/WebRequests.h"

#include <httplib.h>

#include <gtest/gtest.h>

#include <chrono>
#include <future>
#include <memory>
#include <ostream>
#include <string>
#include <thread>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Object.h"
#include "engine/core/Runtime.h"
#include "engine/core/Scene.h"
#include "engine/net/Url.h"
#include "engine/net/WebRequest.h"
#include "engine/render/Texture.h"

#define STB_IMAGE_WRITE_IMPLEMENTATION
#define STB_IMAGE_WRITE_STATIC
#define STBI_WRITE_NO_STDIO
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wmissing-field-initializers"
#pragma GCC diagnostic ignored "-Wsign-compare"
#pragma GCC diagnostic ignored "-Wunused-function"
#include <stb_image_write.h>
#pragma GCC diagnostic pop

namespace engine {
namespace {

// Encodes a one-colour opaque RGBA picture in memory. The buffer starts at 255 throughout, then
// the first byte of each four-byte pixel becomes the red value; green, blue and alpha keep 255.
std::string png(int width, int height, uint8_t red) {
    std::vector<uint8_t> pixels(static_cast<std::size_t>(width) * height * 4, 255);
    for (std::size_t i = 0; i < pixels.size(); i += 4) pixels[i] = red;
    std::string bytes;
    // The encoder hands its output to the callback, which appends it to the string passed as
    // context. The last argument is the row stride in bytes, four per pixel with no padding.
    stbi_write_png_to_func(
        [](void* out, void* data, int size) {
            static_cast<std::string*>(out)->append(static_cast<char*>(data), size);
        },
        &bytes, width, height, 4, pixels.data(), width * 4);
    return bytes;
}

// A server on a free port of 127.0.0.1, answering from this test's threads.
class LocalServer {
public:
    // Answering before the constructor returns: a stop() that came before the server's loop
    // had started would go unheard.
    LocalServer() {
        // Binding comes first and on this thread, so the port is known before a test asks for a
        // URL. Listening blocks until the server is stopped and therefore needs its own thread.
        port_ = server.bind_to_any_port("127.0.0.1");
        thread_ = std::thread([this] { server.listen_after_bind(); });
        while (!server.is_running()) std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    // Stopping must come before joining, or the join would wait forever on the listening loop. The
    // join is needed too: destroying a thread that is still joinable ends the process.
    ~LocalServer() {
        server.stop();
        thread_.join();
    }
    std::string url(const std::string& path) const {
        return "http://127.0.0.1:" + std::to_string(port_) + path;
    }
    // Public so that tests can add their handlers after the server has started.
    httplib::Server server;

private:
    int port_ = 0;
    std::thread thread_;
};

// Steps frames until `done` or ten seconds of wall time, letting the network catch up.
template <class Done>
bool stepUntil(Runtime& runtime, Done done) {
    // A steady clock, so a change of the system time cannot shorten or stretch the limit.
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(10);
    while (!done() && std::chrono::steady_clock::now() < deadline) {
        // Waits up to 50 milliseconds for an answer rather than spinning; the step after it is
        // what delivers the answer to its callback.
        runtime.web().waitForAnswer(0.05);
        runtime.step(1.0f / 30);
    }
    // Asked once more, so a condition met by the very last frame still counts as success.
    return done();
}

// Follows one exchange through its stages: sent, answered but held back, delivered. The server
// echoes the header and the body, so "200 first:hello" shows that method, header and body all got
// through.
TEST(WebRequests, AnswersArriveInsideALaterFrameOnTheFrameThread) {
    LocalServer local;
    local.server.Post("/echo", [](const httplib::Request& req, httplib::Response& res) {
        res.set_content(req.get_header_value("X-Test") + ":" + req.body, "text/plain");
    });
    Runtime runtime;
    std::vector<std::string> answers;
    std::thread::id answeredOn;
    HttpRequest request;
    request.method = "POST";
    request.url = local.url("/echo");
    request.headers = {{"X-Test", "first"}};
    request.body = "hello";
    runtime.web().send(request, [&](HttpResponse& response) {
        answers.push_back(std::to_string(response.status) + " " + response.body);
        answeredOn = std::this_thread::get_id();
    });
    EXPECT_TRUE(answers.empty());
    // Returns once the answer is in, without delivering it. The request therefore still counts as
    // pending until the next step runs the callback.
    ASSERT_TRUE(runtime.web().waitForAnswer(10));
    EXPECT_TRUE(answers.empty()) << "answered outside the frame";
    EXPECT_EQ(runtime.web().pending(), 1u);

    runtime.step(1.0f / 30);
    ASSERT_EQ(answers, std::vector<std::string>{"200 first:hello"});
    // Game code in callbacks touches scene objects without locks, so the callback has to run on
    // the thread that steps the runtime.
    EXPECT_EQ(answeredOn, std::this_thread::get_id());
    EXPECT_EQ(runtime.web().pending(), 0u);
}

struct Failure {
    const char* name;
    std::string path;  // on the local server; a full URL when it has a scheme
    int status;
    // Only the beginning of the message is compared, so system-dependent detail may follow.
    const char* error;
};
// Lets the test framework print the case by its name instead of dumping the struct's bytes.
void PrintTo(const Failure& c, std::ostream* out) {
    *out << c.name;
}

class Failures : public ::testing::TestWithParam<Failure> {};

// A request that fails still gets its callback, with a status, a message and ok() false. The
// status is 0 when no HTTP answer came at all.
TEST_P(Failures, SayWhatWentWrong) {
    LocalServer local;
    local.server.Get("/big", [](const httplib::Request&, httplib::Response& res) {
        res.set_content(std::string(2000, 'x'), "text/plain");
    });
    // The redirect itself is the expected answer. No handler exists for the target, so following
    // it would end in 404 instead of 302.
    local.server.Get("/moved", [](const httplib::Request&, httplib::Response& res) {
        res.set_redirect("/elsewhere");
    });
    Runtime runtime;
    HttpRequest request;
    const std::string& path = GetParam().path;
    request.url = path.find("://") != std::string::npos ? path : local.url(path);
    // Half of what /big sends. That case keeps status 200 and still is not ok, so the status alone
    // does not tell success.
    request.maxResponseBytes = 1000;
    std::optional<HttpResponse> answer;
    // Copies the response, because the reference is only lent to the callback and the checks run
    // later.
    runtime.web().send(request, [&](HttpResponse& response) { answer = response; });
    ASSERT_TRUE(stepUntil(runtime, [&] { return answer.has_value(); }));
    EXPECT_EQ(answer->status, GetParam().status);
    // rfind with position 0 matches only at the start, which makes this a prefix check.
    EXPECT_EQ(answer->error.rfind(GetParam().error, 0), 0u) << answer->error;
    EXPECT_FALSE(answer->ok());
}

INSTANTIATE_TEST_SUITE_P(
    WebRequests, Failures,
    ::testing::Values(
        Failure{"NotFound", "/nothing", 404, "HTTP/1.1 404 Not Found"},
        Failure{"Redirect", "/moved", 302, "HTTP/1.1 302 Found"},
        Failure{"TooLong", "/big", 200, "The answer is longer than 1000 bytes"},
        // Port 9 is "discard": nothing listens on it here.
        Failure{"Refused", "http://127.0.0.1:9/", 0, "Cannot connect to destination host"},
        Failure{"OtherScheme", "ftp://127.0.0.1/x", 0, "Cannot send the request"},
        Failure{"Credentials", "http://user:pw@127.0.0.1/", 0, "Cannot send the request"}),
    [](const auto& p) { return std::string(p.param.name); });

// Runs a request as a component's task. The request is kept in a member so that its result can
// still be read after the coroutine has ended.
class Fetcher : public Component {
public:
    std::shared_ptr<WebRequest> request;
    bool ended = false;
    // The URL is taken by value so that the coroutine owns its text. The caller passes a
    // temporary, and a reference to it would dangle if the task resumed later.
    Task fetch(std::string url) {
        request = WebRequest::getTexture(std::move(url));
        // Suspends the task until the exchange is over. Failures end the wait as well, so ended
        // says nothing about success.
        co_await request->send();
        ended = true;
    }
};

struct Picture {
    const char* name;
    std::string body;
    WebRequest::Result result;
    const char* error;
};
void PrintTo(const Picture& c, std::ostream* out) {
    *out << c.name;
}

class Pictures : public ::testing::TestWithParam<Picture> {};

// A task needs a component, a component an object and an object a scene, hence the empty scene and
// the step before it is looked up. The picture is then served locally and fetched by the task
// while frames are stepped.
TEST_P(Pictures, ArriveAsTexturesWithinTheirLimits) {
    LocalServer local;
    const std::string body = GetParam().body;
    // Captures the body by value, since the handler runs on a server thread.
    local.server.Get("/picture.png", [body](const httplib::Request&, httplib::Response& res) {
        res.set_content(body, "image/png");
    });
    Runtime runtime;
    runtime.scenes().registerScene("Test", [](Scene&) {});
    runtime.scenes().loadScene("Test");
    runtime.step(1.0f / 30);
    auto& fetcher =
        runtime.scenes().findLoaded("Test")->createObject("Fetcher").addComponent<Fetcher>();
    fetcher.startTask(fetcher.fetch(local.url("/picture.png")));
    ASSERT_TRUE(stepUntil(runtime, [&] { return fetcher.ended; }));
    EXPECT_EQ(fetcher.request->result(), GetParam().result);
    EXPECT_EQ(fetcher.request->error().rfind(GetParam().error, 0), 0u) << fetcher.request->error();
    std::shared_ptr<Texture> texture = fetcher.request->texture();
    // A failed request must not hand out a texture, not even a partly decoded one.
    if (GetParam().result != WebRequest::Result::Success) {
        EXPECT_EQ(texture, nullptr);
        return;
    }
    ASSERT_NE(texture, nullptr);
    EXPECT_EQ(texture->width(), 3);
    EXPECT_EQ(texture->height(), 2);
    // The first byte is the first pixel's red, the 40 given to the encoder. The picture has one
    // colour, so this holds whatever the row order.
    EXPECT_EQ(texture->pixels()[0], 40);
}

// The damaged picture is cut at 40 bytes. The PNG signature and header chunk take 8 + 25 = 33, so
// its size is still readable but the pixel data is missing; this has to fail in decoding, not in
// the format check.
INSTANTIATE_TEST_SUITE_P(
    WebRequests, Pictures,
    ::testing::Values(Picture{"Small", png(3, 2, 40), WebRequest::Result::Success, ""},
                      Picture{"TooWide", png(2049, 1, 40), WebRequest::Result::DataProcessingError,
                              "The picture cannot be used: the picture is 2049 x 1 pixels"},
                      Picture{"NotAPicture", "<html>hello</html>",
                              WebRequest::Result::DataProcessingError,
                              "The picture cannot be used: the data is not a PNG picture"},
                      Picture{"Damaged", png(3, 2, 40).substr(0, 40),
                              WebRequest::Result::DataProcessingError,
                              "The picture cannot be used"}),
    [](const auto& p) { return std::string(p.param.name); });

// The handler signals its arrival and then blocks until released, which holds the exchange open
// while the runtime is destroyed.
TEST(WebRequests, ARuntimeThatEndsDoesNotWaitForAServerThatNeverAnswers) {
    LocalServer local;
    std::promise<void> arrived;
    std::promise<void> release;
    // Shared, so the handler can hold its own copy of the future.
    std::shared_future<void> released = release.get_future().share();
    local.server.Get("/slow",
                     [&arrived, released](const httplib::Request&, httplib::Response& res) {
                         arrived.set_value();
                         released.wait();
                         res.set_content("late", "text/plain");
                     });
    bool answered = false;
    {
        Runtime runtime;
        HttpRequest request;
        request.url = local.url("/slow");
        request.readTimeoutSeconds = 600;
        runtime.web().send(request, [&](HttpResponse&) { answered = true; });
        // Without this wait the runtime could end before the request reached the server, and the
        // test would not cover an exchange in progress.
        arrived.get_future().wait();  // the exchange is under way
    }  // would wait ten minutes for the answer if the exchange were not cancelled
    // Frees the handler only after the runtime is gone. It must happen before the server's
    // destructor, whose join would otherwise wait on the blocked handler.
    release.set_value();
    EXPECT_FALSE(answered);
}

// The scheme is read without regard to case, the query stays in the target and the fragment is
// dropped, as it is not sent to servers.
TEST(Url, TakesOnlyPlainHttpAddresses) {
    std::string why;
    std::optional<Url> url = Url::parse("HTTP://127.0.0.1:8790/title/Client/Login?x=1#top", why);
    ASSERT_TRUE(url) << why;
    EXPECT_EQ(url->origin(), "http://127.0.0.1:8790");
    EXPECT_EQ(url->target, "/title/Client/Login?x=1");
    // The origin spells out the port even when the address has none, here the https default.
    EXPECT_EQ(Url::parse("https://example.org", why)->origin(), "https://example.org:443");
    // Refused are a missing or foreign scheme, a missing host, ports that are zero, too large or
    // empty, blanks and line breaks in the host, and user names.
    for (const char* bad :
         {"127.0.0.1:8790/x", "file:///etc/passwd", "http://", "http://a:0/", "http://a:99999/",
          "http://a b/", "http://a/\r\nHost: b", "http://u@a/", "http://a:/"}) {
        EXPECT_FALSE(Url::parse(bad, why)) << bad;
    }
}

}  // namespace
}  // namespace engine
