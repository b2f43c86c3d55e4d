// The binding of the dealer-library settings editor: the request object of
// the plug-in's three file requests to the dealer-library module, the
// fourteen host callbacks the editor is handed, and the registry of the
// buffers those callbacks hand out.
//
// Threads: everything here runs on the program's window thread, inside
// CPluginMivo::ShowSettingsEditor; the registry has no lock.
#pragma once

#include "velcore/plugin/DLEditorInterface.h"
#include "velcore/requests/RequestInfo.h"

#include <exception>
#include <string>
#include <vector>

class CAlert;
class CInfoSecClass;
class CPluginMivo;
namespace Mivo
{
class CInfoUser;
}

namespace korrin
{
// The catalog types of the dealer-library requests.
inline constexpr _CATALOG_TYPE CATALOG_DL_LIST = 37;
inline constexpr _CATALOG_TYPE CATALOG_DL_FILE = 38;
inline constexpr _CATALOG_TYPE CATALOG_DL_SAVE = 39;
} // namespace korrin

// A request to the dealer-library module ("TESSARY"). Its data is lent by
// the caller and outlives the request and every copy of it (the registered
// copy among them): type 37 a std::vector<std::string> of library names,
// types 38 and 39 a DL_FILE_DATA. It is neither copied nor freed.
class CBRLRequestInfo : public CRequestInfo
{
public:
    explicit CBRLRequestInfo(_CATALOG_TYPE type);
    CBRLRequestInfo(const CBRLRequestInfo& other);
    CBRLRequestInfo& operator=(const CBRLRequestInfo&) = delete;
    ~CBRLRequestInfo() override;

    // Lends the record; null clears it. Always true.
    bool SetData(const void* record) override;
    IRequestInfo* CreateCopy() const override;

    // Reads the reply data of "GetDLList", "GetDLFile" or "SaveDLFile"
    // (the function compared without regard to case) into the lent record.
    // False, nothing read, for another function, another catalog type or
    // no record. Throws CAlertException for data of the wrong shape.
    bool ReadReply(const std::string& function, CAlert& data);
    // The same for a registered request of any class: a request that is no
    // CBRLRequestInfo is left alone (false).
    static bool ReadReplyInto(IRequestInfo* request, const std::string& function, CAlert& data);

protected:
    void FreeData() override;
};

namespace korrin::editor
{
// The records as the editor reads them, from the plug-in's objects. Every
// text is cut to its array, always terminated; nothing past an array is
// written. The class's name in the interface language is the thread
// locale's (CInfoSecClass::GetClassInfoLang).
void FillClassInfo(const CInfoSecClass& source, DL_CLASS_INFO& record);
void FillClassInfoEx(const CInfoSecClass& source, DL_CLASS_INFO_EX& record);
// orgName is the user's own organization name unless one is given.
void FillUserInfo(const Mivo::CInfoUser& user, DL_USER_INFO& record, const std::string* orgName = nullptr);

// The fourteen host callbacks, registered under their own names. They
// reach the plug-in through ThePlugin(); without one they answer false, 0
// or an empty text.
#define KORRIN_DECLARE_CALLBACK(name, result, parameters) result name parameters;
DL_HOST_CALLBACKS(KORRIN_DECLARE_CALLBACK)
#undef KORRIN_DECLARE_CALLBACK

// Runs a callback's body for the editor: no exception may leave the host
// into a library built apart, so one is shown in an error box over the
// program's window and the callback answers its failure value.
void ReportCallbackError(const char* what) noexcept;
template <class Result, class Body>
Result Guarded(Result failure, Body body) noexcept
{
    try
    {
        return body();
    }
    catch (const std::exception& error)
    {
        ReportCallbackError(error.what());
    }
    catch (...)
    {
        ReportCallbackError("");
    }
    return failure;
}

// How many buffers the four registry maps hold (class, extended class,
// list, name block); for the tests of FreeMemory.
struct RegistrySizes
{
    std::size_t classes = 0;
    std::size_t classesEx = 0;
    std::size_t lists = 0;
    std::size_t nameBlocks = 0;
};
RegistrySizes GetRegistrySizes();
// Records a class buffer just stored in the caller's variable under the
// variable's address (GetClasses, GetClassesEx); a buffer recorded before
// under it is freed, since the variable no longer holds it.
void RegisterClassBuffer(DL_CLASS_INFO** variable, void* buffer);
void RegisterClassBufferEx(DL_CLASS_INFO_EX** variable, void* buffer);
} // namespace korrin::editor
