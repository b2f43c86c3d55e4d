// Owning lists of records as the tests build and compare them: a list made
// from a table of rows, each record filled from its row by the test, and a
// list as one text, each record as the test writes it, joined by a
// separator.
#pragma once

#include <initializer_list>
#include <memory>
#include <string>

#include "model/RecordList.h"

namespace scrivel::testing
{

template <class Record, class Row, class Fill>
TOwnedList<Record> RecordsOf(std::initializer_list<Row> rows, Fill fill)
{
    TOwnedList<Record> list;
    for (const Row& row : rows)
    {
        auto record = std::make_unique<Record>();
        fill(*record, row);
        list.push_back(std::move(record));
    }
    return list;
}

template <class List, class Text>
std::string ListedText(const List& list, Text text, const std::string& separator = " ")
{
    std::string listed;
    for (const auto& record : list)
        listed += (listed.empty() ? std::string() : separator) + text(*record);
    return listed;
}

} // namespace scrivel::testing
