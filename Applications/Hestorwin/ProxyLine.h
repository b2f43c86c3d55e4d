// The proxy line of version 1 that a trusted proxy sends in front of the
// first frame of a connection it forwards:
//
//   PROXY TCP4 <client address> <proxy address> <client port> <proxy port>\r\n
//
// at most 107 bytes with its CR LF, the addresses dotted IPv4, the ports
// decimal (at most five digits, at most 65535). The reader is a plain
// function of the bytes received so far, so that its answer does not depend
// on how the bytes were cut into reads: a line whose end has not come yet is
// incomplete while it may still fit, and refused once it cannot.
#pragma once

#include <cstddef>
#include <string>

namespace hestor
{
// The longest proxy line of version 1 the protocol allows, CR LF included.
constexpr std::size_t kMaxProxyLine = 107;

struct ProxyLine
{
    std::string clientAddress;
    int clientPort = 0;
    std::string proxyAddress;
    int proxyPort = 0;
    // The bytes the line takes, its CR LF included.
    std::size_t length = 0;
};

enum class ProxyLineStatus
{
    Incomplete, // no CR LF yet within the bytes a line may take
    Refused,    // not a proxy line the server takes; text holds what to log
    Read,       // line holds the line
};

// Reads the proxy line at the start of bytes (size of them; the caller has
// seen that they begin with "PROXY"). Reads nothing beyond size.
ProxyLineStatus ReadProxyLine(const char* bytes, std::size_t size, ProxyLine& line, std::string& text);
} // namespace hestor
