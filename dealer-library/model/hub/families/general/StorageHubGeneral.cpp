// The General section of a storage hub: the firm-wide parameters read into
// members when the library is built, the section's parse and render
// members, and the accessors of its flags and simple parameters.
#include "StorageHub.h"

#include "../HubFamilyEdits.h"
#include "HubRowHelpers.h"

#include "CodeLists.h"
#include "Rounding.h"
#include "StringUtils.h"
#include "TUniversalParser.h"
#include "Tolerance.h"

#include <cstdlib>

namespace DL
{
namespace
{
#define HUB_BUILT_IN_LIST(name, text) const char* const name = text;
#include "HubBuiltInLists.def"
#undef HUB_BUILT_IN_LIST

// The value of a key, or null when the key or its section is absent.
DL::TIniFound ParamOf(const TIniParser& reader, const char* section, const char* key)
{
    const auto it = reader.FindIniSection(std::string(section));
    // The section is tested before its iterator is used, as an end iterator must not be
    // dereferenced.
    return reader.IsSectionExist(it) ? TIniParser::FindParam(&it->second, std::string(key)) : nullptr;
}

// A missing key and an empty value both give the fallback. Otherwise the leading number decides:
// "2" is true, "0" is false, and a text that doesn't start with a number reads as 0 and is false,
// whatever the fallback.
bool ReadFlag(const DL::TIniFound value, bool fallback)
{
    return value == nullptr || value->empty() ? fallback : std::strtol(value->c_str(), nullptr, 10) != 0;
}

// Characters after the number are ignored, so "15x" gives 15. A text without a number gives 0 and
// not the fallback, which is kept for absent or empty values.
int32_t ReadInt(const DL::TIniFound value, int32_t fallback)
{
    return value == nullptr || value->empty() ? fallback
                                              : static_cast<int32_t>(std::strtol(value->c_str(), nullptr, 10));
}

double ReadNumber(const DL::TIniFound value, double fallback)
{
    return value == nullptr || value->empty() ? fallback : std::strtod(value->c_str(), nullptr);
}

// What is done to the whole text before it is split. The forms exclude one another, so Upper
// doesn't trim.
enum class EListForm
{
    Plain,
    Trim,
    Upper,
};

// The fallback list is used only when the key is absent. A key written with an empty value
// overrides it with an empty text, which is how a library can switch a default list off; the
// number and flag readers above treat that case as absent.
std::vector<std::string> ReadList(const DL::TIniFound value, EListForm form, const char* fallback)
{
    std::string text = value == nullptr ? std::string(fallback) : value->str();
    if (form == EListForm::Trim)
        TrimStr(text);
    if (form == EListForm::Upper)
        RealStrToUpper(text);
    return BoardListToVector(text.c_str(), ',', true);
}

// For sets: the old content goes first, so reading a row again replaces the list instead of adding
// to it.
template <class Target>
void AssignList(Target& target, const std::vector<std::string>& codes)
{
    target.clear();
    target.insert(codes.begin(), codes.end());
}

// Vectors can't insert a range without a position, so they are assigned whole. Order and repeats
// are kept, which sets lose.
template <>
void AssignList(std::vector<std::string>& target, const std::vector<std::string>& codes)
{
    target = codes;
}

// As in ReadList, an empty value that is present stays empty and doesn't bring back the fallback.
std::string ReadText(const DL::TIniFound value, const char* fallback)
{
    std::string text = value == nullptr ? std::string(fallback) : value->str();
    TrimStr(text);
    return text;
}

// Class lists kept as text: trimmed, empty items and repeats dropped.
std::string ReadClassText(const DL::TIniFound value, const char* fallback)
{
    const std::string text = ReadText(value, fallback);
    std::string joined;
    for (const std::string& code : BoardListToVectorWithoutDuplicates(text.c_str(), true, ','))
    {
        // The comma goes before each code but the first, so the text neither starts nor ends with
        // one.
        if (!joined.empty())
            joined += ',';
        joined += code;
    }
    return joined;
}

// The writer's flag lines: the key when the flag differs from its default.
void FlagLine(std::string& text, const char* key, bool value, bool fallback)
{
    // Since a flag equal to its default leaves no line, the fallback given here must match the one
    // the reader uses, or a saved flag would come back changed. A true default with the flag off
    // writes "=0"; with the flag on it writes nothing.
    if (value != fallback)
        text += std::string(key) + (value ? "=1\n" : "=0\n");
}

template <class Codes>
void ListLine(std::string& text, const char* key, const Codes& codes)
{
    if (codes.empty())
        return;
    std::string joined;
    GetRowWithDelimsFromListRows(joined, codes.begin(), codes.end(), ",");
    text += std::string(key) + "=" + joined + "\n";
}

void RowListLine(std::string& text, const char* key, const TRowListWithAll& list)
{
    // The mark for all classes is tested separately because the rows are empty when it is set, and
    // the line would otherwise be lost.
    if (list.isAll || !list.rows.empty())
        text += std::string(key) + "=" + list.ToStr() + "\n";
}

// The number written into settings text: 13 significant digits, more when
// the value would not read back the same.
std::string NumberText(double value)
{
    return DoubleToStringReadBack(value, 13);
}

// Shared by the text reader below and by SetMDPlusMinMarginCalcRateToGlobal, so that both judge
// the bounds of the rate alike.
const double kRateTolerance = 0.01;

// The "MDPlusMinMarginCalcRate" text as a rate: out of [0, 1] gives 0.5,
// else the rate rounded down to two decimals.
double MinMarginCalcRate(const std::string& text)
{
    // For example "1.7" gives 0.5 and "0.678" gives 0.67. A bad text is replaced here, while the
    // setter refuses a bad number.
    const double value = StrToDouble(text.c_str());
    if (MIsLT(value, 0, kRateTolerance) || MIsGT(value, 1, kRateTolerance))
        return 0.5;
    return MRoundDown(value, 2);
}
} // namespace

// Reads the parameters whose row number lies in the given range, both ends included, from the
// hub's reader into members. Passing the same number twice reads a single row again, as the light
// load does after it has changed the text.
void TStorageHub::ReadGeneralRows(int firstRow, int lastRow)
{
    const TIniParser& reader = *m_parser;
    const auto inRange = [&](int row) { return row >= firstRow && row <= lastRow; };
// Each kind of row expands to one guarded assignment, so the rows are read in the order of the
// included list and those out of range keep their members.
#define HUB_FLAG(row, section, key, fallback, member)                                                                  \
    if (inRange(row))                                                                                                  \
        member = ReadFlag(ParamOf(reader, section, key), fallback);
#define HUB_INT(row, section, key, fallback, member)                                                                   \
    if (inRange(row))                                                                                                  \
        member = ReadInt(ParamOf(reader, section, key), fallback);
#define HUB_NUMBER(row, section, key, fallback, member)                                                                \
    if (inRange(row))                                                                                                  \
        member = ReadNumber(ParamOf(reader, section, key), fallback);
#define HUB_LIST(row, section, key, form, fallback, member)                                                            \
    if (inRange(row))                                                                                                  \
        AssignList(member, ReadList(ParamOf(reader, section, key), EListForm::form, fallback));
#define HUB_TEXT(row, section, key, fallback, member)                                                                  \
    if (inRange(row))                                                                                                  \
        member = ReadText(ParamOf(reader, section, key), fallback);
#define HUB_CODE_LIST(row, section, key, member)                                                                       \
    if (inRange(row))                                                                                                  \
        member.ParseString(ReadText(ParamOf(reader, section, key), ""), 12, ",");
#define HUB_CLASS_TEXT(row, section, key, fallback, member)                                                            \
    if (inRange(row))                                                                                                  \
        member = ReadClassText(ParamOf(reader, section, key), fallback);
// The macro's parameter is itself called reader and names the method to run, so the local variable
// of that name can't be used in the body; the parser is reached through the member instead.
#define HUB_RULE(row, section, key, reader)                                                                            \
    if (inRange(row))                                                                                                  \
        reader(ParamOf(*m_parser, section, key));
#include "HubGeneralParams.def"
#undef HUB_RULE
#undef HUB_CLASS_TEXT
#undef HUB_CODE_LIST
#undef HUB_TEXT
#undef HUB_LIST
#undef HUB_NUMBER
#undef HUB_INT
#undef HUB_FLAG

    // This set is derived from the two class texts, so it is built after the rows above have
    // filled them. When row 45 is read alone it uses the texts as they stand, and after a change
    // to either text the row has to be read again.
    if (inRange(45))
    {
        m_mainMarginClasses.clear();
        for (const std::string& code : SplitCodesOf(m_mainMarginClassesText + "," + m_addMainMarginClassesText))
            m_mainMarginClasses.insert(code);
    }
    // The null value makes ReadList take its fallback, so this list is the built-in one and no key
    // of the library is consulted.
    if (inRange(46))
        AssignList(m_repoLengthDiscountClasses, ReadList(nullptr, EListForm::Plain, kBuiltInRepoLengthDiscountClasses));
}

std::vector<std::string> TStorageHub::SplitCodesOf(const std::string& text)
{
    return BoardListToVector(text.c_str(), ',', true);
}

void TStorageHub::ReadIncludeAccruedInt(const DL::TIniFound value)
{
    // Reset first, so an absent or blank value means no classes, even when an earlier reading had
    // set some.
    m_includeAccruedIntClasses = TRowListWithAll();
    std::string text = value == nullptr ? std::string() : *value;
    TrimStr(text);
    if (text.empty())
        return;
    RealStrToUpper(text);
    // Only the first item can stand for all classes: "<all>,X" and "1" do, while "X,1" is read as
    // two class codes. The upper-casing just above is what lets "<all>" be written in any case.
    const std::string first = text.substr(0, text.find(','));
    if (first == "<ALL>" || first == "1")
    {
        m_includeAccruedIntClasses.isAll = true;
        return;
    }
    ParseRowWithDelimsToListRows(&m_includeAccruedIntClasses.rows, text, ",");
}

void TStorageHub::ReadCreditLags(const DL::TIniFound value)
{
    // Both maps are emptied and the default is stored before the client lags are read, so no lag
    // of an earlier reading survives. Without a value the default lag is 1.
    m_clientLag.clear();
    m_clientLagByPrefix.clear();
    m_clientLag["DEFAULT"] = TCreditType{ReadInt(value, 1)};
    ReadClientLags();
}

void TStorageHub::ReadSettlCodesRegardlessCalendar(const DL::TIniFound value)
{
    // A fresh list replaces the old one, which makes a missing key mean an empty list.
    m_settlCodesRegardlessCalendar = TFastStrAndPrefixList();
    if (value != nullptr)
        m_settlCodesRegardlessCalendar.ParseStrWithSeparators(*value, ",");
}

void TStorageHub::ReadDetailedDebugLog(const DL::TIniFound value)
{
    // Unlike most readers here, this one leaves both members as they are when there is no value.
    if (value == nullptr || value->empty())
        return;
    // The text is a flag with an optional level: "1,3" switches the log on at level 3, while "1"
    // switches it on and keeps the present level. Without a comma the flag is read from the whole
    // text.
    const std::size_t comma = value->find(',');
    m_detailedDebugLog = std::strtol(value->substr(0, comma).c_str(), nullptr, 10) != 0;
    if (comma != std::string::npos)
        m_detailedDebugLogLevel = static_cast<int32_t>(std::strtol(value->c_str() + comma + 1, nullptr, 10));
}

void TStorageHub::ReadMDPlusDefaultNettingType(const DL::TIniFound value)
{
    // Any number but 0 in the text means type 2, and 0 or no value means type 1. The member is
    // thus never 0, which a client body uses for "not set".
    m_mdPlusDefaultNettingType = ReadInt(value, 0) != 0 ? 2 : 1;
}

void TStorageHub::ReadBaseDiscCoeff(const DL::TIniFound value)
{
    double* coefficients[] = {&m_securityDiscountsExParams.KLong, &m_securityDiscountsExParams.KShort,
                              &m_securityDiscountsExParams.KThird};
    // All three start at -1, so a coefficient the text doesn't reach is left as not given.
    for (double* coefficient : coefficients)
        *coefficient = -1.0;
    if (value == nullptr || value->empty())
        return;
    std::size_t from = 0;
    for (double* coefficient : coefficients)
    {
        // The position goes one past the end once the last item is taken, and taking a substring
        // from there would throw. So "1.2" sets the first coefficient and leaves two at -1,
        // whereas "1.2," still has an empty second item, which is parsed. Items after the third
        // are ignored.
        if (from > value->size())
            break;
        const std::size_t at = value->find(',', from);
        const std::string item = value->substr(from, at == std::string::npos ? std::string::npos : at - from);
        *coefficient = ParseBaseDiscCoeffValue(item.c_str());
        from = at == std::string::npos ? value->size() + 1 : at + 1;
    }
}

void TStorageHub::ReadThresMarginCoeff(const DL::TIniFound value)
{
    const double coefficient = ReadNumber(value, 100.0);
    // The coefficient has a floor of 10 but no ceiling: 5 becomes 10 and 250 stays. A missing
    // value gives 100.
    m_thresMarginCoeff = MIsLT(coefficient, 10.0) ? 10.0 : coefficient;
}

void TStorageHub::ReadMultiCurrInstrClasses(const DL::TIniFound value)
{
    m_classesWithMultiCurrInstruments = TRowListWithAll();
    if (value == nullptr)
        return;
    // The mark has to be the entire value, in upper case and without blanks; anything else is
    // split into class codes.
    if (*value == "<ALL>")
    {
        m_classesWithMultiCurrInstruments.isAll = true;
        return;
    }
    for (const std::string& code : SplitCodesOf(*value))
        m_classesWithMultiCurrInstruments.rows.insert(code);
}

void TStorageHub::ParseGlobalGeneral(const TSection& section)
{
    // The plain switches of the section, each off unless a line sets it.
    const std::pair<TIniParser::EIniParamCodeNum, bool TStorageHub::*> switches[] = {
        {TIniParser::ipcCheckForAllLimitKinds, &TStorageHub::m_checkForAllLimitKinds},
        {TIniParser::ipcCheckUser, &TStorageHub::m_checkUser},
        {TIniParser::ipcExtendedSubClient, &TStorageHub::m_extendedSubClient},
        {TIniParser::ipcSubBrokerGenerateClient, &TStorageHub::m_subBrokerGenerateClient},
    };
    // A switch whose line was removed has to go off, and the loop over the lines below would never
    // visit it, hence the reset beforehand.
    for (const auto& [code, member] : switches)
        this->*member = false;
    const TIniParser::EIniParamCodeNum codes[] = {
        TIniParser::ipcCheckForAllLimitKinds,   TIniParser::ipcCheckUser,
        TIniParser::ipcExtendedSubClient,       TIniParser::ipcOrderMaxValue,
        TIniParser::ipcSubBrokerGenerateClient, TIniParser::ipcAllowedPartners,
        TIniParser::ipcAllowedISINPrefix,       TIniParser::ipcProhibitedPartners,
    };
    // Maps the upper-case key names to their codes. Entries already present are left alone, so
    // parsing again adds nothing.
    for (const TIniParser::EIniParamCodeNum code : codes)
        m_generalParamCodes.emplace(TIniParser::GetIniParamCodeUp(code), code);
    for (const auto& [key, value] : section)
    {
        const auto found = m_generalParamCodes.find(StrUpper(key));
        // Keys outside the short list above are passed over here; many General parameters are read
        // by ReadGeneralRows instead.
        if (found == m_generalParamCodes.end())
            continue;
        switch (found->second)
        {
        case TIniParser::ipcAllowedISINPrefix:
            for (const std::string& prefix : SplitCodesOf(value))
                m_allowedIsinPrefixes.insert(prefix);
            break;
        case TIniParser::ipcAllowedPartners:
            m_allowedPartners.FillFromStr(value);
            break;
        case TIniParser::ipcProhibitedPartners:
            m_prohibitedPartners.FillFromStr(value);
            break;
        default:
            // The plain switches; "OrderMaxValue" belongs to the order-size
            // family, which reads it from the section text itself.
            for (const auto& [code, member] : switches)
                if (code == found->second)
                    this->*member = ReadFlag(&value, false);
            break;
        }
    }
    // Read by its name and not through the code map, so it isn't among the cases of the switch. A
    // missing key turns it off.
    m_commissionScaleJump = ReadFlag(TIniParser::FindParam(&section, std::string("CommissionScaleJump")), false);
}

// The text is made from members, not from the section, which is why the section is ignored and
// IsGeneralWritten can pass null. The universal parser writes its parameters first and the rows of
// the included list are appended to the same string.
void TStorageHub::SettingToStrGlobalGeneral(const TSection* /*section*/, std::string* text) const
{
    m_universalParser->SettingToStrGlobalSection(text, iscGeneral);
    std::string& out = *text;
#define HUB_LINE_FLAG(key, member, fallback) FlagLine(out, key, member, fallback);
#define HUB_LINE_CODES(key, member) ListLine(out, key, member);
#define HUB_LINE_ROW_LIST(key, member) RowListLine(out, key, member);
#define HUB_LINE_RULE(writer) writer(out);
#include "HubGeneralLines.def"
#undef HUB_LINE_RULE
#undef HUB_LINE_ROW_LIST
#undef HUB_LINE_CODES
#undef HUB_LINE_FLAG
}

// The lines are copied, so the caller may change the section while going through them. A library
// without the section gives an empty list.
std::vector<std::pair<std::string, std::string>> TStorageHub::GeneralLines() const
{
    std::vector<std::pair<std::string, std::string>> lines;
    if (const TSection* general = FindSection("General"))
        for (const auto& [key, value] : *general)
            lines.emplace_back(std::string(key), std::string(value));
    return lines;
}

void TStorageHub::GeneralEdited()
{
    // The board tags of the global record are kept by their setter, which
    // writes them from the hub's own storage rather than into the text the
    // record is read from: they stay as it left them.
    const TClientMarginRestrictionsBody* before = GlobalBaseBody();
    // The tags are copied out before the reparse, which would overwrite them. The decltype isn't
    // evaluated, so it is harmless with a null record and yields an empty container of the right
    // type.
    auto boardTags = before == nullptr ? decltype(before->m_boardTags)() : before->m_boardTags;
    m_clientMarginCache->ReparseGlobalSettings();
    // The global body is asked for anew, because the reparse may have replaced the one seen
    // before.
    if (TClientMarginRestrictionsBody* global = GlobalBaseBody())
        global->m_boardTags = std::move(boardTags);
    // The dependent caches are told last, when the global record is complete with its tags.
    MarginRecordsEdited();
    ForgetClientCommSettings();
}

// Null removes the line, while an empty string is stored as a value. Either way GeneralEdited runs
// afterwards, so what is derived from the section follows the new text.
void TStorageHub::GeneralLineEdited(TIniParser::EIniParamCodeNum key, const char* value)
{
    const TIniParser::TSectionIt general = GeneralSection();
    if (value != nullptr)
        m_parser->SetIniParam(general, TIniParser::GetIniParamCode(key), value);
    else
        general->second.erase(TIniParser::GetIniParamCode(key));
    GeneralEdited();
}

bool TStorageHub::IsGeneralWritten() const
{
    const TSection* general = FindSection("General");
    if (general != nullptr && !general->empty())
        return true;
    // With no stored lines the section can still come into being on saving, since members changed
    // by setters are written out. Rendering it shows whether there would be any line.
    std::string body;
    SettingToStrGlobalGeneral(nullptr, &body);
    return !body.empty();
}

void TStorageHub::WriteNettingTypeLine(std::string& out) const
{
    // The line holds a flag and not the type: type 2 is written as 1, which
    // ReadMDPlusDefaultNettingType turns back into 2. Type 1 is the default and needs no line.
    if (m_mdPlusDefaultNettingType == 2)
        out += "MDPlusDefaultNettingType=1\n";
}

// The two below leave out only the default itself: the reader keeps a
// value within the tolerance of 100 as written.
void TStorageHub::WriteThresMarginCoeffLine(std::string& out) const
{
    if (m_thresMarginCoeff != 100.0)
        out += "ThresMarginCoeff=" + NumberText(m_thresMarginCoeff) + "\n";
}

void TStorageHub::WriteVolatilityChangeScenariosLine(std::string& out) const
{
    const double* scenarios = m_volatilityChangeScenarios;
    if (scenarios[0] == 100.0 && scenarios[1] == 100.0)
        return;
    // A scenario at its default of 100 is left blank but keeps its comma, so the other one stays
    // in its place: 100 and 120 give ",120".
    const auto part = [](double value) { return value == 100.0 ? std::string() : NumberText(value); };
    out += "VolatilityChangeScenarios=" + part(scenarios[0]) + "," + part(scenarios[1]) + "\n";
}

void TStorageHub::WriteBaseDiscCoeffLine(std::string& out) const
{
    const TSecurityDiscountsExParams& params = m_securityDiscountsExParams;
    // The line is left out only when none of the three coefficients is above zero.
    if (!MIsGTZero(params.KLong) && !MIsGTZero(params.KShort) && !MIsGTZero(params.KThird))
        return;
    // A coefficient that isn't positive becomes an empty item, since ReadBaseDiscCoeff tells them
    // apart by position: 1.5, -1 and 2 are written as "1.5,,2".
    const auto part = [](double value) { return MIsGTZero(value) ? NumberText(value) : std::string(); };
    out += "BaseDiscCoeff=" + part(params.KLong) + "," + part(params.KShort) + "," + part(params.KThird) + "\n";
}

// Each row of the list gives a getter and a setter for a plain flag. The flags and values with a
// rule of their own are written out below.
#define HUB_FLAG_PAIR(name, member) HUB_PLAIN_FLAG_PAIR(name, member)
#include "HubGeneralAccessors.def"
#undef HUB_FLAG_PAIR

int32_t TStorageHub::GetMDPlusDefaultNettingTypeFromGlobal(bool* out)
{
    return CopyOut(out, bool{m_mdPlusDefaultNettingType == 2});
}

int32_t TStorageHub::SetMDPlusDefaultNettingTypeToGlobal(bool value)
{
    // Only the member changes; the line for it is produced by WriteNettingTypeLine when the
    // section is rendered.
    m_mdPlusDefaultNettingType = value ? 2 : 1;
    return MDL_OK;
}

int32_t TStorageHub::GetConsiderRiskLevelForShortPosInformingFromGlobal(bool* out)
{
    return CopyOut(out, m_considerRiskLevelForShortPosInforming);
}

int32_t TStorageHub::SetConsiderRiskLevelForShortPosInformingToGlobal(bool value)
{
    // While clients aren't informed about short positions the flag can't be changed at all, so
    // even switching it off is refused.
    if (!m_informClientsAboutShortPos)
        return MDL_NOT_ALLOWED;
    m_considerRiskLevelForShortPosInforming = value;
    return MDL_OK;
}

int32_t TStorageHub::GetComplexInstrumentsAccessControlFromGlobal(bool* out)
{
    return CopyOut(out, m_complexInstrumentsAccessControl);
}

// Updates the reader's text as well as the member, so that reading the row again gives the same
// answer. Off is stored as the absence of the key, not as "0".
int32_t TStorageHub::SetComplexInstrumentsAccessControlToGlobal(bool value)
{
    const TIniParser::TSectionIt general = GeneralSection();
    const std::string& key = TIniParser::GetIniParamCode(TIniParser::ipcComplexInstrumentsAccessControl);
    if (value)
        m_parser->SetIniParam(general, key, "1");
    else
        general->second.erase(key);
    m_complexInstrumentsAccessControl = value;
    return MDL_OK;
}

int32_t TStorageHub::GetClientCvalSignFromGlobal(bool* out)
{
    return CopyOut(out, bool{m_clientCvalMode == 2});
}

int32_t TStorageHub::SetClientCvalSignToGlobal(bool value)
{
    const TIniParser::TSectionIt general = GeneralSection();
    const std::string& key = TIniParser::GetIniParamCode(TIniParser::ipcClientCval);
    // Switching the sign on empties the list, whose entries meant the
    // other reading; switching it off keeps it.
    if (value && m_clientCvalMode != 2)
        m_clientCvals.clear();
    m_clientCvalMode = value ? 2 : 1;
    if (value)
        m_parser->SetIniParam(general, key, "2");
    else
        general->second.erase(key);
    return MDL_OK;
}

// Answers from the text of the section and not from the member, so it applies the range check and
// the rounding each time. Without the section or the key the rate is 0.5.
int32_t TStorageHub::GetMDPlusMinMarginCalcRateFromGlobal(double* out)
{
    HUB_GENERAL_OUT_OR_RETURN(out)
    const TSection* general = FindSection("General");
    const DL::TIniFound value =
        general == nullptr ? nullptr : TIniParser::FindParam(general, TIniParser::ipcMDPlusMinMarginCalcRate);
    *out = value == nullptr ? 0.5 : MinMarginCalcRate(*value);
    return MDL_OK;
}

int32_t TStorageHub::SetMDPlusMinMarginCalcRateToGlobal(double value)
{
    // A rate out of range is refused and the stored one stays.
    if (MIsLT(value, 0, kRateTolerance) || MIsGT(value, 1, kRateTolerance))
        return MDL_INVALID_ARGUMENT;
    // Rounded down to two decimals, so 0.678 is stored as 0.67. The absolute value removes the
    // sign of a rate just under zero that the tolerance let through.
    const double rate = std::abs(MRoundDown(value, 2));
    // Text and member are set together: GetMDPlusMinMarginCalcRateFromGlobal reads the text, while
    // GetEffectiveMDPlusMinMarginCalcRate falls back on the member.
    m_parser->SetIniParam(GeneralSection(), TIniParser::GetIniParamCode(TIniParser::ipcMDPlusMinMarginCalcRate),
                          NumberText(rate));
    m_mdPlusMinMarginCalcRate = rate;
    return MDL_OK;
}

// The universal parser finds the parameter by section and slot number, so a slot used here has to
// agree with the parser's own table.
int32_t TStorageHub::GetCharParamFromGlobalSection(char* out, EIniSectCodeNum code, unsigned slot) const
{
    return m_universalParser->GetCharParamFromGlobalSection(out, code, slot);
}

int32_t TStorageHub::SetCharParamToGlobalSection(char value, EIniSectCodeNum code, unsigned slot)
{
    return m_universalParser->SetCharParamToGlobalSection(value, code, slot);
}

int32_t TStorageHub::GetAdditionalSubClientDelimiterFromGlobal(char* out)
{
    // The getter and the setter must name the same slot, here 0 of the General section's character
    // parameters.
    return GetCharParamFromGlobalSection(out, iscGeneral, 0);
}

int32_t TStorageHub::SetAdditionalSubClientDelimiterToGlobal(char value)
{
    return SetCharParamToGlobalSection(value, iscGeneral, 0);
}

int32_t TStorageHub::GetSecPricePriorityFromGlobal(int* out)
{
    // Integer parameters are asked for through a separate call, with slot 2 for both the getter
    // and the setter.
    return m_universalParser->GetIntParamFromGlobalSection(out, iscGeneral, 2);
}

int32_t TStorageHub::SetSecPricePriorityToGlobal(int value)
{
    // Only 0 and 1 are accepted; any other value is refused before the parser is touched, and the
    // stored priority stays.
    if (value != 0 && value != 1)
        return MDL_INVALID_ARGUMENT;
    return m_universalParser->SetIntParamToGlobalSection(value, iscGeneral, 2);
}
} // namespace DL
