// What the table writers share besides the request context: the source
// names under which their database failures are reported (the writer
// units of the module, as the failure reports have always named them), and
// running one statement of a writer.
#pragma once

#include "MHDX.h"

#include <string>

namespace WriterSource
{
inline constexpr char InsertData[] = "Plugins/MIVO/Server/InsertData";
inline constexpr char UpdateData[] = "Plugins/MIVO/Server/UpdateData";
inline constexpr char ReplaceData[] = "Plugins/MIVO/Server/ReplaceData";
inline constexpr char DeleteData[] = "Plugins/MIVO/Server/DeleteData";

// Runs a command (sql, or the accessor's own statement when empty) on the
// request's session and keeps its code in the request; a failure is
// reported (logged, diagnostics into the request's detail). True when it
// succeeded.
template <class Command>
bool Run(MHDX& request, Command& command, const std::string& sql, const char* source, int line)
{
    request.sqlResult = static_cast<short>(command.Open(*request.session, sql, true));
    return !command.QueryFailed(static_cast<short>(request.sqlResult), request.errorDetail, source, line);
}
} // namespace WriterSource
