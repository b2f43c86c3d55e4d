// The fields of one part of the records of the table, walked through the
// records' own field lists.
#include "RecordTableSupport.h"

namespace record_table
{
#define TEST_RECORD RECORD_TABLE_FIELDS
#define RECORD_TABLE_PART 1
#include "RecordTableRecords.def"
#undef TEST_RECORD
} // namespace record_table
