// The connection library's test peer standing in for the server, and the
// test program logged on to it: the peer's and the client's keys are made in
// a folder of the test's own at the first Connect and kept for the next;
// Close takes the connection library down before the peer goes, so that a
// test can connect again to a peer on another script.
#pragma once

#include "PeerTestSupport.h"

#include <gtest/gtest.h>

#include <map>
#include <memory>
#include <string>

namespace korrin_test
{
class ScriptedPeer
{
public:
    explicit ScriptedPeer(const char* folder) : m_dir(folder) {}

    ::testing::AssertionResult Connect(std::map<std::string, parlink_test::ScriptedAnswer> script)
    {
        if (!m_keys)
            m_keys = std::make_unique<peer_test::Keys>(m_dir);
        m_server = peer_test::StartPeer(m_dir, *m_keys, std::move(script));
        return peer_test::ConnectTo(m_dir, *m_keys, *m_server);
    }

    void Close()
    {
        MA_Destroy();
        StopServer();
    }

    // The peer gone while the library still counts as logged on, as when
    // the server is lost.
    void StopServer() { m_server.reset(); }

    parlink_test::TestServer* Server() const { return m_server.get(); }

private:
    crypto_test::TempDir m_dir;
    std::unique_ptr<peer_test::Keys> m_keys;
    std::unique_ptr<parlink_test::TestServer> m_server;
};
} // namespace korrin_test
