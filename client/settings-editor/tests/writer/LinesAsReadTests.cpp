// A save gives back what the person did not change as the file had it, and
// what the person changed as the writer writes it.
#include <set>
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
// back, each on a key of its own. Firm-wide, soft and template lines of
// each family.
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
         "SettlementCurrency_ USD_ClassList_EQBR, TQBR_Side_B=60|SettlementCurrency_USD_ClassList_EQBR, "
         "TQBR_Side_B=1000"},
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
         "RestrictREPOWithCPBasedOnTerm_CP_ CP2_SettlementCurrency_SUR_FaceValueCurrency_SUR_ClassList_EQBR, TQBR=7|"
         "RestrictREPOWithCPBasedOnTerm_CP_CP2_SettlementCurrency_SUR_FaceValueCurrency_SUR_ClassList_EQBR, TQBR=30"},
        {"a template's settle dates",
         "[clT1_Restriction_Template]\nClients=C1\n"
         "MaxSettleDateByAssetType_ClassList_TQBR,CETS_AssetType_SWAP_Side_B=20\n"
         "MaxSettleDateByAssetType_ClassList_ CETS,TQBR_AssetType_SWAP_Side_B=10\n",
         "clT1_Restriction_Template",
         "Clients=C1|MaxSettleDateByAssetType_ClassList_ CETS,TQBR_AssetType_SWAP_Side_B=10|"
         "MaxSettleDateByAssetType_ClassList_TQBR,CETS_AssetType_SWAP_Side_B=20",
         [](TOptDealer& d) { d.RestrictionTemplates[0]->MaxSettleDateByAssetType_.pop_back(); },
         "Clients=C1|MaxSettleDateByAssetType_ClassList_CETS,TQBR_AssetType_SWAP_Side_B=10"},
        {"two entries of one section, one of them changed",
         "[MaxSettleDateByAssetType]\nClassList_TQBR, CETS_AssetType_SWAP=20\nClassList_TQBR,CETS_AssetType_SWAP=25\n"
         "ClassList_TQBR, EQBR_AssetType_SWAP=10\n",
         "MaxSettleDateByAssetType",
         "ClassList_TQBR, CETS_AssetType_SWAP=20|ClassList_TQBR, EQBR_AssetType_SWAP=10|"
         "ClassList_TQBR,CETS_AssetType_SWAP=25",
         [](TOptDealer& d) { d.MaxSettleDateByAssetType[0]->days = 30; },
         "ClassList_ CETS,TQBR_AssetType_SWAP=30|ClassList_CETS,TQBR_AssetType_SWAP=25|"
         "ClassList_TQBR, EQBR_AssetType_SWAP=10"},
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

// The length of a storage's list, its first entry changed when asked.
template <class T>
std::size_t FirstChanged(TOwnedList<T>& list, bool change, void (*edit)(T&))
{
    if (change)
        edit(*list[0]);
    return list.size();
}

void AddInstrument(TProhibitedCPAndSettlementCurrency& entry)
{
    entry.values.Add("LKOH");
}

void LongerTerm(TRestrictREPOOperationsBasedOnTerm& entry)
{
    entry.term = 99;
}

void OtherValue(TRestrictMaxValueForSettlementCurrency& entry)
{
    entry.value = "777";
}

void LaterDate(TMaxSettleDateByAssetType& entry)
{
    entry.days = 99;
}

// A storage holding two entries of one written key (a blank before a code
// kept them apart in the file, the order of the classes or the case of a
// letter), one of them changed: the save writes every entry of the storage
// on a key of its own as the dealer library tells keys apart (Latin
// letters in either case alike), so that the library holds each, and the
// saved file reads back to every entry, the changed one as changed. One
// storage of each family, firm-wide, soft and a template's.
TEST_F(LinesAsReadTest, AChangedStorageWritesEachEntryOfOneWrittenKeyOnAKeyOfItsOwn)
{
    using TList = std::size_t (*)(TOptDealer&, bool change);
    const struct
    {
        const char* name;
        const char* text;
        const char* section;
        // The storage's length, its first entry changed when asked.
        TList list;
        // A part of the changed entry's line.
        const char* changed;
    } cases[] = {
        {"firm-wide prohibited counterparties, one of them in small letters",
         "[ProhibitedCPAndSettlementCurrency]\nCP_CP1_SettlementCurrency_USD_ClassList_TQBR=SBER\n"
         "CP_ cp1_SettlementCurrency_USD_ClassList_TQBR=GAZP\n",
         "ProhibitedCPAndSettlementCurrency",
         [](TOptDealer& d, bool change)
         { return FirstChanged(*d.ProhibitedCPAndSettlementCurrency.Ref(0, nullptr), change, AddInstrument); },
         "LKOH"},
        {"a template's soft prohibited counterparties",
         "[GENERAL]\nCheckSoftRestrictions=1\n[clT1_Restriction_Template]\nClients=C1\n"
         "Soft_ProhibitedCPAndSettlementCurrency_CP_CP2_SettlementCurrency_EUR_ClassList_TQBR=SBER\n"
         "Soft_ProhibitedCPAndSettlementCurrency_CP_CP2_SettlementCurrency_EUR_ClassList_ TQBR=GAZP\n",
         "clT1_Restriction_Template",
         [](TOptDealer& d, bool change)
         {
             return FirstChanged(*d.RestrictionTemplates[0]->ProhibitedCPAndSettlementCurrency_.Ref(1, nullptr), change,
                                 AddInstrument);
         },
         "LKOH"},
        {"soft REPO terms",
         "[GENERAL]\nCheckSoftRestrictions=1\n[Soft_RestrictREPOWithCPBasedOnTerm]\n"
         "CP_CP1_SettlementCurrency_SUR_FaceValueCurrency_SUR_ClassList_TQBR=30\n"
         "CP_CP1_SettlementCurrency_SUR_FaceValueCurrency_SUR_ClassList_ TQBR=14\n",
         "Soft_RestrictREPOWithCPBasedOnTerm",
         [](TOptDealer& d, bool change)
         { return FirstChanged(*d.RestrictREPOWithCPBasedOnTerm.Ref(1, nullptr), change, LongerTerm); },
         "=99"},
        {"a template's maximum values by settlement currency",
         "[clT1_Restriction_Template]\nClients=C1\n"
         "RestrictMaxValueForSettlementCurrency_SettlementCurrency_EUR_ClassList_TQBR,EQBR_Side_B=1000\n"
         "RestrictMaxValueForSettlementCurrency_SettlementCurrency_EUR_ClassList_EQBR,TQBR_Side_B=50\n",
         "clT1_Restriction_Template",
         [](TOptDealer& d, bool change)
         {
             return FirstChanged(*d.RestrictionTemplates[0]->RestrictMaxValueForSettlementCurrency_.Ref(0, nullptr),
                                 change, OtherValue);
         },
         "=777"},
        {"firm-wide settle dates",
         "[MaxSettleDateByAssetType]\nClassList_TQBR,CETS_AssetType_SWAP=20\nClassList_CETS,TQBR_AssetType_SWAP=10\n",
         "MaxSettleDateByAssetType",
         [](TOptDealer& d, bool change) { return FirstChanged(d.MaxSettleDateByAssetType, change, LaterDate); }, "=99"},
        {"a template's settle dates",
         "[clT1_Restriction_Template]\nClients=C1\n"
         "MaxSettleDateByAssetType_ClassList_TQBR,CETS_AssetType_SWAP_Side_B=20\n"
         "MaxSettleDateByAssetType_ClassList_ CETS,TQBR_AssetType_SWAP_Side_B=10\n",
         "clT1_Restriction_Template",
         [](TOptDealer& d, bool change)
         { return FirstChanged(d.RestrictionTemplates[0]->MaxSettleDateByAssetType_, change, LaterDate); },
         "=99"},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.name);
        const auto dealer = Open(c.text);
        const std::size_t entries = c.list(*dealer, false);
        ASSERT_EQ(entries, 2u);
        c.list(*dealer, true);
        const std::string saved = Saved(*dealer);
        TMemIniFileEx file("");
        file.ParseText(saved);
        TStringList lines;
        file.ReadSectionValues(c.section, lines);
        std::set<std::string> keys;
        for (int i = 0; i < lines.Count(); ++i)
            keys.insert(UpperCase(lines.Strings(i).substr(0, lines.Strings(i).find('='))));
        EXPECT_EQ(keys.size(), static_cast<std::size_t>(lines.Count())) << saved;
        EXPECT_NE(saved.find(c.changed), std::string::npos) << saved;
        const auto again = Open(saved);
        EXPECT_EQ(c.list(*again, false), entries) << saved;
    }
}

} // namespace
} // namespace scrivel::testing
