/*
 * Carries one GET from a waiting task to the runtime's web requests and back. send() hands over a
 * copy of the request, then looks at done_ once a frame; finish(), run as the completion, stores
 * the response and sets the result. For a picture, the worker decodes into a shared Decoded and
 * finish() makes the texture from it.
 */
#include "engine/net/WebRequest.h"

#include <optional>
#include <utility>

#include "engine/core/RuntimeParts.h"
#include "engine/net/WebRequests.h"
#include "engine/render/PngImage.h"
#include "engine/render/Texture.h"

namespace engine {

// Written by the worker that received the answer, read on the frame thread after delivery.
struct WebRequest::Decoded {
    std::optional<PngImage> image;
};

std::shared_ptr<WebRequest> WebRequest::get(std::string url) {
    std::shared_ptr<WebRequest> made(new WebRequest());
    made->request_.url = std::move(url);
    return made;
}

std::shared_ptr<WebRequest> WebRequest::getTexture(std::string url) {
    std::shared_ptr<WebRequest> made = get(std::move(url));
    made->wantsTexture_ = true;
    made->request_.maxResponseBytes = std::size_t{4} << 20;
    made->request_.headers.emplace_back("Accept", "image/png");
    return made;
}

Task WebRequest::send() {
    std::shared_ptr<WebRequest> self = shared_from_this();  // lives while the task waits
    if (!sent_) {
        sent_ = true;
        HttpRequest outgoing = request_;
        if (wantsTexture_) {
            decoded_ = std::make_shared<Decoded>();
            // Captures the shared Decoded, not the WebRequest: the worker fills it before the
            // answer is queued and finish() reads it after delivery, so the two do not touch it at
            // once.
            outgoing.onWorker = [decoded = decoded_](HttpResponse& response) {
                if (!response.ok()) return;
                std::string why;
                decoded->image = PngImage::decode(response.body, why);
                if (!decoded->image) response.error = "The picture cannot be used: " + why;
                response.body.clear();
            };
        }
        webOf(currentRuntime()).send(std::move(outgoing), [self](HttpResponse& response) {
            self->finish(response);
        });
    }
    while (!done_) co_await nextFrame();
}

void WebRequest::finish(HttpResponse& response) {
    response_ = std::move(response);
    done_ = true;
    // The order counts: the first two kinds of failure fill the error text too, so that text means
    // unusable data only once both are ruled out. A 404 is a ProtocolError, a 200 with an
    // undecodable picture a DataProcessingError.
    if (response_.networkError()) {
        result_ = Result::ConnectionError;
    } else if (response_.httpError()) {
        result_ = Result::ProtocolError;
    } else if (!response_.error.empty()) {
        result_ = Result::DataProcessingError;
    } else {
        result_ = Result::Success;
        if (wantsTexture_ && decoded_ && decoded_->image) {
            texture_ = decoded_->image->toTexture(request_.url);
        }
    }
    decoded_.reset();
}

}  // namespace engine
