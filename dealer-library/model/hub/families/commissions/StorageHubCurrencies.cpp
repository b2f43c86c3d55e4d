// Currencies of a storage hub: the home currency and its equivalents, the
// comparison of currency codes, the global currency replacement and
// multi-currency lists, and the boards, classes, multi-currency lists and
// currency replacement of clients and client templates, kept in the
// security-restrictions records and in the settings text together.
#include "StorageHub.h"

#include "../HubFamilyEdits.h"
#include "CodeLists.h"
#include "HubRowHelpers.h"
#include "Rounding.h"
#include "ShortestNumber.h"
#include "StringUtils.h"
#include "TIniSettingCache.h"
#include "Tolerance.h"

#include <algorithm>
#include <cstdio>
#include <cstring>

namespace DL
{
namespace
{
using P = TIniParser;

// The value of a selector that means a client template. The client wrappers pass 1, and the bodies
// treat whatever is not 2 as a client.
constexpr int32_t kTemplateSelector = 2;

// 3 for a null list, a null, empty or unreadable code; 9 for one over 12
// characters.
int32_t CheckCodes(const MDL_Array<char*>* list)
{
    // Null is tested first because strlen must not see it, and length before form, so a code that
    // is both too long and unreadable answers 9 and not 3.
    return ForEachItem(list,
                       [](const char* code) -> int32_t
                       {
                           if (code == nullptr)
                               return MDL_INVALID_ARGUMENT;
                           if (std::strlen(code) > 12)
                               return MDL_CLASS_CODE_TOO_LONG;
                           return IsCommaListCode(code) ? MDL_OK : MDL_INVALID_ARGUMENT;
                       });
}

// A held set replaced by the codes of a list that CheckCodes passes; a
// refused list leaves it as it was.
int32_t ReplaceByCodes(const MDL_Array<char*>* list, std::set<std::string>& held)
{
    // The whole list is checked before the held set is touched, which is what keeps a refusal from
    // leaving it half replaced.
    if (const int32_t code = CheckCodes(list); code != MDL_OK)
        return code;
    // Building strings straight from the items needs the check above, since a std::string made
    // from a null pointer is undefined. Repeated codes fall together in the set, and an empty list
    // empties it.
    held = std::set<std::string>(list->items, list->items + list->count);
    return MDL_OK;
}

std::string Joined(const std::vector<std::string>& codes)
{
    std::string text;
    // The comma is put before each code except while the text is still empty: A, B and C give
    // "A,B,C" with no comma at either end.
    for (const std::string& code : codes)
        text += (text.empty() ? "" : ",") + code;
    return text;
}

// Tag to its codes as the reader reads them back: 3 for a null list or a
// tag or code that is empty or unreadable, 22 for a tag over 4 characters,
// 11 for a code over 12; a tag given again keeps its first codes.
int32_t ReadTagCodeLists(const MDL_Array<MDL_StringListToTag>* list, bool upper,
                         std::map<std::string, std::set<std::string>>& lists)
{
    return ForEachItem(list,
                       [&](const MDL_StringListToTag& item) -> int32_t
                       {
                           // The tag is a fixed field that may lack its terminator, so the search
                           // for it is bounded. A length equal to the field's size means no
                           // terminator was found, and the tag is refused as too long.
                           const std::size_t length = strnlen(item.tag, sizeof item.tag);
                           if (length == sizeof item.tag)
                               return MDL_TAG_TOO_LONG;
                           std::string tag(item.tag, length);
                           if (!IsCommaListCode(tag.c_str()))
                               return MDL_INVALID_ARGUMENT;
                           std::set<std::string> codes;
                           const int32_t listed = ForEachItem(&item.list,
                                                              [&](const char* code) -> int32_t
                                                              {
                                                                  if (code == nullptr)
                                                                      return MDL_INVALID_ARGUMENT;
                                                                  if (std::strlen(code) > 12)
                                                                      return MDL_CURRENCY_CODE_TOO_LONG;
                                                                  if (!IsCommaListCode(code))
                                                                      return MDL_INVALID_ARGUMENT;
                                                                  // Upper-casing comes before the rouble replacement,
                                                                  // so the replacement sees the code in its final
                                                                  // case. Codes that come out equal merge in the set.
                                                                  codes.insert(ReplaceRubRurToDefaultRubles(
                                                                      upper ? StrUpper(code) : std::string(code)));
                                                                  return MDL_OK;
                                                              });
                           if (listed != MDL_OK)
                               return listed;
                           // Done before the tag becomes a key, so with upper set "ab" and "AB"
                           // are one tag.
                           if (upper)
                               tag = StrUpper(tag);
                           // emplace does nothing for a tag already present: T with {A} followed
                           // by T with {B} keeps {A}. The codes of the repeated tag have still
                           // been checked, so a bad one among them is an error.
                           lists.emplace(tag, codes);
                           return MDL_OK;
                       });
}

// Replacing currency to discount: 3 for a null list or an unreadable
// code, 11 for one over 12 characters; a code given again keeps its first
// discount.
int32_t ReadDiscounts(const MDL_Array<MDL_CurrencyWithDiscount>* list, std::map<std::string, double>& discounts)
{
    return ForEachItem(list,
                       [&](const MDL_CurrencyWithDiscount& item) -> int32_t
                       {
                           // The same bounded read as for tags: a currency field filled to its
                           // last byte has no terminator and counts as too long.
                           const std::size_t length = strnlen(item.currency, sizeof item.currency);
                           if (length == sizeof item.currency)
                               return MDL_CURRENCY_CODE_TOO_LONG;
                           const std::string code(item.currency, length);
                           if (!IsCommaListCode(code.c_str()))
                               return MDL_INVALID_ARGUMENT;
                           // emplace, not operator[], is what keeps the first of two: EUR at 0.1
                           // and then EUR at 0.2 leaves 0.1.
                           discounts.emplace(code, item.discount);
                           return MDL_OK;
                       });
}

int32_t CheckCurrency(const char* code)
{
    // Shares the form test of the lists, IsCommaListCode, so a main currency obeys the same
    // spelling rule as the currencies that replace it.
    return CheckStorableCode(code, MDL_CURRENCY_CODE_TOO_LONG, IsCommaListCode);
}

// A main currency and the discounts that replace its list: CheckCurrency's
// answer for the currency, then ReadDiscounts' for the list.
int32_t ReadReplacement(const char* mainCurrency, const MDL_Array<MDL_CurrencyWithDiscount>* list,
                        std::map<std::string, double>& discounts)
{
    // The main currency is judged first, so its code is the answer when both it and the list are
    // bad.
    if (const int32_t code = CheckCurrency(mainCurrency); code != MDL_OK)
        return code;
    return ReadDiscounts(list, discounts);
}

// The discounts of one main currency handed out, each currency cut to 12
// characters as strncpy cuts it: 4 when there are none.
template <class Discounts>
int32_t HandOutDiscounts(TMemory& memory, const Discounts& discounts, MDL_Array<MDL_CurrencyWithDiscount>** out)
{
    // Tested before anything is constructed, so an empty set of discounts leaves the caller's
    // pointer as it was.
    if (discounts.empty())
        return MDL_NOT_FOUND;
    MDL_Array<MDL_CurrencyWithDiscount>* list = memory.ConstructArrayCurrencyWithDiscount(discounts.size());
    uint64_t i = 0;
    for (const auto& [currency, discount] : discounts)
    {
        // strncpy adds no terminator when the source has 12 characters or more, which is why the
        // byte at index 12 is set by hand on the next line.
        std::strncpy(list->items[i].currency, currency.c_str(), 12);
        list->items[i].currency[12] = '\0';
        list->items[i].discount = discount;
        ++i;
    }
    *out = list;
    return MDL_OK;
}
} // namespace

// The record and the section of the client or client template a call
// edits: a failed lookup answers its code, a missing section the owner's
// missing code.
#define HUB_COMM_OWNER_FOR_EDIT(code, isTemplate)                                                                      \
    HUB_CLIENT_RECORD_OR_RETURN(code, isTemplate)                                                                      \
    const auto section = m_parser->FindIniSection(isTemplate ? CommTemplateSection(code) : CommClientSection(code));   \
    if (!m_parser->IsSectionExist(section))                                                                            \
    {                                                                                                                  \
        return MissingCommSection(isTemplate);                                                                         \
    }

// ---- Home currency and comparisons ----

const char* TStorageHub::ReplaceRubRurToMainRubles(const char* code) const
{
    // The answer for a rouble code points into m_baseCurrency and lasts only until that string
    // changes. Any other code, null included, comes back as the very pointer passed in.
    if (code != nullptr && (std::strcmp(code, "RUB") == 0 || std::strcmp(code, "RUR") == 0))
        return m_baseCurrency.c_str();
    return code;
}

// A code that is not a rouble code is returned by reference to the argument itself, so the result
// must not be kept when the argument was a temporary.
const std::string& TStorageHub::ReplaceRubRurToMainRubles(const std::string& code) const
{
    return code == "RUB" || code == "RUR" ? m_baseCurrency : code;
}

bool TStorageHub::IsEqualCurrencies(const char* a, const char* b, bool mainCodes) const
{
    // An empty or null code equals nothing, not even another empty one.
    if (a == nullptr || *a == '\0' || b == nullptr || *b == '\0')
        return false;
    // Only the first 12 characters take part, so two codes that differ from the 13th on compare
    // equal. The bound also keeps the copy from reading past that point.
    std::string first(a, strnlen(a, 12));
    std::string second(b, strnlen(b, 12));
    if (mainCodes)
    {
        // Both codes go through the same two steps: roubles to their default code, then the main
        // substitute of that result if there is one. The order matters, because the substitute is
        // looked up by the replaced code. It is cut to 12 characters as well, to keep both sides
        // comparable.
        for (std::string* code : {&first, &second})
        {
            *code = ReplaceRubRurToDefaultRubles(*code);
            if (const char* main = GetMainSubstituteCurrency(code->c_str()); main != nullptr)
                *code = std::string(main, strnlen(main, 12));
        }
    }
    return first == second;
}

bool TStorageHub::DoesClientSupportMultiCurrency(const char* client) const
{
    // Support is on for every client once the hub's flag is set, except those listed in
    // m_clientsNoMultiCurrency. With the flag off, the list makes no difference.
    return client != nullptr && m_supportMultiCurrency && m_clientsNoMultiCurrency.count(client) == 0;
}

void TStorageHub::ReplaceRubRurToSurInSet(std::set<std::string>& codes)
{
    // Adding the two counts makes both erasures run, where a short-circuiting || would skip the
    // second after a hit. {RUB, RUR, USD} becomes {SUR, USD}, and a set without either code gains
    // nothing.
    if (codes.erase("RUB") + codes.erase("RUR") != 0)
        codes.insert("SUR");
}

// ---- Global settings ----

HUB_PLAIN_FLAG_PAIR(SupportMultiCurrency, m_supportMultiCurrency)

HUB_PLAIN_FLAG_PAIR(MDPlusCurrencyRiskNetting, m_mdPlusCurrRiskNetting)

int32_t TStorageHub::GetClassesWithConsiderationOfSettleCurrencyFromGlobal(MDL_Array<char*>** out)
{
    return HandOutCodes(m_classesWithTradeCurrency, out, MDL_NOT_FOUND);
}

int32_t TStorageHub::SetClassesWithConsiderationOfSettleCurrencyToGlobal(const MDL_Array<char*>* classes)
{
    // A missing list keeps the classes: that is how a caller leaves them be.
    if (classes == nullptr)
        return MDL_OK;
    // Has to come before the set is built, because the strings are made from the raw pointers and
    // a null among them would be undefined.
    if (const int32_t code = CheckCodes(classes); code != MDL_OK)
        return code;
    // Each class is a key of its section, which a reload reads without
    // regard to case: two spellings of one class would come back as one.
    std::set<std::string> replaced(classes->items, classes->items + classes->count);
    // The same classes are put in a set that ignores case, and a smaller size betrays a clash:
    // "Abc" and "ABC" are two in the first set and one in the second, so the list is refused. An
    // exact repeat has already merged and passes.
    if (std::set<std::string, StringMapComparerFunc>(replaced.begin(), replaced.end()).size() != replaced.size())
        return MDL_INVALID_ARGUMENT;
    m_classesWithTradeCurrency = std::move(replaced);
    return MDL_OK;
}

void TStorageHub::SettingToStrBrokerQuoteBoardGlob(const TSection* /*section*/, std::string* text) const
{
    // Each board is a key with an empty value, so boards A and B give "A=" and "B=" on two lines,
    // and no boards give an empty text.
    text->clear();
    for (const std::string& code : m_brokerQuoteBoards)
        *text += code + "=\n";
}

int32_t TStorageHub::SetTransferBoardToGlobal(const MDL_Array<char*>* list)
{
    // A null list is refused here, while the setter of settlement-currency classes above takes it
    // as no change. An empty list clears the boards.
    return ReplaceByCodes(list, m_transferBoards);
}

int32_t TStorageHub::SetClassesWithoutCalculationAndControlLimitsToGlobal(const MDL_Array<char*>* list)
{
    // The list goes into m_brokerQuoteBoards, the set that SettingToStrBrokerQuoteBoardGlob writes
    // out, so the two names speak of one setting.
    return ReplaceByCodes(list, m_brokerQuoteBoards);
}

// ---- Multi-currency lists ----

void TStorageHub::FillSupportMultiCurrency()
{
    // The section was read once with its tags and codes upper-cased and
    // each tag's first line kept; the rouble codes are the home currency.
    m_addMultiCurrencyFilled = !m_addMultiCurrency.empty();
    // Only the codes inside the sets change, never the tags, so the filled flag taken just above
    // still holds afterwards.
    for (auto& [tag, codes] : m_addMultiCurrency)
        ReplaceRubRurToSurInSet(codes);
}

void TStorageHub::SettingToStrAddMultiCurrencyGlobal(const TSection* section, std::string* text) const
{
    // The section's own lines: the setter writes them in the library's
    // spelling, while the engine's map is upper-cased and rouble-replaced.
    text->clear();
    // Without a section the text stays empty, even if the map in memory holds lists.
    if (section == nullptr)
        return;
    for (const auto& [tag, codes] : *section)
        *text += tag + "=" + codes + "\n";
}

void TStorageHub::WriteAddMultiCurrencySection()
{
    const std::string& name = P::GetIniSectCode(iscAddMultiCurrency);
    // The old section goes first and is then built anew from the map, so tags dropped from the map
    // do not survive in the text. With an empty map the section is simply gone.
    if (CommSection(name) != nullptr)
        m_parser->RemoveIniSection(name);
    if (m_addMultiCurrency.empty())
        return;
    TSection keys;
    // Each tag becomes one key and its set one value: T with {A, B} is written as T and "A,B", in
    // the order of the set.
    for (const auto& [tag, codes] : m_addMultiCurrency)
    {
        std::string joined;
        GetRowWithDelimsFromListRows(joined, codes.begin(), codes.end(), ",");
        keys.emplace(tag, joined);
    }
    m_parser->AddIniSection(name, keys);
}

void TStorageHub::RereadGlobalAddMultiCurrency()
{
    // The security restrictions' global record read its lists when the
    // cache was built; it reads the section again as it is now written.
    TClientSecurityRestrictions* global = m_securityRestrictionsCache->GetGlobalSettings();
    if (global == nullptr)
        return;
    // The lists and the flag are reset before the section is sought, so when it no longer exists
    // the record ends up with no lists and not with the old ones.
    global->m_addMultiCurrency.clear();
    global->m_hasAddMultiCurrency = false;
    if (const TSection* section = CommSection(P::GetIniSectCode(iscAddMultiCurrency)))
        m_securityRestrictionsCache->ParseGlobalAddMultiCurrency(global, *section);
}

int32_t TStorageHub::HandOutTagLists(const std::map<std::string, std::set<std::string>>& lists,
                                     MDL_Array<MDL_StringListToTag>** out) const
{
    return HandOutEach(
        out, lists, [&](std::size_t count) { return m_memory.ConstructArrayClassListToTag(count); },
        [&](MDL_StringListToTag& record, const auto& entry)
        {
            // Lists read from the settings text can carry longer tags than the setters accept, so
            // the tag is cut to 4 characters. That leaves room for the terminator, which the next
            // lines put right after the copied part.
            const std::size_t length = std::min<std::size_t>(entry.first.size(), 4);
            std::memcpy(record.tag, entry.first.data(), length);
            record.tag[length] = '\0';
            FillCodeList(m_memory, record.list, entry.second);
        });
}

int32_t TStorageHub::GetAddMultiCurrencyFromGlobal(MDL_Array<MDL_StringListToTag>** out)
{
    if (out == nullptr)
        return MDL_INVALID_ARGUMENT;
    return HandOutTagLists(m_addMultiCurrency, out);
}

int32_t TStorageHub::SetAddMultiCurrencyToGlobal(MDL_Array<MDL_StringListToTag>* list)
{
    std::map<std::string, std::set<std::string>> lists;
    // Everything is read into a local map first, so a refused list changes neither the engine's
    // map nor the section nor the global record.
    if (const int32_t code = ReadTagCodeLists(list, true, lists); code != MDL_OK)
        return code;
    m_addMultiCurrency = std::move(lists);
    m_addMultiCurrencyFilled = !m_addMultiCurrency.empty();
    // The order is fixed: the section is written from the map just replaced, the global record is
    // read back from that section, and the indexes are told last, once the sections have their
    // final form.
    WriteAddMultiCurrencySection();
    RereadGlobalAddMultiCurrency();
    SectionIndexesEdited();
    return MDL_OK;
}

int32_t TStorageHub::GetAddMultiCurrency_Body(const char* code, bool isTemplate,
                                              MDL_Array<MDL_StringListToTag>** out) const
{
    if (out == nullptr)
        return MDL_INVALID_ARGUMENT;
    // The macro declares the record used below, or returns the code of the failed lookup.
    HUB_CLIENT_RECORD_OR_RETURN(code, isTemplate)
    return HandOutTagLists(record->m_addMultiCurrency, out);
}

int32_t TStorageHub::SetAddMultiCurrency_Body(const char* code, bool isTemplate,
                                              const MDL_Array<MDL_StringListToTag>* list)
{
    std::map<std::string, std::set<std::string>> lists;
    // Tags and codes keep the caller's case here, unlike in the global setter. The list is judged
    // before the owner is looked up, so a bad list answers its own code even for an unknown
    // client.
    if (const int32_t checked = ReadTagCodeLists(list, false, lists); checked != MDL_OK)
        return checked;
    HUB_COMM_OWNER_FOR_EDIT(code, isTemplate)
    record->m_addMultiCurrency = lists;
    // The flag follows the list: an empty one clears both the record's lists and the mark that it
    // has any.
    record->m_hasAddMultiCurrency = !lists.empty();
    const std::string prefix = StrUpper(P::GetIniParamCode(P::ipcAddMultiCurrency) + "_");
    // All of the owner's old tag lines go, whatever their case, since key and prefix are both
    // upper-cased for the test. The iterator continues from what erase returns, because the erased
    // one may no longer be advanced.
    for (auto key = section->second.begin(); key != section->second.end();)
        key = StringStartsCaseSens(StrUpper(key->first), prefix) ? section->second.erase(key) : std::next(key);
    for (const auto& [tag, codes] : lists)
    {
        std::string joined;
        GetRowWithDelimsFromListRows(joined, codes.begin(), codes.end(), ",");
        // One key per tag: for tag T the parameter's code, an underscore and T, with the codes
        // joined by commas. The underscore belongs to the prefix erased above, so the next call
        // finds these lines again.
        m_parser->SetIniParam(section, P::GetIniParamCode(P::ipcAddMultiCurrency) + "_" + tag, joined);
    }
    // The keys of a client section count among the library's tags.
    SectionIndexesEdited();
    return MDL_OK;
}

int32_t TStorageHub::GetAddMultiCurrencyFromClientSettings(const char* client, MDL_Array<MDL_StringListToTag>** out)
{
    return GetAddMultiCurrency_Body(client, false, out);
}

int32_t TStorageHub::GetAddMultiCurrencyFromClientTemplate(const char* name, MDL_Array<MDL_StringListToTag>** out)
{
    return GetAddMultiCurrency_Body(name, true, out);
}

int32_t TStorageHub::SetAddMultiCurrencyToClientSettings(const char* client, MDL_Array<MDL_StringListToTag>* list)
{
    return SetAddMultiCurrency_Body(client, false, list);
}

int32_t TStorageHub::SetAddMultiCurrencyToClientTemplate(const char* name, MDL_Array<MDL_StringListToTag>* list)
{
    return SetAddMultiCurrency_Body(name, true, list);
}

// ---- Boards and classes of clients and templates ----

int32_t TStorageHub::GetCodeListBody(const char* code, int32_t selector,
                                     std::vector<std::string> TClientSecurityRestrictions::*list,
                                     MDL_Array<char*>** out) const
{
    if (out == nullptr)
        return MDL_INVALID_ARGUMENT;
    // One body serves clients and templates: the selector picks the kind of record and the pointer
    // to member picks the list in it.
    HUB_CLIENT_RECORD_OR_RETURN(code, selector == kTemplateSelector)
    const std::vector<std::string>& codes = record->*list;
    // An empty list counts as no setting and answers not found, with the caller's pointer left
    // alone.
    if (codes.empty())
        return MDL_NOT_FOUND;
    MDL_Array<char*>* copy = nullptr;
    // Each string gets 13 bytes, 12 for the code and one for the terminator.
    if (m_memory.ConstructArrayStrings(&copy, codes.size(), 13) != MDL_OK)
        return MDL_OUT_OF_MEMORY;
    for (std::size_t i = 0; i < codes.size(); ++i)
    {
        // A stored code longer than 12 characters is cut, and the terminator is set by hand
        // because strncpy leaves it out for a source that fills the 12.
        std::strncpy(copy->items[i], codes[i].c_str(), 12);
        copy->items[i][12] = '\0';
    }
    *out = copy;
    return MDL_OK;
}

int32_t TStorageHub::SetCodeListBody(const char* code, int32_t selector,
                                     std::vector<std::string> TClientSecurityRestrictions::*list, const char* key,
                                     const MDL_Array<char*>* codes)
{
    if (const int32_t checked = CheckCodes(codes); checked != MDL_OK)
        return checked;
    const bool isTemplate = selector == kTemplateSelector;
    // Record and section are both found before either is changed, so an owner without a section is
    // refused with its record intact.
    HUB_COMM_OWNER_FOR_EDIT(code, isTemplate)
    std::vector<std::string>& stored = record->*list;
    // A vector keeps the caller's order and repeats, unlike the global sets: B, A, B is stored so
    // and written as "B,A,B".
    stored.assign(codes->items, codes->items + codes->count);
    // An empty list removes the key altogether, so the section does not keep a line with an empty
    // value. The record and the text change together in this method.
    if (stored.empty())
        section->second.erase(key);
    else
        m_parser->SetIniParam(section, key, Joined(stored));
    return MDL_OK;
}

int32_t TStorageHub::GetTransferBoard_Body(const char* code, int32_t selector, MDL_Array<char*>** out) const
{
    return GetCodeListBody(code, selector, &TClientSecurityRestrictions::m_transferBoards, out);
}

int32_t TStorageHub::SetTransferBoard_Body(const char* code, int32_t selector, const MDL_Array<char*>* list)
{
    return SetCodeListBody(code, selector, &TClientSecurityRestrictions::m_transferBoards,
                           P::GetIniParamCode(P::ipcTransferBoard).c_str(), list);
}

int32_t TStorageHub::GetClassesWithoutCalculationAndControlLimitsBody(const char* code, int32_t selector,
                                                                      MDL_Array<char*>** out) const
{
    // The same member is used by the setter below and by the renderer of the broker quote board
    // line, so all three must stay on one list.
    return GetCodeListBody(code, selector, &TClientSecurityRestrictions::m_brokerQuoteBoards, out);
}

int32_t TStorageHub::SetClassesWithoutCalculationAndControlLimitsBody(const char* code, int32_t selector,
                                                                      const MDL_Array<char*>* list)
{
    return SetCodeListBody(code, selector, &TClientSecurityRestrictions::m_brokerQuoteBoards,
                           P::GetIniParamCode(P::ipcBrokerQuoteBoard).c_str(), list);
}

int32_t TStorageHub::GetTransferBoardFromClientSettings(const char* client, MDL_Array<char*>** out)
{
    return GetTransferBoard_Body(client, 1, out);
}

int32_t TStorageHub::GetTransferBoardFromClientTemplate(const char* name, MDL_Array<char*>** out)
{
    return GetTransferBoard_Body(name, kTemplateSelector, out);
}

int32_t TStorageHub::SetTransferBoardToClientSettings(const char* client, const MDL_Array<char*>* list)
{
    // The length is tested before the list and the lookup, so a code that is too long wins over a
    // bad list. Null skips the test, since strlen cannot take it, and is passed on.
    if (client != nullptr && std::strlen(client) > 12)
        return MDL_CLIENT_CODE_TOO_LONG;
    return SetTransferBoard_Body(client, 1, list);
}

int32_t TStorageHub::SetTransferBoardToClientTemplate(const char* name, const MDL_Array<char*>* list)
{
    return SetTransferBoard_Body(name, kTemplateSelector, list);
}

int32_t TStorageHub::GetClassesWithoutCalculationAndControlLimitsFromClientSettings(const char* client,
                                                                                    MDL_Array<char*>** out)
{
    return GetClassesWithoutCalculationAndControlLimitsBody(client, 1, out);
}

int32_t TStorageHub::GetClassesWithoutCalculationAndControlLimitsFromClientTemplate(const char* name,
                                                                                    MDL_Array<char*>** out)
{
    return GetClassesWithoutCalculationAndControlLimitsBody(name, kTemplateSelector, out);
}

int32_t TStorageHub::SetClassesWithoutCalculationAndControlLimitsToClientSettings(const char* client,
                                                                                  const MDL_Array<char*>* list)
{
    return SetClassesWithoutCalculationAndControlLimitsBody(client, 1, list);
}

int32_t TStorageHub::SetClassesWithoutCalculationAndControlLimitsToClientTemplate(const char* name,
                                                                                  const MDL_Array<char*>* list)
{
    return SetClassesWithoutCalculationAndControlLimitsBody(name, kTemplateSelector, list);
}

// ---- Currency replacement ----

void TStorageHub::ParseCurrencyReplacement(const TSection& lines, std::string mainCurrency)
{
    // The main currency comes either from the caller, who took it from the section's name, or from
    // the MAIN line. A section that offers neither is skipped without an error.
    if (mainCurrency.empty())
    {
        const DL::TIniFound main = P::FindParam(&lines, std::string("MAIN"));
        if (main == nullptr)
            return;
        mainCurrency = StrUpper(*main);
    }
    for (const auto& [key, value] : lines)
    {
        // The MAIN line names the currency and is no discount. Lines with an empty key or value
        // are passed over, so they do not create an entry.
        if (key == "MAIN" || key.empty() || value.empty())
            continue;
        // Assignment adds to what other sections gave the same main currency, and the later value
        // wins for a currency given twice.
        m_currencyReplacement[mainCurrency][key] = P::ReadDouble(value);
    }
}

void TStorageHub::ParseCurrencyReplacement()
{
    const std::string word = StrUpper(P::GetIniSectCode(iscCurrency));
    for (const auto& [name, lines] : m_parser->GetSections())
    {
        const std::string upper = StrUpper(name);
        // First the plain section and the one with "2" after its name, which state their main
        // currency in a MAIN line. The empty string passed on is what asks for that line.
        if ((upper == word || upper == word + "2") && !lines.empty())
            ParseCurrencyReplacement(lines, std::string());
    }
    // A second pass, so that sections with the currency in their name override the plain ones. If
    // the plain section has MAIN=USD and EUR=1 and the one named for USD has EUR=2, the discount
    // kept is 2.
    for (const auto& [name, lines] : m_parser->GetSections())
    {
        const std::string upper = StrUpper(name);
        // rfind with position 0 matches only at the start of the name. The part after the
        // underscore is the main currency, already in upper case, as in "USD" from a name that
        // ends in "_USD".
        if (upper.rfind(word + "_", 0) == 0 && !lines.empty())
            ParseCurrencyReplacement(lines, upper.substr(word.size() + 1));
    }
}

void TStorageHub::WriteCurrencyReplacementSection(const std::string& mainCurrency)
{
    // Every section that gave this main currency goes; one section in the
    // "Currency_" form takes its place.
    const std::string word = StrUpper(P::GetIniSectCode(iscCurrency));
    // The names are copied first and the sections removed in a second loop, because removing one
    // would change the container while it is being walked.
    std::vector<std::string> stale;
    for (const auto& [name, lines] : m_parser->GetSections())
    {
        const std::string upper = StrUpper(name);
        const DL::TIniFound main = P::FindParam(&lines, std::string("MAIN"));
        // The MAIN value is upper-cased but mainCurrency is not in that comparison, so the caller
        // must pass it in upper case, as SetCurrencyReplacementToGlobal does.
        if (upper == word + "_" + StrUpper(mainCurrency) ||
            ((upper == word || upper == word + "2") && main != nullptr && StrUpper(*main) == mainCurrency))
            stale.push_back(name);
    }
    for (const std::string& name : stale)
        m_parser->RemoveIniSection(name);
    const auto found = m_currencyReplacement.find(mainCurrency);
    // A main currency no longer in the map gets no new section; the removal above was all there
    // was to do.
    if (found == m_currencyReplacement.end())
        return;
    TSection keys;
    for (const auto& [currency, discount] : found->second)
        keys.emplace(currency, DoubleToShortestText(discount));
    m_parser->AddIniSection(P::GetIniSectCode(iscCurrency) + "_" + mainCurrency, keys);
}

std::string TStorageHub::SettingToStrGlobalCurrencyReplacement() const
{
    std::string text;
    for (const auto& [main, pairs] : m_currencyReplacement)
    {
        // For main USD with EUR at 0.5 this gives a header ending in "_USD]" and then the line
        // "EUR=0.5". The line break stands before each pair and once at the end, so every section
        // closes with one.
        text += "[" + P::GetIniSectCode(iscCurrency) + "_" + main + "]";
        for (const auto& [currency, discount] : pairs)
            text += "\n" + currency + "=" + DoubleToShortestText(discount);
        text += "\n";
    }
    return text;
}

void TStorageHub::CurrencyReplacementTemplateLines(
    std::string* out, const std::map<std::string, std::map<std::string, double>>& replacement)
{
    out->clear();
    // Main and replacing currency share the key: USD with EUR at 0.5 writes the parameter's code
    // followed by "USD,EUR=0.5". A main currency without discounts writes nothing.
    for (const auto& [main, pairs] : replacement)
        for (const auto& [currency, discount] : pairs)
            *out += P::GetIniParamCode(P::ipcCurrency_) + main + "," + currency + "=" + DoubleToShortestText(discount) +
                    "\n";
}

int32_t TStorageHub::GetCurrencyReplacementFromGlobal(const char* mainCurrency,
                                                      MDL_Array<MDL_CurrencyWithDiscount>** out)
{
    if (out == nullptr || mainCurrency == nullptr)
        return MDL_INVALID_ARGUMENT;
    const auto found = m_currencyReplacement.find(mainCurrency);
    if (found == m_currencyReplacement.end())
        return MDL_NOT_FOUND;
    return HandOutDiscounts(m_memory, found->second, out);
}

int32_t TStorageHub::SetCurrencyReplacementToGlobal(const char* mainCurrency, MDL_Array<MDL_CurrencyWithDiscount>* list)
{
    if (list == nullptr)
        return MDL_INVALID_ARGUMENT;
    std::map<std::string, double> discounts;
    // The discounts are read into a local map, so a refused currency or list leaves the held
    // replacement and its section as they were.
    if (const int32_t code = ReadReplacement(mainCurrency, list, discounts); code != MDL_OK)
        return code;
    // Kept as the section name reads back: upper case.
    const std::string main = StrUpper(mainCurrency);
    // The old discounts are dropped as a whole and not merged with the new ones. An empty list
    // therefore removes the main currency, and its sections go with the write that follows.
    m_currencyReplacement.erase(main);
    if (!discounts.empty())
        m_currencyReplacement.emplace(main, discounts);
    // Must come after the map is changed, since the section is written from it.
    WriteCurrencyReplacementSection(main);
    return MDL_OK;
}

int32_t TStorageHub::GetCurrencyReplacementFromClientTemplate(const char* name, const char* mainCurrency,
                                                              MDL_Array<MDL_CurrencyWithDiscount>** out)
{
    if (IsNullOrEmpty(name) || IsNullOrEmpty(mainCurrency) || out == nullptr)
        return MDL_INVALID_ARGUMENT;
    if (std::strlen(name) > 12)
        return MDL_TEMPLATE_CODE_TOO_LONG;
    // A code no currency can have is refused rather than looked up.
    if (std::strlen(mainCurrency) > 12)
        return MDL_CURRENCY_CODE_TOO_LONG;
    // The lengths are judged before this lookup, so a currency that is too long gets its own code
    // even when the template does not exist.
    HUB_CLIENT_RECORD_OR_RETURN(name, true)
    const auto found = record->m_currencyRates.find(mainCurrency);
    if (found == record->m_currencyRates.end())
        return MDL_NOT_FOUND;
    return HandOutDiscounts(m_memory, found->second, out);
}

int32_t TStorageHub::SetCurrencyReplacementToClientTemplate(const char* name, const char* mainCurrency,
                                                            MDL_Array<MDL_CurrencyWithDiscount>* list)
{
    if (name == nullptr || *name == '\0' || list == nullptr)
        return MDL_INVALID_ARGUMENT;
    if (std::strlen(name) > 12)
        return MDL_TEMPLATE_CODE_TOO_LONG;
    std::map<std::string, double> discounts;
    // Checked before the template is sought, and before its record is touched.
    if (const int32_t code = ReadReplacement(mainCurrency, list, discounts); code != MDL_OK)
        return code;
    HUB_CLIENT_TEMPLATE_FOR_EDIT_OR_RETURN(name)
    record->m_currencyRates[mainCurrency] = discounts;
    record->m_hasCurrencyRates = true;
    // The template's replacement lines written again from its record.
    const std::string prefix = StrUpper(P::GetIniParamCode(P::ipcCurrency_));
    // The lines of every main currency are erased, not only those of the one being set, because
    // the text below is built from the whole record. That is why the record has to be updated
    // first.
    for (auto key = section->second.begin(); key != section->second.end();)
        key = StringStartsCaseSens(StrUpper(key->first), prefix) ? section->second.erase(key) : std::next(key);
    std::string lines;
    CurrencyReplacementTemplateLines(&lines, record->m_currencyRates);
    SetLinesOfText(*m_parser, section, lines);
    return MDL_OK;
}

int32_t TStorageHub::GetMainCurrCodeListFromClientTemplateCurrencyReplacement(const char* name, MDL_Array<char*>** out)
{
    if (out == nullptr || name == nullptr || *name == '\0')
        return MDL_INVALID_ARGUMENT;
    if (std::strlen(name) > 12)
        return MDL_TEMPLATE_CODE_TOO_LONG;
    HUB_CLIENT_RECORD_OR_RETURN(name, true)
    if (record->m_currencyRates.empty())
        return MDL_NOT_FOUND;
    // The map's keys are copied into a set because HandOutCodes takes a list of codes, not a map.
    std::set<std::string> mains;
    for (const auto& [main, pairs] : record->m_currencyRates)
        mains.insert(main);
    return HandOutCodes(mains, out, MDL_NOT_FOUND);
}
#undef HUB_COMM_OWNER_FOR_EDIT
} // namespace DL
