// A library with resources and an application object of its own, as a
// client plug-in has them.
#include <afxwin.h>

#include <string>

#include "TestModule.h"

namespace
{

int g_initCount = 0;
int g_exitCount = 0;

class CTestModuleApp : public CWinApp
{
public:
    BOOL InitInstance() override
    {
        CWinApp::InitInstance();
        ++g_initCount;
        return TRUE;
    }
    int ExitInstance() override
    {
        ++g_exitCount;
        return 0;
    }
};

CTestModuleApp theApp;

} // namespace

extern "C" __attribute__((visibility("default"))) const char* TestModuleString(unsigned id)
{
    AFX_MANAGE_STATE(AfxGetStaticModuleState());
    static thread_local std::string text;
    CString loaded;
    loaded.LoadString(id);
    text = loaded.GetString();
    return text.c_str();
}

extern "C" __attribute__((visibility("default"))) const char* TestModuleAppName()
{
    AFX_MANAGE_STATE(AfxGetStaticModuleState());
    return AfxGetAppName();
}

extern "C" __attribute__((visibility("default"))) int TestModuleInitCount()
{
    return g_initCount;
}

extern "C" __attribute__((visibility("default"))) int TestModuleExitCount()
{
    return g_exitCount;
}
