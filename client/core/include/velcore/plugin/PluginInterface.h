// What catalogs, dialogs and the global info see of a plug-in, without
// knowing the plug-in's class. The operations keep this order: plug-ins built
// against the library call them through the table of virtual operations.
#pragma once

#include "velcore/plugin/PluginTypes.h"

#include <string>

struct _MODULE;
struct _PL2CLIENT_FUNC;

class VELCORE_API CPluginInterface
{
public:
    virtual _MODULE& GetPluginModule() = 0;
    virtual ZNT_FONT_SETTINGS* GetFontSettings() = 0;
    virtual HINSTANCE GetHInst() = 0;
    virtual int Connected() = 0;
    virtual void DeleteDialog(void* dialog) = 0;
    virtual void AddCatalog(ICatalog* catalog) = 0;
    virtual void DeleteCatalog(ICatalog* catalog) = 0;
    virtual void RemoveCatalog(ICatalog* catalog) = 0;
    virtual int OnDestroy() = 0;
    virtual void OnCatalogUpdated(_CATALOG_TYPE type, const void* data) = 0;
    virtual bool QueryCatalog(IRequestInfo* request, bool synchronous, const _CATALOG_FILTER* filter, int forced) = 0;
    virtual std::string GetDataBaseName() = 0;
    virtual void RegisterAlert(const IRequestInfo* request) = 0;
    virtual void UnRegisterAlert(unsigned number) = 0;
    virtual bool ParseAlert(char* data, int length, int* result) = 0;
    virtual long OnCreateCatalogImpl(void* handle, _CREATE_CATALOG* record) = 0;
    virtual HWND GetMdiActive() = 0;
    virtual _PL2CLIENT_FUNC GetPlugin2ClientAPI() = 0;
    virtual void ReportAdd(CReportInterface* report) = 0;
    virtual void ReportRemove(CReportInterface* report) = 0;
    virtual CReportInterface* ReportFind(int number) = 0;
    virtual bool QueryReport(CReportInfo* report, CAlert* parameters) = 0;
    virtual int GetTextByID(unsigned id, CString& text) = 0;
    virtual long CreateMenu(HMENU menu, char* title, int size) = 0;
    virtual void ProcessPluginError(const char* text, HWND owner) = 0;
    virtual int GetDataFromNeighbor(_DATA_FROM_NEIGHBOR kind, void** data) = 0;
    virtual bool OnInit(CAlert* reply) = 0;
    virtual int IsIdOfMainMenu(unsigned id, CString& title) = 0;

protected:
    // A plug-in is destroyed as its own class, never through this interface.
    ~CPluginInterface() = default;
};
