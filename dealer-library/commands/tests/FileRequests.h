// The requests over a firm's library file as the module reads them, for the
// tests that call its file functions in process and those that send them
// to a server.
#pragma once

#include "Alert.h"

#include <string>

namespace tessarytest
{
// A "GetDLFile" / "SaveDLFile" request: named fields.
inline CAlert Named(const std::string& firm, const std::string& flag = std::string(), int value = 0,
                    const std::string* data = nullptr)
{
    CAlert request;
    CAlert name;
    name << std::string("FIRM") << firm;
    request << name;
    if (!flag.empty())
    {
        CAlert field;
        field << flag << value;
        request << field;
    }
    if (data != nullptr)
    {
        CAlert field;
        field << std::string("DATA") << *data;
        request << field;
    }
    return request;
}
} // namespace tessarytest
