/*
 * Runs the lines of a client's section through the reader and checks the record they fill, the
 * reports on bad lines and, for some keys, the lines written back. Most tests go through Read,
 * which parses the lines into ini, has the section read into index and looks the record up by its
 * code. Reports are collected while loading mode is on and compared as one text joined by " | ",
 * so their order counts as well. The last tests check that a record makes its price limits, lists
 * and deal lists only when a line fills them.
 */
#include "SectionFixture.h"
#include "model/ClientSections.h"
#include "writer/WriterSteps.h"

using namespace vcl;

namespace scrivel::testing
{
namespace
{

class ClientSectionsTest : public SectionTest
{
protected:
    // The section read into a client entry of the index.
    TDEClient* Read(std::initializer_list<const char*> lines)
    {
        // The section's heading goes first, so callers pass only the lines under it.
        std::vector<const char*> text{"[cl123]"};
        text.insert(text.end(), lines.begin(), lines.end());
        TStringList file;
        for (const char* line : text)
        {
            file.Add(Cp1251(line));
        }
        // ini is used again when a test calls Read in a loop, so parsing has to replace the lines
        // of the call before. The index is not cleared here: a loop does that itself, or it would
        // get the earlier case's record back.
        ini.ParseLines(file);
        ReadClientGeneralSection(index, "123", "cl123", false, ini);
        // Null when the section made no record, so callers check it before use. The index keeps
        // ownership.
        return index.FindByCode("123");
    }
    TMemIniFileEx ini{""};
    TFastDEClientGeneral index{300000};
};

// A number out of range, 9 or 0, is kept in the record and reported. Text that is no number, as x,
// is reported and leaves the type at 1.
TEST_F(ClientSectionsTest, CommissionTypeKeptAndReportedOutOfRange)
{
    struct Case
    {
        const char* line;
        int type;
        bool reported;
    };
    for (const Case& c : {Case{"CommissionType=9", 9, true}, Case{"CommissionType=8", 8, false},
                          Case{"CommissionType=x", 1, true}, Case{"CommissionType=0", 0, true}})
    {
        // Ending and starting the load again drops the reports of the case before, so each case is
        // compared with its own only.
        EndLoadingMode();
        BeginLoadingMode();
        index.Clear();
        TDEClient* client = Read({c.line});
        ASSERT_NE(client, nullptr);
        EXPECT_EQ(client->CommissionType, c.type) << c.line;
        EXPECT_EQ(Reports(), c.reported ? LineReport("cl123", c.line) : "") << c.line;
    }
}

// One section mixes good, bad and unknown keys, to show that a bad value spoils nothing but its
// own field. The unknown key is passed over without a report.
TEST_F(ClientSectionsTest, KeysOfTheSectionAsATable)
{
    TDEClient* client = Read({"TradeCommission=abc", "BrokerCommission=0.5", "ProhibitStopOrders_ABCDEFGHIJKLMNOP=1",
                              "Clients=C2, c1", "UserTemplate=1", "IgnoreUserCommission=yes", "TransferBoard=B, A",
                              "OrderMaxValue=1000,USD", "IncludeClientsWithLeverage=1", "AllowPositionClosing=1",
                              "1SecCommission=2", "RoundScaleCommissionOnDayValue=1", "Unknown=1"});
    ASSERT_NE(client, nullptr);
    // A value that is no number leaves the field at -1, the same as a key not given.
    EXPECT_DOUBLE_EQ(client->TradeCommission, -1);
    EXPECT_DOUBLE_EQ(client->BrokerCommission, 0.5);
    EXPECT_DOUBLE_EQ(client->OneSecCommission, 2);
    EXPECT_EQ(client->RoundScaleCommissionOnDayValue, 1);
    // Here the code is part of the key, and it too is cut to 12 characters.
    EXPECT_EQ(Lines(client->Lists().ProhibitStopOrders), "ABCDEFGHIJKL");
    EXPECT_EQ(Lines(*client->Clients), "c1|C2");
    EXPECT_TRUE(client->UserTemplate);
    EXPECT_FALSE(client->IgnoreUserCommission);
    // Boards keep the order of the line, while the client list above is sorted without regard to
    // case.
    EXPECT_EQ(Lines(client->Lists().TransferBoard), "B|A");
    EXPECT_DOUBLE_EQ(client->OrderMaxValue, 1000);
    EXPECT_EQ(client->OrderMaxValueCurrency, "USD");
    EXPECT_TRUE(client->HasIncludeClientsWithLeverage);
    EXPECT_TRUE(client->CommissionWriteOffCurrency.AllowPositionClosing);
    // The reports do not follow the file, where the TradeCommission line stands first. They give
    // the key in capitals and the value as typed.
    EXPECT_EQ(Reports(),
              LineReport("cl123", "IGNOREUSERCOMMISSION=yes") + " | " + LineReport("cl123", "TRADECOMMISSION=abc"));
}

// The class is the start of some keys and the end of others, and both forms have to be written
// back as they were read.
TEST_F(ClientSectionsTest, SecuritiesByClassAndClassValueLines)
{
    TDEClient* client = Read({"TQBR_SECURITY=SBER", "TQBR_RESTSECURITY=GAZP", "XXXX_TRDACC=A1", "TQTF_RESTRICTOPEN=X",
                              "MinOrderQuantity_TQBR=", "OrderMinValue_TQBR=5,ABC", "OrderMinValue_ZZZZ=1",
                              "TQBR_FuturesComission=0.5"});
    ASSERT_NE(client, nullptr);
    ASSERT_EQ(client->Security.size(), 1u);
    EXPECT_EQ(client->Security[0]->classCode, "TQBR");
    EXPECT_EQ(client->Security[0]->list, "SBER");
    ASSERT_EQ(client->RestSecurity.size(), 1u);
    EXPECT_EQ(client->RestSecurity[0]->list, "GAZP");
    // Trading accounts and restricted opening keep their classes unchecked.
    ASSERT_EQ(client->TrdAcc.size(), 1u);
    EXPECT_EQ(client->TrdAcc[0]->classCode, "XXXX");
    ASSERT_EQ(client->MinOrderQuantity.size(), 1u);
    // A key with nothing after the sign still makes an item, with -1 for its value.
    EXPECT_DOUBLE_EQ(client->MinOrderQuantity[0]->value, -1);
    // Two lines were given, but the one for the unknown class ZZZZ is dropped with a report and
    // only TQBR stays.
    ASSERT_EQ(client->OrderMinValue.size(), 1u);
    EXPECT_DOUBLE_EQ(client->OrderMinValue[0]->value, 5);
    EXPECT_EQ(client->OrderMinValue[0]->code, "ABC");
    ASSERT_EQ(client->FuturesComission.size(), 1u);
    EXPECT_EQ(Reports(), ClassReport("ZZZZ=1", "ZZZZ"));

    // The prefix comes before the section's flags and the suffix comes last; one of the two is
    // empty. The empty quantity goes out as an empty value and not as -1, and "5,ABC" is written
    // with a space after the comma.
    TMemIniFileEx out("");
    WriteClassValueLines(client->MinOrderQuantity, "cl1", "MinOrderQuantity_", true, false, out, "");
    WriteClassValueLines(client->OrderMinValue, "cl1", "OrderMinValue_", false, true, out, "");
    WriteClassValueLines(client->FuturesComission, "cl1", "", false, false, out, "_FuturesComission");
    TStringList lines;
    out.ReadSectionValues("cl1", lines);
    EXPECT_EQ(Lines(lines), "MinOrderQuantity_TQBR=|OrderMinValue_TQBR=5, ABC|TQBR_FuturesComission=0.5");
}

// The families of keys reach their own readers.
TEST_F(ClientSectionsTest, KeyFamiliesGoToTheirReaders)
{
    // One line or more from each family goes in. The counts below show that a line lands in its
    // own list and no other, for instance that CreditPriceLimit_TQBR does not add to the plain
    // price limits.
    TDEClient* client =
        Read({"TQBR_FIXED=5", "PriceLimit_TQBR=10", "Soft_PriceLimit_TQTF=20", "SecPriceLimit_SBER=1",
              "CreditPriceLimit_TQBR=2", "Currency_RUB,EUR=90", "AddMultiCurrency_C1=A,B",
              "CommissionWriteOffCurrency_X=USD", "RepoPerDayCommission_Classes_TQBR_RateType_REPOFIXED=0,1.5",
              "AllowedPartnersAndSettleCodes_TQBR=P1", "Soft_ProhibitedPartnersAndSettleCodes_TQBR=P2"});
    ASSERT_NE(client, nullptr);
    ASSERT_EQ(client->ClassCommissions.size(), 1u);
    EXPECT_EQ(client->ClassCommissions[0]->classCode, "TQBR");
    // Index 0 holds the plain limits and index 1 those whose key starts with Soft_; the prohibited
    // partners further down are split the same way.
    ASSERT_EQ(client->GetPriceLimit(0)->size(), 1u);
    EXPECT_EQ(client->GetPriceLimit(0)->at(0).code, "TQBR");
    ASSERT_EQ(client->GetPriceLimit(1)->size(), 1u);
    EXPECT_EQ(client->GetSecPriceLimit(0)->size(), 1u);
    EXPECT_EQ(client->PriceLimits().CreditPriceLimit.size(), 1u);
    EXPECT_EQ(client->Currencies.size(), 1u);
    EXPECT_EQ(client->AddMultiCurrency.size(), 1u);
    EXPECT_EQ(client->CommissionWriteOffCurrency.items.size(), 1u);
    EXPECT_EQ(client->DealLists().RepoPerDayCommission.size(), 1u);
    EXPECT_EQ(client->DealLists().AllowedPartnersAndSettleCodes_.size(), 1u);
    EXPECT_EQ(client->GetProhibitedPartnersAndSettleCodes_(1)->size(), 1u);
    EXPECT_TRUE(client->GetProhibitedPartnersAndSettleCodes_(0)->empty());
    // Every line was accepted, so a family whose reader was not reached shows up as a wrong count
    // and not as a report.
    EXPECT_EQ(Reports(), "");
}

// Each form of a write-off line, in any case and among other lines, is
// read into the client's write-off items; a section with none has none.
TEST_F(ClientSectionsTest, WriteOffLinesInEachFormAreRead)
{
    struct Case
    {
        const char* line;
        const char* code; // nullptr: no item
        int kind;
    };
    // The prefix alone decides the kind: 0, 1 or 2. The last two cases have the same names without
    // an underscore and a code, so they are ordinary commission keys and make no item.
    for (const Case& c : {Case{"commissionwriteoffcurrency_TQBR=USD", "TQBR", 0},
                          Case{"TSCOMMISSION_SUR = EUR", "SUR", 1}, Case{"BrokerCommission_X=USD,EUR", "X", 2},
                          Case{"BrokerCommission=0.1", nullptr, 0}, Case{"TSCommission=1", nullptr, 0}})
    {
        TStringList file;
        for (const char* line : {"[cl7]", "CommissionType=1", c.line, "TQBR_SECURITY=SBER"})
        {
            file.Add(line);
        }
        // The file and the index are made anew in each round, so no item of an earlier case can be
        // counted.
        TMemIniFileEx text("");
        text.ParseLines(file);
        TFastDEClientGeneral clients(64);
        ReadClientGeneralSection(clients, "7", "cl7", false, text);
        const TDEClient* client = clients.FindByCode("7");
        ASSERT_NE(client, nullptr) << c.line;
        const auto& items = client->CommissionWriteOffCurrency.items;
        if (!c.code)
        {
            EXPECT_TRUE(items.empty()) << c.line;
            // There is no first item to look at in these cases.
            continue;
        }
        ASSERT_EQ(items.size(), 1u) << c.line;
        EXPECT_EQ(items[0]->code, c.code) << c.line;
        EXPECT_EQ(items[0]->kind, c.kind) << c.line;
    }
    EXPECT_EQ(Reports(), "");
}

// Unlike a bad TradeCommission, which stays at -1, this value ends at 0. The currency is cleared
// with it although USD could be read, so no currency is left without its amount.
TEST_F(ClientSectionsTest, ABadMaximumOrderValueIsReportedAndCleared)
{
    TDEClient* client = Read({"OrderMaxValue=x,USD"});
    EXPECT_DOUBLE_EQ(client->OrderMaxValue, 0);
    EXPECT_EQ(client->OrderMaxValueCurrency, "");
    EXPECT_EQ(Reports(), LineReport("cl123", "OrderMaxValue=x,USD"));
}

// Parsing a heading alone gives no record at all, not an empty one.
TEST_F(ClientSectionsTest, ASectionWithoutLinesMakesNoEntry)
{
    EXPECT_EQ(Read({}), nullptr);
}

// Each amount is set to a different number, so the output shows which ones a type writes: type 7
// takes only 3 and 2, type 6 only 4.
TEST_F(ClientSectionsTest, CommissionKeysByType)
{
    struct Case
    {
        int type;
        bool scale;
        const char* written;
    };
    // The type is left out where it is the default, 1 for a plain section and 2 for a scale one.
    // Type 1 in a scale section is therefore written, or it would be read back as 2.
    for (const Case& c :
         {Case{8, false, "BrokerCommission=1|CommissionType=8|MinValueDay=5"}, Case{1, false, "BrokerCommission=1"},
          Case{2, true, "CommissionScaleJump=0|TPName=P"}, Case{1, true, "BrokerCommission=1|CommissionType=1"},
          Case{7, false, "1SecCommission=3|CommissionType=7|TradeCommission=2"},
          Case{6, false, "CommissionType=6|TradeLotCommission=4"}})
    {
        TDEClient client;
        client.CommissionType = c.type;
        client.BrokerCommission = 1;
        client.TradeCommission = 2;
        client.OneSecCommission = 3;
        client.TradeLotCommission = 4;
        client.MinValueDay = 5;
        client.TPName = "P";
        // Zero is a real setting here and is written, as the case of type 2 shows.
        client.CommissionScaleJump = 0;
        TMemIniFileEx out("");
        WriteClientCommission(client, "clC", c.scale, out);
        TStringList lines;
        out.ReadSectionValues("clC", lines);
        EXPECT_EQ(Lines(lines), c.written) << c.type;
    }
}

// The values come out ordered by code and not by line, so the long code, cut to 12 characters,
// stands first.
TEST_F(ClientSectionsTest, ClientValuesByCode)
{
    auto file = IniOf({"[ClientLag]", "C2=2", "C1=x", "C3=y", "ABCDEFGHIJKLMNOP=0.5"});
    TOwnedList<TClientValue> list;
    ReadClientValueSection(list, "ClientLag", *file);
    ASSERT_EQ(RecordCount(list), 4);
    EXPECT_EQ(list[0]->code, "ABCDEFGHIJKL");
    EXPECT_EQ(list[1]->code, "C1");
    EXPECT_DOUBLE_EQ(list[1]->value, 1);
    EXPECT_DOUBLE_EQ(list[3]->value, 1);
    // Both x and y are replaced by 1, but only the first bad line is reported.
    EXPECT_EQ(Reports(), LineReport("ClientLag", "C1=x"));
}

// Most clients set no price limit: a record makes its own only for a line
// that fills one, and what it read is written back.
TEST_F(ClientSectionsTest, ARecordMakesItsPriceLimitsOnlyForALineThatFillsOne)
{
    struct Case
    {
        const char* line;
        bool made;
        const char* written;
    };
    // Writing adds the MIDDLE lines for both the class and the security limits of a group, even
    // when only one of them has a limit. A MIDDLE line alone makes the limits but writes nothing,
    // as there is no limit for it to apply to.
    const Case cases[] = {
        {"TQBR_SECURITY=SBER, GAZP", false, ""},
        {"PriceLimit_TQBR=10", true, "PriceLimit_MIDDLE=WAPRICE|PriceLimit_TQBR=10|SecPriceLimit_MIDDLE=WAPRICE"},
        {"Soft_SecPriceLimit_SBER=1", true,
         "Soft_PriceLimit_MIDDLE=WAPRICE|Soft_SecPriceLimit_MIDDLE=WAPRICE|Soft_SecPriceLimit_SBER=1"},
        {"CreditSecPriceLimit_SBER=2", true,
         "CreditPriceLimit_MIDDLE=WAPRICE|CreditSecPriceLimit_MIDDLE=WAPRICE|CreditSecPriceLimit_SBER=2"},
        {"PriceLimit_MIDDLE=LAST", true, ""},
    };
    for (const Case& c : cases)
    {
        // Without this the record of the case before would be found again, with its limits already
        // made.
        index.Clear();
        TDEClient* client = Read({"CommissionType=1", c.line});
        ASSERT_NE(client, nullptr) << c.line;
        EXPECT_EQ(client->PriceLimitsMade(), c.made) << c.line;
        TMemIniFileEx out("");
        writer::WriteClientPriceLimits(out, "cl123", *client, false);
        EXPECT_EQ(SectionText(out, "cl123"), c.written) << c.line;
    }
    // What one record read into its own limits no other record reads.
    const TDEClient fresh;
    // The cases above have filled limits in other records. A fresh record reads empty ones, so a
    // filled line must never have written into what records without limits read.
    EXPECT_FALSE(fresh.PriceLimitsMade());
    EXPECT_TRUE(fresh.PriceLimits().PriceLimit.At(0)->empty());
    EXPECT_TRUE(fresh.PriceLimits().CreditSecPriceLimit.empty());
    EXPECT_EQ(fresh.GetPriceLimit_MIDDLE(0, -1), 0);
}

// The same for the lists of boards and classes: only a key that fills one
// makes the record's own, and a record without reads empty lists kept by
// their rules.
TEST_F(ClientSectionsTest, ARecordMakesItsListsOnlyForAKeyThatFillsOne)
{
    struct Case
    {
        const char* line;
        bool made;
        // A pointer to a member, so each case names the one list its line should fill.
        vcl::TStringList TClientLists::*list;
        const char* read;
    };
    // The same value "B, A" stays B|A in TransferBoard and becomes A|B in
    // ClassesWithoutTSCommission, which is kept sorted.
    const Case cases[] = {
        {"BrokerCommission=0.1", false, &TClientLists::TransferBoard, ""},
        {"TransferBoard=B, A", true, &TClientLists::TransferBoard, "B|A"},
        {"ClassesWithoutTSCommission=B, A", true, &TClientLists::ClassesWithoutTSCommission, "A|B"},
        {"ProhibitStopOrders_TQBR=1", true, &TClientLists::ProhibitStopOrders, "TQBR"},
        {"CurrBoards=TQBR", true, &TClientLists::CurrBoards, "TQBR"},
    };
    for (const Case& c : cases)
    {
        index.Clear();
        TDEClient* client = Read({"CommissionType=1", c.line});
        ASSERT_NE(client, nullptr) << c.line;
        EXPECT_EQ(client->ListsMade(), c.made) << c.line;
        // The groups are made apart from each other: filling a list must not make the price limits
        // as well.
        EXPECT_FALSE(client->PriceLimitsMade()) << c.line;
        EXPECT_EQ(Lines(client->Lists().*c.list), c.read) << c.line;
    }
    const TDEClient fresh;
    EXPECT_FALSE(fresh.ListsMade());
    EXPECT_EQ(fresh.Lists().TransferBoard.Count(), 0);
    // Even the empty lists read without a record's own ones must carry the right sorting, or code
    // that looks at Sorted would get another answer before and after the first key.
    EXPECT_TRUE(fresh.Lists().ProhibitStopOrders.Sorted());
    EXPECT_FALSE(fresh.Lists().TransferBoard.Sorted());
}

// And for the partners and settle codes and the repo commissions.
TEST_F(ClientSectionsTest, ARecordMakesItsDealListsOnlyForALineThatFillsOne)
{
    struct Case
    {
        const char* line;
        bool made;
    };
    // The last line ends in a comma with nothing after it and still makes a row.
    const Case cases[] = {
        {"BrokerCommission=0.1", false},
        {"AllowedPartnersAndSettleCodes_TQBR=P1", true},
        {"Soft_ProhibitedPartnersAndSettleCodes_TQBR=P2", true},
        {"RepoPerDayCommission_Classes_TQBR_RateType_REPOFIXED=0,1.5", true},
        {"RepoScale_Classes_TQBR_RepoTerm_30_RateType_REPOTRADE=1,", true},
    };
    for (const Case& c : cases)
    {
        index.Clear();
        const TDEClient* client = Read({"CommissionType=1", c.line});
        ASSERT_NE(client, nullptr) << c.line;
        EXPECT_EQ(client->DealListsMade(), c.made) << c.line;
        const TClientDealLists& lists = client->DealLists();
        // The sum over all five lists must be 1, so a line that fills two of them fails as surely
        // as one that fills none.
        const std::size_t rows = lists.AllowedPartnersAndSettleCodes_.size() +
                                 client->GetProhibitedPartnersAndSettleCodes_(0)->size() +
                                 client->GetProhibitedPartnersAndSettleCodes_(1)->size() +
                                 lists.RepoPerDayCommission.size() + lists.RepoScale.size();
        EXPECT_EQ(rows, c.made ? 1u : 0u) << c.line;
        // Only 0 and 1 name a list here; 2 gives null, so a caller must check an index it has not
        // bounded itself.
        EXPECT_EQ(client->GetProhibitedPartnersAndSettleCodes_(2), nullptr);
    }
}

} // namespace
} // namespace scrivel::testing
