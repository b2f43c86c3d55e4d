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
//   wait MS                -> "wait MS": later requests wait MS milliseconds
//                             for their reply (30,000 until set)
//   quit
#include "TestClient.h"

#include "Utils/StringUtils.h"
#include "parlink/parlink.h"

#include <fstream>
#include <sstream>
#include <string>

using namespace testclient;

namespace
{

// The bound of one request's wait for its reply.
std::int32_t replyWait = 30000;

void Handle(const std::string& command, std::istringstream& words)
{
    if (command == "wait")
    {
        std::int32_t milliseconds = 0;
        if (words >> milliseconds && milliseconds > 0)
            replyWait = milliseconds;
        Say("wait " + std::to_string(replyWait));
        return;
    }
    if (command != "send" && command != "save")
        return;
    std::string path;
    if (command == "save")
        words >> path;
    std::string hex;
    std::string request;
    words >> hex;
    request = Library::Utils::HexToBytes(hex);
    if (request.empty() && !hex.empty())
    {
        Say("reply bad");
        return;
    }
    void* bytes = nullptr;
    std::int32_t size = 0;
    if (MA_SendRecv(request.data(), static_cast<std::int32_t>(request.size()), &bytes, &size, replyWait) != 1)
    {
        Say("reply none");
        return;
    }
    if (!path.empty())
    {
        std::ofstream out(path, std::ios::binary | std::ios::trunc);
        out.write(static_cast<const char*>(bytes), size);
        MA_FreeRdata(bytes);
        // The test reads the file as soon as it hears of it.
        out.close();
        Say(out ? "saved " + path : "reply none");
        return;
    }
    const std::string reply =
        Library::Utils::BytesToHex(static_cast<const unsigned char*>(bytes), static_cast<std::size_t>(size));
    MA_FreeRdata(bytes);
    Say("reply " + reply);
}
} // namespace

int main(int argc, char** argv)
{
    return Run(argc, argv, &IgnoreReceived, &IgnoreStatus, &Handle);
}
