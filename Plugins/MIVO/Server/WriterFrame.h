// What the table writers share besides the request context: the source
// names under which their database failures are reported (the writer
// units of the module, as the failure reports have always named them).
#pragma once

namespace WriterSource
{
inline constexpr char InsertData[] = "Plugins/MIVO/Server/InsertData";
inline constexpr char UpdateData[] = "Plugins/MIVO/Server/UpdateData";
inline constexpr char ReplaceData[] = "Plugins/MIVO/Server/ReplaceData";
inline constexpr char DeleteData[] = "Plugins/MIVO/Server/DeleteData";
} // namespace WriterSource
