// The records other plug-ins pass with their questions to this one
// (GetDataFromNeighbor kinds 5 and 10), in the layout the plug-ins share.
#pragma once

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

// The kinds of questions this plug-in answers.
enum NeighbourKind : int
{
    NEIGHBOUR_PICK_USER = 0,
    NEIGHBOUR_USER_LIST = 1,
    NEIGHBOUR_PICK_CLASS = 2,
    NEIGHBOUR_CLASS_LIST = 3,
    NEIGHBOUR_MARKET_LIST = 4,
    NEIGHBOUR_FIRM_CODES = 5,
    NEIGHBOUR_REGISTER_MODULE = 6,
    NEIGHBOUR_OWN_RIGHTS = 7,
    NEIGHBOUR_FIND_USER = 9,
    NEIGHBOUR_MODULE_GROUP = 10,
    NEIGHBOUR_SELECT_CLASSES = 11
};
} // namespace korrin
