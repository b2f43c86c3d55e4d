#include "references/RefPanelFields.h"

namespace korrin::refpanel
{
namespace
{
struct PanelField
{
    Panel panel;
    FieldRow field;
};

const PanelField FIELD_ROWS[] = {
#define REF_FIELD(panel, control, label, textLimit, lengthFilter, insertOnly, lock)                                    \
    {Panel::panel, {control, label, textLimit, lengthFilter, insertOnly, Lock::lock}},
#include "references/RefPanelFields.def"
#undef REF_FIELD
};
} // namespace

std::vector<FieldRow> FieldsOf(Panel panel)
{
    std::vector<FieldRow> rows;
    for (const PanelField& row : FIELD_ROWS)
        if (row.panel == panel)
            rows.push_back(row.field);
    return rows;
}
} // namespace korrin::refpanel
