// Every record, row by row: the field order and defaults, the integer
// constructor, which fields equality looks at and what compare-first
// assignment leaves alone. The fields are walked through the records' own
// field lists; what is expected of them is written out here, independently.
#include "RecordTableSupport.h"

#include <gtest/gtest.h>

namespace
{
using namespace record_table;

// Every case of the parts, in the table's order.
std::vector<RecordCase> Cases()
{
    std::vector<RecordCase> cases;
    for (auto part : {RecordCases1, RecordCases2, RecordCases3})
    {
        std::vector<RecordCase> more = part();
        cases.insert(cases.end(), more.begin(), more.end());
    }
    return cases;
}

class RecordTable : public testing::TestWithParam<RecordCase>
{
};

TEST_P(RecordTable, FieldsDefaultsEqualityAndAssignment)
{
    GetParam().run();
}

INSTANTIATE_TEST_SUITE_P(Records, RecordTable, testing::ValuesIn(Cases()),
                         [](const testing::TestParamInfo<RecordCase>& info) { return info.param.name; });

} // namespace
