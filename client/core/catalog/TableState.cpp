// The table window's saved state: the list's filters, conditional
// formatting and sort fields in an MFC archive, part of the catalog's saved
// layout. Integers are 32-bit little-endian, texts carry no terminator.
// Version 100 had two value conditions per filter and no condition types.
#include "velcore/catalog/WndTable.h"

#include <afx.h>
#include <rowvane.h>

#include <algorithm>
#include <cstring>
#include <string>
#include <vector>

namespace
{
constexpr UINT kValueLength = ROWVANE_VALUE_SIZE;
constexpr UINT kFaceNameLimit = LF_FACESIZE - 1;
constexpr int kVersion100Conditions = 2;

// ----------------------------------------------------------- writing

// Every entry of one of the list's lists, asked for as the list answers:
// the count first, then the entries into a buffer that size.
template <typename Entry, typename Fetch>
std::vector<Entry> FetchAll(Fetch fetch)
{
    const int wanted = fetch(0, nullptr);
    std::vector<Entry> entries(wanted > 0 ? static_cast<std::size_t>(wanted) : 0u);
    const int got = entries.empty() ? 0 : fetch(wanted, entries.data());
    entries.resize(got > 0 ? std::min(static_cast<std::size_t>(got), entries.size()) : 0u);
    return entries;
}

// Gives back every handle of a list that the list's interface handed out,
// or that was made to hand to it.
template <typename Handle>
void FreeEach(const std::vector<Handle>& handles, BOOL (*free)(Handle))
{
    for (Handle handle : handles)
        free(handle);
}

// The list's calls for one kind of its entries (filters, conditional
// formatting) that every entry's head goes through: its type, its column
// and whether it is on.
template <typename Handle>
struct EntryCalls
{
    Handle (*create)(int type);
    int (*type)(Handle entry);
    int (*field)(Handle entry);
    BOOL (*enabled)(Handle entry);
    BOOL (*setField)(Handle entry, int column);
    BOOL (*setEnabled)(Handle entry, BOOL enabled);
};
constexpr EntryCalls<HLISTFILTER> kFilterCalls{CreateFilter,    GetFilterType,  GetFilterField,
                                               IsFilterEnabled, SetFilterField, SetFilterEnabled};
constexpr EntryCalls<HLISTFORMATTING> kFormattingCalls{CreateFormatting,    GetFormattingType,  GetFormattingField,
                                                       IsFormattingEnabled, SetFormattingField, SetFormattingEnabled};

// The font's fields in the order they are stored: the 32-bit ones, then
// the bytes; the face name follows them.
constexpr LONG LOGFONTA::*kFontWords[] = {&LOGFONTA::lfHeight, &LOGFONTA::lfWidth, &LOGFONTA::lfEscapement,
                                          &LOGFONTA::lfOrientation, &LOGFONTA::lfWeight};
constexpr BYTE LOGFONTA::*kFontBytes[] = {&LOGFONTA::lfItalic,  &LOGFONTA::lfUnderline,     &LOGFONTA::lfStrikeOut,
                                          &LOGFONTA::lfCharSet, &LOGFONTA::lfOutPrecision,  &LOGFONTA::lfClipPrecision,
                                          &LOGFONTA::lfQuality, &LOGFONTA::lfPitchAndFamily};

void WriteCount(CArchive& archive, std::size_t count)
{
    archive << static_cast<UINT>(count);
}

void WriteCondition(CArchive& archive, HLISTCONDITION condition)
{
    const int type = GetConditionType(condition);
    archive << static_cast<UINT>(type);
    archive << static_cast<UINT>(GetConditionCompare(condition));
    if (type == ROWVANE_CONDITION_VALUE)
    {
        // The list's whole value buffer, zero-filled past the text.
        char value[kValueLength] = {};
        GetConditionValue(condition, value, sizeof(value));
        archive << kValueLength;
        archive.Write(value, kValueLength);
    }
    else
        archive << static_cast<UINT>(GetConditionSource(condition));
}

void WriteSettings(CArchive& archive, HLISTFORMATSETTINGS settings)
{
    archive << static_cast<UINT>(GetFormattingBackColor(settings));
    archive << static_cast<UINT>(GetFormattingForeColor(settings));
    archive << static_cast<UINT>(GetFormattingSelBackColor(settings));
    archive << static_cast<UINT>(GetFormattingSelForeColor(settings));
    LOGFONTA font{};
    if (!GetFormattingFont(settings, &font))
        font = LOGFONTA{};
    for (LONG LOGFONTA::*word : kFontWords)
        archive << static_cast<UINT>(font.*word);
    for (BYTE LOGFONTA::*byte : kFontBytes)
        archive << font.*byte;
    const UINT faceLength = static_cast<UINT>(strnlen(font.lfFaceName, kFaceNameLimit));
    archive << faceLength;
    archive.Write(font.lfFaceName, faceLength);
    archive << static_cast<BYTE>(IsFormattingAppliedToRow(settings) ? 1 : 0);
}

template <typename Handle>
void WriteHead(CArchive& archive, Handle entry, const EntryCalls<Handle>& calls)
{
    archive << static_cast<UINT>(calls.type(entry)) << static_cast<UINT>(calls.field(entry))
            << static_cast<UINT>(calls.enabled(entry) ? 1 : 0);
}

void WriteFilters(CArchive& archive, HWND list)
{
    const std::vector<HLISTFILTER> filters =
        FetchAll<HLISTFILTER>([list](int size, HLISTFILTER* out) { return ListGetFiltersEx2(list, size, out); });
    WriteCount(archive, filters.size());
    for (HLISTFILTER filter : filters)
    {
        WriteHead(archive, filter, kFilterCalls);
        archive << static_cast<UINT>(IsFilterUseOrLogic(filter) ? 1 : 0);
        const std::vector<HLISTCONDITION> conditions = FetchAll<HLISTCONDITION>(
            [filter](int size, HLISTCONDITION* out) { return FilterGetConditions(filter, size, out); });
        WriteCount(archive, conditions.size());
        for (HLISTCONDITION condition : conditions)
            WriteCondition(archive, condition);
        FreeEach(conditions, FreeCondition);
    }
    FreeEach(filters, FreeFilter);
}

void WriteFormatting(CArchive& archive, HWND list)
{
    const std::vector<HLISTFORMATTING> entries = FetchAll<HLISTFORMATTING>(
        [list](int size, HLISTFORMATTING* out) { return ListGetFormattingEx2(list, size, out); });
    WriteCount(archive, entries.size());
    for (HLISTFORMATTING entry : entries)
    {
        WriteHead(archive, entry, kFormattingCalls);
        const int pairs = FormattingGetConditions(entry, 0, nullptr, nullptr);
        const std::size_t size = pairs > 0 ? static_cast<std::size_t>(pairs) : 0u;
        std::vector<HLISTCONDITION> conditions(size);
        std::vector<HLISTFORMATSETTINGS> settings(size);
        const int got = size == 0 ? 0 : FormattingGetConditions(entry, pairs, conditions.data(), settings.data());
        const std::size_t written = got > 0 ? std::min(static_cast<std::size_t>(got), size) : 0u;
        WriteCount(archive, written);
        for (std::size_t c = 0; c < written; ++c)
        {
            WriteCondition(archive, conditions[c]);
            WriteSettings(archive, settings[c]);
        }
        FreeEach(conditions, FreeCondition);
        FreeEach(settings, FreeFormatSettings);
    }
    FreeEach(entries, FreeFormatting);
}

void WriteSortFields(CArchive& archive, HWND list)
{
    const std::vector<SORTFIELD> fields =
        FetchAll<SORTFIELD>([list](int size, SORTFIELD* out) { return ListGetSortFields(list, size, out); });
    WriteCount(archive, fields.size());
    for (const SORTFIELD& field : fields)
        archive << static_cast<UINT>(field.column) << static_cast<UINT>(field.direction);
}

// ----------------------------------------------------------- reading
// The whole state is read into these records first, so that a damaged
// archive applies nothing.

struct ConditionRecord
{
    int type = ROWVANE_CONDITION_VALUE;
    int compare = 0;
    char value[kValueLength + 1] = {};
    int source = -1;
};

// What every entry stores first.
struct EntryHead
{
    int type = 0;
    int field = 0;
    int enabled = 0;
};

struct FilterRecord : EntryHead
{
    int orLogic = 0;
    std::vector<ConditionRecord> conditions;
};

struct SettingsRecord
{
    COLORREF back = 0;
    COLORREF fore = 0;
    COLORREF selBack = 0;
    COLORREF selFore = 0;
    LOGFONTA font{};
    BYTE wholeRow = 0;
};

struct FormattingRecord : EntryHead
{
    std::vector<std::pair<ConditionRecord, SettingsRecord>> conditions;
};

struct TableState
{
    std::vector<FilterRecord> filters;
    std::vector<FormattingRecord> formatting;
    std::vector<SORTFIELD> sortFields;
};

// What the archive holds is not a table state of ours.
struct DamagedState
{
};

int ReadInt(CArchive& archive)
{
    UINT value = 0;
    archive >> value;
    return static_cast<int>(value);
}

// A list of records: its count, given or read, then each record as readOne
// reads it.
template <typename ReadOne>
auto ReadRecords(UINT count, ReadOne readOne)
{
    std::vector<decltype(readOne())> records;
    for (UINT i = 0; i < count; ++i)
        records.push_back(readOne());
    return records;
}

UINT ReadCount(CArchive& archive)
{
    UINT count = 0;
    archive >> count;
    return count;
}

BYTE ReadByte(CArchive& archive)
{
    BYTE value = 0;
    archive >> value;
    return value;
}

// A text of at most limit bytes, its length first, into a buffer of one
// byte more, terminated.
void ReadText(CArchive& archive, char* text, UINT limit)
{
    UINT length = 0;
    archive >> length;
    if (length > limit)
        throw DamagedState{};
    archive.EnsureRead(text, length);
    text[length] = '\0';
}

void ReadHead(CArchive& archive, EntryHead& head)
{
    head.type = ReadInt(archive);
    head.field = ReadInt(archive);
    head.enabled = ReadInt(archive);
}

ConditionRecord ReadCondition(CArchive& archive, unsigned version)
{
    ConditionRecord condition;
    if (version != TABLE_STATE_VERSION_100)
        condition.type = ReadInt(archive);
    condition.compare = ReadInt(archive);
    switch (condition.type)
    {
    case ROWVANE_CONDITION_VALUE:
        ReadText(archive, condition.value, kValueLength);
        break;
    case ROWVANE_CONDITION_COLUMN_TEXT:
    case ROWVANE_CONDITION_COLUMN_NUMBER:
        condition.source = ReadInt(archive);
        break;
    default:
        // Nothing tells how long an unknown condition is.
        throw DamagedState{};
    }
    return condition;
}

SettingsRecord ReadSettings(CArchive& archive)
{
    SettingsRecord settings;
    settings.back = static_cast<COLORREF>(ReadInt(archive));
    settings.fore = static_cast<COLORREF>(ReadInt(archive));
    settings.selBack = static_cast<COLORREF>(ReadInt(archive));
    settings.selFore = static_cast<COLORREF>(ReadInt(archive));
    LOGFONTA& font = settings.font;
    for (LONG LOGFONTA::*word : kFontWords)
        font.*word = ReadInt(archive);
    for (BYTE LOGFONTA::*byte : kFontBytes)
        font.*byte = ReadByte(archive);
    ReadText(archive, font.lfFaceName, kFaceNameLimit);
    settings.wholeRow = ReadByte(archive);
    return settings;
}

FilterRecord ReadFilter(CArchive& archive, unsigned version)
{
    FilterRecord filter;
    ReadHead(archive, filter);
    filter.orLogic = ReadInt(archive);
    const UINT conditions =
        version == TABLE_STATE_VERSION_100 ? static_cast<UINT>(kVersion100Conditions) : ReadCount(archive);
    filter.conditions = ReadRecords(conditions, [&] { return ReadCondition(archive, version); });
    return filter;
}

FormattingRecord ReadFormatting(CArchive& archive, unsigned version)
{
    FormattingRecord entry;
    ReadHead(archive, entry);
    entry.conditions = ReadRecords(ReadCount(archive),
                                   [&]
                                   {
                                       ConditionRecord condition = ReadCondition(archive, version);
                                       return std::make_pair(condition, ReadSettings(archive));
                                   });
    return entry;
}

SORTFIELD ReadSortField(CArchive& archive)
{
    SORTFIELD field{};
    field.column = ReadInt(archive);
    field.direction = ReadInt(archive);
    return field;
}

TableState ReadState(CArchive& archive, unsigned version)
{
    TableState state;
    state.filters = ReadRecords(ReadCount(archive), [&] { return ReadFilter(archive, version); });
    state.formatting = ReadRecords(ReadCount(archive), [&] { return ReadFormatting(archive, version); });
    state.sortFields = ReadRecords(ReadCount(archive), [&] { return ReadSortField(archive); });
    return state;
}

// ----------------------------------------------------------- applying

HLISTCONDITION MakeCondition(const ConditionRecord& record)
{
    if (record.type == ROWVANE_CONDITION_VALUE)
        return CreateCondition(record.type, record.compare, record.value, -1);
    return CreateCondition(record.type, record.compare, "", record.source);
}

bool IsEmptyFont(const LOGFONTA& font)
{
    static const LOGFONTA empty{};
    return std::memcmp(&font, &empty, sizeof(font)) == 0;
}

HLISTFORMATSETTINGS MakeSettings(const SettingsRecord& record)
{
    HLISTFORMATSETTINGS settings = CreateFormatSettings(nullptr);
    if (settings == nullptr)
        return nullptr;
    SetFormattingBackColor(settings, record.back);
    SetFormattingForeColor(settings, record.fore);
    SetFormattingSelBackColor(settings, record.selBack);
    SetFormattingSelForeColor(settings, record.selFore);
    // Settings without a font were written as an all-zero one.
    SetFormattingFont(settings, IsEmptyFont(record.font) ? nullptr : &record.font);
    FormattingApplyToRow(settings, record.wholeRow != 0);
    return settings;
}

// A new entry of the list's with the record's head; null when the list
// could not make one.
template <typename Handle>
Handle MakeEntry(const EntryHead& head, const EntryCalls<Handle>& calls)
{
    Handle entry = calls.create(head.type);
    if (entry == nullptr)
        return nullptr;
    calls.setField(entry, head.field);
    calls.setEnabled(entry, head.enabled != 0);
    return entry;
}

HLISTFILTER MakeFilter(const FilterRecord& record)
{
    HLISTFILTER filter = MakeEntry(record, kFilterCalls);
    if (filter == nullptr)
        return nullptr;
    FilterUseOrLogic(filter, record.orLogic != 0);
    std::vector<HLISTCONDITION> conditions;
    for (const ConditionRecord& condition : record.conditions)
        if (HLISTCONDITION made = MakeCondition(condition))
            conditions.push_back(made);
    FilterSetConditions(filter, conditions.data(), static_cast<int>(conditions.size()));
    FreeEach(conditions, FreeCondition);
    return filter;
}

HLISTFORMATTING MakeFormatting(const FormattingRecord& record)
{
    HLISTFORMATTING entry = MakeEntry(record, kFormattingCalls);
    if (entry == nullptr)
        return nullptr;
    std::vector<HLISTCONDITION> conditions;
    std::vector<HLISTFORMATSETTINGS> settings;
    for (const auto& [conditionRecord, settingsRecord] : record.conditions)
    {
        HLISTCONDITION condition = MakeCondition(conditionRecord);
        if (condition == nullptr)
            continue; // dropped with its settings
        HLISTFORMATSETTINGS made = MakeSettings(settingsRecord);
        if (made == nullptr)
        {
            FreeCondition(condition);
            continue;
        }
        conditions.push_back(condition);
        settings.push_back(made);
    }
    FormattingSetConditions(entry, conditions.data(), settings.data(), static_cast<int>(conditions.size()));
    FreeEach(conditions, FreeCondition);
    FreeEach(settings, FreeFormatSettings);
    return entry;
}

// Hands the list one of its lists, each entry made from its record (an entry
// the list cannot make is left out), and gives the entries back after.
template <typename Record, typename Handle>
void ApplyAll(HWND list, const std::vector<Record>& records, Handle (*make)(const Record&),
              BOOL (*set)(HWND, int, const Handle*), BOOL (*free)(Handle))
{
    std::vector<Handle> handles;
    for (const Record& record : records)
        if (Handle made = make(record))
            handles.push_back(made);
    set(list, static_cast<int>(handles.size()), handles.empty() ? nullptr : handles.data());
    FreeEach(handles, free);
}
} // namespace

void CWndTable::GetTableData(CArchive& archive)
{
    if (!archive.IsStoring())
        return;
    WriteFilters(archive, m_list);
    WriteFormatting(archive, m_list);
    WriteSortFields(archive, m_list);
}

bool CWndTable::Restore(CArchive& archive, unsigned version)
{
    if (!archive.IsLoading())
        return false;
    TableState state;
    try
    {
        state = ReadState(archive, version);
    }
    catch (const DamagedState&)
    {
        return false;
    }
    catch (CArchiveException* error)
    {
        // A short archive: the saved state was cut.
        error->Delete();
        return false;
    }
    ApplyAll(m_list, state.filters, MakeFilter, ListSetFiltersEx2, FreeFilter);
    ApplyAll(m_list, state.formatting, MakeFormatting, ListSetFormattingEx2, FreeFormatting);
    ListSetSortFields(m_list, static_cast<int>(state.sortFields.size()),
                      state.sortFields.empty() ? nullptr : state.sortFields.data());
    return true;
}
