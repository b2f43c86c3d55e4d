// The edit panel of the persons catalog: a person's organisation (typed by
// its code or picked, for a new person only; the name shows as the code is
// typed) and the three parts of the name, the last name required.
#pragma once

#include "references/DlgPersonIds.h"

#include "kit/DlgReferencePanel.h"

#include "Domain/CInfoUser.h"

#include <string>

class CDlgPerson : public TDlgReferencePanel<Mivo::CInfoPerson>, public DlgPersonIds
{
public:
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
