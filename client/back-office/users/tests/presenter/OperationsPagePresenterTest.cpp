// The user card's "Operations" page of user 42 under the presenter: the
// client-code group with the plug-in's delimiter in its title, the thirty
// right letters and the plug-in's classes, a click on the "Select all"
// peer reaching the page as its own click, and a screenshot.
#include "tests/presenter/CardPresenterSupport.h"
#include "common/catalogs/CatalogMivoClass.h"
#include "common/catalogs/CatalogMivoUsers.h"
#include "tests/CatalogTemplateTestSupport.h"
#include "users/DlgUser.h"
#include "tests/KorrinTestSupport.h"
#include "users/OperationsPage.h"

#include "velcore/requests/RequestInfo.h"

#include <rowvane.h>

#include <QAbstractButton>
#include <QGroupBox>
#include <QWidget>

#include <cstdio>
#include <filesystem>
#include <memory>
#include <string>

namespace
{
using namespace korrin::card;
using namespace korrin::perms;

class OperationsPagePresenter : public card_test::CardPresenter
{
protected:
    void SetUp() override
    {
        PresenterTest::SetUp();
        StartPlugin();
        if (HasFatalFailure())
            return;
        CGlobalInfo* info = plugin->GetPluginGlobalInfo();
        // The classes catalog as its table reply fills it.
        auto* classes = new CCatalogMivoClass(info, false);
        const std::pair<int, const char*> seeded[] = {
            {910, "RSHARES"}, {911, "RBONDS"}, {912, "RFUTURES"}, {913, "ROPTIONS"}};
        const char* names[] = {"Shares of the main board", "Bonds", "Futures", "Options"};
        CAlert written;
        for (std::size_t i = 0; i < 4; ++i)
        {
            CAlert row;
            row << seeded[i].first << std::string(seeded[i].second) << std::string(names[i]) << std::string("TAG")
                << 910 << std::string("Rights") << 0 << std::string("n") << std::string(names[i]) << 1 << 0
                << std::int64_t{0} << std::int64_t{0};
            written << row;
        }
        CAlert reply(written.get_data(), written.get_size());
        ASSERT_TRUE(classes->OnGetTableReply(classes->GetCatalogReqInfo(), reply, 4));
        plugin->AddCatalog(classes);

        OpenCard(card_test::Petrov("North Broker", "rs"));
        if (HasFatalFailure())
            return;
        page_ = card->PageWindow(PAGE_OPERATIONS);
        ASSERT_NE(page_, nullptr);
        // The page as its tab shows it (the tab itself follows the
        // administrator's rights, which are offline here).
        ShowWindow(card->PageWindow(PAGE_COMMON), SW_HIDE);
        ShowWindow(page_, SW_SHOW);
        ShowFrame();
    }

    HWND page_ = nullptr;
};

TEST_F(OperationsPagePresenter, ThePageShowsItsListsAndTheGroupTitleAsTheModelDoes)
{
    char text[256] = {};
    GetDlgItemTextA(page_, IDC_CODES_GROUP, text, sizeof text);
    EXPECT_NE(std::string(text).find("separated by '"), std::string::npos) << text;
    auto* group = PeerAs<QGroupBox>(GetDlgItem(page_, IDC_CODES_GROUP));
    ASSERT_NE(group, nullptr);
    // The model's text is in the ANSI code page (its apostrophe is not
    // ASCII): compared as the wide text it stands for.
    WCHAR wide[256] = {};
    MultiByteToWideChar(CP_ACP, 0, text, -1, wide, 256);
    EXPECT_EQ(group->title(), QString::fromUtf16(wide));
    EXPECT_TRUE(HasLineWithData(GetDlgItem(page_, IDC_LETTERS), 30));
    EXPECT_TRUE(HasLineWithData(GetDlgItem(page_, IDC_OPS_CLASSES), 4));
    // The page alone: offline, the card's tab bar has no "Operations" tab to
    // show it under.
    QWidget* pagePeer = PeerAs<QWidget>(page_);
    ASSERT_NE(pagePeer, nullptr);
    std::filesystem::create_directories(QTPRESENTER_SCREENSHOTS);
    std::string path = QTPRESENTER_SCREENSHOTS;
    path.append("/operations-page.png");
    EXPECT_TRUE(pagePeer->grab().save(QString::fromStdString(path), "PNG")) << path;
}

TEST_F(OperationsPagePresenter, AClickOnTheSelectAllPeerChecksEveryClass)
{
    HWND selectAll = GetDlgItem(page_, IDC_SELECT_ALL_CLASSES);
    ASSERT_NE(selectAll, nullptr);
    ASSERT_TRUE(IsWindowEnabled(selectAll));
    auto* button = PeerAs<QAbstractButton>(selectAll);
    ASSERT_NE(button, nullptr);
    QTest::mouseClick(button, Qt::LeftButton);
    Pump();
    EXPECT_EQ(GetCheckedCount(GetDlgItem(page_, IDC_OPS_CLASSES)), 4);
    EXPECT_TRUE(IsWindowEnabled(GetDlgItem(page_, IDC_CLEAR_CLASSES)));
    EXPECT_FALSE(IsWindowEnabled(selectAll));
}
} // namespace
