// The server's own service functions of the target "SERVICE_BASENAME" that
// live in this library: the file update service ("GET_FILES_VERSION",
// "GET_FILE_CONTENT") and the connection statistics
// ("STAT_WRITE_INFO_CONNECT"). "CHECK_USER_BLOCK_STATUS" and every other
// function are the server core's.
//
// The server core's routing calls RunServiceFunction on the request thread
// of the connection's port, with the request's function (exact case) and
// its data alert; on true, errorFlag is the reply's error flag and data is
// the reply's data. Any number of request threads may call it at once.
#pragma once

#include "Alert.h"
#include "ConnectionStats.h"

#include <string>

namespace hestor
{
namespace services
{

// The facts of the requesting connection.
struct ServiceContext
{
    int userId = 0;
    // The instance's listening port.
    int port = 0;
    // The server's settings file (its folder is the program folder).
    std::string settingsPath;
    // What the statistics request needs of the listener.
    StatisticsHooks statistics;
};

// True when function is one of this library's service functions; it has
// then run, data holds the reply's data and errorFlag the reply's error
// flag (0 success, 1 failure). False, with data and errorFlag untouched,
// for any other function. Reading faults of the request data throw
// CAlertException.
bool RunServiceFunction(const std::string& function, const ServiceContext& context, CAlert& data, int& errorFlag);

} // namespace services
} // namespace hestor
