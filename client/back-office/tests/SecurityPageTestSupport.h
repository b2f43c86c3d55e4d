// The user card of user 42 offline, its sub-table replies handed to it as
// they would arrive, for the Security page's tests with and without the
// presenter. Base is the window-model fixture of the test program.
#pragma once

#include "CatalogMivoUsers.h"
#include "CatalogTemplateTestSupport.h"
#include "DlgUser.h"
#include "KorrinTestSupport.h"
#include "SecurityPage.h"

#include "velcore/RequestInfo.h"

#include "Domain/AlertVisitors.h"

#include <cstdio>
#include <memory>
#include <string>

namespace security_test
{
using namespace korrin::card;

inline LRESULT CALLBACK FrameProc(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam)
{
    return DefWindowProcA(hwnd, msg, wParam, lParam);
}

template <class... Fields>
CAlert Row(const Fields&... fields)
{
    CAlert row;
    (row << ... << fields);
    return row;
}

template <class Base>
class OfflineCard : public Base
{
protected:
    // user: the record the store holds for 42.
    void OpenCard(const Mivo::CInfoUser& user)
    {
        SetThreadLocale(MAKELCID(1033, SORT_DEFAULT));
        WNDCLASSA frameClass{};
        frameClass.lpfnWndProc = &FrameProc;
        frameClass.lpszClassName = "KorrinSecurityPageFrame";
        frameClass.hbrBackground = reinterpret_cast<HBRUSH>(COLOR_BTNFACE + 1);
        RegisterClassA(&frameClass);
        template_test::RegisterWindowClasses();
        frame = CreateWindowExA(0, "KorrinSecurityPageFrame", "User card", WS_OVERLAPPEDWINDOW, 20, 20, 700, 1250,
                                nullptr, nullptr, nullptr, nullptr);
        ASSERT_NE(frame, nullptr);
        plugin = std::make_unique<korrin_test::TestMivo>();
        korrin_test::TestMivo::Launch launch;
        launch.window = frame;
        plugin->StartAs(launch);
        SetThePlugin(plugin.get());
        CGlobalInfo* info = plugin->GetPluginGlobalInfo();
        users = std::make_unique<CCatalogMivoUsers>(info, 1);
        users->Store().Put(42, 0, user);
        users->SetUserIds({42}, 1);
        request.reset(info->CreateRequest(TYPE_USERS));
        card = std::make_unique<CDlgUser>(users.get(), request.get(), info);
        ASSERT_NE(card->CreateDlg(frame, 1), nullptr);
        MoveWindow(card->GetHwnd(), 0, 0, 690, 1210, TRUE);
        ASSERT_TRUE(card->SetInfo(reinterpret_cast<const void*>(std::intptr_t{42}), false));
    }

    void CloseCard()
    {
        if (card != nullptr && card->GetHwnd() != nullptr)
            card->DestroyWindow();
        card.reset();
        request.reset();
        if (users != nullptr)
            plugin->RemoveCatalog(users.get());
        users.reset();
        if (IsWindow(frame))
            DestroyWindow(frame);
        SetThePlugin(nullptr);
        plugin.reset();
    }

    static Mivo::CInfoUser Petrov()
    {
        Mivo::CInfoUser user(42);
        std::snprintf(user.Person.Name.LastName, sizeof user.Person.Name.LastName, "%s", "Petrov");
        std::snprintf(user.Person.Name.FirstName, sizeof user.Person.Name.FirstName, "%s", "Ivan");
        std::snprintf(user.Person.OrgName, sizeof user.Person.OrgName, "%s", "North Broker");
        std::snprintf(user.Mode, sizeof user.Mode, "%s", "rsQ");
        std::snprintf(user.CryptoType, sizeof user.CryptoType, "%s", "cryptopro");
        return user;
    }

    template <class Fill>
    void Feed(int type, int count, Fill fill)
    {
        CRequestInfo reply(type, std::string(), "GetTable", std::string(), card.get());
        reply.SetKey("USER_ID", 42);
        CAlert rows;
        fill(rows);
        CAlert copy(rows.get_data(), rows.get_size());
        EXPECT_TRUE(card->DispatchReply(&reply, count, copy)) << type;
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

    HWND Page() const { return card->PageWindow(PAGE_SECURITY); }

    void Click(int id)
    {
        SendMessageA(Page(), WM_COMMAND, MAKEWPARAM(id, BN_CLICKED), reinterpret_cast<LPARAM>(GetDlgItem(Page(), id)));
    }

    std::string ItemText(int id) const
    {
        char text[1024] = {};
        GetDlgItemTextA(Page(), id, text, sizeof text);
        return text;
    }

    HWND frame = nullptr;
    std::unique_ptr<korrin_test::TestMivo> plugin;
    std::unique_ptr<CCatalogMivoUsers> users;
    std::unique_ptr<IRequestInfo> request;
    std::unique_ptr<CDlgUser> card;
};
} // namespace security_test
