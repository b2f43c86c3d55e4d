// Text forms of the argument shapes the Restrictions family added.
#include "HubCallShapesRestrictions.h"

#include "HubFieldReaders.h"

#include <cstdio>
#include <cstdlib>

namespace DL::HubCallShapes
{
// Converts restriction records to text and back. The Fill functions hand the split fields of one
// record to ReadFieldsInOrder with one reader per field, in the order the text gives them; Text
// copies into a fixed char array, while Codes keeps the strings in a TTextStore that the record
// then points into. Where a record has both directions, its Write function joins the same fields
// in the same order, so a change on one side must be made on the other. A record read with code
// lists is usable only while the store behind it lives.
std::string OutSecuritiesBySide::Write(const Slot& slot)
{
    std::string text;
    // A slot without a list gives the same empty text as a list of count 0, so the text cannot
    // tell the two apart.
    if (slot.list == nullptr)
        return text;
    for (uint64_t i = 0; i < slot.list->count; ++i)
    {
        // The separator goes before an item, not after it, so two records give "AAA:1,BBB:2" with
        // no trailing comma.
        if (i != 0)
            text += ',';
        text += slot.list->items[i].secCode;
        text += ':';
        text += std::to_string(slot.list->items[i].side);
    }
    return text;
}
std::string WriteClassBySide(const MDL_ClassBySide& record)
{
    return std::string(record.classCode) + ":" + std::to_string(record.side);
}

std::string WriteProhibitRepoTerms(const MDL_ProhibitREPOByFirstPartSideAndTerm& record)
{
    std::string text = std::string(record.secCode) + "{";
    // Pointers into record, so nothing is copied. The array fixes the order of the output: A, then
    // B, then S, whichever of them are in use.
    const std::pair<const char*, const MDL_REPOBySideToTerm*> sides[] = {
        {"A", &record.termByAny}, {"B", &record.termByBuy}, {"S", &record.termBySell}};
    bool first = true;
    for (const auto& [name, side] : sides)
    {
        // A side flagged as used but without a term list is skipped like an unused one. A used
        // side whose list is there but empty still appears, as "A=" with nothing behind it.
        if (!side->isSideUsed || side->maxTerm == nullptr)
            continue;
        // first tells whether a side has been written yet, not where the loop stands: with A
        // unused, the text is "code{B=1,7;S=-1}" and B gets no leading ";".
        text += (first ? "" : ";") + std::string(name) + "=";
        first = false;
        for (uint64_t i = 0; i < side->maxTerm->count; ++i)
            text += (i == 0 ? "" : ",") + std::to_string(side->maxTerm->items[i]);
    }
    return text + "}";
}
std::string WriteRestrictSecurityRow(const MDL_RestrictSecurityByClass& record)
{
    std::string text;
    for (uint64_t i = 0; i < record.lsTradeAccounts.count; ++i)
        text += (i == 0 ? "" : ",") + std::string(record.lsTradeAccounts.items[i]);
    // Tested on the text and not on the count, so a single empty account also gives "-". With a
    // period the row then reads "-@10:00-18:30".
    if (text.empty())
        text = "-";
    if (!record.isPeriodExists)
        return text;
    // Times of two digits need 13 characters with the terminating zero. Larger numbers are cut at
    // the end of the buffer by snprintf and do not run past it.
    char times[32];
    std::snprintf(times, sizeof times, "@%02d:%02d-%02d:%02d", record.fromTimeHours, record.fromTimeMinutes,
                  record.tillTimeHours, record.tillTimeMinutes);
    return text + times;
}
// Takes exactly five fields, as WritePartnersRecord writes them. The two code lists go into kept
// and not into record, in the order kLists names them: settle codes, then partners.
bool PartnersRow::Read(const std::string& item, Record& record, KeptCodes& kept)
{
    const std::vector<std::string> fields = GetAllSubStrings(item, '/');
    if (fields.size() != 5 || fields[0].size() > 15)
        return false;
    std::snprintf(record.classCode, sizeof record.classCode, "%s", fields[0].c_str());
    int side = 0;
    if (!ReadInt(fields[2], side))
        return false;
    record.operationSide = side;
    char* end = nullptr;
    // strtoll stops at the first character it cannot use, so "30d" leaves end at "d" and is
    // refused. An empty field leaves end on the terminating zero, which looks like success, hence
    // the separate test for it.
    record.maxTerm = std::strtoll(fields[3].c_str(), &end, 10);
    if (fields[3].empty() || *end != '\0')
        return false;
    // Done after the last check that can fail, so a refused row adds nothing to kept.
    kept.codes.push_back(SplitCodes(fields[1]));
    kept.codes.push_back(SplitCodes(fields[4]));
    return true;
}

std::string WritePartnersRecord(const MDL_PartnersAndSettleCodesRestrictions& record)
{
    return std::string(record.classCode) + "/" + WriteCodes(record.lsSettleCodes) + "/" +
           std::to_string(record.operationSide) + "/" + std::to_string(record.maxTerm) + "/" + WriteCodes(record.lsCP);
}
std::string WriteOptionOrderRestriction(const MDL_RestrictOptionOrders& record)
{
    const MDL_RestrictOptionOrdersBody& body = record.restrBody;
    // A null base asset is written as an empty one, so the text starts with "=". Day and month are
    // not padded with zeros.
    return std::string(record.base_asset == nullptr ? "" : record.base_asset) + "=" + std::to_string(body.day) + "." +
           std::to_string(body.month) + "." + std::to_string(body.year) + "," + WriteDouble(body.max_dev_strike) + "," +
           std::to_string(body.minTerm) + "," + std::to_string(body.maxTerm);
}
MDL_Array<char*> TTextStore::List(const std::string& text)
{
    // Both stores are deques because appending to a deque does not move its elements: lists
    // returned by earlier calls keep pointing at live strings.
    texts.push_back(SplitCodes(text));
    pointers.emplace_back();
    // Taken by reference from the stored strings. A short string may hold its characters inside
    // itself, so data() of a copy would dangle.
    for (std::string& code : texts.back())
        pointers.back().push_back(code.data());
    // The list borrows from this store and must not outlive it. No codes gives count 0 with a null
    // pointer.
    return {pointers.back().size(), pointers.back().empty() ? nullptr : pointers.back().data()};
}

namespace
{
bool FillText(char* field, std::size_t size, const std::string& text)
{
    // Refuses a text that does not fit and never cuts it. The terminating zero needs a place too:
    // a field of 4 takes "USD" and refuses "EURO".
    if (text.size() >= size)
        return false;
    std::snprintf(field, size, "%s", text.c_str());
    return true;
}

// A code into a fixed field of a record, and a list of codes kept in the
// store.
template <class R, std::size_t N>
auto Text(char (R::*member)[N])
{
    // N comes from the type of the member, so the limit follows the record's own field. The store
    // is not used here; it is taken so that Text and Codes readers can be called alike.
    return [member](const std::string& text, R& record, TTextStore&) { return FillText(record.*member, N, text); };
}
template <class R>
auto Codes(MDL_Array<char*> R::*member)
{
    return [member](const std::string& text, R& record, TTextStore& store)
    {
        record.*member = store.List(text);
        return true;
    };
}
} // namespace

bool FillProhibitedCP(const std::vector<std::string>& fields, MDL_ProhibitedCPAndSettlementCurrency& record,
                      TTextStore& store)
{
    using R = MDL_ProhibitedCPAndSettlementCurrency;
    // Readers and fields are matched by position. Swapping cP and settlementCurrency would still
    // compile, since both are char arrays, and would fill the wrong fields.
    return ReadFieldsInOrder(fields, record, store, Text(&R::cP), Text(&R::settlementCurrency), Codes(&R::lsClassCodes),
                             Codes(&R::lsInstrumentCodes));
}

bool FillProhibitedSC(const std::vector<std::string>& fields, MDL_ProhibitedSettlementCurrency& record,
                      TTextStore& store)
{
    using R = MDL_ProhibitedSettlementCurrency;
    return ReadFieldsInOrder(fields, record, store, Text(&R::settlementCurrency), Codes(&R::lsClassCodes),
                             Codes(&R::lsInstrumentCodes));
}

bool FillRepoWithCP(const std::vector<std::string>& fields, MDL_RestrictREPOWithCPBasedOnTerm& record,
                    TTextStore& store)
{
    using R = MDL_RestrictREPOWithCPBasedOnTerm;
    return ReadFieldsInOrder(fields, record, store, Text(&R::cP), Text(&R::settlementCurrency),
                             Text(&R::faceValueCurrency), Codes(&R::lsClassCodes), Whole(&R::maxTerm));
}

bool FillRepoByTerm(const std::vector<std::string>& fields, MDL_RestrictREPOBasedOnTerm& record, TTextStore& store)
{
    using R = MDL_RestrictREPOBasedOnTerm;
    return ReadFieldsInOrder(fields, record, store, Text(&R::settlementCurrency), Text(&R::faceValueCurrency),
                             Codes(&R::lsClassCodes), Whole(&R::maxTerm));
}

bool FillMaxValueSC(const std::vector<std::string>& fields, MDL_RestrictMaxValueForSettlementCurrency& record,
                    TTextStore& store)
{
    using R = MDL_RestrictMaxValueForSettlementCurrency;
    return ReadFieldsInOrder(fields, record, store, Text(&R::settlementCurrency), Codes(&R::lsClassCodes),
                             Whole(&R::side), Real(&R::maxValue));
}

bool FillMaxValue(const std::vector<std::string>& fields, MDL_RestrictMaxValue& record, TTextStore& store)
{
    using R = MDL_RestrictMaxValue;
    return ReadFieldsInOrder(fields, record, store, Codes(&R::lsClassCodes), Whole(&R::side), Real(&R::maxValue));
}

bool FillMaxSettleDate(const std::vector<std::string>& fields, MDL_MaxSettleDateByAssetType& record, TTextStore& store)
{
    using R = MDL_MaxSettleDateByAssetType;
    return ReadFieldsInOrder(fields, record, store, Codes(&R::lsClasses), Whole(&R::assetType), Whole(&R::side),
                             Whole(&R::maxSettleDate));
}

bool FillAssetTypeAndClasses(const std::vector<std::string>& fields, MDL_AssetTypeAndClasses& record, TTextStore& store)
{
    using R = MDL_AssetTypeAndClasses;
    // The first three fields of FillMaxSettleDate without the date: the part that identifies an
    // entry.
    return ReadFieldsInOrder(fields, record, store, Codes(&R::lsClasses), Whole(&R::assetType), Whole(&R::side));
}

std::string WriteMaxSettleDate(const MDL_MaxSettleDateByAssetType& record)
{
    return WriteCodes(record.lsClasses) + "/" + std::to_string(record.assetType) + "/" + std::to_string(record.side) +
           "/" + std::to_string(record.maxSettleDate);
}

namespace
{
template <std::size_t N>
std::string Field(const char (&field)[N])
{
    // strnlen stops at N, so a field filled to its last character without a terminating zero is
    // not read past its end.
    return std::string(field, strnlen(field, N));
}
} // namespace

std::string WriteProhibitedCP(const MDL_ProhibitedCPAndSettlementCurrency& record)
{
    return JoinFields('/', {Field(record.cP), Field(record.settlementCurrency), WriteCodes(record.lsClassCodes),
                            WriteCodes(record.lsInstrumentCodes)});
}

std::string WriteProhibitedSC(const MDL_ProhibitedSettlementCurrency& record)
{
    return JoinFields(
        '/', {Field(record.settlementCurrency), WriteCodes(record.lsClassCodes), WriteCodes(record.lsInstrumentCodes)});
}

std::string WriteRepoWithCP(const MDL_RestrictREPOWithCPBasedOnTerm& record)
{
    return JoinFields('/', {Field(record.cP), Field(record.settlementCurrency), Field(record.faceValueCurrency),
                            WriteCodes(record.lsClassCodes), std::to_string(record.maxTerm)});
}

std::string WriteRepoByTerm(const MDL_RestrictREPOBasedOnTerm& record)
{
    return JoinFields('/', {Field(record.settlementCurrency), Field(record.faceValueCurrency),
                            WriteCodes(record.lsClassCodes), std::to_string(record.maxTerm)});
}

std::string WriteMaxValueSC(const MDL_RestrictMaxValueForSettlementCurrency& record)
{
    return JoinFields('/', {Field(record.settlementCurrency), WriteCodes(record.lsClassCodes),
                            std::to_string(record.side), WriteDouble(record.maxValue)});
}

std::string WriteMaxValue(const MDL_RestrictMaxValue& record)
{
    return JoinFields('/',
                      {WriteCodes(record.lsClassCodes), std::to_string(record.side), WriteDouble(record.maxValue)});
}

std::string WriteOptionOrderBody(const MDL_RestrictOptionOrdersBody& body)
{
    // The same text WriteOptionOrderRestriction puts after "=". A change of the form belongs in
    // both writers and in OptionOrderRow::Read.
    return std::to_string(body.day) + "." + std::to_string(body.month) + "." + std::to_string(body.year) + "," +
           WriteDouble(body.max_dev_strike) + "," + std::to_string(body.minTerm) + "," + std::to_string(body.maxTerm);
}

bool OptionOrderRow::Read(const std::string& text, MDL_RestrictOptionOrders& record, std::string& asset)
{
    std::string rest;
    if (!SplitAtEquals(text, asset, rest))
        return false;
    // Two quote characters stand for an empty asset. Attach then points the record at an empty
    // string, not at null.
    if (asset == "\"\"")
        asset.clear();
    const std::vector<std::string> parts = GetAllSubStrings(rest, ',');
    if (parts.size() != 4)
        return false;
    const std::vector<std::string> date = GetAllSubStrings(parts[0], '.');
    MDL_RestrictOptionOrdersBody& body = record.restrBody;
    // Stops at the first field that does not read, with the earlier ones already in body, so
    // record counts only when the answer is true. The asset is not set here: Attach does that.
    return date.size() == 3 && ReadInt(date[0], body.day) && ReadInt(date[1], body.month) &&
           ReadInt(date[2], body.year) && ReadDouble(parts[1], body.max_dev_strike) &&
           ReadInt(parts[2], body.minTerm) && ReadInt(parts[3], body.maxTerm);
}
} // namespace DL::HubCallShapes
