// The edit panel of the news agencies catalog: the agency's code (its key,
// typed for a new agency only, at most 12 characters, unique) and its name
// (at most 64 characters, required).
#pragma once

#include "references/RefPanelFields.h"

#include "velcore/ReferenceRecords.h"

class CDlgNewsAgency : public TDlgReferencePanel<CInfoNews>
{
public:
    static constexpr unsigned long IDD = 114;
    static constexpr int IDC_CODE_LABEL = 3189;
    static constexpr int IDC_CODE = 2305;
    static constexpr int IDC_NAME_LABEL = 3190;
    static constexpr int IDC_NAME = 2306;
    static constexpr unsigned TEXT_IN_USE = 25346; // "News agency already exist."

    CDlgNewsAgency(CCatalog* catalog, IRequestInfo* request, CGlobalInfo* globalInfo);

protected:
    // A new agency is the one without a code yet.
    bool IsNew(const CInfoNews& record) const override;
    void Show(const CInfoNews* record) override;
    void Read(CInfoNews& record) override;
    bool Differ(const CInfoNews& read, const CInfoNews& shown) const override;
    int Check(int show) override;
};
