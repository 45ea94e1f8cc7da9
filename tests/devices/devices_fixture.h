// devices_fixture.h -- clean network and data output state, fatal alerts as exceptions, a listening socket
#pragma once

#include "core/hl_types.h"
#include "devices/dataout.h"
#include "devices/net.h"
#include "core/hl_alert.h"
#include "core/hl_mnw.h"
#include "core/io_prf.h"
#include "tests/test_files.h"

#include <gtest/gtest.h>

#include <arpa/inet.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <cstdio>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

// Thrown by throw_fatal so a test can catch the fatal path and check its first text line, which is
// whatever keep_alert stored last (empty right after SetUp clears it).
struct fatal_alert {
    std::string l1;
};
inline std::string g_last_alert;
// Keeps only the first text line of each displayed alert, overwriting the one before.
inline void keep_alert(int, const char* l1, const char*, const char*, const char*, int) { g_last_alert = l1; }
inline void throw_fatal(const char*, const char*, int) { throw fatal_alert{g_last_alert}; }

// A datagram socket on 127.0.0.1 standing in for the machine at a slot.
struct listener {
    int fd = -1;
    int port = 0;
    explicit listener(bool reuse = true)
    {
        fd = socket(AF_INET, SOCK_DGRAM, 0);
        const int one = 1;
        // With reuse, SO_REUSEADDR is set before bind, so it applies to this bind.
        if (reuse) setsockopt(fd, SOL_SOCKET, SO_REUSEADDR, &one, sizeof one);
        sockaddr_in a{};
        a.sin_family = AF_INET;
        a.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        // Port 0 lets the system pick any free port; getsockname then reads back the one it chose.
        a.sin_port = 0;
        bind(fd, reinterpret_cast<sockaddr*>(&a), sizeof a);
        socklen_t n = sizeof a;
        getsockname(fd, reinterpret_cast<sockaddr*>(&a), &n);
        port = ntohs(a.sin_port);
    }
    ~listener() { close(fd); }
    // The next datagram, or an empty vector when none comes within wait_ms.
    std::vector<unsigned char> receive(int wait_ms = 500)
    {
        pollfd p{fd, POLLIN, 0};
        if (poll(&p, 1, wait_ms) <= 0) return {};
        // A 4000-byte buffer; a datagram longer than that is cut short by recv, and an error
        // (negative n) yields an empty vector.
        std::vector<unsigned char> b(4000);
        const ssize_t n = recv(fd, b.data(), b.size(), 0);
        b.resize(n > 0 ? (size_t)n : 0);
        return b;
    }
};

// Reads four bytes as a big-endian unsigned value, most significant byte first.
inline uint32_t be32(const unsigned char* p) { return (uint32_t)p[0] << 24 | p[1] << 16 | p[2] << 8 | p[3]; }
// Reinterprets the big-endian bits as a float through memcpy, so bytes 3F 80 00 00 give 1.0f.
inline float be_float(const unsigned char* p)
{
    const uint32_t u = be32(p);
    float f;
    std::memcpy(&f, &u, 4);
    return f;
}

class Devices : public ::testing::Test {
protected:
    std::filesystem::path dir;

    void SetUp() override
    {
        // The shared network, main and flight records are zeroed so no test sees values another
        // left behind; this also turns every use_ip slot off.
        std::memset(&net, 0, sizeof net);
        std::memset(static_cast<void*>(&mnw), 0, sizeof mnw);
        std::memset(flt, 0, sizeof flt);
        // Every address slot points at loopback port 1, so only a slot that aim switches on
        // reaches a listener.
        for (int i = 0; i < NET_ADDRESSES; i++) {
            std::snprintf(net.str_ipad_them[i], 16, "%s", "127.0.0.1");
            std::snprintf(net.str_port_them[i], 6, "%s", "1");
        }
        net.data_rate = 20.0f;
        NET_close();
        g_NET_port_wanted = 0;   // any free port: tests must not fight over the game's own
        g_last_alert.clear();
        hooks.alert_display = keep_alert;
        hooks.alert_fatal = throw_fatal;
        // The folder name holds the process id and the test name, so runs and tests do not share
        // Error.out or Data.out.
        dir = std::filesystem::temp_directory_path() /
              ("orbrix_devices_" + std::to_string(getpid()) + "_" +
               ::testing::UnitTest::GetInstance()->current_test_info()->name());
        std::filesystem::create_directories(dir);
        xer.open(dir / "Error.out");
        dat.open(dir / "Data.out");
    }

    void TearDown() override
    {
        NET_close();
        // Puts back the game's own port, which SetUp replaced with 0.
        g_NET_port_wanted = NET_PORT_US;
        hooks.alert_fatal = nullptr;
        hooks.alert_display = nullptr;
        xer.close();
        dat.close();
        std::filesystem::remove_all(dir);
    }

    // Points a slot at the listener and brings the network up.
    void aim(int slot, const listener& l)
    {
        // The slot is switched on and given the listener's port as text before NET_re_init, so the
        // restart sees both.
        net.use_ip[slot] = 1;
        std::snprintf(net.str_port_them[slot], 6, "%d", l.port);
        NET_re_init();
    }
};
