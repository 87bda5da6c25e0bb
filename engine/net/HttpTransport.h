#pragma once
// Sends one HTTP request and waits for its answer: the blocking half of the runtime's web
// requests, run on their worker threads. cancel() may come from any thread and ends the
// exchange in progress, so a runtime that shuts down does not wait for a slow server.
//
// Redirects are not followed; the answer is read up to the request's size limit. The
// exchange itself runs in the web module (HttpModule.h), loaded at the first request.

#include "engine/net/HttpMessage.h"
#include "engine/net/HttpModule.h"

namespace engine {

class HttpTransport {
public:
    HttpTransport() = default;
    HttpTransport(const HttpTransport&) = delete;
    HttpTransport& operator=(const HttpTransport&) = delete;

    HttpResponse perform(const HttpRequest& request);
    // Ends the exchange in progress; every later perform() answers at once as cancelled.
    void cancel();

private:
    HttpCancel cancel_;
};

}  // namespace engine
