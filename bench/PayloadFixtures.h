// The dealer-library payloads the payload benchmarks measure: a nested list
// of 10,000 classes of 100 twelve-character codes each, and one flat list
// of 1,000,000 twelve-character codes.
#pragma once

#include "Records.h"

#include <cstddef>
#include <cstdio>
#include <vector>

namespace payload_bench
{
constexpr int kClasses = 10000;
constexpr int kCodesPerClass = 100;
constexpr int kManyCodes = 1000000;

// Fills a record's firm and its list of classes with their codes.
template <class R>
void FillClasses(R& record, std::vector<TDL_StringToArrayStrings>& classes)
{
    record.firmCode = "MC0001";
    classes.resize(kClasses);
    char code[32];
    for (int c = 0; c < kClasses; ++c)
    {
        std::snprintf(code, sizeof code, "CLS%05d", c);
        auto& entry = classes[static_cast<std::size_t>(c)];
        entry.strCode = code;
        entry.lsStrings.reserve(kCodesPerClass);
        for (int i = 0; i < kCodesPerClass; ++i)
        {
            std::snprintf(code, sizeof code, "S%04d%07d", c % 10000, i);
            entry.lsStrings.emplace_back(code);
        }
    }
}

// The flat list: a setter's code-list request, and a getter's reply alike.
inline const TDL_StringAndArray& ManyCodes()
{
    static const auto record = []
    {
        TDL_StringAndArray r{};
        r.firmCode = "MC0001";
        r.lsStrings.reserve(kManyCodes);
        char code[16];
        for (int i = 0; i < kManyCodes; ++i)
        {
            std::snprintf(code, sizeof code, "SEC%09d", i);
            r.lsStrings.emplace_back(code);
        }
        return r;
    }();
    return record;
}
} // namespace payload_bench
