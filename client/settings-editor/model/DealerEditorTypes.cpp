/*
 * Prepares, resets and empties the records of the dealer settings. Constructors give each string
 * list its sorting and letter-case rule, while values come separately from SetDefaults and
 * contents are dropped by Clear. Much of the work is done by including .def tables under locally
 * defined macros, so one table line reaches the list setup, the defaults, the clearing and the key
 * list alike. Fields outside the tables are handled by hand and need a line in each place that
 * concerns them.
 */
#include "model/DealerEditorTypes.h"

#include "model/CodeLists.h"

using namespace vcl;

namespace scrivel
{

// Leaves out 5 in the stored numbering: 4 stays 4, 5 becomes 6, 6 becomes 7.
int SecPriceLimitMiddleToStored(int value)
{
    return value >= 5 ? value + 1 : value;
}

// Letter case is set before sorting, as it decides both the order and what counts as equal.
// Duplicates are dropped only in a sorted list, so a Plain list keeps repeats and the order of
// adding; under Sorted, "abc" is dropped when "ABC" is there.
void SetupStrings(TStringList& strings, TStringsRule rule)
{
    strings.SetCaseSensitive(rule == TStringsRule::SortedCase);
    strings.SetDuplicates(dupIgnore);
    strings.SetSorted(rule != TStringsRule::Plain);
}

TPartnersAndSettleCodes::TPartnersAndSettleCodes()
{
    SetupStrings(settleCodes, TStringsRule::Sorted);
    SetupStrings(partners, TStringsRule::Sorted);
}

// Class codes match in any letter case, but instrument codes that differ in case only are kept as
// two.
TDEGroupsOfInstrumentsItem::TDEGroupsOfInstrumentsItem()
{
    SetupStrings(classes, TStringsRule::Sorted);
    SetupStrings(instruments, TStringsRule::SortedCase);
}

TMaxSettleDateByAssetType::TMaxSettleDateByAssetType()
{
    SetupStrings(classes, TStringsRule::Sorted);
}

TPriceLimitByTime::TPriceLimitByTime()
{
    SetupStrings(classes, TStringsRule::Sorted);
    SetupStrings(instruments, TStringsRule::Sorted);
}

TMaxPositionLimit::TMaxPositionLimit()
{
    SetupStrings(instruments, TStringsRule::Sorted);
}

TClientCommissionScale::TClientCommissionScale()
{
    SetupStrings(clients, TStringsRule::SortedCase);
}

TClientLists::TClientLists()
{
    SetupStrings(ProhibitStopOrders, TStringsRule::Sorted);
#define CLIENT_STRINGS(field, key, rule) SetupStrings(field, TStringsRule::rule);
#include "model/ClientKeys.def"
}

TDEClient::TDEClient() = default;

TDEClient::~TDEClient() = default;

TDEMarginLists::TDEMarginLists()
{
    SetupStrings(ClassesWithT0WritingOff, TStringsRule::Sorted);
}

TDEMarginClients::TDEMarginClients()
{
    // The dealer library holds a margin template's client codes as written:
    // codes that differ in letter case only are two clients.
    SetupStrings(*this, TStringsRule::SortedCase);
}

TDEClientMargin::TDEClientMargin() = default;

TDEClientMargin::~TDEClientMargin() = default;


// The caller owns the new record.
TDEClient* NewGeneralClient()
{
    return new TDEClient();
}

TDEClientRestriction::TDEClientRestriction() = default;
TDEClientRestriction::~TDEClientRestriction() = default;

TDEClientRestriction* NewClientRestriction()
{
    return new TDEClientRestriction();
}

const std::vector<TGeneralKey>& GeneralKeys()
{
    // Built once, at the first call, in the order of the table. Fallbacks of flags and numbers are
    // turned into their source text by #, while a text fallback is a string already and goes in as
    // it is. String lists have no fallback and get an empty one.
    static const std::vector<TGeneralKey> keys = {
#define GENERAL_FLAG(key, fallback) {#key, TKeyKind::Flag, #fallback},
#define GENERAL_INTEGER(key, fallback) {#key, TKeyKind::Integer, #fallback},
#define GENERAL_NUMBER(key, fallback) {#key, TKeyKind::Number, #fallback},
#define GENERAL_TEXT(key, fallback) {#key, TKeyKind::Text, fallback},
#define GENERAL_STRINGS(key, rule) {#key, TKeyKind::Strings, ""},
#include "model/GeneralKeys.def"
    };
    return keys;
}

// Sets only the rules of the lists. Scalar fields get their table values from SetDefaults, which
// is not called here.
TOptDealer::TOptDealer()
{
#define GENERAL_STRINGS(key, rule) SetupStrings(key, TStringsRule::rule);
#include "model/GeneralKeys.def"
#define FIRM_STRINGS(section, key, field, rule) SetupStrings(field, TStringsRule::rule);
#include "model/FirmKeys.def"
#define FIRM_SECTION_STRINGS(field, rule, content, ...) SetupStrings(field, TStringsRule::rule);
#include "model/FirmLists.def"
}

TOptDealer::~TOptDealer()
{
    Clear();
}

// Covers single values; the row lists and indexes are left to Clear, which in turn resets no
// scalar from the tables. A full reset takes both.
void TOptDealer::SetDefaults()
{
#define GENERAL_FLAG(key, fallback) key = (fallback) != 0;
#define GENERAL_INTEGER(key, fallback) key = (fallback);
#define GENERAL_NUMBER(key, fallback) key = (fallback);
#define GENERAL_TEXT(key, fallback) key = (fallback);
#include "model/GeneralKeys.def"

#define FIRM_FLAG(section, key, field, fallback) field = (fallback) != 0;
#define FIRM_INTEGER(section, key, field, fallback) field = (fallback);
#define FIRM_NUMBER(section, key, field, fallback) field = (fallback);
#define FIRM_TEXT(section, key, field, fallback) field = (fallback);
// Times have no fallback column in the table and all start at -1.
#define FIRM_TIME(section, key, field) field = -1;
#include "model/FirmKeys.def"

    // From here on come fields set by hand, not through the tables.
    DetailedDebugLog = 0;
    DetailedDebugLogSize = 50;
    OrderMaxValue = -1;
    OrderMaxValueCurrency = "";
    NegativeMoneyToShort = 0;
    NegativeMoneyToShortClasses.clear();
    LossLimit = -1;
    LossLimitUnit.clear();
    FloodControl = -1;
    FloodControlEnabled = false;
    FloodControlOnDuplicateTransactions = 0;
    FloodControlOnDuplicateTransactionsInterval = 1;
    BaseDiscCoeff1 = BaseDiscCoeff2 = BaseDiscCoeff3 = -1;
    VolatilityChangeScenarios1 = VolatilityChangeScenarios2 = 100;
    IncludeAccruedIntAll = false;
    for (const int index : {0, 1})
    {
        PriceLimit_MIDDLE.Set(index, 0);
        SecPriceLimit_MIDDLE.Set(index, 0);
        BasePeriod.Set(index, 0);
    }
}

// Empties contents but keeps the sorting rules from the constructor, so the lists can be filled
// again without another SetupStrings.
void TOptDealer::Clear()
{
    IncludeAccruedInt.Clear();
#define GENERAL_STRINGS(key, rule) key.Clear();
#include "model/GeneralKeys.def"
#define FIRM_STRINGS(section, key, field, rule) field.Clear();
#include "model/FirmKeys.def"
#define FIRM_ROWS(field, record, ...) field.clear();
#define FIRM_SECTION_STRINGS(field, rule, content, ...) field.Clear();
#include "model/FirmLists.def"
    CommissionWriteOffCurrency.items.clear();
    ChangeClientCodes.clear();
    ChangeFutClientCodesSection.clear();
    CreditPriceLimit.clear();
    CreditSecPriceLimit.clear();
    for (const int index : {0, 1})
    {
        PriceLimit.Set(index, {});
        SecPriceLimit.Set(index, {});
        SecurityRestricted.Ref(index, nullptr)->clear();
        RestOrdVolumeByAvgTurnover.Ref(index, nullptr)->clear();
        ProhibitedPartnersAndSettleCodes.Ref(index, nullptr)->clear();
        ProhibitREPOByFirstPartSideAndTerm.Ref(index, nullptr)->clear();
        ProhibitedCPAndSettlementCurrency.Ref(index, nullptr)->clear();
        RestrictREPOWithCPBasedOnTerm.Ref(index, nullptr)->clear();
        RestrictMaxValueForSettlementCurrency.Ref(index, nullptr)->clear();
    }
    // These pointers hold no index after the reset, so one must be created before the next use.
    FastClientGeneral.reset();
    FastTemplateGeneral.reset();
    FastClientComisScale.reset();
    FastTemplateComisScale.reset();
    ClientMargins.clear();
    TemplateMargins.clear();
    FastClientMarginLimitKind.reset();
    FastTemplateMarginLimitKind.reset();
    FastClientVolumeBasedComm.reset();
    FastTemplateVolumeBasedComm.reset();
    FastTemplateSetsOfInstruments.reset();
    RestrictionTemplates.clear();
    DefaultUser = TUserDE();
    Users.clear();
    // The keys are record addresses. Left in place, they could match a new record put at the
    // address of one freed above and give it a wrong code.
    ReadCodes.clear();
}

// Notes the code under the record's address without owning the record, and does nothing for
// records that do not come from a file.
void NoteReadCode(TOptDealer& dealer, const void* record, bool fromFile, const AnsiString& code)
{
    if (fromFile)
    {
        dealer.ReadCodes.emplace(record, code);
    }
}

} // namespace scrivel
