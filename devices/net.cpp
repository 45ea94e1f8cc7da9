// net.cpp -- labelled UDP datagrams: socket set-up, the ring of send buffers, replay commands
#include "devices/net.h"

#include "core/hl_alert.h"
#include "core/hl_mnw.h"
#include "core/io_prf.h"
#include "platform/plat_net.h"

#include <bit>
#include <cstdio>
#include <cstring>
#include <ostream>

int g_NET_inited = 0;
int my_socket = -1;
uint32_t their_address[NET_ADDRESSES];
int g_NET_port_bound = 0;
int g_NET_port_wanted = NET_PORT_US;

// Each send fills the next of these buffers in turn, so a datagram's bytes stay intact until
// NET_RING further sends have come round to its buffer again.
static unsigned char net_ring[NET_RING][NET_BUF_BYTES];
// Starting one before 0 makes the first increment in NET_send land on buffer 0; before any send,
// NET_last_datagram returns the last buffer with length 0.
static int net_ring_last = NET_RING - 1;   // the first send uses buffer 0
static int net_ring_len = 0;

namespace {

void net_fatal(const char* l1, const char* l2 = "", const char* l3 = "")
{
    __MACIBM_alert(0, l1, l2, l3, "", ALERT_FATAL, "HL_NET", __LINE__);
}

// Slot texts come from the preferences file and the text fields, so they
// are copied out with an end of our own before any use.
void slot_text(const char* src, int dim, char* out)
{
    // Exactly dim bytes are copied whether or not the source ends sooner, so out must hold dim + 1
    // bytes; a full 16-character address gets its end at out[16].
    std::memcpy(out, src, (size_t)dim);
    out[dim] = 0;
}

void open_socket()
{
    // Our address text is filled before the socket exists, so the header has it even when every
    // open below fails.
    NET_fill_our_address();

    plat_net_error err = PNET_OK;
    my_socket = PLAT_net_open(g_NET_port_wanted, NET_SOCK_BUF_BYTES, &g_NET_port_bound, &err);
    // Nothing is ever read from our port, so a port held by another program
    // (or a second copy of the game) costs nothing: send from any free one.
    if (my_socket < 0 && err == PNET_PORT_TAKEN) {
        // Port 0 lets the platform pick any free port; g_NET_port_bound then receives the one
        // actually given.
        my_socket = PLAT_net_open(0, NET_SOCK_BUF_BYTES, &g_NET_port_bound, &err);
        if (my_socket >= 0 && xer.is_open()) {
            xer << "Network: port " << g_NET_port_wanted << " is in use by another program; sending from port "
                << g_NET_port_bound << " instead.\n";
            xer.flush();
        }
    }
    if (my_socket < 0) {
        if (err == PNET_NO_SOCKET) net_fatal("Can not create socket!        ");
        else if (err == PNET_NO_OPTIONS) net_fatal("Cannot set socket buffer size!");
        else net_fatal("Could not bind socket to port!");
        return;
    }
    // The flag is set only after a socket is open, so after a failure the next NET_re_init tries
    // again.
    g_NET_inited = 1;
}

}  // namespace

void NET_defaults()
{
    net.data_rate = 20.0f;
    for (int i = 0; i < NET_ADDRESSES; i++) {
        std::snprintf(net.str_ipad_them[i], sizeof net.str_ipad_them[i], "%s", "255.255.255.0");
        std::snprintf(net.str_port_them[i], sizeof net.str_port_them[i], "%s", "49000");
    }
}

void NET_set_data_rate(float per_second) { net.data_rate = per_second; }

void NET_re_init()
{
    if (!g_NET_inited) open_socket();
    for (int i = 0; i < NET_ADDRESSES; i++) {
        // A disabled slot keeps whatever got_ip and their_address it had from an earlier call.
        if (!net.use_ip[i]) continue;
        char txt[17];
        slot_text(net.str_ipad_them[i], 16, txt);
        uint32_t a = 0;
        net.got_ip[i] = PLAT_net_parse_ipv4(txt, &a) ? 1 : 0;
        their_address[i] = net.got_ip[i] ? a : 0;
    }
}

void rev_add_range(unsigned char* from, unsigned char* to)
{
    // Only whole 4-byte words are turned, because the loop needs four bytes before `to`; an 8-byte
    // range swaps two words and a 3-byte range nothing.
    for (unsigned char* w = from; w + 4 <= to; w += 4) {
        std::swap(w[0], w[3]);
        std::swap(w[1], w[2]);
    }
}

void util_rev_data(const char* /*label*/, void* data, int data_len)
{
    // The wire is big-endian whatever the host; a big-endian host has nothing to turn.
    if constexpr (std::endian::native == std::endian::big) return;
    if (!data || data_len < 4) return;
    unsigned char* p = static_cast<unsigned char*>(data);
    // The length is rounded down to whole words: for data_len 10 the first 8 bytes are turned and
    // the last 2 are left as they are.
    rev_add_range(p, p + (data_len / 4) * 4);
}

void NET_send(const char* label, void* data, int data_len, int ip_index_to)
{
    // The slot is checked before the log reads its address.
    if (ip_index_to < 0 || ip_index_to >= NET_ADDRESSES) {
        net_fatal("Trying to send on too high an IP index!", label ? label : "");
        return;
    }
    // The label is zero-padded, so a label shorter than four characters leaves zero bytes in the
    // header.
    char lab[5] = {0, 0, 0, 0, 0};
    if (label) std::strncpy(lab, label, 4);
    char them[17], port_txt[7];
    slot_text(net.str_ipad_them[ip_index_to], 16, them);
    slot_text(net.str_port_them[ip_index_to], 6, port_txt);

    const bool track = mnw.track_net && xer.is_open();
    if (track) {
        xer << "\nAt time=" << mnw.totl_time << ", wanting to send label " << lab << " to IP " << them << " from IP "
            << net.str_ipad_us << ".\n";
        xer << "The length is " << data_len << " and net.use_ip=" << net.use_ip[ip_index_to]
            << ", net.got_ip=" << net.got_ip[ip_index_to] << ".\n";
    }

    // An unused or unresolved slot is skipped silently, after tracking has logged the attempt.
    if (!net.use_ip[ip_index_to] || !net.got_ip[ip_index_to]) return;
    // A port text that is not a port is skipped like an address that is not one.
    const int port = PLAT_net_parse_port(port_txt);
    if (port == 0) return;

    // The payload may be at most NET_BUF_BYTES - NET_HEADER_BYTES = 2779 bytes; a null buffer is
    // accepted only with length 0.
    if (data_len < 0 || data_len + NET_HEADER_BYTES > NET_BUF_BYTES || (data_len > 0 && !data)) {
        char len_txt[64];
        std::snprintf(len_txt, sizeof len_txt, "%d bytes of data", data_len);
        net_fatal("Trying to send too LARGE a buffer!", lab, len_txt);
        return;
    }
    if (!g_NET_inited) {
        char len_txt[64];
        std::snprintf(len_txt, sizeof len_txt, "%d bytes of data", data_len);
        net_fatal("Trying to send when not yet initedd!", lab, len_txt);
        return;
    }

    // The caller's buffer is turned in place and stays turned after the call, so sending the same
    // buffer twice flips it back on a little-endian host.
    util_rev_data(lab, data, data_len);

    net_ring_last = (net_ring_last + 1) % NET_RING;
    unsigned char* b = net_ring[net_ring_last];
    std::memcpy(b, lab, 4);
    b[4] = (unsigned char)ip_index_to;
    // The 16 address bytes are zeroed and at most 15 characters copied, so the address field
    // always ends with a zero byte.
    std::memset(b + 5, 0, 16);
    std::memcpy(b + 5, net.str_ipad_us, strnlen(net.str_ipad_us, 15));
    if (data_len > 0) std::memcpy(b + NET_HEADER_BYTES, data, (size_t)data_len);
    // The length includes the header: a replay command with no payload is a 21-byte datagram.
    net_ring_len = data_len + NET_HEADER_BYTES;

    const int sent = PLAT_net_sendto(my_socket, their_address[ip_index_to], port, b, net_ring_len);
    if (track) {
        // A short or negative count from the platform counts as failed; nothing is retried.
        xer << "send failed=" << (sent < net_ring_len ? 1 : 0) << " (0=not failed, 1=failed).\n\n";
        xer.flush();
    }
}

void NET_close()
{
    // Closing twice, or before any socket was opened, does nothing.
    if (!g_NET_inited) return;
    PLAT_net_close(my_socket);
    my_socket = -1;
    g_NET_inited = 0;
}

void NET_fill_our_address()
{
    PLAT_net_our_address(net.str_ipad_us, (int)sizeof net.str_ipad_us);
}

bool NET_port_ok(int slot)
{
    if (slot < 0 || slot >= NET_ADDRESSES) return false;
    char port_txt[7];
    slot_text(net.str_port_them[slot], 6, port_txt);
    return PLAT_net_parse_port(port_txt) != 0;
}

int NET_slot_problem(int slot)
{
    // The range is checked before use_ip is read; a disabled or out-of-range slot is OFF, not a
    // problem to report.
    if (slot < 0 || slot >= NET_ADDRESSES || !net.use_ip[slot]) return NET_SLOT_OFF;
    char txt[17];
    slot_text(net.str_ipad_them[slot], 16, txt);
    uint32_t a = 0;
    if (!PLAT_net_parse_ipv4(txt, &a)) return NET_SLOT_BAD_ADDRESS;
    if (!NET_port_ok(slot)) return NET_SLOT_BAD_PORT;
    return NET_SLOT_SENDS;
}

int NET_report_unusable()
{
    // What was last said of each slot: its address and port as they stood.
    static char told[NET_ADDRESSES][24];
    int bad = 0;
    for (int s = 0; s < NET_ADDRESSES; s++) {
        const int why = NET_slot_problem(s);
        if (why == NET_SLOT_SENDS || why == NET_SLOT_OFF) {
            told[s][0] = 0;
            continue;
        }
        bad++;
        char addr[17], port[7], now[24];
        slot_text(net.str_ipad_them[s], 16, addr);
        slot_text(net.str_port_them[s], 6, port);
        std::snprintf(now, sizeof now, "%s:%s", addr, port);
        // A slot already reported with the same text is still counted in the answer, only not
        // logged again.
        if (std::strcmp(now, told[s]) == 0) continue;
        // The text is recorded before the log is checked, so a slot found while the log is closed
        // is not reported later unless its address or port changes.
        std::memcpy(told[s], now, sizeof now);
        if (!xer.is_open()) continue;
        if (why == NET_SLOT_BAD_ADDRESS)
            xer << "Network: slot " << s << " is set to send, but \"" << addr
                << "\" is not an IPv4 address (four numbers 0 to 255, such as 192.168.1.20); nothing is sent there.\n";
        else
            xer << "Network: slot " << s << " is set to send, but its port \"" << port
                << "\" is not a port number from 1 to 65535; nothing is sent there.\n";
    }
    if (xer.is_open()) xer.flush();
    return bad;
}

const unsigned char* NET_last_datagram(int* len)
{
    if (len) *len = net_ring_len;
    return net_ring[net_ring_last];
}

const char* NET_replay_label(int control)
{
    static const char* const labels[] = {"R_FR", "R_RR", "R_SR", "STOP", "R_SF", "R_RF", "R_FF"};
    // Controls 2 to 8 index the table from 0: control 5 gives labels[3], "STOP".
    if (control < 2 || control > 8) return nullptr;
    return labels[control - 2];
}

void NET_send_replay(int control)
{
    const char* lab = NET_replay_label(control);
    // A null buffer with length 0 passes NET_send's size check, so only the 21-byte header is
    // sent.
    if (lab) NET_send(lab, nullptr, 0, NET_SLOT_REPLAY);
}
