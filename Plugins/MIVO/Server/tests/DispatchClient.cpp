// A client process of the dispatch tests: one connection through the client
// connection library, driven line by line from standard input. Requests
// travel as the bytes of their alert in hex, so that the test builds and
// reads every field itself.
//
// Arguments: SETTINGS ADDRESS PORT
// Commands:
//   connect USER PASSWORD  -> "connect R <error>"
//   send HEX               -> "reply HEX" (the whole reply alert) or "reply none"
//   save PATH HEX          -> the reply alert's bytes written to PATH, then
//                             "saved PATH" (or "reply none")
//   quit
#include "TestClient.h"

#include "parlink/parlink.h"

#include <fstream>
#include <sstream>
#include <string>

using namespace testclient;

namespace
{
std::string ToHex(const unsigned char* bytes, std::size_t size)
{
    static const char digits[] = "0123456789ABCDEF";
    std::string text;
    text.reserve(size * 2);
    for (std::size_t i = 0; i < size; ++i)
    {
        text.push_back(digits[bytes[i] >> 4]);
        text.push_back(digits[bytes[i] & 0x0F]);
    }
    return text;
}

bool FromHex(const std::string& text, std::string& bytes)
{
    if (text.size() % 2 != 0)
        return false;
    auto value = [](char c) -> int {
        if (c >= '0' && c <= '9')
            return c - '0';
        if (c >= 'A' && c <= 'F')
            return c - 'A' + 10;
        if (c >= 'a' && c <= 'f')
            return c - 'a' + 10;
        return -1;
    };
    bytes.clear();
    for (std::size_t i = 0; i < text.size(); i += 2)
    {
        const int high = value(text[i]);
        const int low = value(text[i + 1]);
        if (high < 0 || low < 0)
            return false;
        bytes.push_back(static_cast<char>(high << 4 | low));
    }
    return true;
}
void Handle(const std::string& command, std::istringstream& words)
{
    if (command != "send" && command != "save")
        return;
    std::string path;
    if (command == "save")
        words >> path;
    std::string hex;
    std::string request;
    words >> hex;
    if (!FromHex(hex, request))
    {
        Say("reply bad");
        return;
    }
    void* bytes = nullptr;
    std::int32_t size = 0;
    if (MA_SendRecv(request.data(), static_cast<std::int32_t>(request.size()), &bytes, &size, 30000) != 1)
    {
        Say("reply none");
        return;
    }
    if (!path.empty())
    {
        std::ofstream out(path, std::ios::binary | std::ios::trunc);
        out.write(static_cast<const char*>(bytes), size);
        MA_FreeRdata(bytes);
        Say(out ? "saved " + path : "reply none");
        return;
    }
    const std::string reply = ToHex(static_cast<const unsigned char*>(bytes), static_cast<std::size_t>(size));
    MA_FreeRdata(bytes);
    Say("reply " + reply);
}
} // namespace

int main(int argc, char** argv)
{
    return Run(argc, argv, &IgnoreReceived, &IgnoreStatus, &Handle);
}
