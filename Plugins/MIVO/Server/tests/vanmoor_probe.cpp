// vanmoor_probe: loads a server module as the administration server does,
// calls its entry points and sends it request alerts, printing the replies
// field by field, so that a module's handlers can be tried the way a client
// would reach them.
//
//   vanmoor_probe [--module PATH] [--log-dir DIR] [--debug-level N]
//                 [--console] [--utf8] [-e COMMAND]... [-f SCRIPT]
//
// Without -e or -f the commands come from standard input, one per line:
//   moduleinit
//   initdb PORT "INSTANCE.ini" "SERVER.ini"
//   execute2 PORT USER "ADDRESS" "FUNCTION" FIELDS...
//   execute PORT USER "ADDRESS" "FUNCTION" FIELDS...
//   reset PORT USER "ADDRESS"
//   moduleuninit
//   echo TEXT...
// and the log-on hooks and services the server and the other modules bind
// by name:
//   checklogin PORT KIND "LOGIN" "CREDENTIAL"
//   keydata PORT "KEYID"
//   blockstatus PORT USER
//   setblock PORT USER SECONDS
//   twofactor PORT USER
//   whoisit PORT USER
//   notify PORT USER STATE
//   auditstate PORT
// FIELDS is the request payload in the text form of AlertText.h, for
// example a table request:
//   execute2 7001 5 "127.0.0.1" "GetTable" ["TABLENAME" "MARKETS"] ["FORCED" 1]
//
// The default module is modules/libvanmoor.so beside the probe. With
// --log-dir the probe's events and errors logs are written there
// (events.log, errors.log); --console also prints every log record.
// Exit code: 0 when every command ran (whatever the module answered), 1
// for a bad command line, a script error or a module that cannot be loaded,
// 2 when a call threw.
#include "AlertText.h"
#include "ModuleLoader.h"

#include "FileUtils.h"
#include "Win32Linux.h"

#include <ravek/events.h>

#include <algorithm>
#include <exception>
#include <fstream>
#include <iostream>
#include <memory>
#include <sstream>
#include <stdexcept>
#include <string>
#include <type_traits>
#include <vector>

namespace
{
struct Options
{
    std::string module;
    std::string logDir;
    int debugLevel = 50;
    bool console = false;
    bool utf8 = false;
    std::vector<std::string> commands;
    std::string script;
};

void Usage()
{
    std::cerr << "usage: vanmoor_probe [--module PATH] [--log-dir DIR] [--debug-level N] [--console] [--utf8]\n"
                 "                     [-e COMMAND]... [-f SCRIPT]\n";
}

using alerttext::Token;

int IntArgument(const std::vector<Token>& tokens, std::size_t index, const char* what)
{
    if (index >= tokens.size() || tokens[index].kind != Token::Word)
        throw std::invalid_argument(std::string("missing ") + what);
    std::size_t used = 0;
    int value = 0;
    try
    {
        value = std::stoi(tokens[index].value, &used);
    }
    catch (const std::logic_error&)
    {
        // No digits, or beyond an int: either way a script error, never a
        // call that threw.
        used = 0;
    }
    if (used == 0 || used != tokens[index].value.size())
        throw std::invalid_argument(std::string("not a number: ") + what);
    return value;
}

std::string TextArgument(const std::vector<Token>& tokens, std::size_t index, const char* what)
{
    if (index >= tokens.size() || (tokens[index].kind != Token::Text && tokens[index].kind != Token::Word))
        throw std::invalid_argument(std::string("missing ") + what);
    return tokens[index].value;
}

void PrintChanges(const ChangeNotificationSet& changes, bool utf8)
{
    std::cout << "changes: " << changes.size() << "\n";
    for (const ChangeNotification& change : changes)
        std::cout << alerttext::Format(change.ConvertTo(), utf8, 2);
}

// The address of an export the module must have for the command.
template <class F>
F Export(const ModuleLoader& module, const char* name)
{
    F f = reinterpret_cast<F>(module.Symbol(name));
    if (f == nullptr)
        throw std::invalid_argument(std::string("the module does not export ") + name);
    return f;
}

// The commands of the log-on hooks and services; false for another command.
bool RunHook(const std::string& command, const std::vector<Token>& tokens, const ModuleLoader& module,
             const Options& options)
{
    // The two hooks that take the same arguments.
    static_assert(std::is_same_v<PFN_mivo_CheckUserBlockStatus, PFN_mivo_GetUser2FASettings>);

    if (command == "checklogin")
    {
        const int port = IntArgument(tokens, 1, "port");
        const int kind = IntArgument(tokens, 2, "kind");
        const std::string login = TextArgument(tokens, 3, "login");
        const std::string credential = TextArgument(tokens, 4, "credential");
        char buffer[128] = {};
        login.copy(buffer, std::min<std::size_t>(login.size(), sizeof buffer - 1));
        int user = -7;
        const int result = Export<PFN_mivo_CheckUserLoginInfo>(module, "mivo_CheckUserLoginInfo")(
            port, kind, buffer, credential.c_str(), static_cast<int>(credential.size()), &user);
        std::cout << "mivo_CheckUserLoginInfo = " << result << " user=" << user << "\n";
    }
    else if (command == "keydata")
    {
        const int port = IntArgument(tokens, 1, "port");
        std::string keyId = TextArgument(tokens, 2, "key id");
        int id = 0;
        int user = 0;
        int bits = 0;
        MODULE_TIMESTAMP time{};
        std::string secret;
        std::string key;
        std::string disabled;
        const int result = Export<PFN_RSA_KeyData>(module, "RSA_KeyData")(&id, &user, keyId, secret, &bits, &time, key,
                                                                          disabled, port);
        std::cout << "RSA_KeyData = " << result;
        if (result != 0)
            std::cout << " id=" << id << " user=" << user << " keyid=" << alerttext::Quote(keyId)
                      << " secret=" << alerttext::Quote(secret) << " bits=" << bits << " key=" << alerttext::Quote(key)
                      << " disabled=" << alerttext::Quote(disabled);
        std::cout << "\n";
    }
    else if (command == "blockstatus" || command == "twofactor")
    {
        const int port = IntArgument(tokens, 1, "port");
        const int user = IntArgument(tokens, 2, "user");
        const char* name = command == "blockstatus" ? "mivo_CheckUserBlockStatus" : "mivo_GetUser2FASettings";
        CAlert reply;
        const int result = Export<PFN_mivo_GetUser2FASettings>(module, name)(user, port, &reply);
        std::cout << name << " = " << result << "\nreply: " << reply.get_fields_count() << " fields\n"
                  << alerttext::Format(reply, options.utf8, 2);
    }
    else if (command == "setblock")
    {
        const int port = IntArgument(tokens, 1, "port");
        const int user = IntArgument(tokens, 2, "user");
        const int seconds = IntArgument(tokens, 3, "seconds");
        Export<PFN_mivo_SetUserBlockStatus>(module, "mivo_SetUserBlockStatus")(user, port, seconds);
        std::cout << "mivo_SetUserBlockStatus done\n";
    }
    else if (command == "whoisit")
    {
        const int port = IntArgument(tokens, 1, "port");
        const int user = IntArgument(tokens, 2, "user");
        std::cout << "WhoIsIt = " << Export<PFN_WhoIsIt>(module, "WhoIsIt")(user, port) << "\n";
    }
    else if (command == "notify")
    {
        const int port = IntArgument(tokens, 1, "port");
        const int user = IntArgument(tokens, 2, "user");
        const int state = IntArgument(tokens, 3, "state");
        Export<PFN_NotifyUserConnected>(module, "NotifyUserConnected")(user, port, state);
        std::cout << "NotifyUserConnected done\n";
    }
    else if (command == "auditstate")
    {
        const int port = IntArgument(tokens, 1, "port");
        std::cout << "audit_State = " << Export<PFN_audit_State>(module, "audit_State")(port) << "\n";
    }
    else
        return false;
    return true;
}

// Runs one command line; std::invalid_argument for a line it cannot
// understand or a module it cannot load.
void Run(const std::string& line, std::unique_ptr<ModuleLoader>& module, const Options& options)
{
    const std::vector<Token> tokens = alerttext::Tokenize(line);
    if (tokens.empty())
        return;
    if (tokens[0].kind != Token::Word)
        throw std::invalid_argument("a command must come first");
    const std::string command = tokens[0].value;
    std::cout << "> " << line << "\n";
    if (command == "echo")
    {
        for (std::size_t i = 1; i < tokens.size(); ++i)
            std::cout << (i > 1 ? " " : "") << tokens[i].value;
        std::cout << "\n";
        return;
    }
    if (!module)
    {
        try
        {
            module = std::make_unique<ModuleLoader>(options.module);
        }
        catch (const std::runtime_error& e)
        {
            throw std::invalid_argument(std::string("cannot load the module: ") + e.what());
        }
    }
    if (command == "moduleinit")
    {
        std::string key;
        int flag = -1;
        const int result = module->ModuleInit(key, &flag);
        std::cout << "ModuleInit = " << result << " key=" << alerttext::Quote(key) << " flag=" << flag << "\n";
    }
    else if (command == "initdb")
    {
        const int port = IntArgument(tokens, 1, "port");
        const std::string instance = TextArgument(tokens, 2, "instance file");
        const std::string settings = TextArgument(tokens, 3, "settings file");
        std::cout << "InitDB = " << module->InitDB(instance, settings, port) << "\n";
    }
    else if (command == "execute2" || command == "execute")
    {
        const int port = IntArgument(tokens, 1, "port");
        const int user = IntArgument(tokens, 2, "user");
        const std::string address = TextArgument(tokens, 3, "address");
        const std::string function = TextArgument(tokens, 4, "function");
        CAlert data;
        alerttext::AppendFields(tokens, 5, tokens.size(), data);
        // As the server hands it over: the cursor on the first field.
        data.set_begin();
        ChangeNotificationSet changes;
        int result = 0;
        if (command == "execute2")
            result = module->Execute2(function, data, user, port, address, changes);
        else
            result = module->Execute(function, data, user, port, address);
        std::cout << (command == "execute2" ? "Execute2 = " : "Execute = ") << result << "\n";
        std::cout << "reply: " << data.get_fields_count() << " fields\n";
        std::cout << alerttext::Format(data, options.utf8, 2);
        if (command == "execute2")
            PrintChanges(changes, options.utf8);
    }
    else if (command == "reset")
    {
        const int port = IntArgument(tokens, 1, "port");
        const int user = IntArgument(tokens, 2, "user");
        const std::string address = TextArgument(tokens, 3, "address");
        std::cout << "Reset = " << module->Reset(user, port, address) << "\n";
    }
    else if (command == "moduleuninit")
        std::cout << "ModuleUnInit = " << module->ModuleUnInit() << "\n";
    else if (!RunHook(command, tokens, *module, options))
        throw std::invalid_argument("unknown command: " + command);
    std::cout.flush();
}
} // namespace

int main(int argc, char** argv)
{
    Options options;
    for (int i = 1; i < argc; ++i)
    {
        const std::string arg = argv[i];
        auto value = [&]() -> std::string
        {
            if (i + 1 >= argc)
            {
                Usage();
                std::exit(1);
            }
            return argv[++i];
        };
        if (arg == "--module")
            options.module = value();
        else if (arg == "--log-dir")
            options.logDir = value();
        else if (arg == "--debug-level")
            options.debugLevel = std::atoi(value().c_str());
        else if (arg == "--console")
            options.console = true;
        else if (arg == "--utf8")
            options.utf8 = true;
        else if (arg == "-e")
            options.commands.push_back(value());
        else if (arg == "-f")
            options.script = value();
        else
        {
            Usage();
            return 1;
        }
    }
    if (options.module.empty())
        options.module = Library::FileUtils::GetCurrentDirectory() + "/modules/libvanmoor.so";

    if (options.console)
        EnableForwardLogToConsole();
    if (!options.logDir.empty())
    {
        const std::string events = options.logDir + "/events.log";
        const std::string errors = options.logDir + "/errors.log";
        util_init(events.c_str(), errors.c_str(), "PROBE", nullptr);
    }
    SetDebugLevel(options.debugLevel);

    std::vector<std::string> lines = options.commands;
    if (!options.script.empty())
    {
        std::ifstream in(options.script);
        if (!in)
        {
            std::cerr << "cannot read " << options.script << "\n";
            return 1;
        }
        for (std::string line; std::getline(in, line);)
            lines.push_back(line);
    }
    else if (options.commands.empty())
    {
        for (std::string line; std::getline(std::cin, line);)
            lines.push_back(line);
    }

    std::unique_ptr<ModuleLoader> module;
    int status = 0;
    for (const std::string& line : lines)
    {
        try
        {
            Run(line, module, options);
        }
        catch (const std::invalid_argument& e)
        {
            std::cout.flush();
            std::cerr << "script error: " << e.what() << "\n";
            status = 1;
            break;
        }
        catch (const std::exception& e)
        {
            std::cout << "exception: " << e.what() << "\n";
            status = 2;
        }
    }
    std::cout.flush();
    shutdown_logs();
    return status;
}
