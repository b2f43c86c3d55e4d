// "CommandOnTable": the operations that are not a plain change of one table
// row, selected by the request's command word and table name.
#include "MHDX.h"
#include "TMIVODB.h"

#include "TextResources.h"

bool TMIVODB::CommandOnTable(MHDX& request)
{
    // A command no family has claimed is answered, not refused: result 0
    // with the command and the function named in the text.
    request.ErrClear();
    request.errorText = LoadResourseString(102, static_cast<unsigned>(UserLocale(request.userId)), false) +
                        ", Command:" + request.command + ", Function:" + request.GetFunction();
    request.CreateModifyDataReply(false, 0, -1, -1);
    return true;
}
