// The entry points of the plug-in's table, as the table words hold them.
// Each answers its fixed value for a null handle, and no exception leaves
// one: it is handed to the program's CLIENT_ReportError and 0 is answered.
#pragma once

#include "velcore/plugin/PluginTables.h"

namespace velcore::entries
{
// Fills words 1-26 of the table.
void FillTable(_CLIENT2PL_FUNC& table);
// A header that CheckAllertForError has already reported: the entry that
// catches its exception does not report it a second time.
void MarkReported();
// While it lives, the bytes the program handed to the alert entry of this
// thread: ReplyBody reads a body among them in place.
class HeldForTheCall
{
public:
    HeldForTheCall(const char* data, int length) noexcept;
    ~HeldForTheCall();
    HeldForTheCall(const HeldForTheCall&) = delete;
    HeldForTheCall& operator=(const HeldForTheCall&) = delete;
    // Whether data and length are the bytes held by the innermost entry.
    static bool Holds(const char* data, int length) noexcept;

private:
    const char* m_previousData;
    int m_previousLength;
};
} // namespace velcore::entries
