// Owning lists of records as the tests build and compare them: a list made
// from a table of rows, each row's values put into the record's fields
// named in the same order, and a list as one text, each record as the test
// writes it, joined by a separator.
#pragma once

#include <initializer_list>
#include <memory>
#include <string>
#include <tuple>

#include "model/RecordList.h"

namespace scrivel::testing
{

template <class Record, class... Values, class... Fields>
TOwnedList<Record> RecordsOf(std::initializer_list<std::tuple<Values...>> rows, Fields Record::*... fields)
{
    static_assert(sizeof...(Values) == sizeof...(Fields), "a value for each field");
    TOwnedList<Record> list;
    for (const auto& row : rows)
    {
        auto record = std::make_unique<Record>();
        std::apply([&](const auto&... values) { ((record.get()->*fields = values), ...); }, row);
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
