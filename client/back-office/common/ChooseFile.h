// The open dialog over a file the back office reads or writes, remembering
// where the person last looked: each kind of file keeps its folder in its
// path group, so the next choice of that kind starts there again.
#pragma once

#include "velcore/export/ExportToFile.h"

#include <windows.h>

#include <cstddef>
#include <string>

namespace korrin
{
// Opens the dialog over filter (its parts split by '|'), starting in the
// group's folder with initial as the name; the chosen file's folder becomes
// the group's folder. The name may be at most limit bytes, its zero
// included. False, chosen unchanged, when the person cancels.
bool ChooseRememberedFile(HWND owner, std::string filter, PATH_BY_GROUPE group, const std::string& initial,
                          std::size_t limit, int filterIndex, std::string& chosen);
} // namespace korrin
