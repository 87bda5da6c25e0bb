#pragma once
// One GET that a task waits on, for text or for a picture:
//
//   auto request = WebRequest::getTexture(url);
//   co_await request->send();                     // resumes in the frame the answer arrives
//   if (request->result() == WebRequest::Result::Success) image.texture = request->texture();
//
// It goes through the current runtime's web requests (engine/net/WebRequests.h). A picture is
// decoded on the worker thread and checked for size there; the texture is made on the frame
// thread. Held by shared_ptr: the answer may come after the waiting task was stopped.

#include <memory>
#include <string>

#include "engine/net/HttpMessage.h"
#include "engine/task/Task.h"

namespace engine {

class Texture;

class WebRequest : public std::enable_shared_from_this<WebRequest> {
public:
    enum class Result {
        InProgress,           // not sent, or no answer yet
        Success,              // a 2xx answer, decoded when a picture was asked for
        ConnectionError,      // no answer: no connection, timeout, bad address
        ProtocolError,        // an answer outside 200..299
        DataProcessingError,  // an answer that could not be used (too long, not a picture)
    };

    static std::shared_ptr<WebRequest> get(std::string url);
    // At most 4 MB of PNG, at most PngImage::kMaxSide pixels on a side.
    static std::shared_ptr<WebRequest> getTexture(std::string url);

    // Before send(): limits and timeouts.
    HttpRequest& request() { return request_; }

    // Sends and ends when the answer has been delivered. Await it inside a started task.
    // Sending a second time answers at once with the first result.
    Task send();

    bool isDone() const { return done_; }
    Result result() const { return result_; }
    // Empty on success; otherwise the reason, as HttpResponse::error words it.
    const std::string& error() const { return response_.error; }
    int responseCode() const { return response_.status; }
    const std::string& text() const { return response_.body; }
    // The downloaded picture; none unless a picture was asked for and came.
    std::shared_ptr<Texture> texture() const { return texture_; }

private:
    struct Decoded;
    WebRequest() = default;
    void finish(HttpResponse& response);

    HttpRequest request_;
    bool wantsTexture_ = false;
    std::shared_ptr<Decoded> decoded_;
    bool sent_ = false;
    bool done_ = false;
    Result result_ = Result::InProgress;
    HttpResponse response_;
    std::shared_ptr<Texture> texture_;
};

}  // namespace engine
