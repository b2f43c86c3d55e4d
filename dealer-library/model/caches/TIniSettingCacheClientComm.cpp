// Commission keys of the "Commission" section and of client and client
// template sections read into commission records, the section that
// applies to a client, and the entries of the volume-based commission
// sections.
#include "TIniSettingCacheClientComm.h"

#include <cmath>

#include "CodeLists.h"
#include "EmptyValues.h"
#include "StringUtils.h"
#include "TIniSettingCache.h"
#include "Tolerance.h"

namespace DL
{
namespace
{
using P = TIniParser;

// Keys of the commission settings that the keyword tables do not hold.
const std::string BROKER_KEY = "BROKER";
const std::string IGNORE_USER_COMMISSION_KEY = "IGNOREUSERCOMMISSION";
const std::string REPO_BROKER_BY_TERM_PREFIX = "REPOBROKER_";
const std::string DEFAULT_CLASS = "DEFAULT";
const std::string SIDE_MARK = "_SIDE_";
const std::string TYPE_MARK = "_TYPE_";

constexpr double DEFAULT_BROKER_RATE = 0.5;
constexpr int32_t FIXED_TYPE = 1;
constexpr int32_t SCALE_TYPE = 2;
// Serves as the value of a minimum quantity key with no text and as the fallback that tells a
// missing scale jump key from a written one.
constexpr int32_t NOT_WRITTEN = -1;

using TRateMap = std::map<std::string, double> TBoardComm::*;

// The class commission suffixes, in the order a key is tried against them.
// A pair suffix needs a value of exactly two items; with any other value
// the next suffixes are tried.
enum ESuffixForm
{
    esfRate,
    esfTradeMax,
    esfTradeMaxOneSec,
};

// Only the esfRate rows use map and factor. The pair rows leave map null, so the form has to be
// tested before the map is dereferenced.
struct TClassSuffix
{
    const char* suffix;
    ESuffixForm form;
    TRateMap map;
    double factor;
};

// "_TRADE_MAX_1SEC" has to stand before "_1SEC", since a key with the long ending also has the
// short one. With the order reversed, "X_TRADE_MAX_1SEC" would become a one-security rate of class
// "X_TRADE_MAX".
const TClassSuffix CLASS_SUFFIXES[] = {
    {"_FIXED", esfRate, &TBoardComm::fixed, 1},
    {"_TRADE", esfRate, &TBoardComm::trade, 100},
    {"_TRADE_MAX", esfTradeMax, nullptr, 0},
    {"_TRADE_MAX_1SEC", esfTradeMaxOneSec, nullptr, 0},
    {"_TRADELOT", esfRate, &TBoardComm::tradeLot, 100},
    {"_1SEC", esfRate, &TBoardComm::oneSec, 100},
};

// The simple rates of a section: read by name into the record and, as a
// key of the section, the "DEFAULT" row of their map.
struct TSimpleRate
{
    P::EIniParamCodeNum key;
    double TClientCommSettings::*field;
    TRateMap map;
    double factor;
};

// Both readers of a section use this table, so the "DEFAULT" row and the plain field get the same
// factor: a trade rate written as 0.5 is 50 in both.
const TSimpleRate SIMPLE_RATES[] = {
    {P::ipcBrokerCommission, &TClientCommSettings::m_brokerCommission, &TBoardComm::fixed, 1},
    {P::ipcTradeCommission, &TClientCommSettings::m_tradeCommission, &TBoardComm::trade, 100},
    {P::ipc1SecCommission, &TClientCommSettings::m_oneSecCommission, &TBoardComm::oneSec, 100},
    {P::ipcTradeLotCommission, &TClientCommSettings::m_tradeLotCommission, &TBoardComm::tradeLot, 100},
};

// The commission types whose map gets a "DEFAULT" row of 0 when the
// section gives none; type 1 gets the "Commission" section's broker rate,
// types 4 and 7 a pair of the rows they combine.
struct TTypeDefault
{
    int32_t type;
    TRateMap map;
};

const TTypeDefault ZERO_DEFAULTS[] = {
    {3, &TBoardComm::trade},
    {5, &TBoardComm::oneSec},
    {6, &TBoardComm::tradeLot},
};
constexpr int32_t TRADE_MAX_TYPE = 4;
constexpr int32_t TRADE_MAX_ONE_SEC_TYPE = 7;

double number(const std::string& text)
{
    return P::ReadDouble(text);
}

bool startsWith(const std::string& text, const std::string& prefix)
{
    return text.compare(0, prefix.size(), prefix) == 0;
}

bool endsWith(const std::string& text, const std::string& suffix)
{
    // The size test comes first because the subtraction is unsigned: for a text shorter than the
    // suffix it would wrap and compare would throw.
    return text.size() >= suffix.size() && text.compare(text.size() - suffix.size(), suffix.size(), suffix) == 0;
}

// Looks the row up without adding it, so a later emplace of the "DEFAULT" row still takes effect.
double rowOr0(const std::map<std::string, double>& map)
{
    const auto it = map.find(DEFAULT_CLASS);
    return it == map.end() ? 0.0 : it->second;
}

// Rule 3: the first suffix that ends the key and reads; false when none.
bool parseClassKey(TBoardComm& rates, const std::string& key, const std::string& value)
{
    for (const TClassSuffix& suffix : CLASS_SUFFIXES)
    {
        const std::string mark = suffix.suffix;
        if (!endsWith(key, mark))
        {
            continue;
        }
        const std::string classCode = key.substr(0, key.size() - mark.size());
        if (suffix.form == esfRate)
        {
            (rates.*suffix.map).emplace(classCode, number(value) * suffix.factor);
            // True even when emplace kept an earlier row of the same class: the key was
            // recognised, and the first value stays.
            return true;
        }
        const std::vector<std::string> parts = BoardListToVector(value.c_str(), ',', false);
        if (parts.size() != 2)
        {
            // A value that is not a pair can still match a shorter suffix: "X_TRADE_MAX_1SEC" with
            // the value "3" goes on to "_1SEC" and gives class "X_TRADE_MAX" a one-security rate
            // of 300.
            continue;
        }
        if (suffix.form == esfTradeMax)
        {
            // Only the first item is scaled, as the second is a fixed amount: "0.5,10" is stored
            // as 50 and 10.
            rates.tradeMax.emplace(classCode, TCommFixedTrade{number(parts[0]) * 100, number(parts[1])});
        }
        else
        {
            rates.tradeMaxOneSec.emplace(classCode, TCommShareTrade{number(parts[0]) * 100, number(parts[1]) * 100});
        }
        return true;
    }
    return false;
}

const std::string& globalSection(EIniSectCodeNum code)
{
    return P::GetIniSectCode(code);
}

// The text between two marks of an entry key: from the end of the opening
// mark (the start when there is none to search) to the closing mark (the
// end when there is none), both searched from the start; empty when the
// opening mark is missing or the closing one comes before its end.
std::string between(const std::string& text, const std::string* opening, const std::string* closing)
{
    size_t from = 0;
    if (opening != nullptr)
    {
        const size_t at = text.find(*opening);
        if (at == std::string::npos)
        {
            return std::string();
        }
        from = at + opening->size();
    }
    size_t to = text.size();
    if (closing != nullptr)
    {
        const size_t at = text.find(*closing);
        if (at != std::string::npos)
        {
            to = at;
        }
    }
    // With the marks in reverse order the unsigned length would wrap and substr would return the
    // rest of the text. For "100_TYPE_2_SIDE_B" the side would then be read as "B"; with this test
    // it is empty.
    return to < from ? std::string() : text.substr(from, to - from);
}

// An entry without a side applies to both sides, while a side text longer than one character is
// undefined rather than cut to its first letter.
ESide entrySide(const std::string& text)
{
    if (text.empty())
    {
        return esBoth;
    }
    return text.size() == 1 ? CharToEnumSide(text[0]) : esUndefined;
}
} // namespace

// The global record is parsed in the initializer list, when the base and m_logicParser exist but
// m_parsedSections and m_templateByClient, declared later, do not. ParseGlobalSettings and what it
// calls must therefore stay away from those two members.
TCacheOfClientSettings::TCacheOfClientSettings(TIniParser* reader, IHubServices* hub)
    : AIniSettingCacheMaster<TClientCommSettings>(reader, hub),
      m_logicParser(std::make_unique<TIniLogicParser>(*reader)), m_globalSettings(ParseGlobalSettings())
{
    // A plain pointer to the record that m_globalSettings owns, so the two must be changed
    // together.
    m_global = m_globalSettings.get();
}

TCacheOfClientSettings::~TCacheOfClientSettings() = default;

std::unique_ptr<TClientCommSettings> TCacheOfClientSettings::ParseGlobalSettings() const
{
    auto record = std::make_unique<TClientCommSettings>();
    const std::string& general = globalSection(iscGeneral);
    const std::string& commission = globalSection(iscCommission);
    // Exactly 1 selects the scale type, and the broker rate is then 0 even if a "BROKER" key is
    // written. With any other number the type is fixed and the rate is the written one, or 0.5
    // without the key.
    if (m_reader->GetIniParamInt(general, P::ipcUseCommissionScale, 0) == 1)
    {
        record->m_commissionType = SCALE_TYPE;
        record->m_brokerCommission = 0;
    }
    else
    {
        record->m_commissionType = FIXED_TYPE;
        record->m_brokerCommission = m_reader->GetIniParamDouble(commission, BROKER_KEY, DEFAULT_BROKER_RATE);
    }
    record->m_repoBrokerCommission = m_reader->GetIniParamDouble(commission, P::ipcRepoBroker, 0.0);
    record->m_roundScaleCommissionOnDayValue =
        m_reader->GetIniParamBool(general, P::ipcRoundScaleCommissionOnDayValue, false);
    record->m_commScaleJump = m_reader->GetIniParamBool(general, P::ipcCommissionScaleJump, false);
    if (const TSettingsSection* section = m_reader->SectionOf(commission))
    {
        for (const auto& [key, value] : *section)
        {
            // The last argument ends the parse of a key after the REPO and class forms, so the
            // simple rate keys and minimum quantities of this section add nothing to the record.
            parseKey(*record, StrUpper(key), value, true);
        }
    }
    record->m_volumeBasedCommission = GetEffectiveVolumeBasedCommission(estsGlobal, std::string());
    return record;
}

// Handles one key for both kinds of record. The tests compare against upper-case names, so callers
// convert the key first. The REPO storages are tried before the class suffixes, so that a REPO key
// with an ending such as "_FIXED" is not taken for a class rate.
void TCacheOfClientSettings::parseKey(TClientCommSettings& record, const std::string& key, const std::string& value,
                                      bool global) const
{
    if (startsWith(key, P::GetIniParamCodeUp(P::ipcRepoPerDayCommission_)))
    {
        record.m_repoPerDayCommission.ParseSettingString(key, value);
        return;
    }
    if (startsWith(key, P::GetIniParamCodeUp(P::ipcRepoScale_)))
    {
        record.m_repoScaleCommission.ParseSettingString(key, value);
        return;
    }
    if (parseClassKey(record.m_boardComm, key, value))
    {
        // There is no return here, so the key is still tried against the forms below. The flag
        // later switches m_commissionFlag on for a client or template section.
        record.m_hasClassCommissions = true;
    }
    if (startsWith(key, REPO_BROKER_BY_TERM_PREFIX))
    {
        // The set compares terms alone, so a second rate for the same term is dropped.
        // "REPOBROKER_7" with the value "0.3" gives term 7 the rate 0.3.
        record.m_repoBrokerByTerm.insert({P::ReadInt(key.substr(REPO_BROKER_BY_TERM_PREFIX.size())), number(value)});
        return;
    }
    if (global)
    {
        return;
    }
    for (const TSimpleRate& rate : SIMPLE_RATES)
    {
        if (key == P::GetIniParamCodeUp(rate.key))
        {
            (record.m_boardComm.*rate.map).emplace(DEFAULT_CLASS, number(value) * rate.factor);
            return;
        }
    }
    const std::string& minQuantity = P::GetIniParamCodeUp(P::ipcMinOrderQuantity_);
    if (startsWith(key, minQuantity))
    {
        record.m_minOrderQuantities.emplace(key.substr(minQuantity.size()),
                                            value.empty() ? NOT_WRITTEN : P::ReadInt(value));
    }
}

TClientCommSettings* TCacheOfClientSettings::ParseSettingsFromSection(const std::string& sectionName) const
{
    const std::string name = StrUpper(sectionName);
    // Creates an empty slot for a name not seen before. Map nodes do not move when others are
    // added, so both this reference and the record pointers handed out earlier stay valid.
    auto& slot = m_parsedSections[name];
    if (slot != nullptr)
    {
        return slot.get();
    }
    slot = std::make_unique<TClientCommSettings>();
    TClientCommSettings& record = *slot;
    record.m_commissionFlag = true;
    const TSettingsSection* section = m_reader->SectionOf(name);
    // A missing section only skips the loop. The null pointer is passed on to the reads below, and
    // the inherited type and the default rows are still worked out.
    if (section != nullptr)
    {
        for (const auto& [key, value] : *section)
        {
            parseKey(record, StrUpper(key), value, false);
        }
    }

    TBoardComm& rates = record.m_boardComm;
    record.m_commissionType = m_reader->GetIniParamInt(section, P::ipcCommissionType, 0);
    if (record.m_commissionType == 0)
    {
        record.m_commissionType = m_globalSettings->m_commissionType;
        // Has to run before the "DEFAULT" row is filled in below, because it asks whether the
        // section itself gave a fixed rate. With an inherited type 1 and no such rate the flag is
        // false, although the row then becomes 0.5 or the "BROKER" value.
        record.m_commissionFlag = record.m_commissionType == FIXED_TYPE && !MIsZero(rowOr0(rates.fixed));
    }
    if (record.m_commissionType == FIXED_TYPE)
    {
        // emplace leaves a row read from the section in place, so the broker rate of "Commission"
        // is only a fallback. The same holds for the default rows of the other types.
        rates.fixed.emplace(DEFAULT_CLASS,
                            m_reader->GetIniParamDouble(globalSection(iscCommission), BROKER_KEY, DEFAULT_BROKER_RATE));
    }
    for (const TTypeDefault& zero : ZERO_DEFAULTS)
    {
        if (record.m_commissionType == zero.type)
        {
            (rates.*zero.map).emplace(DEFAULT_CLASS, 0.0);
        }
    }
    if (record.m_commissionType == TRADE_MAX_TYPE)
    {
        // The rows already carry their factors, so they are combined as they are: a trade rate
        // written as 0.5 and a fixed rate of 2 give the pair 50 and 2, the same units as a written
        // pair. A missing part counts as 0.
        rates.tradeMax.emplace(DEFAULT_CLASS, TCommFixedTrade{rowOr0(rates.trade), rowOr0(rates.fixed)});
    }
    if (record.m_commissionType == TRADE_MAX_ONE_SEC_TYPE)
    {
        rates.tradeMaxOneSec.emplace(DEFAULT_CLASS, TCommShareTrade{rowOr0(rates.trade), rowOr0(rates.oneSec)});
    }

    record.m_tpName = m_reader->GetIniParamString(section, P::ipcTPName, EMPTY_STRING);
    for (const TSimpleRate& rate : SIMPLE_RATES)
    {
        // A missing key leaves the field at 0 even where the map got a default row. For type 1
        // without a broker key, m_brokerCommission is 0 while the fixed "DEFAULT" row holds the
        // fallback rate.
        record.*rate.field = m_reader->GetIniParamDouble(section, rate.key, 0.0) * rate.factor;
    }
    record.m_repoBrokerCommission = m_reader->GetIniParamDouble(section, P::ipcRepoBroker, 0.0);
    record.m_ignoreUserCommission = m_reader->GetIniParamBool(section, IGNORE_USER_COMMISSION_KEY, false);
    record.m_roundScaleCommissionOnDayValue =
        m_reader->GetIniParamBool(section, P::ipcRoundScaleCommissionOnDayValue, false);

    // The order of these two tests decides the flag: REPO broker rates switch it off, whatever the
    // type gave, and class commissions then switch it on again. A section with both ends up with
    // true.
    if (!MIsZero(record.m_repoBrokerCommission) || !record.m_repoBrokerByTerm.empty())
    {
        record.m_commissionFlag = false;
    }
    if (record.m_hasClassCommissions)
    {
        record.m_commissionFlag = true;
    }
    const int32_t jump = m_reader->GetIniParamInt(section, P::ipcCommissionScaleJump, NOT_WRITTEN);
    // Without the key the global value is copied at this moment, so a later SetCommScaleJump does
    // not reach records already parsed. A written 1 is on, 0 or 2 is off, and a written -1 counts
    // as a missing key.
    record.m_commScaleJump = jump == NOT_WRITTEN ? m_globalSettings->m_commScaleJump : jump == 1;
    return &record;
}

const std::set<TVolumeBasedCommission>* TCacheOfClientSettings::GetEffectiveVolumeBasedCommission(
    ESettingsType kind, const std::string& name) const
{
    // A client or template without a name, or a setting of another kind, is not looked up in the
    // hub and gets the shared empty set. The global kind needs no name.
    const bool named = kind == estsGlobal || ((kind == estsClient || kind == estsTemplate) && !name.empty());
    const std::set<TVolumeBasedCommission>* found =
        named && m_hub != nullptr ? m_hub->FindVolumeBasedCommissionSettings(kind, name) : nullptr;
    return found != nullptr ? found : &emptyVolumeBasedCommissionSettings;
}

TClientCommSettings* TCacheOfClientSettings::recordOf(const std::string& section, ESettingsType kind,
                                                      const std::string& owner) const
{
    TClientCommSettings* record = ParseSettingsFromSection(section);
    // Set on each call, not just when the section is first parsed, so a cached record takes the
    // hub's current answer. The record is shared, so every holder of it sees the change.
    record->m_volumeBasedCommission = GetEffectiveVolumeBasedCommission(kind, owner);
    return record;
}

// Sources are tried from the most specific down, and the first match wins: a template asked for by
// its id, a template by leverage, the client's own section, a template that lists the client, a
// section for a prefix of the client code, and last the global record. Moving a step changes which
// commission applies.
std::pair<TClientCommSettings*, EParsedRecordKind> TCacheOfClientSettings::ParseSettingsForClient(
    const TIniCacheItemID& request) const
{
    const std::string& cl = P::GetPartIniSectCodeUp(P::pisccl);
    const std::string& templateSuffix = P::GetPartIniSectCodeUp(P::pisc_Client_Template);
    // The template name is the part of its section name between the two
    // marks, in the case the section was found under.
    const auto templateRecord = [&](const std::string& section)
    {
        // Relies on the section name having both marks, or the unsigned length would wrap. With a
        // 3-character prefix and a 5-character suffix, a 12-character section name gives the 4
        // characters from position 3.
        const std::string name = section.substr(cl.size(), section.size() - cl.size() - templateSuffix.size());
        return std::make_pair(recordOf(section, estsTemplate, name), eprkShared);
    };

    std::string section;
    if (request.ItemType() == TIniCacheItemID::eitTemplateId)
    {
        if (m_logicParser->GetClientTemplateSectionNameByTemplateID(request.TemplateID(), &section))
        {
            return templateRecord(section);
        }
        // A request by template id stops here when the template is not found; none of the client
        // steps below are tried.
        return {m_global, eprkGlobal};
    }
    if (m_logicParser->GetClientTemplateSectionNameByLeverage(request.Leverage(), &section))
    {
        return templateRecord(section);
    }
    const std::string& client = request.ClientCode();
    section = m_logicParser->PersonalClientSection(client, cl, std::string());
    if (!section.empty())
    {
        return {recordOf(section, estsClient, client), eprkPersonal};
    }
    // The index is built once and kept for the life of the cache, so later lookups do not go
    // through the template sections again.
    if (m_templateByClient == nullptr)
    {
        m_templateByClient = std::make_unique<std::unordered_map<std::string, std::string>>(
            TemplateSectionsByClient(*m_reader, cl, templateSuffix));
    }
    if (const auto listed = m_templateByClient->find(client); listed != m_templateByClient->end())
    {
        return templateRecord(listed->second);
    }
    section = m_logicParser->PrefixClientSection(client, cl, std::string(), 1);
    if (!section.empty())
    {
        // The owner passed to the hub is the prefix taken from the section name, not the full
        // client code, so the volume setting is the one stored for that prefix.
        return {recordOf(section, estsClient, section.substr(cl.size())), eprkPersonal};
    }
    return {m_global, eprkGlobal};
}

void TCacheOfClientSettings::ParseSectionVolumeBasedCommission(const TSettingsSection& section,
                                                               TVolumeBasedCommission* setting)
{
    if (setting == nullptr)
    {
        return;
    }
    const std::string& classesKey = P::GetIniParamCodeUp(P::ipcClasses);
    for (const auto& [writtenKey, writtenValue] : section)
    {
        const std::string key = StrUpper(writtenKey);
        if (key == classesKey)
        {
            continue;
        }
        const std::string value = StrUpper(writtenValue);
        // A key is split into volume, side and type: "100_SIDE_B_TYPE_2" gives "100", "B" and "2".
        // A key that starts with the side mark has no volume text and gets the threshold 0.
        const std::string volumeText = between(key, nullptr, &SIDE_MARK);
        const double volume = volumeText.empty() ? 0.0 : number(volumeText);
        const ESide side = entrySide(between(key, &SIDE_MARK, &TYPE_MARK));
        const ECommType type = TCommType(between(key, &TYPE_MARK, nullptr)).type;
        const size_t comma = value.find(',');
        const double rate = number(value.substr(0, comma));
        // The second number is optional: "0.5,2" gives 0.5 and 2, while "0.5" gives 0.5 and 0.
        // Without a comma the substr for the rate takes the whole value, since npos means up to
        // the end.
        const double second = comma == std::string::npos ? 0.0 : number(value.substr(comma + 1));
        // A number the text spells as infinite or not a number has no
        // place among the ordered thresholds.
        if (!std::isfinite(volume) || !std::isfinite(rate) || !std::isfinite(second) || MIsLTZero(volume))
        {
            continue;
        }
        setting->AddSetting(volume, side, type, rate, second);
    }
}
} // namespace DL
