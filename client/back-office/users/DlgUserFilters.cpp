/*
 * Keeps a panel of user filter criteria, its named presets and the presets file in step. The
 * Reader and Writer turn presets into little-endian bytes and back, and the functions in
 * korrin::userfilters put those bytes on disk through a temporary file. In the panel, clicks and
 * edits change m_editedFilter, and ApplyEditedFilter hands it to m_filterHandler, copies it to
 * m_appliedFilter and starts a timer that OnFilterAnswered or OnTimer ends. The preset list holds
 * bare pointers into the two preset maps, so it has to be refilled after either map changes. Open
 * panels share a static set, through which a save or delete in one makes the others read the file
 * again.
 */
#include "users/DlgUserFilters.h"

#include "kit/Services.h"
#include "kit/Text.h"
#include "users/catalog/UserCardHelpers.h"
#include "common/Vocabulary.h"

#include "velcore/catalog/Catalog.h"
#include "velcore/helpers/Helpers.h"

#include <commctrl.h>

#include <algorithm>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <set>
#include <system_error>
#include <unistd.h>
#include <vector>

using korrin::NamedUserFilters;
using korrin::UserFilterParams;
using namespace korrin::userfilters;

namespace
{
// ------------------------------------------------------------ file form

// Little-endian reading that stops for good at the first field the bytes
// cannot hold, so a damaged file never makes it allocate past its end.
class Reader
{
public:
    // Keeps a reference, not a copy, so the string must outlive the reader.
    explicit Reader(const std::string& bytes) : m_bytes(bytes) {}

    // Failures add up: once false it stays false, so a caller may read several fields and ask once
    // at the end.
    bool Ok() const { return m_ok; }

    // Puts the value together byte by byte, so the result does not depend on the machine's byte
    // order: 2C 01 00 00 read as four bytes gives 0x2C + 0x01 * 256 = 300. On failure value keeps
    // what it held, which is how fields keep their defaults.
    template <class T>
    void Read(T& value)
    {
        // The check subtracts instead of adding to m_at: m_at is at most the size, so the
        // difference cannot wrap, while m_at plus a large count could.
        if (!m_ok || m_bytes.size() - m_at < sizeof(T))
        {
            m_ok = false;
            return;
        }
        std::uint64_t read = 0;
        for (std::size_t i = 0; i < sizeof(T); ++i)
            read |= static_cast<std::uint64_t>(static_cast<unsigned char>(m_bytes[m_at + i])) << (8 * i);
        m_at += sizeof(T);
        value = static_cast<T>(read);
    }
    void Bytes(char* out, std::size_t count)
    {
        if (!m_ok || m_bytes.size() - m_at < count)
        {
            m_ok = false;
            return;
        }
        std::memcpy(out, m_bytes.data() + m_at, count);
        m_at += count;
    }
    void Skip(std::size_t count)
    {
        if (!m_ok || m_bytes.size() - m_at < count)
        {
            m_ok = false;
            return;
        }
        m_at += count;
    }
    // The text ends at its first zero byte; a length that is negative or
    // beyond what is left ends the read.
    void String(std::string& text)
    {
        std::int32_t length = 0;
        Read(length);
        if (!m_ok)
            return;
        // The sign is tested before the cast, since a negative length turned into size_t would
        // become a huge number.
        if (length < 0 || static_cast<std::size_t>(length) > m_bytes.size() - m_at)
        {
            m_ok = false;
            return;
        }
        const char* begin = m_bytes.data() + m_at;
        // The text may be shorter than its field, but the position moves by the whole length:
        // length 5 over "ab", a zero and "cd" gives "ab" and still moves 5 bytes, so the next
        // field starts in the right place.
        text.assign(begin, strnlen(begin, static_cast<std::size_t>(length)));
        m_at += static_cast<std::size_t>(length);
    }

private:
    const std::string& m_bytes;
    // At most m_bytes.size(); each move forward comes after a check of what is left.
    std::size_t m_at = 0;
    bool m_ok = true;
};

// The counterpart of Reader: what it writes with a given type has to be read with a type of the
// same size, as no sizes or tags go into the bytes.
class Writer
{
public:
    // The type of the argument decides how many bytes are written, so callers cast where the width
    // matters. A negative number is widened with its sign and then cut to sizeof(T) bytes: -1 as
    // int32 becomes four FF bytes, which Reader turns back into -1.
    template <class T>
    void Write(T value)
    {
        const auto bits = static_cast<std::uint64_t>(value);
        for (std::size_t i = 0; i < sizeof(T); ++i)
            m_bytes += static_cast<char>((bits >> (8 * i)) & 0xFF);
    }
    void Bytes(const char* data, std::size_t count) { m_bytes.append(data, count); }
    // Length in four bytes, then the characters without a closing zero. A zero inside the text
    // would be written, but Reader::String would end the text there.
    void String(const std::string& text)
    {
        Write(static_cast<std::int32_t>(text.size()));
        m_bytes += text;
    }
    const std::string& Result() const { return m_bytes; }

private:
    std::string m_bytes;
};

// A comparison into its fixed field: at most COMPARISON_SIZE - 1 characters
// (a longer one is cut, a text without its end is read no further), the
// rest of the field zeros, so the field always ends.
void CopyComparison(char* field, const char* text)
{
    // One byte of the field is held back here, so the memset below has at least one byte to clear.
    const std::size_t length = strnlen(text, UserFilterParams::COMPARISON_SIZE - 1);
    std::memcpy(field, text, length);
    std::memset(field + length, 0, UserFilterParams::COMPARISON_SIZE - length);
}

// The fields of one record as the given file version holds them.
void ReadRecord(Reader& in, std::int32_t version, UserFilterParams& filter)
{
    // The order of the reads is the file format; the version tests only leave out fields that
    // older files lack, which then keep the defaults of UserFilterParams. After a failed read the
    // rest do nothing, and ParsePresets throws the record away.
    if (version >= 2)
        in.String(filter.searchText);
    for (std::uint8_t& right : filter.rights)
        in.Read(right);
    if (version >= 4)
        in.Read(filter.pluginRights);
    in.Read(filter.provider);
    in.Read(filter.providerType);
    // One byte in the file but an int in the filter, hence the detour through a local; reading
    // straight into the field would take more bytes than were written.
    std::uint8_t twoFactor = 0;
    in.Read(twoFactor);
    if (in.Ok())
        filter.twoFactorState = twoFactor;
    in.Read(filter.twoFactorType);
    // Read into a local first, so that CopyComparison can close a field that fills all its bytes
    // without a zero.
    char comparison[UserFilterParams::COMPARISON_SIZE] = {};
    in.Bytes(comparison, sizeof comparison);
    if (in.Ok())
        CopyComparison(filter.comparison1, comparison);
    std::uint64_t time = 0;
    in.Read(time);
    if (in.Ok())
        filter.time1 = static_cast<std::int64_t>(time);
    // Cleared so that nothing of the first comparison is left in the buffer for the second.
    std::memset(comparison, 0, sizeof comparison);
    in.Bytes(comparison, sizeof comparison);
    if (in.Ok())
        CopyComparison(filter.comparison2, comparison);
    in.Read(time);
    if (in.Ok())
        filter.time2 = static_cast<std::int64_t>(time);
    if (version >= 3)
    {
        in.String(filter.clientCode);
        in.Read(filter.clientCodeMode);
    }
    if (version >= 5)
        in.Read(filter.rightNine);
    // These two versions hold the days in a 12-byte block: 4 bytes passed over, 4 of days, 1 null
    // mark and 3 passed over. A set mark gives 0, the value ShowFilter shows as an empty box. From
    // version 8 on the number stands alone.
    if (version == 6 || version == 7)
    {
        std::int32_t days = 0;
        std::uint8_t isNull = 0;
        in.Skip(4);
        in.Read(days);
        in.Read(isNull);
        in.Skip(3);
        if (in.Ok())
            filter.lastLogonDays = isNull != 0 ? 0 : days;
    }
    else if (version >= 8)
        in.Read(filter.lastLogonDays);
    // Present from version 7, so a version 7 record has the 12-byte block first and this text
    // after it.
    if (version >= 7)
        in.String(filter.tradeRoles);
    if (version >= 9)
    {
        in.Read(filter.searchFlag1);
        in.Read(filter.searchFlag2);
    }
}

// Writes the fields in the order ReadRecord takes them for version 9 and later. A field added here
// needs a read at the same place there, under a new version number, or the fields after it would
// shift in files already saved.
void WriteRecord(Writer& out, const UserFilterParams& filter)
{
    out.String(filter.searchText);
    for (std::uint8_t right : filter.rights)
        out.Write(right);
    out.Write(filter.pluginRights);
    out.Write(filter.provider);
    // The casts fix the width at four bytes in the file, whatever type the field has in memory.
    out.Write(static_cast<std::int32_t>(filter.providerType));
    out.Write(static_cast<std::uint8_t>(filter.twoFactorState & 0xFF));
    out.Write(static_cast<std::int32_t>(filter.twoFactorType));
    char comparison[UserFilterParams::COMPARISON_SIZE] = {};
    CopyComparison(comparison, filter.comparison1);
    out.Bytes(comparison, sizeof comparison);
    out.Write(static_cast<std::uint64_t>(filter.time1));
    CopyComparison(comparison, filter.comparison2);
    out.Bytes(comparison, sizeof comparison);
    out.Write(static_cast<std::uint64_t>(filter.time2));
    out.String(filter.clientCode);
    out.Write(filter.clientCodeMode);
    out.Write(filter.rightNine);
    out.Write(static_cast<std::int32_t>(filter.lastLogonDays));
    out.String(filter.tradeRoles);
    out.Write(filter.searchFlag1);
    out.Write(filter.searchFlag2);
}

// ------------------------------------------------------------ panel helpers

// The three-state boxes and where each keeps its state.
struct TriStateBox
{
    int id;
    // Used when right is -1, and null in the rows that index rights.
    std::uint8_t UserFilterParams::*field;
    int right; // index into rights, -1 for a field of its own
};

// The numbers are positions in UserFilterParams::rights, which is saved in that order; changing
// one would make saved presets set a different box.
constexpr TriStateBox kTriStateBoxes[] = {
    {kBlocked, nullptr, 0},
    {kBetaTester, nullptr, 1},
    {kAccessServer, nullptr, 2},
    {kTerminalApi, nullptr, 3},
    {kReceiveMessages, nullptr, 4},
    {kSendMessages, nullptr, 5},
    {kArchives, nullptr, 6},
    {kViewNews, nullptr, 7},
    {kWebAccess, &UserFilterParams::pluginRights, -1},
    {kTechnological, &UserFilterParams::rightNine, -1},
};

// Returns a reference into the given filter, so the same lookup serves ShowFilter for reading and
// OnCommand for writing.
std::uint8_t& TriStateField(UserFilterParams& filter, const TriStateBox& box)
{
    return box.right >= 0 ? filter.rights[box.right] : filter.*box.field;
}

// Null for an id that is not in the table, which sends OnCommand on to its other branches.
const TriStateBox* FindTriStateBox(unsigned id)
{
    for (const TriStateBox& box : kTriStateBoxes)
        if (static_cast<unsigned>(box.id) == id)
            return &box;
    return nullptr;
}

// The control texts the panel sets from the string table when it opens.
struct ControlText
{
    int id;
    unsigned text;
};

constexpr ControlText kControlTexts[] = {
    {kSubstringGroup, 40400},
    {kClientCodeGroup, 40401},
    {kCodeExact, 40402},
    {kCodeFirstLetters, 40403},
    {kTradeRolesGroup, 40481},
    {kParametersGroup, 40404},
    {kBlocked, 40405},
    {kBetaTester, 40406},
    {kArchives, 40407},
    {kAccessServer, 40408},
    {kTerminalApi, 40409},
    {kTechnological, 40410},
    {kReceiveMessages, 40411},
    {kSendMessages, 40412},
    {kViewNews, 40413},
    {kWebAccess, 40414},
    {kDigitalSignature, 40415},
    {kTwoFactor, 40416},
    {kAttorneyGroup, 40417},
    {kEffectiveLabel, 40418},
    {kExpirationLabel, 40419},
    {kLastLoginLabel, 40425},
    {kLastLoginUnit, 40426},
    {kApply, 40420},
    {IDC_FILTER_CLEAR, 40421},
    {kPresetGroup, 40422},
    {kSaveAs, 40423},
    {kDelete, 40424},
    {kExactMatch, 40576},
    {kAllColumns, 40577},
};

// The empty text stands for no date criterion and has to stay first: ShowFilter and
// OnComparisonChanged take index 0 to mean that the date picker is disabled.
constexpr const char* kComparisons[] = {"", ">", ">=", "=", "<=", "<"};

// The two-factor kinds the combo offers: text and kind.
constexpr std::pair<unsigned, int> kTwoFactorKinds[] = {{2031, 2}, {2029, 1}, {2037, 3}, {2046, 4}};

constexpr unsigned kTextVendle = 40071;
constexpr unsigned kTextApiClients = 40069;
constexpr unsigned kTextExpiredProxy = 40072;
constexpr unsigned kTextRolesHint = 40482;
constexpr unsigned kTextDeleteQuestion = 50113;
constexpr unsigned kTextDeleteCaption = 50112;
constexpr unsigned kTextNoResponse = 50175;
constexpr unsigned kTextAttention = 50125;
constexpr unsigned kTextDamagedPresets = 50176;

// Local time, not UTC, to agree with the date pickers, whose SYSTEMTIME goes through the same
// conversion in ReadDate.
std::int64_t LocalNowTicks()
{
    SYSTEMTIME now{};
    GetLocalTime(&now);
    return korrin::SystemTimeTicks(now);
}

// Ticks that Windows cannot turn into a date give Monday, 1 January 1900, the earliest year the
// pickers are given, so the caller has a valid date in either case.
SYSTEMTIME TicksToSystemTime(std::int64_t ticks)
{
    const FILETIME file = korrin::TicksFileTime(ticks);
    SYSTEMTIME time{};
    if (!FileTimeToSystemTime(&file, &time))
        time = SYSTEMTIME{1900, 1, 1, 1, 0, 0, 0, 0};
    return time;
}

// Pickers show no date before 1900.
void RaiseYear(SYSTEMTIME& time)
{
    if (time.wYear < 1900)
        time.wYear = 1900;
}

// The open panels, told of each other's saves and deletes.
std::set<CDlgUserFilters*>& OpenPanels()
{
    // The set does not own the panels: the constructor adds each one and the destructor takes it
    // out.
    static std::set<CDlgUserFilters*> panels;
    return panels;
}

// The measure of "no filter": GetInfo compares the edited filter with it and IsFilterApplied the
// applied one.
const UserFilterParams kDefaultFilter{};
} // namespace

// ------------------------------------------------------------ file functions

namespace korrin::userfilters
{
// True means that out holds what could be read, even if damaged is set. False with damaged set
// means that the bytes are no presets file; false with out untouched means a file of a later
// version. Callers therefore have to look at both the result and the flag.
bool ParsePresets(const std::string& bytes, PresetsFile& out)
{
    Reader in(bytes);
    std::int32_t version = 0;
    in.Read(version);
    // Versions grow by one with each change of the format: a number this
    // far beyond ours is no presets file of a later program but some other
    // file (a text, another binary) under this name.
    constexpr std::int32_t kNoVersionAbove = 1000;
    if (in.Ok() && version > kPresetsVersion && version <= kNoVersionAbove)
        return false;
    out.presets.clear();
    out.currentName.clear();
    out.damaged = false;
    // A text file falls here too: one starting with "text" reads as version 1954047348, far above
    // 1000.
    if (!in.Ok() || version < 1 || version > kNoVersionAbove)
    {
        out.damaged = true;
        return false;
    }
    std::int32_t count = 0;
    in.Read(count);
    if (!in.Ok() || count < 0)
    {
        out.damaged = true;
        return true;
    }
    // Nothing is reserved from count, so a false count of two billion costs nothing: the loop ends
    // at the first record the bytes cannot hold, and the whole presets before it are kept.
    for (std::int32_t i = 0; i < count; ++i)
    {
        UserFilterParams filter;
        in.String(filter.presetName);
        if (in.Ok())
            ReadRecord(in, version, filter);
        // Half a preset, with its missing criteria at their defaults, would
        // filter for something nobody saved, and be saved back as whole.
        if (!in.Ok())
        {
            out.damaged = true;
            return true;
        }
        const std::string name = filter.presetName;
        // If a name occurs twice, the later record replaces the earlier one.
        out.presets[name] = std::move(filter);
    }
    // Presets already read stay in use when this last name is cut off; only the memory of the last
    // chosen preset is lost.
    std::string current;
    in.String(current);
    if (in.Ok())
        out.currentName = current;
    else
        out.damaged = true;
    return true;
}

// Layout: version, count, then each name with its record, then the name of the current preset. The
// name written is the key of the map, and ParsePresets puts it back into presetName.
std::string FormatPresets(const NamedUserFilters& presets, const std::string& currentName)
{
    Writer out;
    // The constant's own type decides the width here, and ParsePresets reads four bytes.
    out.Write(kPresetsVersion);
    // Without the cast a 64-bit size would take eight bytes and push everything after it out of
    // place.
    out.Write(static_cast<std::int32_t>(presets.size()));
    for (const auto& [name, filter] : presets)
    {
        out.String(name);
        WriteRecord(out, filter);
    }
    out.String(currentName);
    return out.Result();
}

// False with out untouched when the file is missing or cannot be both read and written, so a panel
// that finds no file does not report damage.
bool ReadPresetsFile(const std::string& path, PresetsFile& out)
{
    // The open asks for writing too, as the presets are rewritten in place
    // of this file, and neither creates nor truncates it.
    std::ifstream file(path, std::ios::binary | std::ios::in);
    if (path.empty() || !file || access(path.c_str(), R_OK | W_OK) != 0)
        return false;
    // The extra brackets round the first iterator keep the line from being taken for a function
    // declaration.
    const std::string bytes((std::istreambuf_iterator<char>(file)), std::istreambuf_iterator<char>());
    return ParsePresets(bytes, out);
}

std::string KeepDamagedPresetsFile(const std::string& path)
{
    // LoadPresets takes an empty result to mean that the file was not moved and must not be saved
    // over.
    return KeepDamagedFile(path);
}

// Writes everything to a second file beside the target, filters.dat.tmp for filters.dat, and then
// renames it over the target. Until the rename the old file is untouched, so a full disk or a
// failed write costs only the new state.
bool WritePresetsFile(const std::string& path, const NamedUserFilters& presets, const std::string& currentName)
{
    if (path.empty())
        return false;
    namespace fs = std::filesystem;
    std::error_code error;
    const fs::path target(path);
    // The error is not looked at here: if the folder is still missing, opening the temporary file
    // fails and the function returns false.
    fs::create_directories(target.parent_path(), error);
    // In the same folder as the target, because a rename cannot move a file to another file
    // system.
    const fs::path temporary = target.parent_path() / (target.filename().string() + ".tmp");
    {
        std::ofstream file(temporary, std::ios::binary | std::ios::trunc);
        if (!file)
            return false;
        const std::string bytes = FormatPresets(presets, currentName);
        file.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
        // Forces buffered bytes out now, so that a write error shows in the test below and not
        // after the rename.
        file.flush();
        if (!file)
        {
            file.close();
            fs::remove(temporary, error);
            return false;
        }
    }
    // Runs after the block above has closed the stream. A rename that succeeds also clears error,
    // so a leftover from create_directories does not count as a failure here.
    fs::rename(temporary, target, error);
    if (error)
    {
        fs::remove(temporary, error);
        return false;
    }
    return true;
}

// An empty path means that there is nowhere to keep presets: ReadPresetsFile and WritePresetsFile
// both return false for it, and the panel works with presets in memory.
std::string PresetsFilePath()
{
    korrin::Services* plugin = korrin::TheServices();
    if (plugin == nullptr)
        return {};
    const std::string folder = plugin->GetPluginFolder();
    if (folder.empty())
        return {};
    // Joined as it stands, so the folder has to end with a slash.
    return folder + "filters/filters.dat";
}
} // namespace korrin::userfilters

// ------------------------------------------------------------ the panel

CDlgUserFilters::CDlgUserFilters(ICatalogWindow* catalog, CGlobalInfo* globalInfo)
    : CDlgFilters(catalog, globalInfo, kDialogId), m_presetsPath(PresetsFilePath())
{
    // The search text goes to the server only on "Apply filter".
    m_autoFilter = false;
    // Entered before there is a window, so whoever walks the set has to test m_hWnd first.
    OpenPanels().insert(this);
}

CDlgUserFilters::~CDlgUserFilters()
{
    OpenPanels().erase(this);
}

// Has to run before LoadPresets, which looks for the current preset here when the user's own do
// not hold it. The dates are those of the moment of the call, and OnInitDialog makes the presets
// only once for each panel.
void CDlgUserFilters::MakeBuiltInPresets()
{
    const std::int64_t now = LocalNowTicks();
    UserFilterParams none;
    none.time1 = now;
    none.time2 = now;
    // Stored under the default name. SetInfo selects the empty name for "no filter" and so reaches
    // this entry as long as presetName starts out empty.
    m_builtInPresets[none.presetName] = none;

    UserFilterParams vendle;
    vendle.presetName = korrin::Text(kTextVendle);
    vendle.rights[2] = korrin::CRITERION_TRUE;
    m_builtInPresets[vendle.presetName] = vendle;

    UserFilterParams api;
    api.presetName = korrin::Text(kTextApiClients);
    api.rights[3] = korrin::CRITERION_TRUE;
    m_builtInPresets[api.presetName] = api;

    UserFilterParams expired;
    expired.presetName = korrin::Text(kTextExpiredProxy);
    // Together with time2 this asks for an expiration date before now, as comparison2 and time2
    // belong to the expiration controls.
    std::strcpy(expired.comparison2, "<");
    expired.time1 = now;
    expired.time2 = now;
    m_builtInPresets[expired.presetName] = expired;
}

void CDlgUserFilters::SetControlTexts()
{
    for (const ControlText& row : kControlTexts)
        SetDlgItemTextA(row.id, korrin::Text(row.text));
}

// Empties each combo before filling it, since a reset runs OnInitDialog again on the same window
// and would otherwise double the entries.
void CDlgUserFilters::FillCombos()
{
    SendDlgItemMessageA(kCryptoCombo, CB_RESETCONTENT, 0, 0);
    for (const korrin::CryptoProviderInfo& provider : korrin::CRYPTO_PROVIDERS)
    {
        // Providers of types 3 to 6 are not offered, so a position in the combo is not the type;
        // the type travels as item data and is what the filter stores.
        if (provider.type >= 3 && provider.type <= 6)
            continue;
        const auto index =
            SendDlgItemMessageA(kCryptoCombo, CB_ADDSTRING, 0, reinterpret_cast<LPARAM>(provider.displayName));
        SendDlgItemMessageA(kCryptoCombo, CB_SETITEMDATA, static_cast<WPARAM>(index), provider.type);
    }
    SendDlgItemMessageA(kTwoFactorCombo, CB_RESETCONTENT, 0, 0);
    for (const auto& [text, kind] : kTwoFactorKinds)
    {
        const std::string shown = korrin::Text(text);
        const auto index =
            SendDlgItemMessageA(kTwoFactorCombo, CB_ADDSTRING, 0, reinterpret_cast<LPARAM>(shown.c_str()));
        SendDlgItemMessageA(kTwoFactorCombo, CB_SETITEMDATA, static_cast<WPARAM>(index), kind);
    }
    SYSTEMTIME now{};
    GetLocalTime(&now);
    for (int combo : {kEffectiveOp, kExpirationOp})
    {
        SendDlgItemMessageA(combo, CB_RESETCONTENT, 0, 0);
        for (const char* comparison : kComparisons)
            SendDlgItemMessageA(combo, CB_ADDSTRING, 0, reinterpret_cast<LPARAM>(comparison));
    }
    for (int picker : {kEffectiveDate, kExpirationDate})
        SendDlgItemMessageA(picker, DTM_SETSYSTEMTIME, GDT_VALID, reinterpret_cast<LPARAM>(&now));
}

// Also called by ResetFilter on an open window, so each step has to bear repeating. The built-in
// presets come before LoadPresets, the list after both, and the selection before ShowFilter, which
// reads it.
int CDlgUserFilters::OnInitDialog(WPARAM wparam, LPARAM lparam)
{
    // Setting texts sends change notices at once; OnCommand ignores them while this is set, so
    // they do not end up as edits in the filter.
    m_showing = true;
    SetControlTexts();
    SendDlgItemMessageA(kClientCode, EM_LIMITTEXT, kClientCodeLimit, 0);
    SendDlgItemMessageA(kLastLoginDays, EM_LIMITTEXT, kLastLoginLimit, 0);
    korrin::SetCueBanner(::GetDlgItem(m_hWnd, kTradeRoles), korrin::Text(kTextRolesHint));
    FillCombos();
    if (m_builtInPresets.empty())
        MakeBuiltInPresets();
    m_showing = false;
    // A reset reopens the panel too; it must not apply the file's last
    // preset again (with only built-in presets in use that would send the
    // filter the reset just dropped).
    if (m_userPresets.empty() && !m_resetting)
        LoadPresets(true);
    RefillPresetList(nullptr);
    SelectPreset(m_currentPresetName);
    // Falls back to the first entry when the remembered preset is not in the list.
    if (SendDlgItemMessageA(kPresetList, LB_GETCURSEL, 0, 0) == LB_ERR)
        SendDlgItemMessageA(kPresetList, LB_SETCURSEL, 0, 0);
    // Selecting by message sends no LBN_SELCHANGE, so the selected preset has to be shown
    // explicitly.
    ShowFilter(nullptr);
    // What the panel opens with counts as applied, so the Apply button sends nothing until
    // something differs from it.
    m_appliedFilter = m_editedFilter;
    const int result = CDlgFilters::OnInitDialog(wparam, lparam);
    EnableControls();
    return result;
}

std::string CDlgUserFilters::SelectedPresetText()
{
    const auto index = SendDlgItemMessageA(kPresetList, LB_GETCURSEL, 0, 0);
    if (index == LB_ERR)
        return {};
    const auto length = SendDlgItemMessageA(kPresetList, LB_GETTEXTLEN, static_cast<WPARAM>(index), 0);
    // Covers both LB_ERR, which is -1, and the entry with an empty name.
    if (length <= 0)
        return {};
    // One byte more than the text, for the zero that LB_GETTEXT writes; the resize below takes it
    // off again.
    std::string text(static_cast<std::size_t>(length) + 1, '\0');
    SendDlgItemMessageA(kPresetList, LB_GETTEXT, static_cast<WPARAM>(index), reinterpret_cast<LPARAM>(text.data()));
    text.resize(strnlen(text.c_str(), text.size()));
    return text;
}

// The entry whose text equals name byte for byte (the list's own search
// ignores letter case); nothing changes when none does.
void CDlgUserFilters::SelectPreset(const std::string& name)
{
    const auto count = SendDlgItemMessageA(kPresetList, LB_GETCOUNT, 0, 0);
    for (LRESULT i = 0; i < count; ++i)
    {
        const auto length = SendDlgItemMessageA(kPresetList, LB_GETTEXTLEN, static_cast<WPARAM>(i), 0);
        // An LB_ERR length of -1 is raised to 0, leaving a buffer of one byte and not of zero.
        std::string text(static_cast<std::size_t>(std::max<LRESULT>(length, 0)) + 1, '\0');
        SendDlgItemMessageA(kPresetList, LB_GETTEXT, static_cast<WPARAM>(i), reinterpret_cast<LPARAM>(text.data()));
        text.resize(strnlen(text.c_str(), text.size()));
        if (text == name)
        {
            SendDlgItemMessageA(kPresetList, LB_SETCURSEL, static_cast<WPARAM>(i), 0);
            return;
        }
    }
}

// Null keeps the entry selected now, a name selects that one; if it is gone, nothing is selected
// and the caller has to choose.
void CDlgUserFilters::RefillPresetList(const char* name)
{
    // Taken before the list is emptied, as the selection goes with the entries.
    const std::string remembered = name != nullptr ? std::string(name) : SelectedPresetText();
    SendDlgItemMessageA(kPresetList, LB_RESETCONTENT, 0, 0);
    for (const NamedUserFilters* presets : {&m_builtInPresets, &m_userPresets})
        for (const auto& [text, filter] : *presets)
        {
            const auto index =
                SendDlgItemMessageA(kPresetList, LB_ADDSTRING, 0, reinterpret_cast<LPARAM>(text.c_str()));
            // The pointer leads into the map itself, which is why the loop binds by reference. It
            // goes stale once its entry is erased or the map replaced, so the list must be
            // refilled before ShowFilter reads item data again.
            SendDlgItemMessageA(kPresetList, LB_SETITEMDATA, static_cast<WPARAM>(index),
                                reinterpret_cast<LPARAM>(&filter));
        }
    SelectPreset(remembered);
}

// Null shows the preset selected in the list. Either way the filter is copied to m_editedFilter
// first, so later edits change the copy and not the preset in the map.
void CDlgUserFilters::ShowFilter(const UserFilterParams* filter)
{
    if (filter == nullptr)
    {
        const auto index = SendDlgItemMessageA(kPresetList, LB_GETCURSEL, 0, 0);
        if (index == LB_ERR)
            return;
        const auto data = SendDlgItemMessageA(kPresetList, LB_GETITEMDATA, static_cast<WPARAM>(index), 0);
        if (data == 0 || data == LB_ERR)
            return;
        filter = reinterpret_cast<const UserFilterParams*>(data);
    }
    m_editedFilter = *filter;
    const UserFilterParams& shown = m_editedFilter;
    m_showing = true;
    // An equal text is left alone, since setting it again would move the caret of an edit box to
    // the start.
    if (GetDlgItemTextA(IDC_FILTER_TEXT) != shown.searchText)
        SetDlgItemTextA(IDC_FILTER_TEXT, shown.searchText);
    SetDlgItemCheck(kExactMatch, shown.searchFlag1 == 1 ? BST_CHECKED : BST_UNCHECKED);
    SetDlgItemCheck(kAllColumns, shown.searchFlag2 == 1 ? BST_CHECKED : BST_UNCHECKED);
    // The base's helper knows two states only.
    const auto setState = [this](int id, int state)
    { SendDlgItemMessageA(id, BM_SETCHECK, static_cast<WPARAM>(state), 0); };
    for (const TriStateBox& box : kTriStateBoxes)
        setState(box.id, TriStateField(m_editedFilter, box));
    setState(kDigitalSignature, shown.provider);
    setState(kTwoFactor, shown.twoFactorState);

    // If no item carries the value, the combo keeps its selection.
    const auto selectByData = [this](int combo, int data)
    {
        const auto count = SendDlgItemMessageA(combo, CB_GETCOUNT, 0, 0);
        for (LRESULT i = 0; i < count; ++i)
            if (SendDlgItemMessageA(combo, CB_GETITEMDATA, static_cast<WPARAM>(i), 0) == data)
            {
                SendDlgItemMessageA(combo, CB_SETCURSEL, static_cast<WPARAM>(i), 0);
                return;
            }
    };
    // Type 0 means that nothing was chosen yet: the combo shows its first item, but the filter
    // keeps 0 until the box is ticked.
    if (shown.providerType == 0)
        SendDlgItemMessageA(kCryptoCombo, CB_SETCURSEL, 0, 0);
    if (shown.provider == korrin::CRITERION_TRUE)
        selectByData(kCryptoCombo, shown.providerType);
    EnableItem(kCryptoCombo, shown.provider == korrin::CRITERION_TRUE);
    if (shown.twoFactorType == 0)
        SendDlgItemMessageA(kTwoFactorCombo, CB_SETCURSEL, 0, 0);
    if (shown.twoFactorState == 1)
        selectByData(kTwoFactorCombo, shown.twoFactorType);
    EnableItem(kTwoFactorCombo, shown.twoFactorState == 1);

    const struct
    {
        int combo;
        int picker;
        const char* comparison;
        std::int64_t ticks;
    } dates[] = {{kEffectiveOp, kEffectiveDate, shown.comparison1, shown.time1},
                 {kExpirationOp, kExpirationDate, shown.comparison2, shown.time2}};
    for (const auto& date : dates)
    {
        // Stays -1 when no entry matches, and CB_SETCURSEL with -1 clears the selection. The
        // picker is enabled from index 1 on, as index 0 is the empty comparison.
        LRESULT found = -1;
        const auto count = SendDlgItemMessageA(date.combo, CB_GETCOUNT, 0, 0);
        for (LRESULT i = 0; i < count && found < 0; ++i)
        {
            char text[16] = {};
            // Below 16 because the buffer holds 15 characters and the closing zero.
            if (SendDlgItemMessageA(date.combo, CB_GETLBTEXTLEN, static_cast<WPARAM>(i), 0) < 16)
                SendDlgItemMessageA(date.combo, CB_GETLBTEXT, static_cast<WPARAM>(i), reinterpret_cast<LPARAM>(text));
            if (std::strncmp(text, date.comparison, UserFilterParams::COMPARISON_SIZE) == 0)
                found = i;
        }
        SendDlgItemMessageA(date.combo, CB_SETCURSEL, static_cast<WPARAM>(found), 0);
        EnableItem(date.picker, found > 0);
        SYSTEMTIME time = TicksToSystemTime(date.ticks);
        RaiseYear(time);
        SendDlgItemMessageA(date.picker, DTM_SETSYSTEMTIME, GDT_VALID, reinterpret_cast<LPARAM>(&time));
    }
    // 0 days means no criterion and shows as an empty box, not as "0".
    SetDlgItemTextA(kLastLoginDays, shown.lastLogonDays != 0 ? std::to_string(shown.lastLogonDays) : std::string());
    SetDlgItemTextA(kClientCode, shown.clientCode);
    CheckRadioButton(m_hWnd, kCodeExact, kCodeFirstLetters, shown.clientCodeMode == 1 ? kCodeExact : kCodeFirstLetters);
    SetDlgItemTextA(kTradeRoles, shown.tradeRoles);
    // SavePresets writes this name as the current one, so showing a preset also makes it the one a
    // later load starts from.
    m_currentPresetName = shown.presetName;
    m_showing = false;
}

// With null the empty name is selected and ShowFilter reads that entry. With a filter the list is
// only adjusted, and the filter is shown even if no preset has its name.
void CDlgUserFilters::SetInfo(const void* info)
{
    const auto* filter = static_cast<const UserFilterParams*>(info);
    SelectPreset(filter != nullptr ? filter->presetName : std::string());
    ShowFilter(filter);
}

// Null stands for no filter. Otherwise the pointer leads into the panel: it is good only while the
// panel lives, and what it points to changes with each edit.
const void* CDlgUserFilters::GetInfo()
{
    return m_editedFilter == kDefaultFilter ? nullptr : &m_editedFilter;
}

std::string CDlgUserFilters::FilterUpperStr()
{
    // Works on a copy, so the text the user typed keeps its letter case.
    std::string text = m_editedFilter.searchText;
    if (!text.empty())
        CharUpperBuffA(text.data(), static_cast<DWORD>(text.size()));
    return text;
}

bool CDlgUserFilters::IsFilterApplied() const
{
    return m_appliedFilter != kDefaultFilter;
}

// Clears the filter and, if there is a window, fills the panel anew. With the current name empty,
// OnInitDialog selects the entry with the empty name. Nothing is sent to the handler here; callers
// that need that do it themselves.
void CDlgUserFilters::ResetFilter()
{
    m_editedFilter = UserFilterParams{};
    // Without this the reopening would show the last preset again, and a
    // reset would filter as before.
    m_currentPresetName.clear();
    if (m_hWnd != nullptr)
    {
        m_resetting = true;
        OnInitDialog(0, 0);
        m_resetting = false;
    }
}

// With clear set, the reset filter goes to the handler directly and not through ApplyEditedFilter,
// so no response timer is started. The base class is called in both cases.
bool CDlgUserFilters::ApplyToCatalog(bool clear)
{
    if (clear)
    {
        ResetFilter();
        if (m_filterHandler)
            m_filterHandler(m_editedFilter);
        // Set after the reset, which ends by taking the shown preset as applied; plain defaults
        // make IsFilterApplied answer no.
        m_appliedFilter = UserFilterParams{};
    }
    return CDlgFilters::ApplyToCatalog(clear);
}

// The filter counts as applied as soon as it is handed over, without waiting for the answer. The
// timer needs a window, so a panel without one sends the filter but has no time limit.
void CDlgUserFilters::ApplyEditedFilter()
{
    if (m_filterHandler)
    {
        m_filterHandler(m_editedFilter);
        if (m_hWnd != nullptr)
            SetTimer(m_hWnd, kResponseTimer, kResponseTimeoutMs, nullptr);
    }
    m_appliedFilter = m_editedFilter;
}

// Stops the timer first, so an answer that came in time is not followed by the no-response
// message.
void CDlgUserFilters::OnFilterAnswered()
{
    if (m_hWnd != nullptr)
        KillTimer(m_hWnd, kResponseTimer);
    ApplyToCatalog(false);
}

// Reads the file into m_userPresets and makes its current preset the edited filter; with apply set
// it is sent as well. The old map entries are freed here, so callers with a window have to refill
// the list afterwards.
void CDlgUserFilters::LoadPresets(bool apply)
{
    PresetsFile file;
    const bool read = ReadPresetsFile(m_presetsPath, file);
    // Tested before the read result, because damage can come with either: whole presets from a cut
    // file are still used below, while a file of another kind gives none.
    if (file.damaged)
    {
        // Put aside before anything can save over it; the panels that read
        // the file after this one find it gone and say nothing more.
        const std::string aside = KeepDamagedPresetsFile(m_presetsPath);
        if (!aside.empty())
        {
            const std::string text =
                korrin::FormatText(korrin::Text(kTextDamagedPresets).c_str(), m_presetsPath.c_str(), aside.c_str());
            MessageBoxA(m_hWnd, text.c_str(), korrin::Text(kTextAttention).c_str(), MB_OK | MB_ICONWARNING);
        }
        else
        {
            // Not put aside, the file would be written over at the next
            // save: the presets of this run are not saved.
            m_presetsPath.clear();
        }
    }
    if (!read)
        return;
    m_userPresets = std::move(file.presets);
    m_currentPresetName = file.currentName;
    // An empty name means that no preset was in use last, so nothing is applied even when apply is
    // set.
    if (m_currentPresetName.empty())
        return;
    // The user's presets are searched before the built-in ones. A name found in neither leaves
    // m_editedFilter as it was.
    auto found = m_userPresets.find(m_currentPresetName);
    if (found != m_userPresets.end())
        m_editedFilter = found->second;
    else if ((found = m_builtInPresets.find(m_currentPresetName)) != m_builtInPresets.end())
        m_editedFilter = found->second;
    if (apply)
        ApplyEditedFilter();
}

void CDlgUserFilters::SavePresets()
{
    // A failure is not reported; the old file stays whole.
    WritePresetsFile(m_presetsPath, m_userPresets, m_currentPresetName);
}

// Runs in the panel that saved or deleted as well as in the others, and takes the presets from the
// file. Apply is false, so a change made in one panel does not send a filter from another.
void CDlgUserFilters::OnPresetsChanged(bool deleted, const char* name)
{
    // Both texts are taken before LoadPresets and ShowFilter, which can replace m_editedFilter.
    const std::string substringBefore = m_appliedFilter.searchText;
    const std::string editedBefore = m_editedFilter.searchText;
    LoadPresets(false);
    // After a delete there is no name to go to, so each panel keeps its own selection.
    RefillPresetList(deleted ? nullptr : name);
    ShowFilter(nullptr);
    EnableControls();
    if (substringBefore != editedBefore)
        SetListRefillTimer(FILTER_TIMER_MS);
}

void CDlgUserFilters::NotifyOtherPanels(bool deleted, const char* name)
{
    // A copy: a panel told may open or close others.
    const std::set<CDlgUserFilters*> panels = OpenPanels();
    // The set is asked again before panel->m_hWnd is read: a panel closed by an earlier call is
    // still in the copy, but its pointer no longer leads anywhere.
    for (CDlgUserFilters* panel : panels)
        if (panel != this && OpenPanels().count(panel) != 0 && panel->m_hWnd != nullptr)
            panel->OnPresetsChanged(deleted, name);
}

void CDlgUserFilters::EnableControls()
{
    CDlgFilters::EnableControls();
    if (m_hWnd == nullptr)
        return;
    const std::string selected = SelectedPresetText();
    const bool hasSelection = SendDlgItemMessageA(kPresetList, LB_GETCURSEL, 0, 0) != LB_ERR;
    // Built-in presets cannot be deleted; DeleteSelectedPreset would find no such entry among the
    // user's presets.
    EnableItem(kDelete, hasSelection && m_builtInPresets.count(selected) == 0);
    const bool connected = m_globalInfo != nullptr && m_globalInfo->Connected() != 0;
    EnableItem(kApply, connected);
    EnableItem(IDC_FILTER_CLEAR, connected);
}

// On connecting, the file's current preset is loaded and sent again. The list is refilled because
// LoadPresets replaced the map its items point into.
void CDlgUserFilters::OnConnectionEvent(int connected)
{
    CDlgFilters::OnConnectionEvent(connected);
    if (connected != 0 && m_hWnd != nullptr)
    {
        // Taken over first, so the typed text survives when no preset is found to replace the
        // edited filter.
        m_editedFilter.searchText = GetDlgItemTextA(IDC_FILTER_TEXT);
        LoadPresets(true);
        RefillPresetList(nullptr);
        SetInfo(GetInfo());
    }
    EnableControls();
}

// Handles the two boxes that have a combo beside them. Ticked with no kind chosen, the box takes
// the first item: with twoFactorType at 0 the combo goes to item 0 and that item's data becomes
// the type, so the filter matches what is shown. A kind chosen before is kept.
void CDlgUserFilters::OnSwitchWithCombo(int boxId)
{
    const bool signature = boxId == kDigitalSignature;
    const int combo = signature ? kCryptoCombo : kTwoFactorCombo;
    const int state = static_cast<int>(SendDlgItemMessageA(boxId, BM_GETCHECK, 0, 0));
    int& kind = signature ? m_editedFilter.providerType : m_editedFilter.twoFactorType;
    if (signature)
        m_editedFilter.provider = static_cast<std::uint8_t>(state);
    else
        m_editedFilter.twoFactorState = state;
    if (state == BST_CHECKED && kind == 0)
    {
        SendDlgItemMessageA(combo, CB_SETCURSEL, 0, 0);
        const auto data = SendDlgItemMessageA(combo, CB_GETITEMDATA, 0, 0);
        kind = data == CB_ERR ? 0 : static_cast<int>(data);
    }
    EnableItem(combo, state == BST_CHECKED);
}

void CDlgUserFilters::OnComparisonChanged(int comboId)
{
    const bool effective = comboId == kEffectiveOp;
    char* field = effective ? m_editedFilter.comparison1 : m_editedFilter.comparison2;
    const int picker = effective ? kEffectiveDate : kExpirationDate;
    const auto index = SendDlgItemMessageA(comboId, CB_GETCURSEL, 0, 0);
    char text[16] = {};
    if (index != CB_ERR && SendDlgItemMessageA(comboId, CB_GETLBTEXTLEN, static_cast<WPARAM>(index), 0) < 16)
        SendDlgItemMessageA(comboId, CB_GETLBTEXT, static_cast<WPARAM>(index), reinterpret_cast<LPARAM>(text));
    CopyComparison(field, text);
    // Covers both CB_ERR, which is -1, and the empty first entry.
    if (index <= 0)
    {
        EnableItem(picker, FALSE);
        return;
    }
    EnableItem(picker, TRUE);
    // The date already shown is taken now, because the picker sends no notice unless the user
    // changes it.
    ReadDate(picker);
}

void CDlgUserFilters::ReadDate(int pickerId)
{
    SYSTEMTIME time{};
    if (SendDlgItemMessageA(pickerId, DTM_GETSYSTEMTIME, 0, reinterpret_cast<LPARAM>(&time)) != GDT_VALID)
        return;
    // The raised date also goes back to the picker, so the control and the filter hold the same
    // day.
    if (time.wYear < 1900)
    {
        RaiseYear(time);
        SendDlgItemMessageA(pickerId, DTM_SETSYSTEMTIME, GDT_VALID, reinterpret_cast<LPARAM>(&time));
    }
    (pickerId == kEffectiveDate ? m_editedFilter.time1 : m_editedFilter.time2) = korrin::SystemTimeTicks(time);
}

void CDlgUserFilters::DeleteSelectedPreset()
{
    const auto index = SendDlgItemMessageA(kPresetList, LB_GETCURSEL, 0, 0);
    if (index == LB_ERR)
        return;
    const std::string name = SelectedPresetText();
    char question[1024] = {};
    std::snprintf(question, sizeof question, korrin::Text(kTextDeleteQuestion).c_str(), name.c_str());
    if (MessageBoxA(m_hWnd, question, korrin::Text(kTextDeleteCaption).c_str(), MB_YESNO | MB_ICONQUESTION) == IDNO)
        return;
    // Nothing was erased, as with a built-in name, so the list and the file stay as they are.
    if (m_userPresets.erase(name) == 0)
        return;
    // Has to follow the erase directly, since the deleted entry's item still points to freed
    // memory.
    RefillPresetList(nullptr);
    // Moves to the neighbour above: deleting entry 4 selects 3, and deleting entry 0 selects the
    // new entry 0.
    SendDlgItemMessageA(kPresetList, LB_SETCURSEL, static_cast<WPARAM>(index > 0 ? index - 1 : 0), 0);
    // Comes before the save because it sets m_currentPresetName, which would otherwise go into the
    // file as the name of the deleted preset.
    ShowFilter(nullptr);
    SavePresets();
    OnPresetsChanged(true, nullptr);
    NotifyOtherPanels(true, nullptr);
}

void CDlgUserFilters::SaveAs()
{
    if (SendDlgItemMessageA(kPresetList, LB_GETCURSEL, 0, 0) == LB_ERR)
        return;
    const std::string proposed = SelectedPresetText();
    CDlgEditFilterName dialog(m_globalInfo, proposed.c_str(), &m_builtInPresets, &m_userPresets);
    if (dialog.DoModal(m_hWnd) != IDOK)
        return;
    // The search text is read from the box now, since typing in it does not by itself update
    // m_editedFilter in OnCommand.
    m_editedFilter.searchText = GetDlgItemTextA(IDC_FILTER_TEXT);
    m_editedFilter.presetName = dialog.GetName();
    // A preset of the user's with the same name is replaced.
    m_userPresets[dialog.GetName()] = m_editedFilter;
    // Set before SavePresets, so the file names the new preset as the current one.
    m_currentPresetName = dialog.GetName();
    RefillPresetList(dialog.GetName().c_str());
    SavePresets();
    OnPresetsChanged(false, dialog.GetName().c_str());
    NotifyOtherPanels(false, dialog.GetName().c_str());
}

// Each branch brings the changed control into m_editedFilter. The base class then gets the command
// as well, and the buttons are brought up to date, except while ShowFilter or OnInitDialog is
// filling the controls.
int CDlgUserFilters::OnCommand(unsigned id, HWND control, unsigned code)
{
    if (m_showing)
        return 0;
    if (const TriStateBox* box = FindTriStateBox(id); box != nullptr && code == BN_CLICKED)
    {
        TriStateField(m_editedFilter, *box) =
            static_cast<std::uint8_t>(SendDlgItemMessageA(box->id, BM_GETCHECK, 0, 0));
    }
    else if ((id == kExactMatch || id == kAllColumns) && code == BN_CLICKED)
    {
        const std::uint8_t checked = IsDlgButtonChecked(static_cast<int>(id)) == BST_CHECKED ? 1 : 0;
        (id == kExactMatch ? m_editedFilter.searchFlag1 : m_editedFilter.searchFlag2) = checked;
    }
    else if ((id == kDigitalSignature || id == kTwoFactor) && code == BN_CLICKED)
        OnSwitchWithCombo(static_cast<int>(id));
    else if ((id == kCryptoCombo || id == kTwoFactorCombo) && code == CBN_SELCHANGE)
    {
        const auto index = SendDlgItemMessageA(static_cast<int>(id), CB_GETCURSEL, 0, 0);
        const auto data =
            index == CB_ERR ? 0
                            : SendDlgItemMessageA(static_cast<int>(id), CB_GETITEMDATA, static_cast<WPARAM>(index), 0);
        (id == kCryptoCombo ? m_editedFilter.providerType : m_editedFilter.twoFactorType) =
            data == CB_ERR ? 0 : static_cast<int>(data);
    }
    else if ((id == kEffectiveOp || id == kExpirationOp) && code == CBN_SELCHANGE)
        OnComparisonChanged(static_cast<int>(id));
    else if ((id == kCodeExact || id == kCodeFirstLetters) && code == BN_CLICKED)
        m_editedFilter.clientCodeMode = IsDlgButtonChecked(kCodeExact) == BST_CHECKED ? 1 : 0;
    else if (id == kClientCode && code == EN_CHANGE)
        m_editedFilter.clientCode = GetDlgItemTextA(kClientCode);
    else if (id == kTradeRoles && code == EN_CHANGE)
        m_editedFilter.tradeRoles = GetDlgItemTextA(kTradeRoles);
    else if (id == kLastLoginDays && code == EN_CHANGE && !m_clearingDays)
    {
        const std::string text = GetDlgItemTextA(kLastLoginDays);
        char* end = nullptr;
        const long days = std::strtol(text.c_str(), &end, 10);
        // Only a text that is a number to its end counts: "30" gives 30, while "3x" stops at the x
        // and gives 0.
        m_editedFilter.lastLogonDays = (!text.empty() && *end == '\0') ? static_cast<int>(days) : 0;
        if (m_editedFilter.lastLogonDays == 0 && !text.empty())
        {
            // Emptying the box sends EN_CHANGE again before SetDlgItemTextA returns; the flag
            // keeps that inner call out of this branch.
            m_clearingDays = true;
            SetDlgItemTextA(kLastLoginDays, "");
            m_clearingDays = false;
        }
    }
    else if (id == kPresetList && code == LBN_SELCHANGE)
        ShowFilter(nullptr);
    else if (id == kApply && code == BN_CLICKED)
    {
        m_editedFilter.searchText = GetDlgItemTextA(IDC_FILTER_TEXT);
        // An unchanged filter is neither sent nor saved. The save stores the presets and the
        // current name; edits enter a preset only through SaveAs.
        if (m_editedFilter != m_appliedFilter)
        {
            ApplyEditedFilter();
            SavePresets();
        }
    }
    else if (id == static_cast<unsigned>(IDC_FILTER_CLEAR) && code == BN_CLICKED)
    {
        SetInfo(nullptr);
        // Posted, not sent, so the table handles it after this click has been dealt with.
        if (m_catalog != nullptr && m_catalog->GetWndTable() != nullptr)
            PostMessageA(m_catalog->GetWndTable(), kFocusListMessage, 0, 0);
        SavePresets();
    }
    else if (id == kDelete && code == BN_CLICKED)
        DeleteSelectedPreset();
    else if (id == kSaveAs && code == BN_CLICKED)
        SaveAs();
    const int result = CDlgFilters::OnCommand(id, control, code);
    EnableControls();
    return result;
}

// Date changes in the two pickers end here; everything else goes to the base class.
int CDlgUserFilters::OnNotify(int id, NMHDR* header)
{
    if (header != nullptr && header->code == DTN_DATETIMECHANGE && (id == kEffectiveDate || id == kExpirationDate))
    {
        ReadDate(id);
        EnableControls();
        return 0;
    }
    return CDlgFilters::OnNotify(id, header);
}

// The response timer means that no answer came in time: the user is told, the filter is dropped,
// the catalog is unlocked and then filled without it.
int CDlgUserFilters::OnTimer(int id, TIMERPROC proc)
{
    if (static_cast<UINT_PTR>(id) != kResponseTimer)
        return CDlgFilters::OnTimer(id, proc);
    // Stopped before the message box, which keeps handling messages while it is open; a running
    // timer would bring up another box each time it fired.
    if (m_hWnd != nullptr)
        KillTimer(m_hWnd, kResponseTimer);
    char text[1024] = {};
    std::snprintf(text, sizeof text, korrin::Text(kTextNoResponse).c_str(),
                  static_cast<int>(kResponseTimeoutMs / 1000));
    MessageBoxA(m_hWnd, text, korrin::Text(kTextAttention).c_str(), MB_OK | MB_ICONWARNING);
    ResetFilter();
    if (m_catalog != nullptr)
        m_catalog->UnLockUI();
    ApplyToCatalog(false);
    return 0;
}

// Asks a short-lived panel without a window. The built-in presets are made first, as the saved
// name may be one of them, and apply is false, so nothing is sent. A damaged file is put aside and
// reported here just as in an open panel.
bool HasSavedUserFilter(ICatalogWindow* catalog, CGlobalInfo* globalInfo)
{
    CDlgUserFilters panel(catalog, globalInfo);
    panel.MakeBuiltInPresets();
    panel.LoadPresets(false);
    return panel.GetInfo() != nullptr;
}
