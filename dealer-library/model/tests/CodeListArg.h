// A code list as the function layer takes one.
#pragma once

#include <string>
#include <utility>
#include <vector>

#include "MdlTypes.h"

// A list handed in, over strings the list keeps; an empty one has no items.
struct CodeList
{
    explicit CodeList(std::vector<std::string> items) : texts(std::move(items))
    {
        for (std::string& text : texts)
            pointers.push_back(text.data());
        list.count = pointers.size();
        list.items = pointers.empty() ? nullptr : pointers.data();
    }
    std::vector<std::string> texts;
    std::vector<char*> pointers;
    MDL_Array<char*> list{0, nullptr};
};
