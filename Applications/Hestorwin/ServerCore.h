// The narrow interface between a listener (TcpServer) and the server core
// (CHestorwin). The core implements ServerCore and hands it to every
// listener it makes; for each request the listener hands the core the
// RequestConnection the request came on. Neither side includes the other's
// header: the listener knows the core only through this one.
//
// Threads: every call may come from any listener thread (the one running
// the socket event of a handshake or a close, the request pool threads for
// requests) of any port at once; the implementations take their own locks. A listener calls the core
// without holding its instance lock, except where a call says otherwise.
#pragma once

#include "Alert.h"
#include "Domain/ChangeNotification.h"
#include "Win32Linux.h"

#include <string>

class ConnectedUser;

namespace hestor
{

// The connection a request came on, as the core sees it while it routes the
// request. Valid for the duration of ServerCore::Process only.
class RequestConnection
{
public:
    virtual ~RequestConnection() = default;

    virtual int UserId() const = 0;
    virtual int Port() const = 0;
    // The peer's address (the client's, behind a trusted proxy).
    virtual const std::string& Address() const = 0;

    // "INACTIVE_PERIOD": the inactivity check of the connection (the
    // server's settings decide whether it closes).
    virtual void CheckInactivePeriod(int seconds, int event) = 0;
    // "2FA": one command of the two-factor log-on; rewrites data into the
    // reply data. Throws std::runtime_error as the two-factor service does.
    virtual void ProcessTwoFactor(CAlert& data) = 0;
    // The main database module refused the log-on in its "Init": no later
    // request of the connection reaches a module.
    virtual void RefuseLogOn() = 0;
    // For the statistics of "SERVICE_BASENAME": the connect time, and the
    // hand-over of the connection's statistics keeper.
    virtual bool GetConnectTime(SYSTEMTIME& connectTime) = 0;
    virtual bool TakeConnectedUserData(ConnectedUser&& data) = 0;
};

// What a listener asks of the server core.
class ServerCore
{
public:
    virtual ~ServerCore() = default;

    // Routes one request (the envelope {target, function, request number,
    // data}) by its upper-cased target to the server's own services or to a
    // module and rewrites the alert into the reply. changes receives the
    // module's change notifications. True when the request ended in a fatal
    // exception.
    virtual bool Process(CAlert& request, RequestConnection& connection, ChangeNotificationSet& changes) = 0;
    // Every module's Reset for a user whose connection closed.
    virtual void CloseConnection(int userId, int port, const std::string& address) = 0;

    // Handshake questions of the port's connections, answered by the main
    // database module; they run under the listener's event lock.
    // Key retrieval of provider 1: the 8 key-id bytes to the user, the
    // secret flag, the key's strength and the client's key.
    virtual bool RetrieveKey(const unsigned char* keyId, int& userId, int& secret, int& bits, std::string& key,
                             int port) = 0;
    // Log-on validation of the other providers.
    virtual bool ValidateUserLoginInfo(int port, int kind, char* login, const char* password, int extra,
                                       int& userId) = 0;

    // The two-factor questions; false (nothing) when the main database
    // module does not offer the hook.
    virtual bool OffersUser2FASettings() const = 0;
    virtual bool GetUser2FASettings(int userId, int port, CAlert& data) = 0;
    virtual void SetUserBlockStatus(int userId, int port, int seconds) = 0;
    virtual bool SendSMSMessage(int userId, int port, CAlert& data) = 0;
};

} // namespace hestor
