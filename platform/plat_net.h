// plat_net.h -- UDP datagram sockets behind our own small types (IPv4 only)
//
// Addresses travel as 32-bit values in network byte order, ports as plain
// host integers; a socket is an int handle, -1 for none.
#pragma once

#include <cstdint>

// Why a socket could not be set up.
enum plat_net_error : int {
    PNET_OK = 0,
    PNET_NO_SOCKET,     // the system gave no datagram socket
    PNET_NO_OPTIONS,    // buffer sizes or address reuse refused
    PNET_PORT_TAKEN,    // the asked-for port is in use by someone else
    PNET_NO_BIND,       // binding failed for another reason
};

// Opens a datagram socket with both buffers at buf_bytes and address reuse
// on, bound to any local address at `port` (0: any free port). Returns the
// handle, or -1 with *err saying why; *bound_port gets the port in use.
int PLAT_net_open(int port, int buf_bytes, int* bound_port, plat_net_error* err);

// Sends len bytes to addr_be:port; returns the bytes sent, -1 on failure.
int PLAT_net_sendto(int sock, uint32_t addr_be, int port, const void* data, int len);

void PLAT_net_close(int sock);

// This machine's first non-loopback IPv4 address as dotted text (at most
// 15 characters and the terminator), "127.0.0.1" when it has none.
void PLAT_net_our_address(char* out, int dim);

// Dotted IPv4 text to an address; false for anything that is not exactly
// four decimal parts.
bool PLAT_net_parse_ipv4(const char* text, uint32_t* addr_be);

// The decimal port of a text: 1..65535 with nothing but digits (leading and
// trailing blanks allowed); 0 for anything else.
int PLAT_net_parse_port(const char* text);
