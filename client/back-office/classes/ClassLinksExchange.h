// One waited-for request on the class links table, which the class catalog
// (the links of a class) and the class panel (the links it saves) both make.
// Window thread only.
#pragma once

#include "Alert.h"

#include <functional>

class CGlobalInfo;

namespace korrin::classes
{
// Sends function with data on the links table of the main database and
// waits; the body of the reply the server accepted goes to read. False
// without the plug-in, when the send failed or the server refused (the
// plug-in's check shows why), or when the reply is shorter than read takes.
bool ExchangeLinks(CGlobalInfo* globalInfo, const char* function, const CAlert& data,
                   const std::function<void(CAlert& body)>& read);
} // namespace korrin::classes
