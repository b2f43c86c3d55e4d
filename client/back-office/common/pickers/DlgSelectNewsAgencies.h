// The news-agency picker (dialog 235): every agency of the shared news
// catalog with a check box; the caller's set of agency codes is checked at
// the start and, on OK, replaced by the checked codes. Read-only, it only
// shows the set. Modal, user-interface thread only; the caller's set lives
// as long as the dialog.
#pragma once

#include "common/pickers/DlgSelectNewsAgenciesIds.h"

#include "kit/PickerList.h"

#include "velcore/dialogs/DlgSelect.h"
#include "velcore/helpers/ListHelpers.h"
#include "velcore/records/ReferenceRecords.h"

#include <set>
#include <string>
#include <vector>

class CDlgSelectNewsAgencies : public korrin::pickers::TPickerList<CDlgSelect>, public DlgSelectNewsAgenciesIds
{
public:
    static constexpr int SETTINGS_KIND = 3;
    static constexpr const char* SETTINGS_KEY = "CDlgNewsAgencies";

    using Codes = std::set<std::string>;

    CDlgSelectNewsAgencies(CGlobalInfo* globalInfo, Codes* codes, bool readOnly);
    CDlgSelectNewsAgencies(const CDlgSelectNewsAgencies&) = delete;
    CDlgSelectNewsAgencies& operator=(const CDlgSelectNewsAgencies&) = delete;
    ~CDlgSelectNewsAgencies() override;

    // Whether the caller's set now differs from the one the dialog was
    // given.
    bool IsChanged() const;

    int OnInitDialog(WPARAM wparam, LPARAM lparam) override;
    int OnCommand(unsigned id, HWND control, unsigned code) override;
    int OnOK() override;
    void EnableControls() override;
    void OnListNeedRefill() override;

private:
    struct Agency
    {
        CInfoNews news;
        // The code upper-cased once: the rows sort by it.
        std::string upperCode;
    };
    std::string SettingsKey() const override { return SETTINGS_KEY; }
    // Lists every agency and checks those of the codes.
    void ListAgencies(const Codes& checked);
    Codes CheckedCodes() const;
    static int CALLBACK CellText(LONG_PTR context, int row, LONG_PTR datum, int column, char* buffer, int size,
                                 tagROWVANE_NUMBER* number);
    static int CALLBACK CompareRows(LONG_PTR context, LONG_PTR first, LONG_PTR second, int count,
                                    const _SORTFIELD* fields);

    Codes* m_codes;
    const Codes m_original;
    const bool m_readOnly;
    std::vector<Agency> m_agencies;
};
