// A client process of the two-factor tests: one connection through the
// client connection library, driven line by line from standard input,
// telling on standard output what happened (one line per event, flushed at
// once).
//
// Arguments: SETTINGS ADDRESS PORT
// Commands:
//   connect USER PASSWORD  -> "connect R <error>"
//   settings               -> "2fa flag=F kind=K timeout=T retrieve=R status=S" (command 1)
//   send                   -> "2fa flag=F result=R status=S" (command 2)
//   check CODE             -> "2fa flag=F result=R status=S" (command 3; "-" checks the empty code)
//   call TARGET FUNCTION   -> "reply flag=F" and, for an error reply, " error=<text>"
//   init VERSION MODULEVERSION -> "init flag=0 check=C status=S user=U", or "init flag=1 error=<text>"
//   quit
// A request without a reply answers "<command> none"; a failed reply
// "<command> flag=1 error=<text>". Events: "status N"; "notice TABLE ACTION
// KEY ADDRESS" for change notifications; "alert TARGET FUNCTION" for others.
#include "TestClient.h"

#include <sstream>
#include <string>

using namespace testclient;

namespace
{
// The message of a server error reply {function, "", code, text}.
std::string ErrorText(CAlert& reply)
{
    try
    {
        std::string function;
        std::string empty;
        int code = 0;
        std::string text;
        reply >> function >> empty >> code >> text;
        return text;
    }
    catch (const std::exception& e)
    {
        return std::string("unreadable ") + e.what();
    }
}

void Init(std::istringstream& words)
{
    int flag = -1;
    CAlert reply;
    if (!RequestInit(words, flag, reply))
        return;
    std::ostringstream line;
    line << "init flag=" << flag;
    if (flag != 0)
    {
        line << " error=" << ErrorText(reply);
        Say(line.str());
        return;
    }
    try
    {
        int check = 0;
        int status = 0;
        int user = 0;
        reply >> check >> status >> user;
        line << " check=" << check << " status=" << status << " user=" << user;
    }
    catch (const std::exception& e)
    {
        line << " unreadable " << e.what();
    }
    Say(line.str());
}

void TwoFactor(const std::string& name, const CAlert& data)
{
    int flag = -1;
    CAlert reply;
    if (!Request("2FA", "Request", data, flag, reply))
    {
        Say(name + " none");
        return;
    }
    std::ostringstream line;
    line << "2fa flag=" << flag;
    if (flag != 0)
    {
        line << " error=" << ErrorText(reply);
        Say(line.str());
        return;
    }
    try
    {
        if (name == "settings")
        {
            CAlert settings;
            int kind = -1, timeout = -1, retrieve = -1, status = -1;
            reply >> settings >> status;
            settings >> kind >> timeout >> retrieve;
            line << " kind=" << kind << " timeout=" << timeout << " retrieve=" << retrieve << " status=" << status;
        }
        else
        {
            int result = -1, status = -1;
            reply >> result >> status;
            line << " result=" << result << " status=" << status;
        }
    }
    catch (const std::exception& e)
    {
        line << " unreadable " << e.what();
    }
    Say(line.str());
}
void Handle(const std::string& command, std::istringstream& words)
{
    if (command == "settings" || command == "send" || command == "check")
    {
        CAlert data;
        data << (command == "settings" ? 1 : command == "send" ? 2 : 3);
        if (command == "check")
        {
            std::string code;
            words >> code;
            data << (code == "-" ? std::string() : code);
        }
        TwoFactor(command, data);
    }
    else if (command == "call")
    {
        std::string target;
        std::string function;
        words >> target >> function;
        int flag = -1;
        CAlert reply;
        if (!Request(target, function, CAlert(), flag, reply))
            Say("reply none");
        else if (flag != 0)
            Say("reply flag=" + std::to_string(flag) + " error=" + ErrorText(reply));
        else
            Say("reply flag=0");
    }
    else if (command == "init")
        Init(words);
}
} // namespace

int main(int argc, char** argv)
{
    return Run(argc, argv, &SayReceived, &SayStatus, &Handle);
}
