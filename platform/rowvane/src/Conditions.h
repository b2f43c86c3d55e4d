// Filters, conditional formatting and their conditions: the values behind
// the handles of the C calls, the handle registry that tells a live handle
// from a freed or made-up one, the conversions to the fixed records, and
// the tests a cell's value is put to.
#pragma once

#include <string>
#include <vector>

#include "rowvane.h"

namespace rowvane::detail
{

// A cell's value as sorting, filtering and formatting see it: the text the
// list shows, and for a number column the number the text callback gave
// (or the text read as a number).
struct CellValue
{
    std::string text;
    bool hasNumber = false;
    long double number = 0;
};

struct Condition
{
    int type = ROWVANE_CONDITION_VALUE;
    int compare = ROWVANE_CMP_NONE;
    std::string value; // at most ROWVANE_VALUE_SIZE - 1 bytes
    int source = -1;
};

struct FormatSettings
{
    COLORREF back = ROWVANE_COLOR_NONE;
    COLORREF fore = ROWVANE_COLOR_NONE;
    COLORREF selBack = ROWVANE_COLOR_NONE;
    COLORREF selFore = ROWVANE_COLOR_NONE;
    bool hasFont = false;
    LOGFONTA font{};
    bool applyToRow = false;
};

struct Filter
{
    int type = ROWVANE_VALUES_BY_COLUMN;
    int field = -1;
    bool enabled = true;
    bool useOr = false;
    std::vector<Condition> conditions;
};

struct FormatRule
{
    Condition condition;
    FormatSettings settings;
};

struct Formatting
{
    int type = ROWVANE_VALUES_BY_COLUMN;
    int field = -1;
    bool enabled = true;
    std::vector<FormatRule> rules;
};

// ---- handles: live objects only; anything else answers null. Live answers
// the value behind a handle, NewHandle a new handle to a copy of a value,
// FreeHandle frees a handle's object (false for a handle that is not live).
#define ROWVANE_HANDLE(Handle, Object, Value)                                                                          \
    Value* Live(Handle handle);                                                                                        \
    Handle NewHandle(const Value& value);                                                                              \
    bool FreeHandle(Handle handle);
#include "handles.def"
#undef ROWVANE_HANDLE

// A value text of at most ROWVANE_VALUE_SIZE bytes, read up to its NUL.
std::string BoundedValue(const char* value);
// Writes text into a fixed field of size bytes, cut and NUL-terminated.
void CopyToField(const std::string& text, char* field, std::size_t size);

// ---- the fixed records
void ToRecord(const Filter& filter, ROWVANE_FILTER& record);
Filter FromRecord(const ROWVANE_FILTER& record);
void ToRecord(const Formatting& formatting, ROWVANE_FORMATTING& record);
Formatting FromRecord(const ROWVANE_FORMATTING& record);

// ---- tests
// Case on code page 1251, as the window model folds it.
std::string Upper(const std::string& text);
// A text read as a number: blanks around it, "," or "." as the decimal
// separator; false when it is no number.
bool ParseNumber(const std::string& text, long double& out);
// Orders two values: as numbers when asked and both are numbers, else as
// texts without regard to case.
int CompareCells(const CellValue& a, const CellValue& b, bool asNumbers);
// Whether left passes compare against right. compare NONE always passes.
bool Passes(int compare, const CellValue& left, const CellValue& right, bool asNumbers);
// The right side of a value condition.
CellValue ValueOfCondition(const Condition& condition);
bool IsKnownCompare(int compare);

} // namespace rowvane::detail
