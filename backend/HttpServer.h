#pragma once
// The service's HTTP/1.1 server, built to keep answering under load and abuse:
//
// - one thread waits on every connection at once (epoll) and reads requests as their bytes
//   come, so a client that sends its headers slowly costs a buffer, not a thread;
// - each request has one deadline from its first byte to its last (not a timeout per read,
//   which a client sending a byte a second never trips); a late one is answered 408 and closed;
// - complete requests go to a pool of worker threads, which run the handler (the database
//   work); the answer is written back by the waiting thread, so a client that reads slowly
//   holds no worker either;
// - a deep listen backlog, so a burst of new clients waits instead of being reset;
// - TCP_NODELAY on every connection: an answer leaves at once instead of waiting for the
//   client's delayed acknowledgement (about 40 ms per keep-alive request otherwise);
// - one limit for every request body, whatever its type, named in the refusal.
//
// Does: Content-Length bodies, keep-alive and pipelining, "Expect: 100-continue", percent-
// decoded paths. Does not: chunked request bodies (refused 501), TLS, HTTP/2.

#include <chrono>
#include <cstddef>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace lumenhall::backend {

struct HttpRequest {
    std::string method;                                        // "GET", "POST", ...
    std::string path;                                          // percent-decoded, without the query
    std::vector<std::pair<std::string, std::string>> headers;  // names in lower case
    std::string body;

    // The first header of that name (lower case), or empty.
    std::string_view header(std::string_view lowerCaseName) const;
};

struct HttpResponse {
    int status = 200;
    std::string contentType = "text/plain; charset=utf-8";
    std::string body;
};

class HttpServer {
public:
    struct Limits {
        std::chrono::milliseconds requestDeadline{10'000};  // first byte to last, per request
        std::chrono::milliseconds idleTimeout{5'000};       // waiting for the next request
        std::chrono::milliseconds writeDeadline{10'000};    // for the client to take an answer
        std::size_t maxHeadBytes = 16 * 1024;               // request line and headers
        std::size_t maxBodyBytes = 64 * 1024;
        int backlog = 1024;  // the kernel caps it at net.core.somaxconn
        int workers = 16;
        std::size_t maxConnections = 4096;  // beyond it a new connection is closed at once
    };

    // Answers one complete request.
    using Handler = std::function<void(const HttpRequest&, HttpResponse&)>;
    // Writes the server's own refusals (malformed, too large, too late) in the caller's form;
    // the request holds what was read of it (the method may be empty).
    using Refuser = std::function<void(const HttpRequest&, int status, const std::string& message,
                                       HttpResponse&)>;

    // Binds host:port (0: any free port) and listens. None, with `error` set, when it cannot.
    static std::unique_ptr<HttpServer> bind(const std::string& host, int port, Limits limits,
                                            Handler handler, Refuser refuser, std::string& error);
    ~HttpServer();
    HttpServer(const HttpServer&) = delete;
    HttpServer& operator=(const HttpServer&) = delete;

    int port() const;
    // Answers until stop(); returns once every worker has finished.
    void run();
    // From any thread, also before run().
    void stop();

    struct Loop;

private:
    explicit HttpServer(std::unique_ptr<Loop> loop);
    std::unique_ptr<Loop> loop_;
};

}  // namespace lumenhall::backend
