#include "kit/TableSettingsStore.h"

#include <afxwinappex.h>

#include <algorithm>
#include <cstdio>
#include <cstring>

namespace TableSettingsStore
{
namespace
{
constexpr int32_t kMarker = 101;
// Formatting entries always carry three condition groups.
constexpr int32_t kGroups = 3;
// What a text of the list's records can hold without its terminator.
constexpr std::size_t kValueChars = ROWVANE_VALUE_SIZE - 1;
constexpr std::size_t kFaceChars = LF_FACESIZE - 1;
// The settings live in the program's section "MIVO", where the lists'
// layouts have always been kept; then the key's name and its three values.
constexpr const char* kSection = "MIVO";
constexpr const char* kSettingsTable = "%sTableSettings";
constexpr const char* kSettingsTableData = "%s\\TableSettingsData_%d_%s";
constexpr const char* kValueKind = "PluginType";
constexpr const char* kValueSize = "szData";
constexpr const char* kValueData = "Data";

// The archive order: integers 32-bit little-endian, bytes as they are, texts
// as a length and their characters without terminator.
class Writer
{
public:
    void Int(int32_t value)
    {
        const uint32_t bits = static_cast<uint32_t>(value);
        for (int shift = 0; shift < 32; shift += 8)
            m_bytes.push_back(static_cast<uint8_t>(bits >> shift));
    }
    void Byte(uint8_t value) { m_bytes.push_back(value); }
    // A field's text stops at its terminator or at the field's end.
    void Text(const char* text, std::size_t field)
    {
        const std::size_t length = strnlen(text, field);
        Int(static_cast<int32_t>(length));
        m_bytes.insert(m_bytes.end(), text, text + length);
    }
    void Text(const std::string& text)
    {
        Int(static_cast<int32_t>(text.size()));
        m_bytes.insert(m_bytes.end(), text.begin(), text.end());
    }
    std::vector<uint8_t> Take() { return std::move(m_bytes); }

private:
    std::vector<uint8_t> m_bytes;
};

// Reads what Writer wrote; every read that would run past the end fails and
// leaves the reader failed, so a caller checks once at the end.
class Reader
{
public:
    Reader(const uint8_t* data, std::size_t size) : m_data(data), m_size(size) {}

    int32_t Int()
    {
        if (!Have(4))
            return 0;
        uint32_t bits = 0;
        for (int i = 0; i < 4; ++i)
            bits |= static_cast<uint32_t>(m_data[m_at + i]) << (8 * i);
        m_at += 4;
        return static_cast<int32_t>(bits);
    }
    uint8_t Byte()
    {
        if (!Have(1))
            return 0;
        return m_data[m_at++];
    }
    // Into a zero-filled field of field bytes; a text that leaves no room for
    // the terminator fails.
    void Text(char* out, std::size_t field)
    {
        std::memset(out, 0, field);
        const int32_t length = Int();
        if (!m_ok || length < 0 || static_cast<std::size_t>(length) >= field || !Have(length))
        {
            m_ok = false;
            return;
        }
        std::memcpy(out, m_data + m_at, static_cast<std::size_t>(length));
        m_at += static_cast<std::size_t>(length);
    }
    std::string Text()
    {
        const int32_t length = Int();
        if (!m_ok || length < 0 || !Have(length))
        {
            m_ok = false;
            return std::string();
        }
        std::string text(reinterpret_cast<const char*>(m_data + m_at), static_cast<std::size_t>(length));
        m_at += static_cast<std::size_t>(length);
        return text;
    }
    // A count of records of at least recordBytes each: one that the bytes
    // left cannot hold fails before anything is allocated for it.
    std::size_t Count(std::size_t recordBytes)
    {
        const int32_t count = Int();
        if (!m_ok || count < 0 || static_cast<std::size_t>(count) > (m_size - m_at) / recordBytes)
        {
            m_ok = false;
            return 0;
        }
        return static_cast<std::size_t>(count);
    }
    bool Ok() const { return m_ok; }
    bool AtEnd() const { return m_at == m_size; }

private:
    bool Have(std::size_t bytes)
    {
        if (m_ok && m_size - m_at >= bytes)
            return true;
        m_ok = false;
        return false;
    }
    bool Have(int32_t bytes) { return Have(static_cast<std::size_t>(bytes)); }

    const uint8_t* m_data;
    std::size_t m_size;
    std::size_t m_at = 0;
    bool m_ok = true;
};

// Smallest stored sizes, to refuse counts the blob cannot hold.
constexpr std::size_t kFilterBytes = 4 * 6 + 4 * 2;
constexpr std::size_t kGroupBytes = 4 + 4 + 4 * 4 + 4 * 5 + 8 + 4 + 1;
constexpr std::size_t kFormattingBytes = 4 * 4;
constexpr std::size_t kSortBytes = 8;

void WriteSettings(Writer& out, const ROWVANE_FORMATSETTINGS& settings)
{
    out.Int(static_cast<int32_t>(settings.backColor));
    out.Int(static_cast<int32_t>(settings.foreColor));
    out.Int(static_cast<int32_t>(settings.selBackColor));
    out.Int(static_cast<int32_t>(settings.selForeColor));
    const LOGFONTA& font = settings.font;
    out.Int(font.lfHeight);
    out.Int(font.lfWidth);
    out.Int(font.lfEscapement);
    out.Int(font.lfOrientation);
    out.Int(font.lfWeight);
    for (BYTE b : {font.lfItalic, font.lfUnderline, font.lfStrikeOut, font.lfCharSet, font.lfOutPrecision,
                   font.lfClipPrecision, font.lfQuality, font.lfPitchAndFamily})
        out.Byte(b);
    out.Text(font.lfFaceName, kFaceChars);
    out.Byte(settings.applyToRow != 0 ? 1 : 0);
}

void ReadSettings(Reader& in, ROWVANE_FORMATSETTINGS& settings)
{
    settings.backColor = static_cast<COLORREF>(in.Int());
    settings.foreColor = static_cast<COLORREF>(in.Int());
    settings.selBackColor = static_cast<COLORREF>(in.Int());
    settings.selForeColor = static_cast<COLORREF>(in.Int());
    LOGFONTA& font = settings.font;
    font.lfHeight = in.Int();
    font.lfWidth = in.Int();
    font.lfEscapement = in.Int();
    font.lfOrientation = in.Int();
    font.lfWeight = in.Int();
    for (BYTE* b : {&font.lfItalic, &font.lfUnderline, &font.lfStrikeOut, &font.lfCharSet, &font.lfOutPrecision,
                    &font.lfClipPrecision, &font.lfQuality, &font.lfPitchAndFamily})
        *b = in.Byte();
    in.Text(font.lfFaceName, sizeof(font.lfFaceName));
    settings.applyToRow = in.Byte();
}

std::string SectionPath()
{
    // The client program's application object supplies the section path;
    // any other application keeps the same layout under its own names.
    CWinApp* app = AfxGetApp();
    if (auto* appEx = dynamic_cast<CWinAppEx*>(app))
        return static_cast<LPCSTR>(appEx->GetRegSectionPath(kSection));
    std::string path = static_cast<LPCSTR>(AFXGetRegPath("Workspace"));
    return path + kSection + "\\";
}
} // namespace

std::vector<uint8_t> Pack(const Settings& settings)
{
    Writer out;
    out.Int(kMarker);
    out.Text(settings.name);
    out.Int(static_cast<int32_t>(settings.filters.size()));
    for (const ROWVANE_FILTER& filter : settings.filters)
    {
        out.Int(filter.type);
        out.Int(filter.field);
        out.Int(filter.enabled);
        out.Int(filter.useOrLogic);
        out.Int(filter.compare1);
        out.Text(filter.value1, kValueChars);
        out.Int(filter.compare2);
        out.Text(filter.value2, kValueChars);
    }
    out.Int(static_cast<int32_t>(settings.formatting.size()));
    for (const ROWVANE_FORMATTING& entry : settings.formatting)
    {
        out.Int(entry.type);
        out.Int(entry.field);
        out.Int(entry.enabled);
        out.Int(kGroups);
        for (const ROWVANE_FORMATCONDITION& group : entry.conditions)
        {
            out.Int(group.compare);
            out.Text(group.value, kValueChars);
            WriteSettings(out, group.settings);
        }
    }
    out.Int(static_cast<int32_t>(settings.sortFields.size()));
    for (const SORTFIELD& field : settings.sortFields)
    {
        out.Int(field.column);
        out.Int(field.direction);
    }
    return out.Take();
}

bool Unpack(const uint8_t* data, std::size_t size, Settings& out)
{
    if (data == nullptr && size != 0)
        return false;
    Reader in(data, size);
    Settings read;
    in.Int(); // the marker: any value is taken
    read.name = in.Text();

    read.filters.resize(in.Count(kFilterBytes));
    for (ROWVANE_FILTER& filter : read.filters)
    {
        filter.type = in.Int();
        filter.field = in.Int();
        filter.enabled = in.Int();
        filter.useOrLogic = in.Int();
        filter.compare1 = in.Int();
        in.Text(filter.value1, sizeof(filter.value1));
        filter.compare2 = in.Int();
        in.Text(filter.value2, sizeof(filter.value2));
    }

    read.formatting.resize(in.Count(kFormattingBytes));
    for (ROWVANE_FORMATTING& entry : read.formatting)
    {
        entry = ROWVANE_FORMATTING{};
        entry.type = in.Int();
        entry.field = in.Int();
        entry.enabled = in.Int();
        // An entry has room for three groups; more would not fit its record.
        const std::size_t groups = in.Count(kGroupBytes);
        if (groups > static_cast<std::size_t>(kGroups))
            return false;
        for (std::size_t i = 0; i < groups; ++i)
        {
            ROWVANE_FORMATCONDITION& group = entry.conditions[i];
            group.compare = in.Int();
            in.Text(group.value, sizeof(group.value));
            ReadSettings(in, group.settings);
        }
        if (!in.Ok())
            return false;
    }

    read.sortFields.resize(in.Count(kSortBytes));
    for (SORTFIELD& field : read.sortFields)
    {
        field.column = in.Int();
        field.direction = in.Int();
    }
    if (!in.Ok() || !in.AtEnd())
        return false;
    out = std::move(read);
    return true;
}

std::vector<uint8_t> Serialize(const std::string& name, HWND list)
{
    Settings settings;
    settings.name = name;
    // Each list is asked for its count first, then for the records.
    const int filters = ListGetFilters(list, 0, nullptr);
    if (filters > 0)
    {
        settings.filters.resize(static_cast<std::size_t>(filters));
        const int got = ListGetFilters(list, filters, settings.filters.data());
        settings.filters.resize(got > 0 ? static_cast<std::size_t>(got) : 0);
    }
    const int formatting = ListGetFormatting(list, 0, nullptr);
    if (formatting > 0)
    {
        settings.formatting.resize(static_cast<std::size_t>(formatting));
        const int got = ListGetFormatting(list, formatting, settings.formatting.data());
        settings.formatting.resize(got > 0 ? static_cast<std::size_t>(got) : 0);
    }
    const int sortFields = ListGetSortFields(list, 0, nullptr);
    if (sortFields > 0)
    {
        settings.sortFields.resize(static_cast<std::size_t>(sortFields));
        const int got = ListGetSortFields(list, sortFields, settings.sortFields.data());
        settings.sortFields.resize(got > 0 ? static_cast<std::size_t>(got) : 0);
    }
    return Pack(settings);
}

bool Deserialize(const uint8_t* data, std::size_t size, HWND list)
{
    Settings settings;
    if (!Unpack(data, size, settings))
        return false;
    ListSetFilters(list, static_cast<int>(settings.filters.size()), settings.filters.data());
    ListSetFormatting(list, static_cast<int>(settings.formatting.size()), settings.formatting.data());
    ListSetSortFields(list, static_cast<int>(settings.sortFields.size()), settings.sortFields.data());
    return true;
}

std::string KeyPath(int kind, const std::string& listKey)
{
    char section[1024];
    std::snprintf(section, sizeof(section), kSettingsTable, SectionPath().c_str());
    char key[2048];
    std::snprintf(key, sizeof(key), kSettingsTableData, section, kind, listKey.c_str());
    return key;
}

void Save(int kind, const std::string& name, const std::string& listKey, HWND list)
{
    const std::vector<uint8_t> blob = Serialize(name, list);
    CSettingsStoreSP holder;
    CSettingsStore& store = holder.Create(FALSE, FALSE);
    if (!store.CreateKey(KeyPath(kind, listKey).c_str()))
        return;
    store.Write(kValueKind, kind);
    store.Write(kValueSize, static_cast<int>(blob.size()));
    if (!blob.empty())
        store.Write(kValueData, blob.data(), static_cast<UINT>(blob.size()));
}

bool Load(int kind, const std::string& name, const std::string& listKey, HWND list)
{
    (void)name;
    CSettingsStoreSP holder;
    CSettingsStore& store = holder.Create(FALSE, TRUE);
    if (!store.Open(KeyPath(kind, listKey).c_str()))
        return false;
    int storedKind = 0;
    int size = 0;
    store.Read(kValueKind, storedKind);
    if (!store.Read(kValueSize, size) || size <= 0)
        return false;
    BYTE* bytes = nullptr;
    UINT length = 0;
    if (!store.Read(kValueData, &bytes, &length) || bytes == nullptr)
        return false;
    // The blob is what was read, never more than its recorded length.
    const std::size_t used = std::min<std::size_t>(length, static_cast<std::size_t>(size));
    const bool applied = Deserialize(bytes, used, list);
    delete[] bytes;
    return applied;
}
} // namespace TableSettingsStore
