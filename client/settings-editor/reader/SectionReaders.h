// The section readers of the whole-file reader that no other layer shares:
// option-order restrictions, minimum order quantities in a set time, market
// to limit price percents, tranout tags, discount types by class, groups of
// instruments, reference prices, the derivatives client codes of every
// firm, the name-value and template-named sections, the board lists, and
// the pass that leaves each client code in one template of a kind.
#pragma once

#include "model/CodeLists.h"
#include "model/DealerEditorTypes.h"
#include "text/MemIniFile.h"

namespace scrivel
{

// "MakeClientsAllowed" as a flag, "Clients" split at commas into clients
// (emptied first).
void ReadClientsAllowedSection(TMemIniFile& ini, const AnsiString& section, vcl::TStrings& clients, bool& flag);

// code=date,deviation,first term,second term; an empty item -1. A value
// without a comma, or an item that does not read, is a bad line: the first
// of the section is reported, every one skipped.
void ReadRestrictOptionOrders(TMemIniFile& ini, const AnsiString& section, TOwnedList<TRestrictOptionOrders>& list);

// class,security=quantity[,interval[,count]]: a row for a quantity of 0 or
// more. A key without a comma or a negative quantity: the first reported.
void ReadMinOrderQuantityInSetTime(TMemIniFile& ini, const AnsiString& section,
                                   TOwnedList<TMinOrderQuantityInSetTime>& list);

// Deletes every line that begins with one of the names and "=", case
// ignored.
void RemoveKeyLines(vcl::TStrings& lines, std::initializer_list<const char*> names);

// instrument=first,second (-1 when empty or no number); by instrument.
void ReadMarketToLimitOrderPricePercent(TMemIniFile& ini, const AnsiString& section,
                                        TOwnedList<TMarketToLimitOrderPricePercent>& list);

// code=tag[,currency]: the currency "SUR" without a comma; a row without a
// tag is dropped. By code.
void ReadTranoutTag(TMemIniFile& ini, const AnsiString& section, TOwnedList<TTranoutTag>& list);

// key=value rows, the whole-number keys ascending, the others after them in
// the file's order.
void ReadDiscountsTypeByClasses(TMemIniFile& ini, const AnsiString& section, TOwnedList<TBoardTag>& list);

// group + "_Classes_" + classes = instruments; "<ALL>" alone sets the
// all-classes or all-instruments flag. Each line without the marker or "="
// is reported. By group code.
void ReadGroupsOfInstruments(TMemIniFile& ini, const AnsiString& section,
                             TOwnedList<TDEGroupsOfInstrumentsItem>& list);

// "ReferencePrice_" + instrument = price[,kind]: the price -1 when it does
// not read; a line with no instrument or an empty price is passed over. By
// instrument.
void ReadReferencePrices(TMemIniFile& ini, const AnsiString& section, TOwnedList<TReferencePrice>& list);

// key=value rows in the file's order; a line without a key is reported.
void ReadNameValueSection(TMemIniFile& ini, const AnsiString& section, TOwnedList<TTwoStringsItem>& list);

// Every section whose name begins with the prefix (case ignored): its name
// and its lines.
void ReadTemplateNamedSections(TMemIniFile& ini, const AnsiString& prefix,
                               TOwnedList<TDEStringToStringList>& list);

// class=text rows; with allWhenEmpty an empty text reads "<ALL>". A line
// without a key is reported.
void ReadBoardListSection(TMemIniFile& ini, const AnsiString& section, bool allWhenEmpty, TOwnedList<TBoardTag>& list);

// "ChangeFutClientCodes" with its "Firm" and every "ChangeFutClientCodes_"
// + firm section, by firm code. A firm part over 12 characters, or lines
// without a firm, are reported.
void ReadFutFirmSections(TMemIniFile& ini, TOwnedList<TFutFirmEntry>& list);

// Sorts the rows by their leading code (bytes; equal codes keep their
// order) and answers the record's place, -1 for no record.
template <typename T, typename Code>
int IndexOfSorted(TOwnedList<T>& list, const T* record, Code code)
{
    std::stable_sort(list.begin(), list.end(), [&code](const std::unique_ptr<T>& a, const std::unique_ptr<T>& b)
                     { return AnsiString(code(*a)) < AnsiString(code(*b)); });
    for (std::size_t i = 0; record && i < list.size(); ++i)
    {
        if (list[i].get() == record)
        {
            return static_cast<int>(i);
        }
    }
    return -1;
}

// A client code listed by several templates of a kind stays in the first
// in index order and leaves the others; user templates are never changed.
// The removed codes are told in one message.
void DeduplicateTemplateClients(TOptDealer& dealer);

} // namespace scrivel
