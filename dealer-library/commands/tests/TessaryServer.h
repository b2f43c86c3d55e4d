// hestor with the main database module and the dealer-library module on a
// seeded database of its own, and client processes that connect through the
// client connection library on 127.0.0.1 and send requests to the target
// "TESSARY". Shared by the module's end-to-end tests and its benchmark; the
// deriving fixture seeds users and libraries and starts the server. Every
// wait is bounded.
#pragma once

#include "FileRequests.h"
#include "ServerFixture.h"

#include "Records.h"

#include <atomic>
#include <chrono>
#include <memory>
#include <string>
#include <thread>
#include <utility>
#include <vector>

namespace tessarytest
{
using namespace vanmoortest;

// The reply of an "MDealerAPI" request: the name, the result, the payload.
struct ApiReply
{
    std::string name;
    int result = -1;
    std::vector<unsigned char> payload;
};

// hestor with both modules; the deriving fixture seeds and starts it.
class TessaryServer : public ServerFixture
{
protected:
    explicit TessaryServer(const std::string& name) : ServerFixture(name) {}

    // A client logged on, initialised with both modules in English, once
    // this module serves the port; null on failure.
    std::unique_ptr<Child> LoggedOn(const std::string& login)
    {
        auto client = ServerFixture::LoggedOn("vanmoor_dispatch_client", login, "pw");
        if (!client)
            return nullptr;
        const std::string version = ProjectVersion3();
        const std::string init =
            alerttext::Quote(version) + " 1033 [[\"korrin\" " + alerttext::Quote(version) + " \"test\"]]";
        WireReply reply = WireRequest(*client, "Init", init, ++number);
        EXPECT_EQ(reply.errorFlag, 0) << login << "\n" << reply.Text();
        const auto deadline = Clock::now() + kWait;
        for (;;)
        {
            reply = Call(*client, "Init", alerttext::Parse(init));
            if (reply.errorFlag == 0)
                break;
            if (Clock::now() > deadline)
            {
                ADD_FAILURE() << "the dealer-library module never served the port\n" << reply.Text() << Logs();
                return nullptr;
            }
            std::this_thread::sleep_for(std::chrono::milliseconds(50));
        }
        Fields fields(reply.data);
        EXPECT_EQ(fields.Int(), 1) << "the versions agree";
        return client;
    }

    WireReply Call(Child& client, const std::string& function, const CAlert& payload,
                   const std::string& saveTo = std::string())
    {
        return WireRequest(client, "TESSARY", function, ++number, payload, saveTo);
    }

    // "GetDLFile": the read-only flag and the text, or the reply's text form
    // in text for a refusal (flag -1).
    std::pair<int, std::string> Fetch(Child& client, const std::string& firm, int readOnly = 0)
    {
        const WireReply reply = Call(client, "GetDLFile", Named(firm, "READONLY", readOnly));
        if (reply.errorFlag != 0)
            return {-1, reply.Text()};
        Fields fields(reply.data);
        const int flag = fields.Int();
        EXPECT_EQ(fields.Text(), firm);
        return {flag, fields.Text()};
    }

    // "SaveDLFile": the result, or -1 with the refusal checked by the caller.
    int Save(Child& client, const std::string& firm, const std::string& data, int cancel = 0)
    {
        const WireReply reply = Call(client, "SaveDLFile", Named(firm, "CANCEL", cancel, &data));
        if (reply.errorFlag != 0)
            return -1;
        Fields fields(reply.data);
        const int result = fields.Int();
        EXPECT_EQ(fields.Text(), firm);
        return result;
    }

    template <class R>
    ApiReply Api(Child& client, const std::string& command, const R& record)
    {
        std::vector<unsigned char> payload;
        DLRecords::WritePayload(record, payload);
        return ApiBytes(client, command, payload);
    }
    // The same with the payload bytes as they are.
    ApiReply ApiBytes(Child& client, const std::string& command, const std::vector<unsigned char>& payload)
    {
        CAlert request;
        request << command << payload;
        const WireReply reply = Call(client, "MDealerAPI", request);
        ApiReply api;
        if (!reply.arrived)
            return api;
        CAlert data(reply.data.get_data(), reply.data.get_size());
        data >> api.name >> api.result >> api.payload;
        EXPECT_EQ(reply.errorFlag, api.result == 0 ? 0 : 1) << command;
        return api;
    }
    ApiReply Open(Child& client, const std::string& firm, int mode)
    {
        TDL_DLOpenFile record;
        record.firmCode = firm;
        record.nMode = mode;
        return Api(client, "DLOpenFile", record);
    }

    int AuditCount(const std::string& action, const std::string& firm)
    {
        return std::stoi(database.Query("SELECT count(*) FROM audit.AUDIT_LOG WHERE action = '" + action +
                                        "' AND action_parameter2 = '" + firm + "'"));
    }

    // Requests go out from more than one thread in one test.
    std::atomic<int> number{900};
};
} // namespace tessarytest
