// The user card of user 42 offline, in a frame of its own on a plug-in that
// found no server: the store holds the user as the server's reply would
// have put it there, and the card's sub-table replies are handed to it
// (Feed) as they would arrive. Base is the fixture of the test program (the
// window model's or the presenter's).
#pragma once

#include "common/catalogs/CatalogMivoUsers.h"
#include "CatalogTemplateTestSupport.h"
#include "users/DlgUser.h"
#include "KorrinTestSupport.h"

#include "velcore/requests/RequestInfo.h"

#include "Domain/AlertForm.h"

#include <cstdio>
#include <memory>
#include <string>

namespace card_test
{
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

// The rows of the PARENTS reply: user 42 under master user 7.
inline void WriteParentsOf42(CAlert& rows)
{
    const unsigned pairs = 1;
    rows.set_field(&pairs);
    for (int value : {42, 7})
        rows.set_field(&value);
    rows.set_fields_count(rows.get_fields_count() + 1);
    DomainForm::WriteIntSet(rows, {7});
}

// User 42 "Petrov Ivan" of that organisation with those right letters, as
// the store holds a user the server's reply brought.
inline Mivo::CInfoUser Petrov(const char* organisation, const char* mode)
{
    Mivo::CInfoUser user(42);
    std::snprintf(user.Person.Name.LastName, sizeof user.Person.Name.LastName, "%s", "Petrov");
    std::snprintf(user.Person.Name.FirstName, sizeof user.Person.Name.FirstName, "%s", "Ivan");
    std::snprintf(user.Person.OrgName, sizeof user.Person.OrgName, "%s", organisation);
    std::snprintf(user.Mode, sizeof user.Mode, "%s", mode);
    return user;
}

template <class Base>
class OfflineCard : public Base
{
protected:
    // The frame and the plug-in, before the catalogs a test adds.
    void StartPlugin()
    {
        SetThreadLocale(MAKELCID(1033, SORT_DEFAULT));
        WNDCLASSA frameClass{};
        frameClass.lpfnWndProc = &FrameProc;
        frameClass.lpszClassName = "KorrinUserCardFrame";
        frameClass.hbrBackground = reinterpret_cast<HBRUSH>(COLOR_BTNFACE + 1);
        RegisterClassA(&frameClass);
        template_test::RegisterWindowClasses();
        frame = CreateWindowExA(0, "KorrinUserCardFrame", "User card", WS_OVERLAPPEDWINDOW, 20, 20, 700, 1250, nullptr,
                                nullptr, nullptr, nullptr);
        ASSERT_NE(frame, nullptr);
        plugin = std::make_unique<korrin_test::TestMivo>();
        korrin_test::TestMivo::Launch launch;
        launch.window = frame;
        plugin->StartAs(launch);
        SetThePlugin(plugin.get());
    }

    // user: the record the store holds for 42. The card shows it, sized to
    // the frame.
    void OpenCard(const Mivo::CInfoUser& user)
    {
        if (plugin == nullptr)
        {
            StartPlugin();
            if (::testing::Test::HasFatalFailure())
                return;
        }
        CGlobalInfo* info = Info();
        users = std::make_unique<CCatalogMivoUsers>(info, 1);
        users->Store().Put(42, 0, user);
        users->SetUserIds({42}, 1);
        request.reset(info->CreateRequest(korrin::card::TYPE_USERS));
        card = std::make_unique<CDlgUser>(users.get(), request.get(), info);
        ASSERT_NE(card->CreateDlg(frame, 1), nullptr);
        MoveWindow(card->GetHwnd(), 0, 0, 690, 1210, TRUE);
        ASSERT_TRUE(card->SetInfo(reinterpret_cast<const void*>(std::intptr_t{42}), false));
    }

    // The card, its catalog and the frame gone; the plug-in still up.
    void DropCard()
    {
        if (card != nullptr && card->GetHwnd() != nullptr)
            card->DestroyWindow();
        card.reset();
        request.reset();
        // The catalog took its place in the plug-in's list: out of it first,
        // or the plug-in deletes it a second time.
        if (users != nullptr)
            plugin->RemoveCatalog(users.get());
        users.reset();
        if (IsWindow(frame))
            DestroyWindow(frame);
    }
    void DropPlugin()
    {
        SetThePlugin(nullptr);
        plugin.reset();
    }
    void CloseCard()
    {
        DropCard();
        DropPlugin();
    }

    CGlobalInfo* Info() const { return plugin->GetPluginGlobalInfo(); }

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

    HWND frame = nullptr;
    std::unique_ptr<korrin_test::TestMivo> plugin;
    std::unique_ptr<CCatalogMivoUsers> users;
    std::unique_ptr<IRequestInfo> request;
    std::unique_ptr<CDlgUser> card;
};
} // namespace card_test
