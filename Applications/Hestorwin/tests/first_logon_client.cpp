// A client of the project's own for the first log-on that scripts/run.sh
// prepares: logs on to 127.0.0.1:PORT as the first administrator, once with
// the password over TLS ("OpenSSL_Provider") and once with the key
// ("Mrypto32"), both as the run folder's client settings name them.
//
//   first_logon_client PORT CLIENT_SETTINGS LOGIN PASSWORD_FILE
//
// The password is read from its file, never from the command line. Prints
// one line per log-on, "<provider>: established" or "<provider>: failed
// (<result>) <why>", and exits 0 when both were established.
#include "TestClient.h"

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <string>

int main(int argc, char** argv)
{
    if (argc != 5)
    {
        std::fprintf(stderr, "usage: first_logon_client PORT CLIENT_SETTINGS LOGIN PASSWORD_FILE\n");
        return 2;
    }
    const int port = std::atoi(argv[1]);
    std::string password;
    {
        std::ifstream in(argv[4]);
        std::getline(in, password);
    }
    if (password.empty())
    {
        std::fprintf(stderr, "no password in %s\n", argv[4]);
        return 2;
    }

    const struct
    {
        const char* name;
        int provider;
    } ways[] = {{"OpenSSL_Provider", 14}, {"Mrypto32", 1}};
    int failures = 0;
    for (const auto& way : ways)
    {
        hestor_test::TestClient::Options options;
        options.provider = way.provider;
        options.settingsPath = argv[2];
        options.user = argv[3];
        options.password = password;
        int result = -1;
        std::string why;
        try
        {
            hestor_test::TestClient client(port, options);
            result = client.Handshake(std::chrono::seconds(30));
            why = client.Error();
        }
        catch (const std::exception& e)
        {
            why = e.what();
        }
        if (result == 0)
            std::printf("%s: established\n", way.name);
        else
        {
            std::printf("%s: failed (%d) %s\n", way.name, result, why.c_str());
            ++failures;
        }
    }
    return failures == 0 ? 0 : 1;
}
