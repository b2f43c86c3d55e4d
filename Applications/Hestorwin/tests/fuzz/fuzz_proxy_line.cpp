// The proxy line comes from the network, from a peer that merely claims to
// be a proxy until its address is checked. Whatever the bytes, the reader
// reads none beyond those it was given, takes only lines the protocol
// allows, and gives the same answer however the bytes were cut into reads:
// every shorter start of the input is either still incomplete or answered
// as the whole input is.
#include "ProxyLine.h"

#include <arpa/inet.h>

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <string>

namespace
{
void Check(bool condition)
{
    if (!condition)
        std::abort();
}

bool IsDottedIPv4(const std::string& text)
{
    in_addr address{};
    return ::inet_pton(AF_INET, text.c_str(), &address) == 1;
}

// The answer on exactly the first size bytes, in a block of that size, so
// that a read past them is caught.
hestor::ProxyLineStatus Read(const std::uint8_t* data, std::size_t size, hestor::ProxyLine& line)
{
    const std::unique_ptr<char[]> bytes(new char[size == 0 ? 1 : size]);
    if (size != 0)
        std::memcpy(bytes.get(), data, size);
    std::string text;
    return hestor::ReadProxyLine(bytes.get(), size, line, text);
}
} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    // The server hands the reader only bytes that begin with the word.
    std::string input = "PROXY";
    input.append(reinterpret_cast<const char*>(data), size);
    const auto* bytes = reinterpret_cast<const std::uint8_t*>(input.data());

    hestor::ProxyLine whole;
    const hestor::ProxyLineStatus answer = Read(bytes, input.size(), whole);
    if (answer == hestor::ProxyLineStatus::Incomplete)
        Check(input.size() < hestor::kMaxProxyLine && input.find("\r\n") == std::string::npos);
    if (answer == hestor::ProxyLineStatus::Read)
    {
        Check(whole.length >= 2 && whole.length <= hestor::kMaxProxyLine && whole.length <= input.size());
        Check(input.compare(whole.length - 2, 2, "\r\n") == 0);
        Check(input.find("\r\n") == whole.length - 2);
        Check(IsDottedIPv4(whole.clientAddress) && IsDottedIPv4(whole.proxyAddress));
        Check(whole.clientPort >= 0 && whole.clientPort <= 65535 && whole.proxyPort >= 0 && whole.proxyPort <= 65535);
        const std::string line = input.substr(0, whole.length - 2);
        Check(line.find(whole.clientAddress) != std::string::npos &&
              line.find(whole.proxyAddress) != std::string::npos);
    }
    for (std::size_t cut = 5; cut < input.size() && cut <= hestor::kMaxProxyLine; ++cut)
    {
        hestor::ProxyLine part;
        const hestor::ProxyLineStatus early = Read(bytes, cut, part);
        if (early == hestor::ProxyLineStatus::Incomplete)
            continue;
        Check(early == answer);
        if (early == hestor::ProxyLineStatus::Read)
            Check(part.length == whole.length && part.clientAddress == whole.clientAddress &&
                  part.clientPort == whole.clientPort && part.proxyAddress == whole.proxyAddress &&
                  part.proxyPort == whole.proxyPort);
    }
    return 0;
}
