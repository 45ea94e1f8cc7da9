// test_net.cpp -- datagram layout and byte order, size limit, unusable slots, replay commands, a taken port, the ring
#include "devices_fixture.h"

#include "platform/plat_net.h"

#include <arpa/inet.h>
#include <ifaddrs.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <cstdio>
#include <cstring>

TEST_F(Devices, ReplayCommandsAreBareHeadersToTheReplaySlot)
{
    listener l;
    aim(NET_SLOT_REPLAY, l);
    const struct {
        int control;
        const char* label;
    } cases[] = {{2, "R_FR"}, {3, "R_RR"}, {4, "R_SR"}, {5, "STOP"}, {6, "R_SF"}, {7, "R_RF"}, {8, "R_FF"}};
    for (const auto& c : cases) {
        NET_send_replay(c.control);
        const auto d = l.receive();
        ASSERT_EQ(d.size(), 21u) << c.label;
        EXPECT_EQ(std::string(d.begin(), d.begin() + 4), c.label);
        EXPECT_EQ(d[4], NET_SLOT_REPLAY);
        EXPECT_STREQ(reinterpret_cast<const char*>(&d[5]), net.str_ipad_us);
    }
    EXPECT_EQ(NET_replay_label(1), nullptr);
    EXPECT_EQ(NET_replay_label(9), nullptr);
}

TEST_F(Devices, PayloadWordsTravelBigEndianAndTheCallerKeepsThemTurned)
{
    listener l;
    aim(5, l);
    unsigned char payload[8];
    const int32_t row = 1;
    const float one = 1.0f;
    std::memcpy(payload, &row, 4);
    std::memcpy(payload + 4, &one, 4);
    NET_send("DATA", payload, 8, 5);
    const auto d = l.receive();
    ASSERT_EQ(d.size(), 29u);
    const unsigned char want[8] = {0x00, 0x00, 0x00, 0x01, 0x3F, 0x80, 0x00, 0x00};
    EXPECT_EQ(std::memcmp(&d[21], want, 8), 0);
    EXPECT_EQ(std::memcmp(payload, want, 8), 0);
    EXPECT_EQ(d[4], 5);
}

TEST_F(Devices, LargestPayloadIsSentAndOneByteMoreIsFatal)
{
    listener l;
    aim(3, l);
    static unsigned char big[2780];
    NET_send("BIGG", big, 2779, 3);
    EXPECT_EQ(l.receive().size(), 2800u);
    try {
        NET_send("BIGG", big, 2780, 3);
        FAIL() << "a 2801-byte datagram went out";
    } catch (const fatal_alert& f) {
        EXPECT_EQ(f.l1, "Trying to send too LARGE a buffer!");
    }
    EXPECT_TRUE(l.receive(100).empty());
}

TEST_F(Devices, SlotIndexOutsideTheFortyIsFatal)
{
    for (int slot : {-1, 40}) {
        try {
            NET_send("STOP", nullptr, 0, slot);
            FAIL() << slot;
        } catch (const fatal_alert& f) {
            EXPECT_EQ(f.l1, "Trying to send on too high an IP index!");
        }
    }
}

// An address or port text that cannot be used leaves the slot silent: no
// datagram is built, nothing is reported.
TEST_F(Devices, UnusableAddressOrPortNeverSends)
{
    listener l;
    const struct {
        const char* address;
        const char* port;
    } cases[] = {
        {"", nullptr},          {"not.an.ip", nullptr}, {"1.2.3", nullptr},   {"999.1.1.1", nullptr},
        {"127.0.0.1 x", nullptr}, {"127.0.0.1", ""},     {"127.0.0.1", "abc"}, {"127.0.0.1", "0"},
        {"127.0.0.1", "70000"}, {"127.0.0.1", "12a"},
    };
    for (const auto& c : cases) {
        std::snprintf(net.str_ipad_them[7], 16, "%s", c.address);
        if (c.port) std::snprintf(net.str_port_them[7], 6, "%s", c.port);
        else std::snprintf(net.str_port_them[7], 6, "%d", l.port);
        net.use_ip[7] = 1;
        NET_re_init();
        int before = 0;
        const unsigned char* ring_before = NET_last_datagram(&before);
        NET_send("STOP", nullptr, 0, 7);
        int after = 0;
        EXPECT_EQ(NET_last_datagram(&after), ring_before) << c.address << " / " << (c.port ? c.port : "(listener)");
        EXPECT_TRUE(g_last_alert.empty());
    }
    EXPECT_TRUE(l.receive(100).empty());
    // The same slot with a good address and port does send.
    std::snprintf(net.str_ipad_them[7], 16, "%s", "127.0.0.1");
    std::snprintf(net.str_port_them[7], 6, "%d", l.port);
    NET_re_init();
    NET_send("STOP", nullptr, 0, 7);
    EXPECT_EQ(l.receive().size(), 21u);
}

// Slots that cannot send used to stay silent: each enabled one gets one line
// naming what is wrong, once for as long as it stays the same.
TEST_F(Devices, UnusableSlotsAreReportedOnceEachNamingTheFault)
{
    const struct {
        int slot;
        const char* address;
        const char* port;
        int use;
        int want;
    } cases[] = {
        {3, "abc.def.ghi.jkl", "49000", 1, NET_SLOT_BAD_ADDRESS},
        {4, "999.999.999.999", "49000", 1, NET_SLOT_BAD_ADDRESS},
        {5, "127.0.0.1", "99999", 1, NET_SLOT_BAD_PORT},
        {6, "127.0.0.1", "-1", 1, NET_SLOT_BAD_PORT},
        {8, "127.0.0.1", "0", 1, NET_SLOT_BAD_PORT},
        {9, "127.0.0.1", "49000", 1, NET_SLOT_SENDS},
        {11, "abc.def.ghi.jkl", "0", 0, NET_SLOT_OFF},   // not enabled: nothing to say
    };
    for (const auto& c : cases) {
        std::snprintf(net.str_ipad_them[c.slot], 16, "%s", c.address);
        std::snprintf(net.str_port_them[c.slot], 6, "%s", c.port);
        net.use_ip[c.slot] = c.use;
        EXPECT_EQ(NET_slot_problem(c.slot), c.want) << c.slot;
    }
    EXPECT_EQ(NET_report_unusable(), 5);
    EXPECT_EQ(NET_report_unusable(), 5);   // nothing new to say
    std::snprintf(net.str_ipad_them[3], 16, "%s", "10.0.0.300");
    NET_report_unusable();
    xer.flush();
    const std::string log = file_text(dir / "Error.out");
    auto count = [&](const std::string& what) {
        size_t n = 0;
        for (size_t at = log.find(what); at != std::string::npos; at = log.find(what, at + 1)) n++;
        return n;
    };
    EXPECT_EQ(count("Network: slot "), 6u) << log;
    EXPECT_EQ(count("slot 3 is set to send, but \"abc.def.ghi.jkl\" is not an IPv4 address"), 1u) << log;
    EXPECT_EQ(count("slot 3 is set to send, but \"10.0.0.300\""), 1u) << log;
    EXPECT_EQ(count("slot 4 is set to send, but \"999.999.999.999\""), 1u) << log;
    EXPECT_EQ(count("slot 5 is set to send, but its port \"99999\" is not a port number"), 1u) << log;
    EXPECT_EQ(count("slot 6 is set to send, but its port \"-1\""), 1u) << log;
    EXPECT_EQ(count("slot 8 is set to send, but its port \"0\""), 1u) << log;
    EXPECT_EQ(count("slot 9 "), 0u);
    EXPECT_EQ(count("slot 11 "), 0u);
}

TEST_F(Devices, DisabledSlotNeverSendsEvenWithAGoodAddress)
{
    listener l;
    aim(2, l);
    net.use_ip[2] = 0;
    NET_send("STOP", nullptr, 0, 2);
    EXPECT_TRUE(l.receive(100).empty());
}

// Nothing is read from our own port, so a port held by another program is
// no reason to stop: we send from another one and say so once.
TEST_F(Devices, TakenPortFallsBackToAFreeOneWithOneLogLine)
{
    listener holder(false);
    g_NET_port_wanted = holder.port;
    listener l;
    aim(19, l);
    ASSERT_EQ(g_NET_inited, 1);
    EXPECT_NE(g_NET_port_bound, holder.port);
    NET_re_init();   // later calls only re-read the addresses
    NET_send("STOP", nullptr, 0, 19);
    EXPECT_EQ(l.receive().size(), 21u);
    xer.flush();
    const std::string log = file_text(dir / "Error.out");
    const std::string line = "port " + std::to_string(holder.port) + " is in use";
    const size_t at = log.find(line);
    ASSERT_NE(at, std::string::npos) << log;
    EXPECT_EQ(log.find(line, at + 1), std::string::npos);
}

// A datagram's bytes stay intact for 100 further sends, and no longer.
TEST_F(Devices, RingKeepsEachDatagramForOneHundredSends)
{
    listener l;
    aim(4, l);
    NET_send("KEEP", nullptr, 0, 4);
    const unsigned char* kept = NET_last_datagram(nullptr);
    for (int i = 0; i < NET_RING - 1; i++) NET_send("NEXT", nullptr, 0, 4);
    EXPECT_EQ(std::memcmp(kept, "KEEP", 4), 0);
    NET_send("LAST", nullptr, 0, 4);
    EXPECT_EQ(std::memcmp(kept, "LAST", 4), 0);
}

TEST_F(Devices, TrackingLogsEachSendAndItsOutcome)
{
    listener l;
    aim(17, l);
    mnw.track_net = 1;
    mnw.totl_time = 12.5f;
    NET_send_replay(8);
    net.use_ip[18] = 0;
    NET_send("STOP", nullptr, 0, 18);
    xer.flush();
    const std::string log = file_text(dir / "Error.out");
    EXPECT_NE(log.find("\nAt time=12.5, wanting to send label R_FF to IP 127.0.0.1 from IP " +
                       std::string(net.str_ipad_us) + ".\nThe length is 0 and net.use_ip=1, net.got_ip=1.\n"
                       "send failed=0 (0=not failed, 1=failed).\n\n"),
              std::string::npos)
        << log;
    // The skipped slot is logged as wanted, never as sent.
    EXPECT_NE(log.find("net.use_ip=0, net.got_ip=0.\n"), std::string::npos);
    EXPECT_EQ(log.find("send failed", log.find("net.use_ip=0")), std::string::npos);
}

// The address the datagrams name as their sender is four dotted numbers, is
// one this machine really answers on (a socket binds to it), and is the
// loopback only on a machine with no other IPv4 address.
TEST(PlatNet, OurAddressIsDottedAndNeverEmpty)
{
    char a[16];
    std::memset(a, 'x', sizeof a);
    PLAT_net_our_address(a, sizeof a);
    unsigned p[4] = {};
    char tail = 0;
    ASSERT_EQ(std::sscanf(a, "%u.%u.%u.%u%c", &p[0], &p[1], &p[2], &p[3], &tail), 4) << a;
    for (unsigned v : p) EXPECT_LE(v, 255u) << a;

    sockaddr_in sa{};
    sa.sin_family = AF_INET;
    ASSERT_EQ(inet_pton(AF_INET, a, &sa.sin_addr), 1) << a;
    const int sock = socket(AF_INET, SOCK_DGRAM, 0);
    ASSERT_GE(sock, 0);
    EXPECT_EQ(bind(sock, reinterpret_cast<sockaddr*>(&sa), sizeof sa), 0) << a << " is not this machine's";
    close(sock);

    bool other = false;
    ifaddrs* list = nullptr;
    if (getifaddrs(&list) == 0) {
        for (ifaddrs* i = list; i; i = i->ifa_next)
            if (i->ifa_addr && i->ifa_addr->sa_family == AF_INET &&
                (ntohl(reinterpret_cast<sockaddr_in*>(i->ifa_addr)->sin_addr.s_addr) >> 24) != 127)
                other = true;
        freeifaddrs(list);
    }
    if (other) {
        EXPECT_NE(p[0], 127u) << "the loopback stands in although the machine has an address";
    }

    char small[8];
    PLAT_net_our_address(small, sizeof small);
    EXPECT_EQ(std::strlen(small), 7u) << "a short buffer is filled and ended, never left empty";
}
