// What the firms server tests' hestor keeps of the firm order: the port's
// list in its settings file (FIRMSCAT_INSTANCE).
#pragma once

#include "ServerTestSupport.h"

#include <fstream>
#include <string>

namespace firms_test
{
// The FirmID list of the settings file, without trailing blanks or carriage
// returns; the last such line counts.
inline std::string PortList()
{
    std::ifstream file(server_test::Env("FIRMSCAT_INSTANCE"));
    std::string line;
    std::string value;
    while (std::getline(file, line))
        if (line.rfind("FirmID=", 0) == 0)
            value = line.substr(7);
    while (!value.empty() && (value.back() == '\r' || value.back() == ' '))
        value.pop_back();
    return value;
}
} // namespace firms_test
