// TCP client against loopback servers made here: a reply arrives; a refused
// connection, a server that never answers and a name look-up that never
// answers end within the time-out. Names are resolved by resolvers given
// here, never by a name server.
#include <netdb.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <chrono>
#include <condition_variable>
#include <cstring>
#include <mutex>
#include <thread>

#include "plat/socket.h"
#include "gtest/gtest.h"

namespace {

using namespace plat;

// A listening loopback socket on a free port.
struct Server {
    int fd = -1;
    int port = 0;
    Server()
    {
        fd = socket(AF_INET, SOCK_STREAM, 0);
        sockaddr_in a{};
        a.sin_family = AF_INET;
        a.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        bind(fd, reinterpret_cast<sockaddr*>(&a), sizeof a);
        listen(fd, 4);
        socklen_t len = sizeof a;
        getsockname(fd, reinterpret_cast<sockaddr*>(&a), &len);
        port = ntohs(a.sin_port);
    }
    ~Server() { close(fd); }
};

double seconds_since(std::chrono::steady_clock::time_point t)
{
    return std::chrono::duration<double>(std::chrono::steady_clock::now() - t).count();
}

TEST(Socket, ReplyArrives)
{
    Server server;
    std::thread peer([&] {
        int c = accept(server.fd, nullptr, nullptr);
        char buf[64] = {0};
        ssize_t n = recv(c, buf, sizeof buf, 0);
        std::string reply = "ACK " + std::string(buf, std::size_t(std::max<ssize_t>(n, 0)));
        send(c, reply.data(), reply.size(), 0);
        close(c);
    });
    TcpClient client;
    ASSERT_TRUE(tcp_connect(&client, "127.0.0.1", server.port, 2000)) << client.error;
    ASSERT_TRUE(tcp_send(&client, "JOB1", 4, 2000));
    char buf[64];
    long n = tcp_receive(&client, buf, sizeof buf, 2000);
    ASSERT_EQ(n, 8);
    EXPECT_EQ(std::string(buf, 8), "ACK JOB1");
    EXPECT_EQ(tcp_receive(&client, buf, sizeof buf, 2000), 0);  // the peer closed
    tcp_close(&client);
    peer.join();
}

TEST(Socket, RefusedConnectionFailsAtOnce)
{
    int port;
    {
        Server closed;
        port = closed.port;
    }
    TcpClient client;
    auto t = std::chrono::steady_clock::now();
    EXPECT_FALSE(tcp_connect(&client, "127.0.0.1", port, 2000));
    EXPECT_LT(seconds_since(t), 2.0);
    EXPECT_NE(client.error.find("refused"), std::string::npos) << client.error;
    EXPECT_EQ(client.failure, TcpFailure::Connect);
}

TEST(Socket, SilentServerEndsInTheStatedTime)
{
    Server server;  // accepts in the kernel's backlog but never answers
    TcpClient client;
    ASSERT_TRUE(tcp_connect(&client, "localhost", server.port, 2000)) << client.error;
    char buf[16];
    auto t = std::chrono::steady_clock::now();
    EXPECT_EQ(tcp_receive(&client, buf, sizeof buf, 300), -1);
    double took = seconds_since(t);
    EXPECT_GE(took, 0.25);
    EXPECT_LT(took, 2.0);
    EXPECT_EQ(client.error, "receive: timed out");
    EXPECT_EQ(client.failure, TcpFailure::TimedOut);
    tcp_close(&client);
}

// Name look-ups the tests answer themselves, so that no query leaves the machine.
int asked = 0;

int no_such_name(const char*, const char*, const addrinfo*, addrinfo**)
{
    ++asked;
    return EAI_NONAME;
}

int counting_resolver(const char* host, const char* service, const addrinfo* hints, addrinfo** found)
{
    ++asked;
    return getaddrinfo(host, service, hints, found);
}

std::mutex gate_mutex;
std::condition_variable gate_cv;
bool gate_open = false;

// Answers only once the test opens the gate: a name server that does not reply in time.
int late_resolver(const char*, const char* service, const addrinfo* hints, addrinfo** found)
{
    std::unique_lock<std::mutex> lock(gate_mutex);
    gate_cv.wait(lock, [] { return gate_open; });
    return getaddrinfo("127.0.0.1", service, hints, found);
}

struct ResolverGuard {
    ~ResolverGuard() { tcp_set_resolver(nullptr); }
};

TEST(Socket, UnknownHostIsAnError)
{
    ResolverGuard guard;
    tcp_set_resolver(no_such_name);
    struct {
        const char* host;
        const char* error;
    } rows[] = {{"no-such-host.invalid", "cannot find host"}, {nullptr, "no host given"}, {"", "no host given"}};
    for (auto r : rows) {
        TcpClient client;
        EXPECT_FALSE(tcp_connect(&client, r.host, 1, 500));
        EXPECT_NE(client.error.find(r.error), std::string::npos) << client.error;
        EXPECT_EQ(client.failure, TcpFailure::UnknownHost);
        EXPECT_FALSE(tcp_send(&client, "x", 1, 100));
    }
}

TEST(Socket, NumericHostsNeedNoLookUpAndNamesGoThroughTheResolver)
{
    ResolverGuard guard;
    tcp_set_resolver(counting_resolver);
    asked = 0;
    Server server;
    struct {
        const char* host;
        int asked;
    } rows[] = {{"127.0.0.1", 0}, {"localhost", 1}};
    for (auto r : rows) {
        TcpClient client;
        EXPECT_TRUE(tcp_connect(&client, r.host, server.port, 2000)) << r.host << ": " << client.error;
        EXPECT_EQ(asked, r.asked) << r.host;
        tcp_close(&client);
    }
}

TEST(Socket, NameLookUpBeyondTheTimeOutIsAbandonedWithAClearError)
{
    ResolverGuard guard;
    Server server;
    gate_open = false;
    tcp_set_resolver(late_resolver);
    TcpClient client;
    // The resolver never answers before the gate opens, so only the time-out can end this call.
    EXPECT_FALSE(tcp_connect(&client, "plotter.example", server.port, 100));
    EXPECT_EQ(client.failure, TcpFailure::TimedOut);
    EXPECT_EQ(client.error, "cannot find host plotter.example: no answer from the name look-up within 100 ms");
    {
        std::lock_guard<std::mutex> lock(gate_mutex);
        gate_open = true;
    }
    gate_cv.notify_all();  // the abandoned look-up ends and frees its answer
    tcp_set_resolver(nullptr);
    EXPECT_TRUE(tcp_connect(&client, "127.0.0.1", server.port, 2000)) << client.error;
    tcp_close(&client);
}

}  // namespace
