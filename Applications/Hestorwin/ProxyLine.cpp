#include "ProxyLine.h"

#include <arpa/inet.h>

#include <algorithm>
#include <sstream>
#include <vector>

namespace hestor
{
namespace
{
bool IsDottedIPv4(const std::string& text)
{
    in_addr address{};
    return ::inet_pton(AF_INET, text.c_str(), &address) == 1;
}

bool IsPortText(const std::string& text)
{
    if (text.empty() || text.size() > 5 ||
        !std::all_of(text.begin(), text.end(), [](char c) { return c >= '0' && c <= '9'; }))
        return false;
    return std::stoi(text) <= 65535;
}
} // namespace

ProxyLineStatus ReadProxyLine(const char* bytes, std::size_t size, ProxyLine& line, std::string& text)
{
    // The CR LF is looked for only where a line may have it: a longer line
    // is refused whether its end came in the same read or in a later one.
    const std::size_t window = std::min(size, kMaxProxyLine);
    const char* end = nullptr;
    for (std::size_t i = 0; i + 1 < window; ++i)
        if (bytes[i] == '\r' && bytes[i + 1] == '\n')
        {
            end = bytes + i;
            break;
        }
    if (end == nullptr)
    {
        if (size < kMaxProxyLine)
            return ProxyLineStatus::Incomplete;
        text.assign(bytes, kMaxProxyLine);
        return ProxyLineStatus::Refused;
    }
    text.assign(bytes, end);

    std::vector<std::string> parts;
    std::istringstream stream(text);
    for (std::string part; stream >> part;)
        parts.push_back(part);
    if (parts.size() != 6 || parts[1] != "TCP4" || !IsDottedIPv4(parts[2]) || !IsDottedIPv4(parts[3]) ||
        !IsPortText(parts[4]) || !IsPortText(parts[5]))
        return ProxyLineStatus::Refused;
    line.clientAddress = parts[2];
    line.clientPort = std::stoi(parts[4]);
    line.proxyAddress = parts[3];
    line.proxyPort = std::stoi(parts[5]);
    line.length = text.size() + 2;
    return ProxyLineStatus::Read;
}
} // namespace hestor
