// The records other plug-ins pass with their questions to this one
// (GetDataFromNeighbor kinds 5 and 10), in the layout the plug-ins share.
#pragma once

#include "velcore/plugin/PluginTypes.h"

#include <list>
#include <string>

namespace korrin
{
// Kind 5: the client-code delimiter and the codes of the firms.
struct FirmCodesRecord
{
    char delimiter = '\0';
    std::list<std::string> codes;
};

// Kind 10: one module group and its rights.
struct ModuleGroupRecord
{
    int groupId = 0;
    int count = 0;
    const int* rights = nullptr;
};

// The kinds of questions this plug-in answers: the ones every plug-in
// speaks.
using enum velcore::NeighbourKind;
} // namespace korrin
