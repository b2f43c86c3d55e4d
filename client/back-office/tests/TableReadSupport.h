// A read as the test peer receives it: the request's named fields (pairs of
// a name and a value), of which the scripted answers look at a few.
#pragma once

#include "Alert.h"

#include <string>

namespace korrin_test
{
struct TableRead
{
    std::string table;
    std::string filter;
    int forced = -1;
    // The filter's parameters, to be read on, where the read has them.
    bool hasParams = false;
    CAlert params;
};

// Hands each named field of the request (its name, then the pair with the
// value still to read) to `visit`, up to the request's end.
template <class Visit>
void ForEachPair(CAlert& data, Visit visit)
{
    while (data.get_fields_count() > 0)
    {
        CAlert pair;
        data >> pair;
        std::string name;
        pair >> name;
        visit(name, pair);
    }
}

// Reads the request's fields up to its end.
inline TableRead ReadOfTable(CAlert& data)
{
    TableRead read;
    ForEachPair(data,
                [&read](const std::string& name, CAlert& pair)
                {
                    if (name == "TABLENAME")
                        pair >> read.table;
                    else if (name == "FILTER")
                        pair >> read.filter;
                    else if (name == "FORCED")
                        pair >> read.forced;
                    else if (name == "FILTERPARAMS")
                    {
                        pair >> read.params;
                        read.hasParams = true;
                    }
                });
    return read;
}
} // namespace korrin_test
