/*
 * Prints a packed payload as an indented tree in one of two ways. Without a record, DumpSection
 * and DumpEntry call each other down the unpacked storage and show the entries as they lie there,
 * by their packed types. With a record, the payload is loaded into a fresh instance, stored back
 * into a second storage, and read out by DumpFields and DumpField following the record's field
 * list. Both ways share Quoted for texts and Indent for depth, and write straight to the caller's
 * stream.
 */
#include "PayloadDump.h"

#include <cstdio>
#include <cstring>
#include <string>

namespace DLRecords
{

namespace
{

namespace sis = StorageNamed::InMemStorageSpace;
namespace fmt = sis::PayloadFormat;

// Values longer than this show their first bytes only.
constexpr std::size_t kMaxShownBytes = 32;

std::string Indent(int depth)
{
    return std::string(static_cast<std::size_t>(depth) * 2, ' ');
}

// Stops at the first NUL even if length goes on, so a terminator counted in the length is not
// printed. Quotes and backslashes get a backslash; control bytes and those from 0x7F up become
// \xHH, so a two-byte UTF-8 letter shows as two escapes, such as \xC3\xA9.
std::string Quoted(const unsigned char* bytes, std::size_t length)
{
    std::string text = "\"";
    for (std::size_t i = 0; i < length && bytes[i] != 0; ++i)
    {
        const unsigned char c = bytes[i];
        if (c == '"' || c == '\\')
        {
            text += '\\';
            text += static_cast<char>(c);
        }
        else if (c < 0x20 || c >= 0x7F)
        {
            char escaped[8];
            std::snprintf(escaped, sizeof escaped, "\\x%02X", c);
            text += escaped;
        }
        else
        {
            text += static_cast<char>(c);
        }
    }
    return text + "\"";
}

// Bytes are parted by single spaces, as in "01 FF". A value of 33 bytes shows 32 of them and "
// ...".
std::string Hex(const unsigned char* bytes, std::size_t length)
{
    std::string text;
    for (std::size_t i = 0; i < length && i < kMaxShownBytes; ++i)
    {
        // Exactly enough for a space, two digits and the NUL.
        char byte[4];
        std::snprintf(byte, sizeof byte, "%s%02X", i ? " " : "", bytes[i]);
        text += byte;
    }
    return length > kMaxShownBytes ? text + " ..." : text;
}

// The length printed is the full one, even where Hex cuts the value or Quoted stops early. Texts
// are not cut at kMaxShownBytes.
std::string Bytes(const CMemoryObjectEx& block, std::uint8_t kind)
{
    std::size_t length = 0;
    const unsigned char* bytes = block.get(&length);
    std::string text = std::to_string(length) + (length == 1 ? " byte" : " bytes");
    // An empty value returns before its pointer is used.
    if (length == 0)
    {
        return text;
    }
    return text + ": " + (kind == fmt::kKindText ? Quoted(bytes, length) : Hex(bytes, length));
}

// Declared ahead because sections and entries call each other.
void DumpSection(std::ostream& out, const sis::CSSection& section, int depth);

// Continues the line on which the caller has already written the name, and ends it. The type tag
// alone decides each static_cast, so a tag must match the entry's real class.
void DumpEntry(std::ostream& out, const sis::ISSectionEntry& entry, int depth)
{
    switch (entry.GetEntryType())
    {
    case fmt::kTypeSection:
        out << "section\n";
        DumpSection(out, static_cast<const sis::CSSection&>(entry), depth + 1);
        break;
    case fmt::kTypeValue:
    {
        const auto& value = static_cast<const sis::CSValue&>(entry);
        // The kind is cast to int because a byte-sized integer would be streamed as a character.
        out << "value kind " << int(value.kind) << ", " << Bytes(value.data, value.kind) << "\n";
        break;
    }
    case fmt::kTypeSectionsArray:
    {
        const auto& array = static_cast<const sis::CSSectionsArray&>(entry);
        out << "sections array, " << array.elements.size() << " elements\n";
        int i = 0;
        for (const sis::CSSection& element : array.elements)
        {
            out << Indent(depth + 1) << "[" << i++ << "] section\n";
            // Two levels down: the element's "[i]" heading sits at depth + 1 and its entries go
            // below that.
            DumpSection(out, element, depth + 2);
        }
        break;
    }
    case fmt::kTypeValuesArray:
    {
        const auto& array = static_cast<const sis::CSValuesArray&>(entry);
        out << "values array kind " << int(array.kind) << ", " << array.elements.size() << " elements\n";
        int i = 0;
        for (const CMemoryObjectEx& element : array.elements)
        {
            // The elements carry no kind of their own; the array's one kind decides for all of
            // them whether they print as text or hex.
            out << Indent(depth + 1) << "[" << i++ << "] " << Bytes(element, array.kind) << "\n";
        }
        break;
    }
    }
}

void DumpSection(std::ostream& out, const sis::CSSection& section, int depth)
{
    for (const auto& [name, entry] : section.entries)
    {
        out << Indent(depth) << name << ": ";
        DumpEntry(out, *entry, depth);
    }
}

// ---- a record's fields, decoded by their kinds

template <class T>
std::string Number(Storage& storage, HSSECTION section, const char* key)
{
    // Starts as zero, so a read that leaves it alone does not print an indeterminate value.
    T value{};
    CStorageSerialize::UnSerializeNative(value, &storage, section, key);
    if constexpr (std::is_same_v<T, double>)
    {
        char text[40];
        // Seventeen significant digits are enough to get the same double back, at the price of 0.1
        // showing as 0.10000000000000001.
        std::snprintf(text, sizeof text, "%.17g", value);
        return text;
    }
    else if constexpr (std::is_same_v<T, bool>)
    {
        return value ? "true" : "false";
    }
    else if constexpr (std::is_same_v<T, char>)
    {
        // Taken as unsigned so that byte 0xE9 gives 233 and not a negative number. 'B' prints as
        // "B" (66), and a zero char as "" (0), since Quoted stops at it.
        const auto byte = static_cast<unsigned char>(value);
        return Quoted(&byte, 1) + " (" + std::to_string(int(byte)) + ")";
    }
    else
    {
        return std::to_string(value);
    }
}

std::string Text(const std::string& text)
{
    return Quoted(reinterpret_cast<const unsigned char*>(text.data()), text.size());
}

// Declared ahead because a nested record leads from DumpField back to DumpFields.
void DumpFields(std::ostream& out, const RecordInfo& record, Storage& storage, HSSECTION section, int depth);

template <class T>
void DumpNumbers(std::ostream& out, Storage& storage, HSSECTION section, const char* key, int depth)
{
    std::vector<T> list;
    CStorageSerialize::UnSerializeSTL_Pod(list, &storage, section, key);
    for (std::size_t i = 0; i < list.size(); ++i)
    {
        char text[40];
        // The format follows T: doubles get %.17g and everything else %d, so besides double this
        // fits int only. Another element type needs a format of its own.
        std::snprintf(text, sizeof text, std::is_same_v<T, double> ? "%.17g" : "%d", list[i]);
        out << Indent(depth) << "[" << i << "] " << text << "\n";
    }
}

// The key and kind are written first without a line end. Single values finish that line, while
// lists and nested records end it and put their contents one level deeper.
void DumpField(std::ostream& out, const FieldInfo& field, Storage& storage, HSSECTION section, int depth)
{
    out << Indent(depth) << field.key << " (" << FieldKindName(field.kind);
    // Only some fields name an element type, and a null pointer must not reach the stream.
    if (field.element != nullptr)
    {
        out << " " << field.element;
    }
    out << ")";
    switch (field.kind)
    {
    case FieldKind::Text:
    {
        std::string text;
        CStorageSerialize::UnSerializeStlStringAnsi(text, &storage, section, field.key);
        out << ": " << Text(text) << "\n";
        return;
    }
    case FieldKind::Int:
        out << ": " << Number<int>(storage, section, field.key) << "\n";
        return;
    case FieldKind::Int64:
        out << ": " << Number<long long>(storage, section, field.key) << "\n";
        return;
    case FieldKind::Char:
        out << ": " << Number<char>(storage, section, field.key) << "\n";
        return;
    case FieldKind::Bool:
        out << ": " << Number<bool>(storage, section, field.key) << "\n";
        return;
    case FieldKind::Double:
        out << ": " << Number<double>(storage, section, field.key) << "\n";
        return;
    case FieldKind::TextList:
    {
        TextList list;
        CStorageSerialize::UnSerializeSTL_T(list, &storage, section, field.key);
        out << ", " << list.size() << " items\n";
        for (std::size_t i = 0; i < list.size(); ++i)
        {
            out << Indent(depth + 1) << "[" << i << "] " << Text(list[i]) << "\n";
        }
        return;
    }
    case FieldKind::IntList:
        out << "\n";
        DumpNumbers<int>(out, storage, section, field.key, depth + 1);
        return;
    case FieldKind::DoubleList:
        out << "\n";
        DumpNumbers<double>(out, storage, section, field.key, depth + 1);
        return;
    case FieldKind::RecordList:
    {
        out << "\n";
        // The name may match no record. Then only the field's heading is printed, as nothing says
        // how to read the elements.
        const RecordInfo* element = FindRecord(field.element);
        sis::CSSection* item = nullptr;
        auto* array = storage.GetFirstSection(field.key, &item, section);
        // The first element is already in hand, so the loop prints before it advances. With two
        // elements it prints [0], steps on, prints [1], and leaves when GetNextSection returns
        // false.
        for (int i = 0; array != nullptr && element != nullptr; ++i)
        {
            out << Indent(depth + 1) << "[" << i << "]\n";
            DumpFields(out, *element, storage, item, depth + 2);
            if (!storage.GetNextSection(array, &item))
            {
                break;
            }
        }
        return;
    }
    case FieldKind::Section:
    {
        out << "\n";
        const RecordInfo* element = FindRecord(field.element);
        HSSECTION nested = storage.OpenSection(field.key, section, false);
        // A section that did not open, or an unknown element record, leaves the heading standing
        // alone.
        if (nested != nullptr && element != nullptr)
        {
            DumpFields(out, *element, storage, nested, depth + 1);
        }
        return;
    }
    }
}

void DumpFields(std::ostream& out, const RecordInfo& record, Storage& storage, HSSECTION section, int depth)
{
    // Fields come in the order of the record's list, unlike the packed form, where PutSection
    // writes them sorted by name.
    for (const FieldInfo& field : record.fields)
    {
        DumpField(out, field, storage, section, depth);
    }
}

} // namespace

void DumpPayload(std::ostream& out, std::vector<unsigned char> payload, const RecordInfo* record)
{
    // The block is given the address of payload's own bytes, so payload must not be resized while
    // the block is in use. Being a by-value parameter, it outlives both block and storage.
    fake_mem_block block(payload.data(), payload.size());
    Storage storage;
    bool whole = false;
    const std::size_t used = storage.LoadFromSolidBuffer(&block, &whole);
    out << "payload: " << payload.size() << " bytes, ";
    // This test also guards the version byte below: a payload too short to have one must not be
    // indexed.
    if (used == 0)
    {
        out << "not a packed storage\n";
    }
    else
    {
        // The version is the last byte of the header, right behind the magic bytes. It is cast to
        // int to print as a number.
        out << "version " << int(payload[fmt::kHeaderSize - 1]) << ", " << used << " bytes read"
            << (whole ? "" : ", damaged or cut short") << "\n";
    }
    // The root is printed even after a load that stopped early, so whatever was unpacked up to
    // there can still be seen.
    if (record == nullptr)
    {
        out << "root\n";
        DumpSection(out, storage.Root(), 1);
        return;
    }
    // What the record's reader takes, shown through what the record holds
    // afterwards: its fields stored back under the manifest's keys.
    auto instance = record->make();
    Storage taken;
    // Loading must come before storing, or taken would hold only what a newly made record starts
    // with. Keys in the payload that the record does not know are not shown.
    instance->Map(storage, nullptr, false);
    instance->Map(taken, nullptr, true);
    out << record->name << "\n";
    DumpFields(out, *record, taken, nullptr, 1);
}

} // namespace DLRecords
