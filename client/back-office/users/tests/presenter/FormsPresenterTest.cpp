// The securities form on a market row whose classes differ, and the market
// client codes editor, as an administrator sees them under the presenter: a
// click on a check-box peer reaches the form as the model's own click, a
// peer shows the model's text, and a screenshot of each.
#include "users/forms/ClientCodesEditors.h"
#include "tests/FormsTestSupport.h"
#include "PresenterFixture.h"

#include <QCheckBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>

#include <memory>
#include <string>

namespace
{
using namespace korrin::forms;

// Copies at most 511 characters, so a longer text is cut. The zeroed buffer makes a window without
// text give an empty string. The bytes are in the ANSI code page while toStdString() gives UTF-8,
// so comparing the two works for ASCII texts.
std::string TextOf(HWND window)
{
    char text[512] = {};
    GetWindowTextA(window, text, sizeof text);
    return text;
}

class FormsPresenter : public qtpresenter::testing::PresenterTest
{
protected:
    void SetUp() override
    {
        PresenterTest::SetUp();
        // Pins the thread to US English, so that text depending on the thread's locale does not
        // vary with the machine.
        SetThreadLocale(MAKELCID(1033, SORT_DEFAULT));
        RegisterWindowClass("FormsPresenterHost", DefWindowProcA, FaceBrush());
        m_window = CreateWindowExA(0, "FormsPresenterHost", "Rights by classes", WS_OVERLAPPEDWINDOW | WS_VISIBLE, 0, 0,
                                   690, 590, nullptr, nullptr, nullptr, nullptr);
        ASSERT_NE(m_window, nullptr);
        // The frame has no WS_VISIBLE, so it is never drawn. For a child window the menu argument
        // carries the control id, by which this one can be found in m_window.
        CreateWindowExA(0, "STATIC", "", WS_CHILD | SS_ETCHEDFRAME, 6, 6, 672, 95, m_window,
                        reinterpret_cast<HMENU>(static_cast<INT_PTR>(IDC_FORMS_PLACE)), nullptr, nullptr);
    }
    void TearDown() override
    {
        // The host's plain pointer is cleared before the set it points to goes, and the set goes
        // while its parent window still exists.
        m_host.set = nullptr;
        m_set.reset();
        // TearDown also runs when SetUp stopped at a failed assertion, so the window may be null
        // here.
        if (IsWindow(m_window))
            DestroyWindow(m_window);
        Pump();
        PresenterTest::TearDown();
    }

    // Fills one class row under market 1. The market's own id, name and code are written again
    // with the same values on each call, so the classes can be added in any order. The returned
    // reference points into m_host, which lets the caller add the firm code and tags in place.
    PERM_DESC& AddClass(int classId, const std::string& name, const std::string& mode)
    {
        CInfoUserMarketsClasses& market = m_host.rows[1];
        market.GetMarketPerm()->SetID(1);
        market.GetMarketPerm()->SetName("Equities");
        market.GetMarketPerm()->SetCode("EQ");
        PERM_DESC& row = market.m_classes[classId].m_desc;
        row.SetID(classId);
        row.SetType(1);
        row.SetName(name);
        row.SetCode(name);
        row.SetMode(mode);
        // Takes no argument, so the mode has to be set before this call.
        row.SetRoleUpToMode();
        return row;
    }

    HWND m_window = nullptr;
    forms_test::TestHost m_host;
    // Owns the forms that m_host.set points to. Declared after m_host, so it is destroyed first.
    std::unique_ptr<CPermFormSet> m_set;
};

TEST_F(FormsPresenter, SecuritiesFormOnAMarketOfDifferingClasses)
{
    FormOptions options;
    options.firmCodes = {"MC0001", "MC0002"};
    m_set = std::make_unique<CPermFormSet>(nullptr, options);
    m_host.set = m_set.get();
    m_host.tags = {{1, forms_test::Tag(1, "Margin", false)},
                   {2, forms_test::Tag(2, "Leverage", true)},
                   {3, forms_test::Tag(3, "Short sales", false)}};
    ASSERT_TRUE(m_set->CreateForms(m_window, &m_host));
    // The two modes share "vpbtox" and differ in the rest: T and G are here only, L is in the
    // second class only. That L is what leaves the positions box undecided below.
    PERM_DESC& first = AddClass(11, "TQBR", "vpbtoxTG");
    first.SetFirmCode("MC0001");
    first.GetTagsForEdit().Add({1, 1});
    first.GetTagsForEdit().Add({2, 1});
    PERM_DESC& second = AddClass(12, "TQOB", "vpbtoxL");
    second.SetFirmCode("MC0002");
    second.GetTagsForEdit().Add({1, 0});
    second.GetTagsForEdit().Add({2, 1});
    m_host.rows[1].m_classes[11].m_clientCodes = {"C01", "C02"};
    m_host.rows[1].m_classes[12].m_clientCodes = {"C01"};
    // Runs once both classes are complete, since the market row takes its combined state from
    // them, and before that row is selected.
    m_host.rows[1].SetParameterToMarketFromClasses();
    PERM_DESC& market = *m_host.rows[1].GetMarketPerm();
    m_host.row = &market;
    m_host.kind = MARKET_ROW;
    // The flag is up only while SelectForRow fills the form. The last check wants exactly one
    // modification, so filling must not count as an edit.
    m_host.selecting = true;
    m_set->SelectForRow(IDC_MARKET_TABLE, market, MARKET_ROW, m_host.rows, true);
    m_host.selecting = false;
    m_set->Current()->Panel()->SetExpanded(true);
    Pump();
    // Taken after the selection, because the selected row decides which form is current.
    CBaseForm& form = *m_set->Current();
    ASSERT_EQ(form.Checked(IDC_SET_POSITIONS), BST_INDETERMINATE);

    auto* available = PeerAs<QCheckBox>(form.Item(IDC_CLASS_AVAILABLE));
    ASSERT_NE(available, nullptr);
    EXPECT_EQ(available->text().toStdString(), TextOf(form.Item(IDC_CLASS_AVAILABLE)));
    EXPECT_EQ(available->checkState(), Qt::Checked);
    auto* positions = PeerAs<QCheckBox>(form.Item(IDC_SET_POSITIONS));
    ASSERT_NE(positions, nullptr);
    EXPECT_EQ(positions->checkState(), Qt::PartiallyChecked);
    // The expanded group: its arrow shows its picture, the tag list its
    // rows over the input row.
    auto* down = PeerAs<QLabel>(form.Item(IDC_TAGS_DOWN));
    ASSERT_NE(down, nullptr);
    EXPECT_FALSE(down->pixmap(Qt::ReturnByValue).isNull());
    // Margin is 1 in class 11 and 0 in class 12, so it shows as "<...>". Leverage is 1 in both and
    // shows its common value, "High". No class holds "Short sales", so it gets no row.
    EXPECT_EQ(forms_test::TagRows(*form.Panel()), (std::vector<std::string>{"Margin=<...>", "Leverage=High"}));
    EXPECT_NE(PeerAs<QWidget>(form.Panel()->InputControl(CAdditionalRightsPanel::COLUMN_TAG)), nullptr);
    Shot(m_window, "forms-securities-market");
    form.Panel()->SetExpanded(false);
    Pump();
    auto* right = PeerAs<QLabel>(form.Item(IDC_TAGS_RIGHT));
    ASSERT_NE(right, nullptr);
    EXPECT_FALSE(right->pixmap(Qt::ReturnByValue).isNull());
    Shot(m_window, "forms-securities-market-collapsed");
    // A click on the arrow's picture expands the group again.
    QTest::mouseClick(right, Qt::LeftButton);
    Pump();
    EXPECT_TRUE(form.Panel()->IsExpanded());
    // Collapsed once more before the real edit. None of this expanding and collapsing may raise
    // the modified count.
    form.Panel()->SetExpanded(false);
    Pump();

    QTest::mouseClick(positions, Qt::LeftButton);
    Pump();
    // One click takes the box from undecided to checked, not to unchecked, and gives the market
    // row the right L that only class 12 had. The count of 1 covers everything since the form was
    // created.
    EXPECT_EQ(form.Checked(IDC_SET_POSITIONS), BST_CHECKED);
    EXPECT_TRUE(market.HasPerm('L'));
    EXPECT_EQ(m_host.modified, 1);
}

TEST_F(FormsPresenter, MarketClientCodesEditor)
{
    // MIXED alone stands as the current value, and pressing OK without an edit has to leave it in
    // place instead of turning it into a real list of codes.
    std::vector<std::string> current = {MIXED};
    std::vector<std::string> all = {"C01", "C02", "C03"};
    std::vector<std::string> some = {"K11", "K12"};
    CDlgEditClientCodesMarket dialog(nullptr, "Editor of clients codes  (market Equities)",
                                     "Client code on the dealer's side (separated by , )", current, all, some, ',');
    // DoModal blocks until the dialog ends, so the checks run as a step inside it, and the click
    // on OK at the end of that step lets it return.
    const INT_PTR result = RunWithSteps([&dialog] { return dialog.DoModal(); },
                                        {[this](HWND modal)
                                         {
                                             auto* first = PeerAs<QWidget>(GetDlgItem(modal, IDC_EDITOR_LIST_A));
                                             ASSERT_NE(first, nullptr);
                                             auto* count = PeerAs<QLabel>(GetDlgItem(modal, IDC_EDITOR_COUNT_A));
                                             ASSERT_NE(count, nullptr);
                                             // Three is the size of "all" (C01 to C03); "some" has
                                             // only two codes, so swapped lists would fail here.
                                             EXPECT_EQ(count->text().toStdString(), "Quantity of codes in list: 3");
                                             Shot(modal, "forms-codes-editor-market");
                                             auto* ok = PeerAs<QPushButton>(GetDlgItem(modal, IDOK));
                                             ASSERT_NE(ok, nullptr);
                                             QTest::mouseClick(ok, Qt::LeftButton);
                                         }});
    EXPECT_EQ(result, IDOK);
    EXPECT_EQ(current, std::vector<std::string>{MIXED});
    EXPECT_EQ(some, (std::vector<std::string>{"K11", "K12"}));
}
} // namespace
