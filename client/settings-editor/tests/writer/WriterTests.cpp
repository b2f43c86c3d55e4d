/*
 * Builds a dealer model from its defaults, changes a few fields, writes it through the settings
 * writer and compares what comes out with a literal text. The layout tests mostly look at the file
 * as a whole: its bytes, line ends, section order and the model being left untouched. The table
 * tests hand lists of cases to one runner, which makes a fresh model per case and decimal
 * separator, writes it and reads a single section back. The small helpers before the tests append
 * rows to the model's lists, so that a case states just the values it is about. The expected texts
 * rest on the model's defaults: a changed default changes which lines are left out. The state
 * shared between cases is the sDecimal regional setting, which has to be set before the write.
 */
#include <fstream>
#include <iterator>
#include <set>
#include <unistd.h>
#include <utility>

#include "WriterFixture.h"
#include "model/CodeLists.h"
#include "model/margin/MarginWriter.h"
#include "vcl/SysUtils.h"

using namespace vcl;

namespace scrivel::testing
{
namespace
{

// A number formatted by the regional setting would come out as 0,25 under the comma. The expected
// texts have the point, so running under both separators catches it.
const char* const kSeparators[] = {",", "."};

// A line or no line of one section, under both decimal separators.
struct TSectionCase
{
    // Goes into the failure message together with the separator; it has no part in the comparison.
    const char* name;
    // Called on a model already at its defaults, once for each separator, so it must give the same
    // result each time. It is called without a check: an empty function would throw
    // std::bad_function_call.
    TModelSetup setup;
    const char* section;
    // An empty text expects no lines. It does not tell a section that is absent from one that is
    // there without keys.
    const char* expected; // the section's lines joined by "|"
};

// Reads the section from the same in-memory file the writer filled, so the cases check keys and
// values, not line ends or blank lines. Those are the layout tests' part.
void RunSectionCases(const std::vector<TSectionCase>& cases)
{
    for (const char* separator : kSeparators)
    {
        win32ui::SetRegionalSetting("sDecimal", separator);
        for (const TSectionCase& c : cases)
        {
            // Built anew for each case and separator, because the setups append to lists: a reused
            // model would carry rows from one case into the next.
            const auto model = [&]
            {
                auto m = std::make_unique<TOptDealer>();
                m->SetDefaults();
                c.setup(*m);
                return m;
            }();
            TMemIniFileEx file("");
            TStringList none;
            // An expectation and not an assertion, so a failed write still goes on to show which
            // lines were there.
            EXPECT_TRUE(WriteOptDealer(file, *model, none));
            TStringList lines;
            file.ReadSectionValues(c.section, lines);
            EXPECT_EQ(Lines(lines), c.expected) << c.name << " under \"" << separator << "\"";
        }
    }
}

// Returned by value, as the price limit lists take the row itself in push_back, unlike the owned
// lists that Append fills.
TPriceLimitRow Limit(const char* code, double value)
{
    TPriceLimitRow row;
    row.code = code;
    row.value = value;
    return row;
}

// Appends an element at its type's own defaults and gives a reference to it. The element is
// allocated on its own, so the reference stays good when the list grows and ends when the element
// is removed.
template <class T>
T& Append(TOwnedList<T>& list)
{
    list.push_back(std::make_unique<T>());
    return *list.back();
}

// A model of one tag of the list: key and value.
TModelSetup OneTag(TOwnedList<TBoardTag> TOptDealer::*list, const char* key, const char* value)
{
    // Everything is captured by value, because the function runs after OneTag has returned. Key
    // and value are captured as pointers, so callers must pass texts that live on, such as
    // literals.
    return [=](TOptDealer& d)
    {
        TBoardTag& tag = Append(d.*list);
        tag.key = key;
        tag.value = value;
    };
}

// A quantity limit of the class at the interval (in minutes).
TOrderQuantityLimit& AddQuantityLimit(TOwnedList<TOrderQuantityLimit>& list, const char* classCode, int interval,
                                      int quantity)
{
    TOrderQuantityLimit& limit = Append(list);
    limit.classes.Add(classCode);
    // An interval of 1 is written without a suffix: interval 1 of class A gives A=3, while
    // interval 5 of class B gives B_INTERVAL_5=3.
    limit.interval = interval;
    limit.quantity = quantity;
    return limit;
}

// A value limit of the class from 10:00 to 18:45, in the currency.
TOrderValueLimit& AddDayTimeValueLimit(TOwnedList<TOrderValueLimit>& list, const char* classCode, double value,
                                       const char* currency)
{
    TOrderValueLimit& limit = Append(list);
    limit.classes.Add(classCode);
    // Times are fractions of a day: 10.0 / 24 is about 0.4167 and is written as 10:00.
    limit.start = 10.0 / 24;
    // 18:45 is minute 1125 of 1440, which is 0.78125.
    limit.end = (18 * 60 + 45) / 1440.0;
    limit.value = value;
    limit.currency = currency;
    return limit;
}

// A row of a scale: from the threshold on, the rate.
void AddScaleRow(TOwnedList<TCommissionScaleRow>& scale, double threshold, double rate)
{
    // Serves both the commission scale, where the threshold is a volume, and the REPO terms, where
    // a threshold of 7 becomes part of the key RepoBroker_7.
    TCommissionScaleRow& row = Append(scale);
    row.threshold = threshold;
    row.rate = rate;
}

// A value of the client's own (a lag, a minimum of assets).
template <class Row>
void AddClientValue(TOwnedList<Row>& list, const char* code, double value)
{
    // Works for any row type with a code and a value. It does not look for the code first, so two
    // calls with one code give two rows; the case with two lags of one client needs that.
    Row& row = Append(list);
    row.code = code;
    row.value = value;
}

// The partners entry of the class for the side and the term.
TPartnersAndSettleCodes& AddPartners(TOwnedList<TPartnersAndSettleCodes>& list, const char* classCode, const char* side,
                                     int term)
{
    // A term of -1 means no term and leaves no mark in the key, while a term of 0 is written as
    // _TERM_0. Side X likewise leaves no mark, where S gives _SIDE_S.
    TPartnersAndSettleCodes& partners = Append(list);
    partners.classCode = classCode;
    partners.side = side;
    partners.term = term;
    return partners;
}

// The user of the id, named U.
TUserDE& AddUser(TOptDealer& d, int id)
{
    // Other sections depend on the user being there: pre-trade lines of id 7 are written after
    // this call, and those of an id without a user are left out.
    d.Users.push_back(NewUserDE(id, "U"));
    return d.Users.back();
}

// The main firm F1 with one code, the firm F2 with two.
void AddFutFirms(TOptDealer& d)
{
    for (const char* firm : {"F1", "F2"})
    {
        auto entry = NewFutFirmEntry(firm);
        // The flag marks the main firm. Its codes go to ChangeFutClientCodes with a Firm line; the
        // other firm's go to a section with its name at the end, ChangeFutClientCodes_F2.
        entry->flag = std::string(firm) == "F1";
        d.ChangeFutClientCodesSection.push_back(std::move(entry));
    }
    d.ChangeFutClientCodesSection[0]->codes.AddSorted(new TRTSClientCode("C1", "A1"));
    // C3 goes in before C2 on purpose: the expected C2=A2|C3=A3 then shows that the codes are put
    // in order and do not merely keep the order of insertion.
    d.ChangeFutClientCodesSection[1]->codes.AddSorted(new TRTSClientCode("C3", "A3"));
    d.ChangeFutClientCodesSection[1]->codes.AddSorted(new TRTSClientCode("C2", "A2"));
}

// Adds nothing to its base; it gives the tests of the whole file their own suite name.
class WriterLayoutTest : public WriterTest
{
};

// UseTotalBalance is written even at its default, unlike the other keys. That is why the
// whole-file texts further down begin with this section too.
TEST_F(WriterLayoutTest, AModelAtItsDefaultsWritesTheBalanceKeyAlone)
{
    for (const char* separator : kSeparators)
    {
        UseSeparator(separator);
        EXPECT_EQ(Written(Model()), "[AddZadolgBoards]\r\nUseTotalBalance=0\r\n\r\n") << separator;
    }
}

TEST_F(WriterLayoutTest, NumbersAreWrittenWithThePointUnderEitherSeparator)
{
    Model().CreditLag = 0;
    Model().UseDiscountsType = 0;
    // A level of 0 with a size of 50 gives no line at all. Here the size of 30 departs from the
    // default, so the line appears with both numbers, as 0, 30.
    Model().DetailedDebugLog = 0;
    Model().DetailedDebugLogSize = 30;
    // Lower case matters: RUB is the default and is left out, while rub is written, so the
    // comparison with the default heeds case.
    Model().BaseCurrency = "rub";
    // The one value here with a fraction, and so the one that a regional separator could spoil.
    Model().MDPlusMinMarginCalcRate = 0.25;
    for (const char* separator : kSeparators)
    {
        UseSeparator(separator);
        // The keys come out in alphabetical order, not in the order in which the fields were set
        // above.
        EXPECT_EQ(Written(Model()), "[AddZadolgBoards]\r\nUseTotalBalance=0\r\n\r\n"
                                    "[GENERAL]\r\nBaseCurrency=rub\r\nCreditLag=0\r\nDetailedDebugLog=0, 30\r\n"
                                    "MDPlusMinMarginCalcRate=0.25\r\nUseDiscountsType=0\r\n\r\n")
            << separator;
    }
}

TEST_F(WriterLayoutTest, TheFileOnDiskHoldsExactlyTheWrittenBytes)
{
    // The process id keeps test processes running at once in one directory from overwriting each
    // other's file.
    const std::string path = "writer-layout-" + std::to_string(getpid()) + ".ini";
    // 0.1 has no exact binary form, so the text also shows that it is written short, without the
    // digits of the nearest double.
    Model().ClientMarketOrderPercent = 0.1;
    {
        TMemIniFileEx file(path);
        TStringList none;
        WriteOptDealer(file, Model(), none);
        // The keys are held in memory until this call puts them on disk. The inner block then ends
        // the file object before the file is read.
        file.UpdateFile();
    }
    // Binary mode keeps the line ends as they are on a platform that would translate them, so that
    // CR LF is really compared.
    std::ifstream in(path, std::ios::binary);
    const std::string bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    std::remove(path.c_str());
    EXPECT_EQ(bytes, "[AddZadolgBoards]\r\nUseTotalBalance=0\r\n\r\n[GENERAL]\r\nClientMarketOrderPercent=0.1\r\n\r\n");
}

TEST_F(WriterLayoutTest, ALineBreakInATextIsWrittenAsBlanksAndMakesNoSection)
{
    TDEClient& t = AddClient(Model().FastTemplateGeneral, "T1");
    // CR and LF become one blank each, hence the two blanks in the expected text. Written as it
    // stands, the break would put [GENERAL] on a line of its own, and a reader would take it for a
    // section header.
    t.TemplateDescription = "A\r\n[GENERAL]";
    const std::string text = Written(Model());
    EXPECT_NE(text.find("TemplateDescription=A  [GENERAL]\r\n"), std::string::npos);

    // Parses the text again, since a search of the text alone would not show how a reader divides
    // it into sections.
    TMemIniFileEx back("");
    TStringList lines;
    lines.SetText(text);
    back.ParseLines(lines);
    TStringList sections;
    back.ReadSections(sections);
    EXPECT_EQ(Lines(sections), "AddZadolgBoards|clT1_Client_Template");
    EXPECT_EQ(back.ReadString("clT1_Client_Template", "TemplateDescription", ""), "A  [GENERAL]");
}

TEST_F(WriterLayoutTest, EveryGeneralKeyHasAWriteRule)
{
    // A multiset, so that a key with two rules counts as 2. A set would merge the two and hide the
    // duplicate.
    std::multiset<std::string> rules(GeneralWriteKeys().begin(), GeneralWriteKeys().end());
    for (const TGeneralKey& key : GeneralKeys())
    {
        EXPECT_EQ(rules.count(key.key), 1u) << key.key;
    }
    // Once each known key has exactly one rule, a larger number of rules can come only from a rule
    // whose key is not in the list, which the loop above does not see.
    EXPECT_EQ(rules.size(), GeneralKeys().size());
}

TEST_F(WriterLayoutTest, WritingLeavesTheModelAsItWas)
{
    // A limit-kind margin without a base entry is compared with a default
    // entry that joins no list; the sub-brokers are put in order in a copy.
    Model().FastClientMarginLimitKind = std::make_unique<TFastDEClientMarginLimitKind>(16);
    // The base entry of C1 is left out on purpose: ClientMargins stays empty, so the writer has to
    // compare this margin with a default one.
    TMarginLimitKindEntry* entry = Model().FastClientMarginLimitKind->FindOrAdd("C1", 1);
    TDEClientMargin* kind = NewClientMargin("C1", 2);
    // Differs from the default margin, which is why MinMargin appears in the limit kind's section.
    kind->MinMargin = 0.5;
    entry->rows.Add(kind);
    // Both the brokers and their clients are given out of order, so that sorting in place would
    // show in the model afterwards.
    for (const char* code : {"SB2", "SB1"})
    {
        TSubBrokerData& broker = Append(Model().SubBrokers);
        broker.code = code;
        broker.clients = "Z, A";
    }
    const std::string first = Written(Model());
    // An entry added to the model just for the comparison would show here.
    EXPECT_TRUE(Model().ClientMargins.empty());
    EXPECT_EQ(Model().SubBrokers[0]->code, "SB2");
    EXPECT_EQ(Model().SubBrokers[0]->clients, "Z, A");
    // A second write catches a change of the model that the checks above do not name, as long as
    // it affects the text.
    EXPECT_EQ(Written(Model()), first);
    EXPECT_NE(first.find("[clC1_Margin_LimitKind_2]\r\nMinMargin=0.5\r\n"), std::string::npos);
    EXPECT_NE(first.find("[SubBrokers]\r\nSB1=A, Z\r\nSB2=A, Z\r\n"), std::string::npos);
}

TEST_F(WriterLayoutTest, AFullMarginSectionKeepsAPricePercentOfMinusTwoHundredAndMinusOne)
{
    std::unique_ptr<TDEClientMargin> margin(NewClientMargin("C1", 0));
    margin->CurrPricePercent = -200;
    margin->LastPricePercent = -200;
    TMemIniFileEx file("");
    // The same margin stands for both entries, so nothing differs between them; a full section
    // writes the percents all the same.
    WriteMarginSection(file, "clC1_Margin", true, *margin, *margin);
    // The fallback "none" is no possible percent, so a key that was not written cannot pass for a
    // value.
    EXPECT_EQ(file.ReadString("clC1_Margin", "CurrPricePercent", "none"), "-200");
    EXPECT_EQ(file.ReadString("clC1_Margin", "LastPricePercent", "none"), "-200");

    // -1 reads back as -1; only the absent -500 is left out.
    margin->CurrPricePercent = -500;
    margin->LastPricePercent = -1;
    // A new file object, because the first still holds the -200 line, which would make the check
    // for an absent key fail.
    TMemIniFileEx unset("");
    WriteMarginSection(unset, "clC1_Margin", true, *margin, *margin);
    EXPECT_FALSE(unset.ValueExists("clC1_Margin", "CurrPricePercent"));
    EXPECT_EQ(unset.ReadString("clC1_Margin", "LastPricePercent", "none"), "-1");
}

// Its tests go through RunSectionCases, which makes its own models; the one the base class sets up
// plays no part in them.
class WriterTableTest : public WriterTest
{
};

// The firm-wide maximum order value and its currency.
TModelSetup FirmOrderMaxValue(double value, const char* currency)
{
    // The two are set together because the currency is written just with a value: -1 means not set
    // and gives no line even with USD, while 0 and -5 are real values and are written.
    return [=](TOptDealer& d)
    {
        d.OrderMaxValue = value;
        d.OrderMaxValueCurrency = currency;
    };
}

// The debug log's level and size.
TModelSetup DebugLog(int level, int size)
{
    // The size is added to the line when it is not 50: level 1 gives "1" with size 50 and "1, 30"
    // with size 30.
    return [=](TOptDealer& d)
    {
        d.DetailedDebugLog = level;
        d.DetailedDebugLogSize = size;
    };
}

TEST_F(WriterTableTest, GeneralKeysWriteALineOrNoneByTheirRule)
{
    // The value near 100 tests a tolerance. Doubles around 100 lie about 1.42e-14 apart, so 100 +
    // 1e-14 rounds to the next double above 100; an exact comparison with the default would write
    // a line. UseDiscountsType has a range instead: 2 is written, while -1 and 3 are dropped. A
    // currency of 15 characters is cut to its first 12.
    RunSectionCases({
        {"CreditLag 1", [](TOptDealer& d) { d.CreditLag = 1; }, "GENERAL", ""},
        {"ClientCval 0", [](TOptDealer& d) { d.ClientCval = 0; }, "GENERAL", "ClientCval=0"},
        {"UseDiscountsType 3", [](TOptDealer& d) { d.UseDiscountsType = 3; }, "GENERAL", ""},
        {"UseDiscountsType -1", [](TOptDealer& d) { d.UseDiscountsType = -1; }, "GENERAL", ""},
        {"UseDiscountsType 2", [](TOptDealer& d) { d.UseDiscountsType = 2; }, "GENERAL", "UseDiscountsType=2"},
        {"ThresMarginCoeff near 100", [](TOptDealer& d) { d.ThresMarginCoeff = 100 + 1e-14; }, "GENERAL", ""},
        {"ThresMarginCoeff 1.5", [](TOptDealer& d) { d.ThresMarginCoeff = 1.5; }, "GENERAL", "ThresMarginCoeff=1.5"},
        {"OrderMaxValue 0 with a currency", FirmOrderMaxValue(0, "USD"), "GENERAL", "OrderMaxValue=0, USD"},
        {"OrderMaxValue 0 without a currency", FirmOrderMaxValue(0, ""), "GENERAL", "OrderMaxValue=0"},
        {"OrderMaxValue below 0", FirmOrderMaxValue(-5, ""), "GENERAL", "OrderMaxValue=-5"},
        {"OrderMaxValue not set with a currency", FirmOrderMaxValue(-1, "USD"), "GENERAL", ""},
        {"OrderMaxValue 1000 with a currency", FirmOrderMaxValue(1000, "USD"), "GENERAL", "OrderMaxValue=1000, USD"},
        {"DetailedDebugLog 0, 50", DebugLog(0, 50), "GENERAL", ""},
        {"DetailedDebugLog 1, 50", DebugLog(1, 50), "GENERAL", "DetailedDebugLog=1"},
        {"DetailedDebugLog 1, 30", DebugLog(1, 30), "GENERAL", "DetailedDebugLog=1, 30"},
        {"BaseCurrency RUB", [](TOptDealer& d) { d.BaseCurrency = "RUB"; }, "GENERAL", ""},
        {"BaseCurrency empty", [](TOptDealer& d) { d.BaseCurrency = ""; }, "GENERAL", "BaseCurrency="},
        {"PropClientLimitCurrency of 15", [](TOptDealer& d) { d.PropClientLimitCurrency = "ABCDEFGHIJKLMNO"; },
         "GENERAL", "PropClientLimitCurrency=ABCDEFGHIJKL"},
        {"MultiCurrInstrClasses with <ALL>",
         [](TOptDealer& d)
         {
             d.MultiCurrInstrClasses.Add("TQBR");
             // Placed between two codes to show that <ALL> replaces the whole list wherever it
             // stands.
             d.MultiCurrInstrClasses.Add("<ALL>");
             d.MultiCurrInstrClasses.Add("CETS");
         },
         "GENERAL", "MultiCurrInstrClasses=<ALL>"},
        {"MultiCurrInstrClasses", [](TOptDealer& d) { d.MultiCurrInstrClasses.SetText("TQBR\nCETS"); }, "GENERAL",
         "MultiCurrInstrClasses=CETS,TQBR"},
        {"UseGlobalLimits with mode 0",
         [](TOptDealer& d)
         {
             d.UseGlobalLimits = true;
             // The mode is tied to the flag: with the flag even 0 is written, and without it a
             // mode of 2 gives no line.
             d.GlobalLimitsCheckingMode = 0;
         },
         "GENERAL", "GlobalLimitsCheckingMode=0|UseGlobalLimits=1"},
        {"GlobalLimitsCheckingMode without UseGlobalLimits", [](TOptDealer& d) { d.GlobalLimitsCheckingMode = 2; },
         "GENERAL", ""},
        {"CurrencyClassesWithCCYData empty", [](TOptDealer& d) { d.CurrencyClassesWithCCYData = ""; }, "GENERAL",
         "CurrencyClassesWithCCYData="},
        {"CurrencyClassesWithCCYData IMEXDA with blanks",
         [](TOptDealer& d) { d.CurrencyClassesWithCCYData = " IMEXDA "; }, "GENERAL", ""},
        {"BaseDiscCoeff with one absent",
         [](TOptDealer& d)
         {
             d.BaseDiscCoeff1 = 1.5;
             // -1 means absent, but its place between the commas stays, giving 1.5,,2. Without the
             // empty place the third coefficient would read as the second.
             d.BaseDiscCoeff2 = -1;
             d.BaseDiscCoeff3 = 2;
         },
         "GENERAL", "BaseDiscCoeff=1.5,,2"},
        {"LimitKinds 0", [](TOptDealer& d) { d.LimitKinds = "0"; }, "GENERAL", ""},
        {"LimitKinds 0,2", [](TOptDealer& d) { d.LimitKinds = "0,2"; }, "GENERAL", "LimitKinds=0,2"},
        {"a flag set by default, clear", [](TOptDealer& d) { d.LimitsInLots = false; }, "GENERAL", "LimitsInLots=0"},
        {"a flag clear by default, set", [](TOptDealer& d) { d.CheckUser = true; }, "GENERAL", "CheckUser=1"},
        {"risk level without informing", [](TOptDealer& d) { d.ConsiderRiskLevelForShortPosInforming = true; },
         "GENERAL", ""},
        {"ISIN prefixes with closing",
         [](TOptDealer& d)
         {
             // Commas and blanks both divide the prefixes, and the second RU is dropped, which
             // leaves RU,US.
             d.AllowedISINPrefix = "RU, US RU";
             d.AllowPosClosingForInvalidISINPrefix = true;
         },
         "GENERAL", "AllowedISINPrefix=RU,US|AllowPosClosingForInvalidISINPrefix=1"},
        {"VolatilityChangeScenarios",
         [](TOptDealer& d)
         {
             d.VolatilityChangeScenarios1 = 10;
             // The comma stays after the 10 although no second value follows.
             d.VolatilityChangeScenarios2 = -1;
         },
         "GENERAL", "VolatilityChangeScenarios=10,"},
        {"FloodControl",
         [](TOptDealer& d)
         {
             // The number becomes part of the key, and the flag is the value: FloodControl,7=1.
             d.FloodControl = 7;
             d.FloodControlEnabled = true;
         },
         "GENERAL", "FloodControl,7=1"},
    });
}

TEST_F(WriterTableTest, FirmSectionsWriteALineOrNoneByTheirRule)
{
    RunSectionCases({
        {"TS and Broker at their defaults",
         [](TOptDealer& d)
         {
             // Both fields are set, yet to their default values: a line is left out by comparing
             // values, not by whether a field was assigned.
             d.TS = 0.0105;
             d.Broker = 0.5;
         },
         "COMMISSION", ""},
        {"Broker 0", [](TOptDealer& d) { d.Broker = 0; }, "COMMISSION", "Broker=0"},
        {"IncludeAccruedInt <ALL> without its flag",
         [](TOptDealer& d)
         {
             d.IncludeAccruedInt.Add("<ALL>");
             // The flag, not the list, decides the form: without it the list is written as text,
             // <ALL>, and with it the line is 1.
             d.IncludeAccruedIntAll = false;
         },
         "COMMISSION", "IncludeAccruedInt=<ALL>"},
        {"IncludeAccruedInt <ALL> with its flag",
         [](TOptDealer& d)
         {
             d.IncludeAccruedInt.Add("<ALL>");
             d.IncludeAccruedIntAll = true;
         },
         "COMMISSION", "IncludeAccruedInt=1"},
        {"REPO terms replace the single REPO rate",
         [](TOptDealer& d)
         {
             // Must not show in the result: as soon as one term is present, the single rate is
             // left out.
             d.RepoBroker = 0.3;
             AddScaleRow(d.RepoBrokerRates, 7, 0.25);
         },
         "COMMISSION", "RepoBroker_7=0.25"},
        {"RepoBroker 0 without terms", [](TOptDealer& d) { d.RepoBroker = 0; }, "COMMISSION", ""},
        {"a client lag equal to CreditLag",
         [](TOptDealer& d)
         {
             // The client's lag repeats the firm-wide one, so its line would add nothing and is
             // dropped.
             d.CreditLag = 2;
             AddClientValue(d.ClientLag, "C1", 2);
         },
         "ClientLag", ""},
        {"two lags of one client",
         [](TOptDealer& d)
         {
             // Both lines must stay. A write by key name would let 4.5 replace 3.
             for (const double value : {3.0, 4.5})
                 AddClientValue(d.ClientLag, "C1", value);
         },
         "ClientLag", "C1=3|C1=4.5"},
        {"CheckPriceBoard lines",
         [](TOptDealer& d)
         {
             // Blanks around the key and the value are cut; the next line has no equals sign and
             // is dropped.
             d.CheckPriceBoard.Add(" K = V ");
             d.CheckPriceBoard.Add("NOEQUALS");
         },
         "CheckPriceBoard", "K=V"},
        {"security limits alone give MIDDLE in both sections",
         [](TOptDealer& d) { d.SecPriceLimit.Ref(0, nullptr)->push_back(Limit("SBER", 5)); }, "PriceLimit",
         "MIDDLE=WAPRICE"},
        {"the security section of those limits",
         [](TOptDealer& d)
         {
             // Index 0 is the plain section and index 1 the one with the Soft_ prefix. Type 1 is
             // written as LAST; in the case before, where no type is set, the text is WAPRICE.
             d.SecPriceLimit_MIDDLE.Set(0, 1);
             d.SecPriceLimit.Ref(0, nullptr)->push_back(Limit("SBER", 5));
         },
         "SecPriceLimit", "MIDDLE=LAST|SBER=5"},
        {"an unknown middle-price type",
         [](TOptDealer& d)
         {
             // A type of 9 has no name of its own and is written as UNKNOWN instead of the line
             // being lost.
             d.PriceLimit_MIDDLE.Set(1, 9);
             d.PriceLimit.Ref(1, nullptr)->push_back(Limit("TQBR", 2.5));
         },
         "Soft_PriceLimit", "MIDDLE=UNKNOWN|TQBR=2.5"},
        {"scale volumes rounded halves to even",
         [](TOptDealer& d)
         {
             // The two volumes rule out the other roundings: rounding halves up would give 1001
             // for the first, and cutting the fraction would give 1001 for the second.
             for (const double volume : {1000.5, 1001.5})
                 AddScaleRow(d.CommissionScale, volume, 0.1);
         },
         "CommissionScale", "1000=0.1|1002=0.1"},
        {"short check percents at -200",
         [](TOptDealer& d)
         {
             d.CurrPricePercent = -200;
             d.LastPricePercent = 5;
             d.Restricted = true;
         },
         "ShortCheck", "CurrPricePercent=-200|LastPricePercent=5|Restricted=1"},
        {"limit correction off by default values",
         [](TOptDealer& d)
         {
             // This flag is set by default and the next one is clear, so each departs from its
             // default and both are written.
             d.CreateEmptyMoneyLimit = false;
             d.CheckLimitCorrection = true;
         },
         "LimitCorrection", "CheckLimitCorrection=1|CreateEmptyMoneyLimit=0"},
    });
}

TEST_F(WriterTableTest, ClientUserAndTemplateSectionsWriteALineOrNoneByTheirRule)
{
    // Adds a new client at each call, so a case that needs C1 twice must keep the reference or
    // look the client up.
    const auto client = [](TOptDealer& d) -> TDEClient& { return AddClient(d.FastClientGeneral, "C1"); };
    const auto usedTemplate = [](TOptDealer& d, const char* code) -> TDEClient&
    { return AddClient(d.FastTemplateGeneral, code); };
    // The setups capture the two helpers by reference. That holds because the cases are run before
    // this call returns.
    RunSectionCases({
        {"type 1 without the commission scale",
         [&](TOptDealer& d)
         {
             // For a client, type 1 is the default and is left out. The templates further down
             // write CommissionType=1 all the same.
             client(d).CommissionType = 1;
             // Looked up by code, since calling client(d) again would add a second C1.
             d.FastClientGeneral->FindByCode("C1")->BrokerCommission = 0.2;
         },
         "clC1", "BrokerCommission=0.2"},
        {"type 2 without the commission scale", [&](TOptDealer& d) { client(d).CommissionType = 2; }, "clC1",
         "CommissionType=2"},
        {"type 5 with the one-security commission not set",
         [&](TOptDealer& d)
         {
             TDEClient& c = client(d);
             c.CommissionType = 5;
             // -1 means not set, so the type stands without a commission line.
             c.OneSecCommission = -1;
         },
         "clC1", "CommissionType=5"},
        {"type 6 with a trade-lot commission",
         [&](TOptDealer& d)
         {
             TDEClient& c = client(d);
             c.CommissionType = 6;
             c.TradeLotCommission = 1.5;
         },
         "clC1", "CommissionType=6|TradeLotCommission=1.5"},
        {"a 14-character code",
         [&](TOptDealer& d) { AddClient(d.FastClientGeneral, "ABCDEFGHIJKLMN").CommissionType = 3; }, "clABCDEFGHIJKL",
         "CommissionType=3"},
        {"OrderMaxValue 0", [&](TOptDealer& d) { client(d).OrderMaxValue = 0; }, "clC1", "OrderMaxValue=0"},
        {"OrderMaxValue -1 with a list",
         [&](TOptDealer& d)
         {
             TDEClient& c = client(d);
             c.OrderMaxValue = -1;
             // The boards keep the order in which they are held, TQBR before EQOB, unlike a
             // template's clients, which are sorted.
             c.MutableLists().TransferBoard.SetText("TQBR\nEQOB");
         },
         "clC1", "TransferBoard=TQBR, EQOB"},
        {"a user template",
         [&](TOptDealer& d)
         {
             TDEClient& t = usedTemplate(d, "U1");
             // A user template leaves out the partners and the leverage setting given below, but
             // still writes its empty Clients line.
             t.UserTemplate = true;
             t.AllowedPartners = "P1";
             t.HasIncludeClientsWithLeverage = true;
             t.IncludeClientsWithLeverage = "2";
         },
         "clU1_Client_Template", "Clients=|CommissionType=1|UserTemplate=1"},
        {"a link to a template that is no user template",
         [&](TOptDealer& d)
         {
             // The linked template exists, so it is not a missing target that drops the link: T2
             // is no user template.
             usedTemplate(d, "T2");
             usedTemplate(d, "T1").LinkedUserTemplate = "T2";
         },
         "clT1_Client_Template", "Clients=|CommissionType=1"},
        {"a link to a user template",
         [&](TOptDealer& d)
         {
             usedTemplate(d, "U1").UserTemplate = true;
             TDEClient& t = usedTemplate(d, "T1");
             t.LinkedUserTemplate = "U1";
             // Added as C2, C1 and written as C1, C2.
             ClientListOf(t).Add("C2");
             ClientListOf(t).Add("C1");
         },
         "clT1_Client_Template", "Clients=C1, C2|CommissionType=1|LinkedUserTemplate=U1"},
        {"a commission-scale template without rows",
         [](TOptDealer& d)
         {
             d.FastTemplateComisScale = std::make_unique<TFastDEClientComisScale>(16);
             TClientCommissionScale* scale = NewCommissionScaleEntry("S1");
             // A client alone is not enough: without scale rows the section stays empty, with no
             // Clients line either.
             scale->clients.Add("C1");
             d.FastTemplateComisScale->Add(scale);
         },
         "clS1_CommissionScale_Template", ""},
        {"a pre-trade price entry with its flag clear",
         [](TOptDealer& d)
         {
             AddUser(d, 7);
             TPretradeUserTags& tags = Append(d.PretradeLimits);
             tags.userId = 7;
             TPretradeClientTag& tag = Append(tags.rows);
             tag.client = "C1";
             tag.tag = "SBER";
             tag.amount = 10.5;
             tag.currency = "SUR";
             // Client, tag, amount and currency form the key, and this flag is the value, so a
             // clear flag is written as 0 and does not drop the line.
             tag.quantityUnit = false;
         },
         "PreTrade_7", "C1, SBER, 10.5, SUR=0"},
        {"pre-trade lines of an id without a user",
         [](TOptDealer& d)
         {
             TPretradeUserTags& tags = Append(d.PretradeLimits);
             tags.userId = 8;
             Append(tags.rows).client = "C1";
         },
         "PreTrade_8", ""},
        {"a user's order maximum 0 and its flags",
         [](TOptDealer& d)
         {
             TUserDE& user = AddUser(d, 7);
             user.OrderMaxValue = 0;
             user.IgnoreTransferCheck = true;
             // A prefix of blanks counts as empty and gives no line.
             user.LimitPrefix = "  ";
         },
         "u7", "IgnoreTransferCheck=1|OrderMaxValue=0"},
        {"a user's order maximum below 0 with its currency",
         [](TOptDealer& d)
         {
             TUserDE& user = AddUser(d, 7);
             user.OrderMaxValue = -5;
             user.OrderMaxValueCurrency = "USD";
         },
         "u7", "OrderMaxValue=-5, USD"},
        {"a user's order maximum not set",
         [](TOptDealer& d)
         {
             TUserDE& user = AddUser(d, 7);
             user.OrderMaxValue = -1;
             user.OrderMaxValueCurrency = "USD";
             user.IgnoreTransferCheck = true;
         },
         "u7", "IgnoreTransferCheck=1"},
        {"a user's commission of 0 is not written",
         [](TOptDealer& d)
         {
             TUserDE& user = AddUser(d, 7);
             // For an ordinary user a commission of 0 is left out; the default user in the next
             // case writes it.
             user.Commission = 0;
             user.OblCommission = 0.25;
         },
         "u7", "OblCommission=0.25"},
        {"the default user's prefix and commissions of 0 as the reader gives them",
         [](TOptDealer& d)
         {
             d.DefaultUser.UserId = -1;
             d.DefaultUser.LimitPrefix = "P0";
             d.DefaultUser.Commission = 0;
             d.DefaultUser.OblCommission = 0;
             // -1 means not set, as for the other users, so no OrderMaxValue line is expected.
             d.DefaultUser.OrderMaxValue = -1;
         },
         "u-1", "Commission=0|LimitPrefix=P0|OblCommission=0"},
        {"the default user's order maximum 0",
         [](TOptDealer& d)
         {
             d.DefaultUser.UserId = -1;
             d.DefaultUser.OrderMaxValue = 0;
         },
         "u-1", "OrderMaxValue=0"},
        {"the default user's trade commission of 0 alone",
         [](TOptDealer& d)
         {
             d.DefaultUser.Commission = 0;
             // The flag changes the name of the key: the same 0 is written as TradeCommission and
             // not as Commission. OblCommission is left alone here and gives no line.
             d.DefaultUser.TradeCommissionFlag = true;
         },
         "u-1", "TradeCommission=0"},
        {"the default user's other keys as any user's",
         [](TOptDealer& d)
         {
             d.DefaultUser.IgnoreNegDealCheck = true;
             d.DefaultUser.AllowedTrdAcc = "A1";
             d.DefaultUser.OrderMaxValue = 500;
             // Inside a user's section the key carries the list's name in front, as the section
             // name no longer tells which limit it is.
             AddQuantityLimit(d.DefaultUser.FloodControlByInstrument, "TQBR", 10, 5);
         },
         "u-1", "AllowedTrdAcc=A1|FloodControlByInstrument_TQBR_INTERVAL_10=5|IgnoreNegDealCheck=1|OrderMaxValue=500"},
        {"a restriction template's quantity intervals and minimum-value periods",
         [](TOptDealer& d)
         {
             // The list owns the new restriction through the unique_ptr; the reference on the next
             // line is good for as long as it stays there.
             d.RestrictionTemplates.push_back(std::unique_ptr<TDEClientRestriction>(NewClientRestriction("R1")));
             TDEClientRestriction& r = *d.RestrictionTemplates.back();
             AddQuantityLimit(r.MaxOrderQuantity_, "TQBR", 60, 100);
             // Interval 1 drops out of the key while 60 above keeps its suffix, the same rule as
             // in the firm-wide sections.
             AddQuantityLimit(r.MinOrderQuantity_, "TQBR", 1, 100);
             AddDayTimeValueLimit(r.OrderMinValue_, "TQBR", 100, "SUR");
         },
         "clR1_Restriction_Template",
         "Clients=|MaxOrderQuantity_TQBR_INTERVAL_60=100|MinOrderQuantity_TQBR=100|"
         "OrderMinValue_TQBR_TIME_10:00,18:45=100, SUR"},
    });
}

TEST_F(WriterTableTest, TheLaterSectionsWriteALineOrNoneByTheirRule)
{
    RunSectionCases({
        {"UseTotalBalance without boards", [](TOptDealer&) {}, "AddZadolgBoards", "UseTotalBalance=0"},
        {"the main firm of derivatives codes while the feature is off", AddFutFirms, "ChangeFutClientCodes", ""},
        {"the main firm of derivatives codes while the feature is on",
         [](TOptDealer& d)
         {
             AddFutFirms(d);
             // The feature flag governs the main firm's section alone: F2's section is written in
             // the next case with the flag clear.
             d.ChangeFutClientCodes = true;
         },
         "ChangeFutClientCodes", "C1=A1|Firm=F1"},
        {"a firm's derivatives codes in their order while the feature is off", AddFutFirms, "ChangeFutClientCodes_F2",
         "C2=A2|C3=A3"},
        {"ChangeClientCodes of two parts and of one",
         [](TOptDealer& d)
         {
             // The second and fourth parts follow the first and third after a comma. When they are
             // empty, as for K2, the comma goes too.
             d.ChangeClientCodes.push_back({"K1", "A1", "V1", "B1"});
             d.ChangeClientCodes.push_back({"K2", "", "V2", ""});
         },
         "ChangeClientCodes", "K1,A1=V1,B1|K2=V2"},
        {"partners of side X and no term",
         [](TOptDealer& d) { AddPartners(d.AllowedPartnersAndSettleCodes, "TQBR", "X", -1).partners.Add("P1"); },
         "AllowedPartnersAndSettleCodes", "TQBR=P1"},
        {"partners of term 0 and side S with settle codes",
         [](TOptDealer& d)
         {
             // Index 1 selects the Soft_ section, as with the price limits.
             TPartnersAndSettleCodes& p =
                 AddPartners(*d.ProhibitedPartnersAndSettleCodes.Ref(1, nullptr), "TQBR", "S", 0);
             // Settle codes are sorted into the key and the partners into the value, so Y0, T0
             // becomes T0,Y0 and P2, P1 becomes P1,P2.
             p.settleCodes.SetText("Y0\nT0");
             p.partners.SetText("P2\nP1");
         },
         "Soft_ProhibitedPartnersAndSettleCodes", "TQBR,T0,Y0_SIDE_S_TERM_0=P1,P2"},
        {"partners entry without partners",
         [](TOptDealer& d) { Append(d.AllowedPartnersAndSettleCodes).classCode = "TQBR"; },
         "AllowedPartnersAndSettleCodes", ""},
        {"order values by time and for the whole day",
         [](TOptDealer& d)
         {
             AddDayTimeValueLimit(d.OrderMaxValueSection, "TQBR", 1000.5, "SUR");
             TOrderValueLimit& day = Append(d.OrderMaxValueSection);
             day.classes.Add("EQOB");
             day.instruments.Add("SU26");
             day.start = 0;
             // 1439 / 1440 is 23:59. Together with a start of 0 that is the whole day, and the key
             // gets no _TIME_ part.
             day.end = 1439.0 / 1440;
             // -1 is written as an empty value; the comma and blank before the currency stay,
             // which gives "EQOB_INSTR_SU26=, ".
             day.value = -1;
         },
         "OrderMaxValue", "EQOB_INSTR_SU26=, |TQBR_TIME_10:00,18:45=1000.5, SUR"},
        {"quantity intervals",
         [](TOptDealer& d)
         {
             AddQuantityLimit(d.FloodControlByInstrument, "A", 1, 3);
             AddQuantityLimit(d.FloodControlByInstrument, "B", 5, 3);
         },
         "FloodControlByInstrument", "A=3|B_INTERVAL_5=3"},
        {"maximum order quantities keep their intervals",
         [](TOptDealer& d)
         {
             AddQuantityLimit(d.MaxOrderQuantity, "A", 1, 100);
             AddQuantityLimit(d.MaxOrderQuantity, "B", 60, 100);
         },
         "MaxOrderQuantity", "A=100|B_INTERVAL_60=100"},
        {"minimum order quantities keep their intervals",
         [](TOptDealer& d) { AddQuantityLimit(d.MinOrderQuantity, "TQBR", 5, -1).instruments.Add("SBER"); },
         "MinOrderQuantity", "TQBR_INSTR_SBER_INTERVAL_5="},
        {"minimum order values keep their periods, a new row none",
         [](TOptDealer& d)
         {
             AddDayTimeValueLimit(d.OrderMinValue, "TQBR", 10, "");
             // A row with nothing but a class has no period and no value, so it is written as EQOB
             // with just the comma and blank.
             Append(d.OrderMinValue).classes.Add("EQOB");
         },
         "OrderMinValue", "EQOB=, |TQBR_TIME_10:00,18:45=10, "},
        {"an asset type outside the table",
         [](TOptDealer& d)
         {
             TMaxSettleDateByAssetType& e = Append(d.MaxSettleDateByAssetType);
             e.classes.Add("CETS");
             // A number without a name in the table is written as UNDEFINED, so the row is kept.
             e.assetType = 12;
             // Side 2 is written as S.
             e.side = 2;
             e.days = 3;
         },
         "MaxSettleDateByAssetType", "ClassList_CETS_AssetType_UNDEFINED_Side_S=3"},
        {"tranout tags in and out of SUR",
         [](TOptDealer& d)
         {
             // SUR is the currency that goes without saying: C1 is written without it, and C2 with
             // USD after the tag.
             for (const auto& [code, currency] : {std::pair{"C1", "SUR"}, std::pair{"C2", "USD"}})
             {
                 TTranoutTag& tag = Append(d.TranoutTag);
                 tag.code = code;
                 tag.tag = "EQTV";
                 tag.currency = currency;
             }
         },
         "TranoutTag", "C1=EQTV|C2=EQTV,USD"},
        {"session names as held, other lines dropped",
         [](TOptDealer& d) { d.IgnoreShortPriceCheckPeriod.SetText("closing\nLUNCH\nTRADING"); },
         "IgnoreShortPriceCheckPeriod", "closing=|TRADING="},
        {"minimum client assets kept while the check is clear",
         [](TOptDealer& d) { AddClientValue(d.MinClientAssets, "C1", 5); }, "MinClientAssets", "C1=5"},
        {"minimum client assets with the check",
         [](TOptDealer& d)
         {
             // Gives the same line as the case before, so the flag has no say in whether the list
             // is written.
             d.CheckMinClientAssets = true;
             AddClientValue(d.MinClientAssets, "C1", 5);
         },
         "MinClientAssets", "C1=5"},
        {"price limits by time with a reference price",
         [](TOptDealer& d)
         {
             TReferencePrice& r = Append(d.ReferencePrice);
             // Reference prices have no section of their own here: they share this one, set apart
             // by the ReferencePrice_ prefix of the key.
             r.instrument = "SBER";
             r.price = 250.5;
             TPriceLimitByTime& p = Append(d.PriceLimitByTime);
             p.classes.Add("TQBR");
             p.start = 0;
             // From 0 to 23:59 is again the whole day, so the class stands alone as the key.
             p.end = 1439.0 / 1440;
             p.deviation = 5;
             p.centre = 1;
             p.reject = true;
         },
         "PriceLimitByTime", "ReferencePrice_SBER=250.5|TQBR=5,,1"},
        {"security restrictions by side and term",
         [](TOptDealer& d)
         {
             TSecuritySideTermAndClassCodes& r = Append(*d.ProhibitREPOByFirstPartSideAndTerm.Ref(0, nullptr));
             r.security = "SBER";
             r.side = 'B';
             // No term, but the comma before it stays in the key, SBER,B, unlike the partners'
             // keys, which drop the term without a trace.
             r.term = -1;
             r.classes = "EQRP";
         },
         "ProhibitREPOByFirstPartSideAndTerm", "SBER,B,=EQRP"},
        {"the clearing times",
         [](TOptDealer& d)
         {
             // Minute 845 of the day, about 0.5868, written as 14:05.
             d.ClearingTime = (14 * 60 + 5) / 1440.0;
             // -1 means not set. It must leave no line, since as a day fraction it would otherwise
             // be turned into some time of day.
             d.PromClearingTime = -1;
         },
         "ClearingSchedule", "ClearingTime=14:05"},
        // "<all>" is one code as written to the dealer library in the
        // exchange's commission classes and the interchangeable instruments
        // and currencies; the commission currencies read theirs in capitals.
        {"an exchange class of the class <all>", OneTag(&TOptDealer::MOEXCommissionExportClasses, "TQBR", "<all>"),
         "MOEXCommissionExportClasses", "TQBR=<all>"},
        {"an instrument of the analog <All>", OneTag(&TOptDealer::ReplaceableInstruments, "SBER", "<All>"),
         "ReplaceableInstruments", "SBER=<All>"},
        {"a currency of the currency <all>", OneTag(&TOptDealer::SubstitutableCurrencies, "USD", "<all>"),
         "SubstitutableCurrencies", "USD=<all>"},
        {"a commission currency of the class <all>", OneTag(&TOptDealer::CommissionCurrency, "SUR", "<all>"),
         "CommissionCurrency", "SUR=<ALL>"},
    });
}

} // namespace
} // namespace scrivel::testing
