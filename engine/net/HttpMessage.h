#pragma once
// One HTTP exchange as the runtime's web requests see it: what to send, and what came back.
// Plain records; WebRequests carries them between the frame thread and its workers.

#include <cstddef>
#include <functional>
#include <string>
#include <utility>
#include <vector>

namespace engine {

struct HttpResponse;

struct HttpRequest {
    std::string method = "GET";  // GET or POST
    std::string url;             // http:// or https://, host, optional port, path and query
    std::vector<std::pair<std::string, std::string>> headers;
    std::string body;         // POST only
    std::string contentType;  // of the body
    // A longer answer is cut off and reported as an error, so a wrong or hostile server
    // cannot fill the memory.
    std::size_t maxResponseBytes = std::size_t{1} << 20;
    double connectTimeoutSeconds = 5;
    double readTimeoutSeconds = 10;
    // Runs on the worker thread once the answer is in (decoding a picture, for one), so
    // heavy work stays off the frame thread. It may turn the response into an error.
    std::function<void(HttpResponse&)> onWorker;
};

struct HttpResponse {
    // The server's status code; 0 when no answer came (connection, timeout, bad URL, cancelled).
    int status = 0;
    std::string body;
    std::string contentType;
    // Empty on success. For a network error, why there was no answer; for an HTTP error
    // , the status line ("HTTP/1.1 404 Not Found"); for an answer that
    // could not be used (too long, undecodable), what was wrong with it.
    // An answer outside 200..299 (redirects are not followed) counts as an HTTP error.
    std::string error;

    bool networkError() const { return status == 0; }
    bool httpError() const { return status != 0 && (status < 200 || status >= 300); }
    bool ok() const { return error.empty() && status >= 200 && status < 300; }
};

}  // namespace engine
