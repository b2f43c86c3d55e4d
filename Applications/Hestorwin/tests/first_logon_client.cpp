// A client of the project's own for the first log-on that scripts/run.sh
// prepares: logs on to 127.0.0.1:PORT as the first administrator, once with
// the password over TLS ("OpenSSL_Provider") and once with the key
// ("Mrypto32"), both as the run folder's client settings name them.
//
//   first_logon_client PORT CLIENT_SETTINGS LOGIN PASSWORD_FILE
//
// The password is read from its file, never from the command line. Prints
// one line per log-on, "<provider>: established" or "<provider>: failed
// (<result>) <why>". Over the password log-on it then tries the example firm
// library as a new administrator would: lists the libraries, fetches FIRM1
// for editing, stores it back with one client template more and fetches it
// again; it prints "dealer library: stored" or "dealer library: failed
// <why>". Exits 0 when all of it succeeded.
#include "TestClient.h"

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <optional>
#include <string>
#include <thread>

namespace
{
// One request to the dealer-library module; the reply's data, or nothing.
std::optional<CAlert> Ask(hestor_test::TestClient& client, const std::string& function, CAlert data, int& number,
                          int& errorFlag)
{
    data.set_begin();
    if (!client.Request("TESSARY", function, ++number, data))
        return std::nullopt;
    auto reply = client.ReadReply(number);
    if (!reply)
        return std::nullopt;
    std::string target;
    std::string name;
    int replyNumber = 0;
    CAlert answer;
    reply->alert >> target >> name >> replyNumber >> errorFlag >> answer;
    return answer;
}

CAlert Named(const std::string& key, const std::string& text)
{
    CAlert field;
    field << key << text;
    return field;
}

CAlert Named(const std::string& key, int value)
{
    CAlert field;
    field << key << value;
    return field;
}

// Fetches FIRM1 (for editing unless readOnly): the read-only flag and text.
bool Fetch(hestor_test::TestClient& client, int& number, int readOnly, int& flag, std::string& text)
{
    CAlert request;
    request << Named("FIRM", "FIRM1") << Named("READONLY", readOnly);
    int error = -1;
    auto reply = Ask(client, "GetDLFile", std::move(request), number, error);
    if (!reply || error != 0)
        return false;
    std::string name;
    *reply >> flag >> name >> text;
    return true;
}

// The example library's round trip; empty when it went through, else why.
std::string TryDealerLibrary(hestor_test::TestClient& client)
{
    int number = 100;
    int error = -1;
    CAlert modules;
    CAlert module;
    module << std::string("MDealerAPI") << std::string("1.0.0") << std::string("1.0.0.0");
    modules << module;
    CAlert init;
    init << std::string("1.0.0") << 1033 << modules;
    auto reply = Ask(client, "Init", std::move(init), number, error);
    if (!reply || error != 0)
        return "Init was refused";
    reply = Ask(client, "GetDLList", CAlert(), number, error);
    bool listed = false;
    while (reply && reply->get_fields_count() > 0)
    {
        std::string name;
        *reply >> name;
        listed = listed || name == "FIRM1";
    }
    if (!listed)
        return "FIRM1 is not listed";
    int flag = -1;
    std::string text;
    if (!Fetch(client, number, 0, flag, text) || flag != 0)
        return "FIRM1 could not be fetched for editing";
    CAlert save;
    save << Named("FIRM", "FIRM1") << Named("DATA", text + "[clTRIED_Client_Template]\r\nClients=CLIENT2\r\n");
    reply = Ask(client, "SaveDLFile", std::move(save), number, error);
    int result = -1;
    if (reply && error == 0)
        *reply >> result;
    if (result != 0)
        return "FIRM1 was not stored (" + std::to_string(result) + ")";
    if (!Fetch(client, number, 1, flag, text) || text.find("[clTRIED_Client_Template]") == std::string::npos)
        return "the stored library does not hold the change";
    return std::string();
}
} // namespace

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
        std::string library = "not tried";
        // Both ways log the same user on, one after the other: the server
        // refuses the second while it has not yet seen the first one's
        // connection end, so that refusal is asked again for a while.
        const auto patience = std::chrono::steady_clock::now() + std::chrono::seconds(15);
        for (;;)
        {
            try
            {
                hestor_test::TestClient client(port, options);
                result = client.Handshake(std::chrono::seconds(30));
                why = client.Error();
                if (result == 0 && way.provider == 14)
                    library = TryDealerLibrary(client);
            }
            catch (const std::exception& e)
            {
                why = e.what();
            }
            if (result != Wire::HandshakeAlreadyConnected || std::chrono::steady_clock::now() >= patience)
                break;
            std::this_thread::sleep_for(std::chrono::milliseconds(100));
        }
        if (way.provider == 14)
        {
            if (library.empty())
                std::printf("dealer library: stored\n");
            else
            {
                std::printf("dealer library: failed %s\n", library.c_str());
                ++failures;
            }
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
