#include "backend/HttpServer.h"

#include <netdb.h>
#include <netinet/in.h>
#include <netinet/tcp.h>
#include <sys/epoll.h>
#include <sys/eventfd.h>
#include <sys/resource.h>
#include <sys/socket.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <cerrno>
#include <condition_variable>
#include <cstring>
#include <deque>
#include <exception>
#include <mutex>
#include <thread>
#include <unordered_map>

namespace lumenhall::backend {
namespace {

using Clock = std::chrono::steady_clock;

// The 100th header is still taken; the 101st is refused with 431.
constexpr std::size_t kMaxHeaders = 100;
constexpr std::size_t kReadChunk = 16 * 1024;
// After a refusal the rest of the request is read and thrown away for a moment, so that the
// client reads the answer instead of a reset (closing with unread bytes sends one).
constexpr std::chrono::milliseconds kDrainTime{2'000};
// Bounds draining by volume as kDrainTime bounds it by time; whichever is reached first closes the
// connection.
constexpr std::size_t kMaxDrainBytes = 1024 * 1024;
// Serves both as the longest epoll wait and as the gap between two deadline scans, so a deadline
// is noticed about 50 ms late at worst while the loop is not busy.
constexpr std::chrono::milliseconds kExpiryCheck{50};

// A served request goes Reading, Handling, Writing, then back to Reading, or to Draining when the
// connection is to close. A refusal found by the epoll thread skips Handling.
enum class State {
    Reading,   // waiting for (the rest of) a request
    Handling,  // with a worker; not watched
    Writing,   // the answer is going out
    Draining,  // answered and half-closed; reading what the client still sends
};

// Owned by the loop's map and reached by pointer from the queues, so it must not be destroyed
// while Handling. In that state the worker uses `request` and `response`; everything else belongs
// to the epoll thread.
struct Connection {
    int fd = -1;
    State state = State::Reading;
    std::uint32_t watched = 0;  // the epoll events asked for; 0: not registered
    // May hold more than one request: what follows the first stays here until that one is
    // answered.
    std::string in;
    std::string out;
    // Offset into `out` of the first byte the kernel has not taken yet.
    std::size_t sent = 0;
    std::size_t drained = 0;
    bool requestStarted = false;  // a byte of the next request has arrived
    bool continueSent = false;
    bool keepAlive = true;  // after the answer being written
    bool peerDone = false;  // the client has shut its side: nothing more will come
    // Its meaning follows the state: idle timeout or request deadline while Reading, the whole
    // answer while Writing, the drain time while Draining. It is ignored while Handling.
    Clock::time_point deadline;
    HttpRequest request;    // for the worker
    HttpResponse response;  // from the worker
};

const char* reasonOf(int status) {
    switch (status) {
        case 200:
            return "OK";
        case 400:
            return "Bad Request";
        case 401:
            return "Unauthorized";
        case 403:
            return "Forbidden";
        case 404:
            return "Not Found";
        case 408:
            return "Request Timeout";
        case 413:
            return "Content Too Large";
        case 431:
            return "Request Header Fields Too Large";
        case 501:
            return "Not Implemented";
        default:
            // A status without a case of its own still gets a phrase, so the status line keeps its
            // three parts; clients go by the number.
            return status >= 500 ? "Internal Server Error" : "Error";
    }
}

std::string lowerCase(std::string_view text) {
    std::string lower(text);
    // The cast to unsigned char matters: std::tolower is undefined for the negative values a plain
    // char can hold.
    for (char& c : lower) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return lower;
}

// Returns a view into the caller's text, valid as long as that text is.
std::string_view trim(std::string_view text) {
    while (!text.empty() && (text.front() == ' ' || text.front() == '\t')) text.remove_prefix(1);
    while (!text.empty() && (text.back() == ' ' || text.back() == '\t')) text.remove_suffix(1);
    return text;
}

// A comma-separated header value holds `token` (lower case), as "Connection: keep-alive, x".
bool hasToken(std::string_view value, std::string_view token) {
    while (!value.empty()) {
        const std::size_t comma = value.find(',');
        if (lowerCase(trim(value.substr(0, comma))) == token) return true;
        if (comma == std::string_view::npos) break;
        // A trailing comma leaves an empty view, which ends the loop; parseHead relies on this, as
        // it puts a comma after each Connection value.
        value.remove_prefix(comma + 1);
    }
    return false;
}

int hexValue(char c) {
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    return -1;
}

// Replaces each %XY with its byte: "%41" gives 4 * 16 + 1 = 65, "A". False for a cut-off or
// non-hex escape and for %00, so the result gains no zero byte. A "+" stays a plus. On failure
// `out` keeps what was decoded so far.
bool percentDecode(std::string_view text, std::string& out) {
    out.clear();
    for (std::size_t i = 0; i < text.size(); ++i) {
        if (text[i] != '%') {
            out += text[i];
            continue;
        }
        // Both digits must lie inside the text: "%4" has size 2, and 0 + 2 >= 2 refuses it before
        // text[i + 2] is read.
        if (i + 2 >= text.size()) return false;
        const int high = hexValue(text[i + 1]);
        const int low = hexValue(text[i + 2]);
        if (high < 0 || low < 0 || (high == 0 && low == 0)) return false;
        out += static_cast<char>(high * 16 + low);
        // Skips the two digits; the loop's own ++i skips the percent sign.
        i += 2;
    }
    return true;
}

// What the server itself needs from the headers to frame the request and to decide the
// connection's fate; the handler sees the headers in HttpRequest.
struct Head {
    std::size_t contentLength = 0;
    bool keepAlive = true;
    bool expectsContinue = false;
};

struct Refusal {
    int status = 400;
    std::string message;
};

bool isTokenChar(char c) {
    return std::isalnum(static_cast<unsigned char>(c)) ||
           std::strchr("!#$%&'*+-.^_`|~", c) != nullptr;
}

// Reads the request line and headers (without the blank line that ends them).
bool parseHead(std::string_view text, HttpRequest& request, Head& head, Refusal& refusal) {
    // Fills the refusal and returns false, so that each check can refuse and leave in one
    // statement.
    auto malformed = [&](const std::string& why) {
        refusal = {400, "The request is not well-formed HTTP/1.1: " + why};
        return false;
    };
    const std::size_t lineEnd = text.find("\r\n");
    const std::string_view line = text.substr(0, lineEnd);
    // Exactly two spaces are accepted. In "GET /a HTTP/1.1" they are at 3 and 6, so the target is
    // the 2 characters from 4. A doubled space makes a third one and is refused.
    const std::size_t space1 = line.find(' ');
    const std::size_t space2 = line.find(' ', space1 == std::string_view::npos ? 0 : space1 + 1);
    if (space1 == std::string_view::npos || space2 == std::string_view::npos ||
        line.find(' ', space2 + 1) != std::string_view::npos)
        return malformed("the request line is not METHOD PATH VERSION");
    const std::string_view method = line.substr(0, space1);
    const std::string_view target = line.substr(space1 + 1, space2 - space1 - 1);
    const std::string_view version = line.substr(space2 + 1);
    if (method.empty() || method.size() > 16 ||
        !std::all_of(method.begin(), method.end(), [](char c) { return c >= 'A' && c <= 'Z'; }))
        return malformed("no method");
    // Stored before the later checks so that a refusal of this request can still tell the refuser
    // its method.
    request.method = method;
    if (version != "HTTP/1.1" && version != "HTTP/1.0") return malformed("not HTTP/1.0 or 1.1");
    if (target.empty() || target.front() != '/') return malformed("the path must start with /");
    for (char c : target) {
        if (static_cast<unsigned char>(c) <= 0x20 || c == 0x7f)
            return malformed("the path holds a control character");
    }
    // The query is cut off before decoding, so an escaped question mark stays part of the path:
    // "/a%3Fb?x=1" becomes "/a?b". The query itself is not kept.
    if (!percentDecode(target.substr(0, target.find('?')), request.path))
        return malformed("a bad %-escape in the path");

    std::string_view rest = lineEnd == std::string_view::npos ? "" : text.substr(lineEnd + 2);
    bool lengthSeen = false;
    std::string connection;
    while (!rest.empty()) {
        const std::size_t end = rest.find("\r\n");
        const std::string_view field = rest.substr(0, end);
        rest = end == std::string_view::npos ? "" : rest.substr(end + 2);
        if (request.headers.size() >= kMaxHeaders) {
            refusal = {431,
                       "The request has more than " + std::to_string(kMaxHeaders) + " headers"};
            return false;
        }
        const std::size_t colon = field.find(':');
        // Each character before the colon must be a token character, which also refuses "Name :
        // value" and continuation lines that begin with a space.
        if (colon == 0 || colon == std::string_view::npos ||
            !std::all_of(field.begin(), field.begin() + static_cast<std::ptrdiff_t>(colon),
                         isTokenChar))
            return malformed("a header line is not NAME: VALUE");
        const std::string_view value = trim(field.substr(colon + 1));
        for (char c : value) {
            if ((static_cast<unsigned char>(c) < 0x20 && c != '\t') || c == 0x7f)
                return malformed("a header holds a control character");
        }
        std::string name = lowerCase(field.substr(0, colon));
        if (name == "content-length") {
            std::size_t length = 0;
            // At most 18 digits, so the largest value is below 10^18 and the sum below cannot
            // overflow a 64-bit size_t. Signs, spaces inside and lists such as "5, 5" fail the
            // digit test.
            if (value.empty() || value.size() > 18 ||
                !std::all_of(value.begin(), value.end(),
                             [](char c) { return c >= '0' && c <= '9'; }))
                return malformed("Content-Length is not a number");
            for (char c : value) length = length * 10 + static_cast<std::size_t>(c - '0');
            // A repeated header with the same number is accepted. Two different numbers would
            // leave it unclear where the body ends and the next request begins.
            if (lengthSeen && length != head.contentLength)
                return malformed("two different Content-Lengths");
            head.contentLength = length;
            lengthSeen = true;
        } else if (name == "transfer-encoding") {
            // Without decoding the chunks the end of the body is unknown, and its bytes would be
            // taken for the next request.
            refusal = {501, "The service takes request bodies with a Content-Length only"};
            return false;
        } else if (name == "connection") {
            // Several Connection headers count as one list, so a "close" in any of them is found.
            connection += std::string(value) + ",";
        } else if (name == "expect") {
            head.expectsContinue = lowerCase(value) == "100-continue";
        }
        // The name is moved away here, so the comparisons above have to come first. The pairs own
        // their text and outlive the input buffer that `text` views.
        request.headers.emplace_back(std::move(name), value);
    }
    // HTTP/1.1 stays open unless told to close; HTTP/1.0 closes unless asked to stay open.
    head.keepAlive =
        version == "HTTP/1.1" ? !hasToken(connection, "close") : hasToken(connection, "keep-alive");
    return true;
}

// Tenths are cut, not rounded: 10000 ms gives "10 s", and 2550 ms gives "2.5 s".
std::string secondsOf(std::chrono::milliseconds time) {
    const auto whole = time.count() / 1000;
    const auto tenths = time.count() % 1000 / 100;
    return std::to_string(whole) + (tenths ? "." + std::to_string(tenths) : "") + " s";
}

std::string describeBytes(std::size_t bytes) {
    return std::to_string(bytes) + " bytes (" + std::to_string(bytes / 1024) + " KB)";
}

}  // namespace

// Compares exactly, so a name with capitals finds nothing. A missing header and one with an empty
// value look the same to the caller. The view points into this request.
std::string_view HttpRequest::header(std::string_view lowerCaseName) const {
    for (const auto& [name, value] : headers) {
        if (name == lowerCaseName) return value;
    }
    return {};
}

// All the server's state. run()'s thread owns the connections map and the epoll set; workers meet
// it at the two queues, the condition variable and the eventfd.
struct HttpServer::Loop {
    Limits limits;
    Handler handler;
    Refuser refuser;
    int listenFd = -1;
    int epollFd = -1;
    int wakeFd = -1;
    int port = 0;
    // Atomic because stop() may set it from another thread while run() reads it without the mutex.
    std::atomic<bool> stopping = false;
    std::unordered_map<int, std::unique_ptr<Connection>> connections;

    std::mutex mutex;  // guards the two queues and `workersEnd`
    std::condition_variable ready;
    std::deque<Connection*> todo;      // complete requests for the workers
    std::deque<Connection*> answered;  // back from them
    bool workersEnd = false;

    // Closes the sockets of connections in whatever state they are, so run() must have returned
    // and its workers been joined. Descriptors still -1 belong to a bind() that failed early.
    ~Loop() {
        for (auto& [fd, connection] : connections) ::close(fd);
        for (int fd : {listenFd, epollFd, wakeFd}) {
            if (fd >= 0) ::close(fd);
        }
    }

    void watch(Connection& c, std::uint32_t events) {
        if (events == c.watched) return;
        epoll_event event{};
        event.events = events;
        event.data.fd = c.fd;
        // Removal, not an empty event mask: epoll reports EPOLLERR and EPOLLHUP even when not
        // asked, and those would wake the loop while a worker has the connection.
        if (events == 0) {
            epoll_ctl(epollFd, EPOLL_CTL_DEL, c.fd, nullptr);
        } else {
            epoll_ctl(epollFd, c.watched == 0 ? EPOLL_CTL_ADD : EPOLL_CTL_MOD, c.fd, &event);
        }
        c.watched = events;
    }

    // Ends the connection; `c` is gone afterwards.
    void drop(Connection& c) {
        // Copied first, because erasing the map entry destroys `c` and its fd with it.
        const int fd = c.fd;
        watch(c, 0);
        ::close(fd);
        connections.erase(fd);
    }

    void acceptAll() {
        for (;;) {
            const int fd = accept4(listenFd, nullptr, nullptr, SOCK_NONBLOCK | SOCK_CLOEXEC);
            if (fd < 0) return;  // EAGAIN: all taken; anything else: try at the next wake
            // Accepting and closing takes the client out of the backlog. Left there, it would keep
            // the level-triggered listener ready and wake the loop again and again.
            if (connections.size() >= limits.maxConnections) {
                ::close(fd);
                continue;
            }
            const int on = 1;
            setsockopt(fd, IPPROTO_TCP, TCP_NODELAY, &on, sizeof on);
            auto connection = std::make_unique<Connection>();
            connection->fd = fd;
            connection->deadline = Clock::now() + limits.idleTimeout;
            // Still valid after the move below: the map takes over the pointer, and the Connection
            // itself stays where it is, also when the map rehashes.
            Connection& c = *connection;
            connections.emplace(fd, std::move(connection));
            watch(c, EPOLLIN | EPOLLRDHUP);
        }
    }

    // Reads until the kernel has no more, the buffer holds enough or the client is done, then lets
    // advance() look at the result. While Draining the bytes are just counted.
    void onReadable(Connection& c) {
        char buffer[kReadChunk];
        for (;;) {
            const ssize_t got = ::recv(c.fd, buffer, sizeof buffer, 0);
            if (got > 0) {
                if (c.state == State::Draining) {
                    c.drained += static_cast<std::size_t>(got);
                    if (c.drained > kMaxDrainBytes) return drop(c);
                    continue;
                }
                c.in.append(buffer, static_cast<std::size_t>(got));
                // Never hold more than one request's worth; the rest waits in the kernel.
                if (c.in.size() > limits.maxHeadBytes + limits.maxBodyBytes) break;
                continue;
            }
            if (got < 0 && errno == EINTR) continue;
            if (got < 0 && (errno == EAGAIN || errno == EWOULDBLOCK)) break;
            // In Draining, the end of the client's side means it has finished with the answer, so
            // the connection can go.
            if (got < 0 || c.state != State::Reading) return drop(c);
            // The client has said all it will: the whole requests it sent still get answers.
            c.peerDone = true;
            advance(c);
            if (c.state == State::Reading) drop(c);
            return;
        }
        if (c.state == State::Reading) advance(c);
    }

    // Looks at what has arrived: hands a complete request to the workers, refuses a bad one.
    void advance(Connection& c) {
        if (!c.requestStarted) {
            // Empty lines before a request line are skipped and do not start its deadline; the
            // idle timeout keeps running until a real byte comes.
            const std::size_t start = c.in.find_first_not_of("\r\n");
            c.in.erase(0, start == std::string::npos ? c.in.size() : start);
            if (c.in.empty()) return;
            c.requestStarted = true;
            c.continueSent = false;
            c.deadline = Clock::now() + limits.requestDeadline;
        }
        HttpRequest request;
        // Nothing parsed is kept between calls: while a body is still arriving, the head is
        // searched and parsed again from the start of `in`.
        const std::size_t headEnd = c.in.find("\r\n\r\n");
        if (headEnd == std::string::npos) {
            if (c.in.size() > limits.maxHeadBytes) {
                return refuse(c, request, 431,
                              "The request line and headers are larger than " +
                                  describeBytes(limits.maxHeadBytes));
            }
            return;
        }
        Head head;
        Refusal refusal;
        // Needed besides the check above, since a head that arrives whole never meets that one.
        // The 4 bytes of the blank line count: with a limit of 16384, headEnd 16380 passes and
        // 16381 is refused.
        if (headEnd + 4 > limits.maxHeadBytes) {
            return refuse(c, request, 431,
                          "The request line and headers are larger than " +
                              describeBytes(limits.maxHeadBytes));
        }
        if (!parseHead(std::string_view(c.in).substr(0, headEnd), request, head, refusal)) {
            return refuse(c, request, refusal.status, refusal.message);
        }
        // Checked on the announced length, before the body is waited for. It also keeps `total`
        // within the head and body limits together, so a buffer filled past both holds a whole
        // request or one to refuse.
        if (head.contentLength > limits.maxBodyBytes) {
            return refuse(c, request, 413,
                          "The request body is larger than " + describeBytes(limits.maxBodyBytes) +
                              ", the limit for every request body");
        }
        const std::size_t total = headEnd + 4 + head.contentLength;
        if (c.in.size() < total) {
            // Sent once per request, and not at all when the body is already here: a client that
            // asks for it may hold the body back until it comes.
            if (head.expectsContinue && !c.continueSent) {
                static constexpr char kContinue[] = "HTTP/1.1 100 Continue\r\n\r\n";
                ::send(c.fd, kContinue, sizeof kContinue - 1, MSG_NOSIGNAL);
                c.continueSent = true;
            }
            return;
        }
        request.body = c.in.substr(headEnd + 4, head.contentLength);
        // Erased after the parse and the body copy, which read from this buffer. What remains is
        // the start of the next request.
        c.in.erase(0, total);
        c.requestStarted = false;
        c.keepAlive = head.keepAlive;
        c.request = std::move(request);
        c.state = State::Handling;
        // Unwatched before it is queued, so that no event can touch the connection once a worker
        // may have it.
        watch(c, 0);
        {
            std::lock_guard lock(mutex);
            todo.push_back(&c);
        }
        ready.notify_one();
    }

    void refuse(Connection& c, const HttpRequest& partial, int status, const std::string& message) {
        c.response = HttpResponse{};
        refuser(partial, status, message, c.response);
        // After a refusal it may be unknown where the next request would start, so the connection
        // closes once the answer is out.
        c.keepAlive = false;
        startWriting(c);
    }

    void startWriting(Connection& c) {
        const HttpResponse& r = c.response;
        c.out = "HTTP/1.1 " + std::to_string(r.status) + " " + reasonOf(r.status) +
                "\r\nContent-Type: " + r.contentType +
                "\r\nContent-Length: " + std::to_string(r.body.size()) +
                "\r\nConnection: " + (c.keepAlive ? "keep-alive" : "close") + "\r\n\r\n";
        c.out += r.body;
        // Lets go of the request and response now, as `out` holds the full answer; a slow client
        // then costs one buffer.
        c.response = HttpResponse{};
        c.request = HttpRequest{};
        c.sent = 0;
        c.state = State::Writing;
        // Set once for the whole answer; partial sends do not extend it.
        c.deadline = Clock::now() + limits.writeDeadline;
        onWritable(c);
    }

    void onWritable(Connection& c) {
        while (c.sent < c.out.size()) {
            const ssize_t put =
                ::send(c.fd, c.out.data() + c.sent, c.out.size() - c.sent, MSG_NOSIGNAL);
            if (put > 0) {
                c.sent += static_cast<std::size_t>(put);
            } else if (put < 0 && errno == EINTR) {
                continue;
            } else if (put < 0 && (errno == EAGAIN || errno == EWOULDBLOCK)) {
                // The kernel's buffer is full. EPOLLOUT brings the loop back here, and sending
                // resumes at `sent`. An answer that fits at once needs no EPOLLOUT round.
                return watch(c, EPOLLOUT);
            } else {
                return drop(c);
            }
        }
        c.out.clear();
        if (!c.keepAlive) {
            // Closes the sending side alone: the client sees the end of the answer while its
            // remaining bytes can still be read.
            shutdown(c.fd, SHUT_WR);
            c.state = State::Draining;
            c.deadline = Clock::now() + kDrainTime;
            return watch(c, EPOLLIN | EPOLLRDHUP);
        }
        c.state = State::Reading;
        c.deadline = Clock::now() + limits.idleTimeout;
        // A socket whose client has finished stays readable for good, so watching it again would
        // wake the loop without end.
        if (!c.peerDone) watch(c, EPOLLIN | EPOLLRDHUP);
        advance(c);  // a pipelined request may be here already
        if (c.peerDone && c.state == State::Reading) drop(c);
    }

    void expire() {
        const Clock::time_point now = Clock::now();
        // Collected first, because dropping a connection erases it from the map being walked.
        std::vector<int> late;
        for (const auto& [fd, c] : connections) {
            if (c->state != State::Handling && c->deadline <= now) late.push_back(fd);
        }
        for (int fd : late) {
            Connection& c = *connections.at(fd);
            if (c.state == State::Reading && c.requestStarted) {
                refuse(c, HttpRequest{}, 408,
                       "A whole request must arrive within " + secondsOf(limits.requestDeadline) +
                           " of its first byte");
            } else {
                drop(c);
            }
        }
    }

    void takeAnswers() {
        std::uint64_t count = 0;
        // One read sets the eventfd's counter back to zero, however many workers wrote to it. It
        // comes before the swap: an answer queued after the swap brings its own write and so
        // another wake.
        [[maybe_unused]] const ssize_t got = ::read(wakeFd, &count, sizeof count);
        std::deque<Connection*> back;
        {
            std::lock_guard lock(mutex);
            back.swap(answered);
        }
        for (Connection* c : back) startWriting(*c);
    }

    void work() {
        for (;;) {
            Connection* c = nullptr;
            {
                std::unique_lock lock(mutex);
                ready.wait(lock, [this] { return workersEnd || !todo.empty(); });
                // Tested before the queue, so requests still waiting when the server stops are not
                // run.
                if (workersEnd) return;
                c = todo.front();
                todo.pop_front();
            }
            try {
                handler(c->request, c->response);
            } catch (const std::exception&) {
                // Throws away whatever the handler had filled in before it failed, so the refuser
                // starts from a fresh response.
                c->response = HttpResponse{};
                refuser(c->request, 500, "The service failed to answer", c->response);
            }
            {
                std::lock_guard lock(mutex);
                answered.push_back(c);
            }
            // Written after the push, so the woken thread finds the answer in the queue.
            const std::uint64_t one = 1;
            [[maybe_unused]] const ssize_t put = ::write(wakeFd, &one, sizeof one);
        }
    }

    void run() {
        std::vector<std::thread> workers;
        for (int i = 0; i < limits.workers; ++i) workers.emplace_back([this] { work(); });
        epoll_event events[256];
        Clock::time_point nextExpiry = Clock::now() + kExpiryCheck;
        while (!stopping) {
            const int count =
                epoll_wait(epollFd, events, 256, static_cast<int>(kExpiryCheck.count()));
            for (int i = 0; i < count; ++i) {
                const int fd = events[i].data.fd;
                if (fd == listenFd) {
                    acceptAll();
                    continue;
                }
                if (fd == wakeFd) {
                    takeAnswers();
                    continue;
                }
                auto found = connections.find(fd);
                if (found == connections.end()) continue;
                Connection& c = *found->second;
                const std::uint32_t what = events[i].events;
                if (what & EPOLLERR) {
                    drop(c);
                } else if (what & EPOLLOUT) {
                    onWritable(c);
                } else if (what & (EPOLLIN | EPOLLRDHUP | EPOLLHUP)) {
                    onReadable(c);
                }
            }
            // Goes by the clock, not by an epoll timeout, so deadlines also hold when events keep
            // coming; the gap saves walking every connection at each wake.
            if (Clock::now() >= nextExpiry) {
                expire();
                nextExpiry = Clock::now() + kExpiryCheck;
            }
        }
        {
            // Set under the mutex: otherwise a worker that has just found nothing to do, but is
            // not yet asleep, could miss the notify and block join() for good.
            std::lock_guard lock(mutex);
            workersEnd = true;
        }
        ready.notify_all();
        // Waits for handlers still running. Their answers are queued but no longer sent, as the
        // loop has ended.
        for (std::thread& worker : workers) worker.join();
    }
};

HttpServer::HttpServer(std::unique_ptr<Loop> loop) : loop_(std::move(loop)) {}
// Defined here, where Loop is complete; the header just declares Loop, and unique_ptr needs the
// full type to delete it.
HttpServer::~HttpServer() = default;

std::unique_ptr<HttpServer> HttpServer::bind(const std::string& host, int port, Limits limits,
                                             Handler handler, Refuser refuser, std::string& error) {
    auto loop = std::make_unique<Loop>();
    // Room for the files the process needs besides its connections.
    rlimit files{};
    if (getrlimit(RLIMIT_NOFILE, &files) == 0 && files.rlim_cur != RLIM_INFINITY) {
        // Keeps 64 descriptors back: a soft limit of 1024 allows 960 connections, even though the
        // default maximum is 4096. With 64 or fewer, one connection is still allowed.
        const rlim_t room = files.rlim_cur > 64 ? files.rlim_cur - 64 : 1;
        limits.maxConnections = std::min<std::size_t>(limits.maxConnections, room);
    }
    loop->limits = limits;
    loop->handler = std::move(handler);
    loop->refuser = std::move(refuser);

    addrinfo hints{};
    hints.ai_family = AF_UNSPEC;
    hints.ai_socktype = SOCK_STREAM;
    hints.ai_flags = AI_PASSIVE | AI_NUMERICSERV;
    addrinfo* found = nullptr;
    const std::string service = std::to_string(port);
    // A failed lookup leaves the list empty, so it ends in the same error as an address that
    // cannot be bound.
    if (getaddrinfo(host.c_str(), service.c_str(), &hints, &found) != 0) found = nullptr;
    // Tries the IPv4 and IPv6 addresses in the order given and keeps the first that both binds and
    // listens; the server has a single listener.
    for (addrinfo* a = found; a && loop->listenFd < 0; a = a->ai_next) {
        const int fd =
            socket(a->ai_family, a->ai_socktype | SOCK_NONBLOCK | SOCK_CLOEXEC, a->ai_protocol);
        if (fd < 0) continue;
        const int on = 1;
        // Lets a restarted service bind its port while connections of the previous run are still
        // in TIME_WAIT.
        setsockopt(fd, SOL_SOCKET, SO_REUSEADDR, &on, sizeof on);
        if (::bind(fd, a->ai_addr, a->ai_addrlen) == 0 && ::listen(fd, limits.backlog) == 0) {
            loop->listenFd = fd;
        } else {
            ::close(fd);
        }
    }
    if (found) freeaddrinfo(found);
    if (loop->listenFd < 0) {
        error = "cannot listen on " + host + ":" + service +
                " (in use, or not an address of this machine)";
        return nullptr;
    }
    sockaddr_storage bound{};
    socklen_t length = sizeof bound;
    // Asks the kernel for the real port, which differs from `port` when that was 0.
    getsockname(loop->listenFd, reinterpret_cast<sockaddr*>(&bound), &length);
    loop->port =
        ntohs(bound.ss_family == AF_INET6 ? reinterpret_cast<sockaddr_in6*>(&bound)->sin6_port
                                          : reinterpret_cast<sockaddr_in*>(&bound)->sin_port);

    loop->epollFd = epoll_create1(EPOLL_CLOEXEC);
    loop->wakeFd = eventfd(0, EFD_NONBLOCK | EFD_CLOEXEC);
    if (loop->epollFd < 0 || loop->wakeFd < 0) {
        error = std::string("cannot wait for connections: ") + std::strerror(errno);
        return nullptr;
    }
    // Both stay level-triggered, so clients left in the backlog after a failed accept are reported
    // again at the next wait.
    for (int fd : {loop->listenFd, loop->wakeFd}) {
        epoll_event event{};
        event.events = EPOLLIN;
        event.data.fd = fd;
        epoll_ctl(loop->epollFd, EPOLL_CTL_ADD, fd, &event);
    }
    // Uses new because the constructor is private and std::make_unique cannot reach it.
    return std::unique_ptr<HttpServer>(new HttpServer(std::move(loop)));
}

int HttpServer::port() const {
    return loop_->port;
}

void HttpServer::run() {
    loop_->run();
}

void HttpServer::stop() {
    // Set before the write so that the woken loop sees it. Nothing resets it: a stop() before
    // run() makes run() return without serving, and a stopped server cannot be run again.
    loop_->stopping = true;
    const std::uint64_t one = 1;
    // Wakes the loop at once instead of leaving it to the end of its epoll wait.
    [[maybe_unused]] const ssize_t put = ::write(loop_->wakeFd, &one, sizeof one);
}

}  // namespace lumenhall::backend
