// net.h -- labelled UDP datagrams to the 40 destination slots of the network settings
//
// The network is an output only: the data output streams "DATA" to slot 19
// and the replay controls send their commands to slot 17. Module state lives
// for the whole run; NET_close releases the socket at shutdown.
#pragma once

#include <cstdint>

#include "core/io_prf.h"

constexpr int NET_HEADER_BYTES = 21;      // label 4, slot 1, our address text 16
constexpr int NET_BUF_BYTES = 2800;       // a whole datagram, header included
constexpr int NET_RING = 100;             // send buffers kept intact, oldest reused first
constexpr int NET_PORT_US = 49000;        // the port we ask for; any free one when it is taken
constexpr int NET_SOCK_BUF_BYTES = 280000;

// The slot roles (NET_SLOT_*) are kept with the settings record in core/io_prf.h.

extern int g_NET_inited;
extern int my_socket;
extern uint32_t their_address[40];       // network byte order
extern int g_NET_port_bound;             // the local port the socket got
extern int g_NET_port_wanted;            // NET_PORT_US; tests move it off the shared port

// Sets the socket up on the first call; on every call re-reads which slots
// hold a usable address (net.got_ip).
void NET_re_init();
// The addresses and the datagram rate (net.str_ipad_them, str_port_them,
// data_rate) start here, before the general preferences; the data output
// window sets the rate through NET_set_data_rate.
void NET_defaults();
void NET_set_data_rate(float per_second);

// Sends one datagram: label (4 characters), slot index, our address text,
// then data_len bytes of payload, each whole 4-byte word turned big-endian
// in the caller's buffer first. Disabled or unresolved slots are skipped.
void NET_send(const char* label, void* data, int data_len, int ip_index_to);

void NET_close();

// Fills net.str_ipad_us (the settings page shows it before any socket is up).
void NET_fill_our_address();
// Whether a slot's port text is a usable port.
bool NET_port_ok(int slot);

// What keeps an enabled slot from sending, whatever state the socket is in.
enum { NET_SLOT_SENDS = 0, NET_SLOT_OFF, NET_SLOT_BAD_ADDRESS, NET_SLOT_BAD_PORT };
int NET_slot_problem(int slot);
// One line in the error log for each enabled slot that cannot send, naming
// its address and port; a slot already reported as it stands is not
// reported again. Answers the number of such slots.
int NET_report_unusable();

// The byte-order change of a payload, in place.
void util_rev_data(const char* label, void* data, int data_len);
void rev_add_range(unsigned char* from, unsigned char* to);

// The last datagram built (its bytes, and its length): for the tracking log
// and the tests.
const unsigned char* NET_last_datagram(int* len);

// Replay controls 2..8 of the overlay: "R_FR", "R_RR", "R_SR", "STOP",
// "R_SF", "R_RF", "R_FF". Returns the label, or nullptr for another number.
const char* NET_replay_label(int control);
// Sends the command of a replay control to slot 17.
void NET_send_replay(int control);
