// What the key panels' tests stand on: the request object a key catalog
// hands its panel, the plug-in as a connected administrator has it with the
// users it knows, and a fixture that opens one panel over a host window.
#pragma once

#include "CatalogTemplateTestSupport.h"
#include "KorrinTestSupport.h"

#include "common/catalogs/CatalogMivoUsers.h"
#include "common/tests/CalendarTime.h"

#include "velcore/records/KeyRecords.h"
#include "velcore/requests/RequestInfo.h"

#include <windows.h>

#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>
#include <string>

namespace key_panels_test
{
// The catalog type and table name each key record's requests carry.
template <class Record>
struct RequestOf;
template <>
struct RequestOf<CInfoVerbaKey>
{
    static constexpr int type = 18;
    static constexpr const char* name = "VERBA_KEY";
};
template <>
struct RequestOf<CInfoRsaKey>
{
    static constexpr int type = 19;
    static constexpr const char* name = "RSA_KEY";
};
template <>
struct RequestOf<CInfoCryptoKey>
{
    static constexpr int type = 20;
    static constexpr const char* name = "CRYPTO_KEY";
};

// The record a key catalog's request object holds.
template <class Record>
class RecordRequest : public CRequestInfoCommon
{
public:
    RecordRequest()
        : CRequestInfoCommon(static_cast<_CATALOG_TYPE>(RequestOf<Record>::type), "", "", RequestOf<Record>::name,
                             nullptr)
    {
    }
    void* GetData() const override { return m_has ? const_cast<Record*>(&m_key) : nullptr; }
    bool SetData(const void* record) override
    {
        m_has = record != nullptr;
        if (m_has)
            m_key = *static_cast<const Record*>(record);
        return true;
    }
    IRequestInfo* CreateCopy() const override { return new RecordRequest(*this); }

private:
    Record m_key;
    bool m_has = false;
};

using korrin_test::FileTimeAt;

// The key an OpenSSL certificate of the owner makes: its number, the
// issuer's name, the two algorithm texts and a year's validity from
// 10 January 2026; the rest of the record as given.
inline CInfoCryptoKey OpenSslCertificate(CInfoCryptoKey key, const char* number, const char* issuer,
                                         const char* owner)
{
    key.m_cryptoType = CRYPTO_TYPE_OPENSSL;
    key.m_number = number;
    key.m_issuer = issuer;
    key.m_subject = owner;
    key.m_certText1 = "ecdsa-with-SHA256";
    key.m_certText2 = "id-ecPublicKey";
    key.m_beginDate = FileTimeAt(2026, 1, 10);
    key.m_endDate = FileTimeAt(2027, 1, 10);
    return key;
}

// The plug-in as a connected administrator has it.
class ConnectedMivo : public korrin_test::TestMivo
{
public:
    void SetConnected(bool connected) { m_connected = connected ? 1 : 0; }
    // The same for a plug-in some other fixture made as a plain TestMivo.
    static void SetConnected(korrin_test::TestMivo& plugin, bool connected)
    {
        plugin.*(&ConnectedMivo::m_connected) = connected ? 1 : 0;
    }
};

// User 600, "Ivanov", as the users catalog knows him; a test adds what its
// panel shows of him.
inline Mivo::CInfoUser Ivanov()
{
    Mivo::CInfoUser user(600);
    std::snprintf(user.Person.Name.LastName, sizeof user.Person.Name.LastName, "Ivanov");
    return user;
}

// Ivanov as a person of Alpha Broker (organisation 7).
inline Mivo::CInfoUser IvanovOfAlphaBroker()
{
    Mivo::CInfoUser user = Ivanov();
    user.Person.OrgCode = 7;
    std::snprintf(user.Person.OrgName, sizeof user.Person.OrgName, "Alpha Broker");
    return user;
}

// The user into the plug-in's users catalog, which then counts as loaded.
inline void StoreUser(korrin_test::TestMivo& plugin, const Mivo::CInfoUser& user)
{
    CCatalogMivoUsers* users = plugin.GetUsersCatalog(1);
    ASSERT_NE(users, nullptr);
    users->Store().Put(user.UserId, -1, user);
    users->SetDataLoaded(true);
}

// One key panel over a host window of a connected plug-in that knows the
// test's user, with a folder of the suite's own for its key files; the panel
// and the folder go at TearDown.
template <class Panel, class Record>
class KeyPanelTest : public korrin_test::KorrinFolderTest
{
protected:
    explicit KeyPanelTest(const std::string& stem) : KorrinFolderTest(stem) {}

    // The user the plug-in knows; a suite adds its own fields.
    virtual Mivo::CInfoUser User() const { return Ivanov(); }

    void SetUp() override
    {
        KorrinFolderTest::SetUp();
        std::filesystem::create_directories(m_folder);
        template_test::RegisterWindowClasses();
        m_host = template_test::CreateHost(900);
        korrin_test::TestMivo::Launch launch;
        launch.window = m_host;
        m_plugin.StartAs(launch);
        m_plugin.SetConnected(true);
        m_previous = ThePlugin();
        SetThePlugin(&m_plugin);
        StoreUser(m_plugin, User());
    }
    void TearDown() override
    {
        ClosePanel();
        SetThePlugin(m_previous);
        DestroyWindow(m_host);
        KorrinFolderTest::TearDown();
    }

    // The panel created over the host, showing the record as its catalog
    // would: the request holds it and the panel fills its fields from there.
    HWND Show(Panel* panel, const Record& record)
    {
        m_panel = panel;
        HWND window = m_panel->CreateDlg(m_host, SW_SHOW);
        m_request.SetData(&record);
        m_panel->FillFieldsByInfo(m_request.GetData());
        return window;
    }
    void ClosePanel()
    {
        if (m_panel)
        {
            m_panel->DestroyWindow();
            delete m_panel;
            m_panel = nullptr;
        }
    }
    static std::string Text(HWND dialog, int id)
    {
        char text[512] = {};
        GetDlgItemTextA(dialog, id, text, sizeof text);
        return text;
    }

    ConnectedMivo m_plugin;
    CPluginMivo* m_previous = nullptr;
    HWND m_host = nullptr;
    RecordRequest<Record> m_request;
    Panel* m_panel = nullptr;
};
} // namespace key_panels_test
