// The edit fields of the four small reference panels (organisations,
// markets, news agencies, persons), as rows of RefPanelFields.def, for the
// kit's reference panel.
#pragma once

#include "kit/DlgReferencePanel.h"

#include <vector>

namespace korrin::refpanel
{
enum class Panel
{
    Organization,
    Market,
    NewsAgency,
    Person,
};

// The rows of one panel, in the order of RefPanelFields.def.
std::vector<FieldRow> FieldsOf(Panel panel);
} // namespace korrin::refpanel
