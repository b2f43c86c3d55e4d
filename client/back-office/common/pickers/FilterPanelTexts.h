// The filter panels whose templates exist in one language only write their
// label texts from the plug-in's string table when they open, so that they
// speak the administrator's language.
#pragma once

#include "common/Vocabulary.h"

#include "windows.h"

#include <cstddef>

namespace korrin
{
struct ControlText
{
    int control;
    unsigned text;
};

template <std::size_t N>
void SetControlTexts(HWND dialog, const ControlText (&rows)[N])
{
    for (const ControlText& row : rows)
        SetDlgItemTextA(dialog, row.control, Text(row.text).c_str());
}
} // namespace korrin
