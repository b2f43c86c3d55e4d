// A catalog of type N that keeps its rows itself: a map of Record copies by
// their integer key, read and sent by the catalog's own code, edited in a
// panel of class Panel. What such a catalog does the same way is here: the
// list lets go of the map before it goes or is emptied, every reply on the
// table is its own (whoever sent it), the panel is made once there is a
// list, a save goes out without waiting, the filter bar refills from the
// map, editing takes the selected record (never the empty row), the title
// is one text and the empty row is a record of the unsaved key. The
// reading, the requests' contents, the replies, the cells and the questions
// stay the member's.
// Window thread only.
#pragma once

#include "kit/CatalogTemplate.h"
#include "kit/ReferenceCatalog.h"
#include "kit/Text.h"

#include "velcore/plugin/RequestCounter.h"
#include "velcore/records/RecordShape.h"

#include <map>
#include <string>

template <int N, class Record, class Panel>
class TRecordMapCatalog : public CCatalogPlugin<N>
{
public:
    using RecordMap = std::map<int, Record>;
    // The key unsaved records carry (the empty row's).
    static constexpr int NEW_KEY = EMPTY_ROW_KEY;

    // The list must not point into the map once it is gone.
    ~TRecordMapCatalog() override { this->ClearListRows(); }

    // ICatalog
    void Clear() override
    {
        CCatalog::Clear();
        this->ClearListRows();
        m_records.clear();
    }
    // Every reply on the table, whoever sent it.
    bool IsOwnRequest(const IRequestInfo* request) override
    {
        return request != nullptr && request->GetTableName() == this->m_tableName;
    }
    // The record's save goes out without waiting, from the catalog, with a
    // new number and the record for its reply (nothing for null).
    void SendAlert(const void* row) override
    {
        const auto* record = static_cast<const Record*>(row);
        if (record == nullptr || !this->m_globalInfo || !this->m_request)
            return;
        this->m_request->SetFrom(this->Sender());
        this->m_request->SetRequestID(GetUniqueRequestNumber());
        const CAlert alert = SaveAlert(*record);
        this->m_request->SetData(record);
        korrin::catalog::SendModifyRequest(this->m_globalInfo, *this->m_request, alert, false, nullptr);
    }
    CDlgCatalog* GetDlgEdit() override
    {
        if (!this->m_dlgEdit && this->ListWindow())
            this->m_dlgEdit = new Panel(this, this->m_request, this->m_globalInfo);
        return CCatalog::GetDlgEdit();
    }

    // ICatalogWindow
    void OnRowEdit(bool focus) override { this->template EditSelected<Record>(focus, true); }
    bool Filter(const char* text, INT_PTR parameter) override { return this->FilterList(text, parameter, m_records); }
    std::string GetCatalogTitle() override { return korrin::Text(m_titleText); }

    const RecordMap& Records() const { return m_records; }

    // The process-wide empty row: a record of the unsaved key.
    static const Record& EmptyRecord()
    {
        // Never freed: the lists of catalogs that outlive static destruction
        // may still show it.
        static const Record* const empty = new Record(NEW_KEY);
        return *empty;
    }

protected:
    // With queryNow the first GetTable goes out at once, without waiting.
    TRecordMapCatalog(CGlobalInfo* globalInfo, const char* tableName, unsigned titleText, bool queryNow)
        : CCatalogPlugin<N>(globalInfo, &EmptyRecord(), tableName, queryNow, nullptr), m_titleText(titleText)
    {
    }

    // The save request of the record, on the request object that already
    // carries the sender and the number.
    virtual CAlert SaveAlert(const Record& record) = 0;
    // Asks the question (Yes and No, under "Attention!"); true on Yes.
    bool Confirmed(const std::string& question) { return korrin::refcat::AskYesNo(this->HWnd(), question); }

    RecordMap m_records;

private:
    unsigned m_titleText;
};
