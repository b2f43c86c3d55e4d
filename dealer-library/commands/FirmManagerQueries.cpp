// The storage's members that are no function-layer calls: the typed
// model's own members, and the engine queries that check, convert or copy
// around the hub's answer, or supply the base currency.
#include "FirmManager.h"

#include "CodeLists.h"
#include "DateTime.h"
#include "EmptyValues.h"
#include "MDepoCount.h"
#include "SettingTypes.h"
#include "StorageHub.h"
#include "TCommScaleParser.h"
#include "TIniSettingCacheClientComm.h"
#include "TIniSettingCacheRepo.h"
#include "ValueTypes.h"
#include "VolumeBasedCommission.h"

#include <utility>

namespace DL
{
namespace
{
// A code of blanks counts as present: " " is not missing, while null and "" are. The null test has
// to come first, because the second test reads through the pointer.
bool IsMissing(const char* code)
{
    return code == nullptr || *code == '\0';
}

// A code the hub takes as text: a null one is an empty one.
std::string TextOf(const char* code)
{
    // Constructing a std::string from a null pointer is undefined, hence the test. After this the
    // hub can no longer tell null from "".
    return code == nullptr ? std::string() : std::string(code);
}
} // namespace

// ---- The typed model's own members ----

const DLTypes::General& TInfoStorage::GetGeneralSection()
{
    // The members of this group go through TypedModel() and not Model(), which is null for a
    // storage built without a model, so none of them needs a null check of its own.
    return TypedModel().GetGeneralSection();
}

// The map is returned by value: adding or erasing entries in it does not change the model, which
// is edited through the Add and Remove members below.
std::map<std::string, DLTypes::SetOfInstruments> TInfoStorage::GetSetOfInstruments()
{
    return TypedModel().GetSetOfInstruments();
}

const DLTypes::SetOfInstruments* TInfoStorage::GetSetOfInstruments(const std::string& setName)
{
    return TypedModel().GetSetOfInstruments(setName);
}

std::map<std::string, DLTypes::SetOfInstruments> TInfoStorage::GetSetOfInstrumentsByTemplate(
    const std::string& templateName)
{
    return TypedModel().GetSetOfInstrumentsByTemplate(templateName);
}

const DLTypes::SetOfInstruments* TInfoStorage::GetSetOfInstrumentsByTemplate(const std::string& templateName,
                                                                             const std::string& setName)
{
    return TypedModel().GetSetOfInstrumentsByTemplate(templateName, setName);
}

std::map<std::string, DLTypes::SetOfInstruments> TInfoStorage::GetSetOfInstrumentsByTemplateEx(
    const std::string& templateName)
{
    return TypedModel().GetSetOfInstrumentsByTemplateEx(templateName);
}

void TInfoStorage::AddSetOfInstruments(const std::string& setName)
{
    // Nothing is returned, so a caller cannot tell a set that was added from a name that was there
    // already.
    TypedModel().AddSetOfInstruments(setName);
}

void TInfoStorage::AddSetOfInstrumentsByTemplate(const std::string& templateName, const std::string& setName)
{
    TypedModel().AddSetOfInstrumentsByTemplate(templateName, setName);
}

void TInfoStorage::RemoveSetOfInstruments(const std::string& setName)
{
    TypedModel().RemoveSetOfInstruments(setName);
}

void TInfoStorage::RemoveSetOfInstrumentsByTemplate(const std::string& templateName, const std::string& setName)
{
    // Both arguments are strings, the template first and the set second; swapping them compiles
    // without a warning and addresses another set.
    TypedModel().RemoveSetOfInstrumentsByTemplate(templateName, setName);
}

// This changes the model alone. An AddMarginTemplate call on the hub reaches the same model member
// through FollowInModel, after the hub has accepted the edit.
void TInfoStorage::AddMarginTemplateToMapOfMarginTemplates(const std::string& name)
{
    TypedModel().AddMarginTemplateToMapOfMarginTemplates(name);
}

void TInfoStorage::RemoveMarginTemplateToMapOfMarginTemplates(const std::string& name)
{
    TypedModel().RemoveMarginTemplateToMapOfMarginTemplates(name);
}

const DLTypes::MarginTemplate* TInfoStorage::GetMarginTemplate(const std::string& clientCode, double leverage,
                                                               const unsigned short* templateId)
{
    return TypedModel().GetMarginTemplate(clientCode, leverage, templateId);
}

// ---- Checks and text conversion ----

const std::set<std::string>& TInfoStorage::AddMultiCurrency(const char* code, const char* currency,
                                                            TClientSettingsData& context)
{
    // The first code only has to be there; the hub answers for the context.
    if (code == nullptr || IsMissing(currency))
        return emptySgSet;
    // Only the currency is passed on. A code of "" with currency "USD" gets here, while a null
    // code, or a currency that is null or "", has already been answered with the shared empty set.
    return Hub().AddMultiCurrency(currency, context);
}

bool TInfoStorage::IsClassWithTradeCurrency(const char* classCode)
{
    return !IsMissing(classCode) && Hub().IsClassWithTradeCurrency(classCode);
}

const char* TInfoStorage::GetSubBroker(const char* clientCode)
{
    // The string made for the call is destroyed when the statement ends, so the pointer returned
    // must never point into it.
    return IsMissing(clientCode) ? nullptr : Hub().GetSubBroker(std::string(clientCode));
}

const std::set<std::string>& TInfoStorage::GetAddZadolgBoards(const char* board)
{
    // Both branches have to name sets that outlive the call. If either gave a set by value, the
    // conditional would make a temporary and the returned reference would dangle. The same holds
    // for the two members below.
    return IsMissing(board) ? emptySgSet : Hub().GetAddZadolgBoards(std::string(board));
}

const std::set<std::string>& TInfoStorage::GetAddLockedBoards(const char* board)
{
    return IsMissing(board) ? emptySgSet : Hub().GetAddLockedBoards(std::string(board));
}

const std::set<std::string>& TInfoStorage::GetAddREPOBoards(const char* board)
{
    return IsMissing(board) ? emptySgSet : Hub().GetAddREPOBoards(std::string(board));
}

bool TInfoStorage::IsInCurrBoards(TClientSettingsData& context, const char* board)
{
    return !IsMissing(board) && Hub().IsInCurrBoards(context, board);
}

bool TInfoStorage::IsAddREPOBoards(const char* board, const char* repoBoard)
{
    // Both codes are checked before either string is built, so a board with a null repoBoard
    // answers false without reaching the hub.
    return !IsMissing(board) && !IsMissing(repoBoard) &&
           Hub().IsAddREPOBoards(std::string(board), std::string(repoBoard));
}

const std::set<std::string>* TInfoStorage::GetAddNonMarginalBoard(const char* board)
{
    const TFastStrAndPrefixList* list = Hub().GetAddNonMarginalBoard(board);
    // Null and an empty set are different answers: null means the board has no list. No copy is
    // made, so the pointer refers to the list's own data.
    return list == nullptr ? nullptr : &list->GetData();
}

bool TInfoStorage::UseAddLockedBoards(TClientSettingsData& context, const char* classCode)
{
    // The temporary string lives until the hub's call returns, which keeps c_str() valid for the
    // call but no longer. Unlike IsInCurrBoards, a null code does not end the query here; the hub
    // is still asked, with "".
    return Hub().UseAddLockedBoards(context, TextOf(classCode).c_str());
}

bool TInfoStorage::IsVolumeBasedCommForClass(const std::set<TVolumeBasedCommission>& entries, const char* classCode)
{
    // A static call: no hub object takes part, and the answer is drawn from the entries the caller
    // passes in.
    return TStorageHub::IsVolumeBasedCommForClass(entries, TextOf(classCode));
}

bool TInfoStorage::GetRepoPerDayCommissionSettings(TClientSettingsData& context, const char* classCode,
                                                   TRepoCommRates* out)
{
    return Hub().GetRepoPerDayCommissionSettings(context, TextOf(classCode).c_str(), out);
}

bool TInfoStorage::GetRepoScaleByClassesSettings(TClientSettingsData& context, const char* classCode, short term,
                                                 TRepoCommRates* out)
{
    return Hub().GetRepoScaleByClassesSettings(context, TextOf(classCode).c_str(), term, out);
}

// ---- Copies ----

std::vector<std::string> TInfoStorage::GetStopOrdersCalcLimitClasses()
{
    // The by-value return type is what makes the copy; a reference here would expose the hub's
    // reused record to the caller.
    return Hub().GetStopOrdersCalcLimitClasses();
}

TBoardListForIteration TInfoStorage::CommissionScaleBoards(TClientSettingsData& context, const char* classCode,
                                                           const char* secCode, const char* clientCode)
{
    // The hub's last argument is fixed at true, so callers of the storage cannot choose it.
    return Hub().CommissionScaleBoards(context, classCode, secCode, clientCode, true);
}

TClientCommSettings TInfoStorage::ClientCommSettings(TClientSettingsData& context, const char* clientCode,
                                                     const char* classCode, const std::vector<std::string>& groups,
                                                     bool flag)
{
    // The dereference copies the record into the return value before another call can refill it.
    return *Hub().ClientCommSettings(context, clientCode, classCode, groups, flag);
}

bool TInfoStorage::IterateRublesEquivalents(const std::string& currency,
                                            std::function<bool(const std::string&)> callback)
{
    return Hub().IterateRublesEquivalents(currency, callback);
}

bool TInfoStorage::IterateRublesEquivalentsEx(const std::string& currency,
                                              std::function<bool(const std::string&)> callback)
{
    return Hub().IterateRublesEquivalentsEx(currency, callback);
}

// ---- The base currency and the firm-wide defaults ----

std::string TInfoStorage::GetMainCurrWithSubstCurr(const std::string& currency)
{
    // "RUB" and "RUR" share one main code, so both give the same result, with or without a
    // substitute currency.
    return GetMainMultiCurrency(&Hub(), currency);
}

std::string TInfoStorage::GetBaseCurrWithSubstCurr()
{
    // The currency comes from the typed model and the substitute from the hub. Nothing is cached,
    // so a later call sees a changed General section.
    return GetMainCurrWithSubstCurr(TypedModel().GetGeneralSection().GetMainCurr());
}

int TInfoStorage::GetEffectiveDiscountsEx(const char* clientCode, const char* secCode, const char* classCode,
                                          bool forceUnit, bool rateGiven, int limitKind, double longRate,
                                          double shortRate, MDepoCount longCount, MDepoCount shortCount,
                                          TClientSettingsData& context, TDiscountsEx& out)
{
    const std::string base = GetBaseCurrWithSubstCurr();
    // The base currency goes fourth here but second in GetEffectiveDiscountsEx2, so the argument
    // lists are not interchangeable. The neighbouring bools and the two rates would also swap
    // without a compile error.
    return Hub().GetEffectiveDiscountsEx(clientCode, secCode, classCode, base, forceUnit, rateGiven, limitKind,
                                         longRate, shortRate, longCount, shortCount, context, out);
}

int TInfoStorage::GetEffectiveDiscountsEx2(const TEffectiveDiscounts& settings, const char* clientCode, bool forceUnit,
                                           bool rateGiven, double longRate, double shortRate, MDepoCount longCount,
                                           MDepoCount shortCount, TDiscountsEx& out)
{
    // The settings arrive ready made in this form, so it takes no security, class, limit kind or
    // context; only the base currency is supplied here.
    const std::string base = GetBaseCurrWithSubstCurr();
    return Hub().GetEffectiveDiscountsEx2(settings, base, clientCode, forceUnit, rateGiven, longRate, shortRate,
                                          longCount, shortCount, out);
}

std::map<std::string, DLTypes::SetOfInstruments> TInfoStorage::GetEffectiveSetOfInstrumentsByClient(
    const std::string& clientCode, double leverage, const unsigned short* templateId)
{
    return Hub().GetEffectiveSetOfInstrumentsByClient(clientCode, leverage, templateId);
}

double TInfoStorage::CalcSecondPartRepoValue(double value, const TRepoParams& params)
{
    // The DL:: prefix is required: the bare name would find this member first, which would then
    // call itself without end.
    return DL::CalcSecondPartRepoValue(value, params);
}
} // namespace DL
