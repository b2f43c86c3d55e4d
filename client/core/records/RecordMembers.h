// The out-of-line members that most records define the same way, named once
// here and picked per record by a row of the records' .def files:
//
//     VEL_RECORD_MEMBERS(CInfoUserExtra, VEL_CINFOUSEREXTRA_FIELDS, CONSTRUCTOR, COPY, DESTRUCTOR, ASSIGN,
//                        EQUALITY, CLEAR)
//
// The members stay defined in the library, not inline in the headers, so the
// exported classes keep their symbols where the plug-ins find them. A member
// with rules of its own is written out in the record's source file instead.
#pragma once

#include "velcore/records/RecordShape.h"

// Record() = default.
#define VEL_RECORD_DEFINE_CONSTRUCTOR(Record, LIST) Record::Record() = default;
// Record(const Record&) = default.
#define VEL_RECORD_DEFINE_COPY(Record, LIST) Record::Record(const Record& other) = default;
// ~Record() = default.
#define VEL_RECORD_DEFINE_DESTRUCTOR(Record, LIST) Record::~Record() = default;
// Record& operator=(const Record&) = default.
#define VEL_RECORD_DEFINE_ASSIGN(Record, LIST) Record& Record::operator=(const Record& other) = default;
// The move constructor and move assignment, both noexcept and defaulted.
#define VEL_RECORD_DEFINE_MOVES(Record, LIST)                                                                            \
    Record::Record(Record&& other) noexcept = default;                                                                 \
    Record& Record::operator=(Record&& other) noexcept = default;
// Assignment that copies nothing when the source is equal already.
#define VEL_RECORD_DEFINE_COMPARE_FIRST(Record, LIST) VEL_RECORD_COMPARE_FIRST(Record, LIST)
// Equality over the fields marked EQ and TIME, and its negation.
#define VEL_RECORD_DEFINE_EQUALITY(Record, LIST) VEL_RECORD_EQUALITY(Record, LIST)
// Inequality only, where the record writes its own equality.
#define VEL_RECORD_DEFINE_INEQUALITY(Record, LIST) VEL_RECORD_INEQUALITY(Record)
// A copy of *other; a null pointer leaves a default record.
#define VEL_RECORD_DEFINE_FROM_POINTER(Record, LIST)                                                                     \
    Record::Record(const Record* other)                                                                                \
    {                                                                                                                  \
        if (other)                                                                                                     \
            *this = *other;                                                                                            \
    }
// Assignment from a pointer: a null or equal source changes nothing.
#define VEL_RECORD_DEFINE_ASSIGN_FROM_POINTER(Record, LIST)                                                              \
    Record& Record::operator=(const Record* other)                                                                     \
    {                                                                                                                  \
        if (other && !(*this == *other))                                                                               \
            *this = *other;                                                                                            \
        return *this;                                                                                                  \
    }
// Clear() makes the record a fresh one, by assignment.
#define VEL_RECORD_DEFINE_CLEAR(Record, LIST)                                                                            \
    void Record::Clear()                                                                                               \
    {                                                                                                                  \
        *this = Record();                                                                                              \
    }

// VEL_RECORD_MEMBERS(Record, LIST, KIND...) defines each named kind in turn;
// LIST is the record's field list, NO_FIELDS for a record whose kinds read
// none.
#define VEL_RECORD_MEMBERS(Record, LIST, ...) VEL_RECORD_FOR_KINDS(VEL_RECORD_MEMBER, Record, LIST, __VA_ARGS__)
#define VEL_RECORD_MEMBER(Record, LIST, kind) VEL_RECORD_DEFINE_##kind(Record, LIST)
