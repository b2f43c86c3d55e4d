// Commission scale sections read into scales, the scale that applies to a
// client, the edits and text of the global scale, and the board groups of
// the boards sections.
#include <algorithm>

#include "CodeLists.h"
#include "HubServices.h"
#include "Rounding.h"
#include "ShortestNumber.h"
#include "StringUtils.h"
#include "TCommScaleParser.h"
#include "Tolerance.h"

namespace
{
using P = TIniParser;

std::string upperPart(TIniParser::EPartIniSectCodeNum code)
{
    return TIniParser::GetPartIniSectCodeUp(code);
}

// The amounts of a scale are kept in hundredths of the written value.
struct TScaleAmount
{
    TIniParser::EIniParamCodeNum key;
    // A pointer to member lets one table both name a setting and say where it goes, with no branch
    // for each amount.
    double DL::TCommScale::*field;
};

// IsScaleKey and CommScaleFromSection both walk this table, so an amount added here is recognised
// and read at once. MakeSettingsString keeps a list of its own, which has to be extended along
// with it.
const TScaleAmount SCALE_AMOUNTS[] = {
    {P::ipcMinValue, &DL::TCommScale::minValue},
    {P::ipcMaxValue, &DL::TCommScale::maxValue},
    {P::ipcMinVolume, &DL::TCommScale::minVolume},
    {P::ipcTradeCommission, &DL::TCommScale::tradeCommission},
};
} // namespace

// Looks only at the front of the key: leading blanks, at most one sign, at most one point, then a
// digit. So "10", " -.5" and "5abc" pass, while "+-5", "." and a blank key do not.
bool TCommScaleParser::IsScaleStepKey(const std::string& key)
{
    // A key with no number in front is no threshold: read as 0 it would
    // replace the rate of the first step.
    std::size_t at = key.find_first_not_of(" \t");
    if (at != std::string::npos && (key[at] == '+' || key[at] == '-'))
    {
        ++at;
    }
    // After a sign the position may already be the end of the key, as for "-" alone, so the size
    // is tested before the character is read.
    if (at != std::string::npos && at < key.size() && key[at] == '.')
    {
        ++at;
    }
    return at != std::string::npos && at < key.size() && key[at] >= '0' && key[at] <= '9';
}

bool TCommScaleParser::IsScaleKey(const std::string& key)
{
    const std::string upper = DL::StrUpper(key);
    return IsScaleStepKey(key) || upper == P::GetIniParamCodeUp(P::ipcConsiderRepoTerm) ||
           std::any_of(std::begin(SCALE_AMOUNTS), std::end(SCALE_AMOUNTS),
                       [&upper](const TScaleAmount& a) { return upper == P::GetIniParamCodeUp(a.key); });
}

// Null means that the section gives no scale, and the callers take it as leave to try their next
// source. A section that has lines but none of a known key still gives a scale, with its default
// values.
std::unique_ptr<DL::TCommScale> TCommScaleParser::CommScaleFromSection(const std::string& name) const
{
    const DL::TSettingsSection* section = m_reader.SectionOf(name);
    if (section == nullptr || section->empty() || !m_reader.IsSectionExist(name))
    {
        return nullptr;
    }
    auto scale = std::make_unique<DL::TCommScale>();
    for (const auto& [key, value] : *section)
    {
        const std::string upper = DL::StrUpper(key);
        const auto amount =
            std::find_if(std::begin(SCALE_AMOUNTS), std::end(SCALE_AMOUNTS),
                         [&upper](const TScaleAmount& a) { return upper == P::GetIniParamCodeUp(a.key); });
        if (amount != std::end(SCALE_AMOUNTS))
        {
            (*scale).*amount->field = TIniParser::ReadDouble(value) * 100;
        }
        else if (upper == P::GetIniParamCodeUp(P::ipcConsiderRepoTerm))
        {
            // Just the text "1" turns the setting on; any other value turns it off.
            scale->considerRepoTerm = value == "1";
        }
        else if (IsScaleStepKey(key))
        {
            // The threshold is kept in hundredths like the amounts, but the rate stays as written:
            // "1000=0.05" is held as 100000 with rate 0.05. Keys that read as one number, such as
            // "10" and "10.0", share a step, and the later line wins.
            scale->scale[TIniParser::ReadDouble(key) * 100] = TIniParser::ReadDouble(value);
        }
    }
    return scale;
}

std::unique_ptr<DL::TCommScale> TCommScaleParser::PersonalCommScale(const std::string& client) const
{
    return CommScaleFromSection(upperPart(P::pisccl) + client + upperPart(P::pisc_CommissionScale));
}

std::unique_ptr<DL::TCommScale> TCommScaleParser::GlobalCommScale() const
{
    return CommScaleFromSection(P::GetIniSectCodeUp(DL::iscCommissionScale));
}

std::unique_ptr<DL::TCommScale> TCommScaleParser::templateScale(const std::string& templateName) const
{
    return CommScaleFromSection(upperPart(P::pisccl) + templateName + upperPart(P::pisc_CommissionScale_Template));
}

// Scans the template sections once and maps each client listed to the upper-case name of its
// section, so that a lookup need not go through the sections again. A client listed in several
// sections keeps the first one visited, since emplace does not replace.
std::unordered_map<std::string, std::string> TCommScaleParser::TemplateScalesByClient() const
{
    const std::string prefix = upperPart(P::pisccl);
    const std::string suffix = upperPart(P::pisc_CommissionScale_Template);
    std::unordered_map<std::string, std::string> byClient;
    m_reader.ForEachSectionFramedBy(prefix, suffix,
                                    [&](const std::string& written, const DL::TSettingsSection& section)
                                    {
                                        const std::string name = DL::StrUpper(written);
                                        std::string clients =
                                            m_reader.GetIniParamString(section, P::ipcClients, std::string());
                                        // Blanks go from inside the codes too: "A 1, B2" becomes
                                        // "A1,B2".
                                        std::erase(clients, ' ');
                                        // Cut at every comma, the empty items included, as a search for
                                        // "," + client + "," in "," + list + "," finds them.
                                        size_t from = 0;
                                        // For "A1,,B2" the passes give "A1", then an empty code,
                                        // then "B2". A section with no client list gives one empty
                                        // code.
                                        while (true)
                                        {
                                            const size_t comma = clients.find(',', from);
                                            byClient.emplace(clients.substr(from, comma - from), name);
                                            if (comma == std::string::npos)
                                            {
                                                break;
                                            }
                                            from = comma + 1;
                                        }
                                    });
    return byClient;
}

// A template id, when given, decides alone: if it leads to no scale, neither the leverage nor the
// client lists are tried. Without an id the leverage comes first, and the lists are used when it
// gives nothing. With byClient null the lists are scanned anew on this call.
std::unique_ptr<DL::TCommScale> TCommScaleParser::TemplateCommScale(
    const std::string& client, const uint16_t* templateId, double leverage,
    const std::unordered_map<std::string, std::string>* byClient) const
{
    if (templateId != nullptr)
    {
        if (*templateId == DL::UNDEF_TEMPLATE_ID)
        {
            return nullptr;
        }
        const auto& byId = m_reader.GetClientTemplateSettingsByTemplateID();
        const auto it = byId.find(*templateId);
        return it == byId.end() ? nullptr : templateScale(it->second->first);
    }
    if (DL::MIsGEZero(leverage))
    {
        const auto& byLeverage = m_reader.GetClientTemplateWithLeverageSettings();
        // Leverages are looked up in whole hundredths. The half added rounds to the nearest one:
        // 1.15 * 100 falls just under 115 in binary and would otherwise be cut to 114.
        const auto it = byLeverage.find(static_cast<int32_t>(leverage * 100 + 0.5));
        if (it != byLeverage.end())
        {
            // A leverage setting whose template has no scale section does not end the search; the
            // client lists follow.
            if (auto scale = templateScale(it->second->first))
            {
                return scale;
            }
        }
    }
    const std::unordered_map<std::string, std::string> scanned =
        byClient == nullptr ? TemplateScalesByClient() : std::unordered_map<std::string, std::string>();
    // The reference binds to the caller's map or to the local one without a copy, so scanned has
    // to live as long as index does.
    const auto& index = byClient == nullptr ? scanned : *byClient;
    const auto listed = index.find(client);
    return listed == index.end() ? nullptr : CommScaleFromSection(listed->second);
}

// Tries the longest prefix first, so the most specific section wins: for "AB1" the order is
// "AB1*", "AB*", "A*", "*".
std::unique_ptr<DL::TCommScale> TCommScaleParser::PrefixCommScale(const std::string& client) const
{
    const std::string prefix = upperPart(P::pisccl);
    const std::string suffix = "*" + upperPart(P::pisc_CommissionScale);
    // The count is tested before it is lowered, so the body runs from the full length down to 0
    // inclusive and the unsigned counter never wraps inside it.
    for (size_t length = client.size() + 1; length-- > 0;)
    {
        const std::string name = prefix + client.substr(0, length) + suffix;
        if (m_reader.IsSectionExist(DL::StrUpper(name)))
        {
            // The first section found ends the search, even when it gives no scale.
            return CommScaleFromSection(name);
        }
    }
    return nullptr;
}

namespace DL
{
TCacheOfCommScales::TCacheOfCommScales(TIniParser* reader, IHubServices* hub)
    : AIniSettingCacheMaster<TCommScale>(reader, hub), m_globalScale(ParseGlobalSettings()),
      m_templateScaleByClient(TCommScaleParser(*reader).TemplateScalesByClient())
{
    // m_global points into the object m_globalScale owns. The edits below change that object in
    // place and never replace it, which keeps this pointer and those returned for clients valid.
    m_global = m_globalScale.get();
}

TCacheOfCommScales::~TCacheOfCommScales() = default;

// Never null: with no global section a default scale stands in, so the edits and
// MakeSettingsString dereference m_globalScale without a test.
std::unique_ptr<TCommScale> TCacheOfCommScales::ParseGlobalSettings() const
{
    auto scale = TCommScaleParser(*m_reader).GlobalCommScale();
    return scale != nullptr ? std::move(scale) : std::make_unique<TCommScale>();
}

// Sources run from the most specific to the most general: the client's own section, the tariff
// plan with the board, the client template, the client code prefix, the board without a plan, then
// the global scale. The first that gives a scale is taken.
std::pair<TCommScale*, EParsedRecordKind> TCacheOfCommScales::ParseSettingsForClient(
    const TIniCacheItemID& request) const
{
    const TCommScaleParser parser(*m_reader);
    const std::string& client = request.ClientCode();
    std::unique_ptr<TCommScale> scale = parser.PersonalCommScale(client);
    EParsedRecordKind kind = eprkPersonal;
    if (scale == nullptr && !request.TemplateName().empty())
    {
        scale =
            parser.CommScaleFromSection(TIniParser::GetTPScaleSectionName(request.TemplateName(), request.BoardName()));
        kind = eprkShared;
    }
    if (scale == nullptr)
    {
        const uint16_t id = request.TemplateID();
        const bool byId = m_hub != nullptr && m_hub->IsUseClientSettingsProfiles() &&
                          request.ItemType() == TIniCacheItemID::eitTemplateId;
        // With an id the leverage is not consulted, so -1 merely fills the argument. The index
        // built beforehand spares a scan of the sections for each client.
        scale = parser.TemplateCommScale(client, byId ? &id : nullptr, byId ? -1.0 : request.Leverage(),
                                         &m_templateScaleByClient);
        kind = eprkShared;
    }
    if (scale == nullptr)
    {
        // The kind is already eprkShared here, and it stays so for a scale found by prefix or by
        // board alone.
        scale = parser.PrefixCommScale(client);
    }
    if (scale == nullptr)
    {
        scale = parser.CommScaleFromSection(TIniParser::GetTPScaleSectionName(std::string(), request.BoardName()));
    }
    if (scale == nullptr)
    {
        return {m_global, eprkGlobal};
    }
    // m_parsed owns the scale and the caller gets a bare pointer, good until ForgetClientScales
    // clears the list.
    m_parsed.push_back(std::move(scale));
    return {m_parsed.back().get(), kind};
}

void TCacheOfCommScales::SetMinMaxTurnover(const MDL_ScaleCommExParams* params)
{
    if (params == nullptr)
    {
        return;
    }
    const std::pair<double, double TCommScale::*> amounts[] = {
        {params->maxValue, &TCommScale::maxValue},
        {params->minValue, &TCommScale::minValue},
        {params->minTurnover, &TCommScale::minVolume},
    };
    for (const auto& [value, field] : amounts)
    {
        // An amount that is not above zero leaves the held one as it was, so this call cannot
        // reset an amount to zero; ClearGlobalSettings does that.
        if (MIsGTZero(value))
        {
            (*m_globalScale).*field = value * 100;
        }
    }
}

// Replaces every step: a null argument changes nothing, while a count of 0 leaves the scale
// without steps. Of two rates with one volume the first is kept, unlike in a section, where the
// last line wins.
void TCacheOfCommScales::SetScaleRates(const MDL_ArrayOfScaleRates* rates)
{
    if (rates == nullptr)
    {
        return;
    }
    m_globalScale->scale.clear();
    for (uint64_t i = 0; i < rates->count && rates->items != nullptr; ++i)
    {
        m_globalScale->scale.emplace(rates->items[i].volume * 100, rates->items[i].rate);
    }
}

void TCacheOfCommScales::ClearGlobalSettings()
{
    *m_globalScale = TCommScale();
}

// Destroys the scales ParseSettingsForClient handed out, so none of those pointers may be used
// afterwards. The client index is built again from the reader, which must hold the new sections by
// then.
void TCacheOfCommScales::ForgetClientScales()
{
    m_cache.clear();
    m_parsed.clear();
    m_templateScaleByClient = TCommScaleParser(*m_reader).TemplateScalesByClient();
}

// Patches the index instead of scanning again: clients not named keep their entries, and an empty
// section name removes the client. The names must be whole section names, since TemplateCommScale
// looks them up as they stand.
void TCacheOfCommScales::ForgetClientScales(const std::map<std::string, std::string>& templateScales)
{
    m_cache.clear();
    m_parsed.clear();
    for (const auto& [client, section] : templateScales)
    {
        // The old entry has to go first, because emplace would leave it in place.
        m_templateScaleByClient.erase(client);
        if (!section.empty())
        {
            m_templateScaleByClient.emplace(client, section);
        }
    }
}

// Appends to the text and writes no section header. Amounts and thresholds are divided by 100,
// undoing the reader's scaling, while rates go out as held: 100000 with rate 0.05 becomes
// "1000=0.05".
void TCacheOfCommScales::MakeSettingsString(std::string* text) const
{
    if (text == nullptr)
    {
        return;
    }
    const TCommScale& scale = *m_globalScale;
    // The trade commission is a setting of the scale like the others: a
    // library saved and read again must keep it.
    const std::pair<TIniParser::EIniParamCodeNum, double> amounts[] = {
        {TIniParser::ipcMinValue, scale.minValue},
        {TIniParser::ipcMaxValue, scale.maxValue},
        {TIniParser::ipcMinVolume, scale.minVolume},
        {TIniParser::ipcTradeCommission, scale.tradeCommission},
    };
    // Only a zero goes without a line: the reader takes an amount as
    // written, so one within the tolerance of zero must read back as held.
    for (const auto& [key, value] : amounts)
    {
        if (value != 0)
        {
            *text += TIniParser::GetIniParamCode(key) + "=" + DoubleToShortestText(value / 100) + "\n";
        }
    }
    if (scale.considerRepoTerm)
    {
        *text += TIniParser::GetIniParamCode(TIniParser::ipcConsiderRepoTerm) + "=1\n";
    }
    for (const auto& [threshold, rate] : scale.scale)
    {
        *text += DoubleToShortestText(threshold / 100) + "=" + DoubleToShortestText(rate) + "\n";
    }
}

// This key shares m_boards with real board codes, which is why GetIniSetting has to keep a board
// of the same name from matching it.
const std::string TCacheOfTariffPlanCommScalesBoards::PROHIBITED_BOARDS = "PROHIBITED_BOARDS";

TCacheOfTariffPlanCommScalesBoards::TCacheOfTariffPlanCommScalesBoards(const TIniParser& reader,
                                                                       const std::string& plan)
{
    std::string name = TIniParser::GetIniSectCodeUp(iscCommissionScaleBoards);
    if (!plan.empty())
    {
        name += "_" + plan;
    }
    TBoardListForIteration& prohibited = m_boards[PROHIBITED_BOARDS];
    prohibited.m_kind = 2;
    if (!reader.IsSectionExist(name))
    {
        // The one empty code tells a missing section from one that exists without lines, whose set
        // stays empty.
        prohibited.m_boards.insert(std::string());
        return;
    }
    // The boards are in the key, separated by commas, and the value is not used. A key "A,B" gives
    // both A and B the group {A, B}.
    for (const auto& [key, value] : *reader.SectionOf(name))
    {
        std::set<std::string> boards;
        ParseRowWithDelimsToListRows(&boards, key, ",");
        TBoardListForIteration group;
        group.m_boards.insert(boards.begin(), boards.end());
        group.m_kind = 1;
        for (const std::string& board : boards)
        {
            // A board listed on several lines keeps the group of the first, while the entry below
            // gathers the boards of all lines.
            m_boards.emplace(board, group);
            m_boards[PROHIBITED_BOARDS].m_boards.insert(board);
        }
    }
}

// Returns 1 with the group of a listed board, or 0 with the entry that gathers all listed boards.
// The constructor creates that entry on every path, so at() finds it.
int32_t TCacheOfTariffPlanCommScalesBoards::GetIniSetting(const TIniCacheItemID& request,
                                                          TBoardListForIteration& answer) const
{
    const auto listed = m_boards.find(request.BoardName());
    if (listed != m_boards.end() && listed->first != PROHIBITED_BOARDS)
    {
        answer = listed->second;
        return 1;
    }
    answer = m_boards.at(PROHIBITED_BOARDS);
    return 0;
}

// The board groups of a plan are read at its first request and kept, so later requests answer from
// that reading.
int32_t TCacheOfCommScalesBoards::GetIniSetting(const TIniCacheItemID& request, TBoardListForIteration& answer)
{
    auto& plan = m_plans[request.TemplateName()];
    if (plan == nullptr)
    {
        plan = std::make_unique<TCacheOfTariffPlanCommScalesBoards>(m_reader, request.TemplateName());
    }
    plan->GetIniSetting(request, answer);
    // The result is 1 whether or not the board was listed; the caller can tell the cases apart by
    // the kind in the answer.
    return 1;
}
} // namespace DL
