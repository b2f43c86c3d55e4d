// The connection library's test peer as the client core's tests use it: one
// user "alice" (number 42) with her client key, the peer answering from the
// script a test gives, and the connection library logged on to it over
// loopback. Include it only where TestServer.h, CryptoTestSupport.h and
// parlink/parlink.h are on the include path.
#pragma once

#include "CryptoTestSupport.h"
#include "TestServer.h"
#include "parlink/parlink.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <map>
#include <memory>
#include <string>

namespace peer_test
{

// The peer's own TLS keys and the client's logon key, made in the folder.
struct Keys
{
    explicit Keys(crypto_test::TempDir& dir)
        : pki(crypto_test::MakeServerPki(dir, "tls", "server-key-pass")),
          client(crypto_test::MakeClientKey(dir, "alice", "ed25519", "client-pass-1"))
    {
    }
    crypto_test::ServerPki pki;
    crypto_test::ClientKey client;
};

// Starts the peer with the script; its settings go to server.ini in the folder.
inline std::unique_ptr<parlink_test::TestServer> StartPeer(crypto_test::TempDir& dir, const Keys& keys,
                                                           std::map<std::string, parlink_test::ScriptedAnswer> script)
{
    parlink_test::TestServerOptions options;
    options.settingsPath = dir.File("server.ini");
    dir.Write("server.ini", crypto_test::SettingsText("Mrypto32", keys.pki, keys.client));
    options.keyPassword = keys.pki.keyPassword;
    options.users["alice"] = {"client-pass-1", 42};
    options.keys[keys.client.keyIdHex] = {keys.client.publicDer, 42};
    options.script = std::move(script);
    return std::make_unique<parlink_test::TestServer>(std::move(options));
}

// Sets the connection library up from client.ini in the folder and logs
// "alice" on to the peer; on failure the library's error says why.
inline ::testing::AssertionResult ConnectTo(crypto_test::TempDir& dir, const Keys& keys,
                                            const parlink_test::TestServer& server)
{
    dir.Write("client.ini", crypto_test::SettingsText("OpenSSL_Provider", keys.pki, keys.client));
    MA_InitStructure2 init;
    std::snprintf(init.szIniPath, sizeof init.szIniPath, "%s", dir.File("client.ini").c_str());
    init.nLanguage = 1033;
    std::snprintf(init.szServerAddress, sizeof init.szServerAddress, "%s", "127.0.0.1");
    init.nServerPort = server.Port();
    std::snprintf(init.szAuthName, sizeof init.szAuthName, "%s", "GVUV_JYUHIO");
    if (MA_Init2(&init) != 1)
        return ::testing::AssertionFailure() << "MA_Init2: " << MA_GetError();
    if (MA_Connect("alice", "client-pass-1") != 1)
        return ::testing::AssertionFailure() << "MA_Connect: " << MA_GetError();
    return ::testing::AssertionSuccess();
}

} // namespace peer_test
