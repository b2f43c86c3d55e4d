// The listener of one server instance (one [Instances] record, one port).
//
// The server core creates it, hands it its settings with Configure() and
// calls init(), which opens the listening socket on all local addresses of
// the port. This build listens only: connections are not yet accepted or
// served. network_stop() (also run by the destructor) closes the socket.
//
// Threads: the server core creates, configures, starts and destroys a
// listener from its own threads under its own lock; the accessors may be
// called from any thread while the listener lives.
#pragma once

#include <atomic>
#include <cstdint>
#include <string>

class CHestorwin;

// What the server core hands every listener before init().
struct TcpServerSettings
{
    CHestorwin* owner = nullptr;
    std::string eventsLogFile;
    std::string errorsLogFile;
    // [DB] ConcurrentLinks of the instance (the request pool's size).
    int poolSize = 2;
    // [General] Compress.
    int compress = 1;
    // Largest amount handed to one send call, bytes ([General] SNDBUF * 1024).
    int sendChunk = 65536;
    // [General] InactiveUserDisconnectTimeout, seconds.
    unsigned inactivityLimit = 0;
    // [General] DisconnectWhenSessionLock.
    bool disconnectOnSessionEvents = true;
    // [connect] SNDBUF of the instance file; negative leaves the system's value.
    int socketSendBuffer = -1;
};

class TcpServer
{
public:
    TcpServer() = default;
    ~TcpServer();
    TcpServer(const TcpServer&) = delete;
    TcpServer& operator=(const TcpServer&) = delete;

    void Configure(const TcpServerSettings& settings) { m_settings = settings; }
    const TcpServerSettings& GetSettings() const { return m_settings; }

    // Stores the instance's name, credentials and keep-alive interval and
    // starts listening on the port (decimal text). False when the port is
    // not a number from 1 to 65535 or the socket cannot listen.
    bool init(const std::string& port, const std::string& serverName, const std::string& serverPassword,
              const std::string& thirdCredential, int keepAliveSeconds);
    // Closes the listening socket. Always true.
    bool network_stop();

    std::uint16_t GetPort() const { return m_port; }
    const std::string& GetServerName() const { return m_serverName; }
    int GetKeepAliveInterval() const { return m_keepAlive; }
    bool IsListening() const { return m_listening.load(); }

private:
    TcpServerSettings m_settings;
    std::uint16_t m_port = 0;
    std::string m_serverName;
    std::string m_serverPassword;
    std::string m_thirdCredential;
    int m_keepAlive = 0;
    int m_socket = -1;
    std::atomic<bool> m_listening{false};
};
