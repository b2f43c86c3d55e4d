// The test server as a program of its own, so that a test can kill it.
// Arguments: --settings FILE --key-password TEXT --port N
//            --user NAME:PASSWORD:ID (repeatable)
// Prints "PORT n" once it listens and "HELD n" whenever it holds another
// request; then serves until it is killed or its standard input closes.
#include "TestServer.h"

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

int main(int argc, char** argv)
{
    parlink_test::TestServerOptions options;
    options.providers = {1, 14};
    for (int i = 1; i + 1 < argc; i += 2)
    {
        std::string name = argv[i];
        std::string value = argv[i + 1];
        if (name == "--settings")
            options.settingsPath = value;
        else if (name == "--key-password")
            options.keyPassword = value;
        else if (name == "--port")
            options.port = static_cast<std::uint16_t>(std::atoi(value.c_str()));
        else if (name == "--user")
        {
            std::size_t first = value.find(':');
            std::size_t last = value.rfind(':');
            if (first == std::string::npos || first == last)
                return 2;
            options.users[value.substr(0, first)] = {value.substr(first + 1, last - first - 1),
                                                     std::atoi(value.c_str() + last + 1)};
        }
    }
    options.onHeld = [](int held)
    {
        std::printf("HELD %d\n", held);
        std::fflush(stdout);
    };
    try
    {
        parlink_test::TestServer server(options);
        std::printf("PORT %u\n", static_cast<unsigned>(server.Port()));
        std::fflush(stdout);
        char line[256];
        while (std::fgets(line, sizeof line, stdin) != nullptr)
        {
        }
    }
    catch (const std::exception& e)
    {
        std::fprintf(stderr, "%s\n", e.what());
        return 1;
    }
    return 0;
}
