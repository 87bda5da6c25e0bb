#include "engine/net/HttpTransport.h"

#include <dlfcn.h>

#include <filesystem>
#include <optional>
#include <string>
#include <system_error>
#include <vector>

#include "engine/net/Url.h"

namespace engine {
namespace {

struct LoadedModule {
    HttpSendFunction* send = nullptr;
    std::string error;  // why there is no module, when send is null
};

// The places the web module may be, most particular first: beside the binary (the build
// tree, the tests), and where an install puts it (lib/lumenhall beside bin/). Only places the
// binary's own install or build made: a module is code the game runs.
std::vector<std::filesystem::path> moduleCandidates() {
    std::vector<std::filesystem::path> candidates;
    std::error_code ec;
    const std::filesystem::path binary = std::filesystem::read_symlink("/proc/self/exe", ec);
    if (!ec) {
        candidates.push_back(binary.parent_path() / kHttpModuleFile);
        candidates.push_back(binary.parent_path().parent_path() / "lib" / "lumenhall" /
                             kHttpModuleFile);
    }
    return candidates;
}

// Loaded once, by the first request of the process, and kept until it ends (worker threads
// of any runtime may be in it).
const LoadedModule& httpModule() {
    static const LoadedModule loaded = [] {
        LoadedModule m;
        for (const std::filesystem::path& path : moduleCandidates()) {
            std::error_code ec;
            if (!std::filesystem::exists(path, ec)) continue;
            void* handle = dlopen(path.c_str(), RTLD_NOW | RTLD_LOCAL);
            if (!handle) {
                m.error = dlerror();
                return m;
            }
            m.send = reinterpret_cast<HttpSendFunction*>(dlsym(handle, kHttpSendSymbol));
            if (!m.send) m.error = path.string() + " has no " + kHttpSendSymbol;
            return m;
        }
        m.error = std::string("the web module ") + kHttpModuleFile + " is not installed";
        return m;
    }();
    return loaded;
}

}  // namespace

HttpResponse HttpTransport::perform(const HttpRequest& request) {
    HttpResponse response;
    std::string urlError;
    std::optional<Url> url = Url::parse(request.url, urlError);
    if (!url) {
        response.error = "Cannot send the request: " + urlError;
        return response;
    }
    if (request.method != "GET" && request.method != "POST") {
        response.error = "Cannot send the request: unsupported method " + request.method;
        return response;
    }
    const LoadedModule& module = httpModule();
    if (!module.send) {
        response.error = "Cannot send the request: " + module.error;
        return response;
    }
    const HttpExchange exchange{request, url->origin(), url->target, url->scheme == "https"};
    module.send(exchange, cancel_, response);
    return response;
}

void HttpTransport::cancel() {
    cancel_.cancel();
}

}  // namespace engine
