// TCP client sockets: a host look-up and a non-blocking connect that
// together end within the time-out, and sends and receives that wait at
// most their time-out. Real network time, not the
// program's clock: the peer is outside the process.
#include <fcntl.h>
#include <netdb.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <condition_variable>
#include <cstring>
#include <memory>
#include <mutex>
#include <thread>

#include "plat/socket.h"

namespace plat {

namespace {

using Clock = std::chrono::steady_clock;

bool fail(TcpClient* c, TcpFailure kind, const std::string& what)
{
    c->failure = kind;
    c->error = what;
    return false;
}

void succeed(TcpClient* c)
{
    c->failure = TcpFailure::None;
    c->error.clear();
}

TcpFailure wait_failure(const std::string& error)
{
    return error == "timed out" ? TcpFailure::TimedOut : TcpFailure::Io;
}

// Waits for the events until the deadline; false on time-out or error.
bool wait_for(int fd, short events, Clock::time_point deadline, std::string* error)
{
    for (;;) {
        auto left = std::chrono::duration_cast<std::chrono::milliseconds>(deadline - Clock::now()).count();
        if (left < 0)
            left = 0;
        pollfd p{fd, events, 0};
        int n = poll(&p, 1, int(left));
        if (n > 0)
            return true;
        if (n == 0) {
            *error = "timed out";
            return false;
        }
        if (errno != EINTR) {
            *error = std::strerror(errno);
            return false;
        }
    }
}

TcpResolver& resolver()
{
    static TcpResolver r = getaddrinfo;
    return r;
}

constexpr int kLookUpTimedOut = 1 << 30;  // no getaddrinfo error has this value

// A name look-up running on its own thread. The thread and the waiting
// caller share this record; whichever finishes last frees it (and the
// addresses, when the caller gave up waiting).
struct LookUp {
    std::mutex m;
    std::condition_variable done_cv;
    bool done = false;
    bool abandoned = false;
    int error = 0;
    addrinfo* found = nullptr;
};

// The addresses of host: a numeric address directly; a name through the
// resolver, given up at the deadline (the look-up itself cannot be stopped,
// so its thread is left to finish and clean up on its own).
int look_up(const char* host, const std::string& service, Clock::time_point deadline, addrinfo** found)
{
    addrinfo hints{};
    hints.ai_family = AF_UNSPEC;
    hints.ai_socktype = SOCK_STREAM;
    hints.ai_flags = AI_NUMERICHOST | AI_NUMERICSERV;
    if (getaddrinfo(host, service.c_str(), &hints, found) == 0)
        return 0;
    hints.ai_flags = AI_NUMERICSERV;
    auto job = std::make_shared<LookUp>();
    TcpResolver resolve = resolver();
    std::thread([job, resolve, name = std::string(host), service, hints] {
        addrinfo* got = nullptr;
        int e = resolve(name.c_str(), service.c_str(), &hints, &got);
        std::lock_guard<std::mutex> lock(job->m);
        if (job->abandoned) {
            if (e == 0 && got)
                freeaddrinfo(got);
            return;
        }
        job->error = e;
        job->found = e == 0 ? got : nullptr;
        job->done = true;
        job->done_cv.notify_all();
    }).detach();
    std::unique_lock<std::mutex> lock(job->m);
    if (!job->done_cv.wait_until(lock, deadline, [&] { return job->done; })) {
        job->abandoned = true;
        return kLookUpTimedOut;
    }
    *found = job->found;
    return job->error;
}

}  // namespace

void tcp_set_resolver(TcpResolver r) { resolver() = r ? r : getaddrinfo; }

bool tcp_connect(TcpClient* c, const char* host, int port, int timeout_ms)
{
    tcp_close(c);
    succeed(c);
    if (!host || !*host)
        return fail(c, TcpFailure::UnknownHost, "cannot connect: no host given");
    auto deadline = Clock::now() + std::chrono::milliseconds(timeout_ms);
    addrinfo* found = nullptr;
    std::string service = std::to_string(port);
    int e = look_up(host, service, deadline, &found);
    if (e == kLookUpTimedOut)
        return fail(c, TcpFailure::TimedOut,
                    std::string("cannot find host ") + host + ": no answer from the name look-up within " +
                        std::to_string(timeout_ms) + " ms");
    if (e != 0)
        return fail(c, TcpFailure::UnknownHost, std::string("cannot find host ") + host + ": " + gai_strerror(e));
    std::string error = "no address";
    for (addrinfo* a = found; a; a = a->ai_next) {
        int fd = socket(a->ai_family, a->ai_socktype | SOCK_CLOEXEC, a->ai_protocol);
        if (fd < 0) {
            error = std::strerror(errno);
            continue;
        }
        fcntl(fd, F_SETFL, fcntl(fd, F_GETFL) | O_NONBLOCK);
        int r = connect(fd, a->ai_addr, a->ai_addrlen);
        if (r < 0 && errno == EINPROGRESS && wait_for(fd, POLLOUT, deadline, &error)) {
            int so = 0;
            socklen_t len = sizeof so;
            getsockopt(fd, SOL_SOCKET, SO_ERROR, &so, &len);
            r = so == 0 ? 0 : -1;
            if (so)
                error = std::strerror(so);
        } else if (r < 0 && errno != EINPROGRESS) {
            error = std::strerror(errno);
        }
        if (r == 0) {
            freeaddrinfo(found);
            c->fd = fd;
            return true;
        }
        close(fd);
    }
    freeaddrinfo(found);
    return fail(c, TcpFailure::Connect, "cannot connect to " + std::string(host) + ":" + service + ": " + error);
}

bool tcp_send(TcpClient* c, const void* data, std::size_t size, int timeout_ms)
{
    if (c->fd < 0)
        return fail(c, TcpFailure::Io, "not connected");
    auto deadline = Clock::now() + std::chrono::milliseconds(timeout_ms);
    const char* p = static_cast<const char*>(data);
    while (size > 0) {
        std::string error;
        if (!wait_for(c->fd, POLLOUT, deadline, &error))
            return fail(c, wait_failure(error), "send: " + error);
        ssize_t n = send(c->fd, p, size, MSG_NOSIGNAL);
        if (n < 0) {
            if (errno == EINTR || errno == EAGAIN)
                continue;
            return fail(c, TcpFailure::Io, std::string("send: ") + std::strerror(errno));
        }
        p += n;
        size -= std::size_t(n);
    }
    succeed(c);
    return true;
}

long tcp_receive(TcpClient* c, void* data, std::size_t size, int timeout_ms)
{
    if (c->fd < 0)
        return fail(c, TcpFailure::Io, "not connected"), -1;
    auto deadline = Clock::now() + std::chrono::milliseconds(timeout_ms);
    for (;;) {
        std::string error;
        if (!wait_for(c->fd, POLLIN, deadline, &error))
            return fail(c, wait_failure(error), "receive: " + error), -1;
        ssize_t n = recv(c->fd, data, size, 0);
        if (n >= 0) {
            succeed(c);
            return long(n);
        }
        if (errno != EINTR && errno != EAGAIN)
            return fail(c, TcpFailure::Io, std::string("receive: ") + std::strerror(errno)), -1;
    }
}

void tcp_close(TcpClient* c)
{
    if (c->fd >= 0)
        close(c->fd);
    c->fd = -1;
}

}  // namespace plat
