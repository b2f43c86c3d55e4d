// The one renderer of change-log lines: every changing command gives its
// line as a template over its request record, and this renders it.
//
// Every character of a template stands in the line as it is, except the
// placeholders in braces, which name fields of the record by their wire keys:
//   {command}    the command's first word (its name unless its row says
//                otherwise)
//   {f}          the field's text: a text as it is, an int in decimal, a bool
//                as true or false, a char as its one byte (a zero byte
//                included), a double with six decimals
//   {f|null}     a text, or the word null when it is empty
//   {f:N}        a double with exactly N decimals
//   {f:d}        a bool as the digit 1 or 0
//   {t(f)}       an int as true when it is not 0, else false
//   {b(f)}       an int as the digit 1 when it is not 0, else 0
//   {n(f)}       the number of items of a list
//   {scope}      main when the record's "settingsScope" is 0, else additional
//   {scope(f)}   the same word for the int field f
//   {items(f)}   every item of a list of texts or numbers in double quotes,
//                joined by commas (doubles with six decimals); nothing for
//                an empty list
//   {brackets(f)} every item of a list of texts or numbers joined by commas
//                in square brackets: [] for an empty list
//   {brackets(f)|NULL} the same, but the word NULL for an empty list
//   {joined(f)}  every item of a list of texts or numbers joined by commas,
//                without quotes; nothing for an empty list
//   {joined(f)|null} the same, but the word null for an empty list
//   {scope1(f)}  additional when the int field f is 1, else main
//   {each(f)S}   the template S once for every item of a list, back to back;
//                inside S the fields of a record item are named by their
//                keys, and {.} (or {.:N}) is a text or number item itself;
//                a key the item does not have names a field of the record
//                that holds the list
//   {join(f)S}   as each, with a comma between two items
//   {first(f)S}  the template S for the first item of a list only
//   {rest(f)S}   as each, for every item but the first
//   {audit(f)}   a nested record in its own audit text (RecordAuditText)
//   {join(f,"T")S} as each, with the text T between two items
// Values are never escaped. A template that names a field the record does
// not have is a fault of its row: the renderer throws std::logic_error, so
// the table test of the rows finds it before a client can.
//
// Threads: no state; any thread renders.
#pragma once

#include "RecordEngine.h"

#include <string>
#include <string_view>

namespace DLHandlers
{
std::string RenderLine(std::string_view text, const void* record, const DLRecords::RecordLayout& layout,
                       std::string_view command);

template <class R>
std::string RenderLine(std::string_view text, const R& record, std::string_view command)
{
    return RenderLine(text, &record, DLRecords::LayoutOf<R>(), command);
}

// The audit text of a nested record whose kind has one (portfolio-risk
// settings, discounts, option-order restrictions); any other kind is a fault
// of the row's template and throws std::logic_error.
std::string RecordAuditText(const void* record, const DLRecords::RecordLayout& layout);

// Whether a text or char field anywhere in the record (lists and nested
// records included) holds a CR or an LF: such a value would split a
// library file's line and forge lines of the audit text.
bool HoldsLineBreak(const void* record, const DLRecords::RecordLayout& layout);

template <class R>
bool HoldsLineBreak(const R& record)
{
    return HoldsLineBreak(&record, DLRecords::LayoutOf<R>());
}
} // namespace DLHandlers
