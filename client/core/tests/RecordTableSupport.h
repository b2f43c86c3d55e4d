// What the record table's units share: each field read as text and
// changed, the fields of every record (RecordTableFields<part>.cpp) and what each
// record must do (Check). The records' cases are in the parts
// RecordTableCases<part>.cpp, none of which holds them all.
#pragma once

#include "velcore/plugin/PluginDescriptors.h"
#include "velcore/records/KeyRecords.h"
#include "velcore/records/PermDesc.h"
#include "velcore/records/ReferenceRecords.h"
#include "velcore/records/ReportRecords.h"
#include "velcore/records/RoleRecords.h"
#include "velcore/records/UserRecords.h"
#include "velcore/records/WebRecords.h"

#include <gtest/gtest.h>

#include <functional>
#include <optional>
#include <set>
#include <string>
#include <type_traits>
#include <utility>
#include <vector>

namespace record_table
{

// ---- reading a field as text and changing it, by type

inline std::string Text(int v)
{
    return std::to_string(v);
}
inline std::string Text(std::int64_t v)
{
    return std::to_string(v);
}
inline std::string Text(unsigned char v)
{
    return std::to_string(static_cast<int>(v));
}
inline std::string Text(bool v)
{
    return v ? "true" : "false";
}
// Built by appending: g++ 12 warns falsely (-Wrestrict) on "\"" + v + "\"" in
// a release build.
inline std::string Quoted(const std::string& v)
{
    std::string quoted(1, '"');
    quoted.append(v).push_back('"');
    return quoted;
}
inline std::string Text(const std::string& v)
{
    return Quoted(v);
}
inline std::string Text(const Mivo::CInfoName& v)
{
    return Quoted(v.GetFullName());
}
inline std::string Text(const DATE_INFO& v)
{
    return std::to_string(v.m_on) + "/" + std::to_string(v.m_inYears) + "/" + std::to_string(v.m_count);
}
// Applies to a container that has no overload of its own; the decltype takes it out of overload
// resolution for types without size(). A std::string has size() too, but the non-template overload
// wins for it. Just the count is read, so Perturb has to change the number of elements, not their
// contents.
template <class C>
auto Text(const C& v) -> decltype(v.size(), std::string())
{
    return "size " + std::to_string(v.size());
}
inline std::string Text(const CInfoClientCode& v)
{
    return Text(v.m_codes);
}

template <class T>
std::enable_if_t<std::is_arithmetic_v<T>> Perturb(T& v)
{
    v = static_cast<T>(v + 7);
}
// Must stay a separate overload: bool is arithmetic as well, and in the template above true + 7
// would be cast back to true, leaving the field unchanged.
inline void Perturb(bool& v)
{
    v = !v;
}
inline void Perturb(std::string& v)
{
    v += "x";
}
inline void Perturb(Mivo::CInfoName& v)
{
    v.LastName[0] = 'Z';
}
inline void Perturb(DATE_INFO& v)
{
    v.m_count += 7;
}
// Adds one default element, so an empty set goes from "size 0" to "size 1". A set that already
// holds T{} would not grow, and Check would stop on it.
template <class T>
void Perturb(std::set<T>& v)
{
    v.insert(T{});
}
// The key has to be constructible from 77, and the value is a default one. An equality that treats
// a default value as absent therefore won't see this change.
template <class K, class V>
void Perturb(std::map<K, V>& v)
{
    v.emplace(K{77}, V{});
}
inline void Perturb(CInfoClientCode& v)
{
    Perturb(v.m_codes);
}

inline std::string Text(const FILETIME& v)
{
    return std::to_string(FileTimeTicks(v));
}
// Raises the upper 32 bits of the 64-bit time by 7, which is 7 * 2^32 units of 100 ns, or about 50
// minutes.
inline void Perturb(FILETIME& v)
{
    v.dwHighDateTime += 7;
}

// The stored text, so that a marker and an empty password read differently.
inline std::string Text(const CInfoPassword& v)
{
    return Text(v.showPassword());
}
inline void Perturb(CInfoPassword& v)
{
    v.m_password += "x";
}

// The types of the role, rights, descriptor and report records.
template <class T>
std::enable_if_t<std::is_enum_v<T>> Perturb(T& v)
{
    v = static_cast<T>(static_cast<int>(v) + 7);
}
template <class T>
void Perturb(std::vector<T>& v)
{
    v.push_back(T{});
}
inline std::string Text(const SYSTEMTIME& v)
{
    return std::to_string(v.wYear) + "-" + std::to_string(v.wMonth) + "-" + std::to_string(v.wDay) + " " +
           std::to_string(v.wHour) + ":" + std::to_string(v.wMinute) + ":" + std::to_string(v.wSecond) + "." +
           std::to_string(v.wMilliseconds);
}
inline void Perturb(SYSTEMTIME& v)
{
    v.wYear = static_cast<WORD>(v.wYear + 7);
}
inline std::string Text(const Mivo::CInfoUserSeccTag& v)
{
    return "tags " + std::to_string(v.Tags().size());
}
inline void Perturb(Mivo::CInfoUserSeccTag& v)
{
    v.Add({3, 4});
}
inline std::string Text(const CZntPluginNameInfo& v)
{
    return Quoted(v.m_pluginFileName + "|" + v.m_dbName);
}
inline void Perturb(CZntPluginNameInfo& v)
{
    v.m_dbName += "x";
}
inline std::string Text(const CClassRights& v)
{
    return Quoted(v.m_class + "|" + v.m_perms + "|" + v.m_firmId);
}
inline void Perturb(CClassRights& v)
{
    v.m_perms += "x";
}
inline std::string Text(const PERM_DESC& v)
{
    return Quoted(v.m_code);
}
inline void Perturb(PERM_DESC& v)
{
    v.m_code += "x";
}

// One row of a record's field list with the member's type erased: perturb and text are bound to
// one member of R, so Check can walk fields of different types in a single loop.
template <class R>
struct Field
{
    std::string name;
    std::function<void(R&)> perturb;
    std::function<std::string(const R&)> text;
};

// Needs an alias R for the record where it is expanded. It takes the name and drops the type,
// default, equality and column arguments, so the expectations in the cases are not derived from
// the list they test. The trailing comma separates the rows inside the braces.
#define TEST_FIELD(type, name, def, eq, column)                                                                        \
    Field<R>{#name, [](R& r) { Perturb(r.name); }, [](const R& r) { return Text(r.name); }},

// Left without a general definition: a record that no part defines fields for fails at link time
// instead of passing with an empty list.
template <class R>
std::vector<Field<R>> FieldsOf();

// The fields of a record, which RecordTableFields<part>.cpp define for the
// rows of their part.
#define RECORD_TABLE_FIELDS(Record, LIST)                                                                              \
    template <>                                                                                                        \
    std::vector<Field<Record>> FieldsOf<Record>()                                                                      \
    {                                                                                                                  \
        using R = Record;                                                                                              \
        return {LIST(TEST_FIELD)};                                                                                     \
    }

// Declares the fields of each record.
#define TEST_RECORD(Record, LIST)                                                                                      \
    template <>                                                                                                        \
    std::vector<Field<Record>> FieldsOf<Record>();

using FirmEntry = CInfoUserSecFirm::CLASS_FIRMID_CLIENT_CODE;

#include "RecordTableRecords.def"
#undef TEST_RECORD

// ---- what each record must do

template <class R>
struct Expect
{
    // Every field in its order, with the text of its default.
    std::vector<std::pair<std::string, std::string>> defaults;
    // Builds the record from the integer 1234; null when it has no such constructor.
    std::function<R()> fromInt;
    // The field that the integer sets; empty when the integer is ignored.
    std::string intField;
    // Null when the record has no equality.
    std::function<bool(const R&, const R&)> equal;
    // Names of the fields that equality looks at; the others must not affect it.
    std::set<std::string> compared;
    // True when assignment first compares and does nothing if the records are equal, so a
    // difference in a field outside compared does not reach the target.
    bool compareFirst = false;
};

template <class R>
bool Equal(const R& a, const R& b)
{
    EXPECT_NE(a == b, a != b) << "inequality is the negation of equality";
    return a == b;
}

// Starts from default records and changes one field at a time, so a failure points to a single
// field, which SCOPED_TRACE names. The ASSERT macros return from this function, while the EXPECT
// ones let the remaining fields run.
template <class R>
void Check(const Expect<R>& e)
{
    const auto fields = FieldsOf<R>();
    // Has to be fatal, because the loops below index e.defaults with positions taken from fields.
    ASSERT_EQ(fields.size(), e.defaults.size()) << "field count";

    const R fresh{};
    for (std::size_t i = 0; i < fields.size(); ++i)
    {
        SCOPED_TRACE(fields[i].name);
        EXPECT_EQ(fields[i].name, e.defaults[i].first) << "field order";
        EXPECT_EQ(fields[i].text(fresh), e.defaults[i].second) << "default";
    }

    if (e.fromInt)
    {
        const R built = e.fromInt();
        for (std::size_t i = 0; i < fields.size(); ++i)
        {
            SCOPED_TRACE(fields[i].name);
            // With an empty intField no name matches, so each field must keep its default after
            // construction from the integer.
            const bool set = fields[i].name == e.intField;
            EXPECT_EQ(fields[i].text(built), set ? std::string("1234") : e.defaults[i].second);
        }
    }

    // The first compared field, to make a source that really differs.
    std::optional<std::size_t> firstCompared;
    // Searches in field order, not in the alphabetical order of the set, and stays empty when the
    // record compares nothing.
    for (std::size_t i = 0; i < fields.size() && !firstCompared; ++i)
        if (e.compared.count(fields[i].name))
            firstCompared = i;

    for (std::size_t i = 0; i < fields.size(); ++i)
    {
        const Field<R>& f = fields[i];
        SCOPED_TRACE(f.name);
        const bool compared = e.compared.count(f.name) != 0;

        R source{};
        f.perturb(source);
        // Without a visible change the checks below would prove nothing, so this ends the record's
        // run.
        ASSERT_NE(f.text(source), f.text(fresh)) << "the test could not change the field";

        if (e.equal)
        {
            R base{};
            EXPECT_EQ(e.equal(base, source), !compared) << "equality over this field";
        }

        R copy(source);
        EXPECT_EQ(f.text(copy), f.text(source)) << "copy constructor";

        R target{};
        target = source;
        // For a compare-first record, a source that differs just in an ignored field equals the
        // target, so the target must still read as fresh does.
        const bool skipped = e.compareFirst && !compared;
        EXPECT_EQ(f.text(target), skipped ? f.text(fresh) : f.text(source)) << "assignment";

        if (skipped && firstCompared)
        {
            // A source that differs in a compared field as well is copied whole.
            fields[*firstCompared].perturb(source);
            R other{};
            other = source;
            EXPECT_EQ(f.text(other), f.text(source)) << "assignment of a different source";
        }
    }
}

struct RecordCase
{
    std::string name;
    std::function<void()> run;
};

// Expected texts of common defaults. As namespace-scope constants they have internal linkage, so
// each source file that includes this header gets its own copies, initialized from top to bottom;
// E has to precede the tables that use it.
const std::string E = "\"\"";
const std::string Marker = Quoted(std::string(8, '\x01'));
const std::string Empty = "size 0";
const std::string NoTime = "0-0-0 0:0:0.0";

template <class R>
std::function<R()> FromInt()
{
    return [] { return R(1234); };
}

template <class R>
std::function<bool(const R&, const R&)> Eq()
{
    return [](const R& a, const R& b) { return Equal(a, b); };
}

template <class R>
std::function<bool(const R&, const R&)> StringsEq()
{
    return [](const R& a, const R& b) { return a.isStringsEqual(b); };
}

const std::vector<std::pair<std::string, std::string>> SecClassDefaults = {
    {"m_id", "-1"},     {"m_marketId", "-1"}, {"m_flags", "0"},           {"m_type", "1"},
    {"m_subType", "0"}, {"m_behavior", "0"},  {"m_specialBehavior", "0"}, {"m_code", E},
    {"m_info", E},      {"m_curTag", E},      {"m_infoEng", E},           {"m_marketName", E}};
const std::set<std::string> SecClassTexts = {"m_code", "m_info", "m_curTag", "m_infoEng", "m_marketName"};

// Takes the list by value, so the shared table stays as it is. The new row goes last, which fits a
// record whose extra field follows the common ones.
inline std::vector<std::pair<std::string, std::string>> Plus(std::vector<std::pair<std::string, std::string>> v,
                                                             std::pair<std::string, std::string> more)
{
    v.push_back(std::move(more));
    return v;
}

inline std::set<std::string> Plus(std::set<std::string> v, std::string more)
{
    v.insert(std::move(more));
    return v;
}

const std::vector<std::pair<std::string, std::string>> TwoAuthDefaults = {{"m_uid", "-1"},        {"m_methodId", "-1"},
                                                                          {"m_expireDays", "-1"}, {"m_email", E},
                                                                          {"m_smsPhone", E},      {"m_codeWord", E}};

// The cases of each part, in the table's order.
std::vector<RecordCase> RecordCases1();
std::vector<RecordCase> RecordCases2();
std::vector<RecordCase> RecordCases3();

} // namespace record_table
