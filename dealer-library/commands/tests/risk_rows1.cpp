// One part of the risk, restriction and commission rows.
#include "risk_rows.h"

namespace
{
// Built where the file's own helpers hide the shared ones of the same name.
void Rows(command_tests::RowTables& rows)
{
    // The row macros of CommandFirms.h write into rows.
#define RISK_ROWS_PART 1
#include "risk_row_cases.def"
}
} // namespace

template <>
void RiskRowsPart<1>(command_tests::RowTables& rows)
{
    Rows(rows);
}
