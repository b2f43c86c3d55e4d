// What more than one window reads from the rows of a GetTable reply.
#pragma once

#include "Alert.h"

#include <set>
#include <string>

namespace korrin
{
// The text after the key (a user's or a role's identifier) in each of count
// rows of the reply. A reply that breaks off throws before anything is
// given back, so that the caller's sets stay as they were.
inline std::set<std::string> TextsAfterKey(CAlert& rows, int count)
{
    std::set<std::string> texts;
    for (int i = 0; i < count; ++i)
    {
        CAlert row;
        rows >> row;
        int key = 0;
        std::string text;
        row >> key >> text;
        texts.insert(text);
    }
    return texts;
}
} // namespace korrin
