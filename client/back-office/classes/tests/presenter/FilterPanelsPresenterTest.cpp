// The calendars catalog's filter panel and the filter name dialog as an
// administrator sees them under the presenter: the peers show the model's
// texts, a click on the "Class group" peer switches the panel's list to the
// class groups in the model, a click on the dialog's OK peer takes the name,
// and a screenshot of each for people to look at.
#include "classes/CatalogCalendars.h"
#include "classes/CatalogGroupClasses.h"
#include "common/catalogs/CatalogMivoClass.h"
#include "users/catalog/DlgEditFilterName.h"
#include "classes/DlgFilterCalendars.h"
#include "tests/KorrinTestSupport.h"
#include "tests/presenter/CatalogPresenterSupport.h"
#include "tests/presenter/PeerTextSupport.h"
#include "PresenterFixture.h"

#include "velcore/dialogs/WinApiHelper.h"

#include "Domain/AlertVisitors.h"

#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>

#include <memory>
#include <string>
#include <utility>
#include <vector>

namespace
{
using korrin_presenter::ModelText;

// The window class name given to MakeFrame for the frame that hosts the panel.
constexpr const char* FRAME_CLASS = "AfxKorrinFiltersFrame";

// The values are written by position, thirteen in all, with code both second and ninth. Their
// order and types matter: the last two are made std::int64_t explicitly, because a plain 0 would
// be written as an int.
void AddClass(CAlert& rows, int id, const std::string& code)
{
    CAlert row;
    row << id << code << ("info " + code) << std::string() << 3 << std::string("MOEX") << 0 << std::string("n") << code
        << 1 << 0 << std::int64_t{0} << std::int64_t{0};
    rows << row;
}

void AddGroup(CAlert& rows, int id, const std::string& name)
{
    // The record writes its own row through the visitor, so the column order comes from its Accept
    // and is not repeated here. Only the identifier and the name are set.
    Mivo::CInfoGroupClasses group;
    group.GroupClassesId = id;
    group.GroupClassesName = name;
    CAlert row;
    CToAlertDomainVisitor writer(&row);
    group.Accept(&writer);
    rows << row;
}

// A table reply handed to the catalog: a row made by add of each
// identifier and text, in their order.
template <class Catalog>
bool Reply(Catalog& catalog, void (*add)(CAlert&, int, const std::string&),
           const std::vector<std::pair<int, std::string>>& rows)
{
    CAlert alert;
    for (const auto& [id, text] : rows)
        add(alert, id, text);
    // Both alerts live until the catalog has taken the reply. The catalog's own request info goes
    // with it, so that the reply counts as the answer to that catalog's query.
    CAlert reply(alert.get_data(), alert.get_size());
    return catalog.OnGetTableReply(catalog.GetCatalogReqInfo(), reply, static_cast<int>(rows.size()));
}

// The calendars catalog (the fixture's catalog, whose window is not shown)
// over the loaded classes and groups the filter panel lists.
class FilterPanelsPresenter
    : public korrin_presenter::CatalogFramePresenter<korrin_test::TestMivo, CCatalogCalendars>
{
protected:
    void SetUp() override
    {
        PresenterTest::SetUp();
        // Locale 1033 is US English. It is set before any window or catalog is made, because the
        // tests compare English texts such as "Class group".
        SetThreadLocale(MAKELCID(1033, SORT_DEFAULT));
        ASSERT_NE(MakeFrame(FRAME_CLASS, "Calendars", 500, 200), nullptr);
        ConnectPlugin();
        info_ = plugin_->GetPluginGlobalInfo();

        classes_ = std::make_unique<CCatalogMivoClass>(info_, false);
        plugin_->AddCatalog(classes_.get());
        ASSERT_TRUE(Reply(*classes_, AddClass, {{12, "SBR"}, {14, "FUT"}, {20, "OTC"}}));

        groups_ = std::make_unique<CCatalogGroupClasses>(info_, false);
        plugin_->AddCatalog(groups_.get());
        // Group 5 has no name on purpose: the panel has to show a text of its own for it. The
        // identifiers differ from the row positions, so a mix-up of the two would show.
        ASSERT_TRUE(Reply(*groups_, AddGroup, {{2, "Bonds"}, {5, ""}, {7, "Shares"}}));
        catalog_ = std::make_unique<CCatalogCalendars>(info_, false);
    }

    void TearDown() override
    {
        // A failed assertion ends SetUp early, perhaps before there is a plug-in. The two catalogs
        // belong to the fixture, so they leave the plug-in's list before they are deleted;
        // otherwise the list would keep pointers to deleted objects.
        if (plugin_ != nullptr)
        {
            plugin_->RemoveCatalog(groups_.get());
            plugin_->RemoveCatalog(classes_.get());
        }
        groups_.reset();
        classes_.reset();
        CatalogFramePresenter::TearDown();
    }

    CGlobalInfo* info_ = nullptr;
    std::unique_ptr<CCatalogMivoClass> classes_;
    std::unique_ptr<CCatalogGroupClasses> groups_;
};

using namespace korrin::calendarfilter;

TEST_F(FilterPanelsPresenter, AClickOnTheGroupPeerShowsTheClassGroups)
{
    CDlgFilterCalendars panel(catalog_.get(), info_);
    HWND bar = panel.CreateDlg(frame_, 1);
    ASSERT_NE(bar, nullptr);
    ShowWindow(frame_, SW_SHOW);
    UpdateWindow(frame_);
    // The pending messages are handled before the peers are looked up and compared.
    Pump();

    for (int id : {kClassRadio, kGroupRadio})
    {
        auto* radio = PeerAs<QRadioButton>(GetDlgItem(bar, id));
        ASSERT_NE(radio, nullptr) << id;
        EXPECT_EQ(radio->text().toStdString(), ModelText(GetDlgItem(bar, id)));
    }
    // The loop has already asserted that both peers exist, so they are used here without another
    // check.
    auto* group = PeerAs<QRadioButton>(GetDlgItem(bar, kGroupRadio));
    EXPECT_EQ(group->text(), QString("Class group"));
    EXPECT_TRUE(PeerAs<QRadioButton>(GetDlgItem(bar, kClassRadio))->isChecked());
    Shot(frame_, "calendars-filter-panel-classes");

    // The click lands near the left edge, on the round mark. The middle of a wide peer may lie
    // beyond its text, where a radio button does not react.
    QTest::mouseClick(group, Qt::LeftButton, {}, QPoint(6, group->height() / 2));
    Pump();
    // The click was made on the peer, so the model's two buttons are checked as well: the choice
    // must have reached them and cleared the class button.
    EXPECT_EQ(IsDlgButtonChecked(bar, kGroupRadio), BST_CHECKED);
    EXPECT_EQ(IsDlgButtonChecked(bar, kClassRadio), BST_UNCHECKED);
    EXPECT_TRUE(group->isChecked());
    HWND list = GetDlgItem(bar, kChoiceList);
    // There are three classes as well as three groups, so the count alone does not prove the
    // switch; the text read next does.
    ASSERT_EQ(SendMessageA(list, CB_GETCOUNT, 0, 0), 3);
    char unnamed[64] = {};
    // Positions count from 0, so 1 is the second row, group 5, whose empty name is shown as "All
    // MIVO classes".
    SendMessageA(list, CB_GETLBTEXT, 1, reinterpret_cast<LPARAM>(unnamed));
    EXPECT_STREQ(unnamed, "All MIVO classes");

    // A group chosen, as the list's own choice tells the panel.
    WinApiHelper::ComboBox_SelectItemByData(list, 7);
    // A selection made from code sends no CBN_SELCHANGE in Win32, so the test sends it to the
    // panel itself.
    SendMessageA(bar, WM_COMMAND, MAKEWPARAM(kChoiceList, CBN_SELCHANGE), reinterpret_cast<LPARAM>(list));
    SetWindowTextA(GetDlgItem(bar, IDC_FILTER_TEXT), "cal");
    Pump();
    auto* substring = PeerAs<QLineEdit>(GetDlgItem(bar, IDC_FILTER_TEXT));
    ASSERT_NE(substring, nullptr);
    EXPECT_EQ(substring->text(), QString("cal"));
    const auto* info = static_cast<const CalendarFilterInfo*>(panel.GetInfo());
    // Kind 2 is what the panel reports with the group button checked. The 7 is the identifier of
    // "Shares", not its position in the list, which would be 2.
    EXPECT_EQ(info->kind, 2);
    EXPECT_EQ(info->id, 7);
    Shot(frame_, "calendars-filter-panel-groups");
    // The window goes while the panel, its catalog and the frame still exist.
    panel.DestroyWindow();
}

TEST_F(FilterPanelsPresenter, TheFilterNameDialogTakesItsNameOnAClickOfTheOkPeer)
{
    korrin::NamedUserFilters presets;
    // The one stored preset has another name, so the name offered does not clash with it.
    presets["Active users"] = {};
    CDlgEditFilterName dialog(info_, "Blocked traders", &presets, nullptr);
    // DoModal returns only after the dialog has ended, so the checks and the click run as a step
    // while it is open. A failed assertion in the step leaves the lambda only, not the test.
    const INT_PTR result = RunWithSteps([&dialog] { return dialog.DoModal(nullptr); },
                                        {[this](HWND modal)
                                         {
                                             auto* name = PeerAs<QLineEdit>(GetDlgItem(modal, 3056));
                                             ASSERT_NE(name, nullptr);
                                             EXPECT_EQ(name->text(), QString("Blocked traders"));
                                             auto* ok = PeerAs<QPushButton>(GetDlgItem(modal, IDOK));
                                             ASSERT_NE(ok, nullptr);
                                             EXPECT_EQ(ok->text(), QString("OK"));
                                             EXPECT_TRUE(ok->isDefault());
                                             Shot(modal, "filter-name-dialog");
                                             QTest::mouseClick(ok, Qt::LeftButton);
                                         }});
    EXPECT_EQ(result, IDOK);
    // The name is read after the dialog has closed, so it must have been kept in the dialog object
    // and not just in the edit field.
    EXPECT_EQ(dialog.GetName(), "Blocked traders");
}
} // namespace
