#pragma once
// The process-wide binding of the outside control and notification library
// "zuvodadozid.so", through whose SendInfo the library hands extended error
// notices and messages. The library is taken from the program's own folder,
// never looked up by a bare name on the loader's search path, so a stray
// file of that name elsewhere is never loaded into the process.
//
// The binding is made once when the events library is loaded; without the
// file (or without its SendInfo) the notices only reach the logs.

#include <cstdint>
#include <string>

namespace kerbo
{

// SendInfo(source, message type, record): the record's size follows from
// the message type (17: 904 bytes, 34: 920 bytes).
using SendInfoFunction = std::int32_t (*)(std::int32_t, std::int32_t, const void*);

constexpr const char* kControlLibraryFile = "zuvodadozid.so";

// The file the binding loads: the one BindControlLibrary was last given,
// else kControlLibraryFile in the program's folder.
std::string ControlLibraryPath();

// Binds the process to the control library at path, replacing an earlier
// binding. Answers whether SendInfo is now bound; when it is not, writes
// "ravek Can't load rv_vornik_SendInfo function" to the errors log.
bool BindControlLibrary(const std::string& path);

// The bound SendInfo, or null. Reads one atomic value: the crash handler
// may ask.
SendInfoFunction BoundSendInfo();

} // namespace kerbo
