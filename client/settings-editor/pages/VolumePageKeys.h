// What the pages share about the ";" key: the settings file ends a value at
// ";", so that key is refused in the edits, memos and cells whose text
// reaches the file (on the order-volume, order-type, minimum-assets and
// currencies pages in every one, through TSemicolonGuards), and a ";"
// pasted into a typed list is read as a comma.
//
// Threads: the window thread only.
#pragma once

#include <functional>
#include <memory>
#include <vector>

#include "grids/FilteredKey.h"
#include "vcl/Controls.h"
#include "vcl/Grids.h"

namespace scrivel
{

using vcl::AnsiString;

// Puts a refusal of ";" in front of a control's key-press handler: that key
// beeps and is dropped, every other key goes on to the handler the control
// had when it was guarded.
class TSemicolonGuards
{
public:
    void Guard(vcl::TWinControl& control);

private:
    struct TGuard
    {
        vcl::TKeyPressEvent next;
        void KeyPress(vcl::TObject* sender, char& key);
    };
    std::vector<std::unique_ptr<TGuard>> guards_;
};

// A ";" key, which would end the value in the settings file, dropped with a
// beep; true when the key was ";". Every page's edits, memos and cells that
// reach the file refuse it so.
bool RefuseSemicolon(char& key);

// A typed list whose pasted ";" separate items as commas do.
AnsiString SemicolonsAsCommas(const AnsiString& text);

// The first data row whose cell of the column (trimmed; an empty one only
// with testEmpty) fails the test, -1 when none. A page finds the offending
// cell first, so that it can select its own node before the message.
int FirstFailingRow(const vcl::TStringGrid& grid, int col, bool testEmpty,
                    const std::function<bool(const AnsiString&)>& good);

} // namespace scrivel
