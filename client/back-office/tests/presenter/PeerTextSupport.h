// What a presenter test compares a peer with: the model's own text of the
// window, and of every cell of a list.
#pragma once

#include <windows.h>

#include <rowvane.h>

#include <QAbstractItemModel>
#include <QString>
#include <QTableView>

#include <gtest/gtest.h>

#include <cstddef>
#include <string>

namespace korrin_presenter
{
// A window's whole text as the model holds it.
inline std::string ModelText(HWND window)
{
    const int length = GetWindowTextLengthA(window);
    std::string text(static_cast<std::size_t>(length > 0 ? length : 0) + 1, '\0');
    const int copied = GetWindowTextA(window, text.data(), static_cast<int>(text.size()));
    text.resize(static_cast<std::size_t>(copied > 0 ? copied : 0));
    return text;
}

// The list's data rows number `rows`, in the model and in the peer, and
// every cell of the peer from firstColumn on shows the model's text.
inline void ExpectPeerShowsList(QTableView* view, HWND list, int rows, int firstColumn = 0)
{
    ASSERT_NE(view, nullptr);
    const int fixed = GetNFixedRows(list);
    ASSERT_EQ(GetNRows(list) - fixed, rows);
    ASSERT_EQ(view->model()->rowCount(), rows);
    for (int row = 0; row < rows; ++row)
        for (int column = firstColumn; column < view->model()->columnCount(); ++column)
        {
            char text[1024] = {};
            GetCellText(list, fixed + row, column, text, sizeof text);
            // The model's text is in the ANSI code page (the Russian texts
            // are not ASCII): compared as the wide text it stands for.
            WCHAR wide[1024] = {};
            MultiByteToWideChar(CP_ACP, 0, text, -1, wide, 1024);
            EXPECT_EQ(view->model()->index(row, column).data(Qt::DisplayRole).toString(), QString::fromUtf16(wide))
                << row << "/" << column;
        }
}
} // namespace korrin_presenter
