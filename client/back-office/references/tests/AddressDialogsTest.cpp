// The network address dialogs on the window model: the entry dialog's
// splitting of an initial text, its typing order and its result, and the
// list dialog's add, edit and remove over the entry dialog it opens.
#include "references/DlgAddressIP.h"
#include "common/panels/DlgAddressIpEditList.h"
#include "tests/DialogStepsSupport.h"
#include "tests/KorrinTestSupport.h"

#include "plugin/PluginMivo.h"

#include <rowvane.h>

#include <gtest/gtest.h>

#include <string>
#include <vector>

using namespace korrin_test::dialog_steps;

namespace
{
std::vector<std::string> Parts(HWND dialog)
{
    std::vector<std::string> parts;
    for (int id : CDlgAddressIP::PART_FIELDS)
        parts.push_back(Text(dialog, id));
    return parts;
}

std::vector<std::string> Rows(HWND list)
{
    std::vector<std::string> rows;
    for (int row = 0; row < GetNRows(list); ++row)
    {
        char text[256] = {};
        GetCellText(list, row, 0, text, sizeof text);
        rows.push_back(text);
    }
    return rows;
}

std::string SelectedRow(HWND list)
{
    const int row = GetSelection(list);
    if (row < 0)
        return "<none>";
    char text[256] = {};
    GetCellText(list, row, 0, text, sizeof text);
    return text;
}

// Replaces a part field's whole text as typing would.
Step SetPart(int id, std::string text)
{
    return [id, text](HWND dialog) { SetDlgItemTextA(dialog, id, text.c_str()); };
}

class AddressDialogs : public korrin_test::KorrinModelTest
{
protected:
    void SetUp() override
    {
        KorrinModelTest::SetUp();
        m_plugin.StartOffline();
        m_info = m_plugin.GetPluginGlobalInfo();
    }
    INT_PTR RunEntry(CDlgAddressIP& dialog, std::vector<Step> steps)
    {
        return RunModal([&] { return dialog.DoModal(nullptr); }, std::move(steps));
    }
    INT_PTR RunList(CDlgAddressIpEditList& dialog, std::vector<Step> steps)
    {
        return RunModal([&] { return dialog.DoModal(nullptr); }, std::move(steps));
    }
    korrin_test::TestMivo m_plugin;
    CGlobalInfo* m_info = nullptr;
};

TEST_F(AddressDialogs, AnInitialTextFillsThePartsItsDotsDelimit)
{
    struct Case
    {
        const char* initial;
        std::vector<std::string> parts;
    };
    const std::vector<Case> cases = {
        {"10.1.2.3-10.1.2.30", {"10", "1", "2", "3", "10", "1", "2", "30"}},
        {"10.0.0.1 - 10.0.0.255", {"10", "0", "0", "1", "10", "0", "0", "255"}},
        {"192.168", {"192", "", "", "", "", "", "", ""}},
        {"192.168.1", {"192", "168", "", "", "", "", "", ""}},
        {"192", {"", "", "", "", "", "", "", ""}},
        {"10.*.*.*", {"10", "*", "*", "*", "", "", "", ""}},
        {"", {"", "", "", "", "", "", "", ""}},
    };
    for (const Case& c : cases)
    {
        CDlgAddressIP dialog(m_info, c.initial);
        RunEntry(dialog, {Look([&](HWND d) { EXPECT_EQ(Parts(d), c.parts) << c.initial; }), EndWith(IDCANCEL)});
    }
}

TEST_F(AddressDialogs, OkGivesTheNormalisedAddressOrRange)
{
    struct Case
    {
        const char* initial;
        std::vector<Step> edits;
        const char* result;
    };
    std::vector<Case> cases;
    cases.push_back({"10.1.2.3-10.1.2.30", {}, "10.1.2.3 - 10.1.2.30"});
    cases.push_back({"010.001.000.5", {}, "10.1.0.5"});
    cases.push_back({"10.*.*.*", {}, "10.*.*.*"});
    // The last address all zero or all empty: a single address.
    cases.push_back({"10.0.0.1-0.0.0.0", {}, "10.0.0.1"});
    cases.push_back({"", {SetPart(2277, "7")}, "7.0.0.0"});
    for (Case& c : cases)
    {
        CDlgAddressIP dialog(m_info, c.initial);
        c.edits.push_back(ClickControl(IDOK));
        EXPECT_EQ(RunEntry(dialog, c.edits), IDOK) << c.initial;
        EXPECT_EQ(dialog.m_address, c.result) << c.initial;
    }
}

TEST_F(AddressDialogs, AnEmptyOrZeroFirstAddressIsRefused)
{
    CDlgAddressIP dialog(m_info, nullptr);
    ExpectMessageBox(IDOK, "Attention", "Isn't specified beginning IP-address");
    RunEntry(dialog, {Look([](HWND d) { EXPECT_FALSE(Enabled(d, IDOK)); }), SetPart(2277, "0"),
                      Look([](HWND d) { EXPECT_TRUE(Enabled(d, IDOK)); }), ClickControl(IDOK),
                      Look([](HWND d) { EXPECT_EQ(GetFocus(), GetDlgItem(d, 2277)); }), EndWith(IDCANCEL)});
    EXPECT_EQ(dialog.m_address, "");
}

TEST_F(AddressDialogs, TypingMovesOnOnceAPartCanTakeNoFurtherDigit)
{
    struct Case
    {
        const char* typed;
        bool movesOn;
    };
    for (const Case& c : {Case{"30", true}, Case{"25", false}, Case{"255", true}, Case{"2", false}, Case{"26", true}})
        EXPECT_EQ(CDlgAddressIP::IsPartComplete(c.typed), c.movesOn) << c.typed;
    CDlgAddressIP dialog(m_info, nullptr);
    RunEntry(dialog, {TypeInto(2277, "30"), Look([](HWND d) { EXPECT_EQ(GetFocus(), GetDlgItem(d, 2279)); }),
                      TypeInto(2279, "25"), Look([](HWND d) { EXPECT_EQ(GetFocus(), GetDlgItem(d, 2279)); }),
                      TypeInto(2279, "5"), Look([](HWND d) { EXPECT_EQ(GetFocus(), GetDlgItem(d, 2281)); }),
                      TypeInto(2281, "26"), Look([](HWND d) { EXPECT_EQ(GetFocus(), GetDlgItem(d, 2283)); }),
                      TypeInto(2283, "1"), ClickControl(IDOK)});
    EXPECT_EQ(dialog.m_address, "30.255.26.1");
}

// ---------------------------------------------------------------- list

CInfoAddressIP Addresses(std::initializer_list<const char*> texts)
{
    CInfoAddressIP addresses;
    addresses.m_userId = 600;
    for (const char* text : texts)
        addresses.AddString(text);
    return addresses;
}

TEST_F(AddressDialogs, TheListSelectsTheGivenEntryAndOffersOkOnlyAfterAChange)
{
    CDlgAddressIpEditList dialog(m_info, Addresses({"10.0.0.2", "10.0.0.1 - 10.0.0.9"}), "10.0.0.2");
    RunList(dialog, {Look(
                         [](HWND d)
                         {
                             HWND list = GetDlgItem(d, CDlgAddressIpEditList::IDC_LIST);
                             EXPECT_EQ(Rows(list), (std::vector<std::string>{"10.0.0.1 - 10.0.0.9", "10.0.0.2"}));
                             EXPECT_EQ(SelectedRow(list), "10.0.0.2");
                             EXPECT_FALSE(Enabled(d, IDOK));
                             EXPECT_TRUE(Enabled(d, CDlgAddressIpEditList::IDC_EDIT));
                         }),
                     EndWith(IDCANCEL)});
}

TEST_F(AddressDialogs, AddingAListedAddressChangesNothingAndANewOneIsSelected)
{
    const CInfoAddressIP given = Addresses({"10.0.0.2"});
    CDlgAddressIpEditList dialog(m_info, given, nullptr);
    EXPECT_EQ(RunList(dialog, {ClickControl(CDlgAddressIpEditList::IDC_ADD), SetPart(2277, "10"), SetPart(2279, "0"),
                               SetPart(2281, "0"), SetPart(2283, "2"), ClickControl(IDOK),
                               Look(
                                   [](HWND d)
                                   {
                                       HWND list = GetDlgItem(d, CDlgAddressIpEditList::IDC_LIST);
                                       EXPECT_EQ(Rows(list), (std::vector<std::string>{"10.0.0.2"}));
                                       EXPECT_FALSE(Enabled(d, IDOK));
                                   }),
                               ClickControl(CDlgAddressIpEditList::IDC_ADD), SetPart(2277, "9"), ClickControl(IDOK),
                               Look(
                                   [](HWND d)
                                   {
                                       HWND list = GetDlgItem(d, CDlgAddressIpEditList::IDC_LIST);
                                       EXPECT_EQ(Rows(list), (std::vector<std::string>{"10.0.0.2", "9.0.0.0"}));
                                       EXPECT_EQ(SelectedRow(list), "9.0.0.0");
                                       EXPECT_TRUE(Enabled(d, IDOK));
                                   }),
                               ClickControl(IDOK)}),
              IDOK);
    EXPECT_EQ(dialog.Addresses().GetMapAddressIP().size(), 2u);
    EXPECT_NE(dialog.Addresses().GetConstItByString("9.0.0.0"), dialog.Addresses().GetMapAddressIP().end());
}

TEST_F(AddressDialogs, EditingBackToTheOldTextLeavesOkOffAndRemovingTheLastRowDisablesEdit)
{
    CDlgAddressIpEditList dialog(m_info, Addresses({"10.0.0.2"}), nullptr);
    RunList(dialog,
            {ClickControl(CDlgAddressIpEditList::IDC_EDIT), Look([](HWND d) { EXPECT_EQ(Text(d, 2283), "2"); }),
             SetPart(2283, "3"), ClickControl(IDOK),
             Look(
                 [](HWND d)
                 {
                     EXPECT_EQ(Rows(GetDlgItem(d, CDlgAddressIpEditList::IDC_LIST)),
                               (std::vector<std::string>{"10.0.0.3"}));
                     EXPECT_TRUE(Enabled(d, IDOK));
                 }),
             ClickControl(CDlgAddressIpEditList::IDC_EDIT), SetPart(2283, "2"), ClickControl(IDOK),
             Look([](HWND d) { EXPECT_FALSE(Enabled(d, IDOK)); }), ClickControl(CDlgAddressIpEditList::IDC_REMOVE),
             Look(
                 [](HWND d)
                 {
                     EXPECT_TRUE(Rows(GetDlgItem(d, CDlgAddressIpEditList::IDC_LIST)).empty());
                     EXPECT_FALSE(Enabled(d, CDlgAddressIpEditList::IDC_EDIT));
                     EXPECT_FALSE(Enabled(d, CDlgAddressIpEditList::IDC_REMOVE));
                     EXPECT_TRUE(Enabled(d, CDlgAddressIpEditList::IDC_ADD));
                     EXPECT_TRUE(Enabled(d, IDOK));
                 }),
             ClickControl(IDOK)});
    EXPECT_TRUE(dialog.Addresses().GetMapAddressIP().empty());
}
} // namespace
