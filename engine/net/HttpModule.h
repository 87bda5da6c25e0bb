#pragma once
// The seam between the runtime's web requests and the module that speaks HTTP and HTTPS
// (lumenhall-http.so, built from engine/net/module/). The module links cpp-httplib and its TLS
// library; the game loads it at its first web request, so a start that makes none never loads
// them. Everything here is inline: the module sees no other code of the engine.

#include <mutex>
#include <string>

#include "engine/net/HttpMessage.h"

namespace engine {

// Where an exchange in progress is registered, so cancel() from any thread can end it.
class HttpCancel {
public:
    // Registers the connection the exchange waits on; false when cancelled already.
    bool begin(void* connection, void (*stop)(void*)) {
        std::lock_guard lock(mutex_);
        if (cancelled_) return false;
        connection_ = connection;
        stop_ = stop;
        return true;
    }
    // Lets the connection go; true when the exchange was cancelled meanwhile.
    bool end() {
        std::lock_guard lock(mutex_);
        connection_ = nullptr;
        return cancelled_;
    }
    // Ends the exchange in progress; every later begin() answers false.
    void cancel() {
        std::lock_guard lock(mutex_);
        cancelled_ = true;
        if (connection_) stop_(connection_);
    }

private:
    std::mutex mutex_;
    void* connection_ = nullptr;
    void (*stop_)(void*) = nullptr;
    bool cancelled_ = false;
};

// What the transport has already checked: a GET or POST to `origin` ("https://host:port")
// for `target` (path and query).
struct HttpExchange {
    const HttpRequest& request;
    std::string origin;
    std::string target;
    bool https = false;
};

// The module's one entry point, found by this name: sends the request and waits for the
// answer (or an error) in `response`.
using HttpSendFunction = void(const HttpExchange& exchange, HttpCancel& cancel,
                              HttpResponse& response);
inline constexpr const char* kHttpSendSymbol = "lumenhall_http_send";
inline constexpr const char* kHttpModuleFile = "lumenhall-http.so";

}  // namespace engine
