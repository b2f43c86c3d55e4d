// The engine queries of a firm's storage (EngineQueries.def) asked by
// name with their arguments as text, for the case runner and the probe,
// which have only text: each query is asked through its own TInfoStorage
// member, and what it answers and what it writes into its outputs comes
// back as text.
//
// One text argument a parameter, read by the parameter's type:
//   numbers, enumerations   a number; bool and flags "0" or "1"; char one
//                           character;
//   const char*             "null" for a null code, "\"\"" for "", else the
//                           text itself; std::string likewise without null;
//   TClientSettingsData&    a client context, client[/leverage[/limit kind]]
//                           (leverage -1 and limit kind 0 when left out;
//                           "null" the client code null); as a pointer,
//                           "null" for none;
//   an output               "null" for a null pointer, anything else (by
//                           custom "out") for a real one; an output the
//                           query also reads (a number or text taken by
//                           reference or pointer) starts from the argument
//                           when it reads as one; a code buffer's argument is
//                           ignored, an identifier buffer's is its length;
//   optional identifiers    "none", or three numbers "a,b,c";
//   a time                  "null" or "HH:MM";
//   a map of class numbers  "none", or "CODE=N,CODE=N";
//   volume commissions      "none", or entries split at "+", each
//                           "classes:volume:side:type:rate:value" (classes
//                           split at ",");
//   commission settings     "none" for an empty record, else a client context
//                           whose settings the storage resolves;
//   margin parameters       four numbers "a,b,c,d";
//   an accepting callback   "1" or "0", its answer; it keeps what it is
//                           handed; an action keeps how often it ran.
//
// The answer: the query's result (none for void), then each output and
// callback in parameter order, joined by " / ". Texts as they are ("\"\""
// empty, "null" for a null pointer; "|", CR and LF written "%7C", "%0D" and
// "%0A"), bools "1"/"0", doubles as "%.13G" writes them (as the hub
// calls' table does), sequences "[a,b]", sets (in ascending
// order, the unordered ones too) "{a,b}", maps "{k=v,k=v}", pairs "(a,b)",
// records their fields in declaration order as "(a,b,...)", and a record
// without a writer here as "set" (or "null").
#pragma once

#include <cstddef>
#include <string>
#include <utility>
#include <vector>

namespace DL
{
// Whether name is the name of an engine query (of any of its overloads).
bool IsEngineQuery(const std::string& name);
// Asks the firm's storage the query of that name whose parameter count is
// that of args. False, with nothing asked, for a firm without a library,
// an unknown name or count, or arguments that do not read.
bool InvokeEngineQuery(const std::string& name, const char* firm, const std::vector<std::string>& args,
                       std::string& answer);
// Each row of EngineQueries.def: the storage member's name and its
// parameter count (overloads differ by it), in the order of the rows.
std::vector<std::pair<std::string, std::size_t>> EngineQueryRows();
} // namespace DL
