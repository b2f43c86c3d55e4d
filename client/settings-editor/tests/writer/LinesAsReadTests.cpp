// A save gives back what the person did not change as the file had it, and
// what the person changed as the writer writes it.
#include <string>

#include "RoundTripFixture.h"
#include "writer/LinesAsRead.h"

using namespace vcl;

namespace scrivel::testing
{
namespace
{

class LinesAsReadTest : public RoundTripTest
{
protected:
    // The text read as the editing window reads a library.
    std::unique_ptr<TOptDealer> Open(const std::string& text)
    {
        text_ = text;
        TMemIniFileEx file("");
        file.ParseText(text);
        auto dealer = std::make_unique<TOptDealer>();
        AnsiString limitKinds;
        static_cast<void>(ReadOptDealer(file, *dealer, limitKinds));
        return dealer;
    }
    static const TStrings& Classes()
    {
        static TStringList classes;
        if (classes.Count() == 0)
        {
            for (const char* code : {"TQBR", "TQTF", "SPBFUT"})
                classes.Add(code);
        }
        return classes;
    }
    // The saved file's section, its lines joined by "|".
    std::string Section(const TOptDealer& dealer, const std::string& name) const
    {
        TMemIniFileEx written("");
        WriteOptDealerOverFile(written, dealer, Classes(), text_);
        TStringList lines;
        written.ReadSectionValues(name, lines);
        return Lines(lines);
    }
    // The saved file's whole text.
    std::string Saved(const TOptDealer& dealer) const
    {
        TMemIniFileEx written("");
        WriteOptDealerOverFile(written, dealer, Classes(), text_);
        TStringList lines;
        written.BuildLines(lines);
        return lines.Text();
    }

private:
    std::string text_;
};

TEST_F(LinesAsReadTest, WhatThePersonLeftGoesBackAsTheFileHadIt)
{
    const auto dealer = Open("[GENERAL]\nLimitKinds=0\nMDPlusMinMarginCalcRate=0.255\nMultiCurrInstrClasses=tqtf\n"
                             "NoSuchKey=7\n[NoSuchSection]\nA=1\n[clR1_Restriction_Template]\nClients=C2 C1\n"
                             "Unknown=x\n");
    EXPECT_EQ(Section(*dealer, "GENERAL"),
              "LimitKinds=0|MDPlusMinMarginCalcRate=0.255|MultiCurrInstrClasses=tqtf|NoSuchKey=7");
    EXPECT_EQ(Section(*dealer, "NoSuchSection"), "A=1");
    EXPECT_EQ(Section(*dealer, "clR1_Restriction_Template"), "Clients=C2 C1|Unknown=x");
}

TEST_F(LinesAsReadTest, WhatThePersonChangedIsWrittenAsTheWriterWritesIt)
{
    const auto dealer = Open("[GENERAL]\nLimitKinds=10,2,1\nMDPlusMinMarginCalcRate=0.255\nNoSuchKey=7\n"
                             "[clR1_Restriction_Template]\nClients=C1\nUnknown=x\n");
    dealer->MDPlusMinMarginCalcRate = 0.75;
    dealer->LimitKinds = "0";
    dealer->RestrictionTemplates.clear();
    // The kinds set back to the default go, the rate is the writer's, the
    // key the editor does not know stays; the template's keys go with it.
    EXPECT_EQ(Section(*dealer, "GENERAL"), "MDPlusMinMarginCalcRate=0.75|NoSuchKey=7");
    EXPECT_EQ(Section(*dealer, "clR1_Restriction_Template"), "");
}

// A line with a NUL byte, told on opening, is written as the editor read
// it: the server refuses a library holding the byte.
TEST_F(LinesAsReadTest, ALineWithANulByteIsNotGivenBack)
{
    const auto dealer = Open(std::string("[GENERAL]\nCheckUser=1") + '\0' + "junk\nNoSuchKey=7\n");
    const std::string saved = Saved(*dealer);
    EXPECT_EQ(saved.find('\0'), std::string::npos);
    EXPECT_NE(saved.find("NoSuchKey=7"), std::string::npos) << saved;
    EXPECT_EQ(Section(*dealer, "GENERAL").find("junk"), std::string::npos);
}

// A header goes back as the file spelt it, with the lines the save gives
// the section: the dealer library lists a template only by the spelling of
// its header.
TEST_F(LinesAsReadTest, AHeaderKeepsTheFilesSpelling)
{
    const auto dealer = Open("[clT1_client_template]\nClients=C2, C3\n[clT2_Client_Template]\nClients=C4\n");
    const std::string saved = Saved(*dealer);
    EXPECT_NE(saved.find("[clT1_client_template]\r\nClients=C2, C3\r\n"), std::string::npos) << saved;
    EXPECT_NE(saved.find("[clT2_Client_Template]\r\nClients=C4\r\n"), std::string::npos) << saved;
    EXPECT_EQ(saved.find("[clT1_Client_Template]"), std::string::npos) << saved;
}

// The key a firm-wide section keeps stays when the writer has nothing else
// to write there; a section the writer adds of its own goes.
TEST_F(LinesAsReadTest, AFirmWideSectionKeepsWhatTheWriterLeavesOut)
{
    const auto dealer = Open("[GENERAL]\nCheckUser=1\nNoSuchKey=7\n");
    EXPECT_EQ(Section(*dealer, "GENERAL"), "CheckUser=1|NoSuchKey=7");
    dealer->CheckUser = false;
    EXPECT_EQ(Section(*dealer, "GENERAL"), "NoSuchKey=7");
    EXPECT_EQ(Section(*dealer, "AddZadolgBoards"), "");
}

// A library the editor wrote, saved unchanged, is the same text; saved
// twice after a change, the second save is the first.
TEST_F(LinesAsReadTest, ASaveOfASavedLibraryIsTheSameText)
{
    const std::string hand = "[GENERAL]\r\nLimitKinds=3, 0, x\r\nUnknownKey=1\r\nCheckUser=1\r\n\r\n"
                             "[clC1]\r\nCommissionType=3\r\nTradeCommission=2\r\n\r\n";
    auto dealer = Open(hand);
    dealer->CheckUser = false;
    const std::string first = Saved(*dealer);
    EXPECT_EQ(first.find("CheckUser"), std::string::npos) << first;
    EXPECT_NE(first.find("UnknownKey=1"), std::string::npos) << first;
    const auto again = Open(first);
    EXPECT_EQ(Saved(*again), first);
}

// Two lines whose keys the writer writes alike (classes in another order,
// a blank before a code) are two settings of the dealer library: a save
// that leaves them gives each back once, as the file had it, with no line
// of the writer's spelling beside them; once the person changed one of
// them, the writer's lines stand for them and neither of the file's comes
// back. Firm-wide, soft and template lines of each family.
TEST_F(LinesAsReadTest, LinesTheWriterWritesAlikeGoBackEachOnceAsRead)
{
    using TEdit = void (*)(TOptDealer&);
    const struct
    {
        const char* name;
        const char* text;
        const char* section;
        const char* unchanged;
        TEdit edit;
        const char* edited;
    } cases[] = {
        {"firm-wide maximum by settlement currency",
         "[RestrictMaxValueForSettlementCurrency]\nSettlementCurrency_USD_ClassList_TQBR,EQBR_Side_B=1000\n"
         "SettlementCurrency_USD_ClassList_EQBR,TQBR_Side_B=50\n",
         "RestrictMaxValueForSettlementCurrency",
         "SettlementCurrency_USD_ClassList_EQBR,TQBR_Side_B=50|SettlementCurrency_USD_ClassList_TQBR,EQBR_Side_B=1000",
         [](TOptDealer& d) { (*d.RestrictMaxValueForSettlementCurrency.Ref(0, nullptr))[0]->value = "60"; },
         "SettlementCurrency_USD_ClassList_EQBR, TQBR_Side_B=1000|SettlementCurrency_USD_ClassList_EQBR, "
         "TQBR_Side_B=60"},
        {"soft prohibited counterparties",
         "[GENERAL]\nCheckSoftRestrictions=1\n[Soft_ProhibitedCPAndSettlementCurrency]\n"
         "CP_CP1_SettlementCurrency_USD_ClassList_TQBR=SBER\nCP_CP1_SettlementCurrency_USD_ClassList_ TQBR=GAZP\n",
         "Soft_ProhibitedCPAndSettlementCurrency",
         "CP_CP1_SettlementCurrency_USD_ClassList_ TQBR=GAZP|CP_CP1_SettlementCurrency_USD_ClassList_TQBR=SBER",
         [](TOptDealer& d) { d.ProhibitedCPAndSettlementCurrency.Ref(1, nullptr)->pop_back(); },
         "CP_CP1_SettlementCurrency_USD_ClassList_TQBR=GAZP"},
        {"a template's REPO terms",
         "[clT1_Restriction_Template]\nClients=C1\n"
         "RestrictREPOWithCPBasedOnTerm_CP_CP2_SettlementCurrency_SUR_FaceValueCurrency_SUR_ClassList_TQBR,EQBR=30\n"
         "restrictrepowithcpbasedonterm_CP_CP2_SettlementCurrency_SUR_FaceValueCurrency_SUR_ClassList_EQBR,TQBR=14\n",
         "clT1_Restriction_Template",
         "Clients=C1|"
         "restrictrepowithcpbasedonterm_CP_CP2_SettlementCurrency_SUR_FaceValueCurrency_SUR_ClassList_EQBR,TQBR=14|"
         "RestrictREPOWithCPBasedOnTerm_CP_CP2_SettlementCurrency_SUR_FaceValueCurrency_SUR_ClassList_TQBR,EQBR=30",
         [](TOptDealer& d)
         { (*d.RestrictionTemplates[0]->RestrictREPOWithCPBasedOnTerm_.Ref(0, nullptr))[0]->term = 7; },
         "Clients=C1|"
         "RestrictREPOWithCPBasedOnTerm_CP_CP2_SettlementCurrency_SUR_FaceValueCurrency_SUR_ClassList_EQBR, TQBR=30|"
         "RestrictREPOWithCPBasedOnTerm_CP_CP2_SettlementCurrency_SUR_FaceValueCurrency_SUR_ClassList_EQBR, TQBR=7"},
        {"a template's settle dates",
         "[clT1_Restriction_Template]\nClients=C1\n"
         "MaxSettleDateByAssetType_ClassList_TQBR,CETS_AssetType_SWAP_Side_B=20\n"
         "MaxSettleDateByAssetType_ClassList_ CETS,TQBR_AssetType_SWAP_Side_B=10\n",
         "clT1_Restriction_Template",
         "Clients=C1|MaxSettleDateByAssetType_ClassList_ CETS,TQBR_AssetType_SWAP_Side_B=10|"
         "MaxSettleDateByAssetType_ClassList_TQBR,CETS_AssetType_SWAP_Side_B=20",
         [](TOptDealer& d) { d.RestrictionTemplates[0]->MaxSettleDateByAssetType_.pop_back(); },
         "Clients=C1|MaxSettleDateByAssetType_ClassList_CETS,TQBR_AssetType_SWAP_Side_B=10"},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.name);
        const auto dealer = Open(c.text);
        EXPECT_EQ(Section(*dealer, c.section), c.unchanged);
        c.edit(*dealer);
        EXPECT_EQ(Section(*dealer, c.section), c.edited);
    }
}

} // namespace
} // namespace scrivel::testing
