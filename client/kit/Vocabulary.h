// The words every plug-in built on the kit shares: the identifier of a row
// the server has not stored yet, the module the plug-in's texts, menus and
// dialogs load from, and the texts themselves. The plug-ins' own words are
// in their own vocabularies, which include this one.
#pragma once

#include "windows.h"

#include <string>

namespace korrin
{
// The identifier of a record the server has not stored yet (the placeholder
// rows of the catalogs, new roles, the fixed placeholder user): the largest
// int less 1000.
inline constexpr int EMPTY_ROW_ID = 0x7FFFFC17;

// The plug-in's module: its texts, menus and dialogs load from here (the
// shared library the kit is linked into, or the program that links it).
HINSTANCE PluginModule();
// Text id of the plug-in's string table in the thread's language; empty
// when there is none.
std::string Text(unsigned id);

// The process-wide placeholder record of a catalog's record class: all
// fields empty, the identifier EMPTY_ROW_ID, set through the member given.
template <class Record, class Id>
const Record& EmptyRow(Id Record::*identifier)
{
    static const Record row = [identifier]
    {
        Record r{};
        r.*identifier = static_cast<Id>(EMPTY_ROW_ID);
        return r;
    }();
    return row;
}
} // namespace korrin
