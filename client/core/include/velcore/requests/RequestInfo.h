// Request objects: one request of a plug-in to the server and, once the
// reply is in, its outcome. Catalogs and dialogs fill one (function, table,
// keys, the row record), the plug-in runtime registers it under its request
// number and sends it, and copies it when the reply comes to fill in the
// result fields.
//
// Ownership: a CRequestInfo owns a copy of the record it is given, except
// for catalog types 9 and 21, whose record the caller lends and must keep
// alive as long as the request object and its copies. The source pointer is
// never owned either.
//
// Threads: a request object belongs to the user-interface thread of its
// plug-in; only its construction draws from the process-wide request
// counter, which any thread may use.
#pragma once

#include "velcore/records/RecordShape.h"

#include <cstdint>
#include <map>
#include <string>

class CAlert;

// The kind of server table a request belongs to (1-73): it chooses the
// record class a request object holds. How the numbers are named is the
// plug-ins' business.
using _CATALOG_TYPE = std::int32_t;

// The fields every request object has, whatever it holds.
struct VELCORE_API CRequestInfoData
{
    _CATALOG_TYPE m_catalogType = 0;
    std::string m_databaseName; // the server module or service that handles it
    std::string m_function;
    std::string m_tableName;
    std::int32_t m_requestId = 0;
    const void* m_from = nullptr; // the issuing catalog or dialog, not owned
    std::int32_t m_newRowId = -1;
    std::int32_t m_success = 0;
    std::string m_errorDesc;
    std::string m_databaseErrorDesc;
    std::map<std::string, std::int32_t> m_intKeys;
    std::map<std::string, std::string> m_stringKeys;
};

// The interface every request object offers. The slot order is part of the
// contract with the plug-ins: never reorder.
class VELCORE_API IRequestInfo
{
public:
    virtual ~IRequestInfo();
    virtual _CATALOG_TYPE GetCatalogType() const = 0;
    virtual std::string GetDatabaseName() const = 0;
    virtual std::string GetFunction() const = 0;
    virtual std::string GetTableName() const = 0;
    virtual int GetRequestID() const = 0;
    virtual const void* GetFrom() const = 0;
    virtual int GetNewRowID() const = 0;
    virtual int GetSuccess() const = 0;
    virtual std::string GetErrorDesc() const = 0;
    virtual std::string GetDatabaseErrorDesc() const = 0;
    virtual void* GetData() const = 0;
    virtual void SetFunction(const std::string& function) = 0;
    virtual void SetTableName(const std::string& tableName) = 0;
    virtual void SetRequestID(int requestId) = 0;
    virtual void SetFrom(const void* from) = 0;
    virtual void SetNewRowID(int newRowId) = 0;
    virtual void SetSuccess(int success) = 0;
    virtual void SetErrorDesc(const std::string& text) = 0;
    virtual void SetDatabaseErrorDesc(const std::string& text) = 0;
    virtual bool SetData(const void* record) = 0;
    virtual bool SetKey(const std::string& name, const std::string& value) = 0;
    virtual bool SetKey(const std::string& name, int value) = 0;
    virtual bool GetKey(const std::string& name, std::string& value) const = 0;
    virtual bool GetKey(const std::string& name, int& value) const = 0;
    virtual void KeysToAlert(CAlert& alert) const = 0;
    // A new object of the same kind, owned by the caller.
    virtual IRequestInfo* CreateCopy() const = 0;
    virtual void DebugPrint() const = 0;
};

// What both request classes share beyond the data: the getters, setters and
// keys, written once.
class VELCORE_API CRequestInfoCommon : public IRequestInfo, public CRequestInfoData
{
public:
    _CATALOG_TYPE GetCatalogType() const override;
    std::string GetDatabaseName() const override;
    std::string GetFunction() const override;
    std::string GetTableName() const override;
    int GetRequestID() const override;
    const void* GetFrom() const override;
    int GetNewRowID() const override;
    int GetSuccess() const override;
    std::string GetErrorDesc() const override;
    std::string GetDatabaseErrorDesc() const override;
    void SetFunction(const std::string& function) override;
    void SetTableName(const std::string& tableName) override;
    void SetRequestID(int requestId) override;
    void SetFrom(const void* from) override;
    void SetNewRowID(int newRowId) override;
    void SetSuccess(int success) override;
    void SetErrorDesc(const std::string& text) override;
    void SetDatabaseErrorDesc(const std::string& text) override;
    // An empty name is refused (false); otherwise inserted or overwritten.
    bool SetKey(const std::string& name, const std::string& value) override;
    bool SetKey(const std::string& name, int value) override;
    // False, and value untouched, when the name is not among the keys of
    // that kind (text and integer keys are separate).
    bool GetKey(const std::string& name, std::string& value) const override;
    bool GetKey(const std::string& name, int& value) const override;
    // Appends one nested {name, value} alert per key: the integer keys by
    // name, then the text keys by name. Nothing else is written.
    void KeysToAlert(CAlert& alert) const override;
    void DebugPrint() const override;

protected:
    // A new request number from the process-wide counter, new row id -1,
    // success 0, no keys.
    CRequestInfoCommon(_CATALOG_TYPE type, const std::string& databaseName, const std::string& function,
                       const std::string& tableName, const void* source);
    CRequestInfoCommon(const CRequestInfoCommon& other) = default;
    CRequestInfoCommon& operator=(const CRequestInfoCommon& other) = default;
};

// A request over a per-catalog record (see RequestCatalogTypes.def).
class VELCORE_API CRequestInfo : public CRequestInfoCommon
{
public:
    CRequestInfo(_CATALOG_TYPE type, const std::string& databaseName, const std::string& function,
                 const std::string& tableName, const void* source);
    // Every field, the request number included (the copy answers to the
    // same reply), and a copy of its own of the record.
    CRequestInfo(const CRequestInfo& other);
    ~CRequestInfo() override;

    void* GetData() const override;
    // The pointer already held: true, nothing changes. Otherwise the held
    // record is released first; then null, or a type that holds nothing,
    // answers false with nothing held.
    bool SetData(const void* record) override;
    IRequestInfo* CreateCopy() const override;

    // The catalog type is one of the types scoped to one user.
    bool IsFromCatalogTypeUser() const;

protected:
    CRequestInfo& operator=(const CRequestInfo& other);
    // Releases the held record as its class and clears the pointer.
    virtual void FreeData();

    void* m_pData = nullptr;
};

// The factory a plug-in implements so that the client core can ask it for
// a request object of a catalog type.
class VELCORE_API IRequestCreator
{
public:
    virtual ~IRequestCreator();
    // A new object owned by the caller.
    virtual IRequestInfo* CreateRequestInfo(_CATALOG_TYPE type, const std::string& databaseName) = 0;
};
