// The user card of user 42 offline, its sub-table replies handed to it as
// they would arrive, for the Security page's tests with and without the
// presenter. Base is the window-model fixture of the test program.
#pragma once

#include "OfflineCardSupport.h"
#include "users/SecurityDialogs.h"
#include "users/SecurityPage.h"

#include "Domain/AlertVisitors.h"

#include <win32ui/testing/TestKit.h>

#include <gtest/gtest.h>

#include <cstdio>
#include <string>
#include <vector>

namespace security_test
{
using namespace korrin::card;

using card_test::Row;

// A click on a button of the page, as the button sends it.
inline void ClickOn(HWND page, int id)
{
    SendMessageA(page, WM_COMMAND, MAKEWPARAM(id, BN_CLICKED), reinterpret_cast<LPARAM>(GetDlgItem(page, id)));
}

// The data of a combo box's items, in their order.
inline std::vector<int> ComboItemData(HWND box)
{
    std::vector<int> items;
    const int count = static_cast<int>(SendMessageA(box, CB_GETCOUNT, 0, 0));
    for (int i = 0; i < count; ++i)
        items.push_back(static_cast<int>(SendMessageA(box, CB_GETITEMDATA, static_cast<WPARAM>(i), 0)));
    return items;
}

// The offline card with the Security page's tables and its controls.
template <class Base>
class OfflineCard : public card_test::OfflineCard<Base>
{
protected:
    using Card = card_test::OfflineCard<Base>;
    using Card::card;
    using Card::Feed;
    using Card::frame;

    static Mivo::CInfoUser Petrov()
    {
        Mivo::CInfoUser user = card_test::Petrov("North Broker", "rsQ");
        std::snprintf(user.CryptoType, sizeof user.CryptoType, "%s", "cryptopro");
        return user;
    }

    // Addresses, one CryptoPro key, two product keys and the two-factor
    // tables (applications 1 and 3).
    void FeedSecurityTables()
    {
        Feed(TYPE_USER_IP, 1, [](CAlert& rows) { rows << Row(42, std::string("10.0.0.1,10.0.0.2")); });
        Feed(TYPE_CRYPTO_KEY, 1,
             [](CAlert& rows)
             {
                 rows << Row(42, std::string("Ivan"), std::string(""), std::string("Petrov"), std::string("CN=Petrov"),
                             std::string("0A1B"), std::string("Test CA"), std::string("c1"), 'n',
                             std::string("cryptopro"), 'y', 'y', 101, std::string("North Broker"),
                             std::string("2026-01-01T00:00:00"), std::string("2027-01-01T00:00:00"),
                             std::string("2026-01-05T10:00:00"), std::string());
             });
        Feed(TYPE_RSA_KEY, 2,
             [](CAlert& rows)
             {
                 for (const char* id : {"K2", "K1"})
                     rows << Row(42, 42, std::string("Ivan"), std::string(""), std::string("Petrov"), 101,
                                 std::string("North Broker"), 7, std::string(id), 'n', 1024,
                                 std::string("2026-03-05T14:07:00"), std::string("AAAA"), id[1] == '1' ? 'y' : 'n',
                                 std::string(), std::string());
             });
        Feed(TYPE_2AUTH_PROVIDERS, 2,
             [](CAlert& rows)
             {
                 for (int application : {1, 3})
                 {
                     Mivo::CInfoMivo2AuthProvider provider(application, application == 1 ? 2 : 1,
                                                           application == 1 ? 1 : 2);
                     provider.Provider.DescriptionEng = application == 1 ? "Trading terminal" : "Web terminal";
                     provider.Provider.Priority = application;
                     rows << AlertOf(provider);
                 }
             });
        Feed(TYPE_USER_2AUTH_PROVIDERS, 0, [](CAlert&) {});
    }

    // The SetUp of a window-model test: the card of Petrov with its
    // Security tables, on its Security page, over `dialogs` (none: the
    // plug-in's own).
    void OpenSecurityPage(ISecurityDialogs* dialogs)
    {
        Base::SetUp();
        SetSecurityDialogs(dialogs);
        this->OpenCard(Petrov());
        if (::testing::Test::HasFatalFailure())
            return;
        FeedSecurityTables();
        card->SelectPage(PAGE_SECURITY);
        ShowWindow(frame, SW_SHOW);
        win32ui::testing::PumpMessages();
    }

    HWND Page() const { return card->PageWindow(PAGE_SECURITY); }

    void Click(int id) { ClickOn(Page(), id); }

    std::vector<int> ComboData(int id) const { return ComboItemData(GetDlgItem(Page(), id)); }

    std::string ItemText(int id) const
    {
        char text[1024] = {};
        GetDlgItemTextA(Page(), id, text, sizeof text);
        return text;
    }
};
} // namespace security_test
