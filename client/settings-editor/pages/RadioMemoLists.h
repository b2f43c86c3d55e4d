// A page's lists kept as "<ALL>" or codes, each a radio group over a memo
// on its own panel: the rows that name a list's controls and its field of
// the record, and what a radio click and the panel's exit do with them.
//
// Threads: the window thread only.
#pragma once

#include <utility>

#include "frames/ListMemoHelpers.h"
#include "text/RecordText.h"
#include "vcl/ExtCtrls.h"
#include "vcl/StdCtrls.h"

namespace scrivel
{

template <class Page, class Record>
struct TRadioMemoList
{
    vcl::TPanel* Page::*panel;
    vcl::TRadioGroup* Page::*radio;
    vcl::TMemo* Page::*memo;
    TRecordText Record::*field;
};

// A radio group of the lists clicked: its memo follows the choice.
template <class Page, class Lists>
void RadioMemoListClicked(Page& page, const Lists& lists, const vcl::TObject* sender)
{
    for (const auto& l : lists)
        if (page.*l.radio == sender)
            RadioMemoEnable(*(page.*l.radio), *(page.*l.memo));
}

// A panel of the lists left: the record's field takes "<ALL>" or the memo's
// codes; nothing without a record.
template <class Page, class Lists, class Record>
void RadioMemoListLeft(Page& page, const Lists& lists, const vcl::TObject* sender, Record* record)
{
    if (record == nullptr)
        return;
    for (const auto& l : lists)
        if (page.*l.panel == sender)
        {
            AnsiString text = record->*l.field;
            RadioMemoToList(text, *(page.*l.radio), *(page.*l.memo));
            record->*l.field = std::move(text);
        }
}

} // namespace scrivel
