// The exported calls without a connection, and the initialisation records.
#include "ParlinkTestSupport.h"

#include <cstring>

using namespace parlink_test;

// Calls the exports while no connection object exists and pins down each answer: calls that need
// an object return 0, empty data or false, while disconnecting and destroying still return 1.
TEST(ParlinkNoObject, EveryCallAnswersWithoutAnObject)
{
    // Drops an object an earlier test may have left, since the exports share one per process. The
    // result goes unchecked here; further down the same call returns 1 with nothing to destroy.
    MA_Destroy();
    EXPECT_STREQ(MA_GetError(), "TcpClient not implemented");
    EXPECT_EQ(MA_Connect("alice", "secret"), 0);
    std::string alert = MakeRequest("MIVO", "Echo", 1);
    EXPECT_EQ(MA_SendAlert(alert.data(), static_cast<std::int32_t>(alert.size())), 0);
    EXPECT_EQ(MA_SetRecived(&Recorder::OnRecived), 0);
    EXPECT_EQ(MA_SetConnectionStatus(&Recorder::OnStatus), 0);
    EXPECT_EQ(MA_DisConnect(), 1);
    EXPECT_EQ(MA_Destroy(), 1);
    // Both outputs start with junk, 1 and 5, so finding nullptr and 0 afterwards proves that the
    // failing call itself cleared them.
    void* reply = reinterpret_cast<void*>(1);
    std::int32_t size = 5;
    EXPECT_EQ(MA_SendRecv(alert.data(), static_cast<std::int32_t>(alert.size()), &reply, &size, 1000), 0);
    EXPECT_EQ(reply, nullptr);
    EXPECT_EQ(size, 0);
    // The address of a local was never handed out as a reply, so it is answered with 0.
    EXPECT_EQ(MA_FreeRdata(&size), 0);
    MA_ConnectionInfo info = MA_GetConnectionInfo();
    EXPECT_EQ(info.nFamily, 0);
    EXPECT_STREQ(info.szLocalAddress, "");
    EXPECT_EQ(info.nLocalPort, 0);
    EXPECT_STREQ(info.szServerAddress, "");
    EXPECT_EQ(info.nServerPort, 0);
    CAlert request;
    request << std::string("MIVO") << std::string("Echo") << 1;
    // A failed exchange must leave the request unread and unreplaced: its three fields, two texts
    // and a number, are still counted afterwards.
    EXPECT_FALSE(MA_CAlertSendRecv(request));
    EXPECT_EQ(request.get_fields_count(), 3u);
}

TEST(ParlinkInit, EmptyPathIsRefusedByInitAndAcceptedByInit2)
{
    MA_Destroy();
    MA_InitStructure empty;
    EXPECT_EQ(MA_Init(empty), 0);
    EXPECT_STREQ(MA_GetError(), "TcpClient not implemented");

    MA_InitStructure2 init2;
    std::snprintf(init2.szServerAddress, sizeof init2.szServerAddress, "%s", "127.0.0.1");
    init2.nServerPort = 7001;
    // Init2 takes the address and port from the record itself, so no settings path is needed. It
    // creates the object without connecting, and the error text turns from "not implemented" to
    // empty.
    EXPECT_EQ(MA_Init2(&init2), 1);
    EXPECT_STREQ(MA_GetError(), "");
    // A later MA_Init with an empty path leaves that object as it was.
    EXPECT_EQ(MA_Init(empty), 0);
    EXPECT_EQ(MA_GetConnectionInfo().nServerPort, 7001);
    EXPECT_EQ(MA_SetRecived(&Recorder::OnRecived), 1);
    EXPECT_EQ(MA_SetConnectionStatus(&Recorder::OnStatus), 1);
    // Not connected: nothing is sent.
    std::string alert = MakeRequest("MIVO", "Echo", 1);
    EXPECT_EQ(MA_SendAlert(alert.data(), static_cast<std::int32_t>(alert.size())), 0);
    EXPECT_EQ(MA_Destroy(), 1);
    EXPECT_STREQ(MA_GetError(), "TcpClient not implemented");
}

TEST(ParlinkInit, RecordsHaveTheirDefaultsAndCopyEveryField)
{
    MA_InitStructure a;
    EXPECT_STREQ(a.szIniPath, "");
    EXPECT_EQ(a.nLanguage, 1049);
    EXPECT_EQ(a.pfnRecived, nullptr);
    EXPECT_EQ(a.pfnStatus, nullptr);
    std::snprintf(a.szIniPath, sizeof a.szIniPath, "%s", "/etc/client.ini");
    a.nLanguage = 1033;
    a.pfnRecived = &Recorder::OnRecived;
    a.pfnStatus = &Recorder::OnStatus;
    MA_InitStructure b;
    b = a;
    EXPECT_STREQ(b.szIniPath, "/etc/client.ini");
    EXPECT_EQ(b.nLanguage, 1033);
    EXPECT_EQ(b.pfnRecived, &Recorder::OnRecived);
    EXPECT_EQ(b.pfnStatus, &Recorder::OnStatus);
    MA_InitStructure c;
    c = std::move(b);
    // Compares with a because b has been moved from. memcmp covers the whole record, including the
    // bytes of szIniPath behind its terminator, so it is stricter than the field checks above.
    EXPECT_EQ(std::memcmp(&c, &a, sizeof a), 0);

    MA_InitStructure2 d;
    EXPECT_STREQ(d.szServerAddress, "");
    EXPECT_EQ(d.nServerPort, 0);
    EXPECT_STREQ(d.szAuthName, "");
    EXPECT_EQ(d.nLanguage, 1049);
    std::snprintf(d.szServerAddress, sizeof d.szServerAddress, "%s", "server.example");
    d.nServerPort = 7001;
    std::snprintf(d.szAuthName, sizeof d.szAuthName, "%s", "AUTH");
    d.pfnStatus = &Recorder::OnStatus;
    MA_InitStructure2 e;
    e = d;
    EXPECT_STREQ(e.szServerAddress, "server.example");
    EXPECT_EQ(e.nServerPort, 7001);
    EXPECT_STREQ(e.szAuthName, "AUTH");
    EXPECT_EQ(e.pfnStatus, &Recorder::OnStatus);
    MA_InitStructure2 f;
    f = std::move(e);
    EXPECT_STREQ(f.szAuthName, "AUTH");
}

TEST(ParlinkWaitCallback, SetAndReadBack)
{
    auto callback = [](void*, bool) { return true; };
    MA_WAIT_CALLBACK pointer = callback;
    int argument = 0;
    // The setter answers with the callback's address as an integer, which makes the answer 0 when
    // the callback is cleared below.
    EXPECT_EQ(G_SetCallbackAddr(&argument, pointer), reinterpret_cast<std::intptr_t>(pointer));
    void* readArgument = nullptr;
    MA_WAIT_CALLBACK readCallback = nullptr;
    // Either output may be null, so argument and callback can be read separately.
    G_GetCallbackData(&readArgument, nullptr);
    EXPECT_EQ(readArgument, &argument);
    G_GetCallbackData(nullptr, &readCallback);
    EXPECT_EQ(readCallback, pointer);
    // Clears the pair before argument goes out of scope; otherwise the stored pointer would
    // dangle.
    EXPECT_EQ(G_SetCallbackAddr(nullptr, nullptr), 0);
}
