// lumenhall-backend: parse the command line, open the data directory, answer until a signal.

#include <pthread.h>
#include <atomic>
#include <chrono>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <thread>
#include <vector>

#include "backend/BackendService.h"
#include "backend/ServiceOptions.h"
#include "lumenhall/Version.h"

int main(int argc, char** argv) {
    using namespace lumenhall::backend;
    ServiceOptionsResult parsed =
        parseServiceOptions(std::vector<std::string>(argv + 1, argv + argc),
                            [](const char* name) -> const char* { return std::getenv(name); });
    if (!parsed.options) {
        std::fprintf(stderr, "lumenhall-backend: %s\n", parsed.error.c_str());
        return 2;
    }
    if (parsed.options->help) {
        std::fputs(serviceUsage().c_str(), stdout);
        return 0;
    }
    if (parsed.options->version) {
        std::printf("lumenhall-backend %s\n", lumenhall::kVersion);
        return 0;
    }

    // The stop signals go to one waiting thread (set before any other thread starts), which
    // stops the server from outside a signal handler.
    sigset_t stopSignals;
    sigemptyset(&stopSignals);
    sigaddset(&stopSignals, SIGINT);
    sigaddset(&stopSignals, SIGTERM);
    pthread_sigmask(SIG_BLOCK, &stopSignals, nullptr);

    std::string error;
    std::unique_ptr<BackendService> service = BackendService::open(*parsed.options, error);
    if (!service) {
        std::fprintf(stderr, "lumenhall-backend: %s\n", error.c_str());
        return 1;
    }
    std::atomic<bool> ended = false;
    std::thread waiter([&] {
        int signal = 0;
        sigwait(&stopSignals, &signal);
        // The server hears a stop only once it listens: a signal that comes right after the
        // start is repeated until the server has ended.
        while (!ended) {
            service->stop();
            std::this_thread::sleep_for(std::chrono::milliseconds(10));
        }
    });
    std::printf("lumenhall-backend: title %s, listening on %s\n", parsed.options->titleId.c_str(),
                service->url().c_str());
    std::fflush(stdout);
    service->run();
    ended = true;
    pthread_kill(waiter.native_handle(), SIGTERM);  // when the server ended on its own
    waiter.join();
    return 0;
}
