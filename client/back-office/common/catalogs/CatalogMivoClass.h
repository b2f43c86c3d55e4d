// The security classes (table "SECCLASSES"). As a window it lists the
// classes with their market, type and behaviour flags and saves new and
// changed classes (a new one may take the users' rights of another class);
// as the catalog cache's shared instance it answers the plug-in's class
// lookups. Classes are never deleted here.
#pragma once

#include "common/catalogs/ClassGroupsLink.h"
#include "kit/ReferenceCatalog.h"
#include "common/RoutedCatalogs.h"

#include "velcore/records/ReferenceRecords.h"

#include "Domain/CInfoGroupClasses.h"

#include <string>
#include <vector>

// What a class filter bar hands the list: the market to show, or all.
struct CClassFilterInfo
{
    static constexpr int ALL_MARKETS = -2;
    int marketId = ALL_MARKETS;
};

// A list of its own that shows class cells maps its column positions to the
// catalog's column identifiers.
class IClassColumnMap
{
public:
    virtual int ColumnIdAt(int position) const = 0;

protected:
    ~IClassColumnMap() = default;
};

class CCatalogMivoClass : public TReferenceCatalog<CInfoSecClassInternal, 1, &CInfoSecClassInternal::m_id>,
                          public korrin::ISecClassesRouting
{
public:
    static constexpr const char* TABLE_NAME = "SECCLASSES";
    static constexpr const char* TABLE_LINKS = "CLASSES_LINKS";
    // The one number the rights-copying request always carries: at most one
    // copy is outstanding.
    static constexpr int RIGHTS_COPY_REQUEST = 2147483620;
    static_assert(RIGHTS_COPY_REQUEST == 0x7FFFFFE4);
    // The behaviour bit a class of type 15 always carries.
    static constexpr std::int64_t OMS_BEHAVIOR = 0x8000000;

    CCatalogMivoClass(CGlobalInfo* globalInfo, bool queryNow);
    // The edit panel goes while the catalog is whole: its last messages
    // (the focus leaving a field) still ask the catalog.
    ~CCatalogMivoClass() override;

    // A copy of the first class in identifier order whose code equals the
    // code in upper case (code page 1251); a default class (identifier -1)
    // when none does.
    CInfoSecClass FindClassByCode(const std::string& code) const;
    // A copy of the class, or a default class with identifier -1.
    CInfoSecClass GetClassById(int classId) const;
    // Empties the vector and appends every class that is not disabled, in
    // identifier order; nothing for null.
    void GetClasses(std::vector<CInfoSecClass>* classes) const;
    // A waiting "CLASSES_LINKS" request for the class: the links record is
    // emptied first and filled on success.
    bool RequestClassLinks(Mivo::Links& links, int classId);
    // Whether any class is linked to the calendar; a failed request answers
    // true, so that nothing is done on a guess that it is free.
    bool IsCalendarLinked(int calendarId);
    // The text of one class cell, cut to the buffer; a map (a list of its
    // own) turns its column position into the column identifier first.
    static void FormatClassCell(const IClassColumnMap* map, const CInfoSecClassInternal* secClass, int column,
                                char* buffer, unsigned size);
    // The type's display text in the thread's language.
    static std::string TypeText(const CInfoSecClass& secClass);

    // Every held class of the market takes its new name; the edit panel and
    // the record of the request object follow.
    void OnMarketRenamed(const CInfoMarket& market);
    // The edit panel re-evaluates which of its controls are enabled.
    void RefreshEditPanel();
    // The box that the rights copy of this catalog's request failed, with
    // the request's error description.
    void ReportRightsCopyError(const IRequestInfo* request);

    // What the edit panel tells the next save: the class whose users'
    // rights go to the saved class (-1 for none), and the calendar links
    // sent with a new class.
    void SetRightsCopySource(int sourceClassId) { m_copySource = sourceClassId; }
    void SetNewClassLinks(const Mivo::Links& links) { m_newLinks = links; }

    // What the reply router calls: a failed rights copy, a stored market
    // (a CInfoMarket), the panels' refresh.
    void OnMergedSaveFailed(const IRequestInfo& request) override { ReportRightsCopyError(&request); }
    void OnMarketChanged(const void* market) override;
    void RefreshEditDialog() override { RefreshEditPanel(); }

    // The class edit panel, made once the catalog has its list window (a
    // catalog without a window edits nothing).
    CDlgCatalog* GetDlgEdit() override;
    void Fill() override;
    // The information is a CClassFilterInfo (or none: every market).
    bool IsObjectInFilter(const void* row, const char* pattern, const void* information) override;
    int ShowContextMenu(const void* row) override;
    bool OnGetTableReply(const IRequestInfo* request, CAlert& rows, int count) override;
    void OnModifyReply(const IRequestInfo* reply) override;
    void SendAlert(const void* row) override;

    // The groups the class's last saved disabling is to leave (kept until
    // the update's success reply arrives).
    const std::vector<korrin::refcat::ClassGroupUse>& PendingGroupRemoval() const { return m_pendingGroups; }

protected:
    void ReadRow(CAlert& row, CInfoSecClassInternal& record) override;
    void WriteModify(CAlert& data, const CInfoSecClassInternal& record, const std::string& function) override;
    std::string CellText(const CInfoSecClassInternal& record, int columnId, double& value) override;

    // The question before a class is disabled; false when the administrator
    // cancels. Remembers the groups to leave after the save.
    bool ConfirmDisabling(const CInfoSecClassInternal& record);
    // The waiting links request with its filter; the rows alert on success.
    bool QueryLinks(const char* filter, int parameter, CAlert& rows);
    bool IsRightsCopyReply(const IRequestInfo& reply) const;
    void FinishRightsCopy();

    int m_copySource = -1;
    // The source of the save being written (-1: none).
    int m_sendSource = -1;
    Mivo::Links m_newLinks;
    // The code of the class whose rights are being copied, for the result.
    std::string m_copySourceCode;
    int m_savedRow = -1;
    int m_pendingClass = -1;
    std::vector<korrin::refcat::ClassGroupUse> m_pendingGroups;
};
