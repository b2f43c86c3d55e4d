// Replace writers of the main database module.
#include "MHDX.h"
#include "TMIVODB.h"
#include "WriterFrame.h"

#include "Command.h"

#include <string>

namespace
{
// The parent of a user's link request: the new row holds the parent id and
// its null flag (the nullable form), directly or as one nested alert; an
// empty row means no parent.
bool ReadParent(CAlert& row, int& parent)
{
    if (row.get_fields_count() == 0)
        return false;
    CAlert nested;
    CAlert* source = &row;
    if (row.get_field_type() == CAlert::FT_ALERT)
    {
        row >> nested;
        source = &nested;
    }
    bool isNull = true;
    *source >> parent;
    if (source->get_fields_count() > 0)
        *source >> isNull;
    else
        isNull = false;
    return !isNull;
}
} // namespace

bool TMIVODB::ReplaceParentID(MHDX& request)
{
    int user = 0;
    if (request.keyRow.get_fields_count() > 0)
        request.keyRow >> user;
    int parent = 0;
    const bool hasParent = ReadParent(request.newRow, parent);
    request.ErrClear();

    const std::string id = std::to_string(user);
    // Whether the user has a link decides between update and insert: when
    // that cannot be read, nothing is written and the read's failure is the
    // answer.
    bool linked = false;
    bool failed = false;
    {
        CCommandDynamic select(GetConnector());
        request.sqlResult =
            select.Open(*request.session,
                        "SELECT MASTER_USER_ID FROM dbo.USER_LINKS WITH(NOLOCK) WHERE LINKED_USER_ID = " + id, true);
        failed = select.QueryFailed(static_cast<short>(request.sqlResult), request.errorDetail,
                                    WriterSource::ReplaceData, __LINE__);
        if (!failed)
            linked = select.MoveNext();
    }
    if (!failed)
    {
        std::string sql;
        if (!hasParent)
            sql = "DELETE FROM dbo.USER_LINKS WHERE LINKED_USER_ID = " + id;
        else if (linked)
            sql = "UPDATE dbo.USER_LINKS SET MASTER_USER_ID = " + std::to_string(parent) +
                  " WHERE LINKED_USER_ID = " + id;
        else
            sql = "INSERT INTO dbo.USER_LINKS (LINKED_USER_ID, MASTER_USER_ID) VALUES (" + id + ",'" +
                  std::to_string(parent) + "')";
        CCommandDynamic command(GetConnector());
        request.sqlResult = command.Open(*request.session, sql, true);
        failed = command.QueryFailed(static_cast<short>(request.sqlResult), request.errorDetail,
                                     WriterSource::ReplaceData, __LINE__);
    }
    request.CreateModifyDataReply(true, failed ? 0 : 1, -1, -1);
    return true;
}
