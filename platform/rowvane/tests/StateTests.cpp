// The saved state of a list: sort fields, filters and formatting read back
// as they were set, through the handle calls and the fixed records; a null
// array answers the count; bad handles are refused.
#include <cstring>

#include "ListFixture.h"

namespace rowvane::testing
{
namespace
{

// Three columns make 0 to 2 the valid column indexes, so 3 is the first one out of range. The
// single data row is there only to give the list content, as the tests below read settings and no
// cells.
class RowvaneSavedState : public ListFixture
{
protected:
    void SetUp() override
    {
        ListFixture::SetUp();
        SetUpColumns({"A", "B", "C"});
        AddRows({{"a", "b", "c"}});
    }
};

TEST_F(RowvaneSavedState, SortFieldsReadBackAsSet)
{
    // Column 2 stands before column 0, so a list that sorted its fields by column would fail the
    // comparison by position below.
    const SORTFIELD fields[] = {{2, ROWVANE_SORT_DESCENDING}, {0, ROWVANE_SORT_ASCENDING}};
    ASSERT_TRUE(ListSetSortFields(list_, 2, fields));
    EXPECT_EQ(ListGetSortFields(list_, 0, nullptr), 2);
    SORTFIELD back[4] = {};
    ASSERT_EQ(ListGetSortFields(list_, 4, back), 2);
    for (int i = 0; i < 2; ++i)
    {
        EXPECT_EQ(back[i].column, fields[i].column);
        EXPECT_EQ(back[i].direction, fields[i].direction);
    }
    // With room for one field the answer is 1, the number copied, though two are set. The total
    // comes from the call with size 0 and a null array.
    EXPECT_EQ(ListGetSortFields(list_, 1, back), 1);

    // Refused as a whole, nothing changed.
    const SORTFIELD badColumn[] = {{1, ROWVANE_SORT_ASCENDING}, {3, ROWVANE_SORT_ASCENDING}};
    const SORTFIELD badDirection[] = {{1, 7}};
    // The first entry is valid and only the second, column 3, is out of range. Had the list stored
    // entries while checking them, the count read below would no longer be 2.
    EXPECT_FALSE(ListSetSortFields(list_, 2, badColumn));
    EXPECT_FALSE(ListSetSortFields(list_, 1, badDirection));
    EXPECT_FALSE(ListSetSortFields(list_, 1, nullptr));
    EXPECT_EQ(ListGetSortFields(list_, 0, nullptr), 2);

    // A null array is accepted when the count is 0 and clears the fields; with a count of 1 it was
    // refused above.
    ASSERT_TRUE(ListSetSortFields(list_, 0, nullptr));
    EXPECT_EQ(ListGetSortFields(list_, 0, nullptr), 0);
}

// A condition as plain values, which can still be compared once its handle has been freed. Both
// this and the filter struct are filled by position, so a change in member order must be carried
// into the table and the read helper.
struct ConditionFields
{
    int type;
    int compare;
    std::string value;
    // The conditions against a fixed value carry -1 here; those against a column carry its index,
    // such as 2 in the first filter of the table.
    int source;
};

struct FilterFields
{
    int type;
    int field;
    bool enabled;
    bool useOr;
    std::vector<ConditionFields> conditions;
};

// Builds a filter handle from plain values; the caller owns it and must free it.
HLISTFILTER MakeFilter(const FilterFields& fields)
{
    HLISTFILTER filter = CreateFilter(fields.type);
    SetFilterField(filter, fields.field);
    SetFilterEnabled(filter, fields.enabled);
    FilterUseOrLogic(filter, fields.useOr);
    std::vector<HLISTCONDITION> conditions;
    for (const ConditionFields& c : fields.conditions)
        conditions.push_back(CreateCondition(c.type, c.compare, c.value.c_str(), c.source));
    // The condition handles are freed right after this call, so the filter has to hold its own
    // copies for the later reads to match. An empty list of conditions, as in the table's third
    // filter, must be accepted as well.
    EXPECT_TRUE(FilterSetConditions(filter, conditions.data(), static_cast<int>(conditions.size())));
    for (HLISTCONDITION c : conditions)
        FreeCondition(c);
    return filter;
}

// Reads a filter back into plain values and leaves the handle to the caller. It needs a live
// filter: a refused handle answers -1 for the count, which turns into a huge vector size.
FilterFields ReadFilter(HLISTFILTER filter)
{
    FilterFields fields{GetFilterType(filter),
                        GetFilterField(filter),
                        IsFilterEnabled(filter) != 0,
                        IsFilterUseOrLogic(filter) != 0,
                        {}};
    int count = FilterGetConditions(filter, 0, nullptr);
    std::vector<HLISTCONDITION> conditions(static_cast<std::size_t>(count));
    // For a filter without conditions the count is 0, and this call must answer 0 again.
    EXPECT_EQ(FilterGetConditions(filter, count, conditions.data()), count);
    for (HLISTCONDITION c : conditions)
    {
        char value[ROWVANE_VALUE_SIZE];
        GetConditionValue(c, value, sizeof value);
        fields.conditions.push_back({GetConditionType(c), GetConditionCompare(c), value, GetConditionSource(c)});
        // Each handle the filter gave out belongs to the reader, so it is freed once its values
        // are copied.
        FreeCondition(c);
    }
    return fields;
}

// The comparison of the two condition vectors finds this operator through the namespace of its
// arguments, so it has to stay beside the struct. Values are compared as text: "12,5" must come
// back with its comma.
bool operator==(const ConditionFields& a, const ConditionFields& b)
{
    return a.type == b.type && a.compare == b.compare && a.value == b.value && a.source == b.source;
}

bool operator==(const FilterFields& a, const FilterFields& b)
{
    return a.type == b.type && a.field == b.field && a.enabled == b.enabled && a.useOr == b.useOr &&
           a.conditions == b.conditions;
}

// Between them the entries cover two kinds of condition in one filter, a disabled filter with "or"
// logic, and a filter with no conditions. The fixed record test takes entries 0 and 1 by index, so
// their order matters.
const std::vector<FilterFields> kFilters = {
    {ROWVANE_VALUES_BY_COLUMN,
     0,
     true,
     false,
     {{ROWVANE_CONDITION_VALUE, ROWVANE_CMP_CONTAINS, "abc", -1},
      {ROWVANE_CONDITION_COLUMN_TEXT, ROWVANE_CMP_NOTEQUAL, "", 2}}},
    {ROWVANE_VALUES_AS_NUMBER, 2, false, true, {{ROWVANE_CONDITION_VALUE, ROWVANE_CMP_GREATER, "12,5", -1}}},
    {ROWVANE_VALUES_AS_TEXT, 1, true, false, {}},
};

TEST_F(RowvaneSavedState, FiltersReadBackAsSetAndANullArrayAnswersTheCount)
{
    std::vector<HLISTFILTER> filters;
    for (const FilterFields& fields : kFilters)
        filters.push_back(MakeFilter(fields));
    ASSERT_TRUE(ListSetFiltersEx2(list_, static_cast<int>(filters.size()), filters.data()));
    // The list keeps copies: the caller's handles may go.
    for (HLISTFILTER f : filters)
        EXPECT_TRUE(FreeFilter(f));

    ASSERT_EQ(ListGetFiltersEx2(list_, 0, nullptr), 3);
    std::vector<HLISTFILTER> back(3);
    ASSERT_EQ(ListGetFiltersEx2(list_, 3, back.data()), 3);
    for (std::size_t i = 0; i < back.size(); ++i)
    {
        // Comparing by position also proves that the list keeps the filters in the order they were
        // set.
        EXPECT_TRUE(ReadFilter(back[i]) == kFilters[i]) << i;
        EXPECT_TRUE(FreeFilter(back[i]));
    }
    ASSERT_TRUE(ListSetFiltersEx2(list_, 0, nullptr));
    EXPECT_EQ(ListGetFiltersEx2(list_, 0, nullptr), 0);
}

TEST_F(RowvaneSavedState, TheFixedFilterRecordsCarryTheValueConditions)
{
    std::vector<HLISTFILTER> filters{MakeFilter(kFilters[0]), MakeFilter(kFilters[1])};
    ASSERT_TRUE(ListSetFiltersEx2(list_, 2, filters.data()));
    ASSERT_EQ(ListGetFilters(list_, 0, nullptr), 2);
    ROWVANE_FILTER records[2];
    ASSERT_EQ(ListGetFilters(list_, 2, records), 2);
    EXPECT_EQ(records[0].field, 0);
    EXPECT_EQ(records[0].enabled, 1);
    EXPECT_STREQ(records[0].value1, "abc");
    EXPECT_EQ(records[0].compare1, ROWVANE_CMP_CONTAINS);
    EXPECT_STREQ(records[0].value2, ""); // the column condition has no place here
    EXPECT_EQ(records[0].compare2, ROWVANE_CMP_NONE);
    EXPECT_EQ(records[1].type, ROWVANE_VALUES_AS_NUMBER);
    EXPECT_EQ(records[1].useOrLogic, 1);

    // And back: what a record holds survives a set and a get.
    ASSERT_TRUE(ListSetFilters(list_, 2, records));
    ROWVANE_FILTER again[2];
    ASSERT_EQ(ListGetFilters(list_, 2, again), 2);
    // Neither array is initialised, so equal bytes depend on the get filling the whole record,
    // including what follows the terminator in each value field.
    EXPECT_EQ(std::memcmp(records, again, sizeof records), 0);
    for (HLISTFILTER f : filters)
        FreeFilter(f);

    // A value field without its terminator is read to its size, no further.
    ROWVANE_FILTER full = records[0];
    std::memset(full.value1, 'v', sizeof full.value1);
    full.compare1 = ROWVANE_CMP_EQUAL;
    ASSERT_TRUE(ListSetFilters(list_, 1, &full));
    ROWVANE_FILTER read{};
    ASSERT_EQ(ListGetFilters(list_, 1, &read), 1);
    // The last byte goes to the terminator, so a field of n bytes filled with 'v' comes back as n
    // - 1 characters.
    EXPECT_EQ(std::strlen(read.value1), sizeof read.value1 - 1);
    // An unknown comparison is refused.
    full.compare1 = 99;
    EXPECT_FALSE(ListSetFilters(list_, 1, &full));
}

TEST_F(RowvaneSavedState, FormattingReadsBackAsSetAndANullArrayAnswersTheCount)
{
    // Zeroed first because the font is later compared byte by byte, and copying the short face
    // name leaves the rest of that array untouched.
    LOGFONTA font{};
    font.lfHeight = -12;
    font.lfWeight = 700;
    std::strcpy(font.lfFaceName, "Tahoma");

    HLISTCONDITION conditions[2] = {
        CreateCondition(ROWVANE_CONDITION_VALUE, ROWVANE_CMP_EQUAL, "x", -1),
        CreateCondition(ROWVANE_CONDITION_COLUMN_NUMBER, ROWVANE_CMP_LESS, nullptr, 1),
    };
    HLISTFORMATSETTINGS settings[2] = {CreateFormatSettings(nullptr), nullptr};
    SetFormattingBackColor(settings[0], RGB(1, 2, 3));
    SetFormattingForeColor(settings[0], RGB(4, 5, 6));
    SetFormattingSelBackColor(settings[0], RGB(7, 8, 9));
    SetFormattingSelForeColor(settings[0], RGB(10, 11, 12));
    SetFormattingFont(settings[0], &font);
    // The copy is taken after the colours and font are set, so it starts with them. It then turns
    // on the whole row and drops the font, and the checks on the first settings prove that these
    // changes did not reach back.
    settings[1] = CreateFormatSettings(settings[0]);
    FormattingApplyToRow(settings[1], TRUE);
    SetFormattingFont(settings[1], nullptr);

    HLISTFORMATTING formatting = CreateFormatting(ROWVANE_VALUES_AS_TEXT);
    SetFormattingField(formatting, 1);
    SetFormattingEnabled(formatting, FALSE);
    // The two arrays run in parallel under one count: condition 0 goes with settings 0, condition
    // 1 with settings 1.
    ASSERT_TRUE(FormattingSetConditions(formatting, conditions, settings, 2));
    ASSERT_TRUE(ListSetFormattingEx2(list_, 1, &formatting));
    // All the handles used to build the formatting are freed before anything is read, so what
    // comes back can only be the list's own copy.
    FreeFormatting(formatting);
    for (int i = 0; i < 2; ++i)
    {
        FreeCondition(conditions[i]);
        FreeFormatSettings(settings[i]);
    }

    ASSERT_EQ(ListGetFormattingEx2(list_, 0, nullptr), 1);
    HLISTFORMATTING back = nullptr;
    ASSERT_EQ(ListGetFormattingEx2(list_, 1, &back), 1);
    EXPECT_EQ(GetFormattingType(back), ROWVANE_VALUES_AS_TEXT);
    EXPECT_EQ(GetFormattingField(back), 1);
    EXPECT_FALSE(IsFormattingEnabled(back));
    ASSERT_EQ(FormattingGetConditions(back, 0, nullptr, nullptr), 2);
    HLISTCONDITION c[2];
    HLISTFORMATSETTINGS s[2];
    ASSERT_EQ(FormattingGetConditions(back, 2, c, s), 2);
    EXPECT_EQ(GetConditionCompare(c[0]), ROWVANE_CMP_EQUAL);
    EXPECT_EQ(GetConditionType(c[1]), ROWVANE_CONDITION_COLUMN_NUMBER);
    EXPECT_EQ(GetConditionSource(c[1]), 1);
    EXPECT_EQ(GetFormattingBackColor(s[0]), RGB(1, 2, 3));
    EXPECT_EQ(GetFormattingForeColor(s[0]), RGB(4, 5, 6));
    EXPECT_EQ(GetFormattingSelBackColor(s[0]), RGB(7, 8, 9));
    EXPECT_EQ(GetFormattingSelForeColor(s[0]), RGB(10, 11, 12));
    LOGFONTA read{};
    ASSERT_TRUE(GetFormattingFont(s[0], &read));
    EXPECT_EQ(std::memcmp(&read, &font, sizeof font), 0);
    EXPECT_FALSE(IsFormattingAppliedToRow(s[0]));
    // The null font set on the copy reads back as no font at all, so the call fails.
    EXPECT_FALSE(GetFormattingFont(s[1], &read));
    EXPECT_TRUE(IsFormattingAppliedToRow(s[1]));
    for (int i = 0; i < 2; ++i)
    {
        FreeCondition(c[i]);
        FreeFormatSettings(s[i]);
    }
    FreeFormatting(back);

    // The fixed records hold the value condition and its settings.
    ROWVANE_FORMATTING record{};
    ASSERT_EQ(ListGetFormatting(list_, 1, &record), 1);
    EXPECT_EQ(record.field, 1);
    EXPECT_STREQ(record.conditions[0].value, "x");
    EXPECT_EQ(record.conditions[0].settings.backColor, RGB(1, 2, 3));
    EXPECT_STREQ(record.conditions[0].settings.font.lfFaceName, "Tahoma");
    // The second condition compares with a column, which the fixed record does not carry, so its
    // slot reads as unused.
    EXPECT_EQ(record.conditions[1].compare, ROWVANE_CMP_NONE);
    ASSERT_TRUE(ListSetFormatting(list_, 1, &record));
    ROWVANE_FORMATTING again{};
    ASSERT_EQ(ListGetFormatting(list_, 1, &again), 1);
    EXPECT_EQ(again.field, record.field);
    EXPECT_EQ(again.type, record.type);
    EXPECT_EQ(again.enabled, record.enabled);
    // The loop also covers the slots without a condition, so those must survive the set and get
    // unchanged too.
    for (int i = 0; i < 3; ++i)
    {
        const auto& a = again.conditions[i];
        const auto& b = record.conditions[i];
        EXPECT_STREQ(a.value, b.value) << i;
        EXPECT_EQ(a.compare, b.compare) << i;
        EXPECT_EQ(a.settings.foreColor, b.settings.foreColor) << i;
        EXPECT_EQ(a.settings.backColor, b.settings.backColor) << i;
        EXPECT_EQ(a.settings.selForeColor, b.settings.selForeColor) << i;
        EXPECT_EQ(a.settings.selBackColor, b.settings.selBackColor) << i;
        EXPECT_EQ(std::memcmp(&a.settings.font, &b.settings.font, sizeof(LOGFONTA)), 0) << i;
        EXPECT_EQ(a.settings.applyToRow, b.settings.applyToRow) << i;
    }
    ASSERT_TRUE(ListSetFormattingEx2(list_, 0, nullptr));
    EXPECT_EQ(ListGetFormattingEx2(list_, 0, nullptr), 0);
}

TEST_F(RowvaneSavedState, FreedAndMadeUpHandlesAreRefused)
{
    HLISTFILTER filter = CreateFilter(0);
    HLISTCONDITION condition = CreateCondition(ROWVANE_CONDITION_VALUE, ROWVANE_CMP_EQUAL, "a", -1);
    ASSERT_TRUE(FreeFilter(filter));
    ASSERT_TRUE(FreeCondition(condition));
    // The address of a local variable: not null and readable, yet never handed out as a handle, so
    // a mere null check would let it through.
    auto* madeUp = reinterpret_cast<HLISTFILTER>(&filter);
    for (HLISTFILTER bad : {filter, madeUp, static_cast<HLISTFILTER>(nullptr)})
    {
        EXPECT_FALSE(FreeFilter(bad));
        EXPECT_FALSE(SetFilterField(bad, 1));
        // A refused handle answers -1, which stays distinct from field 0 and from the count 0 of a
        // filter without conditions.
        EXPECT_EQ(GetFilterField(bad), -1);
        EXPECT_EQ(FilterGetConditions(bad, 0, nullptr), -1);
        EXPECT_FALSE(ListSetFiltersEx2(list_, 1, &bad));
    }
    // Made after the first filter was freed. The mixed array below needs this handle to differ
    // from the freed one, or both its entries would be valid.
    HLISTFILTER good = CreateFilter(0);
    EXPECT_FALSE(FilterSetConditions(good, &condition, 1));
    HLISTFILTER mixed[] = {good, filter};
    // One bad handle refuses the whole array; the count of 0 that follows shows the good filter
    // was not kept either.
    EXPECT_FALSE(ListSetFiltersEx2(list_, 2, mixed));
    EXPECT_EQ(ListGetFiltersEx2(list_, 0, nullptr), 0);
    FreeFilter(good);
    EXPECT_EQ(CreateCondition(ROWVANE_CONDITION_VALUE, 99, "a", -1), nullptr);
    EXPECT_EQ(CreateCondition(7, ROWVANE_CMP_EQUAL, "a", -1), nullptr);
    // A null template is accepted and gives new settings, as in the formatting test, but a pointer
    // that is no settings handle gives null.
    EXPECT_EQ(CreateFormatSettings(reinterpret_cast<HLISTFORMATSETTINGS>(&good)), nullptr);
    EXPECT_EQ(GetFormattingBackColor(nullptr), ROWVANE_COLOR_NONE);
}

} // namespace
} // namespace rowvane::testing
