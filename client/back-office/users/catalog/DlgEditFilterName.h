// The name under which the users catalog's filter dialog saves the current
// user-search filter. A name of one of the plug-in's preset filters is
// refused; a name the user saved before is overwritten only after asking.
// Names compare exactly, letter case included. User-interface thread only.
#pragma once

#include "users/catalog/DlgEditFilterNameIds.h"
#include "common/UserFilterParams.h"

#include "velcore/dialogs/Dlg.h"

#include <map>
#include <string>

namespace korrin
{
// Filters by their names, as the users catalog's filter dialog keeps them.
using NamedUserFilters = std::map<std::string, UserFilterParams>;

namespace filtername
{
// The dialog's ids by their short names.
using enum DlgEditFilterNameIds::Dialog;
using enum DlgEditFilterNameIds::Control;

// "Unable to save the filter with the name of preset filters. ..."
constexpr unsigned kPresetNameText = 50114;
// "Filter with the same name already exists. Do you want to overwrite ..."
constexpr unsigned kOverwriteText = 50115;
constexpr unsigned kAttentionCaption = 50125;
constexpr unsigned kErrorCaption = 50130;
} // namespace filtername
} // namespace korrin

class CDlgEditFilterName : public CDlg
{
public:
    // The maps may be null and are not owned: the caller keeps them alive
    // while the dialog runs. A null name proposes an empty one.
    CDlgEditFilterName(CGlobalInfo* globalInfo, const char* proposedName, const korrin::NamedUserFilters* presetFilters,
                       const korrin::NamedUserFilters* savedFilters);

    int OnInitDialog(WPARAM wparam, LPARAM lparam) override;
    // Takes the field's text as it stands (untrimmed, possibly empty) unless
    // it is a preset's name, or a saved filter's and the user does not
    // confirm overwriting it.
    int OnOK() override;

    // The proposed name, and after a result of OK the accepted one.
    const std::string& GetName() const { return m_name; }

private:
    void FocusName();

    std::string m_name;
    const korrin::NamedUserFilters* m_presetFilters;
    const korrin::NamedUserFilters* m_savedFilters;
};
