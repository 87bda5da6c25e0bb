// lumenhall-backend under load and abuse, on this machine only (127.0.0.1):
//
//   build/release/bench/backend_load [--seconds 30] [--clients 200] [--slow 20]
//                                    [--login-flood 10000] [--database postgresql://...]
//
// Starts its own service on a free port of 127.0.0.1 with a fresh data directory (SQLite, or
// the PostgreSQL database given), then for --seconds runs --clients honest players, each on one
// keep-alive connection creating accounts and updating and reading back its data, beside --slow
// clients that send their headers a line a second and never finish. Then one client logs in
// --login-flood times while another player's session must stay valid. Prints requests per
// second and latency percentiles of the honest requests; exits 1 when any honest request went
// unanswered or any player read another's data.

#include <httplib.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <mutex>
#include <nlohmann/json.hpp>
#include <string>
#include <thread>
#include <vector>

#include "tests/support/BackendProcess.h"
#include "tests/support/TempDir.h"

namespace {

using nlohmann::json;
using Clock = std::chrono::steady_clock;

// Loads a service process with one thread per player and per slow client, then floods it with
// logins from the main thread. The threads share just the stop flag and the count of 408 answers;
// each Player keeps its own figures, which report() merges into a Tally once the player threads
// have been joined. main sorts the merged latencies before it asks for percentiles. The flood
// comes after that merge, so its calls show in neither the request figures nor the unanswered
// count.
struct Options {
    int seconds = 30;
    int clients = 200;
    int slow = 20;
    int loginFlood = 10000;
    std::string database;
};

// Every flag needs a value, so a lone last flag fails. Numbers are clamped rather than refused:
// --seconds 900 runs 300, and text that atoi reads as 0 becomes the lower bound, 1 for seconds and
// clients, 0 for the other two.
bool parse(int argc, char** argv, Options& o) {
    for (int i = 1; i < argc; ++i) {
        const std::string flag = argv[i];
        if (i + 1 >= argc) return false;
        const std::string value = argv[++i];
        if (flag == "--seconds") {
            o.seconds = std::clamp(std::atoi(value.c_str()), 1, 300);
        } else if (flag == "--clients") {
            o.clients = std::clamp(std::atoi(value.c_str()), 1, 1000);
        } else if (flag == "--slow") {
            o.slow = std::clamp(std::atoi(value.c_str()), 0, 200);
        } else if (flag == "--login-flood") {
            o.loginFlood = std::clamp(std::atoi(value.c_str()), 0, 100000);
        } else if (flag == "--database") {
            o.database = value;
        } else {
            return false;
        }
    }
    return true;
}

struct Tally {
    std::mutex mutex;
    std::vector<double> latenciesMs;
    long unanswered = 0;
    long mixed = 0;
    long accounts = 0;
};

// Used by one thread at a time, which is why its counters need no lock.
class Player {
public:
    Player(const std::string& url, int index) : client_(url), index_(index) {
        client_.set_keep_alive(true);
        client_.set_tcp_nodelay(true);  // else each request waits ~40 ms for an ack
        // Bounds each wait, so a service that hangs gives an unanswered call instead of a thread
        // that main could never join.
        client_.set_connection_timeout(30, 0);
        client_.set_read_timeout(30, 0);
        client_.set_write_timeout(30, 0);
    }

    // One call; none when it was not answered 200.
    std::optional<json> call(const std::string& name, const json& body) {
        httplib::Headers headers;
        if (!ticket_.empty()) headers.emplace("X-Authorization", ticket_);
        const Clock::time_point start = Clock::now();
        httplib::Result result =
            client_.Post("/lumenhall/Client/" + name, headers, body.dump(), "application/json");
        // Recorded before the result is looked at, so failed calls count among the requests and
        // their waits weigh on the percentiles.
        latencies_.push_back(
            std::chrono::duration<double, std::milli>(Clock::now() - start).count());
        if (!result || result->status != 200) {
            ++unanswered_;
            return std::nullopt;
        }
        return json::parse(result->body, nullptr, false)["data"];
    }

    // Each generation is a new account, such as load-7-0 and then load-7-1, with one login and up
    // to 20 rounds of write and read back, 41 calls at most. The stop flag is looked at between
    // rounds, so a round under way is finished first.
    void play(const std::atomic<bool>& stop) {
        for (int generation = 0; !stop; ++generation) {
            const std::string id =
                "load-" + std::to_string(index_) + "-" + std::to_string(generation);
            // Without this the next account's login would carry the previous account's session.
            ticket_.clear();
            std::optional<json> in =
                call("LoginWithCustomID", {{"CustomId", id}, {"CreateAccount", true}});
            if (!in) continue;
            ticket_ = (*in)["SessionTicket"];
            ++accounts_;
            for (int count = 1; count <= 20 && !stop; ++count) {
                // A failed write skips the read: the service could still hold the previous count,
                // which would be taken for mixed data. The failure is already in unanswered_.
                if (!call("UpdateUserData",
                          {{"Data", {{"owner", id}, {"count", std::to_string(count)}}}}))
                    continue;
                std::optional<json> read = call("GetUserData", json::object());
                if (!read) continue;
                const json& data = (*read)["Data"];
                // A foreign owner means another account's data, an old count a write that was
                // lost; a missing key reads as "" and differs too. Each case raises mixed_.
                if (data.value("owner", "") != id ||
                    data.value("count", "") != std::to_string(count))
                    ++mixed_;
            }
        }
    }

    // The lock covers the tally, not this player's own fields, so call it after the thread running
    // play() has ended.
    void report(Tally& tally) {
        std::lock_guard lock(tally.mutex);
        tally.latenciesMs.insert(tally.latenciesMs.end(), latencies_.begin(), latencies_.end());
        tally.unanswered += unanswered_;
        tally.mixed += mixed_;
        tally.accounts += accounts_;
    }

    const std::string& ticket() const { return ticket_; }
    void setTicket(std::string ticket) { ticket_ = std::move(ticket); }

private:
    httplib::Client client_;
    int index_;
    std::string ticket_;
    std::vector<double> latencies_;
    long unanswered_ = 0;
    long mixed_ = 0;
    long accounts_ = 0;
};

// Sends a request's headers a line a second, never the blank line that ends them; starts again
// when the service closes the connection. Counts the 408 answers.
void slowClient(int port, const std::atomic<bool>& stop, std::atomic<long>& timeouts) {
    while (!stop) {
        const int fd = socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
        sockaddr_in address{};
        address.sin_family = AF_INET;
        address.sin_port = htons(static_cast<uint16_t>(port));
        address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        if (connect(fd, reinterpret_cast<sockaddr*>(&address), sizeof address) == 0) {
            std::string line = "POST /lumenhall/Client/LoginWithCustomID HTTP/1.1\r\n";
            timeval wait{1, 0};
            // This timeout sets the pace: with no answer, recv gives up after a second and the
            // loop sends the next header line.
            setsockopt(fd, SOL_SOCKET, SO_RCVTIMEO, &wait, sizeof wait);
            // MSG_NOSIGNAL turns a write to a closed connection into an error return; a SIGPIPE
            // would end the whole process.
            while (!stop && send(fd, line.data(), line.size(), MSG_NOSIGNAL) > 0) {
                char answer[512];
                const ssize_t got = recv(fd, answer, sizeof answer - 1, 0);
                // Zero means the service closed the connection, so a new one is opened. A negative
                // result is usually the timeout and falls through to the next line.
                if (got == 0) break;
                if (got > 0) {
                    answer[got] = 0;
                    if (std::string(answer).rfind("HTTP/1.1 408", 0) == 0) ++timeouts;
                    break;
                }
                line = "X-Slow: 1\r\n";
            }
        }
        close(fd);
    }
}

// Expects ascending values and takes the one at index p * size, rounded down: with 10 values, p =
// 0.50 gives index 5, the sixth smallest. The min keeps p = 1 inside the vector.
double percentile(std::vector<double>& sorted, double p) {
    if (sorted.empty()) return 0;
    const std::size_t at = std::min(sorted.size() - 1, static_cast<std::size_t>(p * sorted.size()));
    return sorted[at];
}

}  // namespace

int main(int argc, char** argv) {
    Options options;
    if (!parse(argc, argv, options)) {
        std::fprintf(stderr,
                     "usage: backend_load [--seconds N] [--clients N] [--slow N] "
                     "[--login-flood N] [--database postgresql://...]\n");
        return 2;
    }
    // Declared before the service, so it is destroyed after it and the data directory outlives the
    // process using it.
    lumenhall::testing::TempDir dir("lumenhall-load");
    std::vector<std::string> args;
    if (!options.database.empty()) args = {"--database", options.database};
    lumenhall::testing::BackendProcess service(dir.path() / "service", args);
    const std::string& url = service.url();
    // Searches from the end because the scheme has a colon of its own.
    const int port = std::stoi(url.substr(url.rfind(':') + 1));
    std::printf("service %s on %s, %d players and %d slow clients for %d s\n",
                options.database.empty() ? "with SQLite" : "with PostgreSQL", url.c_str(),
                options.clients, options.slow, options.seconds);

    std::atomic<bool> stop = false;
    std::atomic<long> timeouts = 0;
    std::vector<std::thread> slow;
    // Slow clients start ahead of the players and outside the measured time.
    for (int i = 0; i < options.slow; ++i) {
        slow.emplace_back([&] { slowClient(port, stop, timeouts); });
    }
    std::vector<std::unique_ptr<Player>> players;
    for (int i = 0; i < options.clients; ++i) players.push_back(std::make_unique<Player>(url, i));
    const Clock::time_point start = Clock::now();
    std::vector<std::thread> threads;
    // The lambdas refer to the elements of players, so that vector must be complete before this
    // loop and must not grow while the threads run.
    for (auto& player : players) threads.emplace_back([&] { player->play(stop); });
    std::this_thread::sleep_for(std::chrono::seconds(options.seconds));
    stop = true;
    for (std::thread& thread : threads) thread.join();
    // Taken before the slow clients are joined, since each may sit in recv for up to another
    // second and would lower the rate.
    const double elapsed = std::chrono::duration<double>(Clock::now() - start).count();
    for (std::thread& thread : slow) thread.join();

    Tally tally;
    for (auto& player : players) player->report(tally);
    std::sort(tally.latenciesMs.begin(), tally.latenciesMs.end());
    std::printf("requests %zu in %.1f s: %.0f per second; %ld accounts created\n",
                tally.latenciesMs.size(), elapsed, tally.latenciesMs.size() / elapsed,
                tally.accounts);
    std::printf("latency ms: p50 %.2f  p90 %.2f  p99 %.2f  max %.2f\n",
                percentile(tally.latenciesMs, 0.50), percentile(tally.latenciesMs, 0.90),
                percentile(tally.latenciesMs, 0.99),
                tally.latenciesMs.empty() ? 0.0 : tally.latenciesMs.back());
    std::printf("unanswered %ld, mixed between accounts %ld; slow clients refused 408: %ld\n",
                tally.unanswered, tally.mixed, timeouts.load());

    // Starts true so that --login-flood 0, which skips this part, does not fail the run.
    bool sessionKept = true;
    if (options.loginFlood > 0) {
        Player other(url, -1);
        Player flood(url, -2);
        std::optional<json> in = other.call(
            "LoginWithCustomID", {{"CustomId", "other-player"}, {"CreateAccount", true}});
        // call() does not keep the ticket from a login, so it is stored here; the flooding player
        // never stores one and logs in without a session each time.
        if (in) other.setTicket((*in)["SessionTicket"]);
        const Clock::time_point floodStart = Clock::now();
        for (int i = 0; i < options.loginFlood; ++i) {
            flood.call("LoginWithCustomID",
                       {{"CustomId", "flooding-player"}, {"CreateAccount", true}});
        }
        const double floodSeconds =
            std::chrono::duration<double>(Clock::now() - floodStart).count();
        // Also false when the other player's first login failed, as there was then no session to
        // keep.
        sessionKept = in && other.call("GetUserData", json::object()).has_value();
        std::printf(
            "%d logins of one player in %.1f s (%.0f per second): another player's session %s\n",
            options.loginFlood, floodSeconds, options.loginFlood / floodSeconds,
            sessionKept ? "still valid" : "LOST");
    }
    service.stop();
    // The 408 count is printed but has no say in the exit code.
    return tally.unanswered == 0 && tally.mixed == 0 && sessionKept ? 0 : 1;
}
