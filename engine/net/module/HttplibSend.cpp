// lumenhall-http.so: one HTTP or HTTPS exchange over cpp-httplib, for the runtime's web
// requests (engine/net/HttpTransport.cpp loads this module at its first request and calls
// lumenhall_http_send). Kept out of the game's binary so that cpp-httplib and the TLS library
// under it are neither loaded nor started by a run that sends no request.

#include <httplib.h>

#include <cmath>
#include <string>

#include "engine/net/HttpModule.h"

namespace {

std::string describe(httplib::Error error) {
    switch (error) {
        case httplib::Error::Connection:
            return "Cannot connect to destination host";
        case httplib::Error::ConnectionTimeout:
            return "The connection timed out";
        case httplib::Error::Read:
            return "The answer could not be read (the connection closed or timed out)";
        case httplib::Error::Write:
            return "The request could not be sent (the connection closed)";
        case httplib::Error::Canceled:
            return "The request was cancelled";
        case httplib::Error::SSLConnection:
            return "The secure connection could not be set up";
        case httplib::Error::SSLLoadingCerts:
            return "The certificates to check the server with could not be loaded";
        case httplib::Error::SSLServerVerification:
            return "The server's certificate could not be verified";
        case httplib::Error::Compression:
            return "The answer's compressed body could not be read";
        default:
            return "The request failed (" + httplib::to_string(error) + ")";
    }
}

// httplib takes whole seconds and microseconds.
void split(double seconds, time_t& whole, time_t& micro) {
    seconds = std::max(seconds, 0.001);
    whole = static_cast<time_t>(seconds);
    micro = static_cast<time_t>(std::lround((seconds - static_cast<double>(whole)) * 1e6));
}

void stopClient(void* client) {
    static_cast<httplib::Client*>(client)->stop();
}

void send(const engine::HttpExchange& exchange, engine::HttpCancel& cancel,
          engine::HttpResponse& response) {
    const engine::HttpRequest& request = exchange.request;
    httplib::Client client(exchange.origin);
    time_t whole = 0, micro = 0;
    split(request.connectTimeoutSeconds, whole, micro);
    client.set_connection_timeout(whole, micro);
    split(request.readTimeoutSeconds, whole, micro);
    client.set_read_timeout(whole, micro);
    client.set_write_timeout(whole, micro);
    client.set_follow_location(false);
    client.set_keep_alive(false);
    client.set_tcp_nodelay(true);  // a POST body must not wait for the ack of its headers
    if (exchange.https) client.enable_server_certificate_verification(true);

    httplib::Request req;
    req.method = request.method;
    req.path = exchange.target;
    for (const auto& [name, value] : request.headers) req.set_header(name, value);
    if (request.method == "POST") {
        req.body = request.body;
        req.set_header("Content-Type", request.contentType.empty() ? "application/octet-stream"
                                                                   : request.contentType);
    }
    bool tooLong = false;
    const std::size_t limit = request.maxResponseBytes;
    req.response_handler = [&](const httplib::Response& head) {
        // Refuse a declared length over the limit before reading any of it.
        if (head.has_header("Content-Length")) {
            const std::string length = head.get_header_value("Content-Length");
            if (length.size() > 18 || std::stoull("0" + length) > limit) {
                tooLong = true;
                return false;
            }
        }
        return true;
    };
    req.content_receiver = [&](const char* data, std::size_t size, uint64_t, uint64_t) {
        if (response.body.size() + size > limit) {
            tooLong = true;
            return false;
        }
        response.body.append(data, size);
        return true;
    };

    if (!cancel.begin(&client, stopClient)) {
        response.error = describe(httplib::Error::Canceled);
        return;
    }
    httplib::Response res;
    httplib::Error error = httplib::Error::Success;
    const bool answered = client.send(req, res, error);
    if (cancel.end()) error = httplib::Error::Canceled;

    if (tooLong) {
        response.body.clear();
        response.status = res.status > 0 ? res.status : 0;
        response.error = "The answer is longer than " + std::to_string(limit) + " bytes";
        return;
    }
    if (!answered || error != httplib::Error::Success) {
        response.body.clear();
        response.error = describe(error);
        return;
    }
    response.status = res.status;
    response.contentType = res.get_header_value("Content-Type");
    if (response.httpError()) {
        // The status line, as a browser's console shows it; redirects are not followed.
        response.error =
            "HTTP/1.1 " + std::to_string(res.status) + (res.reason.empty() ? "" : " " + res.reason);
    }
}

}  // namespace

extern "C" __attribute__((visibility("default"))) void lumenhall_http_send(
    const engine::HttpExchange& exchange, engine::HttpCancel& cancel,
    engine::HttpResponse& response) {
    send(exchange, cancel, response);
}
