// The storage's engine queries that the hub answers: each asks the hub's
// member of the same name (or the one its row names) and returns the answer
// as the hub gives it.
#include "FirmManager.h"

#include "StorageHub.h"

#include <string>

namespace DL
{
namespace
{
// A code the engine hands in as a C string, for a hub member that takes a
// std::string: a null code reads as the empty code, which every such member
// answers as "not listed", instead of building a string from null.
std::string EngineText(const char* text)
{
    return text == nullptr ? std::string() : std::string(text);
}
} // namespace

#define ENGINE_QUERY_TYPE(...) __VA_ARGS__
#define ENGINE_QUERY(ret, name, member, params, args)                                                                  \
    auto TInfoStorage::name params->ENGINE_QUERY_TYPE ret                                                              \
    {                                                                                                                  \
        return Hub().member args;                                                                                      \
    }
#define ENGINE_QUERY_IF(ret, name, member, params, args, guard, refused)                                               \
    auto TInfoStorage::name params->ENGINE_QUERY_TYPE ret                                                              \
    {                                                                                                                  \
        if (!(guard))                                                                                                  \
            return refused;                                                                                            \
        return Hub().member args;                                                                                      \
    }
#include "EngineQueries.def"
#undef ENGINE_QUERY_IF
#undef ENGINE_QUERY
#undef ENGINE_QUERY_TYPE
} // namespace DL
