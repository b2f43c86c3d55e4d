/*
 * Turns a compact text description of a grid's columns into a table of fields, key filters and
 * checks, then applies that table. ParseColumns builds the entries, ColumnAt finds the one for a
 * grid column, FilterColumnKey passes a typed key through its filter, and CheckTableColumns runs
 * the checks from left to right. A null filter or check means that the column accepts everything.
 */
#include "frames/ColumnTable.h"

#include <algorithm>

#include "frames/GridFrame.h"
#include "grids/GridUtils.h"
#include "text/TextUtils.h"
#include "resources/Texts.h"

namespace scrivel
{
namespace
{

// Empty parts are kept: "a//b" gives "a", "" and "b", and an empty text gives one empty part. The
// result therefore has at least one element.
std::vector<std::string> Split(const std::string& text, char at)
{
    std::vector<std::string> parts;
    for (std::size_t start = 0;;)
    {
        const std::size_t next = text.find(at, start);
        parts.push_back(text.substr(start, next == std::string::npos ? std::string::npos : next - start));
        if (next == std::string::npos)
            return parts;
        start = next + 1;
    }
}

} // namespace

// Returns the key unchanged, so "value" filters no more than "none" does, but its column has a
// filter that is not null.
char FrameNumberKey(char key, const vcl::AnsiString&, int)
{
    return key;
}

// Columns are separated by commas and their parts by slashes, in the order field, filter, check
// and an optional fourth text. If fields has "rate", then "rate/floatgrid/parameter" gives its
// number, the grid float filter and the parameter check. An unknown name or fewer than three parts
// makes at() throw std::out_of_range, so an empty description throws too unless the names allow
// it.
std::vector<TTableColumn> ParseColumns(const char* spec, const std::map<std::string, int>& fields)
{
    using vcl::AnsiString;
    using vcl::TStringGrid;
    static const std::map<std::string, TColumnFilter> filters = {
        {"none", nullptr},
        {"value", FrameNumberKey},
        {"checkfloat", [](char key, const AnsiString& text, int) { return CheckFloatKey(key, text); }},
        {"float", [](char key, const AnsiString& text, int) { return FilterFloatKey(key, text); }},
        {"floatgrid", [](char key, const AnsiString& text, int) { return FilterFloatKeyGrid(key, text); }},
        {"code12", [](char key, const AnsiString& text, int) { return FilterCode12Key(key, text); }},
        {"intnominus",
         [](char key, const AnsiString&, int caret) { return FilterIntegerKeyNoMinus(key, caret, false); }},
        {"codelist", [](char key, const AnsiString&, int) { return FilterCodeListKey(key, false); }},
        {"shorttext", [](char key, const AnsiString& text, int) { return FilterShortTextKey(key, text); }},
        {"intminus", [](char key, const AnsiString&, int caret) { return FilterIntegerKeyMinus(key, caret, false); }},
    };
    // The checks of a column; a number's check names the message it shows.
    static const std::map<std::string, TColumnCheck> checks = {
        {"none", nullptr},
        {"notempty", CheckGridNotEmptyColumn},
        {"parameter", [](TStringGrid& grid, int col)
         { return CheckGridFloatColumn(grid, col, Text(TextId::FramesBadParameter), 1e50, -1e50); }},
        {"deviation", [](TStringGrid& grid, int col)
         { return CheckGridFloatColumn(grid, col, Text(TextId::ClassInstrumentBadDeviation), 1e50, -1e50); }},
        {"code12", CheckGridCode12Column},
        {"code4", CheckGridCode4Column},
        // A grid without the column (a frame showing fewer) passes.
        {"integer", [](TStringGrid& grid, int col)
         { return col >= grid.ColCount() || CheckGridIntColumn(grid, col, Text(TextId::InvalidValue)); }},
        {"percent", [](TStringGrid& grid, int col) { return CheckGridPercentColumn(grid, col, 1e50, -1e50); }},
        {"longlimit",
         [](TStringGrid& grid, int col) { return CheckGridInt64Column(grid, col, Text(TextId::FramesBadLongLimit)); }},
        {"shortlimit",
         [](TStringGrid& grid, int col) { return CheckGridInt64Column(grid, col, Text(TextId::FramesBadShortLimit)); }},
    };
    std::vector<TTableColumn> columns;
    for (const std::string& column : Split(spec, ','))
    {
        const std::vector<std::string> f = Split(column, '/');
        columns.push_back({fields.at(f.at(0)), filters.at(f.at(1)), checks.at(f.at(2)), f.size() > 3 ? f[3] : ""});
    }
    return columns;
}

// The table may start to the right of the grid's first column: with firstCol 1, grid column 3 is
// entry 2. A column outside the table gives null, which the caller has to test. The pointer leads
// into the vector and is valid only while that stays unchanged.
const TTableColumn* ColumnAt(const std::vector<TTableColumn>& columns, int col, int firstCol)
{
    const int at = col - firstCol;
    if (at < 0 || at >= static_cast<int>(columns.size()))
        return nullptr;
    return &columns[static_cast<std::size_t>(at)];
}

char FilterColumnKey(const TTableColumn& column, char key, const vcl::AnsiString& text, int caret)
{
    return column.filter != nullptr ? column.filter(key, text, caret) : key;
}

bool CheckTableColumns(vcl::TStringGrid& grid, const std::vector<TTableColumn>& columns, int count)
{
    // A negative count checks the whole table, and one larger than the table is cut to its size; 2
    // checks the first two columns.
    const std::size_t checked = count < 0 ? columns.size() : std::min(columns.size(), std::size_t(count));
    // The entry's position is passed as the grid column, so the table has to start at column 0
    // here. The first failure ends the loop, and later columns are not checked.
    for (std::size_t col = 0; col < checked; ++col)
        if (columns[col].check != nullptr && !columns[col].check(grid, static_cast<int>(col)))
            return false;
    return true;
}

} // namespace scrivel
