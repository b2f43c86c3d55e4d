// Every record, row by row: the field order and defaults, the integer
// constructor, which fields equality looks at and what compare-first
// assignment leaves alone. The fields are walked through the records' own
// field lists; what is expected of them is written out here, independently.
#include "velcore/KeyRecords.h"
#include "velcore/PermDesc.h"
#include "velcore/PluginDescriptors.h"
#include "velcore/ReferenceRecords.h"
#include "velcore/ReportRecords.h"
#include "velcore/RoleRecords.h"
#include "velcore/UserRecords.h"
#include "velcore/WebRecords.h"

#include <gtest/gtest.h>

#include <functional>
#include <optional>
#include <set>
#include <string>
#include <type_traits>
#include <utility>
#include <vector>

namespace
{

// ---- reading a field as text and changing it, by type

std::string Text(int v)
{
    return std::to_string(v);
}
// A 64-bit value needs its own overload: converting it to int, unsigned char or bool ranks
// equally, so without this one the call would be ambiguous.
std::string Text(std::int64_t v)
{
    return std::to_string(v);
}
// Reads the byte as a number, so a byte of 1 gives "1" and can be compared with the same kind of
// expected text as an int.
std::string Text(unsigned char v)
{
    return std::to_string(static_cast<int>(v));
}
std::string Text(bool v)
{
    return v ? "true" : "false";
}
// Built by appending: g++ 12 warns falsely (-Wrestrict) on "\"" + v + "\"" in
// a release build.
std::string Quoted(const std::string& v)
{
    std::string quoted(1, '"');
    quoted.append(v).push_back('"');
    return quoted;
}
std::string Text(const std::string& v)
{
    return Quoted(v);
}
// Reads the name through GetFullName, so the Perturb for this type has to change a part that shows
// up there; it overwrites the first letter of LastName.
std::string Text(const Mivo::CInfoName& v)
{
    return Quoted(v.GetFullName());
}
// Joins the three numbers, so a default reads "0/0/0" and a perturbed one "0/0/7". Each part is
// visible in the text, although Perturb moves just the count.
std::string Text(const DATE_INFO& v)
{
    return std::to_string(v.m_on) + "/" + std::to_string(v.m_inYears) + "/" + std::to_string(v.m_count);
}
// The comma expression in decltype requires v.size() to be valid and yields std::string as the
// return type. Types without size() drop out here instead of causing a compile error, and a
// non-template overload for the exact type is preferred.
template <class C>
auto Text(const C& v) -> decltype(v.size(), std::string())
{
    return "size " + std::to_string(v.size());
}
std::string Text(const CInfoClientCode& v)
{
    return Text(v.m_codes);
}

// Covers integers of different widths. The sum is computed at least as int and cast back, so a
// narrow type may wrap, yet 7 steps never bring a byte back to its old value. A default of -1
// becomes 6, and 2147482647 becomes 2147482654, still within int.
template <class T>
std::enable_if_t<std::is_arithmetic_v<T>> Perturb(T& v)
{
    v = static_cast<T>(v + 7);
}
// Flips the value, since adding 7 to true and casting back to bool would give true again.
void Perturb(bool& v)
{
    v = !v;
}
void Perturb(std::string& v)
{
    v += "x";
}
void Perturb(Mivo::CInfoName& v)
{
    v.LastName[0] = 'Z';
}
void Perturb(DATE_INFO& v)
{
    v.m_count += 7;
}
// Works because the fields start out empty: the first insert takes the text from "size 0" to "size
// 1". Inserting the same default element twice would change nothing.
template <class T>
void Perturb(std::set<T>& v)
{
    v.insert(T{});
}
// Puts in a key that a default, empty map cannot have, with a default value. Just the size shows
// in the text, so neither 77 nor the value appears in an expectation.
template <class K, class V>
void Perturb(std::map<K, V>& v)
{
    v.emplace(K{77}, V{});
}
void Perturb(CInfoClientCode& v)
{
    Perturb(v.m_codes);
}

std::string Text(const FILETIME& v)
{
    return std::to_string(FileTimeTicks(v));
}
// Touches the upper half of the time and leaves the lower one alone. The text is a single tick
// count, so the change has to show in what FileTimeTicks returns.
void Perturb(FILETIME& v)
{
    v.dwHighDateTime += 7;
}

// The stored text, so that a marker and an empty password read differently.
std::string Text(const CInfoPassword& v)
{
    return Text(v.showPassword());
}
// Appends to the stored member directly, while Text reads through showPassword. On a field that
// starts as Marker the result is the eight marker characters followed by x.
void Perturb(CInfoPassword& v)
{
    v.m_password += "x";
}

// The types of the role, rights, descriptor and report records.
template <class T>
std::enable_if_t<std::is_enum_v<T>> Perturb(T& v)
{
    // Goes through int because an enum has no implicit conversion back from a number. The result
    // need not be a named enumerator; it just has to differ. Enums have no Text overload here, so
    // an unscoped one is read through the integer overloads.
    v = static_cast<T>(static_cast<int>(v) + 7);
}
// Unlike the set version, this always grows the container, whatever it already holds, so "size 0"
// becomes "size 1".
template <class T>
void Perturb(std::vector<T>& v)
{
    v.push_back(T{});
}
// Writes the parts without padding, so a zeroed time gives exactly the NoTime constant. The day of
// the week is not part of the text, so a change in it would go unnoticed here.
std::string Text(const SYSTEMTIME& v)
{
    return std::to_string(v.wYear) + "-" + std::to_string(v.wMonth) + "-" + std::to_string(v.wDay) + " " +
           std::to_string(v.wHour) + ":" + std::to_string(v.wMinute) + ":" + std::to_string(v.wSecond) + "." +
           std::to_string(v.wMilliseconds);
}
// The addition is done in int, hence the cast back to WORD. From a zeroed time the text becomes
// "7-0-0 0:0:0.0".
void Perturb(SYSTEMTIME& v)
{
    v.wYear = static_cast<WORD>(v.wYear + 7);
}
// Has its own prefix and shows just how many tags there are: a default reads "tags 0", and one Add
// makes it "tags 1".
std::string Text(const Mivo::CInfoUserSeccTag& v)
{
    return "tags " + std::to_string(v.Tags().size());
}
void Perturb(Mivo::CInfoUserSeccTag& v)
{
    v.Add({3, 4});
}
// Used when this type is a field of another record; two of its names stand for the whole. Both are
// empty by default, which leaves the bare separator in quotes. The type's own case walks its
// fields one by one.
std::string Text(const CZntPluginNameInfo& v)
{
    return Quoted(v.m_pluginFileName + "|" + v.m_dbName);
}
void Perturb(CZntPluginNameInfo& v)
{
    v.m_dbName += "x";
}
// With all three strings empty this reads as two separators in quotes, and after Perturb as "|x|".
// The separators show which of the strings changed.
std::string Text(const CClassRights& v)
{
    return Quoted(v.m_class + "|" + v.m_perms + "|" + v.m_firmId);
}
void Perturb(CClassRights& v)
{
    v.m_perms += "x";
}
// The code alone represents the value, so Perturb has to change m_code and no other member for the
// difference to show.
std::string Text(const PERM_DESC& v)
{
    return Quoted(v.m_code);
}
void Perturb(PERM_DESC& v)
{
    v.m_code += "x";
}

// Binds a field name to two functions on the whole record. Check needs nothing else to know about
// a field, so a new field type needs just a Text and a Perturb overload.
template <class R>
struct Field
{
    std::string name;
    std::function<void(R&)> perturb;
    std::function<std::string(const R&)> text;
};

// The lambdas capture nothing and name the member directly, so a field that is renamed or removed
// in its list breaks the build here. The list's own default and equality arguments are ignored on
// purpose of independence: the cases state both again.
#define TEST_FIELD(type, name, def, eq, column)                                                                        \
    Field<R>{#name, [](R& r) { Perturb(r.name); }, [](const R& r) { return Text(r.name); }},

// Has no general body. Each record used by Check needs a TEST_RECORD row, or the program does not
// link.
template <class R>
std::vector<Field<R>> FieldsOf();

// Expands a record's field list into a specialization that returns its fields in list order. The
// alias R is what TEST_FIELD refers to, and the order becomes the one that Check compares with the
// expected defaults.
#define TEST_RECORD(Record, LIST)                                                                                      \
    template <>                                                                                                        \
    std::vector<Field<Record>> FieldsOf<Record>()                                                                      \
    {                                                                                                                  \
        using R = Record;                                                                                              \
        return {LIST(TEST_FIELD)};                                                                                     \
    }

using FirmEntry = CInfoUserSecFirm::CLASS_FIRMID_CLIENT_CODE;

// These rows must come before the code that calls FieldsOf for the same record, as a
// specialization has to be declared before its first use. Two records may share one list:
// CInfoMivo2Auth and CInfoUser2Auth do, and so do CLASS_PERMS_FIRMID and CClassRights. A record
// added here is tested only once it also has an entry in Cases.
TEST_RECORD(CInfoMarket, VEL_CINFOMARKET_FIELDS)
TEST_RECORD(CInfoNews, VEL_CINFONEWS_FIELDS)
TEST_RECORD(CInfoSecClass, VEL_CINFOSECCLASS_FIELDS)
TEST_RECORD(CInfoSecClassInternal, VEL_CINFOSECCLASSINTERNAL_FIELDS)
TEST_RECORD(CInfoDataSource, VEL_CINFODATASOURCE_FIELDS)
TEST_RECORD(CInfoMivoModule, VEL_CINFOMIVOMODULE_FIELDS)
TEST_RECORD(CInfoRestrictVENDLE, VEL_CINFORESTRICTVENDLE_FIELDS)
TEST_RECORD(CInfoRestrictOrg, VEL_CINFORESTRICTORG_FIELDS)
TEST_RECORD(CInfoSendMsg, VEL_CINFOSENDMSG_FIELDS)
TEST_RECORD(DATE_INFO, VEL_DATE_INFO_FIELDS)
TEST_RECORD(CInfoAuthorityValidity, VEL_CINFOAUTHORITYVALIDITY_FIELDS)
TEST_RECORD(CInfoRefresh, VEL_CINFOREFRESH_FIELDS)
TEST_RECORD(CInfoAddressIP, VEL_CINFOADDRESSIP_FIELDS)
TEST_RECORD(CInfoClientCode, VEL_CINFOCLIENTCODE_FIELDS)
TEST_RECORD(CInfoUserSecClient, VEL_CINFOUSERSECCLIENT_FIELDS)
TEST_RECORD(FirmEntry, VEL_CLASS_FIRMID_CLIENT_CODE_FIELDS)
TEST_RECORD(CInfoUserSecFirm, VEL_CINFOUSERSECFIRM_FIELDS)
TEST_RECORD(CLASS_PERMS, VEL_CLASS_PERMS_FIELDS)
TEST_RECORD(CInfoUserSecPerm, VEL_CINFOUSERSECPERM_FIELDS)
TEST_RECORD(CInfoUserPermNews, VEL_CINFOUSERPERMNEWS_FIELDS)
TEST_RECORD(CInfoUserExtra, VEL_CINFOUSEREXTRA_FIELDS)
TEST_RECORD(CInfoMivo2Auth, VEL_USER_2AUTH_FIELDS)
TEST_RECORD(CInfoUser2Auth, VEL_USER_2AUTH_FIELDS)
TEST_RECORD(CInfoRsaKey, VEL_CINFORSAKEY_FIELDS)
TEST_RECORD(CInfoVerbaKey, VEL_CINFOVERBAKEY_FIELDS)
TEST_RECORD(CInfoWebUser, VEL_CINFOWEBUSER_FIELDS)
TEST_RECORD(CInfoWebAdmin, VEL_CINFOWEBADMIN_FIELDS)
TEST_RECORD(CInfoWebADMIN_IP, VEL_CINFOWEBADMIN_IP_FIELDS)
TEST_RECORD(CInfoWebSecPerm, VEL_CINFOWEBSECPERM_FIELDS)
TEST_RECORD(CInfoWebSYSPAR, VEL_CINFOWEBSYSPAR_FIELDS)
TEST_RECORD(CInfoWecRsaSecName, VEL_CINFOWECRSASECNAME_FIELDS)
TEST_RECORD(CInfoWebClass, VEL_CINFOWEBCLASS_FIELDS)
TEST_RECORD(CInfoWebClassImport, VEL_CINFOWEBCLASSIMPORT_FIELDS)
TEST_RECORD(CInfoCryptoKey, VEL_CINFOCRYPTOKEY_FIELDS)
TEST_RECORD(CInfoRsaSecurName, VEL_CINFORSASECURNAME_FIELDS)
TEST_RECORD(CInfoUsersRole, VEL_CINFOUSERSROLE_FIELDS)
TEST_RECORD(CInfoTemplate, VEL_CINFOTEMPLATE_FIELDS)
TEST_RECORD(CInfoTemplate::CLASS_PERMS_FIRMID, VEL_CLASS_RIGHTS_FIELDS)
TEST_RECORD(CInfoTemplate::MARKET_PERMS_FIRMID, VEL_MARKET_PERMS_FIRMID_FIELDS)
TEST_RECORD(CClassRights, VEL_CLASS_RIGHTS_FIELDS)
TEST_RECORD(CTemplatesUsersRights, VEL_CTEMPLATESUSERSRIGHTS_FIELDS)
TEST_RECORD(CMarketPerm, VEL_CMARKETPERM_FIELDS)
TEST_RECORD(CInfoMarketsPerm, VEL_CINFOMARKETSPERM_FIELDS)
TEST_RECORD(CMarketClientPerm, VEL_CMARKETCLIENTPERM_FIELDS)
TEST_RECORD(CInfoMarketsClientsPerm, VEL_CINFOMARKETSCLIENTSPERM_FIELDS)
TEST_RECORD(PERM_DESC, VEL_PERM_DESC_FIELDS)
TEST_RECORD(MARKET_STRING_MODES, VEL_MARKET_STRING_MODES_FIELDS)
TEST_RECORD(CInfoUserMarketsClasses::ClassPermsDescription, VEL_CLASS_PERMS_DESCRIPTION_FIELDS)
TEST_RECORD(CInfoUserMarketsClasses, VEL_USER_MARKETS_CLASSES_FIELDS)
TEST_RECORD(CLASS_MARKET_PERM_DESC, VEL_CLASS_MARKET_PERM_DESC_FIELDS)
TEST_RECORD(UserPermData, VEL_USER_PERM_DATA_FIELDS)
TEST_RECORD(CZntPluginNameInfo, VEL_CZNTPLUGINNAMEINFO_FIELDS)
TEST_RECORD(CZntPluginInfo, VEL_CZNTPLUGININFO_FIELDS)
TEST_RECORD(SEARCH_PARAMS, VEL_SEARCH_PARAMS_FLAGS)
TEST_RECORD(CReportInfo, VEL_CREPORTINFO_FIELDS)
TEST_RECORD(PERIOD_IN_SYSTIME, VEL_PERIOD_IN_SYSTIME_FIELDS)
TEST_RECORD(PLUGIN_PERM, VEL_PLUGIN_PERM_FIELDS)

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
    // Has to agree with equal: a name listed here must make two records unequal when it alone
    // differs, and a field left out must not. With a null equal the list is empty in the cases
    // below.
    std::set<std::string> compared;
    // Changes what assignment is expected to do with ignored fields; it has no effect on a record
    // whose fields are all in compared.
    bool compareFirst = false;
};

// Evaluates both operators, so a != that drifts from == is reported even where the result of == is
// the expected one. The failure is non-fatal and the value of == is still returned.
template <class R>
bool Equal(const R& a, const R& b)
{
    EXPECT_NE(a == b, a != b) << "inequality is the negation of equality";
    return a == b;
}

// Runs in three stages: defaults of a fresh record, the optional integer constructor, then one
// pass per field through equality, copying and assignment. New records are built for each field,
// so one field's change never leaks into the next. It returns void because the ASSERT macros need
// that.
template <class R>
void Check(const Expect<R>& e)
{
    const auto fields = FieldsOf<R>();
    // A field added to a record's list but not to its case stops here, before the loops read
    // e.defaults by index.
    ASSERT_EQ(fields.size(), e.defaults.size()) << "field count";

    // Stays const and unchanged through the whole check, as the later steps use it as the picture
    // of an untouched record.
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
            // The chosen field must read 1234 and the rest must keep their defaults, so an integer
            // that lands in the wrong field fails twice: once where it is missing and once where
            // it turned up.
            const bool set = fields[i].name == e.intField;
            EXPECT_EQ(fields[i].text(built), set ? std::string("1234") : e.defaults[i].second);
        }
    }

    // The first compared field, to make a source that really differs.
    std::optional<std::size_t> firstCompared;
    // The index found here serves the last step of the field loop, where an otherwise equal source
    // has to be made different.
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
        // Guards against an empty test: had Perturb left the text as it was, the copy and
        // assignment checks would pass whatever the record did.
        ASSERT_NE(f.text(source), f.text(fresh)) << "the test could not change the field";

        if (e.equal)
        {
            R base{};
            // The two records differ in this one field, so they must be equal exactly when the
            // field is not in compared.
            EXPECT_EQ(e.equal(base, source), !compared) << "equality over this field";
        }

        R copy(source);
        EXPECT_EQ(f.text(copy), f.text(source)) << "copy constructor";

        R target{};
        target = source;
        // Take m_baseId of CInfoDataSource: the source holds 2147482654 and the target 2147482647,
        // but equality ignores the field. The assignment sees equal records and returns early, so
        // the target is expected to keep 2147482647.
        const bool skipped = e.compareFirst && !compared;
        EXPECT_EQ(f.text(target), skipped ? f.text(fresh) : f.text(source)) << "assignment";

        // Shows that the ignored field was left alone because of the early return and is not
        // simply missing from the assignment. In the CInfoDataSource example m_enabled goes from 1
        // to 8 as well, and now m_baseId must arrive as 2147482654.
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

// Hides the record type behind a plain function, so checks of unrelated types fit into one vector
// and one parameterized test.
struct RecordCase
{
    std::string name;
    std::function<void()> run;
};

const std::string E = "\"\"";
// Expected text of a password field that starts out with the marker: eight characters of value 1
// in quotes. A password that starts out empty is written as E instead.
const std::string Marker = Quoted(std::string(8, '\x01'));
const std::string Empty = "size 0";
const std::string NoTime = "0-0-0 0:0:0.0";

// Uses direct initialization, so an explicit constructor works too. It can be named only for a
// record that takes an integer; the others pass nullptr, and Check leaves out that stage.
template <class R>
std::function<R()> FromInt()
{
    return [] { return R(1234); };
}

// Goes through Equal rather than == alone, so a record that uses it has to provide both operators.
template <class R>
std::function<bool(const R&, const R&)> Eq()
{
    return [](const R& a, const R& b) { return Equal(a, b); };
}

// For records compared by a named method instead of operators. There is no negated form to verify
// here, so the result is handed on as it is.
template <class R>
std::function<bool(const R&, const R&)> StringsEq()
{
    return [](const R& a, const R& b) { return a.isStringsEqual(b); };
}

// Shared by CInfoSecClass and CInfoSecClassInternal. The order is that of the field list and is
// checked position by position, so a row moved here fails in both cases.
const std::vector<std::pair<std::string, std::string>> SecClassDefaults = {
    {"m_id", "-1"},     {"m_marketId", "-1"}, {"m_flags", "0"},           {"m_type", "1"},
    {"m_subType", "0"}, {"m_behavior", "0"},  {"m_specialBehavior", "0"}, {"m_code", E},
    {"m_info", E},      {"m_curTag", E},      {"m_infoEng", E},           {"m_marketName", E}};
const std::set<std::string> SecClassTexts = {"m_code", "m_info", "m_curTag", "m_infoEng", "m_marketName"};

// The parameter is a copy, so SecClassDefaults keeps its 12 rows while the result has 13.
std::vector<std::pair<std::string, std::string>> Plus(std::vector<std::pair<std::string, std::string>> v,
                                                      std::pair<std::string, std::string> more)
{
    v.push_back(std::move(more));
    return v;
}

// Same idea for the compared names. Position does not matter in a set, and a name that is already
// there changes nothing.
std::set<std::string> Plus(std::set<std::string> v, std::string more)
{
    v.insert(std::move(more));
    return v;
}

// Serves two records built on the same field list, so a changed default has to hold for both of
// them.
const std::vector<std::pair<std::string, std::string>> TwoAuthDefaults = {{"m_uid", "-1"},        {"m_methodId", "-1"},
                                                                          {"m_expireDays", "-1"}, {"m_email", E},
                                                                          {"m_smsPhone", E},      {"m_codeWord", E}};

// Each entry is a test name and a lambda. The braces inside Check fill Expect by position:
// defaults, integer constructor, the field it sets, equality, compared fields, compare-first. The
// records are built when a test runs, not when this vector is initialized. Names must be unique
// and may hold just letters, digits and underscores, so nested types appear without their outer
// class.
const std::vector<RecordCase> Cases = {
    {"CInfoMarket",
     []
     {
         // Compares first, but all three fields count for equality, so any single change makes the
         // source different and has to be copied.
         Check<CInfoMarket>({{{"m_id", "-1"}, {"m_name", E}, {"m_defFirmId", E}},
                             FromInt<CInfoMarket>(),
                             "m_id",
                             Eq<CInfoMarket>(),
                             {"m_id", "m_name", "m_defFirmId"},
                             true});
     }},
    {"CInfoNews",
     [] {
         // The integer constructor exists but sets nothing: with an empty intField both strings
         // must still be empty after construction from 1234.
         Check<CInfoNews>({{{"m_name", E}, {"m_code", E}}, FromInt<CInfoNews>(), "", nullptr, {}, false});
     }},
    {"CInfoSecClass",
     []
     {
         // Equality means the five texts here. With m_id changed from -1 to 6 the records still
         // count as equal, yet assignment has to copy the 6, because it does not compare first.
         Check<CInfoSecClass>(
             {SecClassDefaults, FromInt<CInfoSecClass>(), "m_id", StringsEq<CInfoSecClass>(), SecClassTexts, false});
     }},
    {"CInfoSecClassInternal",
     []
     {
         // Adds one field to the CInfoSecClass expectations, both to the defaults and to the
         // compared names. Its default is the letter n, not an empty string, hence the quotes
         // inside the text.
         Check<CInfoSecClassInternal>({Plus(SecClassDefaults, {"m_disabled", "\"n\""}),
                                       FromInt<CInfoSecClassInternal>(), "m_id", StringsEq<CInfoSecClassInternal>(),
                                       Plus(SecClassTexts, "m_disabled"), false});
     }},
    {"CInfoDataSource",
     []
     {
         // Five of the 17 fields stay out of equality: m_baseId and m_param1 to m_param4. As
         // assignment compares first, a change in just those is not taken over, which callers that
         // update a record by assignment have to know.
         Check<CInfoDataSource>({{{"m_baseId", "2147482647"},
                                  {"m_enabled", "1"},
                                  {"m_dataType", E},
                                  {"m_baseType", E},
                                  {"m_connType", E},
                                  {"m_maxConn", "5"},
                                  {"m_authType", E},
                                  {"m_login", E},
                                  {"m_password", Marker},
                                  {"m_useCoding", "0"},
                                  {"m_serverName", E},
                                  {"m_baseName", E},
                                  {"m_filePath", E},
                                  {"m_param1", E},
                                  {"m_param2", E},
                                  {"m_param3", E},
                                  {"m_param4", E}},
                                 FromInt<CInfoDataSource>(),
                                 "m_baseId",
                                 Eq<CInfoDataSource>(),
                                 {"m_enabled", "m_dataType", "m_baseType", "m_connType", "m_maxConn", "m_authType",
                                  "m_login", "m_password", "m_useCoding", "m_serverName", "m_baseName", "m_filePath"},
                                 true});
     }},
    {"CInfoMivoModule",
     []
     {
         // The integer goes to m_userId, not to m_moduleId at the front, though both start at -1.
         // m_name and m_desc are ignored by equality but still copied by assignment.
         Check<CInfoMivoModule>({{{"m_moduleId", "-1"},
                                  {"m_moduleType", "0"},
                                  {"m_kind", "-1"},
                                  {"m_name", E},
                                  {"m_userId", "-1"},
                                  {"m_value", "0"},
                                  {"m_perms", Empty},
                                  {"m_desc", E}},
                                 FromInt<CInfoMivoModule>(),
                                 "m_userId",
                                 Eq<CInfoMivoModule>(),
                                 {"m_moduleId", "m_moduleType", "m_kind", "m_userId", "m_value", "m_perms"},
                                 false});
     }},
    {"CInfoRestrictVENDLE",
     []
     {
         // Has no equality to test, so the compared list is empty and assignment must carry each
         // field over.
         Check<CInfoRestrictVENDLE>({{{"m_userId", "-1"}, {"m_maxConnection", "0"}, {"m_name", E}},
                                     FromInt<CInfoRestrictVENDLE>(),
                                     "m_userId",
                                     nullptr,
                                     {},
                                     false});
     }},
    {"CInfoRestrictOrg",
     []
     {
         // m_orgId and m_orgCode share the default -1; the integer must reach the first and leave
         // the second alone.
         Check<CInfoRestrictOrg>({{{"m_orgId", "-1"}, {"m_orgCode", "-1"}, {"m_maxConnection", "0"}, {"m_orgName", E}},
                                  FromInt<CInfoRestrictOrg>(),
                                  "m_orgId",
                                  nullptr,
                                  {},
                                  false});
     }},
    {"CInfoSendMsg",
     []
     {
         // m_traderOrgs is compared as well: one added element is enough to make the records
         // differ and the assignment go through.
         Check<CInfoSendMsg>({{{"m_client", "-1"}, {"m_traderOrgs", Empty}, {"m_backRights", "0"}},
                              FromInt<CInfoSendMsg>(),
                              "m_client",
                              Eq<CInfoSendMsg>(),
                              {"m_client", "m_traderOrgs", "m_backRights"},
                              true});
     }},
    {"DATE_INFO",
     []
     {
         // Here the three numbers are changed one at a time. This matters because a DATE_INFO
         // inside another record is perturbed through m_count alone, so just this case proves that
         // equality sees m_on and m_inYears.
         Check<DATE_INFO>({{{"m_on", "0"}, {"m_inYears", "0"}, {"m_count", "0"}},
                           nullptr,
                           "",
                           Eq<DATE_INFO>(),
                           {"m_on", "m_inYears", "m_count"},
                           false});
     }},
    {"CInfoAuthorityValidity",
     []
     {
         // The two nested DATE_INFO values start as "0/0/0" and turn into "0/0/7", so equality has
         // to look inside them.
         Check<CInfoAuthorityValidity>({{{"m_dateEnd", E}, {"m_onRsa", "0/0/0"}, {"m_onCert", "0/0/0"}},
                                        nullptr,
                                        "",
                                        Eq<CInfoAuthorityValidity>(),
                                        {"m_dateEnd", "m_onRsa", "m_onCert"},
                                        true});
     }},
    {"CInfoRefresh",
     [] {
         // m_refresh is a real bool and reads as a word, unlike the flags elsewhere that read "0"
         // or "1". The large m_uid still fits in an int after 7 is added.
         Check<CInfoRefresh>({{{"m_uid", "2147482647"}, {"m_refresh", "false"}}, nullptr, "", nullptr, {}, false});
     }},
    {"CInfoAddressIP",
     []
     {
         // Both the user and the addresses count for equality, and assignment copies without
         // comparing.
         Check<CInfoAddressIP>({{{"m_userId", "-1"}, {"m_addresses", Empty}},
                                nullptr,
                                "",
                                Eq<CInfoAddressIP>(),
                                {"m_userId", "m_addresses"},
                                false});
     }},
    {"CInfoClientCode",
     [] {
         // With a single field that is compared, the compare-first rule has no ignored field to
         // leave behind.
         Check<CInfoClientCode>({{{"m_codes", Empty}}, nullptr, "", Eq<CInfoClientCode>(), {"m_codes"}, true});
     }},
    {"CInfoUserSecClient",
     []
     {
         // Equality covers the codes only, so rows of two different users with the same codes are
         // equal. Assignment copies without comparing and must still bring m_userId along.
         Check<CInfoUserSecClient>({{{"m_userId", "-1"}, {"m_clientCodes", Empty}},
                                    nullptr,
                                    "",
                                    Eq<CInfoUserSecClient>(),
                                    {"m_clientCodes"},
                                    false});
     }},
    {"CLASS_FIRMID_CLIENT_CODE",
     []
     {
         // FirmEntry is the alias for the entry type nested in CInfoUserSecFirm; the test carries
         // the type's own name.
         Check<FirmEntry>({{{"m_classId", "-1"}, {"m_firmId", E}, {"m_clientCode", E}},
                           nullptr,
                           "",
                           Eq<FirmEntry>(),
                           {"m_classId", "m_firmId", "m_clientCode"},
                           false});
     }},
    {"CInfoUserSecFirm",
     []
     {
         // In contrast to CInfoUserSecClient, the user id takes part in equality. That keeps
         // compare-first assignment from dropping a change of user.
         Check<CInfoUserSecFirm>({{{"m_userId", "-1"}, {"m_firms", Empty}},
                                  nullptr,
                                  "",
                                  Eq<CInfoUserSecFirm>(),
                                  {"m_userId", "m_firms"},
                                  true});
     }},
    {"CLASS_PERMS",
     []
     {
         Check<CLASS_PERMS>(
             {{{"m_classId", "-1"}, {"m_perms", E}}, nullptr, "", Eq<CLASS_PERMS>(), {"m_classId", "m_perms"}, false});
     }},
    {"CInfoUserSecPerm",
     []
     {
         // m_state lies outside equality: two records in different states are equal if user and
         // permissions match. The state is still copied on assignment.
         Check<CInfoUserSecPerm>({{{"m_state", "0"}, {"m_userId", "-1"}, {"m_classPerms", Empty}},
                                  nullptr,
                                  "",
                                  Eq<CInfoUserSecPerm>(),
                                  {"m_userId", "m_classPerms"},
                                  false});
     }},
    {"CInfoUserPermNews",
     []
     {
         // Follows the same rule for m_state, with m_agencies as the one compared field.
         Check<CInfoUserPermNews>(
             {{{"m_state", "0"}, {"m_agencies", Empty}}, nullptr, "", Eq<CInfoUserPermNews>(), {"m_agencies"}, false});
     }},
    {"CInfoUserExtra",
     []
     {
         Check<CInfoUserExtra>({{{"m_userId", "-1"}, {"m_phone", E}, {"m_sms", E}, {"m_email", E}},
                                nullptr,
                                "",
                                Eq<CInfoUserExtra>(),
                                {"m_userId", "m_phone", "m_sms", "m_email"},
                                false});
     }},
    {"CInfoMivo2Auth",
     []
     {
         // Same defaults as CInfoUser2Auth, but this record can be compared, and each of the six
         // fields counts.
         Check<CInfoMivo2Auth>({TwoAuthDefaults,
                                nullptr,
                                "",
                                Eq<CInfoMivo2Auth>(),
                                {"m_uid", "m_methodId", "m_expireDays", "m_email", "m_smsPhone", "m_codeWord"},
                                false});
     }},
    {"CInfoUser2Auth",
     [] {
         // The counterpart without equality: the null function makes Check pass over that step,
         // while copying and assignment are still tested.
         Check<CInfoUser2Auth>({TwoAuthDefaults, nullptr, "", nullptr, {}, false});
     }},
    {"CInfoRsaKey",
     []
     {
         // Of the four ids that start at -1 besides m_orgCode's neighbours, the integer sets
         // m_keyId, the fifth field in order. All 14 fields are compared.
         Check<CInfoRsaKey>(
             {{{"m_personId", "-1"},
               {"m_userId", "-1"},
               {"m_orgCode", "-1"},
               {"m_orgName", E},
               {"m_keyId", "-1"},
               {"m_rsaKeyId", E},
               {"m_rsaKey", E},
               {"m_keySecret", "\"n\""},
               {"m_keyDisabled", "\"n\""},
               {"m_keyBits", "0"},
               {"m_keyTime", "0"},
               {"m_assignDate", "0"},
               {"m_revokeDate", "0"},
               {"m_person", E}},
              FromInt<CInfoRsaKey>(),
              "m_keyId",
              Eq<CInfoRsaKey>(),
              {"m_personId", "m_userId", "m_orgCode", "m_orgName", "m_keyId", "m_rsaKeyId", "m_rsaKey", "m_keySecret",
               "m_keyDisabled", "m_keyBits", "m_keyTime", "m_assignDate", "m_revokeDate", "m_person"},
              false});
     }},
    {"CInfoVerbaKey",
     []
     {
         // The integer sets m_userId and leaves m_orgCode at -1. m_disabled starts as the letter
         // n, so an empty string there would fail the default check.
         Check<CInfoVerbaKey>({{{"m_userId", "-1"},
                                {"m_orgCode", "-1"},
                                {"m_ref", "0"},
                                {"m_orgName", E},
                                {"m_verbaKeyId", E},
                                {"m_disabled", "\"n\""},
                                {"m_owner", E}},
                               FromInt<CInfoVerbaKey>(),
                               "m_userId",
                               Eq<CInfoVerbaKey>(),
                               {"m_userId", "m_orgCode", "m_ref", "m_orgName", "m_verbaKeyId", "m_disabled", "m_owner"},
                               false});
     }},
    {"CInfoWebUser",
     []
     {
         // m_days is the one number with a default other than 0 or -1: it starts at 365 and is
         // perturbed to 372. All 21 fields are compared, so compare-first assignment has nothing
         // to leave out.
         Check<CInfoWebUser>(
             {{{"m_id", "-1"},         {"m_int1", "0"},  {"m_int2", "0"},  {"m_int3", "0"},  {"m_int4", "0"},
               {"m_days", "365"},      {"m_int5", "0"},  {"m_int6", "0"},  {"m_int7", "0"},  {"m_int8", "0"},
               {"m_int9", "0"},        {"m_int10", "0"}, {"m_int11", "0"}, {"m_int12", "0"}, {"m_text", E},
               {"m_password", Marker}, {"m_text1", E},   {"m_text2", E},   {"m_text3", E},   {"m_text4", E},
               {"m_name", E}},
              FromInt<CInfoWebUser>(),
              "m_id",
              Eq<CInfoWebUser>(),
              {"m_id",   "m_int1",     "m_int2",  "m_int3",  "m_int4",  "m_days",  "m_int5",
               "m_int6", "m_int7",     "m_int8",  "m_int9",  "m_int10", "m_int11", "m_int12",
               "m_text", "m_password", "m_text1", "m_text2", "m_text3", "m_text4", "m_name"},
              true});
     }},
    {"CInfoWebAdmin",
     []
     {
         // The integer sets both keys; WebRecordsTest checks that constructor.
         Check<CInfoWebAdmin>({{{"m_id", "2147482647"},
                                {"m_adminId", "2147482647"},
                                {"m_login", E},
                                {"m_value", "0"},
                                {"m_value2", "0"},
                                {"m_password", Marker}},
                               nullptr,
                               "",
                               Eq<CInfoWebAdmin>(),
                               {"m_login", "m_value", "m_password"},
                               false});
     }},
    {"CInfoWebADMIN_IP",
     [] {
         // Holds just a container, so the case comes down to empty against one element.
         Check<CInfoWebADMIN_IP>(
             {{{"m_addresses", Empty}}, nullptr, "", Eq<CInfoWebADMIN_IP>(), {"m_addresses"}, false});
     }},
    {"CInfoWebSecPerm",
     []
     {
         // Each of the seven fields counts for equality, so a change in any of them gets through
         // the comparison that assignment makes first.
         Check<CInfoWebSecPerm>({{{"m_id", "-1"},
                                  {"m_int1", "0"},
                                  {"m_int2", "0"},
                                  {"m_int3", "0"},
                                  {"m_int4", "0"},
                                  {"m_text1", E},
                                  {"m_text2", E}},
                                 nullptr,
                                 "",
                                 Eq<CInfoWebSecPerm>(),
                                 {"m_id", "m_int1", "m_int2", "m_int3", "m_int4", "m_text1", "m_text2"},
                                 true});
     }},
    {"CInfoWebSYSPAR",
     []
     {
         // The text sits between the second and third number. The order is checked by position, so
         // m_int3 has to stay last in this list too.
         Check<CInfoWebSYSPAR>({{{"m_int1", "0"}, {"m_int2", "0"}, {"m_text", E}, {"m_int3", "0"}},
                                nullptr,
                                "",
                                Eq<CInfoWebSYSPAR>(),
                                {"m_int1", "m_int2", "m_text", "m_int3"},
                                false});
     }},
    {"CInfoWecRsaSecName",
     []
     {
         Check<CInfoWecRsaSecName>({{{"m_id", "-1"}, {"m_int1", "0"}, {"m_text", E}},
                                    nullptr,
                                    "",
                                    Eq<CInfoWecRsaSecName>(),
                                    {"m_id", "m_int1", "m_text"},
                                    true});
     }},
    {"CInfoWebClass",
     []
     {
         // The integer constructor takes only the empty row; WebRecordsTest checks it.
         Check<CInfoWebClass>({{{"m_key", E},
                                {"m_code", E},
                                {"m_desc", E},
                                {"m_flag", "false"},
                                {"m_typeThree", "false"},
                                {"m_value", "10"}},
                               nullptr,
                               "",
                               Eq<CInfoWebClass>(),
                               {"m_code", "m_desc", "m_flag", "m_typeThree", "m_value"},
                               true});
     }},
    {"CInfoWebClassImport",
     []
     {
         // Unlike CInfoWebClass, this record compares m_key and also has m_import. A source that
         // differs in the key alone is therefore assigned here, whereas CInfoWebClass leaves its
         // target as it was.
         Check<CInfoWebClassImport>({{{"m_key", E},
                                      {"m_code", E},
                                      {"m_desc", E},
                                      {"m_flag", "false"},
                                      {"m_typeThree", "false"},
                                      {"m_value", "10"},
                                      {"m_import", "0"}},
                                     nullptr,
                                     "",
                                     Eq<CInfoWebClassImport>(),
                                     {"m_key", "m_code", "m_desc", "m_flag", "m_typeThree", "m_value", "m_import"},
                                     true});
     }},
    {"CInfoCryptoKey",
     []
     {
         // Six of the 19 fields do not count for equality: m_owner, m_orgName, m_subject, m_email,
         // m_assignDate and m_revokeDate. Assignment copies them all the same. The integer goes to
         // m_userId, the second field.
         Check<CInfoCryptoKey>(
             {{{"m_orgCode", "-1"},
               {"m_userId", "-1"},
               {"m_cryptoType", "0"},
               {"m_owner", E},
               {"m_orgName", E},
               {"m_subject", E},
               {"m_number", E},
               {"m_issuer", E},
               {"m_email", E},
               {"m_hashSum", E},
               {"m_certText1", E},
               {"m_certText2", E},
               {"m_disabled", "\"n\""},
               {"m_sign", "\"n\""},
               {"m_cipher", "\"n\""},
               {"m_beginDate", "0"},
               {"m_endDate", "0"},
               {"m_assignDate", "0"},
               {"m_revokeDate", "0"}},
              FromInt<CInfoCryptoKey>(),
              "m_userId",
              Eq<CInfoCryptoKey>(),
              {"m_orgCode", "m_userId", "m_cryptoType", "m_number", "m_issuer", "m_hashSum", "m_certText1",
               "m_certText2", "m_disabled", "m_sign", "m_cipher", "m_beginDate", "m_endDate"},
              false});
     }},
    {"CInfoRsaSecurName",
     []
     {
         // m_setTime is the one field outside equality. As assignment compares first, a new
         // m_setTime alone is not taken over; once m_userId differs too, both arrive. The password
         // is expected as an empty string here, not as Marker.
         Check<CInfoRsaSecurName>({{{"m_userId", "2147482647"},
                                    {"m_rsaUserName", E},
                                    {"m_name", E},
                                    {"m_kind", "-1"},
                                    {"m_flags", "0"},
                                    {"m_validityTerm", "0"},
                                    {"m_validityMins", "0"},
                                    {"m_setTime", E},
                                    {"m_password", E},
                                    {"m_blockedUntil", NoTime}},
                                   FromInt<CInfoRsaSecurName>(),
                                   "m_userId",
                                   Eq<CInfoRsaSecurName>(),
                                   {"m_userId", "m_rsaUserName", "m_name", "m_kind", "m_flags", "m_validityTerm",
                                    "m_validityMins", "m_password", "m_blockedUntil"},
                                   true});
     }},
    {"CInfoUsersRole",
     []
     {
         // A right of value 0 counts as absent, and the classes count only
         // for a class scope other than -2 and -1: RoleRecordsTest.
         Check<CInfoUsersRole>({{{"m_roleId", "-1"},
                                 {"m_roleName", E},
                                 {"m_flags", "0"},
                                 {"m_users", Empty},
                                 {"m_classScope", "-2"},
                                 {"m_classes", Empty},
                                 {"m_perms", Empty}},
                                FromInt<CInfoUsersRole>(),
                                "m_roleId",
                                Eq<CInfoUsersRole>(),
                                {"m_roleId", "m_roleName", "m_flags", "m_users", "m_classScope"},
                                false});
     }},
    {"CInfoTemplate",
     []
     {
         // Has no equality, so all 13 fields, containers included, are tested for copying and
         // assignment alone. The last three start at -1 while m_value and m_mode start at 0.
         Check<CInfoTemplate>({{{"m_name", E},
                                {"m_classPerms", Empty},
                                {"m_marketPerms", Empty},
                                {"m_codes", Empty},
                                {"m_text1", E},
                                {"m_text2", E},
                                {"m_value", "0"},
                                {"m_mode", "0"},
                                {"m_perms", Empty},
                                {"m_rolePerms", Empty},
                                {"m_webState", "-1"},
                                {"m_mivoState", "-1"},
                                {"m_days", "-1"}},
                               nullptr,
                               "",
                               nullptr,
                               {},
                               false});
     }},
    {"CLASS_PERMS_FIRMID",
     []
     {
         // Uses the same field list as CClassRights but has no equality, which is why the two need
         // separate cases.
         Check<CInfoTemplate::CLASS_PERMS_FIRMID>(
             {{{"m_class", E}, {"m_perms", E}, {"m_firmId", E}}, nullptr, "", nullptr, {}, false});
     }},
    {"MARKET_PERMS_FIRMID",
     []
     {
         // The market is a number starting at -1, where CLASS_PERMS_FIRMID has a class string that
         // starts empty.
         Check<CInfoTemplate::MARKET_PERMS_FIRMID>(
             {{{"m_market", "-1"}, {"m_perms", E}, {"m_firmId", E}}, nullptr, "", nullptr, {}, false});
     }},
    {"CClassRights",
     []
     {
         // Changes each string in turn. As a field of another record this type is perturbed
         // through m_perms alone, so the comparison of m_class and m_firmId is proved here.
         Check<CClassRights>({{{"m_class", E}, {"m_perms", E}, {"m_firmId", E}},
                              nullptr,
                              "",
                              Eq<CClassRights>(),
                              {"m_class", "m_perms", "m_firmId"},
                              false});
     }},
    {"CTemplatesUsersRights",
     []
     {
         // m_classRights is a nested CClassRights; three empty strings joined by separators give
         // the quoted "||". Perturbing it must make the whole record unequal.
         Check<CTemplatesUsersRights>(
             {{{"m_name", E}, {"m_rights", Empty}, {"m_classRights", Quoted("||")}, {"m_value", "0"}},
              nullptr,
              "",
              Eq<CTemplatesUsersRights>(),
              {"m_name", "m_rights", "m_classRights", "m_value"},
              false});
     }},
    {"CMarketPerm",
     []
     {
         // The two dates are strings here and start empty, so they are compared as texts and not
         // as times.
         Check<CMarketPerm>({{{"m_marketId", "-1"}, {"m_beginDate", E}, {"m_endDate", E}},
                             nullptr,
                             "",
                             Eq<CMarketPerm>(),
                             {"m_marketId", "m_beginDate", "m_endDate"},
                             true});
     }},
    {"CInfoMarketsPerm",
     []
     {
         // m_state is ignored by equality and assignment compares first, so a new state alone does
         // not reach the target. It arrives only along with a change in m_userId or m_markets.
         Check<CInfoMarketsPerm>({{{"m_state", "0"}, {"m_userId", "-1"}, {"m_markets", Empty}},
                                  nullptr,
                                  "",
                                  Eq<CInfoMarketsPerm>(),
                                  {"m_userId", "m_markets"},
                                  true});
     }},
    {"CMarketClientPerm",
     []
     {
         // The integer sets m_marketId and leaves m_id at 0. m_id does not count for equality, but
         // assignment copies it.
         Check<CMarketClientPerm>(
             {{{"m_id", "0"}, {"m_marketId", "-1"}, {"m_clientCode", E}, {"m_beginDate", E}, {"m_endDate", E}},
              FromInt<CMarketClientPerm>(),
              "m_marketId",
              Eq<CMarketClientPerm>(),
              {"m_marketId", "m_clientCode", "m_beginDate", "m_endDate"},
              false});
     }},
    {"CInfoMarketsClientsPerm",
     []
     {
         // Ignores m_state in equality as CInfoMarketsPerm does, but assigns without comparing, so
         // here a new state is copied even when nothing else differs.
         Check<CInfoMarketsClientsPerm>({{{"m_state", "0"}, {"m_userId", "-1"}, {"m_clientPerms", Empty}},
                                         nullptr,
                                         "",
                                         Eq<CInfoMarketsClientsPerm>(),
                                         {"m_userId", "m_clientPerms"},
                                         false});
     }},
    {"PERM_DESC",
     []
     {
         // Three of the 16 fields are outside equality: m_excFC, m_marketName and m_firmID2.
         // Because assignment compares first, a source that differs just in these leaves the
         // target unchanged. The tags are compared, and one added tag counts as a difference.
         Check<PERM_DESC>({{{"m_id", "-1"},
                            {"m_qtyCodes", "0"},
                            {"m_behaviorSpecial", "0"},
                            {"m_behavior", "0"},
                            {"m_type", "1"},
                            {"m_subType", "0"},
                            {"m_code", E},
                            {"m_name", E},
                            {"m_firmCode", E},
                            {"m_excFC", E},
                            {"m_codeAtDealer", E},
                            {"m_marketName", E},
                            {"m_role", "0"},
                            {"m_mode", E},
                            {"m_firmID2", E},
                            {"m_tags", "tags 0"}},
                           nullptr,
                           "",
                           Eq<PERM_DESC>(),
                           {"m_id", "m_qtyCodes", "m_behaviorSpecial", "m_behavior", "m_type", "m_subType", "m_code",
                            "m_name", "m_firmCode", "m_codeAtDealer", "m_role", "m_mode", "m_tags"},
                           true});
     }},
    {"MARKET_STRING_MODES",
     []
     {
         // m_typesDiffer reads "false" as a bool, while m_modeLevel reads as a number. There is no
         // equality, so assignment has to copy unconditionally.
         Check<MARKET_STRING_MODES>({{{"m_modeLevel", "0"},
                                      {"m_modeLevelClass", E},
                                      {"m_typesDiffer", "false"},
                                      {"m_commonModes", E},
                                      {"m_partialModes", E}},
                                     nullptr,
                                     "",
                                     nullptr,
                                     {},
                                     false});
     }},
    {"ClassPermsDescription",
     []
     {
         Check<CInfoUserMarketsClasses::ClassPermsDescription>(
             {{{"m_desc", E}, {"m_value", "0"}, {"m_clientCodes", Empty}}, nullptr, "", nullptr, {}, false});
     }},
    {"CInfoUserMarketsClasses",
     []
     {
         // The four containers must start empty, and each must survive copying with its one added
         // element.
         Check<CInfoUserMarketsClasses>({{{"m_market", E},
                                          {"m_classes", Empty},
                                          {"m_marketCodes", Empty},
                                          {"m_partialCodes", Empty},
                                          {"m_commonCodes", Empty},
                                          {"m_value", "0"}},
                                         nullptr,
                                         "",
                                         nullptr,
                                         {},
                                         false});
     }},
    {"CLASS_MARKET_PERM_DESC",
     []
     {
         // Both numbers are compared, so the early return in assignment applies just to records
         // that match entirely.
         Check<CLASS_MARKET_PERM_DESC>(
             {{{"m_perm", "0"}, {"m_res", "0"}}, nullptr, "", Eq<CLASS_MARKET_PERM_DESC>(), {"m_perm", "m_res"}, true});
     }},
    {"UserPermData",
     []
     {
         Check<UserPermData>({{{"m_roleId", "0"}, {"m_permId", "0"}, {"m_value", "0"}},
                              nullptr,
                              "",
                              Eq<UserPermData>(),
                              {"m_roleId", "m_permId", "m_value"},
                              false});
     }},
    {"CZntPluginNameInfo",
     []
     {
         // All seven fields are compared here one by one, including those that the type's combined
         // text does not show when it is a field of CZntPluginInfo.
         Check<CZntPluginNameInfo>({{{"m_pluginFileName", E},
                                     {"m_fullPluginFileName", E},
                                     {"m_dbName", E},
                                     {"m_internalDBName", E},
                                     {"m_rusViewName", E},
                                     {"m_engViewName", E},
                                     {"m_dllType", "1"}},
                                    nullptr,
                                    "",
                                    Eq<CZntPluginNameInfo>(),
                                    {"m_pluginFileName", "m_fullPluginFileName", "m_dbName", "m_internalDBName",
                                     "m_rusViewName", "m_engViewName", "m_dllType"},
                                    false});
     }},
    {"CZntPluginInfo",
     []
     {
         // m_menuBindingId is the one field outside equality. Changed alone from -1 to 6, it is
         // not assigned; with m_hostValue1 changed as well, the 6 is copied. m_names starts as two
         // empty names around the separator.
         Check<CZntPluginInfo>(
             {{{"m_hostValue1", "0"},
               {"m_hostValue2", "0"},
               {"m_hostFlag1", "0"},
               {"m_hostFlag2", "0"},
               {"m_hostFlag3", "0"},
               {"m_names", Quoted("|")},
               {"m_menuBindingId", "-1"}},
              nullptr,
              "",
              Eq<CZntPluginInfo>(),
              {"m_hostValue1", "m_hostValue2", "m_hostFlag1", "m_hostFlag2", "m_hostFlag3", "m_names"},
              true});
     }},
    {"SEARCH_PARAMS",
     []
     {
         // m_firstSearch is not compared, so two searches that differ just in it are equal; plain
         // assignment still copies it. It starts at 1, as m_searchDown does, while the other flags
         // start at 0.
         Check<SEARCH_PARAMS>({{{"m_searchFlag", "0"},
                                {"m_matchWholeWord", "0"},
                                {"m_firstSearch", "1"},
                                {"m_numberFlag", "0"},
                                {"m_searchDown", "1"},
                                {"m_allColumns", "0"}},
                               nullptr,
                               "",
                               Eq<SEARCH_PARAMS>(),
                               {"m_searchFlag", "m_matchWholeWord", "m_numberFlag", "m_searchDown", "m_allColumns"},
                               false});
     }},
    {"CReportInfo",
     []
     {
         // Checks defaults, copying and assignment of the nine fields; with no equality there is
         // nothing to compare.
         Check<CReportInfo>({{{"m_reportType", "0"},
                              {"m_text1", E},
                              {"m_function", E},
                              {"m_reportName", E},
                              {"m_text4", E},
                              {"m_text5", E},
                              {"m_requestNumber", "0"},
                              {"m_value1", "0"},
                              {"m_value2", "0"}},
                             nullptr,
                             "",
                             nullptr,
                             {},
                             false});
     }},
    {"PLUGIN_PERM",
     [] {
         Check<PLUGIN_PERM>({{{"m_userId", "-1"}, {"m_desc", E}, {"m_value", "0"}}, nullptr, "", nullptr, {}, false});
     }},
    {"PERIOD_IN_SYSTIME",
     []
     {
         // Both ends start as a zeroed time. Moving the year of either one by 7 must break
         // equality and let the assignment through.
         Check<PERIOD_IN_SYSTIME>({{{"m_start", NoTime}, {"m_end", NoTime}},
                                   nullptr,
                                   "",
                                   Eq<PERIOD_IN_SYSTIME>(),
                                   {"m_start", "m_end"},
                                   true});
     }},
};

// Needs no state of its own; the base class supplies GetParam with the case to run.
class RecordTable : public testing::TestWithParam<RecordCase>
{
};

TEST_P(RecordTable, FieldsDefaultsEqualityAndAssignment)
{
    // A fatal failure inside Check ends just that record's check; the other records are separate
    // tests and still run.
    GetParam().run();
}

// Names each test after its record instead of its index, so one record can be picked with a test
// filter and keeps its name when cases are added or moved.
INSTANTIATE_TEST_SUITE_P(Records, RecordTable, testing::ValuesIn(Cases),
                         [](const testing::TestParamInfo<RecordCase>& info) { return info.param.name; });

} // namespace
