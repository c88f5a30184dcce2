// TCP client sockets with time-outs: connect, send, receive, close. Every
// call ends within its time-out with an error text, never hangs.
#pragma once

#include <cstddef>
#include <string>

struct addrinfo;

namespace plat {

enum class TcpFailure {
    None,
    UnknownHost,  // the name is neither a known host nor an address
    Connect,      // refused, unreachable or not accepted within the time-out
    TimedOut,     // the host look-up, a send or a receive waited longer than its time-out
    Io,           // any other error of the connection
};

struct TcpClient {
    int fd = -1;
    TcpFailure failure = TcpFailure::None;  // the last failure
    std::string error;                      // its text, "" after success
};

// host: a name or a numeric address. false (with client->error set) when
// the connection is refused, the host unknown or the time-out passes; the
// time-out bounds the name look-up and the connection together. A numeric
// address is used as it is, without any look-up.
bool tcp_connect(TcpClient* client, const char* host, int port, int timeout_ms);

// The name look-up tcp_connect uses (getaddrinfo's form); null restores
// getaddrinfo. Tests give one that answers late.
using TcpResolver = int (*)(const char* host, const char* service, const ::addrinfo* hints, ::addrinfo** found);
void tcp_set_resolver(TcpResolver resolver);
// Sends all bytes; false on error or when the peer takes nothing for timeout_ms.
bool tcp_send(TcpClient* client, const void* data, std::size_t size, int timeout_ms);
// Receives what arrives first (at most size bytes): the count, 0 when the peer
// closed, -1 on error or when nothing arrives within timeout_ms.
long tcp_receive(TcpClient* client, void* data, std::size_t size, int timeout_ms);
void tcp_close(TcpClient* client);

}  // namespace plat
