// Delete writers of the main database module.
#include "MHDX.h"
#include "RowFields.h"
#include "TMIVODB.h"

// Removing a connected user is a forced disconnection, not a database
// change: only a main administrator may do it.
bool TMIVODB::DeleteActiveUser(MHDX& request)
{
    if (request.userKind != 1)
        return RefuseWriter(request);
    int user = 0;
    RowFields().Int("USER_ID", user).Read(request.keyRow);
    // Reason 4: disconnected by an administrator.
    const bool disconnected = DisconnectUser(user, 4);
    request.ErrClear();
    request.CreateModifyDataReply(true, disconnected ? 1 : 0, -1, -1);
    return true;
}
