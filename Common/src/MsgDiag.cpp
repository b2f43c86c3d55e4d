/*
 * Keeps typed message parameters in a record, prints them by their stored type, and maps message
 * kinds and severities to elements, names and filter bits. A record's first two parameters sit
 * inside it and later ones in a linked list, numbered from zero across both. Adding goes through
 * NextSlot, which picks and counts the place; reading goes through FindSlot, which undoes that
 * numbering. Long texts live in heap blocks owned by their slot, so copying duplicates them,
 * moving hands them over and Clear releases them. The name tables are shared, built on first use
 * and read-only afterwards.
 */
#include "MsgDiag.h"

#include "kerbo/Assert.h"

#include <cstring>
#include <map>
#include <new>
#include <ostream>

namespace
{

// Wipes a slot without releasing anything. It is meant for slots that are uninitialised, already
// freed, or whose heap block now belongs to another slot; FreeSlot is the one that deletes.
void ClearSlot(MsgParamSlot& slot)
{
    std::memset(slot.value, 0, sizeof slot.value);
    slot.type = mptNone;
    slot.onHeap = false;
}

// Meaningful only while onHeap is set. The address is copied out bytewise because value is raw
// storage, not a pointer object.
char* HeapText(const MsgParamSlot& slot)
{
    char* text = nullptr;
    std::memcpy(&text, slot.value, sizeof text);
    return text;
}

void FreeSlot(MsgParamSlot& slot)
{
    if (slot.onHeap)
        delete[] HeapText(slot);
    ClearSlot(slot);
}

// Overwrites the slot without freeing it, so the target must not own a heap block.
void StoreText(MsgParamSlot& slot, const char* text, std::size_t length)
{
    ClearSlot(slot);
    slot.type = mptText;
    // Strictly less, so that a zero byte remains after the text: a 16-byte value would hold up to
    // 15 characters inline.
    if (length < sizeof slot.value)
    {
        // A null text arrives here with length 0, and memcpy must not be given a null pointer.
        if (length > 0)
            std::memcpy(slot.value, text, length);
        return;
    }
    // The parentheses zero the block, which supplies the terminator in the extra last byte.
    char* block = new char[length + 1]();
    std::memcpy(block, text, length);
    // The value bytes hold the block's address and the text's length, so a
    // copy keeps texts with embedded zero bytes whole.
    std::memcpy(slot.value, &block, sizeof block);
    std::memcpy(slot.value + sizeof block, &length, sizeof length);
    // Set last: if new throws, the slot is not marked as owning a block, and FreeSlot will not
    // delete a bad address.
    slot.onHeap = true;
}

// A heap text gets a block of its own, since sharing the address would make both slots delete it.
// Other slots are copied as they are.
void CopySlot(MsgParamSlot& target, const MsgParamSlot& source)
{
    if (source.onHeap)
    {
        std::size_t length = 0;
        // Must read the length from the offset where StoreText put it, right after the address.
        std::memcpy(&length, source.value + sizeof(char*), sizeof length);
        StoreText(target, HeapText(source), length);
        return;
    }
    target = source;
}

} // namespace

CMsgDiagRecord::CMsgDiagRecord(TMsgDiagKindType kind, std::uint32_t number)
{
    KERBO_ASSERT(number <= kMaxNumber);
    // The kind goes in the top byte and the number below it: kind value 2 with number 5 gives
    // 0x02000005.
    message_ = (number & kMaxNumber) | (static_cast<std::uint32_t>(kind) << 24);
    ClearSlot(inline_[0]);
    ClearSlot(inline_[1]);
}

CMsgDiagRecord::CMsgDiagRecord(const CMsgDiagRecord& other)
{
    ClearSlot(inline_[0]);
    ClearSlot(inline_[1]);
    CopyFrom(other);
}

CMsgDiagRecord::CMsgDiagRecord(CMsgDiagRecord&& other) noexcept
    : thread_(other.thread_), date_(other.date_), time_(other.time_), counts_(other.counts_), message_(other.message_),
      overflow_(other.overflow_)
{
    inline_[0] = other.inline_[0];
    inline_[1] = other.inline_[1];
    // Both records now hold the same addresses, so the source must forget its list and slots
    // without freeing them. It is left with no parameters but keeps its message, date and time.
    other.overflow_ = nullptr;
    other.counts_ = 0;
    ClearSlot(other.inline_[0]);
    ClearSlot(other.inline_[1]);
}

CMsgDiagRecord& CMsgDiagRecord::operator=(const CMsgDiagRecord& other)
{
    if (this != &other)
    {
        // The copying, which may throw, happens in a temporary; the move that follows cannot fail,
        // so an exception leaves this record unchanged.
        CMsgDiagRecord copy(other);
        *this = std::move(copy);
    }
    return *this;
}

CMsgDiagRecord& CMsgDiagRecord::operator=(CMsgDiagRecord&& other) noexcept
{
    // Without this test a self-move would clear the very parameters it is about to take.
    if (this != &other)
    {
        // Releases this record's own texts and nodes before their addresses are overwritten below.
        Clear();
        thread_ = other.thread_;
        date_ = other.date_;
        time_ = other.time_;
        counts_ = other.counts_;
        message_ = other.message_;
        overflow_ = other.overflow_;
        inline_[0] = other.inline_[0];
        inline_[1] = other.inline_[1];
        other.overflow_ = nullptr;
        other.counts_ = 0;
        ClearSlot(other.inline_[0]);
        ClearSlot(other.inline_[1]);
    }
    return *this;
}

CMsgDiagRecord::~CMsgDiagRecord()
{
    Clear();
}

// Leaves an empty record that can be filled again; thread, date, time and message stay.
void CMsgDiagRecord::Clear()
{
    FreeSlot(inline_[0]);
    FreeSlot(inline_[1]);
    while (overflow_)
    {
        MsgParamNode* next = overflow_->next;
        FreeSlot(overflow_->slot);
        delete overflow_;
        overflow_ = next;
    }
    counts_ = 0;
}

// Expects a record without parameters, since it fills the slots without releasing what they held.
void CMsgDiagRecord::CopyFrom(const CMsgDiagRecord& other)
{
    thread_ = other.thread_;
    date_ = other.date_;
    time_ = other.time_;
    message_ = other.message_;
    for (int i = 0; i < 2; ++i)
        CopySlot(inline_[i], other.inline_[i]);
    // Only the inline count is taken over, because NextSlot counts each overflow node again. For
    // five parameters the source has 0x00030002; the copy starts at 0x00000002 and three calls
    // bring it to the same value. The inline count must be set first, or NextSlot would hand out
    // the inline slots again.
    counts_ = other.counts_ & 0xFFFFu;
    for (const MsgParamNode* node = other.overflow_; node; node = node->next)
        CopySlot(NextSlot(), node->slot);
}

// Inline parameters are counted in the low 16 bits of counts_, overflow nodes in the high 16. The
// slot is counted before it is filled, so the caller must fill it straight away.
MsgParamSlot& CMsgDiagRecord::NextSlot()
{
    const unsigned inlineCount = GetInlineCount();
    if (inlineCount < 2)
    {
        counts_ = (counts_ & 0xFFFF0000u) | (inlineCount + 1);
        return inline_[inlineCount];
    }
    auto* node = new MsgParamNode;
    ClearSlot(node->slot);
    node->next = nullptr;
    // Walks to the end so that list order matches parameter numbers. Pointing at the link itself,
    // not at a node, makes the empty list need no special case.
    MsgParamNode** tail = &overflow_;
    while (*tail)
        tail = &(*tail)->next;
    *tail = node;
    counts_ += 0x10000u;
    return node->slot;
}

const MsgParamSlot* CMsgDiagRecord::FindSlot(unsigned number) const
{
    if (number < 2)
        return number < GetInlineCount() ? &inline_[number] : nullptr;
    // The list starts at parameter 2, so number 4 becomes position 2, the third node.
    unsigned position = number - 2;
    if (position >= GetOverflowCount())
        return nullptr;
    const MsgParamNode* node = overflow_;
    while (node && position > 0)
    {
        node = node->next;
        --position;
    }
    return node ? &node->slot : nullptr;
}

// Stores the raw bytes of the value; the type tag is the only sign of how to read them back.
template <typename T>
void CMsgDiagRecord::AddValue(TMsgParamType type, T value)
{
    static_assert(sizeof(T) <= sizeof(MsgParamSlot::value));
    MsgParamSlot& slot = NextSlot();
    // Zeroes the bytes beyond the value, so reading it as a wider type gives a defined result.
    ClearSlot(slot);
    std::memcpy(slot.value, &value, sizeof value);
    slot.type = type;
}

// Does not compare T with the stored type: the caller must ask GetParamType first. Out is left
// untouched when the parameter is missing.
template <typename T>
bool CMsgDiagRecord::GetValue(unsigned number, T& out) const
{
    const MsgParamSlot* slot = FindSlot(number);
    if (!slot)
        return false;
    std::memcpy(&out, slot->value, sizeof out);
    return true;
}

void CMsgDiagRecord::AddParam(char value)
{
    AddValue(mptChar, value);
}
void CMsgDiagRecord::AddParam(double value)
{
    AddValue(mptDouble, value);
}
void CMsgDiagRecord::AddParam(std::int32_t value)
{
    AddValue(mptInt32, value);
}
void CMsgDiagRecord::AddParam(std::int16_t value)
{
    AddValue(mptInt16, value);
}
void CMsgDiagRecord::AddParam(std::uint32_t value)
{
    AddValue(mptUInt32, value);
}
void CMsgDiagRecord::AddParam(std::uint16_t value)
{
    AddValue(mptUInt16, value);
}
void CMsgDiagRecord::AddParam(std::uint8_t value)
{
    AddValue(mptUInt8, value);
}
void CMsgDiagRecord::AddParam(long value)
{
    AddValue(mptInt64, value);
}
void CMsgDiagRecord::AddParam(unsigned long value)
{
    AddValue(mptUInt64, value);
}
void CMsgDiagRecord::AddParam(bool value)
{
    AddValue(mptBool, value);
}

void CMsgDiagRecord::AddParam(const char* text)
{
    // A null text still takes a slot, as an empty text, so the numbers of later parameters do not
    // shift.
    AddParam(text, text ? std::strlen(text) : 0);
}

void CMsgDiagRecord::AddParam(const char* text, std::size_t length)
{
    if (!text)
        length = 0;
    // Allocate before the slot is taken, so a failed allocation leaves the
    // record as it was.
    MsgParamSlot filled;
    StoreText(filled, text, length);
    NextSlot() = filled;
}

TMsgParamType CMsgDiagRecord::GetParamType(unsigned number) const
{
    const MsgParamSlot* slot = FindSlot(number);
    return slot ? slot->type : mptNone;
}

bool CMsgDiagRecord::GetParam(unsigned number, char& out) const
{
    return GetValue(number, out);
}
bool CMsgDiagRecord::GetParam(unsigned number, double& out) const
{
    return GetValue(number, out);
}
bool CMsgDiagRecord::GetParam(unsigned number, std::int32_t& out) const
{
    return GetValue(number, out);
}
bool CMsgDiagRecord::GetParam(unsigned number, std::int16_t& out) const
{
    return GetValue(number, out);
}
bool CMsgDiagRecord::GetParam(unsigned number, std::uint32_t& out) const
{
    return GetValue(number, out);
}
bool CMsgDiagRecord::GetParam(unsigned number, std::uint16_t& out) const
{
    return GetValue(number, out);
}
bool CMsgDiagRecord::GetParam(unsigned number, std::uint8_t& out) const
{
    return GetValue(number, out);
}
bool CMsgDiagRecord::GetParam(unsigned number, long& out) const
{
    return GetValue(number, out);
}
bool CMsgDiagRecord::GetParam(unsigned number, unsigned long& out) const
{
    return GetValue(number, out);
}
bool CMsgDiagRecord::GetParam(unsigned number, bool& out) const
{
    return GetValue(number, out);
}

// The pointer leads into the record or into a block it owns, so it must not be used after the
// record is cleared, assigned to or destroyed. An inline text also does not follow a move.
bool CMsgDiagRecord::GetTextParam(unsigned number, const char*& out) const
{
    const MsgParamSlot* slot = FindSlot(number);
    if (!slot)
        return false;
    out = slot->onHeap ? HeapText(*slot) : reinterpret_cast<const char*>(slot->value);
    return true;
}

// From the lowest bit: day 8 bits, month 8, year 12, day of week 4. Day 15, month 3, year 2024 and
// day of week 5 give 0x57E8030F. The day of week is on top, so packed dates do not compare in
// calendar order.
std::uint32_t CMsgDiagRecord::PackDate(unsigned day, unsigned month, unsigned year, unsigned dayOfWeek)
{
    return (day & 0xFFu) | ((month & 0xFFu) << 8) | ((year & 0xFFFu) << 16) | ((dayOfWeek & 0xFu) << 28);
}

// From the lowest bit: milliseconds 10 bits, seconds 6, minutes 8, hours 8. 13:45:30.250 gives
// 0x0D2D78FA. Larger units sit higher, so packed times compare in time order.
std::uint32_t CMsgDiagRecord::PackTime(unsigned hours, unsigned minutes, unsigned seconds, unsigned millis)
{
    return (millis & 0x3FFu) | ((seconds & 0x3Fu) << 10) | ((minutes & 0xFFu) << 16) | ((hours & 0xFFu) << 24);
}

namespace
{

// The parameter read as T; zero when it cannot be read that way.
template <typename T>
T ParamAs(const CMsgDiagRecord& record, unsigned number)
{
    T value{};
    record.GetParam(number, value);
    return value;
}

} // namespace

// Each case reads the parameter back with the type AddParam stored it as, so a new type needs a
// case here too. The result is false only for a type the switch does not know; a missing parameter
// still returns true.
bool WriteMsgParam(std::ostream& out, const CMsgDiagRecord& record, unsigned number)
{
    const TMsgParamType type = record.GetParamType(number);
    switch (type)
    {
    case mptNone:
        // Only a missing parameter reads as type 0: it prints nothing.
        return true;
    case mptText:
    {
        const char* text = nullptr;
        if (record.GetTextParam(number, text) && text)
            out << text;
        return true;
    }
    case mptChar:
        out << ParamAs<char>(record, number);
        return true;
    case mptDouble:
        // With the default precision, 2.5 prints as 2.500000.
        out << std::fixed << ParamAs<double>(record, number);
        return true;
    case mptInt32:
        out << ParamAs<std::int32_t>(record, number);
        return true;
    case mptInt16:
        out << ParamAs<std::int16_t>(record, number);
        return true;
    case mptUInt32:
        out << ParamAs<std::uint32_t>(record, number);
        return true;
    case mptUInt16:
        out << ParamAs<std::uint16_t>(record, number);
        return true;
    case mptUInt8:
        // Printed as a character, not as a number: 65 comes out as A.
        out << static_cast<char>(ParamAs<std::uint8_t>(record, number));
        return true;
    case mptInt64:
        out << ParamAs<long>(record, number);
        return true;
    case mptUInt64:
        out << ParamAs<unsigned long>(record, number);
        return true;
    case mptBool:
        out << (ParamAs<bool>(record, number) ? "Y" : "N");
        return true;
    }
    return false;
}

// The size must be read before segments_ is moved from. Members are initialised in the order of
// their declaration, so paramCount has to be declared ahead of segments.
CMsgDiagElem::CMsgDiagElem(std::uint64_t number_, TMsgDiagKindType kind_, TMsgSeverityType severity_, std::string name_,
                           Segments segments_)
    : number(number_), kind(kind_), severity(severity_), name(std::move(name_)), paramCount(segments_.size()),
      segments(std::move(segments_))
{
}

CMsgDiagElem::~CMsgDiagElem() = default;
CErrMsgDiagElem::~CErrMsgDiagElem() = default;
CInfoMsgDiagElem::~CInfoMsgDiagElem() = default;
CWarningMsgDiagElem::~CWarningMsgDiagElem() = default;
CDebugMsgDiagElem::~CDebugMsgDiagElem() = default;

// Error, info and warning share the same segments and differ in kind and severity; the debug
// element has no segments, so its parameter count is 0.
CMsgDiagScheme::CMsgDiagScheme(const CMsgDiagElem::Segments& segments)
    : error_(1, mdkError, msvHigh, "General", segments), info_(1, mdkInfo, msvNormal, "General", segments),
      warning_(1, mdkWarning, msvHigh, "General", segments), debug_(0, mdkDebug, msvUndefined, "", {})
{
}

const CMsgDiagElem& CMsgDiagScheme::GetElem(std::int32_t kind) const
{
    switch (kind)
    {
    case mdkInfo:
        return info_;
    case mdkWarning:
        return warning_;
    case mdkDebug:
        return debug_;
    // A kind without a case of its own gets the error element, so the caller always receives a
    // valid reference.
    default:
        return error_;
    }
}

namespace
{

struct NameTables
{
    std::map<std::int32_t, std::string> kindNames{
        {mdkUnknown, "Unknown"}, {mdkError, "Error"}, {mdkInfo, "Info"}, {mdkWarning, "Warning"}, {mdkDebug, "Debug"}};
    std::map<std::int32_t, std::string> severityNames{
        {msvUndefined, "Undefined"}, {msvHigh, "High"}, {msvLow, "Low"}, {msvNormal, "Normal"}};
    std::map<std::string, std::int32_t> kindsByName;
    std::map<std::string, std::int32_t> severitiesByName;

    // The reverse tables are derived from the forward ones, so a new name has to be added in one
    // place only.
    NameTables()
    {
        for (const auto& [value, name] : kindNames)
            kindsByName.emplace(name, value);
        for (const auto& [value, name] : severityNames)
            severitiesByName.emplace(name, value);
    }
};

// The language makes this first-use construction thread-safe, and the tables are const afterwards,
// so readers need no lock.
const NameTables& Tables()
{
    static const NameTables tables;
    return tables;
}

// An unknown value falls back to the entry for 0, so each table passed in must have one. The
// returned text belongs to the static tables and stays valid after the call.
const char* NameOf(const std::map<std::int32_t, std::string>& table, std::int32_t value)
{
    auto it = table.find(value);
    if (it == table.end())
        it = table.find(0);
    return it->second.c_str();
}

} // namespace

const char* GetMsgDiagKindName(std::int32_t kind)
{
    return NameOf(Tables().kindNames, kind);
}

const char* GetMsgSeverityName(std::int32_t severity)
{
    return NameOf(Tables().severityNames, severity);
}

// The match is exact, including case: "Error" is found, while "error" gives mdkUnknown.
TMsgDiagKindType GetMsgDiagKindByName(const std::string& name)
{
    const auto& table = Tables().kindsByName;
    auto it = table.find(name);
    return it == table.end() ? mdkUnknown : static_cast<TMsgDiagKindType>(it->second);
}

TMsgSeverityType GetMsgSeverityByName(const std::string& name)
{
    const auto& table = Tables().severitiesByName;
    auto it = table.find(name);
    return it == table.end() ? msvUndefined : static_cast<TMsgSeverityType>(it->second);
}

// Bit 1 of the mask admits low, bit 2 normal and bit 3 high, so mask 12 passes normal and high but
// not low. Other severities, msvUndefined included, do not pass whatever the mask is.
bool PassesSeverity(std::int32_t severity, std::uint32_t mask)
{
    if (mask == 0)
        return false;
    switch (severity)
    {
    case msvLow:
        return (mask & (1u << 1)) != 0;
    case msvNormal:
        return (mask & (1u << 2)) != 0;
    case msvHigh:
        return (mask & (1u << 3)) != 0;
    default:
        return false;
    }
}
