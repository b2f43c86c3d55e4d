// How the case runner and the probe read and write the records of the
// order-limit calls.
#include "HubCallShapesOrders.h"

#include <cerrno>
#include <cstdlib>
#include <cstring>

namespace DL::HubCallShapes
{
// The pointers put in list borrow memory that store owns, so store has to outlive every use of
// list. Codes are added to what store already holds, so one store can serve several lists and
// records.
void ReadCodeList(const std::string& text, TRecordStore& store, MDL_Array<char*>& list)
{
    // Reset before the early return, so that a list used again does not keep the count and pointer
    // of an earlier read.
    list.count = 0;
    list.items = nullptr;
    if (text.empty())
        return;
    auto pointers = std::make_unique<std::vector<char*>>();
    for (const std::string& code : GetAllSubStrings(text, ','))
    {
        // Each code gets a string object of its own on the heap. A short string may keep its
        // characters inside the object, so the object must stay in place for the pointer taken
        // next to remain valid.
        store.texts.push_back(std::make_unique<std::string>(code));
        pointers->push_back(store.texts.back()->data());
    }
    // Taken after the last push_back, since growth may move the array, and before the move below,
    // which leaves pointers null. Moving the unique_ptr does not move the array, so items stays
    // valid.
    list.count = pointers->size();
    list.items = pointers->data();
    store.lists.push_back(std::move(pointers));
}

// Accepts a text only if the whole of it is one decimal number that fits 64 bits; a sign and
// leading spaces pass. An empty text leaves value alone, but other failures still overwrite it, so
// callers must look at the result first.
bool ReadInt64(const std::string& text, int64_t& value)
{
    if (text.empty())
        return false;
    char* end = nullptr;
    // strtoll sets errno on overflow but does not clear it on success, so an old error would
    // otherwise reject a good number.
    errno = 0;
    value = std::strtoll(text.c_str(), &end, 10);
    // For "12x" the parse stops at "x", so end is not at the terminator and the text is refused
    // although value is already 12.
    return *end == '\0' && errno == 0;
}

// Cuts a long text silently instead of failing. size counts the terminator and must be at least 1,
// because size - 1 is unsigned. With size 4, "ABCDE" is stored as "ABC".
void CopyCode(const std::string& text, char* field, std::size_t size)
{
    const std::size_t length = std::min(text.size(), size - 1);
    std::memcpy(field, text.data(), length);
    field[length] = '\0';
}

// The lists are filled before the number is checked, so a false result can leave the record partly
// written.
bool MinOrderQtyCodec::Read(const std::string& text, Record& record, TRecordStore& store)
{
    const std::vector<std::string> parts = GetAllSubStrings(text, ':');
    if (parts.size() != 3)
        return false;
    ReadCodeList(parts[0], store, record.lsClasses);
    ReadCodeList(parts[1], store, record.lsInstruments);
    return ReadInt64(parts[2], record.qty);
}

std::string MinOrderQtyCodec::Write(const Record& record)
{
    return WriteCodes(record.lsClasses) + ":" + WriteCodes(record.lsInstruments) + ":" + std::to_string(record.qty);
}

bool MinOrderValueCodec::Read(const std::string& text, Record& record, TRecordStore& store)
{
    const std::vector<std::string> parts = GetAllSubStrings(text, ':');
    if (parts.size() != 4)
        return false;
    ReadCodeList(parts[0], store, record.lsClasses);
    ReadCodeList(parts[1], store, record.lsInstruments);
    // The checks run left to right and stop at the first failure: a bad value leaves currency
    // untouched.
    return ReadDouble(parts[2], record.value) && ReadCodeField(parts[3], record.currency, sizeof record.currency);
}

std::string MinOrderValueCodec::Write(const Record& record)
{
    return WriteCodes(record.lsClasses) + ":" + WriteCodes(record.lsInstruments) + ":" + WriteDouble(record.value) +
           ":" + record.currency;
}

bool ClassMinOrderQtyCodec::Read(const std::string& text, Record& record, TRecordStore&)
{
    const std::vector<std::string> parts = GetAllSubStrings(text, ':');
    // The count is tested first, which keeps the indexing of parts within bounds.
    return parts.size() == 2 && ReadCodeField(parts[0], record.classCode, sizeof record.classCode) &&
           ReadInt64(parts[1], record.qty);
}

std::string ClassMinOrderQtyCodec::Write(const Record& record)
{
    return std::string(record.classCode) + ":" + std::to_string(record.qty);
}

bool ClassMinOrderValueCodec::Read(const std::string& text, Record& record, TRecordStore&)
{
    const std::vector<std::string> parts = GetAllSubStrings(text, ':');
    return parts.size() == 3 && ReadCodeField(parts[0], record.classCode, sizeof record.classCode) &&
           ReadDouble(parts[1], record.value) && ReadCodeField(parts[2], record.currency, sizeof record.currency);
}

std::string ClassMinOrderValueCodec::Write(const Record& record)
{
    return std::string(record.classCode) + ":" + WriteDouble(record.value) + ":" + record.currency;
}
namespace
{
// An empty text is a valid answer here, "not set" with limit 0, while "0" is a limit that is set
// to zero. A text that is no number fails with isSet already true.
bool ReadLimit(const std::string& text, bool& isSet, int64_t& limit)
{
    isSet = !text.empty();
    limit = 0;
    return !isSet || ReadInt64(text, limit);
}

// The number of an unset limit is dropped, so an unset limit and a limit of 0 stay distinct in the
// text.
std::string WriteLimit(bool isSet, int64_t limit)
{
    return isSet ? std::to_string(limit) : std::string();
}
} // namespace

bool MaxPositionLimitCodec::Read(const std::string& text, Record& record, TRecordStore& store)
{
    const std::vector<std::string> parts = GetAllSubStrings(text, ':');
    if (parts.size() != 3)
        return false;
    ReadCodeList(parts[0], store, record.lsInstruments);
    return ReadLimit(parts[1], record.isLongPosLimit, record.longPosLimit) &&
           ReadLimit(parts[2], record.isShortPosLimit, record.shortPosLimit);
}

std::string MaxPositionLimitCodec::Write(const Record& record)
{
    // Both separators are written even for unset limits, which keeps the three parts Read asks
    // for: long 100 with short unset ends in ":100:".
    return WriteCodes(record.lsInstruments) + ":" + WriteLimit(record.isLongPosLimit, record.longPosLimit) + ":" +
           WriteLimit(record.isShortPosLimit, record.shortPosLimit);
}
bool VolumeByAvgTurnoverCodec::Read(const std::string& text, Record& record, TRecordStore& store)
{
    const std::vector<std::string> parts = GetAllSubStrings(text, ':');
    if (parts.size() != 5)
        return false;
    ReadCodeList(parts[0], store, record.classList);
    ReadCodeList(parts[1], store, record.instrList);
    return ReadDouble(parts[2], record.restPercent) && ReadDouble(parts[3], record.alertPercent) &&
           ReadCodeField(parts[4], record.valuationClass, sizeof record.valuationClass);
}

std::string VolumeByAvgTurnoverCodec::Write(const Record& record)
{
    return WriteCodes(record.classList) + ":" + WriteCodes(record.instrList) + ":" + WriteDouble(record.restPercent) +
           ":" + WriteDouble(record.alertPercent) + ":" + record.valuationClass;
}

bool VolumeRestrictionCodec::Read(const std::string& text, Record& record, TRecordStore&)
{
    const std::vector<std::string> parts = GetAllSubStrings(text, ':');
    return parts.size() == 4 && ReadCodeField(parts[0], record.classCode, sizeof record.classCode) &&
           ReadDouble(parts[1], record.restPercent) && ReadDouble(parts[2], record.alertPercent) &&
           ReadCodeField(parts[3], record.valuationClass, sizeof record.valuationClass);
}

std::string VolumeRestrictionCodec::Write(const Record& record)
{
    return std::string(record.classCode) + ":" + WriteDouble(record.restPercent) + ":" +
           WriteDouble(record.alertPercent) + ":" + record.valuationClass;
}
bool TranoutTagCodec::Read(const std::string& text, Record& record, TRecordStore&)
{
    const std::vector<std::string> parts = GetAllSubStrings(text, ':');
    return parts.size() == 3 && ReadCodeField(parts[0], record.nonTradeInstrument, sizeof record.nonTradeInstrument) &&
           ReadCodeField(parts[1], record.classCode, sizeof record.classCode) &&
           ReadCodeField(parts[2], record.currency, sizeof record.currency);
}

std::string TranoutTagCodec::Write(const Record& record)
{
    // The first operand is made a std::string so that the rest of the chain appends text to it.
    return std::string(record.nonTradeInstrument) + ":" + record.classCode + ":" + record.currency;
}
} // namespace DL::HubCallShapes

namespace DL::HubCallShapes
{
bool CodeToCodeCodec::Read(const std::string& text, Record& record, TRecordStore& store)
{
    const std::vector<std::string> parts = GetAllSubStrings(text, ':');
    if (parts.size() != 4)
        return false;
    // The order of this array is the order of the fields in the text. Its four entries match the
    // count checked above, which bounds the loop.
    char** fields[] = {&record.clientCode, &record.newClientCode, &record.trdAcc, &record.newTrdAcc};
    for (std::size_t i = 0; i < parts.size(); ++i)
    {
        char*& field = *fields[i];
        // Only this exact lowercase word gives a null pointer; an empty part gives a pointer to an
        // empty string.
        if (parts[i] == "null")
        {
            field = nullptr;
            continue;
        }
        store.texts.push_back(std::make_unique<std::string>(parts[i]));
        field = store.texts.back()->data();
    }
    return true;
}

std::string CodeToCodeCodec::Write(const Record& record)
{
    // A std::string must not be built from a null pointer, hence the test. A code that is itself
    // the text "null" is written the same way and reads back as null.
    const auto code = [](const char* text) { return std::string(text == nullptr ? "null" : text); };
    return code(record.clientCode) + ":" + code(record.newClientCode) + ":" + code(record.trdAcc) + ":" +
           code(record.newTrdAcc);
}
} // namespace DL::HubCallShapes

namespace DL::HubCallShapes
{
bool TwoStringsAndCodesCodec::Read(const std::string& text, Record& record, TRecordStore& store)
{
    const std::vector<std::string> parts = GetAllSubStrings(text, ':');
    if (parts.size() != 3)
        return false;
    // The pairs hold the addresses of the record's fields, so assigning through field changes the
    // record itself and not a copy.
    for (const auto& [part, field] : {std::pair{&parts[0], &record.strParam1}, std::pair{&parts[1], &record.strParam2}})
    {
        if (*part == "null")
        {
            *field = nullptr;
            continue;
        }
        store.texts.push_back(std::make_unique<std::string>(*part));
        *field = store.texts.back()->data();
    }
    ReadCodeList(parts[2], store, record.lsStrings);
    return true;
}

std::string TwoStringsAndCodesCodec::Write(const Record& record)
{
    const auto text = [](const char* value) { return std::string(value == nullptr ? "null" : value); };
    return text(record.strParam1) + ":" + text(record.strParam2) + ":" + WriteCodes(record.lsStrings);
}

std::string ClassToSettleCodeToSecsCodec::Write(const Record& record)
{
    std::string text = std::string(record.classCode) + ":";
    // The slash goes before every entry but the first. Settle code T0 with A and B, then T2 with
    // C, under class X gives "X:T0=A,B/T2=C"; with no entries the text is just "X:".
    for (uint64_t i = 0; i < record.settleCodes.count; ++i)
    {
        const MDL_SettleCodeToSecListElem& entry = record.settleCodes.items[i];
        text += (i == 0 ? "" : "/") + std::string(entry.settleCode) + "=" + WriteCodes(entry.lsSecurities);
    }
    return text;
}

std::string ClassToSettleCodesCodec::Write(const Record& record)
{
    return std::string(record.classCode) + ":" + WriteCodes(record.lsSettleCodes);
}
} // namespace DL::HubCallShapes
