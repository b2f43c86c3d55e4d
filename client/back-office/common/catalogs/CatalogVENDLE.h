// Server management (table "MIVO.VENDLE_ADMIN"): the administrators of the
// access servers, each with the servers he manages (or all of them, the
// server entry 0) and whether he also administers the administration
// server. The reply has one row per administrator and server; a save
// replaces the administrator's whole record.
#pragma once

#include "kit/ReferenceCatalog.h"

#include "Domain/CInfoVendle.h"

#include <string>

class CCatalogVENDLE : public TReferenceCatalog<Mivo::CInfoVendle, 6, &Mivo::CInfoVendle::AdminId>
{
public:
    static constexpr const char* TABLE_NAME = "MIVO.VENDLE_ADMIN";
    // The states of the filter's three-state box "Tarvel Administrator".
    enum FilterState : int
    {
        FILTER_WITHOUT_FLAG = 0,
        FILTER_WITH_FLAG = 1,
        FILTER_EVERYONE = 2,
    };

    explicit CCatalogVENDLE(CGlobalInfo* globalInfo, bool queryNow = true);

    // The servers in identifier order: "All" for the entry 0, else the
    // first five joined by ", " and ", ..." after the fifth when there are
    // more; empty for null or no servers.
    static std::string ServerIdsText(const Mivo::CInfoVendle* record);
    static std::string ServerNamesText(const Mivo::CInfoVendle* record);

    bool OnGetTableReply(const IRequestInfo* request, CAlert& rows, int count) override;
    void OnModifyReply(const IRequestInfo* reply) override;
    // The filter information is a pointer to the box's state (an int); none
    // counts as the undetermined state, which lists everyone.
    bool IsObjectInFilter(const void* row, const char* pattern, const void* information) override;
    bool IsEnableMenuItem(int command) override;
    using TReferenceCatalog::OnRowDelete;
    void OnRowDelete(int row) override;
    // One "ReplaceTable" with the whole record, whatever the save asked for.
    void SendAlert(const void* row) override;

protected:
    void ReadRow(CAlert& row, Mivo::CInfoVendle& record) override;
    void WriteModify(CAlert& data, const Mivo::CInfoVendle& record, const std::string& function) override;
    std::string CellText(const Mivo::CInfoVendle& record, int columnId, double& value) override;
};
