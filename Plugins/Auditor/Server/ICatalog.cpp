// The catalog base's defaults and the reply writers: see ICatalog.h.
#include "ICatalog.h"
#include "Protocol/RequestVocabulary.h"

namespace
{
// The error code of an operation, command or filter a catalog does not
// serve.
constexpr int kNotSupported = 4;
} // namespace

// The false returned here becomes the 0 that OstrelPlugin::GetTable returns; the error text itself
// travels in reply.
bool ICatalog::GetTableImpl(CAlert& reply, const std::string&, int, const std::string&, CAlert&)
{
    CreateCommonError(reply, Requests::GetTable);
    return false;
}

bool ICatalog::InsertIntoTableImpl(CAlert&, CAlert& reply, const std::string&)
{
    CreateCommonError(reply, Requests::InsertIntoTable);
    return false;
}

bool ICatalog::UpdateTableImpl(CAlert&, CAlert& reply, const std::string&)
{
    CreateCommonError(reply, Requests::UpdateTable);
    return false;
}

bool ICatalog::ReplaceTableImpl(CAlert&, CAlert& reply, const std::string&)
{
    CreateCommonError(reply, Requests::ReplaceTable);
    return false;
}

// Request and answer share one alert here, so the error reply replaces whatever the payload held.
bool ICatalog::DeleteFromTableImpl(CAlert& payload, const std::string&)
{
    CreateCommonError(payload, Requests::DeleteFromTable);
    return false;
}

bool ICatalog::CommandOnTableImpl(const std::string& commandName, const std::string&, CAlert&, CAlert& reply)
{
    // OstrelPlugin::CommandOnTable passes one alert as both request and reply, so writing the
    // error wipes the request. The command name is a separate string and survives the clearing.
    CreateCommonError(reply, commandName);
    return false;
}

void ICatalog::CreateCommonError(CAlert& reply, const std::string& name)
{
    reply.clear();
    reply << std::string(Requests::GetTable) << std::string() << kNotSupported
          << std::string("Command [" + name + "] is not supported");
}

void ICatalog::CreateSuccessfulModifyResult(CAlert& reply, const std::string& tableName, const CAlert* data)
{
    // The reply is emptied before data is read, so data must not point to the reply itself; it
    // would be copied after its fields were gone.
    reply.clear();
    reply << tableName << 0 << std::string() << std::string() << -1 << -1;
    if (data != nullptr)
        reply << *data;
    else
        reply << CAlert();
}

void ExtractHeader(CAlert& payload, std::string& first, std::string& second)
{
    payload >> first >> second;
    // The rewind lets a catalog read the request from its table name on, although the caller has
    // already looked at both names.
    payload.set_begin();
}
