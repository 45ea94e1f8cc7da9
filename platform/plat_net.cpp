// plat_net.cpp -- UDP datagram sockets over POSIX: open, bind, send, our own address
#include "platform/plat_net.h"

#include <arpa/inet.h>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <ifaddrs.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

int PLAT_net_open(int port, int buf_bytes, int* bound_port, plat_net_error* err)
{
    *err = PNET_OK;
    *bound_port = 0;
    const int s = socket(AF_INET, SOCK_DGRAM, 0);
    if (s < 0) {
        *err = PNET_NO_SOCKET;
        return -1;
    }
    const int one = 1;
    if (setsockopt(s, SOL_SOCKET, SO_RCVBUF, &buf_bytes, sizeof buf_bytes) != 0 ||
        setsockopt(s, SOL_SOCKET, SO_SNDBUF, &buf_bytes, sizeof buf_bytes) != 0 ||
        setsockopt(s, SOL_SOCKET, SO_REUSEADDR, &one, sizeof one) != 0) {
        close(s);
        *err = PNET_NO_OPTIONS;
        return -1;
    }
    sockaddr_in a{};
    a.sin_family = AF_INET;
    a.sin_addr.s_addr = htonl(INADDR_ANY);
    a.sin_port = htons((uint16_t)port);
    // The reason is taken from errno before close(s) runs, because close can overwrite errno.
    // EADDRINUSE becomes PNET_PORT_TAKEN and anything else becomes PNET_NO_BIND.
    if (bind(s, reinterpret_cast<sockaddr*>(&a), sizeof a) != 0) {
        *err = (errno == EADDRINUSE) ? PNET_PORT_TAKEN : PNET_NO_BIND;
        close(s);
        return -1;
    }
    socklen_t n = sizeof a;
    // With port 0 the system picks a free port, and getsockname is the only way to learn which
    // one. If getsockname fails, the socket is still returned and *bound_port stays at the 0 set
    // on entry.
    if (getsockname(s, reinterpret_cast<sockaddr*>(&a), &n) == 0) *bound_port = ntohs(a.sin_port);
    return s;
}

int PLAT_net_sendto(int sock, uint32_t addr_be, int port, const void* data, int len)
{
    // Out-of-range ports are refused here rather than letting the (uint16_t) cast wrap them. For
    // example, 65536 would otherwise become port 0.
    if (sock < 0 || port <= 0 || port > 65535) return -1;
    sockaddr_in a{};
    a.sin_family = AF_INET;
    a.sin_addr.s_addr = addr_be;
    a.sin_port = htons((uint16_t)port);
    const ssize_t r = sendto(sock, data, (size_t)len, 0, reinterpret_cast<sockaddr*>(&a), sizeof a);
    // A short send still returns its byte count, so callers must compare it with len themselves.
    return r < 0 ? -1 : (int)r;
}

void PLAT_net_close(int sock)
{
    if (sock >= 0) close(sock);
}

void PLAT_net_our_address(char* out, int dim)
{
    if (dim <= 0) return;
    // The loopback text is written first so out holds a usable address when getifaddrs fails or
    // every interface is loopback.
    std::snprintf(out, (size_t)dim, "%s", "127.0.0.1");
    ifaddrs* list = nullptr;
    if (getifaddrs(&list) != 0) return;
    for (ifaddrs* i = list; i; i = i->ifa_next) {
        if (!i->ifa_addr || i->ifa_addr->sa_family != AF_INET) continue;
        const in_addr ad = reinterpret_cast<const sockaddr_in*>(i->ifa_addr)->sin_addr;
        if ((ntohl(ad.s_addr) >> 24) == 127) continue;
        char txt[INET_ADDRSTRLEN];
        if (!inet_ntop(AF_INET, &ad, txt, sizeof txt)) continue;
        std::snprintf(out, (size_t)dim, "%s", txt);
        break;
    }
    freeifaddrs(list);
}

bool PLAT_net_parse_ipv4(const char* text, uint32_t* addr_be)
{
    if (!text || !*text) return false;
    in_addr a{};
    if (inet_pton(AF_INET, text, &a) != 1) return false;
    *addr_be = a.s_addr;
    return true;
}

int PLAT_net_parse_port(const char* text)
{
    if (!text) return 0;
    while (*text == ' ') text++;
    long v = 0;
    int digits = 0;
    while (*text >= '0' && *text <= '9') {
        v = v * 10 + (*text - '0');
        // The limit is checked after every digit, so v can never overflow however many digits
        // follow. For example, "70000" stops at 70000 and answers 0.
        if (v > 65535) return 0;
        text++;
        digits++;
    }
    while (*text == ' ') text++;
    // Trailing garbage, an empty text or zero are all rejected. For example, "80a" stops on 'a',
    // and " 0 " gives v=0 and so 0, while " 8080 " gives 8080.
    if (*text != 0 || digits == 0 || v < 1) return 0;
    return (int)v;
}
