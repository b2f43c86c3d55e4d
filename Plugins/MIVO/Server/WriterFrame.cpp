// The answers every table writer shares: the refusal of its rights test and
// the modify reply after its statements.
#include "MHDX.h"
#include "TMIVODB.h"
#include "TextResources.h"

namespace
{
// The message of a failed statement, after the operation.
int FailureMessage(Operation operation)
{
    switch (operation)
    {
    case Operation::InsertIntoTable:
        return 103;
    case Operation::DeleteFromTable:
        return 105;
    default:
        return 104;
    }
}

// The error code of a refused rights test.
constexpr int kErrorNoRights = 2;
} // namespace

bool TMIVODB::RefuseWriter(MHDX& request)
{
    request.errorText = LoadResourseString(109, static_cast<unsigned>(UserLocale(request.userId)), false);
    request.errorDetail.clear();
    request.CreateErrorReply(kErrorNoRights);
    request.LogError(10, "Not enough rights");
    return false;
}

void TMIVODB::AnswerWriter(MHDX& request, bool succeeded, int recordId)
{
    if (succeeded)
    {
        request.CreateModifyDataReply(true, 1, recordId, -1);
        return;
    }
    request.errorText =
        LoadResourseString(FailureMessage(request.operation), static_cast<unsigned>(UserLocale(request.userId)), false);
    request.CreateModifyDataReply(true, 0, -1, -1);
}
