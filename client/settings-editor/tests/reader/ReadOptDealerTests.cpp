#include <algorithm>
#include <cstdio>
#include <fstream>
#include <functional>
#include <string>
#include <vector>

#include "GeneralDefaults.h"
#include "ReaderFixture.h"
#include "dialogs/ErrorsOnLoading.h"
#include "model/ClassDirectory.h"
#include "model/ClientIndex.h"
#include "model/CodeLists.h"
#include "model/Indexes.h"
#include "model/margin/MarginLimitKinds.h"
#include "reader/SectionReaders.h"
#include "win32ui/Presenter.h"

namespace scrivel::testing
{
namespace
{

std::string Join(const vcl::TStrings& list)
{
    return Lines(list);
}

class ReadOptDealerTest : public ReaderTest
{
protected:
    // The load-error rows of a file of exactly this text.
    std::string RowsOfText(const std::string& text)
    {
        const std::string path = win32ui::testing::TestFolder() + "/DLFile.tmp";
        {
            std::ofstream out(path, std::ios::binary);
            out.write(text.data(), static_cast<std::streamsize>(text.size()));
        }
        static_cast<void>(ReadFile(path));
        return Rows();
    }
};

TEST_F(ReadOptDealerTest, AnEmptyFileGivesTheDefaultsAndShowsNoWindow)
{
    ASSERT_TRUE(Load({}));
    ExpectGeneralDefaults(Dealer());
    EXPECT_EQ(LimitKinds(), "0, 1, 2");
    EXPECT_FALSE(Errors().Visible());
    EXPECT_EQ(Rows(), "");
}

TEST_F(ReadOptDealerTest, GeneralValuesReadByTheirRules)
{
    const auto g = [](std::initializer_list<std::string> lines)
    {
        std::vector<std::string> file{"[GENERAL]"};
        file.insert(file.end(), lines);
        return file;
    };
    const Getter debugLog = [](const TOptDealer& d)
    { return std::to_string(d.DetailedDebugLog) + "," + std::to_string(d.DetailedDebugLogSize); };
    const Getter duplicates = [](const TOptDealer& d)
    {
        return std::to_string(d.FloodControlOnDuplicateTransactions) + "," +
               std::to_string(d.FloodControlOnDuplicateTransactionsInterval);
    };
    const Getter negative = [](const TOptDealer& d)
    { return std::to_string(d.NegativeMoneyToShort) + "," + d.NegativeMoneyToShortClasses; };
    const Getter kinds = [](const TOptDealer& d) { return d.LimitKinds; };
    const Getter orderMax = [](const TOptDealer& d) { return N(d.OrderMaxValue) + "," + d.OrderMaxValueCurrency.str(); };
    Check({
        {g({"UseDiscountsType=-5"}), [](const TOptDealer& d) { return std::to_string(d.UseDiscountsType); }, "3", ""},
        {g({"UseDiscountsType=1"}), [](const TOptDealer& d) { return std::to_string(d.UseDiscountsType); }, "1", ""},
        {g({"MDPlusMinMarginCalcRate=0.129"}), [](const TOptDealer& d) { return N(d.MDPlusMinMarginCalcRate); },
         "0.12", ""},
        {g({"DetailedDebugLog=3"}), debugLog, "1,50", ""},
        {g({"DetailedDebugLog="}), debugLog, "0,50", ""},
        {g({"DetailedDebugLog=0,20"}), debugLog, "0,20", ""},
        {g({"DetailedDebugLog=3,x"}), debugLog, "1,50", LineRow("GENERAL", "3,x")},
        {g({"DetailedDebugLog=x"}), debugLog, "0,50", LineRow("GENERAL", "x")},
        {g({"FloodControlOnDuplicateTransactions=5"}), duplicates, "5,1", ""},
        {g({"FloodControlOnDuplicateTransactions=0,10"}), duplicates, "0,1", ""},
        {g({"FloodControlOnDuplicateTransactions=4,0"}), duplicates, "4,1", ""},
        {g({"FloodControlOnDuplicateTransactions=4,9"}), duplicates, "4,9", ""},
        {g({"NegativeMoneyToShort=2,TQBR"}), negative, "2,TQBR", ""},
        {g({"NegativeMoneyToShort=x"}), negative, "0,", ""},
        {g({"NegativeMoneyToShort=-3,TQBR"}), negative, "0,TQBR", ""},
        {g({"LimitKinds=2,0,1"}), kinds, "0,1,2", ""},
        {g({"LimitKinds=0,1,1"}), kinds, "", ""},
        {g({"LimitKinds=0,x,3"}), kinds, "0,3", ""},
        {g({}), kinds, "0", ""},
        {g({"OrderMaxValue=100.5,USD"}), orderMax, "100.5,USD", ""},
        {g({"OrderMaxValue=abc"}), orderMax, "0,", ""},
        {g({"OrderMaxValue=0"}), orderMax, "0,", ""},
        {g({"OrderMaxValue=-5, USD"}), orderMax, "-5,USD", ""},
        {g({"OrderMaxValue= "}), orderMax, "-1,", ""},
        {g({}), orderMax, "-1,", ""},
        {g({"Repo2Comment=123456789012345678901234"}), [](const TOptDealer& d) { return d.Repo2Comment; },
         "12345678901234567890", ""},
        {g({"AddSubClientDelimiter=  /x"}), [](const TOptDealer& d) { return d.AddSubClientDelimiter; }, "/", ""},
        {g({"PropClientLimitBoard=ABCDEF"}), [](const TOptDealer& d) { return d.PropClientLimitBoard; }, "ABCD", ""},
        {g({"AllowedISINPrefix=US*, RU*, US*"}), [](const TOptDealer& d) { return d.AllowedISINPrefix; },
         "RU*, US*", ""},
        {g({"MultiCurrInstrClasses=tqbr, ,spbfut"}), [](const TOptDealer& d) { return Join(d.MultiCurrInstrClasses); },
         "SPBFUT|TQBR", ""},
        {g({"AutoRecalcClasses=tqbr,tqtf"}), [](const TOptDealer& d) { return Join(d.AutoRecalcClasses); },
         "TQBR|TQTF", ""},
        {g({"IgnoreCheckLimits=b, a"}), [](const TOptDealer& d) { return Join(d.IgnoreCheckLimits); }, "b|a", ""},
        {g({"FloodControl,25=1"}),
         [](const TOptDealer& d) { return std::to_string(d.FloodControl) + "," + std::to_string(d.FloodControlEnabled); },
         "25,1", ""},
        {g({"CheckUser=7"}), [](const TOptDealer& d) { return std::to_string(d.CheckUser); }, "1", ""},
        {g({"CheckUser=yes", "EmptyClientAllowed=x"}),
         [](const TOptDealer& d) { return std::to_string(d.CheckUser) + std::to_string(d.EmptyClientAllowed); }, "01",
         ""},
        {g({"MinMargin=0,5"}), [](const TOptDealer& d) { return N(d.MinMargin); }, "0.5", ""},
        {g({"VolatilityChangeScenarios=20,30"}),
         [](const TOptDealer& d) { return N(d.VolatilityChangeScenarios1) + "," + N(d.VolatilityChangeScenarios2); },
         "20,30", ""},
        {g({"BaseDiscCoeff=0.1,,0.3"}),
         [](const TOptDealer& d)
         { return N(d.BaseDiscCoeff1) + "," + N(d.BaseDiscCoeff2) + "," + N(d.BaseDiscCoeff3); },
         "0.1,-1,0.3", ""},
    });
}

TEST_F(ReadOptDealerTest, FirmWideValuesReadByTheirRules)
{
    const Getter shortCheck = [](const TOptDealer& d) { return N(d.CurrPricePercent); };
    Check({
        {{"[ShortCheck]", "CurrPricePercent=-300"}, shortCheck, "-500", ""},
        {{"[ShortCheck]", "CurrPricePercent=-150"}, shortCheck, "-1", ""},
        {{"[ShortCheck]", "CurrPricePercent=-200"}, shortCheck, "-200", ""},
        {{"[ShortCheck]", "CurrPricePercent=5"}, shortCheck, "5", ""},
        {{"[COMMISSION]", "TS=0,02"}, [](const TOptDealer& d) { return N(d.TS); }, "0.02", ""},
        {{"[COMMISSION]", "TS=1,2,3"}, [](const TOptDealer& d) { return N(d.TS); }, "0.0105", ""},
        {{"[COMMISSION]", "RepoBroker=5", "RepoBroker_7=1"}, [](const TOptDealer& d) { return N(d.RepoBroker); },
         "0", ""},
        {{"[COMMISSION]", "RepoBroker=5"}, [](const TOptDealer& d) { return N(d.RepoBroker); }, "5", ""},
        {{"[COMMISSION]", "IncludeAccruedInt=1"},
         [](const TOptDealer& d) { return Join(d.IncludeAccruedInt) + "," + std::to_string(d.IncludeAccruedIntAll); },
         "<ALL>,1", ""},
        {{"[COMMISSION]", "IncludeAccruedInt=0"},
         [](const TOptDealer& d) { return Join(d.IncludeAccruedInt) + "," + std::to_string(d.IncludeAccruedIntAll); },
         ",0", ""},
        {{"[COMMISSION]", "IncludeAccruedInt=tqbr, eqob"},
         [](const TOptDealer& d) { return Join(d.IncludeAccruedInt) + "," + std::to_string(d.IncludeAccruedIntAll); },
         "EQOB|TQBR,0", ""},
        {{"[ClearingSchedule]", "ClearingTime=10:15:30"}, [](const TOptDealer& d) { return N(d.ClearingTime * 1440); },
         "615", ""},
        {{"[ClearingSchedule]", "ClearingTime=late"}, [](const TOptDealer& d) { return N(d.ClearingTime); }, "-1", ""},
        {{"[SecPriceLimit]", "MIDDLE=BIDOFFER"}, [](const TOptDealer& d) { return std::to_string(d.GetSecPriceLimit_MIDDLE(0, -9)); },
         "6", ""},
        {{"[CurrBoardsCommission]", "TSCommission=B2, B1", "TQBR=1", "TQTF=1"},
         [](const TOptDealer& d) { return Join(d.TSCommission) + "/" + Join(d.CurrBoardsCommission); },
         "B1|B2/TQBR|TQTF", ""},
        {{"[PortfolioRiskConfig]", "A=1", "portfoliovaluemode=2", "Z=3"},
         [](const TOptDealer& d) { return Join(d.PortfolioRiskConfig) + "/" + std::to_string(d.PortfolioValueMode); },
         "A=1|Z=3/2", ""},
        {{"[IgnoreChecks]", "Clients=C2 C1,,C3"}, [](const TOptDealer& d) { return d.IgnoreChecksClients; },
         "C2, C1, C3", ""},
        {{"[BrokerQuoteBoard]", "TQTF=", "TQBR="}, [](const TOptDealer& d) { return Join(d.BrokerQuoteBoard); },
         "TQBR|TQTF", ""},
        {{"[PriceLimitByTime]", "ReferencePrice_SBER=250.5,LAST", "TQBR=5"},
         [](const TOptDealer& d)
         {
             return std::to_string(d.ReferencePrice.size()) + ":" + d.ReferencePrice[0]->instrument + "," +
                    N(d.ReferencePrice[0]->price) + "," + d.ReferencePrice[0]->kind + "/" +
                    std::to_string(d.PriceLimitByTime.size());
         },
         "1:SBER,250.5,LAST/1", ""},
        {{"[FloodControlByInstrument]", "TQBR_Instr_SBER_Interval_10=5"},
         [](const TOptDealer& d)
         {
             return std::to_string(d.FloodControlByInstrument.size()) + ":" +
                    std::to_string(d.FloodControlByInstrument[0]->interval) + "," +
                    std::to_string(d.FloodControlByInstrument[0]->quantity);
         },
         "1:10,5", ""},
    });
}

TEST_F(ReadOptDealerTest, TheSectionWalkFindsClientsTemplatesAndUsers)
{
    const TOptDealer& d = Read({"[u12x]", "A=1", "[u7y]", "A=1", "[clientlag]", "C1=1", "[clC1_margin_limitkind_2]",
                                "LimitKinds=2", "[pretrade_5]", "C1,TAG,100.5,RUB=1", "[u-1]",
                                "[clABCDEFGHIJKLM]", "Commission=1", "[clC2]", "CommissionType=1"});
    // The sections of no client come first in the walk.
    EXPECT_EQ(Rows(), Cp1251("Обнаружена секция с недопустимым именем: ") + "u12x | " +
                          Cp1251("Обнаружена секция с недопустимым именем: ") + "u7y | " +
                          Cp1251("Обнаружена секция с недопустимым именем: ") + "clABCDEFGHIJKLM");
    EXPECT_EQ(d.FastClientGeneral->FindByCode("ientlag"), nullptr);
    EXPECT_NE(d.FastClientGeneral->FindByCode("C2"), nullptr);
    EXPECT_EQ(d.FastClientGeneral->FindByCode("ABCDEFGHIJKL"), nullptr);
    const TMarginLimitKindEntry* entry = d.FastClientMarginLimitKind->Find("C1", 1);
    ASSERT_NE(entry, nullptr);
    // The section's record, and the kind 1 the library's kinds add.
    std::string kinds;
    for (int i = 0; i < entry->rows.Count(); ++i)
    {
        const TDEClientMargin* record = EntryRecord<TDEClientMargin>(*entry, i);
        kinds += std::to_string(record->LimitKind) + ":" + record->LimitKinds + " ";
    }
    EXPECT_EQ(kinds, "2:2 1: ");
    EXPECT_EQ(LimitKinds(), "0, 1, 2");
    ASSERT_EQ(d.Users.size(), 1u);
    EXPECT_EQ(d.Users[0].UserId, 5);
    EXPECT_EQ(d.Users[0].UserName, "User5 First Middle");
    EXPECT_EQ(d.DefaultUser.UserId, 0);
}

TEST_F(ReadOptDealerTest, AClientCodeListedByTwoTemplatesStaysInTheFirst)
{
    const TOptDealer& d =
        Read({"[clT1_client_template]", "Clients=A, B", "[clT2_client_template]", "Clients=B, C"});
    EXPECT_EQ(Join(*d.FastTemplateGeneral->FindByCode("T1")->Clients), "A|B");
    EXPECT_EQ(Join(*d.FastTemplateGeneral->FindByCode("T2")->Clients), "C");
    EXPECT_EQ(Rows(), Cp1251("В шаблонах обнаружены повторяющиеся коды клиентов. Все повторы удалены. Список "
                             "удалённых кодов: B"));
}

// The library a new installation starts with opens with no load-errors
// window: its template and its settings are where the reader looks.
TEST_F(ReadOptDealerTest, TheExampleFirmLibraryReadsWithoutFaults)
{
    const TOptDealer& d = ReadFile(SCRIVEL_EXAMPLE_LIBRARY);
    EXPECT_EQ(Rows(), "");
    const auto* example = d.FastTemplateGeneral->FindByCode("EXAMPLE");
    ASSERT_NE(example, nullptr);
    EXPECT_EQ(Join(*example->Clients), "CLIENT1");
}

TEST_F(ReadOptDealerTest, AUserUnknownToTheHostIsDroppedWithARow)
{
    const TOptDealer& d = Read({"[u7]", "LimitPrefix=P", "[u99]", "LimitPrefix=Q"});
    ASSERT_EQ(d.Users.size(), 1u);
    EXPECT_EQ(d.Users[0].UserId, 7);
    EXPECT_EQ(Rows(), Cp1251("Не найдены данные по пользователю ") + "99");
}

TEST_F(ReadOptDealerTest, OneBadLineShowsOneNumberedRowAndTheAnswerDecides)
{
    struct Case
    {
        LANGID language;
        win32ui::testing::Step close;
        bool result;
        const char* caption;
    };
    const Case cases[] = {
        {kRussian, vcl::testing::Click("bBtnClose"), true, "Некорректные данные в настройках фирмы W1"},
        {kRussian, vcl::testing::Click("bBtnAbort"), false, "Некорректные данные в настройках фирмы W1"},
        {kEnglish, vcl::testing::Click("bBtnClose"), true, "Incorrect data in firm W1 settings"},
    };
    for (const Case& c : cases)
    {
        UseLanguage(c.language);
        const bool result = LoadAnswering({"[GENERAL]", "DetailedDebugLog=3,x"}, c.close,
                                          Inspect<TformErrorsOnLoading>(
                                              [&c](TformErrorsOnLoading& form)
                                              {
                                                  EXPECT_EQ(form.Caption(), Cp1251(c.caption));
                                                  EXPECT_EQ(form.StringGridErrors->RowCount(), 2);
                                                  EXPECT_EQ(form.StringGridErrors->Cells(0, 1), "1");
                                              }));
        EXPECT_EQ(result, c.result) << c.caption;
        EXPECT_EQ(Dealer().DetailedDebugLog, 1);
    }
}

// A damaged file read with neither a host nor a form: the classes are a
// listed directory's, the rows come back in the order the reader met the
// faults (the sections of no client first), and nothing was shown.
class ReadOptDealerWithoutHostTest : public EditorTest
{
};

TEST_F(ReadOptDealerWithoutHostTest, ADamagedFileGivesItsRowsAndShowsNothing)
{
    const TListedClassDirectory classes({"TQBR"}, {}, '/');
    TClassDirectoryScope scope(classes);
    std::unique_ptr<TMemIniFileEx> file = FileOf({"[GENERAL]", "DetailedDebugLog=3,x", "[u7y]", "A=1", "[clC1]",
                                                  "TQBR_SECURITY=SBER", "XXXX_SECURITY=GAZP", "[ALLOWEDSECURITY]",
                                                  "TQBR,YYYY=SBER"});
    TOptDealer dealer;
    AnsiString kinds;
    const std::vector<AnsiString> rows = ReadOptDealer(*file, dealer, kinds);
    ASSERT_EQ(rows.size(), 4u);
    EXPECT_EQ(LoadErrorRowText(rows[0]), Cp1251("Ошибка при чтении секции GENERAL в строке: 3,x"));
    EXPECT_EQ(rows[1], InvalidClassesMessage("TQBR,YYYY=SBER", "YYYY"));
    EXPECT_EQ(rows[2], Cp1251("Обнаружена секция с недопустимым именем: ") + "u7y");
    EXPECT_EQ(rows[3], InvalidClassesMessage("XXXX=GAZP", "XXXX"));
    EXPECT_EQ(kinds, "0, 1, 2");
    EXPECT_NE(dealer.FastClientGeneral->FindByCode("C1"), nullptr);
    EXPECT_EQ(ErrorsOnLoadingWindow(), nullptr);
    EXPECT_TRUE(win32ui::MessageBoxLog().empty());
}

// The sections of client records leave the file once the walk has read
// them, on one thread and on several; the firm-wide sections read after
// the walk (one of them named like a client's), the users' and the
// restriction templates' stay, and what was read from them is in the model.
TEST_F(ReadOptDealerWithoutHostTest, TheClientRecordSectionsLeaveTheFileOnceRead)
{
    const TListedClassDirectory classes({"TQBR"}, {}, '/');
    TClassDirectoryScope scope(classes);
    const std::vector<std::string> lines = {
        "[GENERAL]", "LimitKinds=0,1,2", "[clC1]", "CommissionType=1", "[clC1_Margin]", "MinMargin=0.25",
        "[clC1_Margin_LimitKind_1]", "MinMargin=0.5", "[clC1_CommissionScale]", "100=1", "[clC2]",
        "CommissionType=2", "[clT1_Client_Template]", "Clients=C2", "[clR1_Restriction_Template]", "Clients=C1",
        "[u5]", "Commission=0.5", "[ClientLag]", "C1=3"};
    for (const int threads : {1, 2})
    {
        std::unique_ptr<TMemIniFileEx> file = FileOf(lines);
        TOptDealer dealer;
        AnsiString kinds;
        ReadOptDealer(*file, dealer, kinds, threads);
        const std::vector<std::string_view> left = file->SectionNamesAsAdded();
        EXPECT_EQ(left, (std::vector<std::string_view>{"GENERAL", "clR1_Restriction_Template", "u5", "ClientLag"}))
            << threads;
        EXPECT_EQ(file->ReadString("clientlag", "C1", ""), "3") << threads;
        ASSERT_EQ(dealer.ClientLag.size(), 1u) << threads;
        EXPECT_NE(dealer.FastClientGeneral->FindByCode("C2"), nullptr) << threads;
        EXPECT_NE(dealer.FastTemplateGeneral->FindByCode("T1"), nullptr) << threads;
        EXPECT_EQ(dealer.RestrictionTemplates.size(), 1u) << threads;
    }
}

TEST_F(ReadOptDealerTest, ChangeFutClientCodesEntriesByFirm)
{
    const TOptDealer& d = Read({"[ChangeFutClientCodes]", "Firm=F0", "A=1", "[ChangeFutClientCodes_F2]", "B=2",
                                "[ChangeFutClientCodes_ABCDEFGHIJKLM]", "C=3"});
    ASSERT_EQ(d.ChangeFutClientCodesSection.size(), 3u);
    EXPECT_EQ(d.ChangeFutClientCodesSection[0]->code, "ABCDEFGHIJKL");
    EXPECT_EQ(d.ChangeFutClientCodesSection[0]->codes.GetCount(), 0);
    EXPECT_EQ(d.ChangeFutClientCodesSection[1]->code, "F0");
    EXPECT_EQ(d.ChangeFutClientCodesSection[1]->codes.GetCount(), 1);
    EXPECT_EQ(d.ChangeFutClientCodesSection[2]->code, "F2");
    EXPECT_EQ(Rows(), LineRow("ChangeFutClientCodes_ABCDEFGHIJKLM", "ABCDEFGHIJKLM"));

    const TOptDealer& noFirm = Read({"[ChangeFutClientCodes]", "A=1"});
    EXPECT_TRUE(noFirm.ChangeFutClientCodesSection.empty());
    EXPECT_EQ(Rows(), LineRow("ChangeFutClientCodes", "A=1"));
}

TEST_F(ReadOptDealerTest, ALineWithANulByteIsToldAndTheOtherLinesRead)
{
    const std::string path = win32ui::testing::TestFolder() + "/DLFile.tmp";
    {
        std::ofstream out(path, std::ios::binary);
        const std::string text = std::string("[GENERAL]\r\nCheckUser=1") + '\0' + "junk\r\nBaseCurrency=USD\r\n";
        out.write(text.data(), static_cast<std::streamsize>(text.size()));
    }
    const TOptDealer& d = ReadFile(path);
    // The flag's text is no number with the byte in it.
    EXPECT_FALSE(d.CheckUser);
    EXPECT_EQ(d.BaseCurrency, "USD");
    EXPECT_EQ(Rows(), LineRow("GENERAL", "CheckUser=1 junk"));
}

// The dealer library ends a line at LF alone: a CR before more than blanks
// stays in its line there and ends one here, and the person is told.
TEST_F(ReadOptDealerTest, ACrTheDealerLibraryKeepsInALineIsTold)
{
    const AnsiString inLine = Text(TextId::ReaderCrInLine);
    const AnsiString inLineEnd = Text(TextId::ReaderCrInLineEnd);
    const AnsiString crOnly = Text(TextId::ReaderCrOnlyLineEnds);
    const struct
    {
        std::string text;
        AnsiString row;
    } cases[] = {
        {"[GENERAL]\r\nCheckUser=1\r\n", ""},
        {"[GENERAL]\nCheckUser=1\n", ""},
        // Blanks after the CR are trimmed on both sides.
        {"[GENERAL]\nCheckUser=1\r \r\n", ""},
        {"[GENERAL]\nCheckUser=1\r", ""},
        {"[COMMISSION]\nBroker=0.7\rVAT=20\nTS=1\rX=2\n", inLine + "2" + inLineEnd + "Broker=0.7<CR>VAT=20"},
        {"[GENERAL]\rCheckUser=1\rBaseCurrency=USD\r", crOnly + "[GENERAL]<CR>CheckUser=1<CR>BaseCurrency=USD"},
    };
    for (const auto& c : cases)
    {
        std::string shown = c.text;
        std::replace(shown.begin(), shown.end(), '\r', '^');
        SCOPED_TRACE(shown);
        EXPECT_EQ(RowsOfText(c.text), c.row.empty() ? std::string() : LoadErrorRowText(c.row));
    }
}

// The names and keys the dealer library reads otherwise than the editor
// shows them are told, each with its words; those it reads as shown are not.
TEST_F(ReadOptDealerTest, NamesAndKeysTheDealerLibraryReadsOtherwiseAreTold)
{
    const auto line = [](const char* section, const char* text, TextId words)
    {
        return LoadErrorRowText(Text(TextId::SectionReadError) + section + "\r" + Text(TextId::SectionReadErrorLine) +
                                text + "\r" + Text(words));
    };
    const auto name = [](const char* section, TextId words) { return LoadErrorRowText(Text(words) + section); };
    const std::string noUser = " | " + Text(TextId::UserNotFound) + "1";
    const TextId user = TextId::ReaderUserListKeyNotRead;
    const TextId volume = TextId::ReaderVolumeSectionNotTaken;
    const struct
    {
        std::string text;
        std::string rows;
    } cases[] = {
        {"[clR_mArGiN_Restriction_Template]\nClients=C1\n",
         name("clR_mArGiN_Restriction_Template", TextId::ReaderMarginInRestrictionTemplateName)},
        {"[clT_Margin2_Client_Template]\nClients=C1\n",
         name("clT_Margin2_Client_Template", TextId::ReaderMarginInCommissionTemplateName)},
        {"[clRMargin_Restriction_Template]\nClients=C1\n", ""},
        // A leverage template of such a name is read as named.
        {"[clM_Margin_Margin_Template]\nClients=C1\n", ""},
        {"[U1]\nTQBR_SECURITY=SBER\n", noUser.substr(3)},
        {"[U1]\nTQBR_SECURITY_ACC1=SBER\n", line("U1", "TQBR_SECURITY_ACC1=SBER", user) + noUser},
        // The editor takes the marker out of the classes: "TQBR" for these.
        {"[U1]\nTQ_SECURITYBR=SBER\n", line("U1", "TQ_SECURITYBR=SBER", user) + noUser},
        {"[U1]\nTQBR_RESTSECURITY_S1=SBER\n", noUser.substr(3)},
        {"[U1]\nTQ_RESTSECURITYBR=SBER\n", line("U1", "TQ_RESTSECURITYBR=SBER", user) + noUser},
        // The settle code is taken whole, a second marker in it too.
        {"[U1]\nTQBR_RESTSECURITY_S1_RESTSECURITY=SBER\n",
         line("U1", "TQBR_RESTSECURITY_S1_RESTSECURITY=SBER", user) + noUser},
        // Blanks around the classes are no part of them.
        {"[VolumeBasedCommission_TQBR]\nClasses= TQBR , TQTF\n0=0.1\n", ""},
        {"[VolumeBasedCommission_TQBR]\nClasses=TQBR,<ALL>\n0=0.1\n",
         line("VolumeBasedCommission_TQBR", "Classes=TQBR,<ALL>", volume)},
        {"[VolumeBasedCommission_TQTF]\nClasses=TQBR,TQTF\n0=0.1\n",
         line("VolumeBasedCommission_TQTF", "Classes=TQBR,TQTF", volume)},
        {"[clT1_VolumeBasedCommission_tqbr_Template]\nClasses=tqbr\n0=0.1\n", ""},
        {"[clT1_VolumeBasedCommission_TQBR_Template]\nClasses=tqbr\n0=0.1\n",
         line("clT1_VolumeBasedCommission_TQBR_Template", "Classes=tqbr", volume)},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.text);
        EXPECT_EQ(RowsOfText(c.text), c.rows);
    }
}

TEST_F(ReadOptDealerTest, KeysTheDealerLibraryTellsApartHeldAsOneAreTold)
{
    const AnsiString told = Text(TextId::ReaderKeysHeldAsOne);
    const AnsiString lines = Text(TextId::ReaderKeysHeldAsOneLines);
    // Codes in two cases of the code page's letters: a list of key names
    // holds them as one item; the lists of lines hold each.
    const struct
    {
        std::string text;
        AnsiString row;
    } cases[] = {
        {Cp1251("[ClientsNoMultiCurrency]\nКЛ1=\nкл1=\nC2=\n"),
         told + "ClientsNoMultiCurrency" + lines + Cp1251("кл1=, КЛ1=")},
        {Cp1251("[ClientsNoMultiCurrency]\nКЛ1=\nC2=\n"), ""},
        {Cp1251("[ClientLag]\nКЛ1=2\nкл1=3\n[ClientCval]\nC1=1\nc1=2\n[TranoutTag]\nКЛ1=T1\nкл1=T2\n"), ""},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.text);
        EXPECT_EQ(RowsOfText(c.text), c.row.empty() ? std::string() : LoadErrorRowText(c.row));
    }
}

// "<all>" spelt otherwise than "<ALL>" is one code to the dealer library in
// the lists it reads as written (firm-wide and a client's security lists, a
// class's list of a margin section): the editor shows every code there, and
// tells the line. Where the library reads the list in capitals (the
// RestShortSecurities section, a security's list of a margin section) it is
// every code there too, and nothing is told.
TEST_F(ReadOptDealerTest, AnAllTheDealerLibraryReadsAsACodeIsTold)
{
    const auto row = [](const char* section, const char* line)
    {
        return LoadErrorRowText(Text(TextId::SectionReadError) + section + "\r" + Text(TextId::SectionReadErrorLine) +
                                line + "\r" + Text(TextId::ReaderAllAsCode));
    };
    const std::string noUser = Text(TextId::UserNotFound) + "1";
    const struct
    {
        std::string text;
        std::string row;
    } cases[] = {
        {"[ALLOWEDSECURITY]\nTQBR=<all>\n", row("ALLOWEDSECURITY", "TQBR=<all>")},
        {"[ALLOWEDSECURITY]\nTQBR=<All>\n", row("ALLOWEDSECURITY", "TQBR=<All>")},
        {"[ALLOWEDSECURITY]\nTQBR=<ALL>\n", ""},
        {"[RestrictOpenSecurity]\nTQBR=<all>\n", row("RestrictOpenSecurity", "TQBR=<all>")},
        {"[LimitAllowedSecurity]\nSECURITY_SBER=<all>\n", row("LimitAllowedSecurity", "SECURITY_SBER=<all>")},
        {"[RestShortSecurities]\nTQBR=<all>\n", ""},
        {"[clC1_Margin]\nTQBR=<all>\n", row("clC1_Margin", "TQBR=<all>")},
        {"[clC1_Margin]\nTQBR_RESTSHORT=<all>\n", row("clC1_Margin", "TQBR_RESTSHORT=<all>")},
        {"[clC1_Margin]\nSECURITY_SBER_ASSET=<all>\n", ""},
        {"[clC1_Margin]\nTQBR=SBER, <all>\n", ""},
        // A client's line as its list holds it: the key without the list's
        // suffix, as the other rows of these lists name it.
        {"[clC1]\nTQBR_SECURITY=<all>\n", row("clC1", "TQBR=<all>")},
        // A user's lists of trading accounts and securities hold codes
        // only, read as written: "<ALL>" is no mark there. (The host knows
        // no user 1, which is told after the file's rows.)
        {"[U1]\nAllowedTrdAcc=<all>\n", row("U1", "AllowedTrdAcc=<all>") + " | " + noUser},
        {"[U1]\nProhibedTrdAcc=<All>\n", row("U1", "ProhibedTrdAcc=<All>") + " | " + noUser},
        {"[U1]\nAllowedTrdAcc=<ALL>\n", noUser},
        {"[U1]\nTQBR_SECURITY=<all>\n", row("U1", "TQBR_SECURITY=<all>") + " | " + noUser},
        {"[U1]\nTQBR_RESTSECURITY=<all>\n", row("U1", "TQBR_RESTSECURITY=<all>") + " | " + noUser},
        // Board tags list classes as written.
        {"[clC1_Margin]\nT1_TAG=<all>\n", row("clC1_Margin", "T1_TAG=<all>")},
        // A restriction template's lists, quoted as the file has the line.
        {"[clR1_Restriction_Template]\nSecurityAllowed_TQBR=<all>\n",
         row("clR1_Restriction_Template", "SecurityAllowed_TQBR=<all>")},
        {"[clR1_Restriction_Template]\nSecurityAllowed_TQBR=<ALL>\n", ""},
        {"[clR1_Restriction_Template]\nRestrictREPOByFirstPartSide_TQBR,B=<all>\n",
         row("clR1_Restriction_Template", "RestrictREPOByFirstPartSide_TQBR,B=<all>")},
        // The currency of the commission settings of every class is the
        // one of "<ALL>" as written.
        {"[CommissionSettingsCurrency]\nUSD=<all>\n", row("CommissionSettingsCurrency", "USD=<all>")},
        {"[CommissionSettingsCurrency]\nUSD=<All>\n", row("CommissionSettingsCurrency", "USD=<All>")},
        {"[CommissionSettingsCurrency]\nUSD=<ALL>\n", ""},
        // The currencies of commissions read their classes in capitals,
        // "<ALL>" one class there as in the list; the exchange's commission
        // classes and the interchangeable instruments and currencies know
        // no mark of every code, and show "<all>" as written.
        {"[CommissionCurrency]\nSUR=<all>\n", ""},
        {"[MOEXCommissionExportClasses]\nTQBR=<all>\n", ""},
        {"[ReplaceableInstruments]\nSBER=<all>\n", ""},
        {"[SubstitutableCurrencies]\nUSD=<All>\n", ""},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.text);
        EXPECT_EQ(RowsOfText(c.text), c.row);
    }
}

// A firm-wide list the dealer library reads as written and that knows no
// mark of every code holds "<all>" in any spelling as the file has it, one
// code as the library takes it; where the library reads the list in
// capitals, or takes "<ALL>" for every code, the list holds <ALL>.
TEST_F(ReadOptDealerTest, AnAllOfAFirmWideCurrencyOrClassListIsHeldAsTheDealerLibraryReadsIt)
{
    const struct
    {
        std::vector<std::string> lines;
        TOwnedList<TBoardTag> TOptDealer::*list;
        const char* held;
    } cases[] = {
        {{"[MOEXCommissionExportClasses]", "TQBR=<all>"}, &TOptDealer::MOEXCommissionExportClasses, "<all>"},
        {{"[MOEXCommissionExportClasses]", "TQBR=<All>"}, &TOptDealer::MOEXCommissionExportClasses, "<All>"},
        {{"[ReplaceableInstruments]", "SBER=<all>"}, &TOptDealer::ReplaceableInstruments, "<all>"},
        {{"[SubstitutableCurrencies]", "USD= <All> "}, &TOptDealer::SubstitutableCurrencies, "<All>"},
        {{"[SubstitutableCurrencies]", "USD=EUR, <all>"}, &TOptDealer::SubstitutableCurrencies, "EUR,<all>"},
        {{"[CommissionCurrency]", "SUR=<all>"}, &TOptDealer::CommissionCurrency, "<ALL>"},
        {{"[CommissionSettingsCurrency]", "USD=<all>"}, &TOptDealer::CommissionSettingsCurrency, "<ALL>"},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.lines[1]);
        const TOwnedList<TBoardTag>& list = Read(c.lines).*c.list;
        ASSERT_EQ(list.size(), 1u);
        EXPECT_EQ(list[0]->value, c.held);
    }
}

TEST_F(ReadOptDealerTest, NumbersReadWithAPointUnderACommaSeparator)
{
    win32ui::SetRegionalSetting("sDecimal", ",");
    vcl::ResetFormatSettings();
    const TOptDealer& d = Read({"[GENERAL]", "MinMargin=1.5", "[COMMISSION]", "TS=0.02", "Broker=0,25"});
    EXPECT_EQ(d.MinMargin, 1.5);
    EXPECT_EQ(d.TS, 0.02);
    EXPECT_EQ(d.Broker, 0.25);
    EXPECT_EQ(Rows(), "");
}

} // namespace
} // namespace scrivel::testing
