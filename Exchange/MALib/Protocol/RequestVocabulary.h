// The words of a request between the client and a server module: the
// functions a client asks for, the function of the change notice the
// server pushes, and the logical tables of the main database module. The
// client libraries and the server modules both include this header, so
// neither end can spell a word the other does not know. Every word is
// compared byte for byte, with its case, unless a module says otherwise.
#pragma once

namespace Requests
{

// Log-on of a session and the module's readiness check.
inline constexpr char Init[] = "Init";
inline constexpr char CheckBase[] = "CheckBase";
// The options a module keeps for its clients.
inline constexpr char GetOptions[] = "GetOptions";
// The table requests; "CommandOnTable" names a command in its body.
inline constexpr char GetTable[] = "GetTable";
inline constexpr char InsertIntoTable[] = "InsertIntoTable";
inline constexpr char UpdateTable[] = "UpdateTable";
inline constexpr char ReplaceTable[] = "ReplaceTable";
inline constexpr char DeleteFromTable[] = "DeleteFromTable";
inline constexpr char CommandOnTable[] = "CommandOnTable";
inline constexpr char GetReport[] = "GetReport";

// The function of the change notice a server pushes to its clients.
inline constexpr char TableChanged[] = "TableChanged";

// The logical tables of the main database module (MainTables.def).
namespace Tables
{
#define MIVO_TABLE(suffix, name, operations) inline constexpr char suffix[] = name;
#include "MainTables.def"
#undef MIVO_TABLE
} // namespace Tables

} // namespace Requests
