// The fields of a table writer's modify reply, as the tests read them.
#pragma once

#include "VanmoorTestEnv.h"

#include <string>

namespace vanmoortest
{
// The six fields of a modify reply, read from the start of the reply (or
// from a nested copy of them); Rest holds what follows them.
struct ModifyReply
{
    explicit ModifyReply(const Reply& reply) : ModifyReply(reply.data) {}
    explicit ModifyReply(const CAlert& data) : rest(data)
    {
        table = rest.Text();
        result = rest.Int();
        errorText = rest.Text();
        errorDetail = rest.Text();
        extra = rest.Int();
        recordId = rest.Int();
        atEnd = rest.AtEnd();
    }
    Fields rest;
    std::string table;
    int result = -2;
    std::string errorText;
    std::string errorDetail;
    int extra = 0;
    int recordId = 0;
    bool atEnd = false;
};
} // namespace vanmoortest
