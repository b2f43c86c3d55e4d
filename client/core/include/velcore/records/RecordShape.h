// The shape every client data record shares: its fields come from a list
// macro of rows F(type, name, default, compared, column), so the field order,
// the defaults and the fields that equality looks at are written once per
// record, in its .def file, and the declarations and comparisons below are
// generated from that one list.
//
// "compared" is EQ when equality looks at the field, TIME for a FILETIME that
// it compares by tick count, and NO when it does not (or when the record
// compares it by a rule of its own).
#pragma once

#include <cstdint>
#include <string>

// The records cross the library boundary; the version script then keeps
// only their classes among the visible symbols.
#define VELCORE_API __attribute__((visibility("default")))

// The pseudo key of the placeholder row at the end of a catalog table, the
// row in which a new record is typed.
inline constexpr int EMPTY_ROW_KEY = 2147482647;
static_assert(EMPTY_ROW_KEY == 0x7FFFFC17);

// Stands for a password that the server keeps and does not show.
inline constexpr char HIDDEN_PASSWORD_MARKER[] = "\x01\x01\x01\x01\x01\x01\x01\x01";

#define VEL_DECLARE_FIELD(type, name, def, eq, column) type name = def;
#define VEL_DECLARE_FIELDS(LIST) LIST(VEL_DECLARE_FIELD)

// Equality over the fields marked EQ, for use in a record's source file:
//     return true VEL_EQUAL_TERMS(LIST);
#define VEL_EQUAL_EQ(name) (name == other.name)
#define VEL_EQUAL_NO(name) true
#define VEL_EQUAL_TIME(name) (FileTimeTicks(name) == FileTimeTicks(other.name))
#define VEL_EQUAL_TERM(type, name, def, eq, column) &&VEL_EQUAL_##eq(name)
#define VEL_EQUAL_TERMS(LIST) LIST(VEL_EQUAL_TERM)

// Field-by-field copy, for a record's source file: LIST(VEL_COPY_FIELD).
#define VEL_COPY_FIELD(type, name, def, eq, column) name = other.name;

// A record's inequality, the negation of its equality, for its source file.
#define VEL_RECORD_INEQUALITY(Record)                                                                                  \
    bool Record::operator!=(const Record& other) const                                                                 \
    {                                                                                                                  \
        return !(*this == other);                                                                                      \
    }

// The equality of a record that compares exactly its EQ and TIME fields, and
// its inequality, for a record's source file.
#define VEL_RECORD_EQUALITY(Record, LIST)                                                                              \
    bool Record::operator==(const Record& other) const                                                                 \
    {                                                                                                                  \
        return true VEL_EQUAL_TERMS(LIST);                                                                             \
    }                                                                                                                  \
    VEL_RECORD_INEQUALITY(Record)

// Compare-first assignment: an equal source leaves even the fields that
// equality ignores as they were.
#define VEL_RECORD_COMPARE_FIRST(Record, LIST)                                                                         \
    Record& Record::operator=(const Record& other)                                                                     \
    {                                                                                                                  \
        if (!(*this == other))                                                                                         \
        {                                                                                                              \
            LIST(VEL_COPY_FIELD)                                                                                       \
        }                                                                                                              \
        return *this;                                                                                                  \
    }

// Applies EACH(Record, LIST, kind) to every kind named after LIST, for the
// record macros that take a list of kinds.
#define VEL_RECORD_FOR_KINDS(EACH, Record, LIST, ...)                                                                  \
    __VA_OPT__(VEL_RECORD_EXPAND(VEL_RECORD_KINDS(EACH, Record, LIST, __VA_ARGS__)))
#define VEL_RECORD_KINDS(EACH, Record, LIST, kind, ...)                                                                \
    EACH(Record, LIST, kind) __VA_OPT__(VEL_RECORD_KINDS_AGAIN VEL_RECORD_PARENS(EACH, Record, LIST, __VA_ARGS__))
#define VEL_RECORD_KINDS_AGAIN() VEL_RECORD_KINDS
#define VEL_RECORD_PARENS ()
// Rescans enough times for the longest list of kinds.
#define VEL_RECORD_EXPAND(...) VEL_RECORD_EXPAND3(VEL_RECORD_EXPAND3(VEL_RECORD_EXPAND3(__VA_ARGS__)))
#define VEL_RECORD_EXPAND3(...) VEL_RECORD_EXPAND2(VEL_RECORD_EXPAND2(VEL_RECORD_EXPAND2(__VA_ARGS__)))
#define VEL_RECORD_EXPAND2(...) VEL_RECORD_EXPAND1(VEL_RECORD_EXPAND1(VEL_RECORD_EXPAND1(__VA_ARGS__)))
#define VEL_RECORD_EXPAND1(...) __VA_ARGS__

// The usual members of a record's class, declared by name in its public
// section (RecordMembers.h defines them in the library):
//     VEL_RECORD_DECLARE(CInfoWebSYSPAR, CONSTRUCTOR, COPY, DESTRUCTOR, ASSIGN, EQUALITY, CLEAR)
// CONSTRUCTOR Record(), COPY Record(const Record&), FROM_POINTER
// Record(const Record*), MOVES the noexcept move constructor and move
// assignment, DESTRUCTOR ~Record(), ASSIGN Record& operator=(const Record&),
// ASSIGN_FROM_POINTER Record& operator=(const Record*), EQUALITY operator==
// and operator!=, CLEAR void Clear(). A member with a comment of its own, or
// of another form, is declared as it is.
#define VEL_RECORD_DECLARE(Record, ...) VEL_RECORD_FOR_KINDS(VEL_RECORD_DECLARE_KIND, Record, , __VA_ARGS__)
#define VEL_RECORD_DECLARE_KIND(Record, LIST, kind) VEL_RECORD_DECLARE_##kind(Record)
#define VEL_RECORD_DECLARE_CONSTRUCTOR(Record) Record();
#define VEL_RECORD_DECLARE_COPY(Record) Record(const Record& other);
#define VEL_RECORD_DECLARE_FROM_POINTER(Record) Record(const Record* other);
#define VEL_RECORD_DECLARE_MOVES(Record)                                                                               \
    Record(Record&& other) noexcept;                                                                                   \
    Record& operator=(Record&& other) noexcept;
#define VEL_RECORD_DECLARE_DESTRUCTOR(Record) ~Record();
#define VEL_RECORD_DECLARE_ASSIGN(Record) Record& operator=(const Record& other);
#define VEL_RECORD_DECLARE_ASSIGN_FROM_POINTER(Record) Record& operator=(const Record* other);
#define VEL_RECORD_DECLARE_EQUALITY(Record)                                                                            \
    bool operator==(const Record& other) const;                                                                        \
    bool operator!=(const Record& other) const;
#define VEL_RECORD_DECLARE_CLEAR(Record) void Clear();

// A record's class that has nothing but the usual members and its fields
// (the list of the record's .def row), exported from the library:
//     VEL_RECORD_CLASS(CInfoWebSYSPAR, VEL_CINFOWEBSYSPAR_FIELDS, CONSTRUCTOR, COPY, DESTRUCTOR, ASSIGN)
// The kinds are VEL_RECORD_DECLARE's; ASSIGN_CHANGED declares the assignment
// RecordMembers.h defines to copy nothing when the source is equal already.
#define VEL_RECORD_CLASS(Record, FIELDS, ...)                                                                          \
    class VELCORE_API Record                                                                                           \
    {                                                                                                                  \
    public:                                                                                                            \
        VEL_RECORD_DECLARE(Record, __VA_ARGS__)                                                                        \
        VEL_DECLARE_FIELDS(FIELDS)                                                                                     \
    };
#define VEL_RECORD_DECLARE_ASSIGN_CHANGED(Record) VEL_RECORD_DECLARE_ASSIGN(Record)
