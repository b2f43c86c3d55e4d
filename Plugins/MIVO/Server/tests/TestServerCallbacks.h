// The server's callbacks for modules, as the module's tests offer them: the
// test program exports them under their names, so the real module file
// finds them as it finds the server's. A test says which users count as
// connected and reads back what the module sent.
#pragma once

#include "Domain/ChangeNotification.h"
#include "Win32Linux.h"

#include <string>
#include <vector>

namespace testserver
{
// A connection of a user on a port (connect time in local time).
void Connect(int port, int user, const std::string& address);
// Forgets every connection and everything recorded.
void Clear();
// The answer of the disconnect callback.
void SetDisconnectResult(bool result);

struct Notice
{
    int port = 0;
    int action = 0;
    std::string table;
    int key = 0;
    // The connected-user record's fields as the notice carries them.
    int state = 0;
    std::string address;
    std::string library;
};
std::vector<Notice> Notices();
// The alerts sent to one user (G_SendClientNotify), as their bytes.
struct UserAlert
{
    int port = 0;
    int user = 0;
    std::vector<unsigned char> bytes;
};
std::vector<UserAlert> UserAlerts();
// The sends to one user answer failure from the n-th on (counted from 1
// after Clear; 0: never).
void FailUserAlertsFrom(int n);
// (port, user, reason) of every disconnection asked for.
std::vector<std::vector<int>> Disconnections();
} // namespace testserver
