// The {key, value} pairs a request's parameters carry, read off the alert that
// holds them (its leading fields that are alerts), each value as text:
// numbers in decimal, flags as "true" or "false".
#pragma once

#include "Alert.h"

#include <string>
#include <utility>
#include <vector>

namespace korrin_test
{
using TextPairs = std::vector<std::pair<std::string, std::string>>;

inline TextPairs ReadTextPairs(CAlert& list)
{
    TextPairs pairs;
    while (list.get_fields_count() > 0 && list.get_field_type() == CAlert::FT_ALERT)
    {
        CAlert pair;
        list >> pair;
        std::string key;
        pair >> key;
        std::string value;
        if (pair.get_field_type() == CAlert::FT_INT)
        {
            int number = 0;
            pair >> number;
            value = std::to_string(number);
        }
        else if (pair.get_field_type() == CAlert::FT_STRING)
            pair >> value;
        else
        {
            bool flag = false;
            pair >> flag;
            value = flag ? "true" : "false";
        }
        pairs.emplace_back(key, value);
    }
    return pairs;
}
} // namespace korrin_test
