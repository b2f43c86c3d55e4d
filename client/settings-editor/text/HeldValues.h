// What a page filled one of its list controls (a grid, a memo of codes) with
// from the settings it holds: the values the file gave, or a check took in
// before. An exit check keeps such a value as it stands when the person only
// passes through the control, even one it would refuse typed (a class the
// host does not know, a number outside its range, an empty list): it checks
// what the person typed or changed. An edit of one value asks the same of
// its page through ShowsHeld (pages/PageGrids.h).
//
// A value is held for the row that showed it: one the file gave in a row
// passes there and nowhere else, not in another row a person types it into.
// A list of records holds each record's values by the record (HoldOf); a
// grid read from its cells holds them with the row's key (HeldRow).
//
// A check that takes its control back into a list the settings still hold
// fills the held values from that list as it runs; a grid whose cells write
// through to the settings holds them when the page binds it to its list.
//
// Threads: the window thread only.
#pragma once

#include <initializer_list>
#include <map>
#include <set>

#include "vcl/SysUtils.h"

namespace scrivel
{

using vcl::AnsiString;

class THeldValues
{
public:
    THeldValues() = default;

    // One value, blanks around it trimmed.
    void Hold(const AnsiString& value);
    // Each item of a row's list cut at commas and line breaks, blanks
    // trimmed, asked for in the row of that key only: a class the file gave
    // in one row is no pass for another row.
    void HoldItemsOf(const AnsiString& key, const AnsiString& list);
    bool HoldsItemOf(const AnsiString& key, const AnsiString& item) const;
    // Every value the other holds.
    void HoldAll(const THeldValues& other);
    bool Holds(const AnsiString& value) const;
    // One value of one record, blanks around it trimmed, asked for by the
    // same record only.
    void HoldOf(const void* record, const AnsiString& value);
    bool HoldsOf(const void* record, const AnsiString& value) const;
    // The record leaves its list: what it held goes with it, so that a new
    // record placed where it stood in memory holds nothing.
    void Forget(const void* record);
    // The same for the row of a key: its held rows (HeldRow beginning with
    // the key) and items go, so that a row added anew under the key holds
    // nothing.
    void ForgetRow(const AnsiString& key);
    // The same for one value (Hold), a row's whole key held as one.
    void ForgetValue(const AnsiString& value);
    void Clear();

    // The values taken afresh (clear, then hold) only for another source, a
    // list the page newly binds: binding the same list again, as a refused
    // check does when it shows its page, keeps what was held, so that a value
    // the person typed and the check refused is not held by the rebinding.
    template <class Hold>
    void HoldFrom(const void* source, Hold hold)
    {
        if (source == source_)
            return;
        Clear();
        source_ = source;
        hold(*this);
    }

private:
    std::set<AnsiString> values_;
    std::map<const void*, std::set<AnsiString>> records_;
    std::map<AnsiString, std::set<AnsiString>> rowItems_;
    const void* source_ = nullptr;
};

// The texts of one row as a single held value: the cells' texts (trimmed)
// joined by a character no cell can hold.
AnsiString HeldRow(std::initializer_list<AnsiString> cells);

} // namespace scrivel
