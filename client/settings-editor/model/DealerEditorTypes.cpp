#include "model/DealerEditorTypes.h"

using namespace vcl;

namespace scrivel
{

int SecPriceLimitMiddleToStored(int value)
{
    return value >= 5 ? value + 1 : value;
}

TDEClient::TDEClient()
{
    ProhibitStopOrders.SetSorted(true);
}

TDEClient::~TDEClient() = default;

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
    static const std::vector<TGeneralKey> keys = {
#define GENERAL_FLAG(key, fallback) {#key, TKeyKind::Flag, #fallback},
#define GENERAL_INTEGER(key, fallback) {#key, TKeyKind::Integer, #fallback},
#define GENERAL_NUMBER(key, fallback) {#key, TKeyKind::Number, #fallback},
#define GENERAL_TEXT(key, fallback) {#key, TKeyKind::Text, fallback},
#include "model/GeneralKeys.def"
    };
    return keys;
}

TOptDealer::TOptDealer() = default;

TOptDealer::~TOptDealer()
{
    Clear();
}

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
#define FIRM_TIME(section, key, field) field = -1;
#include "model/FirmKeys.def"

    DetailedDebugLog = 0;
    DetailedDebugLogSize = 50;
    OrderMaxValue = 0;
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

void TOptDealer::Clear()
{
    IncludeAccruedInt.Clear();
    for (const int index : {0, 1})
    {
        PriceLimit.Set(index, {});
        SecPriceLimit.Set(index, {});
    }
    FastClientGeneral.reset();
    FastTemplateGeneral.reset();
    FastClientMarginLimitKind.reset();
    FastTemplateMarginLimitKind.reset();
    FastClientVolumeBasedComm.reset();
    FastTemplateVolumeBasedComm.reset();
    FastTemplateSetsOfInstruments.reset();
    RestrictionTemplates.clear();
    DefaultUser = TUserDE();
    Users.clear();
}

} // namespace scrivel
