// One test peer for a whole test suite: started and logged on to once, from
// SetUpTestSuite, with the scripted answers the suite gives, and ended from
// TearDownTestSuite. Include it only where PeerTestSupport.h may go.
#pragma once

#include "PeerTestSupport.h"

#include <map>
#include <memory>
#include <string>

namespace peer_test
{
struct SuitePeer
{
    // The folder's files the suite reads (beside the peer's own) are written
    // by `prepare` before the log-on.
    template <class Prepare>
    void Start(const char* folder, std::map<std::string, parlink_test::ScriptedAnswer> script, Prepare prepare)
    {
        dir = std::make_unique<crypto_test::TempDir>(folder);
        const Keys keys(*dir);
        server = StartPeer(*dir, keys, std::move(script));
        prepare(*dir);
        connected = static_cast<bool>(ConnectTo(*dir, keys, *server));
    }
    void Start(const char* folder, std::map<std::string, parlink_test::ScriptedAnswer> script)
    {
        Start(folder, std::move(script), [](crypto_test::TempDir&) {});
    }
    void Stop()
    {
        MA_Destroy();
        server.reset();
        dir.reset();
    }

    std::unique_ptr<crypto_test::TempDir> dir;
    std::unique_ptr<parlink_test::TestServer> server;
    bool connected = false;
};
} // namespace peer_test
