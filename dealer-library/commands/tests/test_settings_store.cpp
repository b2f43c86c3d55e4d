// The module's store of a library text (the text a settings editor hands
// the server): what it stores is read by the module as the text it was
// handed was read. The reading compared is the whole of it: the module's
// answers (every getter and engine query over every client, template and
// class the text names, and the commission record of each client on each
// class) for the sections of its own settings, which the store writes in
// its own form; every key and value of every other section, which the
// store keeps as read; and where a case names one, the answer of a hub
// call or engine query the store once changed.
#include "EngineQueryInvoker.h"
#include "FirmManager.h"
#include "LibraryQuestions.h"
#include "LibraryReading.h"
#include "TIniParser.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

namespace
{
namespace fs = std::filesystem;

const char kFirm[] = "STORED";
const fs::path kCaseTables = fs::path(HUB_FIXTURES_DIR).parent_path();

// The differences between the reading of the text handed over and that of
// what was stored: the module's answers, and the sections kept as read.
std::vector<std::string> ReadingDiffering(const std::string& handed, const std::string& stored)
{
    const LibraryQuestions::Names names = LibraryQuestions::NamesOf(handed);
    const std::vector<LibraryQuestions::Question> questions = LibraryQuestions::QuestionsOf(handed, kCaseTables);
    std::vector<std::vector<std::string>> answers;
    for (const std::string* text : {&handed, &stored})
    {
        EXPECT_EQ(MDL_LoadSettingsForFirmFromText(kFirm, *text), MDL_OK);
        answers.push_back(LibraryQuestions::Answers(kFirm, questions, names));
        EXPECT_EQ(MDL_FinishWorkWithFirm(kFirm), MDL_OK);
    }
    std::vector<std::string> found = LibraryQuestions::Differences(answers[0], answers[1], questions, names);
    for (const std::string& difference : LibraryReading::KeptDifferences(handed, stored))
        found.push_back("a section kept as read: " + difference);
    return found;
}

std::string Stored(std::string text)
{
    EXPECT_EQ(MDL_NormaliseSettingsText(text), MDL_OK);
    return text;
}

// The answer of a hub call or an engine query, asked of the text loaded as
// a firm's library: the call's name and its arguments, split at blanks.
std::string Answer(const std::string& text, const std::string& question)
{
    std::vector<std::string> args;
    std::string word;
    for (const char c : question + " ")
    {
        if (c != ' ')
            word += c;
        else if (!word.empty())
            args.push_back(std::exchange(word, std::string()));
    }
    const std::string call = args.front();
    args.erase(args.begin());
    EXPECT_EQ(MDL_LoadSettingsForFirmFromText(kFirm, text), MDL_OK);
    int32_t code = 0;
    std::string out;
    if (DL::IsEngineQuery(call))
    {
        DL::InvokeEngineQuery(call, kFirm, args, out);
    }
    else
    {
        std::vector<void*> handed;
        EXPECT_TRUE(DL::InvokeHubCall(call, kFirm, args, code, out, &handed)) << call;
        for (void* block : handed)
        {
            void* holder = block;
            MDL_FreeMemory(kFirm, &holder);
        }
    }
    EXPECT_EQ(MDL_FinishWorkWithFirm(kFirm), MDL_OK);
    return std::to_string(code) + " " + out;
}

struct Case
{
    const char* name;
    std::string text;
    // A question whose answer the store once changed, or "" for none.
    std::string question;
};

// Each kind of line that the store once wrote otherwise than the module
// read it, by what it did.
const Case kCases[] = {
    // A section the library holds apart was written from the library's
    // own records, not as read.
    {"a firm's client codes moved to a section of the firm", "[ChangeFutClientCodes]\nFirm=F1\nC1=A1\n",
     "GetListOfFirmsGlobalChangeFutClientCodes"},
    {"a firm key in capitals lost with its firm", "[ChangeFutClientCodes]\nFIRM=F3\n",
     "GetListOfFirmsGlobalChangeFutClientCodes"},
    {"other client codes lost", "[ChangeClientCodes]\nC1=C2,A2\n", ""},
    {"volume commissions without rates lost", "[VolumeBasedCommission_X]\nClasses=<ALL>\n", ""},
    {"a client given the use of its volume commissions",
     "[clC1_VolumeBasedCommission_CETS]\nClasses=CETS\n0_SIDE_B_TYPE_FIXED=0.4,0\n", ""},
    {"a board list of a tariff plan rewritten", "[CommissionScaleBoards_TP1]\nTQBR,TQTF=\n", ""},
    {"qualified clients' values rewritten", "[ClientCval]\nC1=1\n", ""},
    {"a second ClientCval section merged into the first", "[ClientCval]\nC1=1\n[X]\nK=1\n[ClientCval]\nC2=1\n",
     "GetClientCvalListFromGlobal"},
    {"non-competitive bid shares regrouped",
     "[NonCompBidShareRestriction]\nTQBR,SBER,GAZP=50\nTQBR,LKOH=50\nEQBR,<ALL>=20\nTQBR=30.50\n", ""},
    {"a threshold of its own section taken from General",
     "[General]\nThresMarginCoeff=50\n[ThresMarginCoeff]\nThresMarginCoeff=70\n", ""},
    // A section of no setting of the module goes out as read.
    {"sections of another program kept as read", "[General]\nCheckUser=1\n[Window]\nSize = 10, 20\nname=A;B\n[Empty]\n",
     ""},
    // A setting at its default, or one out of range, was left out.
    {"General left out with its one default", "[General]\nUseCommissionScale=0\n", "GetUsePGOFromGlobal"},
    {"a discount type out of range", "[General]\nUseDiscountsType=-5\n", "GetDiscountType TQBR C1"},
    {"defaults of General", "[General]\nUseCorrelation=1\nCalcNegDeal=0\n", ""},
    {"a default of its own section", "[AddZadolgBoards]\nUseTotalBalance=0\n", ""},
    {"a flag at its default and one unread", "[ProhibitOrders]\nManagerCanClosePos=0\n[X]\nManagerCanClosePos=abc\n",
     ""},
    {"complex instruments the parse rejects", "[ComplexInstruments]\nnomarker=1\nBAD_CLASSES_=X\n", ""},
    {"restricted securities the parse rejects", "[RestrictSecurity]\nCLS6=\nCLS7_TIME_24:00,25:00=SEC1\n", ""},
    // A list was put in order, upper-cased, or cut to the items it took.
    {"a prefix list put in order", "[General]\nAllowedISINPrefix=US*, RU*\n", ""},
    {"a client list put in order", "[IgnoreChecks]\nClients=C2,C1\n", ""},
    {"a board tag put in order", "[BoardTag]\nGLOB=TQBR,EQBR\n", ""},
    {"a currency's classes upper-cased and put in order", "[CommissionCurrency]\nusd=tqbr, eqbr\n", ""},
    {"categories upper-cased", "[ComplexFIApprovedClients]\nC1=cat1,Cat2\n", ""},
    {"a debt board list put in order", "[AddZadolgBoards]\nZ1=B2 ,B1\n", ""},
    {"accounts cut to those read", "[GlobalProhibedTrdAcc]\nGlobalProhibedTrdAcc=A1, ,B 2,ACCOUNT123456\n", ""},
    {"clients cut to those read", "[ProhibitOrders]\nClients=C1, C2,ABCDEFGHIJKLM\n", ""},
    {"a sub-broker left out of its own list", "[SubBrokers]\nSB2=C3,SB1\nSB3=SB3,C4\n", ""},
    {"limit kinds' classes renamed and upper-cased", "[ClassToLimitKind]\n01=tqbr,EQBR\n", ""},
    // A value the parse rejects was written empty or as its default.
    {"list sections' unread lines emptied", "[BrokerQuoteBoard]\n1=-5\nZZ=q\n[TransferBoard]\nZZ=q\n", ""},
    {"an unread share written as 0", "[NonCompBidShareRestriction]\nZZ=q\n", ""},
    {"option restrictions written anew",
     "[RestrictOptionOrders]\nBA=5\nBR=5.3,0.1234567,x,7\nSI=5.3.2025,1.5,10,30\nRI=,2.5\n",
     "GetAllRestrictionsGlobalRestrictOptionOrders"},
    {"flags of sub-brokers and collateral emptied",
     "[SubBrokerYesGlobals]\nSB2=1\n[RestrictSecuritiesPropotionInCollateral]\nSBER=1\n", ""},
    // A number, a time or a class list in a key was written anew.
    {"a limit written anew",
     "[RestrictMaxValueForSettlementCurrency]\nSettlementCurrency_USD_ClassList_TQBR_Side_<ALL>=0\n"
     "SettlementCurrency_USD_ClassList_TQBR_Side_B=1000.50\n",
     ""},
    {"a term written anew",
     "[RestrictREPOWithCPBasedOnTerm]\nCP_CP1_SettlementCurrency_SUR_FaceValueCurrency_SUR_ClassList_EQRP=030\n", ""},
    {"a class list of a key put in order",
     "[ProhibitedCPAndSettlementCurrency]\ncp_CP1_settlementcurrency_USD_classlist_TQBR,EQBR=SBER,GAZP\n", ""},
    {"a time of a key written anew", "[RestrictSecurity]\nCLS1_TIME_9:5,18:30=SEC1\n", ""},
    // Two settings that a key of each sets apart were written under one
    // key, and the store kept one of them.
    {"a prohibition whose classes a blank sets apart",
     "[ProhibitedCPAndSettlementCurrency]\nCP_CP1_SettlementCurrency_USD_ClassList_TQBR=SBER\n"
     "CP_CP1_SettlementCurrency_USD_ClassList_ TQBR=GAZP\n",
     "CheckProhibitedCPAndSettlementCurrencySettings C9 TQBR GAZP USD CP1 0"},
    {"a prohibition whose classes their order sets apart",
     "[ProhibitedCPAndSettlementCurrency]\nCP_CP1_SettlementCurrency_USD_ClassList_TQBR,EQBR=SBER\n"
     "CP_CP1_SettlementCurrency_USD_ClassList_EQBR,TQBR=GAZP\n",
     "CheckProhibitedCPAndSettlementCurrencySettings C9 TQBR GAZP USD CP1 0"},
    {"a term whose counterparty a blank sets apart",
     "[RestrictREPOWithCPBasedOnTerm]\nCP_CP1_SettlementCurrency_SUR_FaceValueCurrency_SUR_ClassList_EQRP=30\n"
     "CP_ CP1_SettlementCurrency_SUR_FaceValueCurrency_SUR_ClassList_EQRP=7\n",
     "GetRestrictREPOWithCPBasedOnTermFromGlobal 0"},
    {"a maximum value whose currency a blank sets apart",
     "[RestrictMaxValueForSettlementCurrency]\nSettlementCurrency_USD_ClassList_TQBR_Side_B=1000\n"
     "SettlementCurrency_USD _ClassList_TQBR_Side_B=50\n",
     "GetRestrictMaxValueForSettlementCurrencyFromGlobal 0"},
    {"a template's term whose classes a blank sets apart",
     "[clT1_Restriction_Template]\nClients=C1\n"
     "RestrictREPOWithCPBasedOnTerm_CP_CP1_SettlementCurrency_SUR_FaceValueCurrency_SUR_ClassList_EQRP=30\n"
     "RestrictREPOWithCPBasedOnTerm_CP_CP1_SettlementCurrency_SUR_FaceValueCurrency_SUR_ClassList_ EQRP=7\n",
     "CheckRestrictREPOWithCPBasedOnTermSettings C1 EQRP SUR 8 SUR CP1 0 out"},
    {"a template's maximum value whose classes a blank sets apart",
     "[clT1_Restriction_Template]\nClients=C1\n"
     "RestrictMaxValueForSettlementCurrency_SettlementCurrency_USD_ClassList_TQBR_Side_B=1000\n"
     "RestrictMaxValueForSettlementCurrency_SettlementCurrency_USD_ClassList_ TQBR_Side_B=50\n",
     "CheckRestrictMaxValueForSettlementCurrencySettings C1 TQBR 500 B USD 0 out"},
    {"a template's prohibition whose classes a blank sets apart",
     "[clT1_Restriction_Template]\nClients=C1\n"
     "ProhibitedCPAndSettlementCurrency_CP_CP1_SettlementCurrency_USD_ClassList_TQBR=SBER\n"
     "ProhibitedCPAndSettlementCurrency_CP_CP1_SettlementCurrency_USD_ClassList_ TQBR=GAZP\n",
     "CheckProhibitedCPAndSettlementCurrencySettings C1 TQBR GAZP USD CP1 0"},
    {"a template's settle date whose classes a blank sets apart",
     "[clT1_Restriction_Template]\nClients=C1\n"
     "MaxSettleDateByAssetType_ClassList_CETS_AssetType_SWAP=20250101\n"
     "MaxSettleDateByAssetType_ClassList_ CETS_AssetType_SWAP=20250301\n",
     "GetMaxSettleDateByAssetTypeFromRestrictionTemplate T1"},
    {"a template's soft prohibition whose classes their order sets apart",
     "[clT1_Restriction_Template]\nClients=C1\n"
     "Soft_ProhibitedCPAndSettlementCurrency_CP_CP1_SettlementCurrency_USD_ClassList_TQBR,EQBR=SBER\n"
     "Soft_ProhibitedCPAndSettlementCurrency_CP_CP1_SettlementCurrency_USD_ClassList_EQBR,TQBR=GAZP\n",
     "CheckProhibitedCPAndSettlementCurrencySettings C1 TQBR SBER USD CP1 1"},
    {"a template's soft term whose counterparty a blank sets apart",
     "[clT1_Restriction_Template]\nClients=C1\n"
     "Soft_RestrictREPOWithCPBasedOnTerm_CP_CP1_SettlementCurrency_SUR_FaceValueCurrency_SUR_ClassList_EQRP=30\n"
     "Soft_RestrictREPOWithCPBasedOnTerm_CP_ CP1_SettlementCurrency_SUR_FaceValueCurrency_SUR_ClassList_EQRP=7\n",
     "CheckRestrictREPOWithCPBasedOnTermSettings C1 EQRP SUR 8 SUR CP1 1 out"},
    {"a template's soft maximum value whose currency a blank sets apart",
     "[clT1_Restriction_Template]\nClients=C1\n"
     "Soft_RestrictMaxValueForSettlementCurrency_SettlementCurrency_USD_ClassList_TQBR_Side_B=1000\n"
     "Soft_RestrictMaxValueForSettlementCurrency_SettlementCurrency_ USD_ClassList_TQBR_Side_B=50\n",
     "CheckRestrictMaxValueForSettlementCurrencySettings C1 TQBR 500 B USD 1 out"},
    // A template or a client section was written from its record.
    {"a client template given an empty client list", "[clT1_Client_Template]\nCommissionType=2\n", ""},
    {"a margin template given a client list and a coefficient list", "[clM1_Margin_Template]\nBaseDiscCoeff=0.5\n", ""},
    {"a restriction template's lists put in order",
     "[clT1_Restriction_Template]\nClients=C1\nAccessToComplexInstruments=cat2,Cat1\nAllowedISINPrefix=US,RU000\n", ""},
    {"a client template's user template turned on",
     "[clT1_Client_Template]\nClients=C1\nlinkedusertemplate=UT1\nUserTemplate=0\n", ""},
    {"a client template's write-off classes put in order",
     "[clT1_Client_Template]\nClients=C1\nCommissionWriteOffCurrency_USD=TQBR,CETS\n", ""},
    {"a client template's rate written again for a pair of currencies",
     "[clT3_Client_Template]\nClients=C3\nCurrency_Main=EUR\nCurrency_USD=0.5\n", ""},
};

TEST(SettingsStore, WhatIsStoredIsReadAsTheTextHandedToIt)
{
    for (const Case& c : kCases)
    {
        SCOPED_TRACE(c.name);
        const std::string stored = Stored(c.text);
        for (const std::string& difference : ReadingDiffering(c.text, stored))
            ADD_FAILURE() << "what was stored reads otherwise: " << difference << "\n" << stored;
        if (!c.question.empty())
        {
            EXPECT_EQ(Answer(stored, c.question), Answer(c.text, c.question)) << stored;
        }
        EXPECT_EQ(Stored(stored), stored) << "a second store changes the text";
    }
}

// The store keeps its form: sections and keys in the stored order, one line
// a key with CR LF, an empty line after each section, without comments,
// blank lines, lines of no section, repeated keys or repeated sections.
TEST(SettingsStore, TheStoredTextIsInTheStoredOrder)
{
    EXPECT_EQ(Stored("junk=1\n[Zeta]\nB=2 ; a comment\n\nA=1\nB=3\n[alpha]\nK = v\n[ZETA]\nC=4\n[General]\nX=1\n"),
              "[General]\r\nX=1\r\n\r\n[Zeta]\r\nA=1\r\nB=2\r\nC=4\r\n\r\n[alpha]\r\nK=v\r\n\r\n");
    // The clients of both ClientCval sections, whatever the spelling of
    // their names, go into the one section the module writes them to.
    for (const char* text : {"[ClientCval]\nC1=1\n[ClientCval]\nC2=1\n", "[clientcval]\nC1=1\n[clientcval]\nC2=1\n"})
        EXPECT_EQ(Stored(text), "[ClientCval]\r\nC1=2\r\nC2=2\r\n\r\n") << text;
}

// Every library of the module's case tables, stored as it stands.
TEST(SettingsStore, EveryFixtureLibraryIsReadBackAsItWasRead)
{
    std::vector<fs::path> paths;
    for (const auto& entry : fs::directory_iterator(HUB_FIXTURES_DIR))
    {
        if (entry.path().extension() == ".ini")
            paths.push_back(entry.path());
    }
    std::sort(paths.begin(), paths.end());
    ASSERT_FALSE(paths.empty());
    for (const fs::path& path : paths)
    {
        SCOPED_TRACE(path.filename().string());
        std::ifstream in(path, std::ios::binary);
        const std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
        const std::string stored = Stored(text);
        for (const std::string& difference : ReadingDiffering(text, stored))
            ADD_FAILURE() << "what was stored reads otherwise: " << difference;
        EXPECT_EQ(Stored(stored), stored) << "a second store changes nothing";
    }
}

// A text large enough to be stored with its memory given back between the
// steps is read back as it was read too.
TEST(SettingsStore, ALargeTextIsReadBackAsItWasRead)
{
    std::string text = "[General]\nUseCommissionScale=0\n[ClientCval]\nC1=1\n[Large]\n";
    for (int line = 0; text.size() <= kLargeSettingsText; ++line)
        text += "K" + std::to_string(line) + "=" + std::string(200, 'v') + "\n";
    text += "[ChangeFutClientCodes]\nFirm=F1\nC1=A1\n";
    const std::string stored = Stored(text);
    for (const std::string& difference : ReadingDiffering(text, stored))
        ADD_FAILURE() << "what was stored reads otherwise: " << difference;
}
} // namespace
