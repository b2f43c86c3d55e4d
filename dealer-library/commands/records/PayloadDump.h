// A command payload printed as a tree, for people reading what travelled.
#pragma once

#include "RecordRegistry.h"

#include <ostream>
#include <vector>

namespace DLRecords
{

// Without a record: every entry of the unpacked storage, texts quoted and
// other values as bytes. With a record: what its reader takes from the
// payload, field by field under the record's manifest, numbers decoded.
void DumpPayload(std::ostream& out, std::vector<unsigned char> payload, const RecordInfo* record = nullptr);

} // namespace DLRecords
