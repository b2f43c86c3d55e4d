// The settings editor's accessors of the portfolio-risk configuration
// sections: the common and per-trade-account parameters, the spread
// tiers, the trade accounts and additional base assets of a configuration
// and the use of portfolio margining in the General section. They edit the
// section text; the configurations the engine asks are read again after
// every edit. The calls that name a template or a base asset reach them
// through the rows of HubClientsRiskCalls.def.
#include "StorageHub.h"

#include "CodeLists.h"
#include "HubRestrictionEdits.h"
#include "HubRowHelpers.h"
#include "HubTemplateClients.h"
#include "HubTextLists.h"
#include "StringUtils.h"

#include <cstring>
#include <functional>

namespace DL
{
namespace
{
// Counted without the terminator, so a code of 12 characters passes and one of 13 does not. Cells
// handed out for codes are therefore kCodeLength + 1 bytes wide.
constexpr std::size_t kCodeLength = 12;
const std::string kGlobalSection = "PortfolioRiskConfig";
// The global section's name is this prefix without the underscore. It is shorter than the prefix,
// so the two scans over section names never take the global section for a template or a base
// asset.
const std::string kSectionPrefix = "PortfolioRiskConfig_";
const std::string kSpreadTiers = "SpreadTiers";
const std::string kAddBaseAssets = "AddBaseAssets";
const std::string kUsePgo = "UsePGO";

// A code the reader reads back as given inside a comma list.
bool IsStorable(const char* code, std::size_t size)
{
    // The scan stops at size, so text longer than size is judged by its first size characters
    // alone. Callers with a fixed limit must test the length, or the terminator, before they come
    // here.
    return IsStorableText(std::string_view(code, ::strnlen(code, size)));
}
// A fixed field holds a terminated code the reader reads back.
template <std::size_t Size>
bool IsStorableField(const char (&field)[Size])
{
    // The terminator is looked for first: without it strnlen would stop at Size and a field filled
    // to its last byte would be judged as if it were a complete code.
    return std::memchr(field, '\0', Size) != nullptr && IsStorable(field, Size);
}

// The codes a record would write into key names: each terminated and
// readable, so that the keys read back as the record's.
bool IsStorableRecord(const MDL_PortfolioRiskConfigSettings& record)
{
    // A null items pointer is accepted when its count is zero, which is how an empty list may be
    // given. With a nonzero count it is refused here, before the loops below index it.
    if ((record.interSpread.count != 0 && record.interSpread.items == nullptr) ||
        (record.intraSpread.count != 0 && record.intraSpread.items == nullptr) ||
        (record.volatilitySlope.count != 0 && record.volatilitySlope.items == nullptr))
        return false;
    // Three texts of each row are tested: the base asset and both tiers of the ratio. One bad text
    // refuses the whole record, so a caller never writes part of it.
    for (uint64_t i = 0; i < record.interSpread.count; ++i)
    {
        const MDL_InterSpread& spread = record.interSpread.items[i];
        if (!IsStorableField(spread.baseAsset) || !IsStorableField(spread.spreadRatio.firstTier) ||
            !IsStorableField(spread.spreadRatio.secondTier))
            return false;
    }
    for (uint64_t i = 0; i < record.intraSpread.count; ++i)
    {
        const MDL_SpreadRatio& spread = record.intraSpread.items[i];
        if (!IsStorableField(spread.firstTier) || !IsStorableField(spread.secondTier))
            return false;
    }
    // The slope rows carry no text to test, just an option type that has to lie in 0 to 3; -1 or 4
    // refuses the record.
    for (uint64_t i = 0; i < record.volatilitySlope.count; ++i)
        if (record.volatilitySlope.items[i].optionType < 0 || record.volatilitySlope.items[i].optionType > 3)
            return false;
    return true;
}

// Gives an overlong account its own answer: 13 characters return MDL_TRADE_ACCOUNT_TOO_LONG, while
// an empty or unstorable account returns MDL_INVALID_ARGUMENT. The length has to come before
// IsStorable, which looks at the first 12 characters and no further.
int32_t CheckAccount(const char* account)
{
    if (IsEmptyText(account))
        return MDL_INVALID_ARGUMENT;
    if (std::strlen(account) > kCodeLength)
        return MDL_TRADE_ACCOUNT_TOO_LONG;
    return IsStorable(account, kCodeLength) ? MDL_OK : MDL_INVALID_ARGUMENT;
}
} // namespace

int32_t TStorageHub::CheckRiskTemplateName(const char* name)
{
    // Template names have no length limit here, unlike base asset names, which are held to 12
    // characters.
    return IsEmptyText(name) ? MDL_INVALID_ARGUMENT : MDL_OK;
}

// Handed to ForwardRiskCall by the base asset calls at the end. An overlong name answers
// MDL_INVALID_ARGUMENT here, whereas the calls that add or remove a base asset section answer
// MDL_SECURITY_CODE_TOO_LONG for the same name.
int32_t TStorageHub::CheckRiskBaseAssetName(const char* name)
{
    return IsEmptyText(name) || std::strlen(name) > kCodeLength ? MDL_INVALID_ARGUMENT : MDL_OK;
}

// Templates and base assets share this one name space: "ABC" becomes "PortfolioRiskConfig_ABC" for
// both. A template and a base asset section of the same name therefore cannot exist side by side,
// and the keys inside the section tell which of the two it is.
std::string TStorageHub::RiskSectionName(const char* name)
{
    return kSectionPrefix + name;
}

// Looks a section up by its full name and separates two kinds of absence. A missing named section
// is MDL_TEMPLATE_MISSING even when create is set, so an edit cannot bring a template into being.
// A missing global section is MDL_NOT_FOUND on reading and is created on editing.
int32_t TStorageHub::FindRiskSection(const std::string& name, bool create, TIniParser::TSectionIt& section)
{
    section = m_parser->FindIniSection(name);
    if (m_parser->IsSectionExist(section))
        return MDL_OK;
    if (name != kGlobalSection)
        return MDL_TEMPLATE_MISSING;
    if (!create)
        return MDL_NOT_FOUND;
    section = m_parser->FindOrCreateIniSection(name);
    return MDL_OK;
}

// Has to follow each change to the risk sections' text, since the parsed configurations are held
// apart from it. The three containers are emptied before parsing so that a section or key that is
// gone leaves no entry behind. SectionIndexesEdited comes last, after the new configurations are
// in place.
void TStorageHub::RereadPortfolioRiskConfigs()
{
    m_childToParentBaseAssets.clear();
    m_portRiskConfigs.clear();
    m_portfolioSpreadOrder.clear();
    ParsePortfolioRiskConfigs();
    SectionIndexesEdited();
}

// The common start of the getters: given says whether the caller supplied an output pointer.
// Arguments are judged before the lookup, so a null output answers MDL_INVALID_ARGUMENT even when
// the section is missing as well. Passing false for create keeps a read from adding the global
// section.
int32_t TStorageHub::ReadRiskSection(const std::string& name, bool given, TIniParser::TSectionIt& section)
{
    if (name.empty() || !given)
        return MDL_INVALID_ARGUMENT;
    return FindRiskSection(name, false, section);
}

// Finds the section, runs the edit on it and reads the configurations again. The edit returns
// nothing and so cannot refuse: callers must finish all validation before calling. It runs before
// this method returns, which is why the callers' lambdas may capture their arguments by reference.
int32_t TStorageHub::EditRiskSection(const std::string& name, const std::function<void(TIniParser::TSectionIt)>& edit)
{
    TIniParser::TSectionIt section;
    const int32_t found = FindRiskSection(name, true, section);
    if (found != MDL_OK)
        return found;
    edit(section);
    RereadPortfolioRiskConfigs();
    return MDL_OK;
}

int32_t TStorageHub::GetCommonSettingsFromPortfolioRiskConfig(const std::string& name,
                                                              MDL_PortfolioRiskConfigSettings** out)
{
    TIniParser::TSectionIt section;
    if (const int32_t found = ReadRiskSection(name, out != nullptr, section); found != MDL_OK)
        return found;
    m_parser->GetPortfolioRiskConfigSettings(out, &section->second, &m_memory);
    return MDL_OK;
}

int32_t TStorageHub::SetCommonSettingsToPortfolioRiskConfig(const std::string& name,
                                                            const MDL_PortfolioRiskConfigSettings* record)
{
    // The null test has to stand before IsStorableRecord, which receives the record by
    // dereferencing the pointer.
    if (record == nullptr || name.empty() || !IsStorableRecord(*record))
        return MDL_INVALID_ARGUMENT;
    // The empty text takes the place of the account that the individual setter passes, so the same
    // parser call serves the common parameters.
    return EditRiskSection(name, [&](TIniParser::TSectionIt section)
                           { m_parser->SetPortfolioRiskConfigSettings(record, section, std::string()); });
}

// Reads an account's parameters by copying its keys, without their account prefix, into a
// temporary section and giving that to the same parser call that reads the common ones. The
// account is compared with existing keys and never written, so its length is checked but not
// whether it is storable.
int32_t TStorageHub::GetIndividualSettingsFromPortfolioRiskConfig(const std::string& name, const char* account,
                                                                  MDL_PortfolioRiskConfigSettings** out)
{
    if (name.empty() || out == nullptr || IsEmptyText(account))
        return MDL_INVALID_ARGUMENT;
    if (std::strlen(account) > kCodeLength)
        return MDL_TRADE_ACCOUNT_TOO_LONG;
    TIniParser::TSectionIt section;
    const int32_t found = FindRiskSection(name, false, section);
    if (found != MDL_OK)
        return found;
    // Both sides are upper-cased, so the account matches in any letter case. The underscore
    // belongs to the prefix so that account ACC1 does not pick up the keys of ACC12.
    const std::string prefix = StrUpper(account) + "_";
    TSettingsSection keys;
    // For account acc1 the key ACC1_LimitKind is copied as LimitKind. A key that is nothing but
    // the prefix is passed over, because it would leave an empty name.
    for (const auto& [key, value] : section->second)
        if (key.size() > prefix.size() && StrUpper(key.substr(0, prefix.size())) == prefix)
            keys.emplace(key.substr(prefix.size()), value);
    // No key with the prefix means that the account has no settings of its own here. The section
    // itself was found, so this is MDL_NOT_FOUND rather than MDL_TEMPLATE_MISSING.
    if (keys.empty())
        return MDL_NOT_FOUND;
    m_parser->GetPortfolioRiskConfigSettings(out, &keys, &m_memory);
    return MDL_OK;
}

int32_t TStorageHub::SetIndividualSettingsToPortfolioRiskConfig(const std::string& name, const char* account,
                                                                const MDL_PortfolioRiskConfigSettings* record)
{
    if (record == nullptr || name.empty())
        return MDL_INVALID_ARGUMENT;
    // The account is judged before the record's contents. When both are bad, the caller learns of
    // the account first, for example as MDL_TRADE_ACCOUNT_TOO_LONG.
    const int32_t checked = CheckAccount(account);
    if (checked != MDL_OK)
        return checked;
    if (!IsStorableRecord(*record))
        return MDL_INVALID_ARGUMENT;
    return EditRiskSection(name, [&](TIniParser::TSectionIt section)
                           { m_parser->SetPortfolioRiskConfigSettings(record, section, account); });
}

// Tiers are stored as one flat comma list in which a name and its term alternate. "T1,30,T2,90"
// splits into four items and is handed out as two tiers, T1 with term 30 and T2 with term 90.
int32_t TStorageHub::GetSpreadTiersFromPortfolioRiskConfig(const std::string& name, MDL_Array<MDL_SpreadTier>** out)
{
    TIniParser::TSectionIt section;
    if (const int32_t found = ReadRiskSection(name, out != nullptr, section); found != MDL_OK)
        return found;
    const DL::TIniFound value = TIniParser::FindParam(&section->second, kSpreadTiers);
    const std::vector<std::string> items =
        value == nullptr ? std::vector<std::string>() : BoardListToVector(value->c_str(), ',', false);
    // An odd count means a name without its term, and the loop below would read items[i + 1] past
    // the end. Zero items pass this test and are answered as MDL_NOT_FOUND by the next one.
    if (items.size() % 2 != 0)
        return MDL_NOT_COMPLETED;
    if (items.empty())
        return MDL_NOT_FOUND;
    MDL_Array<MDL_SpreadTier>* list = m_memory.ConstructArrayOfSpreadTiers(items.size() / 2);
    for (std::size_t i = 0; i < items.size(); i += 2)
    {
        // i steps over items in twos, so i / 2 is the tier's index: items 2 and 3 fill tier 1.
        MDL_SpreadTier& tier = list->items[i / 2];
        strncpy_0(tier.tierName, items[i], sizeof tier.tierName);
        // strtol gives 0 for a term that does not start with a number, so such text does not fail
        // the call.
        tier.tierTerm = static_cast<int32_t>(std::strtol(items[i + 1].c_str(), nullptr, 10));
    }
    *out = list;
    return MDL_OK;
}

int32_t TStorageHub::SetSpreadTiersToPortfolioRiskConfig(const std::string& name,
                                                         const MDL_Array<MDL_SpreadTier>* tiers)
{
    if (name.empty() || tiers == nullptr || (tiers->count != 0 && tiers->items == nullptr))
        return MDL_INVALID_ARGUMENT;
    std::string text;
    // The whole list is checked and turned into text before the section is looked up, so a bad
    // tier in the middle leaves the stored list as it was. Each tier adds "name,term," and the
    // last comma is dropped in the edit.
    for (uint64_t i = 0; i < tiers->count; ++i)
    {
        const MDL_SpreadTier& tier = tiers->items[i];
        if (tier.tierName[0] == '\0' || tier.tierTerm < 0 || !IsStorableField(tier.tierName))
            return MDL_INVALID_ARGUMENT;
        text += std::string(tier.tierName) + "," + std::to_string(tier.tierTerm) + ",";
    }
    return EditRiskSection(name,
                           [&](TIniParser::TSectionIt section)
                           {
                               // No tiers means no key: it is erased, and the getter then answers
                               // MDL_NOT_FOUND. The branch is also needed because pop_back on an
                               // empty string is undefined.
                               if (text.empty())
                               {
                                   section->second.erase(kSpreadTiers);
                               }
                               else
                               {
                                   text.pop_back();
                                   m_parser->SetIniParam(section, kSpreadTiers, text);
                               }
                           });
}

// There is no stored list of accounts; they are derived from the key names. The part of a key
// before its first underscore is taken as the account, and the set keeps one copy of each, in
// sorted order.
int32_t TStorageHub::GetTrdAccListFromPortfolioRiskConfig(const std::string& name, MDL_Array<char*>** out)
{
    TIniParser::TSectionIt section;
    if (const int32_t found = ReadRiskSection(name, out != nullptr, section); found != MDL_OK)
        return found;
    std::set<std::string> accounts;
    for (const auto& [key, value] : section->second)
    {
        // ACC1_LimitKind and ACC1_UseFullPortfolioValue together give one ACC1. Keys without an
        // underscore, such as SpreadTiers or AddBaseAssets, belong to the configuration as a whole
        // and give nothing.
        const std::size_t at = key.find('_');
        if (at != std::string::npos)
            accounts.insert(key.substr(0, at));
    }
    // These two can also come up as the first part of a key but are not accounts. A new common key
    // with an underscore in its name needs its first part erased here too, or it will be listed as
    // a trade account.
    accounts.erase("Spread");
    accounts.erase("VolatilitySlope");
    return HandOutTexts(m_memory, accounts, out);
}

int32_t TStorageHub::GetAdditionalBaseAssetsListFromPortfolioRiskConfig(const std::string& name, MDL_Array<char*>** out)
{
    TIniParser::TSectionIt section;
    if (const int32_t found = ReadRiskSection(name, out != nullptr, section); found != MDL_OK)
        return found;
    const DL::TIniFound value = TIniParser::FindParam(&section->second, kAddBaseAssets);
    const std::vector<std::string> items =
        value == nullptr ? std::vector<std::string>() : BoardListToVector(value->c_str(), ',', true);
    // A missing key and a list without items get the same answer, so a caller cannot tell them
    // apart.
    if (items.empty())
        return MDL_NOT_FOUND;
    return HandOutCells(m_memory, items, kCodeLength + 1, out);
}

int32_t TStorageHub::SetAdditionalBaseAssetsListToPortfolioRiskConfig(const std::string& name,
                                                                      const MDL_Array<char*>* assets)
{
    if (name.empty() || assets == nullptr || (assets->count != 0 && assets->items == nullptr))
        return MDL_INVALID_ARGUMENT;
    std::vector<std::string> codes;
    for (uint64_t i = 0; i < assets->count; ++i)
    {
        const char* code = assets->items[i];
        // The length is tested before IsStorable because that call is limited to the first 12
        // characters. One bad code refuses the whole list, and nothing has been written by then.
        if (IsEmptyText(code) || std::strlen(code) > kCodeLength || !IsStorable(code, kCodeLength))
            return MDL_INVALID_ARGUMENT;
        codes.emplace_back(code);
    }
    return EditRiskSection(name,
                           [&](TIniParser::TSectionIt section) {
                               // The first flag is true here and in SetTemplateClients, where a
                               // complete list is given, and false where a single client is added
                               // to a list.
                               TIniParser::ChangeIniParamValueListByKey(&section->second, kAddBaseAssets,
                                                                        ListToString(codes, ","), true, false);
                           });
}

// Two kinds of absence differ: without a written General section the answer is MDL_NOT_FOUND,
// while a General section that lacks the key succeeds with 0.
int32_t TStorageHub::GetUsePGOFromGlobal(int* out)
{
    if (out == nullptr)
        return MDL_INVALID_ARGUMENT;
    if (!IsGeneralWritten())
        return MDL_NOT_FOUND;
    const TSection* general = FindSection("General");
    const DL::TIniFound value = general == nullptr ? nullptr : TIniParser::FindParam(general, kUsePgo);
    *out = value == nullptr ? 0 : static_cast<int>(std::strtol(value->c_str(), nullptr, 10));
    return MDL_OK;
}

int32_t TStorageHub::SetUsePGOToGlobal(int value)
{
    if (value != 0 && value != 1)
        return MDL_INVALID_ARGUMENT;
    // Switching off erases the key instead of writing 0. GetUsePGOFromGlobal reads a missing key
    // as 0, so both forms would mean the same.
    const TIniParser::TSectionIt general = GeneralSection();
    if (value == 1)
        m_parser->SetIniParam(general, kUsePgo, "1");
    else
        general->second.erase(kUsePgo);
    return MDL_OK;
}

// A margin template (scope 2) or a client's margin section (scope 1): the
// limit-kind-0 section whose settings the engine reads, read again after
// an edit so that its switch follows the text.
int32_t TStorageHub::GetUsePGOFromMarginSection(const char* code, int scope, int* out)
{
    if (out == nullptr)
        return MDL_INVALID_ARGUMENT;
    TIniParser::TSectionIt section;
    if (const int32_t found = MarginBaseSection(code, scope, section); found != MDL_OK)
        return found;
    // Here -1 reports that the section has no key of its own, which is kept apart from a stored 0.
    // The General getter makes no such difference.
    const DL::TIniFound value = TIniParser::FindParam(&section->second, kUsePgo);
    *out = value == nullptr ? -1 : static_cast<int>(std::strtol(value->c_str(), nullptr, 10));
    return MDL_OK;
}

int32_t TStorageHub::SetUsePGOToMarginSection(const char* code, int scope, int value)
{
    // Accepts what the getter can report for an unset, off or on switch, so a value read as -1, 0
    // or 1 can be written back.
    if (value < -1 || value > 1)
        return MDL_INVALID_ARGUMENT;
    TIniParser::TSectionIt section;
    if (const int32_t found = MarginBaseSection(code, scope, section); found != MDL_OK)
        return found;
    // -1 removes the key, while 0 is written out as "0". Erasing for 0 as well, as the General
    // setter does, would turn an explicit off into unset.
    if (value == -1)
        section->second.erase(kUsePgo);
    else
        m_parser->SetIniParam(section, kUsePgo, std::to_string(value));
    // Must come after the text has changed, because the section's settings are read again from
    // that text.
    MarginSectionEdited(code, scope);
    return MDL_OK;
}

int32_t TStorageHub::GetUsePGOFromMarginTemplate(const char* code, int* out)
{
    return GetUsePGOFromMarginSection(code, 2, out);
}

int32_t TStorageHub::SetUsePGOToMarginTemplate(const char* code, int value)
{
    return SetUsePGOToMarginSection(code, 2, value);
}

int32_t TStorageHub::GetUsePGOFromClientSettings(const char* code, int* out)
{
    return GetUsePGOFromMarginSection(code, 1, out);
}

int32_t TStorageHub::SetUsePGOToClientSettings(const char* code, int value)
{
    return SetUsePGOToMarginSection(code, 1, value);
}

namespace
{
const std::string kClients = "Clients";
const std::string kMainAsset = "MainAsset";
const std::string kBoardTag = "BoardTag";
// The longest board tag in characters, without the terminator.
constexpr std::size_t kTagLength = 4;

// A missing key gives an empty list, the same as a key without items. Callers that must know
// whether the key is there look it up with FindParam themselves.
std::vector<std::string> ItemsOf(const TSettingsSection& section, const std::string& key)
{
    const DL::TIniFound value = TIniParser::FindParam(&section, key);
    return value == nullptr ? std::vector<std::string>() : BoardListToVector(value->c_str(), ',', false);
}

// The comparison is exact, letter case included, so "abc" is not found in a list that holds "ABC".
bool Lists(const std::vector<std::string>& items, const std::string& code)
{
    return std::find(items.begin(), items.end(), code) != items.end();
}

// What an add (forAdd) or a remove of one client of a template's list
// checks first, in this order: the name and the client given (3), the
// client's length (the client's too-long code), and for an add a client
// the reader reads back (3).
int32_t CheckTemplateClient(const char* name, const char* client, bool forAdd)
{
    if (IsEmptyText(name) || IsEmptyText(client))
        return MDL_INVALID_ARGUMENT;
    if (std::strlen(client) > kCodeLength)
        return MDL_CLIENT_CODE_TOO_LONG;
    // A remove writes no new code, so the test is not needed there; whether the client is present
    // is decided by the list itself.
    if (forAdd && !IsStorable(client, kCodeLength))
        return MDL_INVALID_ARGUMENT;
    return MDL_OK;
}
} // namespace

// The client lists of the portfolio-risk and base-assets templates.
int32_t TStorageHub::GetTemplateClients(const std::string& prefix, const char* name, MDL_Array<char*>** out)
{
    if (out == nullptr || IsEmptyText(name))
        return MDL_INVALID_ARGUMENT;
    const TSection* section = FindSection((prefix + name).c_str());
    if (section == nullptr)
        return MDL_TEMPLATE_MISSING;
    // This is a copy. Clearing an overlong client below changes what is handed out and not the
    // stored text, and the other clients keep their positions.
    std::vector<std::string> clients = ItemsOf(*section, kClients);
    if (clients.empty())
        return MDL_NOT_FOUND;
    // A client too long for its cell is handed out empty.
    for (std::string& client : clients)
        if (client.size() > kCodeLength)
            client.clear();
    return HandOutCells(m_memory, clients, kCodeLength + 1, out);
}

int32_t TStorageHub::SetTemplateClients(const std::string& prefix, const char* name, const MDL_Array<char*>* clients)
{
    if (IsEmptyText(name) || clients == nullptr || (clients->count != 0 && clients->items == nullptr))
        return MDL_INVALID_ARGUMENT;
    std::vector<std::string> codes;
    // IsStorable gets the full length here, so it may run before the length check. A code that is
    // both unstorable and too long therefore answers MDL_INVALID_ARGUMENT, and a storable one of
    // 13 characters MDL_CLIENT_CODE_TOO_LONG. Bad codes are reported before a missing template.
    for (uint64_t i = 0; i < clients->count; ++i)
    {
        const char* code = clients->items[i];
        if (IsEmptyText(code) || !IsStorable(code, std::strlen(code)))
            return MDL_INVALID_ARGUMENT;
        if (std::strlen(code) > kCodeLength)
            return MDL_CLIENT_CODE_TOO_LONG;
        codes.emplace_back(code);
    }
    TIniParser::TSectionIt section = m_parser->FindIniSection((prefix + name));
    if (!m_parser->IsSectionExist(section))
        return MDL_TEMPLATE_MISSING;
    // An empty list erases the key instead of storing a key without clients.
    if (codes.empty())
        section->second.erase(kClients);
    else
        TIniParser::ChangeIniParamValueListByKey(&section->second, kClients, ListToString(codes, ","), true, false);
    // The prefix may belong to either family of templates, so the reread covers both the risk
    // configurations and the base assets.
    RereadClientTemplates();
    return MDL_OK;
}

int32_t TStorageHub::AddTemplateClient(const std::string& prefix, const char* name, const char* client)
{
    if (const int32_t checked = CheckTemplateClient(name, client, true); checked != MDL_OK)
        return checked;
    TIniParser::TSectionIt section = m_parser->FindIniSection((prefix + name));
    if (!m_parser->IsSectionExist(section))
        return MDL_TEMPLATE_MISSING;
    TIniParser::ChangeIniParamValueListByKey(&section->second, kClients, client, false, false);
    RereadClientTemplates();
    return MDL_OK;
}

int32_t TStorageHub::RemoveTemplateClient(const std::string& prefix, const char* name, const char* client)
{
    if (const int32_t checked = CheckTemplateClient(name, client, false); checked != MDL_OK)
        return checked;
    TIniParser::TSectionIt section = m_parser->FindIniSection((prefix + name));
    if (!m_parser->IsSectionExist(section))
        return MDL_TEMPLATE_MISSING;
    // The null test comes first because the stored text is dereferenced further down to build the
    // shortened list.
    const DL::TIniFound value = TIniParser::FindParam(&section->second, kClients);
    if (value == nullptr)
        return MDL_NOT_FOUND;
    // Decided by the list itself, not by whether the stored text would
    // change: an unsorted list of other clients is no removal.
    if (!Lists(ItemsOf(section->second, kClients), client))
        return MDL_NOT_FOUND;
    m_parser->SetIniParam(section, kClients, RemoveFromStringList(*value, client));
    RereadClientTemplates();
    return MDL_OK;
}

// Moves a client between two templates of the same prefix. emptyFirst settles which error wins
// when several apply: with an empty from and a client of 13 characters, true answers
// MDL_INVALID_ARGUMENT and false answers MDL_CLIENT_CODE_TOO_LONG. Null pointers are refused first
// in both cases.
int32_t TStorageHub::MoveTemplateClient(const std::string& prefix, bool emptyFirst, const char* from, const char* to,
                                        const char* client)
{
    if (from == nullptr || to == nullptr || client == nullptr ||
        (emptyFirst && (*from == '\0' || *to == '\0' || *client == '\0')))
        return MDL_INVALID_ARGUMENT;
    if (std::strlen(client) > kCodeLength)
        return MDL_CLIENT_CODE_TOO_LONG;
    // The empty texts are tested again for the case where emptyFirst is false and the first test
    // let them through.
    if (*from == '\0' || *to == '\0' || *client == '\0' || !IsStorable(client, kCodeLength))
        return MDL_INVALID_ARGUMENT;
    TIniParser::TSectionIt source = m_parser->FindIniSection((prefix + from));
    if (!m_parser->IsSectionExist(source))
        return MDL_TEMPLATE_MISSING;
    // Both sections and the client's presence in the source are checked before the first write. A
    // move that fails on one of them leaves both lists untouched.
    TIniParser::TSectionIt target = m_parser->FindIniSection((prefix + to));
    if (!m_parser->IsSectionExist(target))
        return MDL_TEMPLATE_MISSING;
    const DL::TIniFound value = TIniParser::FindParam(&source->second, kClients);
    if (value == nullptr || !Lists(ItemsOf(source->second, kClients), client))
        return MDL_NOT_FOUND;
    // Removal goes before the addition. With the same template given as from and to, the client is
    // taken out and put back; in the other order the removal would come last and the client would
    // be lost.
    m_parser->SetIniParam(source, kClients, RemoveFromStringList(*value, client));
    TIniParser::ChangeIniParamValueListByKey(&target->second, kClients, client, false, false);
    RereadClientTemplates();
    return MDL_OK;
}

HUB_TEMPLATE_CLIENT_MEMBERS(PortfolioRiskConfigTemplate, kSectionPrefix, false)

void TStorageHub::RereadClientTemplates()
{
    // The spot parameter containers are emptied before FillBaseAssets runs, so that nothing read
    // from the earlier text stays in them.
    RereadPortfolioRiskConfigs();
    m_spotParams.clear();
    m_spotParamsByTemplate.clear();
    FillBaseAssets();
}

int32_t TStorageHub::RemovePortfolioRiskConfigTemplate(const char* name)
{
    if (IsEmptyText(name))
        return MDL_INVALID_ARGUMENT;
    // The name is always prefixed, so the global section cannot be removed through this call.
    const TIniParser::TSectionIt section = m_parser->FindIniSection(RiskSectionName(name));
    if (!m_parser->IsSectionExist(section))
        return MDL_TEMPLATE_MISSING;
    m_parser->RemoveIniSection(section);
    RereadPortfolioRiskConfigs();
    return MDL_OK;
}

int32_t TStorageHub::GetBoardTagFromPortfolioRiskConfigTemplate(const char* name, char** out)
{
    if (IsEmptyText(name) || out == nullptr)
        return MDL_INVALID_ARGUMENT;
    const TSection* section = FindSection(RiskSectionName(name).c_str());
    if (section == nullptr)
        return MDL_TEMPLATE_MISSING;
    const DL::TIniFound tag = TIniParser::FindParam(section, kBoardTag);
    // A tag stored without text counts as no tag, so the caller is never handed an empty string as
    // a success.
    if (tag == nullptr || tag->empty())
        return MDL_NOT_FOUND;
    // The copy is sized to the stored tag plus its terminator, and memcpy takes the terminator
    // along from c_str. A tag longer than four characters in the text is handed out whole here,
    // whereas the global getter cuts it to four.
    char* copy = m_memory.ConstructString(tag->size() + 1);
    std::memcpy(copy, tag->c_str(), tag->size() + 1);
    *out = copy;
    return MDL_OK;
}

// An empty tag is a valid request that erases the stored one; a null tag is an error. The length
// is checked before IsStorable, which sees just the first four characters.
int32_t TStorageHub::SetBoardTagToPortfolioRiskConfigTemplate(const char* name, const char* tag)
{
    if (IsEmptyText(name) || tag == nullptr)
        return MDL_INVALID_ARGUMENT;
    if (std::strlen(tag) > kTagLength)
        return MDL_TAG_TOO_LONG;
    if (!IsStorable(tag, kTagLength))
        return MDL_INVALID_ARGUMENT;
    TIniParser::TSectionIt section = m_parser->FindIniSection(RiskSectionName(name));
    if (!m_parser->IsSectionExist(section))
        return MDL_TEMPLATE_MISSING;
    if (*tag == '\0')
        section->second.erase(kBoardTag);
    else
        m_parser->SetIniParam(section, kBoardTag, std::string(tag));
    RereadPortfolioRiskConfigs();
    return MDL_OK;
}

int32_t TStorageHub::SetMainAssetToPortfolioRiskConfigTemplate(const char* name, const char* asset)
{
    if (IsEmptyText(name) || IsEmptyText(asset))
        return MDL_INVALID_ARGUMENT;
    if (std::strlen(asset) > kCodeLength)
        return MDL_SECURITY_CODE_TOO_LONG;
    if (!IsStorable(asset, kCodeLength))
        return MDL_INVALID_ARGUMENT;
    TIniParser::TSectionIt section = m_parser->FindIniSection(RiskSectionName(name));
    if (!m_parser->IsSectionExist(section))
        return MDL_TEMPLATE_MISSING;
    // A section without a main asset is not a template, even though it has the same kind of name.
    // It is answered as a missing template, and no main asset is added to it.
    const DL::TIniFound current = TIniParser::FindParam(&section->second, kMainAsset);
    if (current == nullptr)
        return MDL_TEMPLATE_MISSING;
    // Setting the asset that is already there is reported as MDL_ALREADY_EXISTS and skips both the
    // write and the reread.
    if (*current == asset)
        return MDL_ALREADY_EXISTS;
    m_parser->SetIniParam(section, kMainAsset, std::string(asset));
    RereadPortfolioRiskConfigs();
    return MDL_OK;
}

int32_t TStorageHub::AddPortfolioRiskConfigOnBaseAssetSection(const char* asset)
{
    if (IsEmptyText(asset))
        return MDL_INVALID_ARGUMENT;
    if (std::strlen(asset) > kCodeLength)
        return MDL_SECURITY_CODE_TOO_LONG;
    if (!IsStorable(asset, kCodeLength))
        return MDL_INVALID_ARGUMENT;
    // The lookup also finds a template of the same name, since both kinds use RiskSectionName.
    // Adding "ABC" fails when a template "ABC" exists.
    if (m_parser->IsSectionExist(m_parser->FindIniSection(RiskSectionName(asset))))
        return MDL_ALREADY_EXISTS;
    // The section starts without keys. The absence of Clients and MainAsset is what later marks it
    // as a base asset section.
    m_parser->FindOrCreateIniSection(RiskSectionName(asset));
    RereadPortfolioRiskConfigs();
    return MDL_OK;
}

// The asset is used for a lookup and never written, so it is checked for length but not for being
// storable.
int32_t TStorageHub::RemovePortfolioRiskConfigOnBaseAssetSection(const char* asset)
{
    if (IsEmptyText(asset))
        return MDL_INVALID_ARGUMENT;
    if (std::strlen(asset) > kCodeLength)
        return MDL_SECURITY_CODE_TOO_LONG;
    const TIniParser::TSectionIt section = m_parser->FindIniSection(RiskSectionName(asset));
    if (!m_parser->IsSectionExist(section))
        return MDL_TEMPLATE_MISSING;
    m_parser->RemoveIniSection(section);
    RereadPortfolioRiskConfigs();
    return MDL_OK;
}

// Finds the base asset sections by elimination: the name starts with the prefix in any letter
// case, something follows the prefix, and neither Clients nor MainAsset is present. The asset is
// cut from the original name, so its own letter case is kept.
int32_t TStorageHub::GetBaseAssetsListWithPortfolioRiskConfigOnBaseAssetSection(MDL_Array<char*>** out)
{
    if (out == nullptr)
        return MDL_INVALID_ARGUMENT;
    const std::string prefix = StrUpper(kSectionPrefix);
    std::vector<std::string> assets;
    for (const auto& [name, section] : m_parser->GetSections())
    {
        if (name.size() <= prefix.size() || StrUpper(name.substr(0, prefix.size())) != prefix)
            continue;
        // Either key alone is enough to rule the section out, while the templates list requires
        // both. A section with just one of them appears in neither list.
        if (TIniParser::FindParam(&section, kClients) != nullptr ||
            TIniParser::FindParam(&section, kMainAsset) != nullptr)
            continue;
        const std::string asset = name.substr(prefix.size());
        // A name of more than 12 characters after the prefix is left out rather than shortened, as
        // a shortened name would not find its section again.
        if (asset.size() <= kCodeLength)
            assets.push_back(asset);
    }
    return HandOutTexts(m_memory, assets, out);
}

int32_t TStorageHub::SetMainSettingsToPortfolioRiskConfigGlobal(
    const MDL_MainSettingsOfPortfolioRiskConfigGlobal* settings)
{
    if (settings == nullptr)
        return MDL_INVALID_ARGUMENT;
    // Both texts are checked before anything is written.
    if (std::memchr(settings->boardTag, '\0', sizeof settings->boardTag) == nullptr ||
        std::strlen(settings->boardTag) > kTagLength)
        return MDL_TAG_TOO_LONG;
    // The currency is limited by its field alone: any length that leaves room for the terminator
    // passes.
    if (std::memchr(settings->currency, '\0', sizeof settings->currency) == nullptr)
        return MDL_CURRENCY_CODE_TOO_LONG;
    if (!IsStorableField(settings->boardTag) || !IsStorableField(settings->currency))
        return MDL_INVALID_ARGUMENT;
    // Creates the section when it is missing, which is why it stands after the checks: a refused
    // call must not leave a new section behind.
    const TIniParser::TSectionIt section = m_parser->FindOrCreateIniSection(kGlobalSection);
    // A reference into the section itself, so it must not be used once RemoveIniSection has run
    // below.
    TSettingsSection& keys = section->second;
    // An empty tag or currency leaves the stored value as it is. The numbers behave differently:
    // one that is not present has its key erased.
    if (settings->boardTag[0] != '\0')
        m_parser->SetIniParam(section, kBoardTag, std::string(settings->boardTag));
    if (settings->currency[0] != '\0')
        m_parser->SetIniParam(section, "Currency", std::string(settings->currency));
    const auto number = [&](const char* key, bool present, int32_t value)
    {
        if (present)
            m_parser->SetIniParam(section, key, std::to_string(value));
        else
            keys.erase(key);
    };
    // The limit kind and the portfolio value mode have flags of their own, so a 0 can be stored
    // for them: isLimitKind with limitKind 0 writes "0". The other two numbers have no flag, and
    // for them 0 erases the key.
    number("LimitKind", settings->isLimitKind, settings->limitKind);
    number("OptionLiquidationValueByTheoreticalPrice", settings->optionLiquidationValueByTheoreticalPrice != 0,
           settings->optionLiquidationValueByTheoreticalPrice);
    number("PortfolioValueMode", settings->isPortfolioValueMode, settings->portfolioValueMode);
    number("UseFullPortfolioValue", settings->useFullPortfolioValue != 0, settings->useFullPortfolioValue);
    // A section left without lines is not saved: it goes now, so the
    // getters answer as they will after a reload.
    if (keys.empty())
        m_parser->RemoveIniSection(section);
    RereadPortfolioRiskConfigs();
    return MDL_OK;
}

// Templates are the sections that name clients and a main asset a base
// asset can hold; one whose main asset is too long for a code is left out
// rather than listed under a cut name.
int32_t TStorageHub::GetPortfolioRiskConfigTemplatesList(MDL_Array<MDL_PortfolioRiskConfigTemplateIdentifier>** out)
{
    if (out == nullptr)
        return MDL_INVALID_ARGUMENT;
    const std::string prefix = StrUpper(kSectionPrefix);
    // Collected first because the array handed out is constructed for an exact number of rows,
    // known only after the scan.
    std::vector<std::pair<std::string, std::string>> templates;
    for (const auto& [name, section] : m_parser->GetSections())
    {
        if (name.size() < prefix.size() || StrUpper(name.substr(0, prefix.size())) != prefix)
            continue;
        const DL::TIniFound asset = TIniParser::FindParam(&section, kMainAsset);
        // Clients has to be present as a key, whatever it holds, so a template that has no clients
        // yet is still listed.
        if (TIniParser::FindParam(&section, kClients) == nullptr || asset == nullptr || asset->size() > kCodeLength)
            continue;
        templates.emplace_back(name.substr(prefix.size()), *asset);
    }
    MDL_Array<MDL_PortfolioRiskConfigTemplateIdentifier>* list =
        m_memory.ConstructArrayPortfolioRiskConfigTemplateIdentifier(templates.size());
    if (list == nullptr)
        return MDL_OUT_OF_MEMORY;
    for (std::size_t i = 0; i < templates.size(); ++i)
    {
        const std::string& code = templates[i].first;
        MDL_PortfolioRiskConfigTemplateIdentifier& row = list->items[i];
        // Each code gets its own block from new[], sized to the name because template codes have
        // no length limit. Whatever releases a row must free the block with delete[].
        row.templateCode = new char[code.size() + 1];
        std::memcpy(row.templateCode, code.c_str(), code.size() + 1);
        strncpy_0(row.mainAsset, templates[i].second, sizeof row.mainAsset);
    }
    *out = list;
    return MDL_OK;
}

int32_t TStorageHub::AddPortfolioRiskConfigTemplate(const MDL_PortfolioRiskConfigTemplateIdentifier* record)
{
    // mainAsset is an array inside the record, so its first character can be read directly, while
    // templateCode is a pointer and is tested as one.
    if (record == nullptr || record->mainAsset[0] == '\0' || IsEmptyText(record->templateCode))
        return MDL_INVALID_ARGUMENT;
    // Both names must read back as given: the main asset as a terminated
    // code, the template inside a section name.
    if (!IsStorableField(record->mainAsset) || !IsStorableText(record->templateCode))
        return MDL_INVALID_ARGUMENT;
    const std::string name = RiskSectionName(record->templateCode);
    // Also refuses a code already in use as a base asset section, because both would get the same
    // section name.
    if (m_parser->IsSectionExist(m_parser->FindIniSection(name)))
        return MDL_ALREADY_EXISTS;
    const TIniParser::TSectionIt section = m_parser->FindOrCreateIniSection(name);
    // Both keys are written at once, since the templates list takes only sections that have the
    // two of them.
    m_parser->SetIniParam(section, kMainAsset, std::string(record->mainAsset));
    m_parser->SetIniParam(section, kClients, std::string());
    RereadPortfolioRiskConfigs();
    return MDL_OK;
}

// Fills a newly constructed record from the keys that are present; a field whose key is missing
// keeps the value it was constructed with. The output pointer is set last, so on an error the
// caller's pointer is left alone.
int32_t TStorageHub::GetMainSettingsFromPortfolioRiskConfigGlobal(MDL_MainSettingsOfPortfolioRiskConfigGlobal** out)
{
    if (out == nullptr)
        return MDL_INVALID_ARGUMENT;
    const TSection* section = FindSection(kGlobalSection.c_str());
    if (section == nullptr)
        return MDL_NOT_FOUND;
    MDL_MainSettingsOfPortfolioRiskConfigGlobal* record = m_memory.ConstructMainSettingsOfPortfolioRiskConfigGlobal();
    if (record == nullptr)
        return MDL_OUT_OF_MEMORY;
    // Returns whether the key was there, so that the caller can set a presence flag. The field is
    // not touched when the key is missing.
    const auto number = [section](const char* key, int32_t& field)
    {
        const DL::TIniFound value = TIniParser::FindParam(section, std::string(key));
        if (value != nullptr)
            field = static_cast<int32_t>(std::strtol(value->c_str(), nullptr, 10));
        return value != nullptr;
    };
    // The tag is held to the four characters a board tag has, terminated.
    if (const DL::TIniFound tag = TIniParser::FindParam(section, kBoardTag))
        strncpy_0(record->boardTag, tag->substr(0, kTagLength), sizeof record->boardTag);
    // Cut to 12 characters before copying, with the size of the field as a second bound.
    if (const DL::TIniFound currency = TIniParser::FindParam(section, std::string("Currency")))
        strncpy_0(record->currency, currency->substr(0, kCodeLength), sizeof record->currency);
    // A negative limit kind in the text counts as not set: with -1 the field holds -1 and
    // isLimitKind is false.
    if (number("LimitKind", record->limitKind))
        record->isLimitKind = record->limitKind >= 0;
    number("OptionLiquidationValueByTheoreticalPrice", record->optionLiquidationValueByTheoreticalPrice);
    // Read into a local first so that a mode outside 0 to 3 does not reach the record: a stored 4
    // leaves the mode and its flag as constructed.
    int32_t mode = 0;
    if (number("PortfolioValueMode", mode) && mode >= 0 && mode <= 3)
    {
        record->portfolioValueMode = mode;
        record->isPortfolioValueMode = true;
    }
    number("UseFullPortfolioValue", record->useFullPortfolioValue);
    *out = record;
    return MDL_OK;
}

// The calls that choose their section.
#define HUB_RISK_CALL_Global(name, member, ...)                                                                        \
    int32_t TStorageHub::name(HUB_CALL_PARAMS(__VA_ARGS__))                                                            \
    {                                                                                                                  \
        return member(kGlobalSection, HUB_CALL_ARGS(__VA_ARGS__));                                                     \
    }
// Passes the member to run together with the check for the name, so rows for templates and for
// base assets differ only in that check.
#define HUB_RISK_CALL_Template(name, member, ...)                                                                      \
    int32_t TStorageHub::name(HUB_CALL_PARAMS(__VA_ARGS__))                                                            \
    {                                                                                                                  \
        return ForwardRiskCall(&TStorageHub::member, &CheckRiskTemplateName, HUB_CALL_ARGS(__VA_ARGS__));              \
    }
// The check used here limits the name to 12 characters, so a longer one is refused as an argument,
// where a template row would accept it.
#define HUB_RISK_CALL_OnBaseAsset(name, member, ...)                                                                   \
    int32_t TStorageHub::name(HUB_CALL_PARAMS(__VA_ARGS__))                                                            \
    {                                                                                                                  \
        return ForwardRiskCall(&TStorageHub::member, &CheckRiskBaseAssetName, HUB_CALL_ARGS(__VA_ARGS__));             \
    }
// The target column of a row is pasted onto the macro name, so it has to be Global, Template or
// OnBaseAsset exactly. Another kind of target needs its own HUB_RISK_CALL_ macro above and an
// #undef below.
#define HUB_RISK_CALL(target, name, member, ...) HUB_RISK_CALL_##target(name, member, __VA_ARGS__)
#include "HubClientsRiskCalls.def"
#undef HUB_RISK_CALL
#undef HUB_RISK_CALL_OnBaseAsset
#undef HUB_RISK_CALL_Template
#undef HUB_RISK_CALL_Global
} // namespace DL
