// The edit panel of the persons catalog: a person's organisation (typed by
// its code or picked, for a new person only; the name shows as the code is
// typed) and the three parts of the name, the last name required.
#pragma once

#include "kit/DlgReferencePanel.h"

#include "Domain/CInfoUser.h"

#include <string>

class CDlgPerson : public TDlgReferencePanel<Mivo::CInfoPerson>
{
public:
    static constexpr unsigned long IDD = 116;
    static constexpr int IDC_CODE_LABEL = 3180;
    static constexpr int IDC_CODE = 2307;
    static constexpr int IDC_PICK = 2145;
    static constexpr int IDC_ORG_NAME = 2308;
    static constexpr int IDC_LAST_NAME_LABEL = 3365;
    static constexpr int IDC_LAST_NAME = 2139;
    static constexpr int IDC_FIRST_NAME = 2141;
    static constexpr int IDC_MIDDLE_NAME = 2143;
    static constexpr unsigned TEXT_NO_ORGANIZATION = 25331; // "Can't find organization."

    CDlgPerson(CCatalog* catalog, IRequestInfo* request, CGlobalInfo* globalInfo);

    int OnCommand(unsigned id, HWND control, unsigned code) override;

    // The organisation with the code the text starts with; false when the
    // text is empty or no organisation has that code.
    static bool FindByCodeText(const std::string& text, Mivo::CInfoOrg* organization);

protected:
    bool IsNew(const Mivo::CInfoPerson& record) const override;
    void Show(const Mivo::CInfoPerson* record) override;
    void Read(Mivo::CInfoPerson& record) override;
    bool Differ(const Mivo::CInfoPerson& read, const Mivo::CInfoPerson& shown) const override;
    int Check(int show) override;

private:
    // The picker over the typed organisation; its choice into the fields.
    void PickOrganization();
    // The name of the organisation with the typed code, or nothing.
    void ShowTypedOrganization();
};
