// The security-class panel on the window model, without a server: the type
// list of both languages with its "Unknown" entry, the subtype rules of a
// changed type, what the panel reads back into a record, the change rule
// through the features part and the position code check.
#include "classes/DlgMivoClass.h"
#include "classes/tests/ClassRows.h"
#include "tests/CatalogTemplateTestSupport.h"
#include "tests/KorrinTestSupport.h"
#include "tests/RefCatTestSupport.h"

#include "common/catalogs/CatalogMivoClass.h"

#include "velcore/requests/RequestInfo.h"

#include <win32ui/Presenter.h>
#include <win32ui/testing/TestKit.h>

#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

using win32ui::testing::ExpectMessageBox;

namespace
{
// Holds one panel at a time: Open makes it, Show loads a record into it, Pick changes a choice and
// Read collects the fields. The loaded record stays in "shown", which is both the starting point
// of Read and the old side of the IsChanged comparisons.
class ClassPanel : public template_test::HostedPluginTest
{
protected:
    ClassPanel() : HostedPluginTest(900) {}

    void TearDown() override
    {
        // The panel was created on the host with a pointer to the plug-in's global info, so it
        // goes before the base class tears down its own part.
        panel.reset();
        HostedPluginTest::TearDown();
    }

    CDlgMivoClass& Open(LCID locale)
    {
        // The locale comes before the constructor, because the panel takes its language from the
        // thread. A locale set after opening would test the wrong texts.
        SetThreadLocale(locale);
        panel = std::make_unique<CDlgMivoClass>(nullptr, &request, plugin.GetPluginGlobalInfo());
        // EXPECT and not ASSERT: GoogleTest's ASSERT macros return without a value, which a
        // function answering a reference cannot do.
        EXPECT_NE(panel->CreateDlg(host, 1), nullptr);
        return *panel;
    }

    void Show(const CInfoSecClassInternal& record)
    {
        // SetInfo receives a pointer, so it is given the member copy and not the caller's
        // temporary, which ends with the call to Show.
        shown = record;
        panel->SetInfo(&shown, false);
    }

    std::vector<int> Data(int id)
    {
        // The item data in list order, so that comparing the whole vector checks the order as well
        // as the content.
        HWND combo = panel->Item(id);
        std::vector<int> data;
        const LRESULT count = SendMessageA(combo, CB_GETCOUNT, 0, 0);
        for (LRESULT i = 0; i < count; ++i)
            data.push_back(static_cast<int>(SendMessageA(combo, CB_GETITEMDATA, static_cast<WPARAM>(i), 0)));
        return data;
    }

    // The administrator picks the entry with the data, as a click does.
    void Pick(int id, int data)
    {
        HWND combo = panel->Item(id);
        const std::vector<int> entries = Data(id);
        const auto at = std::find(entries.begin(), entries.end(), data);
        // A failed ASSERT leaves Pick alone, before any message is sent; the calling test still
        // runs on.
        ASSERT_NE(at, entries.end()) << data;
        SendMessageA(combo, CB_SETCURSEL, static_cast<WPARAM>(at - entries.begin()), 0);
        // CB_SETCURSEL does not notify the parent, so the notice is sent by hand. It goes to the
        // combo's direct parent, which need not be the panel's own window.
        SendMessageA(GetParent(combo), WM_COMMAND, MAKEWPARAM(id, CBN_SELCHANGE), reinterpret_cast<LPARAM>(combo));
    }

    CInfoSecClassInternal Read()
    {
        // Starting from the loaded record leaves every field the panel does not write at its
        // loaded value. A type shown as "Unknown" can therefore come back as the stored 19 and not
        // as the entry's 0.
        CInfoSecClassInternal record = shown;
        panel->GetInfoFromFields(&record);
        return record;
    }

    static CInfoSecClassInternal Class(int type, int subtype = 0)
    {
        return classes_test::TypedClass(17, type, subtype);
    }

    // Declared before the panel, which holds its address, so it is also destroyed after it.
    CRequestInfo request{1, "MIVO", "GetTable", "SECCLASSES", nullptr};
    CInfoSecClassInternal shown;
    std::unique_ptr<CDlgMivoClass> panel;
};

TEST_F(ClassPanel, TypeListFollowsTheThreadLanguage)
{
    // 1049 is Russian and 1033 English.
    for (unsigned language : {1049u, 1033u})
    {
        Open(MAKELCID(language, SORT_DEFAULT));
        std::vector<int> expected;
        for (const auto& entry : korrin::classpanel::TypeList(language, false))
            expected.push_back(entry.data);
        EXPECT_EQ(Data(CDlgMivoClass::IDC_TYPE), expected) << language;
        // Without this the next Open would construct the second panel while the first is alive,
        // since the assignment drops the old one last.
        panel.reset();
    }
}

TEST_F(ClassPanel, UnknownIsOfferedOnlyWhileShown)
{
    Open(MAKELCID(1033, SORT_DEFAULT));
    struct Case
    {
        int type;
        int subtype;
        bool unknownLast;
        int selected;
    };
    // One panel shows all the records, and known types alternate with unknown ones, so the extra
    // entry must be taken away as well as added. Type 23 depends on its subtype: with 2 it is
    // shown as "Unknown", with 4 as itself.
    const Case cases[] = {
        {1, 0, false, 1}, {19, 0, true, 0}, {2, 0, false, 2}, {23, 2, true, 0}, {23, 4, false, 23}, {20, 0, true, 0},
    };
    for (const Case& c : cases)
    {
        Show(Class(c.type, c.subtype));
        const std::vector<int> data = Data(CDlgMivoClass::IDC_TYPE);
        EXPECT_EQ(std::count(data.begin(), data.end(), 0), c.unknownLast ? 1 : 0) << c.type;
        if (c.unknownLast)
        {
            EXPECT_EQ(data.back(), 0) << c.type;
        }
        EXPECT_EQ(panel->SelectedData(CDlgMivoClass::IDC_TYPE, -1), c.selected) << c.type;
        // "Unknown" keeps the stored type and subtype.
        if (c.selected == 0)
        {
            EXPECT_EQ(Read().m_type, c.type);
            EXPECT_EQ(Read().m_subType, c.subtype);
        }
    }
}

TEST_F(ClassPanel, ChangedTypeAndItsSubtype)
{
    Open(MAKELCID(1033, SORT_DEFAULT));
    // Subtype 9 is in no list checked here, so a 9 read back later can come from the loaded record
    // alone.
    CInfoSecClassInternal stock = Class(1, 9);
    Show(stock);
    Pick(CDlgMivoClass::IDC_TYPE, 6);
    EXPECT_EQ(Data(CDlgMivoClass::IDC_SUBTYPE), (std::vector<int>{0, 1, 2, 3, 4}));
    // Entry 4 is "Unknown" in this list. Reading it yields the loaded 9, not the entry's own 4.
    EXPECT_EQ(panel->SelectedData(CDlgMivoClass::IDC_SUBTYPE, -1), 4);
    EXPECT_EQ(Read().m_type, 6);
    EXPECT_EQ(Read().m_subType, 9) << "Swaps with Unknown keeps the loaded subtype";

    Pick(CDlgMivoClass::IDC_TYPE, 16);
    // In the list of type 16 "Unknown" is entry 8, and it saves 0: neither the 8 nor the loaded 9
    // gets into the record. A real choice such as 4 is saved as it stands.
    EXPECT_EQ(panel->SelectedData(CDlgMivoClass::IDC_SUBTYPE, -1), 8);
    EXPECT_EQ(Read().m_subType, 0) << "Algorithmic orders with Unknown saves 0";
    Pick(CDlgMivoClass::IDC_SUBTYPE, 4);
    EXPECT_EQ(Read().m_subType, 4);
}

TEST_F(ClassPanel, AmountInCurrencyOnlyForItsTypes)
{
    Open(MAKELCID(1033, SORT_DEFAULT));
    // The bit is set in each record, and the types that drop it stand at both ends. Type 2 comes
    // after 25, so a bit left over from the previous record would show.
    for (int type : {1, 7, 22, 25, 2})
    {
        CInfoSecClassInternal record = Class(type);
        record.m_specialBehavior = 0x1;
        Show(record);
        const bool keeps = type == 7 || type == 22 || type == 25;
        EXPECT_EQ(Read().m_specialBehavior & 0x1, keeps ? 1 : 0) << type;
    }
}

TEST_F(ClassPanel, FeatureBoxesAreReadBackAndCountAsChanges)
{
    Open(MAKELCID(1033, SORT_DEFAULT));
    CInfoSecClassInternal record = Class(1);
    // A bit no box carries is dropped by the read, and is no change.
    record.m_behavior = 0x20 | 0x100;
    Show(record);
    CInfoSecClassInternal read = Read();
    // 0x120 was loaded; 0x100 has a box and survives, 0x20 does not. IsChanged must then ignore
    // that difference between the read and the loaded record.
    EXPECT_EQ(read.m_behavior, 0x100);
    EXPECT_FALSE(panel->IsChanged(&read, &shown));

    CheckDlgButton(panel->FeaturesPart().GetHwnd(), 3847, BST_CHECKED); // "MDealing class"
    read = Read();
    // This 0x20 is in m_specialBehavior; the dropped 0x20 above was in m_behavior.
    EXPECT_EQ(read.m_specialBehavior, 0x20);
    EXPECT_TRUE(panel->IsChanged(&read, &shown));

    // "NDM with CCP" takes "NDM class" with it; unticking NDM drops both.
    HWND features = panel->FeaturesPart().GetHwnd();
    // Unticked first, so that the tick found below must come from the panel's handler.
    // CheckDlgButton sets the state without a notice, hence the WM_COMMAND that follows each
    // change.
    CheckDlgButton(features, CDlgMivoClass::IDC_NDM, BST_UNCHECKED);
    CheckDlgButton(features, CDlgMivoClass::IDC_NDM_CCP, BST_CHECKED);
    SendMessageA(features, WM_COMMAND, MAKEWPARAM(CDlgMivoClass::IDC_NDM_CCP, BN_CLICKED),
                 reinterpret_cast<LPARAM>(GetDlgItem(features, CDlgMivoClass::IDC_NDM_CCP)));
    EXPECT_EQ(IsDlgButtonChecked(features, CDlgMivoClass::IDC_NDM), BST_CHECKED);
    CheckDlgButton(features, CDlgMivoClass::IDC_NDM, BST_UNCHECKED);
    SendMessageA(features, WM_COMMAND, MAKEWPARAM(CDlgMivoClass::IDC_NDM, BN_CLICKED),
                 reinterpret_cast<LPARAM>(GetDlgItem(features, CDlgMivoClass::IDC_NDM)));
    EXPECT_EQ(IsDlgButtonChecked(features, CDlgMivoClass::IDC_NDM_CCP), BST_UNCHECKED);
}

TEST_F(ClassPanel, PositionCodeIsCleanedAndChecked)
{
    Open(MAKELCID(1033, SORT_DEFAULT));
    Show(Class(1));
    HWND code = panel->Item(CDlgMivoClass::IDC_CURTAG);
    SetWindowTextA(code, " AB | CD ||EF ");
    // The text splits into " AB ", " CD ", an empty piece and "EF "; the pieces are trimmed, the
    // empty one is dropped and the result is written back to the field. 1 means the input is
    // accepted.
    EXPECT_EQ(panel->CheckInputFields(0), 1);
    EXPECT_EQ(panel->ItemText(CDlgMivoClass::IDC_CURTAG), "AB|CD|EF");

    SetWindowTextA(code, "ABCDE|A B");
    // The answer is queued before the call, because the box opens inside it. Both pieces are
    // named, "A B" with its inner space: cleaning takes spaces around a piece, not within it.
    ExpectMessageBox(IDOK, "Error", "Check if the <Position code> field values are correct:\nABCDE, A B");
    EXPECT_EQ(panel->CheckInputFields(0), 0) << "checked whatever the report flag";
    // No answer left over means the box really appeared; a silent refusal would leave one pending.
    EXPECT_EQ(win32ui::testing::PendingMessageBoxAnswers(), 0u);
}

TEST_F(ClassPanel, CopyFromClassWithoutAClassRefusesTheSave)
{
    Open(MAKELCID(1033, SORT_DEFAULT));
    Show(Class(1));
    // The copy is requested while no source class has been chosen.
    CheckDlgButton(panel->FooterPart().GetHwnd(), CDlgMivoClass::IDC_COPY, BST_CHECKED);
    ExpectMessageBox(IDOK, "Error", "Value of field \"Copy from class\" is not defined or equal space symbol(s).");
    EXPECT_EQ(panel->CheckInputFields(1), 0);
    EXPECT_EQ(win32ui::testing::PendingMessageBoxAnswers(), 0u);
}
} // namespace

namespace
{
// Connected through the test peer: Cancel follows the rights-copy request.
class ClassPanelConnected : public refcat_test::RefCatPeer
{
};

TEST_F(ClassPanelConnected, SaveAndCancelWaitForTheRightsCopy)
{
    CRequestInfo request{1, "MIVO", "GetTable", "SECCLASSES", nullptr};
    CDlgMivoClass panel(nullptr, &request, m_info);
    // The panel reads the shared markets catalog when it opens; this peer
    // answers it as an empty table (classgroups: RefCatTestSupport.h).
    ASSERT_NE(panel.CreateDlg(m_host, 1), nullptr);
    // An empty markets table must not make the opening panel report an error.
    EXPECT_TRUE(win32ui::MessageBoxLog().empty());
    CInfoSecClassInternal record;
    record.m_id = 17;
    record.m_code = "TQBR";
    ASSERT_TRUE(panel.SetInfo(&record, false));
    HWND cancel = panel.Item(korrin::edit::IDC_CANCEL);
    HWND save = panel.Item(korrin::edit::IDC_SAVE);
    ASSERT_NE(cancel, nullptr);
    EXPECT_TRUE(IsWindowEnabled(cancel));

    CRequestInfo copy{1, "MIVO", "InsertIntoTable", "SECCLASSES", nullptr};
    copy.SetRequestID(CCatalogMivoClass::RIGHTS_COPY_REQUEST);
    // Registering the request marks the copy as running. The buttons are looked at after
    // EnableControls, which works out their state anew from the requests then registered.
    m_info->RegisterAlert(&copy);
    panel.EnableControls(request.GetData());
    EXPECT_FALSE(IsWindowEnabled(cancel));
    EXPECT_FALSE(IsWindowEnabled(save));
    // Removed by the same identifier it was registered under, which ends the wait.
    m_info->UnRegisterAlert(static_cast<unsigned>(CCatalogMivoClass::RIGHTS_COPY_REQUEST));
    panel.EnableControls(request.GetData());
    EXPECT_TRUE(IsWindowEnabled(cancel));
}
} // namespace
