// On the window model's test kit: a parent window that records the list's
// notices, a list over its whole client area, and cells that come from a
// text callback counting its calls.
#pragma once

#include <gtest/gtest.h>

#include <cstdio>
#include <functional>
#include <map>
#include <string>
#include <utility>
#include <vector>

#include "rowvane.h"
#include "rowvane/ListView.h"
#include "win32ui/testing/TestKit.h"

namespace rowvane::testing
{

// A notice as the parent read it.
struct Notice
{
    WPARAM code = 0;
    ROWVANE_NOTIFY record{};
};

// The cells of the test rows: a row's datum is an index into texts, which
// holds its cells by column. Every call is counted.
struct CellSource
{
    std::vector<std::vector<std::string>> texts;
    std::vector<std::vector<double>> numbers;
    int calls = 0;
    std::map<LONG_PTR, int> callsByDatum;

    static int CALLBACK Text(LONG_PTR context, int /*row*/, LONG_PTR datum, int column, char* buffer, int size,
                             ROWVANE_NUMBER* number)
    {
        auto* self = reinterpret_cast<CellSource*>(context);
        ++self->calls;
        ++self->callsByDatum[datum];
        if (datum < 0 || datum >= static_cast<LONG_PTR>(self->texts.size()))
            return 0;
        const auto& row = self->texts[static_cast<std::size_t>(datum)];
        std::snprintf(buffer, static_cast<std::size_t>(size), "%s",
                      column < static_cast<int>(row.size()) ? row[column].c_str() : "");
        if (static_cast<std::size_t>(datum) < self->numbers.size() &&
            column < static_cast<int>(self->numbers[datum].size()))
            number->asDouble = self->numbers[datum][column];
        return 1;
    }
};

class ListFixture : public win32ui::testing::ModelTest
{
protected:
    static constexpr int kWidth = 400;
    static constexpr int kHeight = 300;

    void SetUp() override
    {
        // A clean window model for each test: the class is registered again.
        ModelTest::SetUp();
        ASSERT_NE(RowvaneRegisterClass(nullptr), 0);
        WNDCLASSEXA wc{};
        wc.cbSize = sizeof wc;
        wc.lpfnWndProc = ParentProc;
        wc.lpszClassName = "RowvaneTestParent";
        RegisterClassExA(&wc);
        parent_ = CreateWindowExA(0, "RowvaneTestParent", "parent", WS_POPUP | WS_VISIBLE, 0, 0, kWidth, kHeight,
                                  nullptr, nullptr, nullptr, nullptr);
        ASSERT_NE(parent_, nullptr);
        current_ = this;
        list_ = CreateListClientEx(nullptr, parent_, 2);
        ASSERT_NE(list_, nullptr);
    }

    void TearDown() override
    {
        if (IsWindow(parent_))
            DestroyWindow(parent_);
        Pump();
        current_ = nullptr;
        ModelTest::TearDown();
    }

    // Columns of text and a title row with captions, as the client core
    // sets a list up; cells from source_.
    void SetUpColumns(const std::vector<std::string>& captions, WORD type = ROWVANE_TYPE_TEXT3)
    {
        ASSERT_TRUE(ListSortEnable(list_, &CellSource::Text, reinterpret_cast<LONG_PTR>(&source_)));
        ASSERT_TRUE(SetFixed(list_, 1, 0));
        for (std::size_t i = 0; i < captions.size(); ++i)
        {
            ROWVANE_COLUMNTYPE descriptor{type, 0, 1};
            ASSERT_EQ(AddColumn(list_, 80, &descriptor), static_cast<int>(i) + 1);
        }
        ASSERT_GE(InsLineWithData(list_, 0), 0);
        for (std::size_t i = 0; i < captions.size(); ++i)
            ASSERT_TRUE(SetData(list_, 0, static_cast<int>(i), captions[i].c_str()));
        ASSERT_TRUE(SetProperty(list_, -1, -1, ROWVANE_P_TEXTCALLBACK, reinterpret_cast<LONG_PTR>(&CellSource::Text)));
        ASSERT_TRUE(SetProperty(list_, 0, -1, ROWVANE_P_TEXTCALLBACK, 0));
        ASSERT_TRUE(SetProperty(list_, -1, -1, ROWVANE_P_DATA, reinterpret_cast<LONG_PTR>(&source_)));
    }

    // Rows whose datum indexes source_.texts.
    void AddRows(const std::vector<std::vector<std::string>>& rows)
    {
        for (const auto& cells : rows)
        {
            LONG_PTR datum = static_cast<LONG_PTR>(source_.texts.size());
            source_.texts.push_back(cells);
            ASSERT_GE(InsLineWithData(list_, datum), 0);
        }
    }

    static void Pump() { win32ui::testing::PumpMessages(); }

    std::vector<WPARAM> Codes() const
    {
        std::vector<WPARAM> codes;
        for (const Notice& n : notices_)
            codes.push_back(n.code);
        return codes;
    }

    const Notice* Last(WPARAM code) const
    {
        for (auto it = notices_.rbegin(); it != notices_.rend(); ++it)
            if (it->code == code)
                return &*it;
        return nullptr;
    }

    // The client point in the middle of a cell.
    POINT CellPoint(int displayRow, int column)
    {
        RECT r{};
        EXPECT_TRUE(GetItemRect(list_, displayRow, column, &r));
        return POINT{(r.left + r.right) / 2, (r.top + r.bottom) / 2};
    }

    std::string Text(int row, int column)
    {
        char buffer[256];
        GetCellText(list_, row, column, buffer, sizeof buffer);
        return buffer;
    }

    HWND parent_ = nullptr;
    HWND list_ = nullptr;
    CellSource source_;
    std::vector<Notice> notices_;
    // Runs inside the parent's handling of each notice, after it is logged.
    std::function<void(const Notice&)> onNotice_;

private:
    static LRESULT CALLBACK ParentProc(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam)
    {
        if (msg == ROWVANE_NOTIFY_MESSAGE && current_)
        {
            Notice notice;
            notice.code = wParam;
            if (lParam)
                notice.record = *reinterpret_cast<const ROWVANE_NOTIFY*>(lParam);
            current_->notices_.push_back(notice);
            if (current_->onNotice_)
                current_->onNotice_(notice);
            return 1;
        }
        return DefWindowProcA(hwnd, msg, wParam, lParam);
    }

    static inline ListFixture* current_ = nullptr;
};

} // namespace rowvane::testing
