/*
 * Reads a sectioned text file into three sorted lists of entries, cuts the lists into requests and
 * reads the server's replies. ReadImportFile walks the sections and hands the action sections to
 * ReadActionSection, which checks users, classes and codes through ImportLookups and stops at the
 * first failure. WriteBatch then takes entries off the front of the same lists, so repeated calls
 * drain them until ImportData::Empty answers true. MakeImportParams wraps a batch for sending, and
 * ReadImportReply tells the caller whether the run goes on. The state of a run lives in the
 * ImportData the caller passes in.
 */
#include "rights/RightsImport.h"

#include "kit/ReferenceCatalog.h"

#include "common/ReadWriteFiles.h"
#include "TextFile.h"
#include "common/Vocabulary.h"

#include "velcore/helpers/VlkClasses.h"

#include <windows.h>

#include <cctype>
#include <climits>
#include <cstring>
#include <string_view>

namespace korrin::rightsimport
{
namespace
{
// An exact, case-sensitive comparison: the name has gone through Upper before, so [Add] and [ADD]
// mean the same section.
bool IsSectionName(const std::string& upper, const char* name)
{
    return upper == name;
}

// Works on its own copy because CharUpperA converts the buffer in place, up to the first NUL.
std::string Upper(std::string text)
{
    if (!text.empty())
        CharUpperA(text.data());
    return text;
}

// Bytes from 128 up are no edges, so a code that begins or ends with an accented ANSI letter keeps
// it.
bool IsCodeEdge(unsigned char c)
{
    return (c >= 1 && c <= 32) || c == 127;
}

// Which list a section's entries go to; null for a section the kind skips.
ImportList* ListOf(ImportKind kind, const std::string& upper, ImportData& data)
{
    if (IsSectionName(upper, "ADD"))
        return &data.addList;
    if (IsSectionName(upper, "REMOVE"))
        return &data.removeList;
    // The news import writes no UPDATE batch: its entries would never
    // leave the list and the run would send empty requests for ever.
    if (kind == ImportKind::NewsAgencies)
        return nullptr;
    return IsSectionName(upper, "UPDATE") ? &data.updateList : nullptr;
}

// In ADD and UPDATE a client-code record must name its class: "17_GOLD=A1" can pass, while "17=A1"
// is refused with an empty class code.
bool NeedsClassCode(ImportKind kind, const std::string& upper)
{
    return kind == ImportKind::ClientCodes && upper != "REMOVE";
}

// A removal may name its class (the codes leave that class) or not (they
// leave every class that holds them).
bool TakesClassCode(ImportKind kind)
{
    return kind == ImportKind::ClientCodes;
}

// Returns false so that a check can store its message and leave in one statement.
bool Fail(ImportError& error, std::string text)
{
    error.text = std::move(text);
    return false;
}

// The parameter is a text id, not a text: the pattern gets the offending value first and the name
// of its field second.
std::string BadValue(const std::string& value, unsigned parameter)
{
    return FillPattern(Text(TEXT_BAD_VALUE), {value, Text(parameter)});
}

// Works in two passes: the first gathers the section's user ids for a single LoadUsers call, the
// second checks the records against what is then in the local store. On a failure the records
// before it are already in the list and in data.totalCount.
bool ReadActionSection(ImportKind kind, const std::string& upper,
                       const std::vector<Library::Ini::CIniFile::CRecord>& records, ImportLookups& lookups,
                       ImportData& data, ImportError& error)
{
    ImportList* list = ListOf(kind, upper, data);
    if (list == nullptr)
        return true;
    std::vector<int> ids;
    ids.reserve(records.size());
    // The key is not trimmed yet, but ReadUserId skips leading blanks and stops at the first other
    // character, so " 17 _GOLD" asks for the same user 17 that the second pass looks up.
    for (const auto& record : records)
        ids.push_back(ReadUserId(record.m_key.substr(0, record.m_key.find('_'))));
    if (!lookups.LoadUsers(ids))
        return Fail(error, "Error fetch user info");
    const bool withClass = NeedsClassCode(kind, upper);
    for (const auto& record : records)
    {
        const std::string key = TrimLine(record.m_key);
        // Splits at the first underscore: "17_A_B" gives the user "17" and the class "A_B".
        // Without an underscore the npos makes substr take the whole key as the user.
        const std::size_t split = key.find('_');
        const std::string userText = key.substr(0, split);
        const std::string classText = split == std::string::npos ? std::string() : key.substr(split + 1);
        if (userText.empty())
            return Fail(error, BadValue(userText, TEXT_USER_ID));
        const int userId = ReadUserId(userText);
        if (!lookups.UserKnown(userId))
            return Fail(error, FillPattern(Text(TEXT_USER_NOT_FOUND), {userText}));
        // Stays -1 for a record without a class. The news import ignores a class part, so "17_A"
        // and "17_B" both become the pair (17, -1) and the second is not kept.
        int classId = -1;
        if (withClass || (TakesClassCode(kind) && !classText.empty()))
        {
            if (classText.empty() || classText.size() > static_cast<std::size_t>(MAX_CODE_LENGTH))
                return Fail(error, BadValue(classText, TEXT_CLASS_CODE));
            classId = lookups.ClassIdByCode(classText);
            if (classId == -1)
                return Fail(error, FillPattern(Text(TEXT_CLASS_NOT_FOUND), {classText}));
        }
        ImportEntry entry;
        entry.userId = userId;
        entry.classId = classId;
        // The codes are checked before the pair is known to be a repeat, so a bad code in a
        // repeated record still fails the file.
        for (std::string& code : SplitCodes(TrimLine(record.m_value)))
        {
            if (!CheckCode(kind, code, lookups, error))
                return false;
            entry.codes.insert(std::move(code));
        }
        // Counted before the move empties the entry, and added only if the entry went in. After
        // "17_A=X,Y" a later "17_A=Z" changes nothing, so totalCount stays 2 and matches the codes
        // that will be sent.
        const int count = static_cast<int>(entry.codes.size());
        if (list->insert(std::move(entry)).second)
            data.totalCount += count;
    }
    return true;
}

// One list as one nested alert, while the request holds fewer codes than
// its limit.
void WriteSection(ImportKind kind, ImportList& list, int limit, int& batchCount, CAlert& out)
{
    CAlert section;
    // The limit is tested before an entry, and an entry is not split: with a limit of 1000 and
    // entries of 600, 600 and 5 codes, the first two go out (1200) and the third waits for the
    // next request.
    while (!list.empty() && batchCount < limit)
    {
        // A reference into the set, so the entry must be written out completely before the erase
        // below destroys it.
        const ImportEntry& entry = *list.begin();
        CAlert nested;
        nested << entry.userId;
        if (kind == ImportKind::ClientCodes)
            nested << entry.classId;
        nested << static_cast<int>(entry.codes.size());
        for (const std::string& code : entry.codes)
            nested << code;
        section << nested;
        batchCount += static_cast<int>(entry.codes.size());
        list.erase(list.begin());
    }
    // Written even when empty, so that each list keeps its position in the request.
    out << section;
}

using korrin::refcat::Pair;
} // namespace

void ImportData::Clear()
{
    addList.clear();
    updateList.clear();
    removeList.clear();
    generalOptions.clear();
    totalCount = 0;
    batchLimit = SMALL_BATCH;
}

std::string TrimLine(const std::string& text)
{
    std::size_t begin = 0;
    while (begin < text.size() && (text[begin] == ' ' || text[begin] == '\t'))
        ++begin;
    std::size_t end = text.size();
    // strchr also finds the terminating NUL of its string, so trailing NUL bytes are cut too. The
    // test against begin makes a text of blanks end up empty.
    while (end > begin && std::strchr(" \t\r\n", text[end - 1]) != nullptr)
        --end;
    return text.substr(begin, end - begin);
}

std::vector<std::string> SplitCodes(const std::string& value)
{
    std::vector<std::string> codes;
    std::size_t start = 0;
    // The "<=" lets an empty piece at the very end pass through once more before the loop stops.
    // "A1, B2,," is cut into "A1", " B2" and two empty pieces, and yields A1 and B2.
    while (start <= value.size())
    {
        std::size_t end = value.find(',', start);
        if (end == std::string::npos)
            end = value.size();
        std::size_t first = start;
        std::size_t last = end;
        while (first < last && IsCodeEdge(static_cast<unsigned char>(value[first])))
            ++first;
        while (last > first && IsCodeEdge(static_cast<unsigned char>(value[last - 1])))
            --last;
        if (last > first)
            codes.push_back(value.substr(first, last - first));
        start = end + 1;
    }
    return codes;
}

int ReadUserId(const std::string& text)
{
    std::size_t i = 0;
    while (i < text.size() && std::isspace(static_cast<unsigned char>(text[i])))
        ++i;
    bool negative = false;
    if (i < text.size() && (text[i] == '+' || text[i] == '-'))
        negative = text[i++] == '-';
    long long value = 0;
    for (; i < text.size() && std::isdigit(static_cast<unsigned char>(text[i])); ++i)
    {
        // The cap lies one above INT_MAX so that "-2147483648" survives: 2147483648 is negated to
        // INT_MIN, while the same digits without a sign are cut to INT_MAX below. Capping after
        // each digit also keeps the multiplication within long long.
        value = value * 10 + (text[i] - '0');
        // Beyond the limits the number stays at them instead of wrapping
        // into some other user's identifier.
        if (value > static_cast<long long>(INT_MAX) + 1)
            value = static_cast<long long>(INT_MAX) + 1;
    }
    if (negative)
        value = -value;
    if (value > INT_MAX)
        return INT_MAX;
    if (value < INT_MIN)
        return INT_MIN;
    return static_cast<int>(value);
}

bool CheckCode(ImportKind kind, const std::string& code, ImportLookups& lookups, ImportError& error)
{
    const bool tooLong = code.size() > static_cast<std::size_t>(MAX_CODE_LENGTH);
    if (kind == ImportKind::ClientCodes)
    {
        // SplitCodes has trimmed the ends, so a space found here is inside the code, as in "AB
        // 12".
        if (tooLong || code.find(' ') != std::string::npos)
            return Fail(error, BadValue(code, TEXT_CLIENT_CODE));
        return true;
    }
    if (tooLong || !lookups.NewsAgencyKnown(code))
        return Fail(error, BadValue(code, TEXT_AGENCY_CODE));
    return true;
}

// The three lists and totalCount are added to, not reset, so the caller must pass cleared data;
// otherwise entries of an earlier file would be sent along.
bool ReadImportFile(ImportKind kind, const std::string& path, ImportLookups& lookups, ImportData& data,
                    ImportError& error)
{
    if (GetFileSize(path.c_str()) == -1)
        return Fail(error, FillPattern(Text(TEXT_CANT_OPEN), {path}));
    // Asked for both kinds of import, and before any section is read: an implementation may fetch
    // the catalog here that ClassIdByCode later searches, as PluginLookups does.
    if (!lookups.HasClasses())
        return Fail(error, FillPattern(Text(TEXT_NO_CATALOG), {Text(TEXT_SEC_CLASSES)}));
    const Library::RWFiles::CReadWriteFiles file(path);
    // A file the sections cannot be read from whole (a NUL that would cut
    // a code, a UTF-16 file) is refused before anything of it is kept.
    std::string text;
    const Library::TextFile::Check check = Library::TextFile::ReadFile(file.GetPath(), text);
    if (!check)
        return Fail(error,
                    Library::TextFile::FaultText(check, path, static_cast<int>(LANGIDFROMLCID(GetThreadLocale()))));
    data.generalOptions.clear();
    for (const std::string& name : file.GetSections())
    {
        const std::string upper = Upper(name);
        const bool general = upper == "GENERAL";
        // The client codes read only the action sections; the news also
        // its options.
        if (general && kind == ImportKind::ClientCodes)
            continue;
        // Unknown sections, and UPDATE in a news file, are passed over without an error. If the
        // file holds nothing else, the Empty test at the end reports it.
        if (!general && ListOf(kind, upper, data) == nullptr)
            continue;
        const std::vector<Library::Ini::CIniFile::CRecord> records = file.GetRecords(name);
        if (general)
        {
            for (const auto& record : records)
                data.generalOptions.emplace(Upper(TrimLine(record.m_key)), TrimLine(record.m_value));
            continue;
        }
        if (!ReadActionSection(kind, upper, records, lookups, data, error))
            return false;
    }
    // Chosen once all sections are counted: a file of 10000 codes goes out in requests of 1000,
    // one of 10001 codes in requests of 10000.
    data.batchLimit = data.totalCount > LARGE_BATCH ? LARGE_BATCH : SMALL_BATCH;
    // Looks at entries, not codes: a lone record with an empty value leaves totalCount at 0, yet
    // the file is accepted.
    if (data.Empty())
        return Fail(error, FillPattern(Text(TEXT_NO_SECTIONS), {path}));
    return true;
}

int WriteBatch(ImportKind kind, ImportData& data, int autoAddViewNews, bool first, CAlert& out)
{
    // One count runs through all the lists, so the limit covers the whole request. If REMOVE alone
    // reaches it, the later lists go out as empty sections and keep their entries. With all lists
    // empty a complete request is still written and 0 returned, which a cancelled run relies on.
    int batchCount = 0;
    WriteSection(kind, data.removeList, data.batchLimit, batchCount, out);
    if (kind == ImportKind::ClientCodes)
    {
        WriteSection(kind, data.updateList, data.batchLimit, batchCount, out);
        WriteSection(kind, data.addList, data.batchLimit, batchCount, out);
    }
    else
    {
        WriteSection(kind, data.addList, data.batchLimit, batchCount, out);
        // The server reads the option as a nested alert of one integer.
        CAlert option;
        option << autoAddViewNews;
        out << option;
    }
    out << first;
    return batchCount;
}

CAlert MakeImportParams(const std::string& command, const CAlert& data, bool last, bool abort)
{
    CAlert options;
    options << Pair("KEEPALIVE", !last) << Pair("ABORT", abort) << Pair("ISUNIQUE", true);
    CAlert params;
    params << Pair("TABLENAME", std::string(TABLE_IMPORT)) << Pair("COMMAND", command) << Pair("DATA", data)
           << Pair("SESSIONOPTIONS", options);
    return params;
}

bool ReadImportReply(CAlert& data, ImportReply& reply)
{
    try
    {
        if (data.get_field_type() != CAlert::FT_STRING)
            return false;
        std::string status;
        data >> status;
        // A busy reply is complete with its status; the other members of the reply keep the values
        // they came with.
        if (status == STATUS_BUSY)
        {
            reply.busy = true;
            return true;
        }
        int unused = 0;
        unsigned count = 0;
        data >> reply.succeeded >> unused >> count;
        reply.failedCodes.clear();
        // Stops at the announced count or at the first field that is no string, so too high a
        // count does not run into the flag that follows the codes.
        for (unsigned i = 0; i < count && data.get_field_type() == CAlert::FT_STRING; ++i)
        {
            std::string code;
            data >> code;
            reply.failedCodes.push_back(std::move(code));
        }
        data >> reply.done;
        return true;
    }
    catch (const std::exception&)
    {
        // A missing or mistyped field ends here. The reply may then be partly filled and must not
        // be used.
        return false;
    }
}

std::string FillPattern(const std::string& pattern, const std::vector<std::string>& values)
{
    std::string out;
    out.reserve(pattern.size() + 32);
    std::size_t next = 0;
    // Inserted values are not scanned again, so a path containing "%s" goes in as it is. "%d of
    // %d%%" with "3" and "5" gives "3 of 5%". A placeholder without a value left disappears; any
    // other use of "%" is copied unchanged.
    for (std::size_t i = 0; i < pattern.size(); ++i)
    {
        if (pattern[i] == '%' && i + 1 < pattern.size())
        {
            const char kind = pattern[i + 1];
            if (kind == '%')
            {
                out += '%';
                ++i;
                continue;
            }
            if (kind == 'd' || kind == 's')
            {
                if (next < values.size())
                    out += values[next++];
                ++i;
                continue;
            }
        }
        out += pattern[i];
    }
    return out;
}
} // namespace korrin::rightsimport
