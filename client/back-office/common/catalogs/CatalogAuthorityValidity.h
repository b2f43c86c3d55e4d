// The authority-validity setting: one record of server settings (the
// default end date of a power of attorney and the two rules that move it
// from a key's dates), read and written with the commands "READ" and
// "WRITE" of "CommandOnTable". No window and no list; at most one sits in
// the plug-in's catalog list, which the plug-in's getter finds by catalog
// type 42. Window thread only; reading blocks it for at most 60000 ms.
#pragma once

#include "kit/WindowlessCatalog.h"

#include "velcore/records/ReferenceRecords.h"

#include "Alert.h"

#include <memory>

class CGlobalInfo;
class FileTime;

class CCatalogAuthorityValidity : public korrin::CWindowlessCatalog
{
public:
    static constexpr int CATALOG_TYPE = 42;
    static constexpr const char* TABLE_NAME = "OPTION_EXPIRE_DATE";
    enum LoadMode : int
    {
        LOAD_READ = 0,
        LOAD_WRITE = 1,
    };

    // Makes the request object; sends nothing.
    explicit CCatalogAuthorityValidity(CGlobalInfo* globalInfo);
    ~CCatalogAuthorityValidity() override;

    IRequestInfo* GetCatalogReqInfo() override { return m_request.get(); }
    // The client core refuses catalog type 42: nothing is sent; the record
    // is read only through Load.
    void QueryCatalog(bool wait) override;
    bool OnGetTableReply(const IRequestInfo*, CAlert&, int) override { return true; }
    bool IsCatalogType(int) override { return true; }
    // A successful reply that carries a record makes it the current one.
    void OnModifyReply(const IRequestInfo* reply) override;

    // Mode 0 reads the record and answers whether a reply came (false while
    // not connected); mode 1 sends the record (null: nothing) without
    // waiting and answers true; any other mode does nothing and answers true.
    bool Load(int mode, const CInfoAuthorityValidity* record = nullptr);
    const CInfoAuthorityValidity& GetCurrent() const { return m_current; }

    // The "DATA" of a write: three parts, each led by whether it differs
    // from current ({changed, date}, then {changed, enabled, in years,
    // period} for the key rule and for the certificate rule). The server
    // stores only the parts marked changed.
    static CAlert BuildWriteData(const CInfoAuthorityValidity& record, const CInfoAuthorityValidity& current);

private:
    bool Read();
    void Write(const CInfoAuthorityValidity& record);

    std::unique_ptr<IRequestInfo> m_request;
    CInfoAuthorityValidity m_current;
    CGlobalInfo* m_globalInfo;
};

namespace korrin
{
// Moves the date (100-ns ticks, changed in place) by the rule: a disabled
// rule leaves it; "in years" 1 adds the period to the calendar year (29
// February into a year without it gives 28 February); any other value
// adds the period in days, a negative one going back. A result the
// calendar cannot hold leaves the date as it was.
void AddPeriod(const DATE_INFO& rule, FILETIME& date);

// Applies one rule to one user: the base date moved by the rule becomes the
// user's new end date, through an authority updater that then belongs to
// the plug-in. Answers whether the updater started (false while not
// connected, when nothing is sent).
bool UpdateAuthorityValidity(const FileTime& baseDate, int user, const DATE_INFO& rule, CGlobalInfo* globalInfo);
} // namespace korrin
