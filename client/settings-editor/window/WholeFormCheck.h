// The check run over the whole settings model when the user presses OK, or
// answers Yes to saving before a library change: what no page check can see
// on its own (commission scales without their zero row, codes and leverage
// values repeated across templates, a combination of general switches).
//
// It stops at the first failing rule and answers what the window then
// shows: the message and where the offending setting is edited. The check
// changes nothing in the model; the one question it asks (the credit types
// against the complex-instrument bitmask) goes through the editor's message
// box.
#pragma once

#include <optional>

#include "model/DealerEditorTypes.h"

namespace scrivel
{

// Where a failed rule sends the user. The window shows the message (when
// not empty), selects the node and runs its click handler when showNode is
// set (which runs the page's loader), turns pageControl to page, selects
// the row whose column 0 reads rowText in rowGrid (a grid or a list box),
// focuses control when it can, selects column 0 of row in control's grid
// (clamped and scrolled into view), and opens the cell editor on column
// editColumn of the selected row. A field left at its default asks nothing.
struct TWholeFormFailure
{
    AnsiString message;
    int node = -1;         // the option-tree node that holds the setting
    bool showNode = false; // false: the node is already selected, stay there
    AnsiString pageControl;
    int page = -1;
    AnsiString rowGrid;
    AnsiString rowText;
    AnsiString control;
    int row = -1;
    int editColumn = -1;
    // A leverage value of a template: the template page's leverage list is
    // positioned on it and its leverage edit gets the focus.
    AnsiString leverageValue;
};

// The option-tree nodes the check sends the user to.
namespace check_nodes
{
constexpr int kGeneral = 0;
constexpr int kBrokerCommission = 2;
constexpr int kClients = 7;
constexpr int kCommissionTemplates = 12;
constexpr int kLeverageTemplates = 13;
constexpr int kRestrictionTemplates = 14;
constexpr int kCreditLag = 22;
constexpr int kQualifiedInvestors = 23;
} // namespace check_nodes

// The commission mode of a client or template code: its entry's
// CommissionType, or for a code without an entry 2 when UseCommissionScale
// is set and 1 otherwise. 2 is commission by scale.
int ClientCommissionMode(const TOptDealer& dealer, const AnsiString& code);
int TemplateCommissionMode(const TOptDealer& dealer, const AnsiString& code);

// Every rule in its order; none when all pass. selectedNode is the option
// tree's selection when the check starts: some rules stay on the page
// that is already in view.
std::optional<TWholeFormFailure> CheckWholeForm(const TOptDealer& dealer, int selectedNode);

// The rules one by one, in the order CheckWholeForm runs them.
std::optional<TWholeFormFailure> CheckSecurityAssetPercent(const TOptDealer& dealer);
std::optional<TWholeFormFailure> CheckDefaultCommissionScale(const TOptDealer& dealer);
std::optional<TWholeFormFailure> CheckClientCommissionScales(const TOptDealer& dealer, int selectedNode);
std::optional<TWholeFormFailure> CheckTemplateCommissionScales(const TOptDealer& dealer, int selectedNode);
std::optional<TWholeFormFailure> CheckBoardGroupScales(const TOptDealer& dealer, int selectedNode);
std::optional<TWholeFormFailure> CheckTemplates(const TOptDealer& dealer);
std::optional<TWholeFormFailure> CheckComplexInstrumentCredit(const TOptDealer& dealer, int selectedNode);

} // namespace scrivel
