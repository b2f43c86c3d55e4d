// The request, reply and element records of the dealer-library commands,
// expanded from their definition files. Every record is a plain struct that
// owns its texts, lists and nested records by value; a value-initialised
// record holds the start values of its row.
#pragma once

#include "RecordEngine.h"

#define DL_RECORD(Name, flags) DL_RECORD_STRUCT(Name, flags)
#define DL_FIELD(kind, name, ...) DL_RECORD_MEMBER(DL_KIND_##kind(__VA_ARGS__), name, , __COUNTER__)
#define DL_FIELD_INIT(kind, name, init) DL_RECORD_MEMBER(DL_KIND_##kind(), name, init, __COUNTER__)
#define DL_END DL_RECORD_END
// Hand-written members of a record, inside its struct.
#define DL_MEMBERS(...) __VA_ARGS__

#include "RecordDefinitions.inc"

#undef DL_RECORD
#undef DL_FIELD
#undef DL_FIELD_INIT
#undef DL_END
#undef DL_MEMBERS
