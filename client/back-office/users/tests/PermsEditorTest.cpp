// The rights editor: the letter rules as a table, and the editor over the
// plug-in's classes catalog without a page (filling from the sets, writing
// back with the problem maps, the bulk operations and templates).
#include "users/PermsEditor.h"
#include "common/catalogs/CatalogMivoClass.h"
#include "tests/DialogStepsSupport.h"
#include "tests/KorrinTestSupport.h"
#include "tests/RefCatTestSupport.h"

#include "velcore/plugin/GlobalInfo.h"

#include <win32ui/testing/TestKit.h>

#include <gtest/gtest.h>

#include <string>
#include <vector>

using namespace korrin::perms;

namespace
{
PERM_DESC Row(int type, const std::string& mode, const std::string& dealer = std::string())
{
    PERM_DESC row;
    row.SetType(type);
    row.SetMode(mode);
    row.SetCodeAtDealer(dealer);
    return row;
}

struct LetterCase
{
    const char* name;
    bool grant;
    int type;
    const char* mode;
    char letter;
    // -1: no pair; else bit 0 "Class available", bit 1 "Time and Sales".
    int pair;
    bool nonSubbroker;
    const char* expected; // letters in any order
    bool changed;
    const char* dealerBefore = "";
    const char* dealerAfter = "";
};

const LetterCase LETTER_CASES[] = {
    {"S adds C, a non-subbroker loses the client-exclusive letters", true, 1, "vML", 'S', -1, true, "vSC", true},
    {"S keeps M and L for a sub-broker administrator", true, 1, "vML", 'S', -1, false, "vMLSC", true},
    {"G without T is refused", true, 1, "v", 'G', -1, true, "v", false},
    {"G with T is added", true, 1, "vT", 'G', -1, true, "vTG", true},
    {"5 outside type 15 is refused", true, 1, "vL", '5', -1, true, "vL", false},
    {"5 on type 15 without L is refused", true, 15, "v", '5', -1, true, "v", false},
    {"5 on type 15 with L is added", true, 15, "vL", '5', -1, true, "vL5", true},
    {"L with C only makes sure of C", true, 1, "vC", 'L', -1, true, "vC", false},
    {"L without C is added", true, 1, "v", 'L', -1, true, "vL", true},
    {"report class refuses b", true, 11, "v", 'b', -1, true, "v", false},
    {"report class S adds C, drops M", true, 11, "vM", 'S', -1, true, "vSC", true},
    {"report class M with C only keeps C", true, 11, "C", 'M', -1, true, "C", false},
    {"report class M without C is added", true, 11, "v", 'M', -1, true, "vM", true},
    {"instruction class S follows the general rules", true, 12, "O", 'S', -1, true, "OS", true},
    {"Class available without Time and Sales adds c", true, 1, "C", 'p', 1, true, "Cpc", true},
    {"with Time and Sales no c", true, 1, "C", 'p', 3, true, "Cp", true},
    {"a class that has v takes no c", true, 1, "vC", 'p', 1, true, "vCp", true},
    {"c with Class available is removed", true, 1, "vc", 'c', 1, true, "v", true},
    {"c without the pair is added", true, 1, "v", 'c', -1, true, "vc", true},
    {"revoking S empties the dealer code", false, 1, "vSCUOg", 'S', -1, true, "vC", true, "D1", ""},
    {"report class revoking S empties the dealer code", false, 11, "SC", 'S', -1, true, "C", true, "D", ""},
    {"report class refuses to lose b", false, 11, "vb", 'b', -1, true, "vb", false},
    {"C takes e and, for a non-subbroker, A", false, 1, "vCeA", 'C', -1, true, "v", true},
    {"C keeps A for a sub-broker administrator", false, 1, "vCeA", 'C', -1, false, "vA", true},
    {"L on type 15 takes 5", false, 15, "vL5", 'L', -1, true, "v", true},
    {"L elsewhere goes alone", false, 1, "vL5", 'L', -1, true, "v5", true},
    {"T takes G", false, 1, "TG", 'T', -1, true, "", true},
    {"c stays while v is held", false, 1, "vc", 'c', -1, true, "vc", false},
    {"c goes without v", false, 1, "pc", 'c', -1, true, "p", true},
    {"Class available without Time and Sales adds c while revoking", false, 1, "vp", 'p', 1, true, "vc", true},
    {"instruction class S goes alone, the dealer code stays", false, 12, "OS", 'S', -1, true, "O", true, "D", "D"},
};
} // namespace

TEST(PermsEditorRules, GrantAndRevokeFollowTheLetterTable)
{
    for (const LetterCase& c : LETTER_CASES)
    {
        PERM_DESC row = Row(c.type, c.mode, c.dealerBefore);
        LetterPair pair{(c.pair & 1) != 0, (c.pair & 2) != 0};
        const LetterPair* argument = c.pair < 0 ? nullptr : &pair;
        const bool changed = c.grant ? GrantLetter(row, c.letter, argument, c.nonSubbroker)
                                     : RevokeLetter(row, c.letter, argument, c.nonSubbroker);
        EXPECT_EQ(SortedMode(row.GetMode()), SortedMode(c.expected)) << c.name;
        EXPECT_EQ(changed, c.changed) << c.name;
        EXPECT_EQ(row.GetCodeAtDealer(), c.dealerAfter) << c.name;
    }
}

TEST(PermsEditorRules, ModesGoSortedByByteAndTheLetterRowsAreThirty)
{
    EXPECT_EQ(SortedMode("vbC"), "Cbv");
    EXPECT_EQ(SortedMode(""), "");
    ASSERT_EQ(RightsLetterRows().size(), 30u);
    EXPECT_EQ(RightsLetterRows()[ROW_CLASS_AVAILABLE].letter, 'v');
    EXPECT_EQ(RightsLetterRows()[ROW_TIME_AND_SALES].letter, 'c');
    EXPECT_EQ(RightsLetterRows()[7].letter, 'c');
}

namespace
{
// The plug-in offline with three classes of two markets: 5 TQBR (shares of
// market 3), 6 SPBFUT (futures of market 4), 7 EQOB (shares of market 3).
class PermsEditorModel : public korrin_test::dialog_steps::OfflinePluginTest
{
protected:
    void SetUp() override
    {
        OfflinePluginTest::SetUp();
        m_info = m_plugin.GetPluginGlobalInfo();
        auto* classes = new CCatalogMivoClass(m_info, false);
        refcat_test::Rows rows;
        ClassRow(rows, 5, "TQBR", 3, "MOEX", 1);
        ClassRow(rows, 6, "SPBFUT", 4, "FORTS", 4);
        ClassRow(rows, 7, "EQOB", 3, "MOEX", 1);
        ASSERT_TRUE(refcat_test::Load(*classes, rows));
        m_plugin.AddCatalog(classes);
        m_editor = std::make_unique<CPermsEditor>(m_info, 0);
    }
    void TearDown() override
    {
        m_editor.reset();
        OfflinePluginTest::TearDown();
    }
    static void ClassRow(refcat_test::Rows& rows, int id, const std::string& code, int market,
                         const std::string& marketName, int type)
    {
        rows.Row(id, code, code + " name", std::string("TAG"), market, marketName, 0, std::string("n"), code + " name",
                 type, 0, std::int64_t{0}, std::int64_t{0});
    }
    void Fill(const CInfoUserSecPerm& perm, const CInfoUserSecFirm& firm, const CInfoUserSecClient& client = {},
              const korrin::rights::ClassTags& tags = {})
    {
        m_editor->Refill(client, firm, perm, tags, nullptr, false);
    }

    CGlobalInfo* m_info = nullptr;
    std::unique_ptr<CPermsEditor> m_editor;
};

CInfoUserSecPerm Perms(std::initializer_list<std::pair<int, const char*>> rows)
{
    CInfoUserSecPerm perm;
    perm.m_userId = 42;
    for (const auto& [id, mode] : rows)
        perm.AddInfoSecPerm(id, mode);
    return perm;
}

CInfoUserSecFirm Firms(std::initializer_list<std::tuple<int, const char*, const char*>> rows)
{
    CInfoUserSecFirm firm;
    firm.m_userId = 42;
    for (const auto& [id, firmId, code] : rows)
        firm.AddInfoFirmIdClientCode(id, firmId, code);
    return firm;
}
} // namespace

TEST_F(PermsEditorModel, RefillBuildsEveryClassUnderItsMarketAndAnUntouchedRowWritesBackTheSameSets)
{
    CInfoUserSecClient client;
    client.m_userId = 42;
    client.m_clientCodes.AddClientCodes(5, {"A1", "B2"});
    // Class 99 is not in the catalog (disabled, say): its rights must
    // survive the round trip all the same.
    const CInfoUserSecPerm perm = Perms({{5, "vCS"}, {6, "v"}, {99, "vb"}});
    const CInfoUserSecFirm firm = Firms({{5, "F1", "D1"}, {6, "F2", ""}, {99, "F9", ""}});
    Fill(perm, firm, client);

    ASSERT_EQ(m_editor->MarketRows().size(), 3u);
    ASSERT_NE(m_editor->FindClassRow(99), nullptr);
    EXPECT_EQ(m_editor->MarketRows().count(NO_MARKET), 1u);
    ASSERT_NE(m_editor->FindClassRow(7), nullptr);
    EXPECT_EQ(m_editor->FindClassRow(7)->GetMode(), "");
    EXPECT_EQ(m_editor->FindClassRow(5)->GetQtyCodes(), 2);
    EXPECT_EQ(m_editor->FindClassRow(5)->GetCodeAtDealer(), "D1");
    EXPECT_EQ(m_editor->FindClassRow(6)->GetMarketName(), "FORTS");
    EXPECT_EQ(m_editor->MarketRows().at(3).m_classes.size(), 2u);

    CInfoUserSecClient outClient = client;
    CInfoUserSecFirm outFirm = firm;
    CInfoUserSecPerm outPerm = perm;
    korrin::rights::ClassTags tags;
    std::map<int, std::string> noDealer, noFirm;
    EXPECT_TRUE(m_editor->SetPerms(outClient, outFirm, outPerm, tags, noDealer, noFirm));
    // What nobody touched compares equal: a save sends nothing for it.
    EXPECT_EQ(outPerm, perm);
    EXPECT_EQ(outFirm, firm);
    EXPECT_EQ(outClient, client);
    EXPECT_FALSE(m_editor->IsModified());
}

TEST_F(PermsEditorModel, SetPermsReportsTheProblemClassesAndLeavesTheSubadminClassOut)
{
    Fill(Perms({{5, "vSC"}, {6, "v"}}), Firms({{5, "F1", ""}}));
    CInfoUserSecClient client;
    CInfoUserSecFirm firm;
    CInfoUserSecPerm perm;
    korrin::rights::ClassTags tags;
    std::map<int, std::string> noDealer, noFirm;
    EXPECT_FALSE(m_editor->SetPerms(client, firm, perm, tags, noDealer, noFirm));
    EXPECT_EQ(noDealer, (std::map<int, std::string>{{5, "TQBR"}}));
    EXPECT_EQ(noFirm, (std::map<int, std::string>{{6, "SPBFUT"}}));
    EXPECT_EQ(perm.GetClassPerm(5), nullptr) << "a subadministrator class without dealer code is not saved";
    ASSERT_NE(perm.GetClassPerm(6), nullptr);
    EXPECT_EQ(perm.GetClassPerm(6)->m_perms, "v");
}

TEST_F(PermsEditorModel, TagsOnAClassWithoutRightsAreNamedInTheWarning)
{
    Mivo::CInfoUserSeccTag values;
    values.Add({1, 2});
    Fill(Perms({{5, "v"}}), Firms({{5, "F1", ""}}), {}, {{5, values}});
    // The tags stay on a row whose rights were all taken away.
    m_editor->FindClassRow(5)->SetMode("");
    m_editor->FindClassRow(5)->SetTags(values);
    win32ui::testing::ExpectMessageBox(IDOK, "Attention", "Class rights on TQBR were not set");
    CInfoUserSecClient client;
    CInfoUserSecFirm firm;
    CInfoUserSecPerm perm;
    korrin::rights::ClassTags tags;
    std::map<int, std::string> noDealer, noFirm;
    EXPECT_TRUE(m_editor->SetPerms(client, firm, perm, tags, noDealer, noFirm));
    EXPECT_TRUE(tags.empty());
    EXPECT_EQ(win32ui::testing::PendingMessageBoxAnswers(), 0u);
}

TEST_F(PermsEditorModel, ClientCodesGoOnlyToClassesWithTheClientLetter)
{
    Fill(Perms({{5, "v"}, {6, "vC"}}), Firms({{5, "F1", ""}, {6, "F2", ""}}));
    win32ui::testing::ExpectMessageBox(IDOK, "Information", "Client's codes were added.");
    EXPECT_TRUE(m_editor->ChangeClientCodes({"A1", "B2"}, true));
    EXPECT_TRUE(m_editor->IsModified());
    EXPECT_EQ(m_editor->FindClassRow(6)->GetQtyCodes(), 2);
    EXPECT_EQ(m_editor->FindClassRow(5)->GetQtyCodes(), 0);

    win32ui::testing::ExpectMessageBox(IDOK, "Information", "Client's codes were deleted.");
    EXPECT_TRUE(m_editor->ChangeClientCodes({"A1"}, false));
    EXPECT_EQ(m_editor->FindClassRow(6)->GetQtyCodes(), 1);
}

TEST_F(PermsEditorModel, AddingCodesWithoutAClientClassChangesNothingAndSaysSo)
{
    Fill(Perms({{5, "v"}}), Firms({{5, "F1", ""}}));
    win32ui::testing::ExpectMessageBox(IDOK, "Information",
                                       "The user has not the classes with right \"Firm's client\"!");
    EXPECT_FALSE(m_editor->ChangeClientCodes({"A1"}, true));
    EXPECT_FALSE(m_editor->IsModified());
    const auto log = win32ui::MessageBoxLog();
    ASSERT_FALSE(log.empty());
    EXPECT_EQ(log.back().type & MB_ICONMASK, static_cast<UINT>(MB_ICONWARNING));
}

TEST_F(PermsEditorModel, ChangeRightsSkipsClassesWithoutRightsAndPassesThePair)
{
    Fill(Perms({{5, "C"}, {6, "vC"}}), Firms({{5, "F1", ""}, {6, "F2", ""}}));
    // "Class available" (row 0) with "Advanced options" (row 1), no "Time
    // and Sales": the class without "v" also gets "c".
    EXPECT_TRUE(m_editor->ChangeRights({0, 1}, true));
    EXPECT_EQ(SortedMode(m_editor->FindClassRow(5)->GetMode()), SortedMode("Cvpc"));
    EXPECT_EQ(SortedMode(m_editor->FindClassRow(6)->GetMode()), SortedMode("vCp"));
    EXPECT_EQ(m_editor->FindClassRow(7)->GetMode(), "") << "a class without rights gets none";
    EXPECT_TRUE(m_editor->IsModified());
    EXPECT_FALSE(m_editor->ChangeRights({1}, true)) << "nothing left to grant";
    EXPECT_FALSE(m_editor->IsModified());
}

TEST_F(PermsEditorModel, SetFirmCodeChangesTheNamedClassesOnly)
{
    Fill(Perms({{5, "v"}, {6, "v"}}), Firms({{5, "F1", ""}, {6, "F2", ""}}));
    EXPECT_TRUE(m_editor->SetFirmCode({6}, "NEW"));
    EXPECT_EQ(m_editor->FindClassRow(6)->GetFirmCode(), "NEW");
    EXPECT_EQ(m_editor->FindClassRow(5)->GetFirmCode(), "F1");
    EXPECT_FALSE(m_editor->SetFirmCode({6}, "NEW"));
}

TEST_F(PermsEditorModel, APartialTemplateLeavesUnnamedClassesAndAFullOneEmptiesThem)
{
    CInfoTemplate partial("P");
    partial.m_mode = 1;
    CInfoTemplate::CLASS_PERMS_FIRMID entry;
    entry.m_class = "tqbr";
    entry.m_perms = "vSb";
    entry.m_firmId = "TF";
    partial.m_classPerms.insert(entry);

    Fill(Perms({{5, "p"}, {6, "vC"}}), Firms({{5, "F1", "D1"}, {6, "F2", ""}}));
    EXPECT_TRUE(m_editor->ApplyTemplate(partial));
    const PERM_DESC* named = m_editor->FindClassRow(5);
    EXPECT_EQ(SortedMode(named->GetMode()), SortedMode("pvb")) << "S is never granted by a template";
    EXPECT_EQ(named->GetCodeAtDealer(), "");
    EXPECT_EQ(named->GetFirmCode(), "TF");
    EXPECT_EQ(named->GetExcFC(), "TF") << "an unknown firm is kept as the exchange's";
    EXPECT_EQ(m_editor->FindClassRow(6)->GetMode(), "vC");
    EXPECT_EQ(m_editor->FindClassRow(6)->GetFirmCode(), "F2");

    CInfoTemplate full = partial;
    full.m_mode = 0;
    EXPECT_TRUE(m_editor->ApplyTemplate(full));
    EXPECT_EQ(SortedMode(m_editor->FindClassRow(5)->GetMode()), SortedMode("vb"));
    EXPECT_EQ(m_editor->FindClassRow(6)->GetMode(), "");
    EXPECT_EQ(m_editor->FindClassRow(6)->GetFirmCode(), "");
}

TEST_F(PermsEditorModel, AMarketEntryServesTheClassesTheTemplateDoesNotName)
{
    CInfoTemplate full("M");
    CInfoTemplate::MARKET_PERMS_FIRMID market;
    market.m_market = 4;
    market.m_perms = "vT";
    full.m_marketPerms.insert(market);
    full.m_text1 = "DEF";
    Fill(Perms({{5, "v"}}), Firms({{5, "F1", ""}}));
    EXPECT_TRUE(m_editor->ApplyTemplate(full));
    EXPECT_EQ(SortedMode(m_editor->FindClassRow(6)->GetMode()), SortedMode("vT"));
    EXPECT_EQ(m_editor->FindClassRow(6)->GetFirmCode(), "DEF") << "the template's default firm";
    EXPECT_EQ(m_editor->FindClassRow(5)->GetMode(), "");
}

TEST_F(PermsEditorModel, TheRightsPartOfACardRunsThisEditor)
{
    CPermsByClasses part(m_info, nullptr, 0);
    EXPECT_NE(EditorOf(part), nullptr);
}
