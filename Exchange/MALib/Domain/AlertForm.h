// Field codecs of the positional alert forms of the domain objects. The
// forms themselves (which fields, in which order) are written down once in
// DomainForms.def; the writers and readers of every class are generated
// from those lists with these codecs, so a writer and its reader can never
// disagree on the order.
//
// Each kind has WriteKind(alert, value) and ReadKind(alert, value). Unless
// noted, one field raises (writer) or lowers (reader) the alert's field
// count by one.
//
// Counted lists (IntSet, ParamMap): one unsigned count followed by the
// elements; the whole list counts as one field. Readers never allocate for a
// count in advance: they read element by element, so a count larger than
// the bytes present ends in CAlertException at the end of the image.
#pragma once

#include "Alert.h"
#include "FixedText.h"
#include "LastLoginInfo.h"
#include "Times.h"

#include <cstddef>
#include <cstring>
#include <map>
#include <set>
#include <string>
#include <vector>

namespace DomainForm
{

inline void WriteInt(CAlert& alert, const int& value)
{
    alert << value;
}
inline void ReadInt(CAlert& alert, int& value)
{
    alert >> value;
}

inline void WriteBool(CAlert& alert, const bool& value)
{
    alert << value;
}
inline void ReadBool(CAlert& alert, bool& value)
{
    alert >> value;
}

// A one-byte field.
inline void WriteChar(CAlert& alert, const char& value)
{
    alert << value;
}
inline void ReadChar(CAlert& alert, char& value)
{
    alert >> value;
}

inline void WriteText(CAlert& alert, const std::string& value)
{
    alert << value;
}
inline void ReadText(CAlert& alert, std::string& value)
{
    alert >> value;
}

inline void WriteBinary(CAlert& alert, const std::vector<unsigned char>& value)
{
    alert << value;
}
inline void ReadBinary(CAlert& alert, std::vector<unsigned char>& value)
{
    alert >> value;
}

// FileTime: one nested alert of the two halves of the tick count.
inline void WriteTime(CAlert& alert, const FileTime& value)
{
    alert << value;
}
inline void ReadTime(CAlert& alert, FileTime& value)
{
    alert >> value;
}

// A zero-terminated text in a fixed buffer of N bytes. The writer sends the
// text up to its zero (never past the buffer); the reader keeps at most
// N - 1 bytes and always terminates.
template <std::size_t N>
void WriteFixedText(CAlert& alert, const char (&value)[N])
{
    alert << Mivo::GetFixedText(value);
}

template <std::size_t N>
void ReadFixedText(CAlert& alert, char (&value)[N])
{
    std::string text;
    alert >> text;
    Mivo::SetFixedText(value, text);
}

// The object's own table name; the reader reads the text and drops it
// without comparing it with anything.
template <class T>
void WriteTableTag(CAlert& alert, const T& object)
{
    alert << object.TableName();
}
template <class T>
void ReadTableTag(CAlert& alert, T&)
{
    std::string ignored;
    alert >> ignored;
}

// An enumeration travelling as an int. The enumerations read this way have
// int as their underlying type, so every value read is a valid one.
template <class E>
void WriteEnum(CAlert& alert, const E& value)
{
    const int number = static_cast<int>(value);
    alert << number;
}
template <class E>
void ReadEnum(CAlert& alert, E& value)
{
    int number = 0;
    alert >> number;
    value = static_cast<E>(number);
}

// The last log-on record: its own five fields.
inline void WriteLastLogin(CAlert& alert, const LastLoginInfo& value)
{
    value.ToAlert(alert);
}
inline void ReadLastLogin(CAlert& alert, LastLoginInfo& value)
{
    value.FromAlert(alert);
}

// Counted list of ints held in an ordered set; the reader empties the set
// first, repeated values are kept once.
void WriteIntSet(CAlert& alert, const std::set<int>& values);
void ReadIntSet(CAlert& alert, std::set<int>& values);

// Counted list of ints held in order; the reader replaces the list.
void WriteIntList(CAlert& alert, const std::vector<int>& values);
void ReadIntList(CAlert& alert, std::vector<int>& values);

// Counted list of (unsigned number, text) pairs; the reader empties the map
// first, a repeated number keeps its first text.
void WriteParamMap(CAlert& alert, const std::map<unsigned, std::string>& values);
void ReadParamMap(CAlert& alert, std::map<unsigned, std::string>& values);

} // namespace DomainForm

// Expands a form list of DomainForms.def into writes to / reads from the
// CAlert& named alert, for the object named o.
#define DOMAIN_FORM_WRITE(kind, field) DomainForm::Write##kind(alert, field);
#define DOMAIN_FORM_READ(kind, field) DomainForm::Read##kind(alert, field);
