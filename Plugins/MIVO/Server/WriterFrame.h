// What the table writers share besides the request context: the source
// names under which their database failures are reported (the writer
// units of the module, as the failure reports have always named them), and
// running one statement of a writer (with or without bound texts).
#pragma once

#include "MHDX.h"

#include "Command.h"

#include <cstddef>
#include <initializer_list>
#include <string>
#include <vector>

namespace WriterSource
{
inline constexpr char InsertData[] = "Plugins/MIVO/Server/InsertData";
inline constexpr char UpdateData[] = "Plugins/MIVO/Server/UpdateData";
inline constexpr char ReplaceData[] = "Plugins/MIVO/Server/ReplaceData";
inline constexpr char DeleteData[] = "Plugins/MIVO/Server/DeleteData";

// The writer unit of the request's operation.
inline const char* Of(const MHDX& request)
{
    switch (request.operation)
    {
    case Operation::InsertIntoTable:
        return InsertData;
    case Operation::ReplaceTable:
        return ReplaceData;
    case Operation::DeleteFromTable:
        return DeleteData;
    default:
        return UpdateData;
    }
}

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

// Message id of the module's table in the acting administrator's language,
// with the first "%s" replaced by name when one is given (as a text, never
// as a format).
std::string Message(MHDX& request, int id, const std::string* name = nullptr);

// Run with the texts bound, in order, to the markers of sql: a client's
// text never becomes part of a writer's statement.
bool RunBound(MHDX& request, CCommandDynamic& command, const std::string& sql, const std::vector<std::string>& texts,
              const char* source, int line);

// The same on a command of its own.
bool RunBound(MHDX& request, const std::string& sql, const std::vector<std::string>& texts, const char* source,
              int line);

// One text of an update and the width of its column.
struct TextLimit
{
    const char* name;
    const std::string& text;
    std::size_t limit;
};
// True when every text fits its column. Otherwise the request's error
// detail names the first one that does not, so that the update can be
// refused before it runs instead of failing in the database.
bool TextsFit(MHDX& request, std::initializer_list<TextLimit> limits);
} // namespace WriterSource
