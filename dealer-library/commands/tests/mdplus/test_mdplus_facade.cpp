// The MD+ view of a firm's storage over real library texts: each question
// the portfolio model asks, answered from the lines the hub reads for it
// (absent, set globally, overridden by the client's margin template, by the
// template of its leverage, by the client's own section), always the same
// answer as the storage's own engine query; and the client contexts it
// hands out.
#include <gtest/gtest.h>

#include <functional>
#include <optional>
#include <sstream>
#include <stdexcept>
#include <string>

#include "MDPlusFirm.h"

using namespace DL;

namespace
{
// What a question is asked about.
struct Ask
{
    // Questions built with Code() leave this default in place, so firm-wide questions still name
    // C1 in a failure message although their answer does not depend on it.
    std::string client = "C1";
    // No template in these libraries lists -1 under IncludeClientsWithLeverage, so by default the
    // client's own template or General decides. With 3, the leverage template of kOverridden takes
    // over.
    double leverage = -1;
    int32_t limitKind = 0;
    // What this holds depends on the question: a currency for MainSubstituteCurrency, a tag for
    // AddMultiCurrency and NonMarginTrdAcc, a security for RestrictProportionInCollateral.
    std::string code;
    // Read by NonMarginTrdAcc alone, as the trade account looked up under the tag in code.
    std::string code2;
    // Unset is not the same as present with default values: a context made with std::nullopt and
    // one made with TClientTemplateIds{} compare as different.
    std::optional<TClientTemplateIds> templateIds;
};

// The Text overloads turn each answer into a string chosen by its static type, so that view,
// engine and expected value can be compared in one table. An int64_t answer would be ambiguous
// between bool, int32_t and double and would not compile.
std::string Text(bool value)
{
    return value ? "T" : "F";
}

std::string Text(int32_t value)
{
    return std::to_string(value);
}

std::string Text(double value)
{
    // A default stream writes up to six significant digits and drops trailing zeros, so 0.3 gives
    // "0.3" and 50 gives "50", where std::to_string would give "0.300000". Rates that differ only
    // beyond the sixth digit therefore compare as equal here.
    std::ostringstream out;
    out << value;
    return out.str();
}

// This overload has to exist: without it a const char* would convert to bool and a found currency
// would print as "T". Null becomes "(null)", which keeps a missing answer apart from an empty
// string.
std::string Text(const char* value)
{
    return value == nullptr ? "(null)" : value;
}

// The set is sorted, so the library order is lost: EQTV=USD,EUR prints as {EUR,USD}. Expected
// strings must list codes alphabetically, and an empty set prints as {}.
std::string Text(const std::set<std::string>& codes)
{
    std::string out;
    for (const std::string& code : codes)
        out += (out.empty() ? "" : ",") + code;
    return "{" + out + "}";
}

// Null and a present but empty set stay distinct, as "(null)" and "entries:0". Only the number of
// entries is shown, so two sets of equal size with different contents look alike to the table.
std::string Text(const std::set<TVolumeBasedCommission>* entries)
{
    return entries == nullptr ? "(null)" : "entries:" + std::to_string(entries->size());
}

// Each set prints as name(indicator coefficient first/second), in key order and with no separator
// between sets. No sets at all give an empty string, which is what the rows with "" expect.
std::string Text(const std::map<std::string, DLTypes::SetOfInstruments>& sets)
{
    std::string out;
    for (const auto& [name, set] : sets)
    {
        // The pair holds the two numbers of VolatilityChangeScenarios: 40,20 in kGlobal ends up as
        // "40/20". kOverridden has no such line, and its GLD set shows 100/100.
        const auto [first, second] = set.GetVolatilityChangeScenariosSettings();
        out += name + "(" + set.GetBaseIndicator() + " " + Text(set.GetThresMarginCoeff()) + " " + Text(first) + "/" +
               Text(second) + ")";
    }
    return out;
}

// Takes the same four values in the same order as ViewContext, so a difference between the two
// answers comes from the view and not from the input.
TClientSettingsData EngineContext(TInfoStorage& storage, const Ask& a)
{
    return storage.GetClientSettingsData(a.client.c_str(), a.leverage, a.templateIds, a.limitKind);
}

// The caller owns the returned context. The view lambdas dereference it inside the call
// expression, which is enough, because the temporary lives until that full expression ends.
std::unique_ptr<IMDPlusClientContext> ViewContext(const IMDPlusStorage& view, const Ask& a)
{
    return view.GetClientSettingsData(a.client, a.leverage, a.templateIds, a.limitKind);
}

// A question of the view and the storage's own engine query that answers
// it, both as text.
struct Question
{
    // The view side gets a const reference and the engine side a mutable one, so a view question
    // has to be answerable through const methods.
    std::function<std::string(const IMDPlusStorage&, const Ask&)> view;
    std::function<std::string(TInfoStorage&, const Ask&)> engine;
};

// Pairs each question name with its two ways of asking. A new view method is covered by adding an
// entry here and rows that use its name; an entry without rows is never run.
const std::map<std::string, Question>& Questions()
{
    // Built once, on the first call, and then shared by reference. The lambdas capture nothing, so
    // no entry can hold on to a firm that a test has already destroyed.
    static const std::map<std::string, Question> questions = {
        {"MainSubstituteCurrency",
         {[](const IMDPlusStorage& v, const Ask& a) { return Text(v.GetMainSubstituteCurrency(a.code.c_str())); },
          [](TInfoStorage& s, const Ask& a) { return Text(s.GetMainSubstituteCurrency(a.code.c_str())); }}},
        {"MainCurrency",
         {[](const IMDPlusStorage& v, const Ask&) { return v.GetMainCurrency(); },
          [](TInfoStorage& s, const Ask&) { return s.Hub().GetMainCurrency(); }}},
        {"ClientSettingsProfiles",
         {[](const IMDPlusStorage& v, const Ask&) { return Text(v.IsUseClientSettingsProfiles()); },
          [](TInfoStorage& s, const Ask&) { return Text(s.IsUseClientSettingsProfiles()); }}},
        {"CreditLag",
         {[](const IMDPlusStorage& v, const Ask& a) { return Text(v.CreditLag(a.client.c_str())); },
          [](TInfoStorage& s, const Ask& a) { return Text(s.CreditLag(a.client.c_str())); }}},
        {"ClientVolumeBasedCommission",
         {[](const IMDPlusStorage& v, const Ask& a)
          { return Text(v.FindVolumeBasedCommissionSettings(estsClient, a.client)); },
          [](TInfoStorage& s, const Ask& a)
          { return Text(s.Hub().FindVolumeBasedCommissionSettings(estsClient, a.client)); }}},
        {"MarginalSigns",
         {[](const IMDPlusStorage& v, const Ask&) { return Text(v.IsUseMarginalSignsFromDiscSettings()); },
          [](TInfoStorage& s, const Ask&) { return Text(s.IsUseMarginalSignsFromDiscSettings()); }}},
        {"EffectiveSets",
         {[](const IMDPlusStorage& v, const Ask& a)
          { return Text(v.GetEffectiveSetOfInstrumentsByClient(a.client, a.leverage, nullptr)); },
          [](TInfoStorage& s, const Ask& a)
          { return Text(s.GetEffectiveSetOfInstrumentsByClient(a.client, a.leverage, nullptr)); }}},
        {"GeneralMinMarginRate",
         {[](const IMDPlusStorage& v, const Ask&) { return Text(v.GetGeneralSection().GetMDPlusMinMarginCalcRate()); },
          [](TInfoStorage& s, const Ask&) { return Text(s.GetGeneralSection().GetMDPlusMinMarginCalcRate()); }}},
        {"GeneralBaseCurrency",
         {[](const IMDPlusStorage& v, const Ask&) { return v.GetGeneralSection().GetMainCurr(); },
          [](TInfoStorage& s, const Ask&) { return s.GetGeneralSection().GetMainCurr(); }}},
        {"MinMarginRate",
         {[](const IMDPlusStorage& v, const Ask& a)
          { return Text(v.GetEffectiveMDPlusMinMarginCalcRate(*ViewContext(v, a), a.limitKind)); },
          [](TInfoStorage& s, const Ask& a)
          {
              // The limit kind is passed twice, inside the record and again as an argument, just
              // as on the view side. Keep both from the same Ask: for C1 in kOverridden, kind 0
              // gives 0.4 and kind 1 gives 0.2.
              TClientSettingsData c = EngineContext(s, a);
              return Text(s.GetEffectiveMDPlusMinMarginCalcRate(c, a.limitKind));
          }}},
        {"FuturesDiscountFromCollateral",
         {[](const IMDPlusStorage& v, const Ask& a)
          { return Text(v.GetEffectiveFuturesDiscountFromCollateralAmount(*ViewContext(v, a))); },
          [](TInfoStorage& s, const Ask& a)
          {
              TClientSettingsData c = EngineContext(s, a);
              return Text(s.GetEffectiveFuturesDiscountFromCollateralAmount(c));
          }}},
        {"DefaultNettingType",
         {[](const IMDPlusStorage& v, const Ask& a) { return Text(v.GetMDPlusDefaultNettingType(*ViewContext(v, a))); },
          [](TInfoStorage& s, const Ask& a)
          {
              TClientSettingsData c = EngineContext(s, a);
              return Text(s.GetMDPlusDefaultNettingType(c));
          }}},
        {"DiffCurrAssetsInSets",
         {[](const IMDPlusStorage& v, const Ask& a)
          { return Text(v.IsMDPlusDiffCurrAssetsInSets(*ViewContext(v, a))); },
          [](TInfoStorage& s, const Ask& a)
          {
              TClientSettingsData c = EngineContext(s, a);
              return Text(s.IsMDPlusDiffCurrAssetsInSets(c));
          }}},
        {"CurrRiskNetting",
         {[](const IMDPlusStorage& v, const Ask&) { return Text(v.IsMDPlusCurrRiskNetting()); },
          [](TInfoStorage& s, const Ask&) { return Text(s.IsMDPlusCurrRiskNetting()); }}},
        {"AddMultiCurrency",
         {[](const IMDPlusStorage& v, const Ask& a)
          { return Text(v.AddMultiCurrency(a.client, a.code, *ViewContext(v, a))); },
          [](TInfoStorage& s, const Ask& a)
          {
              // The client also goes in twice, by code and through the record, and both must name
              // the same client for the comparison with the view to mean anything.
              TClientSettingsData c = EngineContext(s, a);
              return Text(s.AddMultiCurrency(a.client.c_str(), a.code.c_str(), c));
          }}},
        {"NonMarginTrdAcc",
         {[](const IMDPlusStorage& v, const Ask& a) { return Text(v.IsNonMarginTrdAcc(a.code, a.code2)); },
          [](TInfoStorage& s, const Ask& a) { return Text(s.IsNonMarginTrdAcc(a.code, a.code2)); }}},
        {"ReversedDiscounts",
         {[](const IMDPlusStorage& v, const Ask&) { return Text(v.IsEnableDiscountPerevorot()); },
          [](TInfoStorage& s, const Ask&) { return Text(s.IsEnableDiscountPerevorot()); }}},
        {"OwnAssetDiscInSets",
         {[](const IMDPlusStorage& v, const Ask&) { return Text(v.IsUseOwnAssetDiscInSets()); },
          [](TInfoStorage& s, const Ask&) { return Text(s.IsUseOwnAssetDiscInSets()); }}},
        {"RestrictProportionInCollateral",
         {[](const IMDPlusStorage& v, const Ask& a)
          { return Text(v.IsRestrictSecuritiesPropotionInCollateral(a.code)); },
          [](TInfoStorage& s, const Ask& a) { return Text(s.IsRestrictSecuritiesPropotionInCollateral(a.code)); }}},
        {"RublesEquivalent",
         {[](const IMDPlusStorage& v, const Ask& a) { return Text(v.IsRublesEquivalent(a.code)); },
          [](TInfoStorage& s, const Ask& a) { return Text(s.IsRublesEquivalent(a.code.c_str())); }}},
        {"Metal",
         {[](const IMDPlusStorage& v, const Ask& a) { return Text(v.IsMetal(a.code)); },
          [](TInfoStorage& s, const Ask& a) { return Text(s.IsMetal(a.code)); }}},
    };
    return questions;
}

// A General section without a single key, so what comes back is the built-in default: a minimum
// margin rate of 0.5, a credit lag of 1, netting type 1.
const char kEmpty[] = "[General]\n";

// Everything set in General and the global sections.
const char kGlobal[] = "[General]\n"
                       "LimitKinds=0,1\n"
                       "UseMarginalSignsFromDiscSettings=1\n"
                       "ENABLEDISCOUNTPEREVOROT=1\n"
                       "USEOWNASSETDISCINSETS=1\n"
                       "MDPlusCurrRiskNetting=0\n"
                       "MDPlusMinMarginCalcRate=0.3\n"
                       "MDPlusDefaultNettingType=1\n"
                       "MDPlusDiffCurrAssetsInSets=1\n"
                       "FuturesDiscountFromCollateralAmount=1\n"
                       "ThresMarginCoeff=50\n"
                       "VolatilityChangeScenarios=40,20\n"
                       "UseSetsForNonTemplateClients=1\n"
                       "CREDITLAG=2\n"
                       "[SubstitutableCurrencies]\n"
                       "USD=EUR,CNY\n"
                       "SUR=XRB\n"
                       "[ClientLag]\n"
                       "DEFAULT=4\n"
                       "C1=5\n"
                       "CP*=3\n"
                       "[AddMultiCurrency]\n"
                       "EQTV=USD,EUR\n"
                       "[SpecialTradingAccounts]\n"
                       "NonMarginTrdAcc_T1=NM1,NM2\n"
                       "[RestrictSecuritiesPropotionInCollateral]\n"
                       "SBER=1\n"
                       "[SetOfInstruments_SBER]\n"
                       "BaseIndicator=SBER\n"
                       "[VolumeBasedCommission_A]\n"
                       "Classes=A\n"
                       "100=1\n";

// The global values of kGlobal, overridden for C1 by its margin template
// (and its limit kind 1), for clients of leverage 3 by the template of that
// leverage, and for C1's multi-currency lists by its own section.
const char kOverridden[] = "[General]\n"
                           "LimitKinds=0,1\n"
                           "MDPlusMinMarginCalcRate=0.3\n"
                           "MDPlusDefaultNettingType=1\n"
                           "MDPlusDiffCurrAssetsInSets=1\n"
                           "FuturesDiscountFromCollateralAmount=1\n"
                           "[clM1_Margin_Template]\n"
                           "Clients=C1\n"
                           "LimitKinds=0,1\n"
                           "MDPlusMinMarginCalcRate=0.4\n"
                           "MDPlusDefaultNettingType=0\n"
                           "MDPlusDiffCurrAssetsInSets=0\n"
                           "FuturesDiscountFromCollateralAmount=0\n"
                           "[clM1_Margin_Template_LimitKind_1]\n"
                           "Clients=C1\n"
                           "MDPlusMinMarginCalcRate=0.2\n"
                           "[clL3_Margin_Template]\n"
                           "IncludeClientsWithLeverage=3\n"
                           "MDPlusMinMarginCalcRate=0.1\n"
                           "MDPlusDefaultNettingType=1\n"
                           "[AddMultiCurrency]\n"
                           "EQTV=USD,EUR\n"
                           "[clC1]\n"
                           "AddMultiCurrency_EQTV=CNY,HKD\n"
                           "[clM1_SetOfInstruments_GLD_Template]\n"
                           "BaseIndicator=GLD\n"
                           "ThresMarginCoeff=80\n"
                           "[clC1_VolumeBasedCommission_B]\n"
                           "Classes=B\n"
                           "100=2\n";

// One row of the table. The ask may be written as {} for questions about the whole firm, which
// gives an Ask with its default values.
struct Case
{
    const char* library;
    // Must match a key of Questions() exactly. A misspelt name makes at() throw std::out_of_range,
    // which ends the test at that row and leaves the later rows unchecked.
    const char* question;
    Ask ask;
    // Written out by hand rather than taken from the engine, so that a wrong answer shared by the
    // view and the engine still fails.
    std::string expected;
};

// Leaves code and code2 empty. Questions that need a tag as well as a client go through ClientTag
// instead.
Ask Client(const char* client, double leverage = -1, int32_t limitKind = 0)
{
    Ask a;
    a.client = client;
    a.leverage = leverage;
    a.limitKind = limitKind;
    return a;
}

// A client of the margin template of profile number 7 (a profile is a
// described template whose code is its number).
Ask Profile7(const char* client)
{
    Ask a = Client(client);
    // The 7 matches the number in [cl7_Margin_Template] of kProfiles. With these ids C5 gets the
    // template's rate of 0.6; without them the same client falls back to General's 0.3.
    a.templateIds = TClientTemplateIds{{0, 7, 0}};
    return a;
}

// The template names neither clients nor a leverage, so the template ids of the ask are the only
// way these rows reach it.
const char kProfiles[] = "[General]\n"
                         "UseClientSettingsProfiles=1\n"
                         "MDPlusMinMarginCalcRate=0.3\n"
                         "[cl7_Margin_Template]\n"
                         "TemplateDescription=Profile 7\n"
                         "MDPlusMinMarginCalcRate=0.6\n"
                         "MDPlusDefaultNettingType=1\n";

// For questions where the client plays no part. The second code stays empty unless a trade account
// is needed.
Ask Code(const char* code, const char* code2 = "")
{
    Ask a;
    a.code = code;
    a.code2 = code2;
    return a;
}

// The tag travels in code, where the AddMultiCurrency question reads it.
Ask ClientTag(const char* client, const char* tag)
{
    Ask a = Client(client);
    a.code = tag;
    return a;
}
} // namespace

// Runs the whole table against a firm built from the library text of each row. The checks are
// EXPECT ones, so a wrong answer in one row does not hide those after it.
TEST(MDPlusFacade, EachQuestionReadsItsLibraryLines)
{
    const Case cases[] = {
        // Substitute currencies: a substitute's main currency, none for a
        // main one, an unknown one or an empty code.
        {kEmpty, "MainSubstituteCurrency", Code("EUR"), "(null)"},
        {kGlobal, "MainSubstituteCurrency", Code("CNY"), "USD"},
        {kGlobal, "MainSubstituteCurrency", Code("USD"), "(null)"},
        {kGlobal, "MainSubstituteCurrency", Code(""), "(null)"},
        {kEmpty, "MainCurrency", {}, "SUR"},
        {"[SubstitutableCurrencies]\nRUB=SUR\n", "MainCurrency", {}, "RUB"},
        {kEmpty, "ClientSettingsProfiles", {}, "F"},
        {"[General]\nUseClientSettingsProfiles=1\n", "ClientSettingsProfiles", {}, "T"},
        // Credit lags: 1 by default, the General lag (which a DEFAULT row
        // does not replace), a client's own row, the row of its code prefix.
        {kEmpty, "CreditLag", Client("C1"), "1"},
        {kGlobal, "CreditLag", Client("C9"), "2"},
        {kGlobal, "CreditLag", Client("C1"), "5"},
        {kGlobal, "CreditLag", Client("CP77"), "3"},
        {kEmpty, "ClientVolumeBasedCommission", Client("C1"), "(null)"},
        {kOverridden, "ClientVolumeBasedCommission", Client("C1"), "entries:1"},
        {kOverridden, "ClientVolumeBasedCommission", Client("C2"), "(null)"},
        {kEmpty, "MarginalSigns", {}, "F"},
        {kGlobal, "MarginalSigns", {}, "T"},
        // The global sets for clients without a template when General says
        // so, the template's own otherwise; unset values are the global ones.
        {kEmpty, "EffectiveSets", Client("C1"), ""},
        {kGlobal, "EffectiveSets", Client("C1"), "SBER(SBER 50 40/20)"},
        {kOverridden, "EffectiveSets", Client("C1"), "GLD(GLD 80 100/100)"},
        {kOverridden, "EffectiveSets", Client("C2"), ""},
        {kEmpty, "GeneralMinMarginRate", {}, "0.5"},
        {kGlobal, "GeneralMinMarginRate", {}, "0.3"},
        {"[General]\nBaseCurrency=USD\n", "GeneralBaseCurrency", {}, "USD"},
        // The minimum margin rate: General, the client's template, its limit
        // kind's body, the template of the client's leverage.
        {kEmpty, "MinMarginRate", Client("C1"), "0.5"},
        {kGlobal, "MinMarginRate", Client("C1"), "0.3"},
        {kOverridden, "MinMarginRate", Client("C2"), "0.3"},
        {kOverridden, "MinMarginRate", Client("C1"), "0.4"},
        {kOverridden, "MinMarginRate", Client("C1", -1, 1), "0.2"},
        {kOverridden, "MinMarginRate", Client("C2", 3), "0.1"},
        // With client settings profiles the template identifiers choose.
        {kProfiles, "MinMarginRate", Profile7("C5"), "0.6"},
        {kProfiles, "MinMarginRate", Client("C5"), "0.3"},
        {kProfiles, "DefaultNettingType", Profile7("C5"), "2"},
        {kEmpty, "FuturesDiscountFromCollateral", Client("C1"), "F"},
        {kGlobal, "FuturesDiscountFromCollateral", Client("C1"), "T"},
        {kOverridden, "FuturesDiscountFromCollateral", Client("C2"), "T"},
        {kOverridden, "FuturesDiscountFromCollateral", Client("C1"), "F"},
        // The netting type: 1 by default, 2 for a General "1", a template's
        // value plus one.
        {kEmpty, "DefaultNettingType", Client("C1"), "1"},
        {kGlobal, "DefaultNettingType", Client("C1"), "2"},
        {kOverridden, "DefaultNettingType", Client("C2"), "2"},
        {kOverridden, "DefaultNettingType", Client("C1"), "1"},
        {kOverridden, "DefaultNettingType", Client("C1", -1, 1), "1"},
        {kOverridden, "DefaultNettingType", Client("C2", 3), "2"},
        {kEmpty, "DiffCurrAssetsInSets", Client("C1"), "F"},
        {kGlobal, "DiffCurrAssetsInSets", Client("C1"), "T"},
        {kOverridden, "DiffCurrAssetsInSets", Client("C2"), "T"},
        {kOverridden, "DiffCurrAssetsInSets", Client("C1"), "F"},
        // Currency-risk netting is on unless General turns it off.
        {kEmpty, "CurrRiskNetting", {}, "T"},
        {kGlobal, "CurrRiskNetting", {}, "F"},
        // Multi-currency lists: the global section, replaced by the client's
        // own keys; an empty tag or an unknown one has none.
        {kEmpty, "AddMultiCurrency", ClientTag("C1", "EQTV"), "{}"},
        {kGlobal, "AddMultiCurrency", ClientTag("C1", "EQTV"), "{EUR,USD}"},
        {kGlobal, "AddMultiCurrency", ClientTag("C1", "BOND"), "{}"},
        {kGlobal, "AddMultiCurrency", ClientTag("C1", ""), "{}"},
        {kOverridden, "AddMultiCurrency", ClientTag("C1", "EQTV"), "{CNY,HKD}"},
        {kOverridden, "AddMultiCurrency", ClientTag("C2", "EQTV"), "{EUR,USD}"},
        {kEmpty, "NonMarginTrdAcc", Code("T1", "NM1"), "F"},
        {kGlobal, "NonMarginTrdAcc", Code("T1", "NM2"), "T"},
        {kGlobal, "NonMarginTrdAcc", Code("T1", "L01"), "F"},
        {kGlobal, "NonMarginTrdAcc", Code("T2", "NM1"), "F"},
        {kEmpty, "ReversedDiscounts", {}, "F"},
        {kGlobal, "ReversedDiscounts", {}, "T"},
        {kEmpty, "OwnAssetDiscInSets", {}, "F"},
        {kGlobal, "OwnAssetDiscInSets", {}, "T"},
        {kEmpty, "RestrictProportionInCollateral", Code("SBER"), "F"},
        {kGlobal, "RestrictProportionInCollateral", Code("SBER"), "T"},
        {kGlobal, "RestrictProportionInCollateral", Code("GAZP"), "F"},
        // Rouble equivalents: the three rouble codes and the substitutes of
        // the base currency.
        {kEmpty, "RublesEquivalent", Code("RUR"), "T"},
        {kEmpty, "RublesEquivalent", Code("XRB"), "F"},
        {kGlobal, "RublesEquivalent", Code("XRB"), "T"},
        {kGlobal, "RublesEquivalent", Code("EUR"), "F"},
        {kEmpty, "Metal", Code("GLD"), "T"},
        {kEmpty, "Metal", Code("SLV"), "T"},
        {kEmpty, "Metal", Code("USD"), "F"},
    };
    for (const Case& c : cases)
    {
        // A new firm for every row keeps anything read or cached for one library from reaching the
        // next, so rows can be added or reordered freely.
        MDPlusFirm firm(c.library);
        const Question& q = Questions().at(c.question);
        // Carries the full library text, because many rows share a question and client and differ
        // only in the library.
        const std::string where = std::string(c.question) + " " + c.ask.client + " " + c.ask.code + " in\n" + c.library;
        // The two checks together tie three values: the view equals the hand-written text and the
        // engine equals the view. If only the second fails, the view is as expected and the engine
        // differs.
        EXPECT_EQ(q.view(firm.view, c.ask), c.expected) << where;
        EXPECT_EQ(q.view(firm.view, c.ask), q.engine(firm.storage, c.ask)) << where;
    }
}

// Two contexts count as equal only when client, leverage, limit kind and template ids all agree.
// Inequality is tested from both sides, because operator!= is a virtual call on its left operand.
TEST(MDPlusFacade, ContextsCompareByClientLeverageAndLimitKind)
{
    MDPlusFirm firm(kOverridden);
    // Leverage 2 matches no template in kOverridden, so C1's template M1 applies, and limit kind 1
    // selects its rate of 0.2 over the 0.4 of the template body.
    const auto context = firm.view.GetClientSettingsData("C1", 2, std::nullopt, 1);
    // The view answers for a context as for the storage's own record.
    EXPECT_DOUBLE_EQ(firm.view.GetEffectiveMDPlusMinMarginCalcRate(*context, 1), 0.2);
    // The copy is made through the interface and has to answer like the original as well as
    // compare equal to it, hence the rate check below.
    const auto clone = context->Clone();
    EXPECT_FALSE(*clone != *context);
    EXPECT_FALSE(*context != *clone);
    EXPECT_DOUBLE_EQ(firm.view.GetEffectiveMDPlusMinMarginCalcRate(*clone, 1), 0.2);

    // Each entry departs from context in one respect only: client, leverage, limit kind, then ids
    // that are present but default instead of absent. The order matters, since the entry with
    // leverage 3 is used by its index below.
    const std::unique_ptr<IMDPlusClientContext> others[] = {
        firm.view.GetClientSettingsData("C2", 2, std::nullopt, 1),
        firm.view.GetClientSettingsData("C1", 3, std::nullopt, 1),
        firm.view.GetClientSettingsData("C1", 2, std::nullopt, 0),
        firm.view.GetClientSettingsData("C1", 2, TClientTemplateIds{}, 1),
    };
    for (const auto& other : others)
    {
        EXPECT_TRUE(*other != *context);
        EXPECT_TRUE(*context != *other);
    }
    // The leverage of 3 has a template of its own, which wins over the
    // client's.
    EXPECT_DOUBLE_EQ(firm.view.GetEffectiveMDPlusMinMarginCalcRate(*others[1], 1), 0.1);
}

namespace
{
// Satisfies the interface without holding a client, so the compiler accepts it wherever a context
// is expected and only a check at run time can turn it away.
class ForeignContext : public IMDPlusClientContext
{
public:
    std::unique_ptr<IMDPlusClientContext> Clone() const override { return std::make_unique<ForeignContext>(); }
    // Differs from everything, itself included. The comparison in the next test therefore puts the
    // view's own context on the left, so that its operator is the one tested and not this.
    bool operator!=(const IMDPlusClientContext&) const override { return true; }
};
} // namespace

// Covers the five view questions that take a context. Each must throw std::invalid_argument rather
// than answer from a context type it does not know.
TEST(MDPlusFacade, AContextOfAnotherStorageIsRefused)
{
    MDPlusFirm firm(kOverridden);
    const ForeignContext foreign;
    const IMDPlusStorage& view = firm.view;
    EXPECT_THROW(view.GetEffectiveMDPlusMinMarginCalcRate(foreign, 0), std::invalid_argument);
    EXPECT_THROW(view.GetEffectiveFuturesDiscountFromCollateralAmount(foreign), std::invalid_argument);
    EXPECT_THROW(view.GetMDPlusDefaultNettingType(foreign), std::invalid_argument);
    EXPECT_THROW(view.IsMDPlusDiffCurrAssetsInSets(foreign), std::invalid_argument);
    EXPECT_THROW(view.AddMultiCurrency("C1", "EQTV", foreign), std::invalid_argument);
    // Its own context never equals a foreign one.
    EXPECT_TRUE(*view.GetClientSettingsData("C1", -1, std::nullopt, 0) != foreign);
}

// Keeps one context across an edit and a full refresh. It has to act as a key to the client and
// not as a snapshot of settings, so every answer follows the library at the moment of asking.
TEST(MDPlusFacade, AKeptContextSeesTheLibraryAsItIsNow)
{
    MDPlusFirm firm(kOverridden);
    const IMDPlusStorage& view = firm.view;
    // Made once, before any change, and deliberately not requested again; a new context after each
    // step would prove nothing about a kept one.
    const auto context = view.GetClientSettingsData("C1", -1, std::nullopt, 0);
    // Template M1 stores 0, which reads as netting type 1. The edit below stores 1, so the same
    // context must then give 2.
    EXPECT_EQ(view.GetMDPlusDefaultNettingType(*context), 1);
    EXPECT_DOUBLE_EQ(view.GetEffectiveMDPlusMinMarginCalcRate(*context, 0), 0.4);
    // The client's own list replaces the global USD,EUR and is not merged with it.
    EXPECT_EQ(view.AddMultiCurrency("C1", "EQTV", *context), (std::set<std::string>{"CNY", "HKD"}));

    // An edit of the client's template makes the hub parse it again.
    ASSERT_EQ(firm.storage.Hub().SetMDPlusDefaultNettingTypeToMarginTemplate("M1", 1), 0);
    EXPECT_EQ(view.GetMDPlusDefaultNettingType(*context), 2);
    // The edit touched the netting type alone, so the template's rate must come through the new
    // parse unchanged.
    EXPECT_DOUBLE_EQ(view.GetEffectiveMDPlusMinMarginCalcRate(*context, 0), 0.4);

    // A refresh replaces the whole library.
    ASSERT_TRUE(firm.storage.Refresh("[General]\nMDPlusMinMarginCalcRate=0.7\n", 2, true));
    // The new text has no templates, so C1 drops from M1's 0.4 to the General rate of 0.7.
    EXPECT_DOUBLE_EQ(view.GetEffectiveMDPlusMinMarginCalcRate(*context, 0), 0.7);
    // Neither a template nor General sets the netting type any more, which leaves the default of 1
    // and not the 2 seen after the edit.
    EXPECT_EQ(view.GetMDPlusDefaultNettingType(*context), 1);
    EXPECT_FALSE(view.GetEffectiveFuturesDiscountFromCollateralAmount(*context));
    EXPECT_FALSE(view.IsMDPlusDiffCurrAssetsInSets(*context));
    // Both C1's own list and the global EQTV list went with the old text, so the answer is an
    // empty set and no leftover of CNY and HKD.
    EXPECT_TRUE(view.AddMultiCurrency("C1", "EQTV", *context).empty());
}
