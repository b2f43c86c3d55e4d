// Runs one call of the function layer's hub calls, or one engine query of
// the storage, on a library file, the way the case table of the tests does,
// and prints the call's answer, what it handed out and the saved library
// after it (or "unchanged"). An engine query answers code 0 and hands out
// its answer as text (EngineQueryInvoker.h).
//
//   dlhub_probe <library file> <call or query> [<argument>...]
//
// Exit status: 0 when the call ran, 2 for a wrong command line, an unknown
// call or arguments that do not read, 1 when the library cannot be loaded
// or saved.
#include "EngineQueryInvoker.h"
#include "Errors.h"
#include "FirmManager.h"

#include <cstdio>
#include <exception>
#include <string>
#include <vector>

namespace
{
const char kFirm[] = "PROBE";

bool Save(std::string& text)
{
    char* rendered = nullptr;
    if (MDL_SaveSettingsToMemory(kFirm, &rendered) != MDL_OK)
        return false;
    text = rendered;
    void* holder = rendered;
    MDL_FreeMemory(kFirm, &holder);
    return true;
}

int Usage()
{
    std::fprintf(stderr, "usage: dlhub_probe <library file> <call or query> [<argument>...]\ncalls:\n");
    for (const std::string& name : DL::HubCallNames())
        std::fprintf(stderr, "  %s\n", name.c_str());
    std::fprintf(stderr, "queries (name, argument count):\n");
    for (const auto& [name, count] : DL::EngineQueryRows())
        std::fprintf(stderr, "  %s %zu\n", name.c_str(), count);
    return 2;
}
} // namespace

int main(int argc, char** argv)
{
    if (argc < 3)
        return Usage();
    try
    {
        MDL_LoadSettingsForFirm(kFirm, argv[1], 1);
    }
    catch (const CErrors& errors)
    {
        std::fprintf(stderr, "%s", errors.Message().c_str());
        return 1;
    }
    catch (const std::exception& error)
    {
        std::fprintf(stderr, "%s\n", error.what());
        return 1;
    }
    std::string before;
    if (!Save(before))
    {
        std::fprintf(stderr, "the library cannot be saved\n");
        return 1;
    }
    const std::vector<std::string> args(argv + 3, argv + argc);
    int32_t code = 0;
    std::string out;
    const bool asked = DL::IsEngineQuery(argv[2]) ? DL::InvokeEngineQuery(argv[2], kFirm, args, out)
                                                  : DL::InvokeHubCall(argv[2], kFirm, args, code, out);
    if (!asked)
        return Usage();
    std::string after;
    if (!Save(after))
    {
        std::fprintf(stderr, "the library cannot be saved\n");
        return 1;
    }
    std::printf("code=%d\nout=%s\n", code, out.c_str());
    if (after == before)
        std::printf("saved: unchanged\n");
    else
        std::printf("saved:\n%s", after.c_str());
    MDL_FinishWorkWithFirm(kFirm);
    return 0;
}
