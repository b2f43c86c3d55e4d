// The log-on: the dialog a person fills (server, port, user, password or a
// key file) and the connection through libparlink.so it opens.
#pragma once

#include <string>

#include "Settings.h"
#include "windows.h"

namespace tarvel
{

struct LogOnData
{
    std::string server;
    int port = 0;
    std::string user;
    std::string password;
    std::string keyFile;
};

// Runs the log-on dialog over owner, filled from data; IDOK with data
// holding what the person entered (checked: a server, a port 1-65535, and
// a user or a key file), IDCANCEL when the person gave up.
INT_PTR RunLogOnDialog(HWND owner, LogOnData& data);

// The connection library's callbacks: both run on its connection thread.
struct ConnectionCallbacks
{
    void (*received)(void* data, std::int32_t size) = nullptr;
    void (*status)(std::int32_t status) = nullptr;
};

// Opens the connection with the log-on's server, port, user and password
// (a key file goes to the security provider as the authentication name).
// False with the connection library's error text in error when it failed.
bool Connect(const Settings& settings, const LogOnData& data, const ConnectionCallbacks& callbacks, std::string& error);
void Disconnect();

// The log-on as the program runs it: the dialog, then the connection; a
// failed connection shows the connection library's text in a message box
// and the dialog again (the password emptied). True once connected, false
// when the person cancelled.
bool LogOnAndConnect(HWND owner, const Settings& settings, LogOnData& data, const ConnectionCallbacks& callbacks);

} // namespace tarvel
