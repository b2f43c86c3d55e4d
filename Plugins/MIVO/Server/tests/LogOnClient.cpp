// A client process of the log-on tests: one connection through the client
// connection library, driven line by line from standard input, telling on
// standard output what happened (one line per event, flushed at once).
//
// Arguments: SETTINGS ADDRESS PORT
// Commands:
//   connect USER PASSWORD     -> "connect R <error>"
//   init VERSION MODULEVERSION -> "init flag=F check=C status=S user=U name=<N> version=<V>
//                                  last=<time>|<address>|<same>|<success>"
//   call TARGET FUNCTION      -> "reply flag=F" (empty request data)
//   blockstatus               -> "reply flag=F blocked=B"
//   disconnect, quit
// Events: "status N"; "notice TABLE ACTION KEY ADDRESS" for change
// notifications; "alert TARGET FUNCTION" for any other alert.
#include "LastLoginInfo.h"
#include "TestClient.h"

#include "parlink/parlink.h"

#include <sstream>
#include <string>

using namespace testclient;

namespace
{
void Init(std::istringstream& words)
{
    int flag = -1;
    CAlert reply;
    if (!RequestInit(words, flag, reply))
        return;
    std::ostringstream line;
    line << "init flag=" << flag;
    try
    {
        int check = 0;
        int status = 0;
        int user = 0;
        std::string name;
        std::string serverVersion;
        int zero = 0;
        CAlert versions;
        CAlert last;
        reply >> check >> status >> user >> name >> serverVersion >> zero >> versions >> last;
        int marker = 0;
        CAlert record;
        last >> marker >> record;
        LastLoginInfo info;
        info.FromAlert(record);
        line << " check=" << check << " status=" << status << " user=" << user << " name=<" << name << "> version=<"
             << serverVersion << "> last=" << info.GetStrLastLogin() << "|" << info.GetLastIP() << "|"
             << (info.IsIPSame() ? 1 : 0) << "|" << (info.IsSuccess() ? 1 : 0);
    }
    catch (const std::exception& e)
    {
        line << " unreadable " << e.what();
    }
    Say(line.str());
}

void Handle(const std::string& command, std::istringstream& words)
{
    if (command == "init")
        Init(words);
    else if (command == "call")
    {
        std::string target;
        std::string function;
        words >> target >> function;
        int flag = -1;
        CAlert reply;
        Say(Request(target, function, CAlert(), flag, reply) ? "reply flag=" + std::to_string(flag)
                                                             : std::string("reply none"));
    }
    else if (command == "blockstatus")
    {
        int flag = -1;
        CAlert reply;
        if (!Request("SERVICE_BASENAME", "CHECK_USER_BLOCK_STATUS", CAlert(), flag, reply))
        {
            Say("reply none");
            return;
        }
        int blocked = -1;
        if (reply.get_fields_count() > 0 && reply.get_field_type() == CAlert::FT_INT)
            reply >> blocked;
        Say("reply flag=" + std::to_string(flag) + " blocked=" + std::to_string(blocked));
    }
    else if (command == "disconnect")
    {
        MA_DisConnect();
        Say("disconnected");
    }
}
} // namespace

int main(int argc, char** argv)
{
    return Run(argc, argv, &SayReceived, &SayStatus, &Handle);
}
