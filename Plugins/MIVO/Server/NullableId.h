// An id parameter of the calendar and class-group procedures: null when
// negative (a record not stored yet), or null as a nullable value says.
#pragma once

#include "NullableValue.h"
#include "ODBC.h"

#include <vector>

struct NullableId
{
    int value = 0;
    bool isNull = true;

    void Set(int id)
    {
        value = id;
        isNull = id < 0;
    }
    void Set(const TNullableValue<int>& id)
    {
        value = id.GetValue();
        isNull = id.IsNull();
    }
};

// The parameter entry of an id, bound as SQL NULL while it is null; an
// input-output id receives the procedure's new id in value.
inline CODBC::ParamEntry Param(SQLUSMALLINT ordinal, NullableId& id, SQLSMALLINT direction = SQL_PARAM_INPUT)
{
    CODBC::ParamEntry entry = CODBC::Param(ordinal, id.value, direction);
    entry.isNull = &id.isNull;
    return entry;
}

// A procedure called with one id, null when negative (the deletes of
// calendars, calendar links and class groups).
template <const char* Statement>
struct IdProcedureAccessor
{
    static constexpr const char* SqlServerCommand = Statement;
    static constexpr const char* PostgresCommand = Statement;

    NullableId Id;

    std::vector<CODBC::ParamEntry> GetParamEntries() { return {Param(1, Id)}; }
};
