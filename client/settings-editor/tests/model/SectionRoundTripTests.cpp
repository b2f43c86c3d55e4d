// One settings file holding every section form of the section routines, in
// the form they write it: each reader's records, given to its writer, must
// give the same file back once it is saved and loaded again.
#include "SectionFixture.h"
#include "model/ClassCommissions.h"
#include "model/CodeLists.h"
#include "model/CommissionScales.h"
#include "model/InstrumentSets.h"
#include "model/LimitKinds.h"
#include "model/margin/MarginLists.h"

using namespace vcl;

namespace scrivel::testing
{
namespace
{

// The base class's Reports() joins the rows with "|" and then forgets them, so it can be asked
// once for the whole run.
class SectionRoundTripTest : public SectionRoutineTest
{
};

// The limit kinds of classes and of settle codes, each in its section
// under its key prefix, read and written back.
void LimitKindMapsBack(TMemIniFileEx& in, TMemIniFileEx& out, const char* classSection, const char* classPrefix,
                       const char* settleSection, const char* settlePrefix)
{
    // The prefix tells the two maps apart when they share a section, as in [clA_Margin]. With an
    // empty prefix the whole key is the entry, as in [ClassToLimitKind], where the key is just
    // "1".
    TOwnedList<TLimitKindClasses> kinds;
    ReadLimitKindClassMap(in, classSection, classPrefix, kinds, nullptr);
    WriteLimitKindClassMap(classSection, classPrefix, kinds, out);
    TOwnedList<TLimitKindSettleCodes> settle;
    ReadSettleCodeLimitKinds(in, settleSection, settlePrefix, settle, nullptr);
    WriteSettleCodeLimitKinds(settleSection, settlePrefix, settle, out);
}

// A commission section's class rates and its REPO commissions (per day
// and by scale), read and written back.
void CommissionRatesBack(TMemIniFileEx& in, TMemIniFileEx& out, const char* section)
{
    TOwnedList<TClassCommissionRate> rates;
    ReadClassCommissions(rates, section, in);
    WriteClassCommissions(rates, section, "", out);
    TOwnedList<TRepoPerDayRate> perDay;
    // One read fills both REPO lists, but each has its own writer and key prefix. Leaving out
    // either writer would lose its lines from the output.
    TOwnedList<TRepoScaleGroup> scales;
    ReadRepoCommissions(perDay, scales, section, in);
    WriteRepoPerDayCommissions(perDay, section, "RepoPerDayCommission_", out);
    WriteRepoScaleCommissions(scales, section, "RepoScale_", out);
}

// The input is only read, and the writers fill one output that starts empty. A line therefore
// comes back only if a reader keeps it and a writer puts it out. When a section or key form is
// added to the input, its reader and writer must be called here as well, or the final comparison
// fails.
TEST_F(SectionRoundTripTest, EveryWriterGivesBackWhatItsReaderRead)
{
    // One section to a line, as the file reads.
    // clang-format off
    auto in = IniOf({
        "[AddCommonSecTrdacc]", "S1,A1=T1",
        "[AddCorrelation]", "SBER=GAZP,1,RUB,1,0",
        "[AddLimitBoards]", "C1=TQBS, EQBR",
        "[bdTQBR_CommissionScale]", "0=0.1", "1000=0.05", "ConsiderRepoTerm=1", "MinValue=1",
        "[BoardTag]", "T1=TQBR, TQBS",
        "[ChangeFutClientCodes]", "A1=v1,v2",
        "[clA_Margin]", "ClassToLimitKind_5=TQBS", "LossLimit=2.5, %", "NegativeMoneyToShort=3,TQBR",
        "SBER_COEF=1,2,100,,", "SBER_CORRELATION=GAZP,0.5,RUB,0,1", "SBER_DISC=0.1,,,,,|x|1|1",
        "SettleCodeToLimitKind_2,TQBR=Y0",
        "[clC1]", "CommissionWriteOffCurrency_TQBR=USD", "Currency_RUB,EUR=90",
        "RepoPerDayCommission_Classes_EQBR,TQBR_RateType_REPOFIXED=,1.5",
        "RepoScale_Classes_TQBR_RepoTerm_7_RateType_REPOTRADE=1,2", "TQBR_TRADE_MAX=1, 2",
        "TSCommission_SUR=EUR, USD", "UseVolumeBasedCommission=1",
        "[clC1_VolumeBasedCommission_EQBR]", "0=0.3", "Classes=EQBR",
        "[clT1_SetOfInstruments_D_Template]", "BaseIndicator=X", "GAZP=RelativeRiskRate<1>,DependencyTrend<1>",
        "[ClassToLimitKind]", "1=TQBR, TQBS",
        "[COMMISSION]", "RepoBroker_5=0.2", "RepoPerDayCommission_Classes_TQBR_RateType_REPOTRADE_MAX=1,",
        "TQBR_FIXED_DAY=5, 10",
        "[CommissionScaleBoards]", "TQBR=",
        "[CommissionWriteOffCurrency]", "AllowPositionClosing=1", "TSCommission_SUR=EUR, USD",
        "[ComplexFIApprovedClients]", "C1=A", "C1=B",
        "[DerivativesBaseAssets]", "Si=USD",
        "[PositionPriceCurrency]", "Currency_USD_Instruments_A, B=", "FillPosPriceCurrForBonds=1",
        "[pretrade_1]", "FloodControl,100=1",
        "[PriceLimit]", "TQBR=5", "TQBR_MIDDLE=LAST",
        "[RestrictSecurity]", "GAZP_TIME_10:00,18:00_TRDACC_A1,B2=y",
        "[SetOfInstruments_A]", "BaseIndicator=IMOEX", "SBER=RelativeRiskRate<0.5>,DependencyTrend<-1>",
        "[SettleCodeToLimitKind]", "1,TQBR=Y0",
        "[SpecialTradingAccounts]", "NonMarginTrdAcc_ABCD=A1",
        "[VolumeBasedCommission_TQBR]", "500000=0.2", "Classes=TQBR",
    });
    // clang-format on
    auto out = IniOf({});

    TOwnedList<TThreeCodes> common;
    ReadCommonSecTrdAccSection("AddCommonSecTrdacc", common, *in);
    WriteCommonSecTrdAccSection(*out, "AddCommonSecTrdacc", common);
    TOwnedList<TCorrelationItem> correlations;
    // The empty suffix means that the key is the bare code, "SBER=...". The margin section below
    // uses the same pair of routines with "_CORRELATION" after the code.
    ReadCorrelations("AddCorrelation", "", correlations, *in);
    WriteCorrelations("AddCorrelation", "", correlations, true, *out, nullptr);
    TOwnedList<TCodeList> boards;
    ReadCodeListSection("AddLimitBoards", boards, *in, "", 12);
    WriteCodeListSection(*out, "AddLimitBoards", boards);
    TOwnedList<TCodeList> special;
    ReadCodeListSection("SpecialTradingAccounts", special, *in, "NonMarginTrdAcc_", 4);
    WriteCodeListValues(*out, "SpecialTradingAccounts", "NonMarginTrdAcc_", true, true, nullptr, special);

    // This pair has to bring back two sections: [CommissionScaleBoards], which names TQBR, and
    // [bdTQBR_CommissionScale] with its scale and settings. No other call in the test writes
    // either of them.
    TOwnedList<TBoardCommissionGroup> groups;
    ReadCommissionScaleBoards(*in, groups, "", "");
    WriteCommissionScaleBoards(*out, groups, TStringList(), "", "");
    TOwnedList<TBoardTag> tags;
    ReadBoardTagSection(tags, "BoardTag", "", true, true, *in, nullptr, TAllSpelling::Folded);
    WriteBoardTagList(tags, nullptr, "BoardTag", true, *out, true, "");
    TFastDEClientFutTrdAcc firm(1009);
    ReadFutClientCodes("ChangeFutClientCodes", firm, *in);
    WriteFutClientCodesIndex(*out, "ChangeFutClientCodes", firm);

    // The margin section's list families.
    TStringList margin;
    // These lines are handed whole to the weight and discount parsers, which must pick their own
    // keys out of the mixed section. The other families of the section are read from the file
    // itself.
    in->ReadSectionValues("clA_Margin", margin);
    LimitKindMapsBack(*in, *out, "clA_Margin", "ClassToLimitKind_", "clA_Margin", "SettleCodeToLimitKind_");
    double loss = 0;
    // The line "LossLimit=2.5, %" is split into the number and its unit, and the writer needs both
    // to rebuild it.
    AnsiString unit;
    ReadLossLimit("clA_Margin", loss, unit, *in);
    WriteLossLimit("clA_Margin", unit, *out, loss);
    AnsiString negativeText;
    // The call returns the number and fills negativeText with the rest, so "3,TQBR" comes back
    // only if both are passed on to the writer.
    const int negative =
        ParseNegativeMoneyToShort(in->ReadString("clA_Margin", "NegativeMoneyToShort", ""), negativeText);
    WriteNegativeMoneyToShort("clA_Margin", negative, negativeText, *out);
    TOwnedList<TSecurityWeight> weights;
    ParseSecurityWeights(margin, weights);
    WriteSecurityWeights(*out, "clA_Margin", "_COEF", true, nullptr, weights);
    // The empty fields count: "0.1,,,,,|x|1|1" must return with the same commas, so a discount
    // that is not set must not be written as 0.
    TOwnedList<TSecurityDiscounts> discounts;
    ParseSecurityDiscounts(margin, discounts);
    WriteSecurityDiscounts(*out, "clA_Margin", "_DISC", true, nullptr, discounts);
    TOwnedList<TCorrelationItem> marginCorrelations;
    ReadCorrelations("clA_Margin", "_CORRELATION", marginCorrelations, *in);
    WriteCorrelations("clA_Margin", "_CORRELATION", marginCorrelations, true, *out, nullptr);

    // The client section's families.
    TStringList client;
    in->ReadSectionValues("clC1", client);
    // Two parallel lists: index i in both belongs to the same line of the section. The parser
    // takes them in this form, so they must be filled together.
    TStringList keys;
    TStringList values;
    for (int i = 0; i < client.Count(); ++i)
    {
        keys.Add(client.Names(i));
        values.Add(client.ValueFromIndex(i));
    }
    TOwnedList<TCurrencyDiscontList> currencies;
    ParseClientCurrencyKeys("clC1", currencies, keys, values);
    WriteClientCurrencyRates("clC1", currencies, *out);
    CommissionRatesBack(*in, *out, "clC1");
    // A client's write-off lines share [clC1] with other families, so the class key is written
    // with a prefix there. The firm-wide record further down has a section of its own and passes
    // an empty prefix.
    TCommissionWriteOffRecord clientWriteOff;
    ReadClientWriteOffLines(clientWriteOff, "clC1", *in);
    WriteCommissionWriteOffCurrency(clientWriteOff, "clC1", "CommissionWriteOffCurrency_", *out);
    // The writer gets no section name, so the records must hold enough to rebuild
    // "clC1_VolumeBasedCommission_EQBR". The client code C1 is passed to the reader for that
    // record.
    TFastDEClientVolumeBasedComm clientVolumes(101);
    ReadCodeVolumeCommission(*in, "clC1_VolumeBasedCommission_EQBR", "C1", clientVolumes);
    WriteCodeVolumeCommission(clientVolumes, true, *out);
    // Here too the writer is given just the records and the file. The template code T1 and the set
    // name D, passed to the reader, have to lead back to the same section name.
    TFastDEClientSetsOfInstruments templateSets(101);
    ReadTemplateSetOfInstruments(*in, "clT1_SetOfInstruments_D_Template", "T1", templateSets, "D");
    WriteTemplateSetsOfInstruments(templateSets, *out);

    LimitKindMapsBack(*in, *out, "ClassToLimitKind", "", "SettleCodeToLimitKind", "");

    CommissionRatesBack(*in, *out, "COMMISSION");
    TOwnedList<TCommissionScaleRow> broker;
    ReadRepoBrokerCommission(broker, "COMMISSION", *in);
    WriteRepoBrokerCommission(broker, "COMMISSION", *out);
    TCommissionWriteOffRecord writeOff;
    ReadCommissionWriteOffCurrency(writeOff, *in);
    WriteCommissionWriteOffCurrency(writeOff, "CommissionWriteOffCurrency", "", *out);

    // The section has the key C1 twice, with A and with B. Both pairs must survive, so the records
    // are a plain sequence of pairs; a map by client code would lose one line.
    std::vector<TClientToString> approved;
    ReadClientToStringSection(approved, "ComplexFIApprovedClients", *in);
    WriteClientToStringList(approved, "ComplexFIApprovedClients", *out);
    TOwnedList<TTwoStringsItem> assets;
    ReadDerivativesBaseAssets(*in, assets);
    WriteDerivativesBaseAssets(*out, assets);
    // Both flags start as false, so "FillPosPriceCurrForBonds=1" comes back only if the reader
    // sets its flag. The two flags are of the same type and stand at different places in the
    // reader's and the writer's arguments, so a swap would still compile.
    bool exceptBonds = false;
    bool bonds = false;
    TOwnedList<TDEPositionPriceCurrencyItem> positionItems;
    ReadPositionPriceCurrency(*in, "PositionPriceCurrency", exceptBonds, positionItems, bonds);
    WritePositionPriceCurrency("PositionPriceCurrency", exceptBonds, bonds, *out, positionItems);
    TFloodControl flood;
    ReadFloodControl("pretrade_1", flood, *in);
    WriteFloodControl("pretrade_1", flood, *out);
    TStringList priceLines;
    in->ReadSectionValues("PriceLimit", priceLines);
    // The class TQBR has two lines, "TQBR=5" and "TQBR_MIDDLE=LAST", and the list must keep what
    // both say.
    TPriceLimitList prices;
    ParsePriceLimitSection("PriceLimit", nullptr, prices, nullptr, priceLines);
    WritePriceLimits(*out, "PriceLimit", "", prices);
    TOwnedList<TAllowedSecurity> restricted;
    ReadRestrictSecurity("RestrictSecurity", restricted, *in);
    WriteRestrictSecurity("RestrictSecurity", restricted, *out);
    // No section name is passed: the reader finds the [SetOfInstruments_...] sections in the file
    // by itself. The volume commissions below work the same way.
    TOwnedList<TSetsOfInstruments> sets;
    ReadSetsOfInstruments(sets, *in);
    WriteSetsOfInstruments(sets, *out);
    TOwnedList<TVolumeCommissionGroup> volumes;
    ReadVolumeCommissionSections(volumes, *in);
    WriteVolumeCommissionGroups(volumes, *out);

    // Saved and loaded again, as the editor's file is.
    TStringList saved;
    out->BuildLines(saved);
    TMemIniFileEx reloaded("");
    reloaded.ParseLines(saved);
    // The writers run in another order than the sections of the input: SpecialTradingAccounts is
    // written early but stands next to last. The texts can match only because the order of writing
    // does not decide the order of the file.
    EXPECT_EQ(FileText(reloaded), FileText(*in));
    // Nothing has cleared the rows since the test began, so this one check covers the readers
    // called above: a report from any of them fails it.
    EXPECT_EQ(Reports(), "");
}

} // namespace
} // namespace scrivel::testing
