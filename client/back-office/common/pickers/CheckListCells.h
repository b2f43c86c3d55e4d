// What the dialogs with check lists of rights and classes share: the text of
// a list cell, the class rows' cells and order, the keys of the checked
// rows, checking or clearing every row, the count label and a class code as
// the server's code lists read it. Window thread only.
#pragma once

#include "velcore/helpers/ListHelpers.h"
#include "velcore/records/ReferenceRecords.h"

#include <windows.h>

#include <rowvane.h>

#include <algorithm>
#include <array>
#include <cstring>
#include <string>
#include <vector>

namespace korrin::checklists
{
// The cell text into the list's buffer (size includes the terminating NUL),
// cut to fit: 1, the answer of a cell that has a text; 0 for no buffer.
inline int CopyCell(const std::string& text, char* buffer, int size)
{
    if (buffer == nullptr || size <= 0)
        return 0;
    const std::size_t length = std::min(text.size(), static_cast<std::size_t>(size) - 1);
    std::memcpy(buffer, text.data(), length);
    buffer[length] = '\0';
    return 1;
}

// The keys of the list's checked rows; none for no list.
inline std::vector<LONG_PTR> CheckedKeys(HWND list)
{
    if (list == nullptr)
        return {};
    const int count = GetCheckedKeys(list, nullptr, 0);
    std::vector<LONG_PTR> keys(static_cast<std::size_t>(count > 0 ? count : 0));
    if (count > 0)
        keys.resize(static_cast<std::size_t>(GetCheckedKeys(list, keys.data(), count)));
    return keys;
}

// A class row's cells: column 2 its code, column 3 its name in the
// program's language, the others (the check box) empty.
inline int ClassCell(const CInfoSecClass& secClass, int column, char* buffer, int size)
{
    return CopyCell(column == 2   ? secClass.m_code
                    : column == 3 ? CInfoSecClass(secClass).GetClassInfoLang()
                                  : std::string(),
                    buffer, size);
}

// The news agencies' check list (the agency picker's and the export
// dialog's): element 0 is the list's header record, then the check box, the
// code and the name; the check boxes' column as InitRowvane counts it.
inline constexpr std::array<_COLUMN_PARAM, 4> AGENCY_COLUMNS = {{
    {0, 0, 30, 1},
    {1, 50167, 50, 6},
    {2, 25378, 100, 6},
    {3, 25379, 250, 6},
}};
inline constexpr int AGENCY_CHECK_COLUMN = 1;

// An agency row's cells: column 2 its code, column 3 its name, the others
// (the check box) empty.
inline int AgencyCell(const std::string& code, const std::string& name, int column, char* buffer, int size)
{
    return CopyCell(column == 2 ? code : column == 3 ? name : std::string(), buffer, size);
}

// Class rows in the order of their codes, byte by byte; a row without a
// class before every row with one.
inline int CompareClassCodes(const CInfoSecClass* first, const CInfoSecClass* second)
{
    if (first == nullptr || second == nullptr)
        return first != nullptr ? 1 : (second != nullptr ? -1 : 0);
    return lstrcmpA(first->m_code.c_str(), second->m_code.c_str());
}

// Every row under the title row checked, or none; nothing is done (and the
// list not repainted) when every row is checked already, or none is.
inline void CheckAllRows(HWND list, bool check)
{
    const int rows = GetNRows(list) - 1;
    const int checked = GetCheckedCount(list);
    if (check && (rows <= 0 || checked >= rows))
        return;
    if (!check && checked <= 0)
        return;
    std::vector<LONG_PTR> keys;
    if (check)
        for (int row = 1; row <= rows; ++row)
            keys.push_back(GetUserDataByCurrentRow(list, row));
    SetCheckedKeys(list, keys.data(), static_cast<int>(keys.size()));
    SendMessageA(list, ROWVANE_MSG_REFRESH, 0, 0);
}

// The count label's text up to its last ':' and the number.
inline void SetCountLabel(HWND dialog, int id, std::size_t number)
{
    char label[256] = {};
    GetDlgItemTextA(dialog, id, label, sizeof label);
    std::string text = label;
    const std::size_t colon = text.rfind(':');
    text = (colon == std::string::npos ? text : text.substr(0, colon + 1)) + " " + std::to_string(number);
    SetDlgItemTextA(dialog, id, text.c_str());
}

// A class code as the server's code lists read it: in apostrophes, an
// apostrophe inside doubled.
inline std::string QuotedCode(const std::string& code)
{
    std::string text = "'";
    for (char c : code)
    {
        text += c;
        if (c == '\'')
            text += '\'';
    }
    return text + "'";
}
} // namespace korrin::checklists
