// The client-code forms on the window model: the five forms made from their
// templates over a host that stands where the rights editor stands, driven
// by control id as a person drives them, with the row's mode and the
// host's modified count read back after each step.
#include "tests/FormsTestSupport.h"
#include "common/Vocabulary.h"

#include "velcore/helpers/Helpers.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

using namespace korrin::forms;
using namespace forms_test;
using win32ui::testing::ExpectMessageBox;

namespace
{
// ------------------------------------------------------------ the letter map and the choice

TEST(FormLetters, EveryControlCarriesItsLetter)
{
    // The map as the administrators' manual lists it, entry by entry.
    const std::vector<std::pair<int, char>> expected = {
        {3420, 'b'}, {3424, 't'}, {3423, 'o'}, {3441, 'P'}, {3468, 'a'}, {3429, 'p'}, {3418, 'v'}, {21363, 'x'},
        {3481, 'x'}, {3446, 'M'}, {3442, 'd'}, {3426, 'G'}, {3439, 'L'}, {3447, 'F'}, {3422, 'C'}, {3430, 'A'},
        {3435, 'S'}, {3448, 'I'}, {3455, 'E'}, {3436, 'U'}, {3431, 'B'}, {3440, 'T'}, {3425, 'T'}, {3437, 'O'},
        {3807, '8'}, {3432, 'Z'}, {3433, 'e'}, {3445, 'f'}, {3438, 'g'}, {3465, 'D'}, {3466, 'X'}, {3456, 'H'},
        {3457, 'J'}, {3483, 'J'}, {3460, 'K'}, {3461, 'Y'}, {3459, '1'}, {3453, '2'}, {3454, '3'}, {3462, '7'},
        {3421, 'c'}, {3434, 'c'}, {3443, 'N'}, {3485, 'j'}, {3478, '4'}, {3458, '5'}, {3388, 'V'}, {3463, '9'},
        {3464, '0'}, {3836, 'w'}, {3479, 'y'}, {3840, '!'}, {3841, '*'}, {3857, '#'}, {3469, '{'}, {3470, '|'},
        {3471, '}'}, {3451, '5'},
    };
    // Compares the whole table, so the order of the entries counts as well as their content.
    EXPECT_EQ(LetterTable(), expected);
    // Some letters belong to two controls, such as 'x' to 3481 and 21363 or 'T' to 3440 and 3425.
    // The lookup therefore goes from the control to its letter, and the letter alone does not tell
    // the control.
    for (const auto& [id, letter] : expected)
        EXPECT_EQ(LetterOf(id), letter) << id;
    // A control without a letter gives the null character, which a caller has to tell apart from a
    // right.
    EXPECT_EQ(LetterOf(3452), '\0');
    EXPECT_EQ(LetterOf(3391), '\0');
}

// The customer-specific form needs the version switch together with either class type 10 or the
// flag 0x4000. The flag then outweighs the class type: type 12 gets dialog 239 and not its own
// 238. With the switch off the flag is ignored, and type 10 falls back to the simple form.
TEST_F(FormsFixture, TheFormFollowsTheClassTypeAndTheVersionSwitch)
{
    struct Case
    {
        int type;
        std::int64_t special;
        bool version2;
        int dialog;
        const char* kind;
    };
    // 0x4000 carries a customer-specific class type in the special flags.
    const Case cases[] = {
        {1, 0, false, 237, "simple"},  {3, 0, false, 237, "futures"},      {4, 0, false, 237, "futures"},
        {11, 0, false, 237, "report"}, {12, 0, false, 238, "instruction"}, {17, 0, false, 237, "simple"},
        {10, 0, true, 239, "vlk"},     {1, 0x4000, true, 239, "vlk"},      {1, 0x4000, false, 237, "simple"},
        {10, 0, false, 237, "simple"}, {12, 0x4000, true, 239, "vlk"},
    };
    for (const Case& c : cases)
    {
        FormOptions options;
        options.vlkVersion2 = c.version2;
        // The options are given when the forms are made, so the set is built anew for each case.
        Make(options);
        CBaseForm* form = Set().ChooseForm(c.type, c.special);
        ASSERT_NE(form, nullptr);
        EXPECT_EQ(form->DialogId(), c.dialog) << c.type;
        // The simple, futures and report forms share dialog 237, so the dialog id alone cannot
        // tell which of them was chosen.
        EXPECT_EQ(KindOf(form), c.kind) << c.type << " " << c.special << " " << c.version2;
    }
}

TEST_F(FormsFixture, FormsTakeThePlaceholderAndTheHostGrowsToTheTallest)
{
    Make();
    // Making the forms removes the placeholder window from the host.
    EXPECT_EQ(GetDlgItem(m_hostWindow, IDC_FORMS_PLACE), nullptr);
    for (CBaseForm* form : {static_cast<CBaseForm*>(&Set().Simple()), static_cast<CBaseForm*>(&Set().Vlk()),
                            static_cast<CBaseForm*>(&Set().Instruction())})
    {
        // The forms get their windows at once but stay hidden until a row is selected.
        ASSERT_NE(form->Window(), nullptr);
        EXPECT_FALSE(IsWindowVisible(form->Window()));
    }
}

TEST_F(FormsFixture, WithoutThePlaceholderNoFormIsMade)
{
    // The placeholder is what the forms are put in place of. Without it CreateForms reports
    // failure, and the caller has to check the result before using a form.
    DestroyWindow(GetDlgItem(m_hostWindow, IDC_FORMS_PLACE));
    CPermFormSet set(nullptr, FormOptions{});
    EXPECT_FALSE(set.CreateForms(m_hostWindow, &m_host));
}

// ------------------------------------------------------------ securities form

struct LetterStep
{
    const char* name;
    const char* startMode;
    std::vector<int> clicks;
    // Compared as a whole string, so the order of the letters matters too.
    const char* wantedMode;
    // Controls expected to be both disabled and unchecked: a box that a rule locks must not go on
    // showing a right the row has lost.
    std::vector<int> disabled;
    std::vector<int> enabled;
};

// One click may change several letters. "Firm's client" turns "vbtoMLIEfaFP" into "vbtoC", while
// "Subadministrator" turns "vbtoF" into "vbtoFSC": it brings C along and spares F. The letter c
// works in reverse, as unchecking "Time and sales" adds it.
TEST_F(FormsFixture, SecuritiesFormRules)
{
    const LetterStep steps[] = {
        {"firm's client takes the manager letters",
         "vbtoMLIEfaFP",
         {IDC_FIRMS_CLIENT},
         "vbtoC",
         {3446, 3439, 3448, 3455, 3445, 3468, 3447},
         {3430, 3433}},
        {"subadministrator keeps the confirmation",
         "vbtoF",
         {IDC_SUBADMIN},
         "vbtoFSC",
         {3446, 3439, 3448, 3455, 3445, 3468},
         {3447}},
        {"subadministrator makes a firm's client",
         "vbto",
         {IDC_SUBADMIN},
         "vbtoSC",
         {},
         {3447, 3436, 3437, 3438, IDC_DEALER_CODE}},
        {"no stop orders, no transfer", "vbtoTG", {IDC_STOP_ORDERS}, "vbto", {IDC_STOP_TRANSFER}, {}},
        {"stop orders enable the transfer",
         "vbto",
         {IDC_STOP_ORDERS, IDC_STOP_TRANSFER},
         "vbtoTG",
         {},
         {IDC_STOP_TRANSFER}},
        {"class available takes v and c", "", {IDC_CLASS_AVAILABLE}, "vc", {}, {IDC_TIME_AND_SALES}},
        {"class available off takes time and sales", "vbt", {IDC_CLASS_AVAILABLE}, "bt", {IDC_TIME_AND_SALES}, {}},
        {"time and sales unchecked adds c", "vb", {IDC_TIME_AND_SALES}, "vbc", {}, {}},
    };
    for (const LetterStep& step : steps)
    {
        PERM_DESC& row = ChosenClass(1, step.startMode);
        for (int id : step.clicks)
            Click(id);
        EXPECT_EQ(row.GetMode(), step.wantedMode) << step.name;
        // The host is told once for a click, however many letters it moved, and filling the form
        // for the selected row counts as no change here.
        EXPECT_EQ(m_host.modified, static_cast<int>(step.clicks.size())) << step.name;
        for (int id : step.disabled)
        {
            EXPECT_FALSE(Current().IsEnabled(id)) << step.name << " " << id;
            EXPECT_EQ(Current().Checked(id), BST_UNCHECKED) << step.name << " " << id;
        }
        for (int id : step.enabled)
            EXPECT_TRUE(Current().IsEnabled(id)) << step.name << " " << id;
    }
}

TEST_F(FormsFixture, DealerCodeFollowsTheSubadministratorOnlyInUserMode)
{
    for (bool role : {false, true})
    {
        Make();
        // The mode is set before the row is selected, because the form is filled and its controls
        // enabled at that point.
        m_host.role = role;
        PERM_DESC& row = AddClass(1, 11, 1, "vbto");
        Select(row, CLASS_ROW);
        Click(IDC_SUBADMIN);
        EXPECT_EQ(Current().IsEnabled(IDC_DEALER_CODE), !role) << role;
        EXPECT_TRUE(Current().IsChecked(IDC_FIRMS_CLIENT));
        // The subadministrator right includes C, so the box is checked and locked. Otherwise C
        // could be taken away while S stays.
        EXPECT_FALSE(Current().IsEnabled(IDC_FIRMS_CLIENT));
    }
}

// The letter c stands for the absence of this right: a row "vb" shows the box checked and "vbc"
// shows it unchecked. Code that reads the box has to turn the value round.
TEST_F(FormsFixture, TimeAndSalesIsCheckedWhileItsLetterIsAbsent)
{
    Make();
    PERM_DESC& without = AddClass(1, 11, 1, "vb");
    PERM_DESC& with = AddClass(1, 12, 1, "vbc");
    Select(without, CLASS_ROW);
    EXPECT_EQ(Current().Checked(IDC_TIME_AND_SALES), BST_CHECKED);
    Select(with, CLASS_ROW);
    EXPECT_EQ(Current().Checked(IDC_TIME_AND_SALES), BST_UNCHECKED);
}

TEST_F(FormsFixture, SmsClassKeepsOneAlertWay)
{
    // D and X are the two ways of sending alerts for a class of type 17. The row starts with D
    // alone, so unchecking that box would leave none; the form refuses with a message and checks
    // the box again.
    PERM_DESC& row = ChosenClass(17, "vbD");
    EXPECT_TRUE(IsWindowVisible(Current().Item(IDC_BY_SMS)));
    ExpectMessageBox(IDOK, "Error",
                     "If user has rights on SMS-class, at least one option of \"Send alerts\" must be checked.");
    Click(IDC_BY_SMS);
    EXPECT_TRUE(row.HasPerm('D'));
    EXPECT_TRUE(Current().IsChecked(IDC_BY_SMS));
    EXPECT_EQ(win32ui::testing::PendingMessageBoxAnswers(), 0u);
    // Another box clicked while neither way is chosen: both come back.
    row.SetMode("vb");
    Select(row, CLASS_ROW);
    Click(IDC_QUOTES);
    EXPECT_TRUE(row.HasPerms("DX"));
}

TEST_F(FormsFixture, SubbrokerLockedBoxesStayOutOfReach)
{
    FormOptions options;
    options.subbroker = true;
    // The letter B belongs to IDC_MARKET_BUY, which is why that box is expected to be enabled for
    // this sub-broker below.
    options.moreRightsEditors = "B";
    Make(options);
    PERM_DESC& row = AddClass(1, 11, 1, "vbtoTGLM");
    Select(row, CLASS_ROW);
    // The row holds T, yet the box is shown unchecked as well as disabled.
    EXPECT_EQ(Current().Checked(IDC_STOP_TRANSFER), BST_UNCHECKED);
    EXPECT_FALSE(Current().IsEnabled(IDC_STOP_TRANSFER));
    EXPECT_TRUE(Current().IsEnabled(IDC_MARKET_BUY));
    ClickTemplate(IDC_TEMPLATE_NO_PERMS);
    // "No perms" leaves the letters of the boxes the sub-broker may not touch.
    EXPECT_EQ(row.GetMode(), "GLM");
}

TEST_F(FormsFixture, ClientAndSubadminTemplatesSetTheirLettersOnClassAndMarketRows)
{
    struct Case
    {
        int button;
        const char* held;   // letters the row holds afterwards
        const char* absent; // letters it lacks afterwards
        UINT timeAndSales;  // the box's state afterwards
        UINT subadmin;
    };
    const Case cases[] = {
        {IDC_TEMPLATE_SUBADMIN, "vxCS", "cF", BST_CHECKED, BST_CHECKED},
        {IDC_TEMPLATE_CLIENT, "vxCc", "Se", BST_UNCHECKED, BST_UNCHECKED},
    };
    for (const Case& c : cases)
        for (int kind : {CLASS_ROW, MARKET_ROW})
        {
            SCOPED_TRACE(std::to_string(c.button) + (kind == CLASS_ROW ? " class" : " market"));
            Make();
            // The row starts with the letters that the templates have to remove: F and c for the
            // subadministrator, S and e for the client. Without them the checks for absent letters
            // would prove nothing.
            PERM_DESC& first = AddClass(1, 11, 1, "vbtoFcSe");
            // The second class lacks F, S and e and holds x, so these letters are mixed in the
            // market row before the template is applied.
            AddClass(1, 12, 1, "vbtocx");
            PERM_DESC& row = kind == CLASS_ROW ? first : Market(1);
            Select(row, kind);
            ClickTemplate(c.button);
            for (const char* letter = c.held; *letter != '\0'; ++letter)
                EXPECT_TRUE(row.HasPerm(*letter)) << *letter << " in " << row.GetMode();
            for (const char* letter = c.absent; *letter != '\0'; ++letter)
                EXPECT_FALSE(row.HasPerm(*letter)) << *letter << " in " << row.GetMode();
            EXPECT_EQ(Current().Checked(IDC_TIME_AND_SALES), c.timeAndSales);
            EXPECT_TRUE(Current().IsEnabled(IDC_TIME_AND_SALES));
            EXPECT_EQ(Current().Checked(IDC_SUBADMIN), c.subadmin);
            EXPECT_EQ(Current().Checked(IDC_ACTIVE_OPS), BST_CHECKED);
            EXPECT_EQ(Current().Checked(IDC_FIRMS_CLIENT), BST_CHECKED);
            if (kind == MARKET_ROW)
            {
                // A template settles the market row: a letter that it sets or removes must leave
                // the mixed letters too, or the box would still show the third state.
                for (char letter : std::string("xCcSeF"))
                    EXPECT_FALSE(HasPerm(row.m_marketModes->m_partialModes, letter))
                        << letter << " still mixed: " << row.m_marketModes->m_partialModes;
            }
            EXPECT_GE(m_host.modified, 1);
        }
}

TEST_F(FormsFixture, NoPermsEmptiesTheModeTheCodesAndTheTags)
{
    Make();
    PERM_DESC& row = AddClass(1, 11, 1, "vbtoSC", {"A1", "B2"});
    row.SetFirmCode("MC01");
    row.SetCodeAtDealer("DLR");
    row.GetTagsForEdit().Add({1, 1});
    Select(row, CLASS_ROW);
    // Besides the letters, the template clears what hangs on them: the firm code, the client
    // codes, the code at the dealer and the tags. The caption's count follows at once.
    ClickTemplate(IDC_TEMPLATE_NO_PERMS);
    EXPECT_EQ(row.GetMode(), "");
    EXPECT_EQ(row.GetFirmCode(), "");
    EXPECT_TRUE(CodesOf(1, 11).empty());
    EXPECT_EQ(row.GetCodeAtDealer(), "");
    EXPECT_TRUE(row.GetTags().empty());
    EXPECT_EQ(Current().GetText(IDC_TAGS_CAPTION), "Additional rights (0)");
}

TEST_F(FormsFixture, ManagerTemplateAsksFirstWhenTheServerWantsIt)
{
    FormOptions options;
    options.warnOnManagerTemplate = true;
    Make(options);
    PERM_DESC& row = AddClass(1, 11, 1, "v");
    Select(row, CLASS_ROW);
    // The answer is queued before the template is clicked. On No the row keeps "v" and the host
    // hears of no change, so the question has to come before the first letter is touched.
    ExpectMessageBox(IDNO, "Attention", "Are you sure to apply manager template?");
    ClickTemplate(IDC_TEMPLATE_MANAGER);
    EXPECT_EQ(row.GetMode(), "v");
    EXPECT_EQ(m_host.modified, 0);
    // Part of the text is enough for the match.
    ExpectMessageBox(IDYES, "Attention", "manager template");
    ClickTemplate(IDC_TEMPLATE_MANAGER);
    EXPECT_TRUE(row.HasPerms("vpbtoPdxfLFI"));
    EXPECT_FALSE(row.HasPerm('C'));
    EXPECT_EQ(m_host.modified, 1);
}

// On the report form "class available" adds v alone, and c has a box of its own, the file
// signature. On the securities form the same control adds v and c together, so the rule belongs to
// the form and not to the control.
TEST_F(FormsFixture, ReportClassAvailableSetsVAlone)
{
    PERM_DESC& row = ChosenClass(11, "");
    Click(IDC_CLASS_AVAILABLE);
    EXPECT_EQ(row.GetMode(), "v");
    Click(IDC_FILE_SIGNATURE);
    EXPECT_EQ(row.GetMode(), "vc");
    // The securities form keeps its shared rule.
    PERM_DESC& securities = AddClass(1, 12, 1, "");
    // Selecting a class of another type changes the current form, so the same control id now
    // reaches the securities form.
    Select(securities, CLASS_ROW);
    Click(IDC_CLASS_AVAILABLE);
    EXPECT_EQ(securities.GetMode(), "vc");
}

// Filling the futures form already changes the row. S is removed, and the code at the dealer moves
// to the end of the client codes, so "A1" with "DLR" becomes the list A1, DLR. The host is told
// once, although nobody has clicked.
TEST_F(FormsFixture, FuturesFillMovesTheDealerCodeAndIsAChange)
{
    Make();
    PERM_DESC& row = AddClass(1, 11, 3, "vbS", {"A1"});
    row.SetCodeAtDealer("DLR");
    Select(row, CLASS_ROW);
    EXPECT_EQ(row.GetMode(), "vb");
    EXPECT_EQ(row.GetCodeAtDealer(), "");
    EXPECT_EQ(CodesOf(1, 11), (std::vector<std::string>{"A1", "DLR"}));
    EXPECT_EQ(m_host.modified, 1);
    EXPECT_FALSE(Current().IsEnabled(IDC_SUBADMIN));
    ClickTemplate(IDC_TEMPLATE_MANAGER);
    // The manager template must not bring the subadministrator box back to life on this form.
    EXPECT_FALSE(Current().IsChecked(IDC_SUBADMIN));
    EXPECT_FALSE(Current().IsEnabled(IDC_SUBADMIN));
}

// ------------------------------------------------------------ market rows

TEST_F(FormsFixture, MarketRowShowsMixedLettersAndAClickSettlesThem)
{
    Make();
    AddClass(1, 11, 1, "vbto");
    AddClass(1, 12, 1, "vbtoL");
    PERM_DESC& market = Market(1);
    Select(market, MARKET_ROW);
    // One of the two classes holds L, so the box shows the third state. The letter b is in both,
    // and its box is plainly checked.
    EXPECT_EQ(Current().Checked(IDC_SET_POSITIONS), BST_INDETERMINATE);
    EXPECT_EQ(Current().Checked(IDC_QUOTES), BST_CHECKED);
    // A click on a mixed box grants the letter to the whole market and takes it out of the mixed
    // letters.
    Click(IDC_SET_POSITIONS);
    EXPECT_EQ(Current().Checked(IDC_SET_POSITIONS), BST_CHECKED);
    EXPECT_TRUE(market.HasPerm('L'));
    EXPECT_FALSE(HasPerm(market.m_marketModes->m_partialModes, 'L'));
    // Two states now: the next click takes the letter.
    Click(IDC_SET_POSITIONS);
    EXPECT_EQ(Current().Checked(IDC_SET_POSITIONS), BST_UNCHECKED);
    EXPECT_FALSE(market.HasPerm('L'));
}

TEST_F(FormsFixture, RoleConflictIsSettledBeforeTheClick)
{
    Make();
    AddClass(1, 11, 1, "vbtoC").SetName("SECA");
    AddClass(1, 12, 1, "vbto").SetName("SECB");
    PERM_DESC& market = Market(1);
    ASSERT_NE(market.m_marketModes, nullptr);
    // The conflict is set by hand on the market row: a level other than 0 together with the name
    // of the class whose role is to win.
    market.m_marketModes->m_modeLevel = 2;
    market.m_marketModes->m_modeLevelClass = "SECA";
    Select(market, MARKET_ROW);
    ExpectMessageBox(IDOK, "Attention",
                     "There are classes with the different user's roles in the market. All roles will be made equal "
                     "as in class SECA to continue.");
    // The roles are made equal before the click is carried out. First C from class SECA goes to
    // the whole market and the conflict is cleared, then the click on the quotes box takes b,
    // which both classes had.
    Click(IDC_QUOTES);
    EXPECT_EQ(win32ui::testing::PendingMessageBoxAnswers(), 0u);
    EXPECT_TRUE(market.HasPerm('C'));
    EXPECT_TRUE(Current().IsChecked(IDC_FIRMS_CLIENT));
    EXPECT_EQ(market.m_marketModes->m_modeLevel, 0);
    EXPECT_TRUE(market.m_marketModes->m_modeLevelClass.empty());
    // The click went on.
    EXPECT_FALSE(market.HasPerm('b'));
}

// ------------------------------------------------------------ instructions and customer-specific

TEST_F(FormsFixture, InstructionsViewStandsForThreeLettersAndForbidsCreating)
{
    PERM_DESC& row = ChosenClass(12, "");
    EXPECT_FALSE(Current().IsEnabled(IDC_TRADING_SUBADMIN));
    for (int id : {IDC_TEMPLATE_CLIENT, IDC_TEMPLATE_SUBADMIN, IDC_TEMPLATE_MANAGER})
        EXPECT_FALSE(Current().IsEnabled(id)) << id;
    EXPECT_TRUE(Current().IsEnabled(IDC_TEMPLATE_NO_PERMS));
    Click(IDC_VIEW_INSTRUCTIONS);
    EXPECT_EQ(row.GetMode(), "votO");
    EXPECT_TRUE(Current().IsEnabled(IDC_TRADING_SUBADMIN));
    EXPECT_EQ(Current().Checked(IDC_TRADING_SUBADMIN), BST_UNCHECKED);
    Click(IDC_TRADING_SUBADMIN);
    EXPECT_EQ(row.GetMode(), "vot");
    Click(IDC_QUOTES);
    // The click before added b. Switching the view off now removes v, o and t and puts O back, so
    // "bO" is left and the box for creating is locked again.
    Click(IDC_VIEW_INSTRUCTIONS);
    // The view is off; what is left still forbids creating.
    EXPECT_EQ(row.GetMode(), "bO");
    EXPECT_FALSE(Current().IsEnabled(IDC_TRADING_SUBADMIN));
    EXPECT_EQ(Current().Checked(IDC_TRADING_SUBADMIN), BST_UNCHECKED);
}

// C excludes the letters M, a and f of this form: "Maf" becomes "C", and their three boxes are
// locked so that they cannot be set again beside it.
TEST_F(FormsFixture, InstructionsFirmsClientTakesItsThreeBoxes)
{
    PERM_DESC& row = ChosenClass(12, "Maf");
    Click(IDC_FIRMS_CLIENT);
    EXPECT_EQ(row.GetMode(), "C");
    for (int id : {IDC_SPECIAL_OPS, IDC_ALL_BROKERS, IDC_CLIENT_ERRORS})
        EXPECT_FALSE(Current().IsEnabled(id)) << id;
}

TEST_F(FormsFixture, CustomerSpecificDealingNeedsActiveOperations)
{
    FormOptions options;
    options.vlkVersion2 = true;
    Make(options);
    // 0x4000: customer-specific class type 1.
    PERM_DESC& row = AddClass(1, 11, 10, "", {}, 0x4000);
    Select(row, CLASS_ROW);
    ASSERT_EQ(Current().DialogId(), 239);
    // A dealing right needs x, so the click on B adds x and checks "Active operations" by itself.
    Click(IDC_MARKET_BUY);
    EXPECT_EQ(row.GetMode(), "Bx");
    EXPECT_TRUE(Current().IsChecked(IDC_ACTIVE_OPS));
    Click(IDC_QUOTES);
    // The dependency works downwards too: taking x away also removes B and b, which leaves the
    // mode empty and the dependent boxes unchecked.
    Click(IDC_ACTIVE_OPS);
    EXPECT_EQ(row.GetMode(), "");
    for (int id : {IDC_SPECIAL_OPS, IDC_STOP_TRANSFER, IDC_SET_POSITIONS, IDC_CONFIRM_ORDERS, IDC_IGNORE_POSITIONS,
                   IDC_MARKET_BUY, IDC_QUOTES})
        EXPECT_EQ(Current().Checked(id), BST_UNCHECKED) << id;
    for (int id : {IDC_TEMPLATE_CLIENT, IDC_TEMPLATE_SUBADMIN, IDC_TEMPLATE_MANAGER})
        EXPECT_FALSE(Current().IsEnabled(id)) << id;
}

TEST_F(FormsFixture, CustomerSpecificEnablingByClassType)
{
    struct Case
    {
        std::int64_t flags;
        int vlkType;
        bool dealing, currency, details;
    };
    std::vector<Case> cases;
    // Types without a flag return 0 and are skipped. The expectations are rules by type: dealing
    // is open except for type 5, currency quotes are open for type 5 alone, and external details
    // are open except for type 8.
    for (int type = 1; type <= 10; ++type)
        if (const int flags = GetVlkClassFlag(static_cast<VLK_CLASSES_TYPES>(type)))
            cases.push_back({flags, type, type != 5, type == 5, type != 8});
    // Without this check, a run in which no type has a flag would pass without testing anything.
    ASSERT_FALSE(cases.empty());
    FormOptions options;
    options.vlkVersion2 = true;
    for (const Case& c : cases)
    {
        Make(options);
        PERM_DESC& row = AddClass(1, 11, 10, "bxYj", {}, c.flags);
        Select(row, CLASS_ROW);
        EXPECT_EQ(Current().IsEnabled(IDC_MARKET_BUY), c.dealing) << c.vlkType;
        EXPECT_EQ(Current().IsEnabled(IDC_CURRENCY_QUOTES), c.currency) << c.vlkType;
        EXPECT_EQ(Current().IsEnabled(IDC_EXTERNAL_DETAILS), c.details) << c.vlkType;
        if (c.vlkType == 5)
        {
            // The row holds b, but type 5 has no dealing, so its box is shown unchecked.
            EXPECT_EQ(Current().Checked(IDC_QUOTES), BST_UNCHECKED);
        }
    }
}

// ------------------------------------------------------------ firm codes

TEST_F(FormsFixture, ClassWithoutFirmCodeIsMarkedAndOffersItsMarketsFirm)
{
    FormOptions options;
    options.firmCodes = {"FA", "FB", "FC"};
    Make(options);
    PERM_DESC& other = AddClass(1, 11, 1, "v");
    other.SetFirmCode("FB");
    PERM_DESC& row = AddClass(1, 12, 1, "v");
    // The row gets the name of its market, which ties it to the class that has a firm.
    row.SetMarketName(Market(1).GetName());
    Select(row, CLASS_ROW, false);
    EXPECT_EQ(CFirmCodeSelector::LabelColour(), NO_FIRM_COLOUR);
    std::string chosen;
    ASSERT_TRUE(Current().Firms().GetSelected(chosen));
    EXPECT_EQ(chosen, "FB");
    Select(other, CLASS_ROW, false);
    EXPECT_EQ(CFirmCodeSelector::LabelColour(), RGB(0, 0, 0));
}

TEST_F(FormsFixture, RoleModeOffersNotSetFirst)
{
    FormOptions options;
    options.firmCodes = {"FA", "FB"};
    Make(options);
    m_host.role = true;
    PERM_DESC& row = AddClass(1, 11, 1, "v");
    row.SetFirmCode("FA");
    Select(row, CLASS_ROW, false);
    HWND list = Current().Item(IDC_FIRM_LIST);
    // The two firms and the entry "<Not set>" in front of them.
    ASSERT_EQ(SendMessageA(list, CB_GETCOUNT, 0, 0), 3);
    EXPECT_EQ(ListText(list, 0), "<Not set>");
    // CB_SETCURSEL sends no notice to the parent, so the change handler is called directly in the
    // next line.
    SendMessageA(list, CB_SETCURSEL, 0, 0);
    EXPECT_EQ(Current().Firms().OnSelChange(row, CLASS_ROW), 1);
    EXPECT_EQ(row.GetFirmCode(), "");
}

// Two classes with the firms FA and FB give the market row the MIXED marker instead of a code. The
// selector offers the marker as the chosen entry and reports itself unresolved, so a caller must
// not take the text for a real firm.
TEST_F(FormsFixture, MarketOfDifferentFirmsShowsTheMarker)
{
    FormOptions options;
    options.firmCodes = {"FA", "FB"};
    Make(options);
    AddClass(1, 11, 1, "v").SetFirmCode("FA");
    AddClass(1, 12, 1, "v").SetFirmCode("FB");
    PERM_DESC& market = Market(1);
    ASSERT_EQ(market.GetFirmCode(), MIXED);
    Select(market, MARKET_ROW, true);
    std::string chosen;
    ASSERT_TRUE(Current().Firms().GetSelected(chosen));
    EXPECT_EQ(chosen, MIXED);
    EXPECT_TRUE(Current().Firms().IsUnresolved());
}

TEST_F(FormsFixture, SubbrokerFirmMatchesTheWholeClassCode)
{
    FormOptions options;
    options.firmCodes = {"FA"};
    options.subbroker = true;
    options.subbrokerRestriction = true;
    // The class code is SBR. F1 has it as the start of SBRF and F3 as the end of XSBR, and neither
    // may match. F2 lists it as a whole item, and the blank after its comma does no harm. Beside
    // F2 the list keeps FA, so two entries are left.
    options.subbrokerFirms = {{"F1", "SBRF,TQBR"}, {"F2", "SBR, EQOB"}, {"F3", "XSBR"}};
    Make(options);
    PERM_DESC& row = AddClass(1, 11, 1, "v");
    row.SetCode("SBR");
    Select(row, CLASS_ROW, false);
    HWND list = Current().Item(IDC_FIRM_LIST);
    ASSERT_EQ(SendMessageA(list, CB_GETCOUNT, 0, 0), 2);
    EXPECT_EQ(ListText(list, 0), "F2");
    EXPECT_EQ(ListText(list, 1), "FA");
}

TEST_F(FormsFixture, FirmEditRefusesBlanksAndHyphens)
{
    PERM_DESC& row = ChosenClass(1, "v");
    HWND edit = Current().Item(IDC_FIRM_EDIT);
    // No firm codes were offered in the options, so the selector shows a free edit in place of the
    // list.
    ASSERT_TRUE(IsWindowVisible(edit));
    SetFocus(edit);
    win32ui::testing::PumpMessages();
    for (const char* typed : {"AB", " ", "-", "_1"})
    {
        win32ui::input::Type(edit, typed);
        win32ui::testing::PumpMessages();
    }
    // The blank and the hyphen are swallowed as they are typed, while the underscore passes: "AB"
    // and "_1" join to "AB_1". The row follows the typing without waiting for the edit to lose the
    // focus.
    EXPECT_EQ(Current().GetText(IDC_FIRM_EDIT), "AB_1");
    EXPECT_EQ(row.GetFirmCode(), "AB_1");
}

// ------------------------------------------------------------ codes

TEST(FormCodes, JoinCodesShowsTenAndAnEllipsis)
{
    std::vector<std::string> codes;
    for (int i = 0; i < 11; ++i)
        codes.push_back("C" + std::to_string(i));
    // Eleven codes show ten and the ellipsis. With the last one removed below, the ten stand
    // without it, so the mark appears from the eleventh code on.
    EXPECT_EQ(JoinCodes(codes, ',', true, true), "C0, C1, C2, C3, C4, C5, C6, C7, C8, C9, ...");
    EXPECT_EQ(JoinCodes({"A", "B"}, ';', true, true), "A; B");
    EXPECT_EQ(JoinCodes({}, ',', true, true), "");
    codes.pop_back();
    EXPECT_EQ(JoinCodes(codes, ',', true, true), "C0, C1, C2, C3, C4, C5, C6, C7, C8, C9");
}

TEST(FormCodes, ReportShowsFiveCodesAndMore)
{
    EXPECT_EQ(CodesReport("T:", {"A", "B"}), "T: \nA\nB");
    // The report stops after five codes: the sixth is replaced by the ellipsis.
    EXPECT_EQ(CodesReport("T:", {"1", "2", "3", "4", "5", "6"}), "T: \n1\n2\n3\n4\n5\n...");
}

TEST_F(FormsFixture, DealerCodeKeepsTheFirstWord)
{
    PERM_DESC& row = ChosenClass(1, "vbtoSC");
    HWND edit = Current().Item(IDC_DEALER_CODE);
    ASSERT_TRUE(IsWindowEnabled(edit));
    SetFocus(edit);
    // The text arrives in one piece, as a paste does, so the edit has to cut it at the first blank
    // itself: "ab cd" leaves "ab".
    SendMessageA(edit, EM_REPLACESEL, TRUE, reinterpret_cast<LPARAM>("ab cd"));
    EXPECT_EQ(Current().GetText(IDC_DEALER_CODE), "ab");
    // Moving the focus away is what hands the text to the row.
    SetFocus(m_hostWindow);
    EXPECT_EQ(row.GetCodeAtDealer(), "ab");
    // Unchecking "Subadministrator" empties and disables the code.
    Click(IDC_SUBADMIN);
    EXPECT_EQ(row.GetCodeAtDealer(), "");
    EXPECT_FALSE(IsWindowEnabled(edit));
}

// For a market, MIXED says that the classes have different codes. Unchecking the box disables the
// field but keeps the marker, whereas a single class has its code emptied at that point.
TEST_F(FormsFixture, MarketDealerMarkerSurvivesUnchecking)
{
    Make();
    AddClass(1, 11, 1, "vSC").SetCodeAtDealer("D1");
    AddClass(1, 12, 1, "vSC").SetCodeAtDealer("D2");
    PERM_DESC& market = Market(1);
    ASSERT_EQ(market.GetCodeAtDealer(), MIXED);
    Select(market, MARKET_ROW);
    EXPECT_EQ(Current().GetText(IDC_DEALER_CODE), MIXED);
    Click(IDC_SUBADMIN);
    EXPECT_EQ(market.GetCodeAtDealer(), MIXED);
    EXPECT_FALSE(Current().IsEnabled(IDC_DEALER_CODE));
}

TEST_F(FormsFixture, ElevenCodesAreShortAndReadOnlyTenStayEditable)
{
    // Ten is the last count that can be edited in place. From eleven on the field shows a
    // shortened text, and it has to be read-only, or leaving it would commit the shortened list as
    // if it were complete.
    for (int count : {10, 11})
    {
        Make();
        std::vector<std::string> codes;
        for (int i = 0; i < count; ++i)
            codes.push_back("K" + std::to_string(10 + i));
        PERM_DESC& row = AddClass(1, 11, 1, "v", codes);
        Select(row, CLASS_ROW);
        const std::string shown = Current().GetText(IDC_CODES);
        HWND edit = Current().Item(IDC_CODES);
        const bool readOnly = (GetWindowLongA(edit, GWL_STYLE) & ES_READONLY) != 0;
        EXPECT_EQ(readOnly, count > 10) << count;
        // The length is checked first because subtracting 3 from the size of a shorter text would
        // wrap round, and substr would throw.
        EXPECT_EQ(shown.size() > 4 && shown.substr(shown.size() - 3) == "...", count > 10) << shown;
        EXPECT_EQ(Current().GetText(IDC_CODES_COUNT), "Quantity of codes in list: " + std::to_string(count));
        // The button for the code editor works for both counts, so a long list can still be
        // changed there.
        EXPECT_TRUE(IsWindowEnabled(Current().Item(IDC_CODES_EDIT)));
    }
}

TEST_F(FormsFixture, LeavingTheCodeListCommitsItAsAChange)
{
    PERM_DESC& row = ChosenClass(1, "v", {"A1"});
    HWND edit = Current().Item(IDC_CODES);
    SetFocus(edit);
    SetWindowTextA(edit, "B2, A1, B2");
    const int before = m_host.modified;
    SetFocus(m_hostWindow);
    // The list is committed without duplicates and in order: "B2, A1, B2" gives A1 and B2, and the
    // field is rewritten to match.
    EXPECT_EQ(CodesOf(1, 11), (std::vector<std::string>{"A1", "B2"}));
    EXPECT_EQ(row.GetQtyCodes(), 2);
    EXPECT_GT(m_host.modified, before);
    EXPECT_EQ(Current().GetText(IDC_CODES), "A1, B2");
    // A code that does not parse leaves the list and keeps the focus.
    SetFocus(edit);
    // Thirteen characters are refused as a code. The old list stays in the row and the focus goes
    // back to the field, so the typing can be corrected.
    SetWindowTextA(edit, "ABCDEFGHIJKLM");
    ExpectMessageBox(IDOK, "", "Check spelling of the following client codes:");
    SetFocus(m_hostWindow);
    EXPECT_EQ(CodesOf(1, 11), (std::vector<std::string>{"A1", "B2"}));
    EXPECT_EQ(GetFocus(), edit);
}

TEST_F(FormsFixture, SpecialOperationsLightsActiveOperationsForASecond)
{
    PERM_DESC& row = ChosenClass(1, "vbto");
    Click(IDC_SPECIAL_OPS);
    EXPECT_TRUE(row.HasPerms("Mx"));
    EXPECT_TRUE(Current().IsChecked(IDC_ACTIVE_OPS));
    // The cast to a reference throws if the current form is of another class, which fails the test
    // here instead of at a later access.
    auto& codes = dynamic_cast<CClientCodeDealerCodeEdit&>(Current());
    HDC dc = GetDC(Current().Window());
    const auto brushOf = [&](int id)
    {
        // The form answers the colour message with a brush, so comparing the answers shows whether
        // the box is painted in the highlight colour.
        return SendMessageA(Current().Window(), WM_CTLCOLORBTN, reinterpret_cast<WPARAM>(dc),
                            reinterpret_cast<LPARAM>(Current().Item(id)));
    };
    EXPECT_TRUE(codes.HighlightActive());
    const LRESULT lit = brushOf(IDC_ACTIVE_OPS);
    EXPECT_NE(lit, 0);
    // The light lasts exactly 1000 milliseconds: it is still on after 999 and goes out with the
    // next one.
    win32ui::testing::AdvanceClock(999);
    EXPECT_TRUE(codes.HighlightActive());
    win32ui::testing::AdvanceClock(1);
    EXPECT_FALSE(codes.HighlightActive());
    EXPECT_NE(brushOf(IDC_ACTIVE_OPS), lit);
    ReleaseDC(Current().Window(), dc);
    // Unchecking "Active operations" takes "Special operations" along.
    Click(IDC_ACTIVE_OPS);
    EXPECT_FALSE(row.HasPerm('M'));
    EXPECT_TRUE(codes.HighlightSpecial());
}

// ------------------------------------------------------------ additional rights

TEST_F(FormsFixture, AdditionalRightsAreAddedThroughTheInputRow)
{
    Make();
    // The last argument tells the kinds apart: Leverage offers a list of values, Margin just yes
    // or no.
    m_host.tags = {{1, Tag(1, "Margin", false)}, {2, Tag(2, "Leverage", true)}};
    PERM_DESC& row = AddClass(1, 11, 1, "v");
    Select(row, CLASS_ROW);
    CAdditionalRightsPanel& panel = *Current().Panel();
    Current().Panel()->SetExpanded(true);
    ASSERT_NE(panel.List(), nullptr);
    EXPECT_EQ(Current().GetText(IDC_TAGS_CAPTION), "Additional rights (0)");
    EXPECT_EQ(TagRows(panel), std::vector<std::string>{});
    HWND tagChooser = panel.InputControl(CAdditionalRightsPanel::COLUMN_TAG);
    HWND valueChooser = panel.InputControl(CAdditionalRightsPanel::COLUMN_VALUE);
    HWND add = panel.InputControl(CAdditionalRightsPanel::COLUMN_BUTTON);
    ASSERT_NE(tagChooser, nullptr);
    ASSERT_NE(valueChooser, nullptr);
    ASSERT_NE(add, nullptr);
    EXPECT_TRUE(IsWindowVisible(tagChooser));
    EXPECT_EQ(ComboTexts(tagChooser), (std::vector<std::string>{"", "Margin", "Leverage"}));
    EXPECT_FALSE(IsWindowEnabled(valueChooser)) << "no tag chosen, no values";

    // Nothing chosen: the plus adds nothing.
    ClickWindow(add);
    EXPECT_TRUE(row.GetTags().empty());
    EXPECT_EQ(m_host.modified, 0);

    // Choosing a tag offers its values; the value shown is the one added.
    Choose(tagChooser, "Leverage");
    EXPECT_EQ(panel.PendingTag(), 2);
    EXPECT_EQ(ComboTexts(valueChooser), (std::vector<std::string>{"Low", "High"}));
    EXPECT_TRUE(IsWindowEnabled(valueChooser));
    Choose(valueChooser, "High");
    // The pending value is the number stored with the tag, not its text: High is 1 here and is
    // what the row gets below.
    EXPECT_EQ(panel.PendingValue(), 1);
    ClickWindow(add);
    ASSERT_EQ(row.GetTags().Tags().size(), 1u);
    EXPECT_EQ(row.GetTags().Tags()[0].TagId, 2);
    EXPECT_EQ(row.GetTags().Tags()[0].Value, 1);
    EXPECT_EQ(TagRows(panel), std::vector<std::string>{"Leverage=High"});
    // The lines are found by the tag id they carry. The line just added becomes the selected one.
    EXPECT_EQ(GetSelection(panel.List()), GetCurrentIndex(panel.List(), 2));
    EXPECT_EQ(Current().GetText(IDC_TAGS_CAPTION), "Additional rights (1)");
    EXPECT_EQ(m_host.modified, 1);
    // The input row starts again and offers only the tag the row lacks.
    EXPECT_EQ(panel.PendingTag(), 0);
    EXPECT_EQ(ComboTexts(tagChooser), (std::vector<std::string>{"", "Margin"}));

    // A yes-or-no tag offers "Yes" and "No"; "Yes" is shown first.
    Choose(tagChooser, "Margin");
    EXPECT_EQ(ComboTexts(valueChooser), (std::vector<std::string>{"Yes", "No"}));
    // "Yes" comes first in the list although its value is 1, so a position in the chooser must not
    // be taken for the value.
    EXPECT_EQ(panel.PendingValue(), 1);
    ClickWindow(add);
    EXPECT_EQ(TagRows(panel), (std::vector<std::string>{"Leverage=High", "Margin=Yes"}));
    EXPECT_FALSE(IsWindowEnabled(tagChooser)) << "every tag of the catalog is held";
    EXPECT_EQ(m_host.modified, 2);
}

TEST_F(FormsFixture, AdditionalRightsAHeldTagBlinksItsRowAndStaysOne)
{
    Make();
    m_host.tags = {{1, Tag(1, "Margin", false)}, {2, Tag(2, "Leverage", true)}};
    PERM_DESC& row = AddClass(1, 11, 1, "v");
    row.GetTagsForEdit().Add({2, 0});
    row.GetTagsForEdit().Add({1, 1});
    Select(row, CLASS_ROW);
    CAdditionalRightsPanel& panel = *Current().Panel();
    panel.SetExpanded(true);
    EXPECT_EQ(panel.OfferedTags(), std::vector<int>{}) << "the choice never offers a tag the row has";
    // Both tags of the catalog are held, so the chooser cannot offer one. The pending choice is
    // set directly to reach the check that refuses a second entry for the same tag.
    panel.ChoosePending(1, 0);
    EXPECT_FALSE(panel.AddPending());
    EXPECT_EQ(panel.BlinkedTag(), 1);
    EXPECT_EQ(row.GetTags().Tags().size(), 2u);
    EXPECT_EQ(m_host.modified, 0);

    // The held row blinks three times in its warning colour, the other
    // row never.
    HWND list = panel.List();
    // Reads the background of the row's third column as it is drawn now, finding the row again by
    // its tag.
    auto colours = [list](int tag) { return rowvane::ListReader(list).Look(GetCurrentIndex(list, tag), 2).back; };
    const COLORREF on = CAdditionalRightsPanel::BLINK_BACK;
    EXPECT_EQ(on, RGB(255, 187, 187));
    // The first look comes before the clock moves, so seven ticks give eight phases. The row is
    // coloured at phases 0, 2 and 4, which makes three blinks, and the last two ticks show that it
    // stays plain afterwards.
    std::vector<bool> phases{colours(1) == on};
    for (int tick = 0; tick < 7; ++tick)
    {
        win32ui::testing::AdvanceClock(CAdditionalRightsPanel::BLINK_INTERVAL_MS);
        phases.push_back(colours(1) == on);
        EXPECT_NE(colours(2), on) << tick;
    }
    EXPECT_EQ(phases, (std::vector<bool>{true, false, true, false, true, false, false, false}));
}

TEST_F(FormsFixture, AdditionalRightsRowsShowTheirValuesAndAreDeletedByTheirCross)
{
    Make();
    m_host.tags = {{1, Tag(1, "Margin", false)}, {2, Tag(2, "Leverage", true)}, {3, Tag(3, "Short", false)}};
    PERM_DESC& row = AddClass(1, 11, 1, "v");
    // -1: the classes of a market give the tag different values.
    row.GetTagsForEdit().Add({1, 0});
    row.GetTagsForEdit().Add({2, -1});
    // A yes-or-no tag treats a value other than 0 as yes, so 7 is shown as "Yes". Tag 9 is missing
    // from the catalog: its row is kept with an empty name and can still be deleted.
    row.GetTagsForEdit().Add({3, 7});
    row.GetTagsForEdit().Add({9, 1});
    Select(row, CLASS_ROW);
    CAdditionalRightsPanel& panel = *Current().Panel();
    panel.SetExpanded(true);
    EXPECT_EQ(TagRows(panel), (std::vector<std::string>{"Margin=No", "Leverage=<...>", "Short=Yes", "=Yes"}))
        << "an unknown tag has no name";
    // Every row shows its cross, the input row its plus.
    HWND tagList = panel.List();
    HBITMAP cross = panel.Wrapper()->ImageBitmap(CAdditionalRightsPanel::BITMAP_DELETE);
    ASSERT_NE(cross, nullptr);
    for (int tag : {1, 2, 3, 9})
        EXPECT_EQ(rowvane::ListReader(tagList).Look(GetCurrentIndex(tagList, tag), 0).image, cross) << tag;
    EXPECT_NE(SendMessageA(panel.InputControl(CAdditionalRightsPanel::COLUMN_BUTTON), STM_GETIMAGE, IMAGE_BITMAP, 0),
              0);
    EXPECT_EQ(Current().GetText(IDC_TAGS_CAPTION), "Additional rights (4)");

    // The cross of a row deletes its tag.
    HWND list = panel.List();
    RECT cell{};
    ASSERT_TRUE(GetItemRect(list, GetCurrentIndex(list, 2), CAdditionalRightsPanel::COLUMN_BUTTON, &cell));
    // The click goes to the middle of the cross's cell, since the cell's place decides which tag
    // is deleted.
    win32ui::input::ClickAt(list, POINT{(cell.left + cell.right) / 2, (cell.top + cell.bottom) / 2});
    win32ui::testing::PumpMessages();
    EXPECT_FALSE(row.GetTags().IsExistTag(2));
    EXPECT_FALSE(HasLineWithData(list, 2));
    EXPECT_EQ(TagRows(panel), (std::vector<std::string>{"Margin=No", "Short=Yes", "=Yes"}));
    EXPECT_EQ(Current().GetText(IDC_TAGS_CAPTION), "Additional rights (3)");
    EXPECT_EQ(m_host.modified, 1);
    // A deleted tag is offered again. Tags 1 and 3 are still held, so Leverage is the sole choice
    // beside the empty entry.
    EXPECT_EQ(ComboTexts(panel.InputControl(CAdditionalRightsPanel::COLUMN_TAG)),
              (std::vector<std::string>{"", "Leverage"}));

    // A value changed over its row is the entry's value and marks the row.
    ASSERT_TRUE(GetItemRect(list, GetCurrentIndex(list, 1), CAdditionalRightsPanel::COLUMN_VALUE, &cell));
    // A double click opens a temporary chooser over the cell. It works on the existing entry, so
    // choosing a value changes the tag in place and adds no second one.
    win32ui::input::DoubleClickAt(list, POINT{(cell.left + cell.right) / 2, (cell.top + cell.bottom) / 2});
    win32ui::testing::PumpMessages();
    CellEditor* editor = panel.Wrapper()->GetEditor(CAdditionalRightsPanel::COLUMN_VALUE);
    ASSERT_NE(editor, nullptr);
    HWND overRow = editor->TemporaryWindow();
    ASSERT_NE(overRow, nullptr);
    EXPECT_EQ(ComboTexts(overRow), (std::vector<std::string>{"Yes", "No"}));
    Choose(overRow, "Yes");
    EXPECT_EQ(row.GetTags().Tags()[0].Value, 1);
    EXPECT_EQ(TagRows(panel)[0], "Margin=Yes");
    EXPECT_EQ(m_host.modified, 2);
}

TEST_F(FormsFixture, AdditionalRightsOfAMarketShowDifferingValuesAsMixed)
{
    Make();
    m_host.tags = {{1, Tag(1, "Margin", false)}, {2, Tag(2, "Leverage", true)}};
    // Tag 1 is 1 in one class and 0 in the other, so the market shows it as mixed. Tag 2 has the
    // same value in both and keeps its text. The tags go in before Market(1) is called, which
    // gives the row that is shown.
    AddClass(1, 11, 1, "v").GetTagsForEdit().Add({1, 1});
    AddClass(1, 12, 1, "v").GetTagsForEdit().Add({1, 0});
    m_host.rows[1].m_classes[11].m_desc.GetTagsForEdit().Add({2, 1});
    m_host.rows[1].m_classes[12].m_desc.GetTagsForEdit().Add({2, 1});
    PERM_DESC& market = Market(1);
    Select(market, MARKET_ROW);
    Current().Panel()->SetExpanded(true);
    EXPECT_EQ(TagRows(*Current().Panel()), (std::vector<std::string>{"Margin=<...>", "Leverage=High"}));
}

TEST_F(FormsFixture, AdditionalRightsArrowsShowTheirIconsAndCollapseMovesTheCodes)
{
    ChosenClass(1, "v");
    CAdditionalRightsPanel& panel = *Current().Panel();
    EXPECT_FALSE(panel.IsExpanded());
    ASSERT_NE(panel.RightArrow(), nullptr);
    ASSERT_NE(panel.DownArrow(), nullptr);
    HWND right = Current().Item(IDC_TAGS_RIGHT);
    HWND down = Current().Item(IDC_TAGS_DOWN);
    // The two arrows share one place and take turns in being visible: the right one while the
    // panel is collapsed, the down one while it is expanded.
    EXPECT_EQ(panel.RightArrow()->GetHwnd(), right);
    EXPECT_EQ(panel.DownArrow()->GetHwnd(), down);
    EXPECT_TRUE(IsWindowVisible(right));
    EXPECT_FALSE(IsWindowVisible(down));
    EXPECT_EQ(TopOf(IDC_TAGS_RIGHT), TopOf(IDC_TAGS_DOWN)) << "both arrows sit in one place";
    RECT size{};
    GetClientRect(right, &size);
    EXPECT_EQ(size.right, 16);
    EXPECT_EQ(size.bottom, 16);
    // Enabled: the active picture; disabled: the inactive one.
    EXPECT_EQ(panel.RightArrow()->Shown(), panel.RightArrow()->ActivePicture());
    EXPECT_NE(panel.RightArrow()->ActivePicture(), panel.RightArrow()->InactivePicture());
    panel.EnableArrows(false);
    EXPECT_EQ(panel.RightArrow()->Shown(), panel.RightArrow()->InactivePicture());
    ClickWindow(right);
    EXPECT_FALSE(panel.IsExpanded()) << "a disabled arrow does nothing";
    panel.EnableArrows(true);
    EXPECT_EQ(panel.RightArrow()->Shown(), panel.RightArrow()->ActivePicture());

    // Expanding moves the code controls down by the shift, collapsing back.
    const int shift = panel.Shift();
    // A shift of 0 would let the comparisons below pass without a control having moved.
    ASSERT_GT(shift, 0);
    const int moved[] = {IDC_CODES_LABEL, IDC_CODES, IDC_CODES_EDIT, IDC_CODES_INVERSION, IDC_CODES_COUNT};
    std::vector<int> tops;
    for (int id : moved)
        tops.push_back(TopOf(id));
    ClickWindow(right);
    EXPECT_TRUE(panel.IsExpanded());
    EXPECT_TRUE(IsWindowVisible(panel.List()));
    EXPECT_TRUE(IsWindowVisible(panel.InputControl(CAdditionalRightsPanel::COLUMN_TAG)));
    EXPECT_FALSE(IsWindowVisible(right));
    EXPECT_TRUE(IsWindowVisible(down));
    std::size_t i = 0;
    for (int id : moved)
        EXPECT_EQ(TopOf(id), tops[i++] + shift) << id;
    // The expanded group ends above the code label.
    RECT list{};
    GetWindowRect(panel.Wrapper()->GetPanelWnd(), &list);
    // Both corners of the screen rectangle are converted to the form's coordinates, the ones TopOf
    // is compared in.
    MapWindowPoints(nullptr, Current().Window(), reinterpret_cast<POINT*>(&list), 2);
    EXPECT_LE(list.bottom, TopOf(IDC_CODES_LABEL));
    ClickWindow(down);
    EXPECT_FALSE(panel.IsExpanded());
    EXPECT_FALSE(IsWindowVisible(panel.List()));
    EXPECT_FALSE(IsWindowVisible(panel.InputControl(CAdditionalRightsPanel::COLUMN_TAG)));
    i = 0;
    for (int id : moved)
        EXPECT_EQ(TopOf(id), tops[i++]) << id;
    // The caption is as wide as its text (six pixels a character); the
    // line starts 8 dialog units (12 pixels) right of it and runs to the
    // form's right edge.
    ClickWindow(right);
    const std::string caption = Current().GetText(IDC_TAGS_CAPTION);
    EXPECT_EQ(caption, "Additional rights (0)");
    RECT captionPlace{};
    GetWindowRect(Current().Item(IDC_TAGS_CAPTION), &captionPlace);
    MapWindowPoints(nullptr, Current().Window(), reinterpret_cast<POINT*>(&captionPlace), 2);
    RECT line{};
    GetWindowRect(Current().Item(IDC_TAGS_LINE), &line);
    MapWindowPoints(nullptr, Current().Window(), reinterpret_cast<POINT*>(&line), 2);
    RECT form{};
    GetClientRect(Current().Window(), &form);
    // The caption has 21 characters, which makes 126 pixels. A longer count widens it and pushes
    // the line to the right.
    EXPECT_EQ(captionPlace.right - captionPlace.left, static_cast<LONG>(6 * caption.size()));
    EXPECT_EQ(line.left, captionPlace.right + 12);
    EXPECT_EQ(line.right, form.right);
    EXPECT_EQ(line.bottom - line.top, 1);
    ClickWindow(down);
    // The caption toggles too.
    win32ui::input::Click(Current().Item(IDC_TAGS_CAPTION));
    win32ui::testing::PumpMessages();
    EXPECT_TRUE(panel.IsExpanded());
}

// The expanded state goes from form to form, so it does not depend on which class was selected
// when the panel was opened. The futures and report forms have the same dialog id, which is why
// the form itself is compared.
TEST_F(FormsFixture, AnotherFormTakesThePanelsState)
{
    Make();
    PERM_DESC& futures = AddClass(1, 11, 3, "v");
    PERM_DESC& report = AddClass(1, 12, 11, "v");
    Select(futures, CLASS_ROW);
    Current().Panel()->SetExpanded(true);
    Select(report, CLASS_ROW);
    EXPECT_EQ(Current().DialogId(), 237);
    EXPECT_EQ(&Current(), static_cast<CBaseForm*>(&Set().Report()));
    EXPECT_TRUE(Current().Panel()->IsExpanded());
    EXPECT_FALSE(IsWindowVisible(Set().Futures().Window()));
}

TEST_F(FormsFixture, AFreedFormNoLongerReachesItsHost)
{
    ChosenClass(1, "vS");
    HWND window = Current().Window();
    // The focus in a form's edit: destroying the edit tells its dialog the
    // focus has gone, while the form is being freed.
    SetFocus(Current().Item(IDC_CODES));
    win32ui::testing::PumpMessages();
    ASSERT_EQ(GetFocus(), Current().Item(IDC_CODES));
    // The count starts at 0 here, after the focus has moved, so what it shows at the end comes
    // from freeing the form.
    m_host.commands = 0;
    // The host lets go of the set and the row before the set is freed, because both pointers would
    // otherwise refer to objects on their way out.
    m_host.set = nullptr;
    m_host.row = nullptr;
    m_set.reset();
    EXPECT_FALSE(IsWindow(window));
    EXPECT_EQ(m_host.commands, 0) << "a form being freed hands nothing to its host";
}

TEST_F(FormsFixture, AFormWhoseWindowWentFirstIsFreedQuietly)
{
    Make();
    PERM_DESC& row = AddClass(1, 11, 1, "v");
    row.GetTagsForEdit().Add({1, 1});
    Select(row, CLASS_ROW);
    // The reference stays valid after the window is destroyed, because the form object belongs to
    // the set and not to its window.
    CBaseForm& form = Current();
    ASSERT_NE(form.Panel(), nullptr);
    // The page the forms sit on goes before the editor that owns them.
    DestroyWindow(form.Window());
    // Once its window is gone the form has no panel and gives null for its controls. Freeing it
    // afterwards must not reach for the dead window a second time.
    EXPECT_EQ(form.Window(), nullptr);
    EXPECT_EQ(form.Panel(), nullptr);
    EXPECT_EQ(form.Item(IDC_QUOTES), nullptr);
    m_host.set = nullptr;
    m_host.row = nullptr;
    m_set.reset();
}

TEST_F(FormsFixture, LockedRightsLeaveOnlyTheCodes)
{
    Make();
    // The lock is set before the row is selected, so that the filling of the form already respects
    // it. The rights and the templates are closed, while the codes and the arrow of the additional
    // rights stay usable.
    Set().SetRightsLocked(true);
    PERM_DESC& row = AddClass(1, 11, 1, "vSC");
    Select(row, CLASS_ROW);
    EXPECT_FALSE(Current().IsEnabled(IDC_QUOTES));
    EXPECT_FALSE(Current().IsEnabled(IDC_TEMPLATE_NO_PERMS));
    EXPECT_TRUE(Current().IsEnabled(IDC_CODES));
    EXPECT_TRUE(Current().IsEnabled(IDC_TAGS_RIGHT));
}

TEST_F(FormsFixture, SubbrokerWithoutUsersRightSeesNothingEnabled)
{
    FormOptions options;
    // Both options together close the form, and unlike with locked rights the client codes are
    // closed too.
    options.subbroker = true;
    options.canEditUsers = false;
    Make(options);
    PERM_DESC& row = AddClass(1, 11, 1, "v");
    Select(row, CLASS_ROW);
    for (int id : {IDC_QUOTES, IDC_CODES, IDC_TEMPLATE_NO_PERMS, IDC_DEALER_CODE})
        EXPECT_FALSE(Current().IsEnabled(id)) << id;
}
} // namespace

namespace
{
std::vector<int> ControlIds(HWND dialog)
{
    std::vector<int> ids;
    // Walks the children in their window order, which in a fresh dialog is the order of the
    // template. Comparing two such lists therefore checks the tab order as well as the ids.
    for (HWND child = GetWindow(dialog, GW_CHILD); child != nullptr; child = GetWindow(child, GW_HWNDNEXT))
        ids.push_back(GetDlgCtrlID(child));
    return ids;
}

// Handles no command, so the dialog shows what its template holds. TRUE for WM_INITDIALOG lets the
// system set the first focus.
INT_PTR CALLBACK PlainProc(HWND, UINT message, WPARAM, LPARAM)
{
    return message == WM_INITDIALOG ? TRUE : FALSE;
}

TEST_F(FormsFixture, EveryDialogHasTheSameControlsInBothLanguages)
{
    for (int dialog :
         {IDD_SECURITIES_FORM, IDD_INSTRUCTIONS_FORM, IDD_VLK_FORM, IDD_CLASS_CODES_EDITOR, IDD_MARKET_CODES_EDITOR})
    {
        std::vector<int> ids[2];
        std::string texts[2];
        int at = 0;
        for (LANGID language : {LANGID(1033), LANGID(1049)})
        {
            SetThreadLocale(MAKELCID(language, SORT_DEFAULT));
            // The language is set on the thread just before, so each pass creates the dialog from
            // the template of its own language.
            HWND window = CreateDialogParamLang(korrin::PluginModule(), dialog, m_hostWindow, PlainProc, 0);
            ASSERT_NE(window, nullptr) << dialog << " " << language;
            ids[at] = ControlIds(window);
            if (HWND first = GetWindow(window, GW_CHILD))
            {
                char text[256] = {};
                GetWindowTextA(first, text, sizeof text);
                texts[at] = text;
            }
            DestroyWindow(window);
            ++at;
        }
        // Puts English back, since the other tests compare English texts.
        SetThreadLocale(MAKELCID(1033, SORT_DEFAULT));
        EXPECT_EQ(ids[0], ids[1]) << dialog;
        // Two empty lists would be equal as well, so the controls have to be there.
        EXPECT_FALSE(ids[0].empty()) << dialog;
        // Different texts on the first control show that two templates were really loaded. If the
        // same one came up for both languages, equal ids would mean nothing.
        EXPECT_NE(texts[0], texts[1]) << dialog;
    }
}
} // namespace
