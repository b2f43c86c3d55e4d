/*
 * Runs the settings rules in a fixed order over the dealer model and turns the first broken one
 * into a TWholeFormFailure that says what to tell the user and which control to bring up. A rule
 * that answers nullopt lets the next one run. The scale rules walk the model's indexes through
 * ForEachEntry and ask CommissionMode whether a code is charged by scale at all. The template rule
 * first copies three differently typed template lists into one plain view, so that a single
 * routine can check them. selectedNode travels down so that a failure on the page already in view
 * need not select its node again.
 */
#include "window/WholeFormCheck.h"

#include <cmath>
#include <vector>

#include "dialogs/Dialogs.h"
#include "model/Indexes.h"
#include "resources/TextArgs.h"
#include "resources/Texts.h"
#include "text/DealerEditorUtils.h"
#include "win32ui/winuser.h"

namespace scrivel
{

using namespace vcl;

namespace
{

// The limit is inclusive: a description whose size() is 50 passes, 51 fails.
constexpr std::size_t kMaxDescription = 50;
// Both ends are allowed codes. The range message prints these same constants, so the text follows
// when a bound changes.
constexpr int kMinTemplateCode = 1;
constexpr int kMaxTemplateCode = 65535;

// Looks at the front row alone and compares exactly, so a first threshold of 0.001 counts as not
// zero. An empty scale answers false: a caller that must refuse an empty scale tests for that
// separately.
bool FirstAmountNotZero(const TOwnedList<TCommissionScaleRow>& rows)
{
    return !rows.empty() && rows.front()->threshold != 0.0;
}

// A null index counts as an empty one. The visitor returns true to go on and false to end the
// walk, which is how a rule stops at its first failure.
template <class Index, class Visit>
void ForEachEntry(const Index* index, Visit visit)
{
    if (index == nullptr)
        return;
    for (int i = 0; i < index->GetCount(); ++i)
    {
        // Empty slots are passed over, so a visitor can take its item by reference.
        if (auto* item = index->GetItem(i))
        {
            if (!visit(*item))
                return;
        }
    }
}

// The entry's own type wins over the general switch: an entry of type 1 stays at 1 while
// UseCommissionScale is on. A null index and an unknown code take the same way to the default.
int CommissionMode(const TOptDealer& dealer, const TFastDEClientGeneral* index, const AnsiString& code)
{
    if (const TDEClient* entry = index ? index->FindByCode(code) : nullptr)
        return entry->CommissionType;
    return dealer.UseCommissionScale ? 2 : 1;
}

// Leaves the other fields at their defaults, which ask nothing of the window; callers add the ones
// they need.
TWholeFormFailure Failure(const AnsiString& message, int node, bool showNode)
{
    TWholeFormFailure failure;
    failure.message = message;
    failure.node = node;
    failure.showNode = showNode;
    return failure;
}

// A code's scale whose first amount is not zero: with the code's node
// selected already, the code's row of the code grid and the first row of
// its scale grid; from any other node, the code's node is shown.
TWholeFormFailure ScaleRowFailure(const AnsiString& message, int node, int selectedNode, const char* codeGrid,
                                  const AnsiString& code, const char* scaleGrid)
{
    if (selectedNode != node)
        return Failure(message, node, true);
    // With showNode false the window does not select the node again, so the page's loader is not
    // run a second time.
    TWholeFormFailure failure = Failure(message, node, false);
    failure.rowGrid = codeGrid;
    failure.rowText = code;
    failure.control = scaleGrid;
    // Below one fixed header row, 1 is the first data row. The window clamps the number into the
    // grid's data rows.
    failure.row = 1;
    return failure;
}

// ------------------------------------------------------------ templates

struct TTemplateView
{
    // The part that the three kinds of template have in common, held by value. hasLeverage tells a
    // template without a leverage list from one whose list is an empty text; the latter is still
    // parsed.
    AnsiString code;
    AnsiString description;
    bool hasLeverage = false;
    AnsiString leverage;
};

// One page of templates. Codes and leverage values are compared within one kind, so a commission
// template and a leverage template may share a code.
struct TTemplateKind
{
    int node;
    const char* grid;
    std::vector<TTemplateView> templates;
};

// The braces fill TTemplateView by position, so the order here must follow its fields: two texts
// swapped would still compile.
template <class Record>
TTemplateView ViewOf(const Record& record)
{
    return {record.Code, record.TemplateDescription, record.HasIncludeClientsWithLeverage,
            record.IncludeClientsWithLeverage};
}

// A margin template keeps its description in its base settings.
TTemplateView ViewOf(const TDEClientMargin& record)
{
    // This overload is chosen over the template above for margin records, because a non-template
    // function wins at an equal match.
    return {record.Code, record.BaseSettings().TemplateDescription, record.HasIncludeClientsWithLeverage,
            record.IncludeClientsWithLeverage};
}

std::vector<TTemplateKind> TemplateKinds(const TOptDealer& dealer)
{
    // The positions matter: the code below fills kinds[0], kinds[1] and kinds[2] by number, and
    // CheckTemplates reports failures in this order.
    std::vector<TTemplateKind> kinds{{check_nodes::kCommissionTemplates, "strGrdTemplates", {}},
                                     {check_nodes::kLeverageTemplates, "strGrdTemplates", {}},
                                     {check_nodes::kRestrictionTemplates, "strGrdTemplateRestrictions", {}}};
    ForEachEntry(dealer.FastTemplateGeneral.get(),
                 [&](TObject& item)
                 {
                     // The cast is unchecked, so it holds as long as this index keeps TDEClient
                     // items.
                     kinds[0].templates.push_back(ViewOf(static_cast<TDEClient&>(item)));
                     return true;
                 });
    for (const auto& margin : dealer.TemplateMargins)
        kinds[1].templates.push_back(ViewOf(*margin));
    for (const auto& restriction : dealer.RestrictionTemplates)
        kinds[2].templates.push_back(ViewOf(*restriction));
    return kinds;
}

TWholeFormFailure AtTemplate(const TTemplateKind& kind, const TTemplateView& view, const AnsiString& message)
{
    // The row is looked up by the code as stored, not by the normalised number, because the window
    // compares column 0 with this text for exact equality.
    TWholeFormFailure failure = Failure(message, kind.node, true);
    failure.rowGrid = kind.grid;
    failure.rowText = view.code;
    return failure;
}

// A leverage value as the lists compare it: cut to two decimals.
AnsiString LeverageText(double value)
{
    // The result serves as a comparison key: leverage values are matched as these texts and not as
    // doubles, so equality does not hang on binary fractions.
    return FloatToStr(TruncToDecimals(2, value), PointFormat());
}

struct TParsedLeverage
{
    bool valid = true;
    AnsiString badText; // the first piece that is no number, or has more than two decimals
    // Filled before the decimals are examined: a list with too many decimals is invalid yet has
    // values, while a list that does not parse leaves this empty.
    std::vector<double> values;
};

TParsedLeverage ParseLeverage(const AnsiString& text)
{
    TParsedLeverage parsed;
    TArrayOfDouble values;
    int count = 0;
    AnsiString bad;
    // A result of 0 or more means that a piece could not be read, and its text comes back in bad;
    // a negative result means success.
    if (ParseFloatList(text, values, count, bad, -1) >= 0)
    {
        parsed.valid = false;
        parsed.badText = bad;
        return parsed;
    }
    // count, not the array's own size, says how many values were read.
    parsed.values.assign(values.begin(), values.begin() + count);
    for (double value : parsed.values)
    {
        // A value passes when cutting changes nothing: 2.5 reads the same both ways, while 2.125
        // is cut to 2.12 and refused.
        if (FloatToStr(value, PointFormat()) != LeverageText(value))
        {
            parsed.valid = false;
            parsed.badText = FloatToStr(value, PointFormat());
            break;
        }
    }
    return parsed;
}

// value must already be in LeverageText form. valid is not consulted, so a template that the rule
// has not reached yet can be named as a holder by its cut values.
bool HoldsLeverage(const TTemplateView& view, const AnsiString& value)
{
    if (!view.hasLeverage)
        return false;
    const TParsedLeverage parsed = ParseLeverage(view.leverage);
    for (double other : parsed.values)
    {
        if (LeverageText(other) == value)
            return true;
    }
    return false;
}

// SameText ignores case, so the codes "ab1" and "AB1" count as the same.
bool SeenText(const std::vector<AnsiString>& seen, const AnsiString& text)
{
    for (const AnsiString& item : seen)
    {
        if (SameText(item, text))
            return true;
    }
    return false;
}

// A template goes through its description, code range, code repetition and leverage values before
// the next one is looked at. An early template's leverage failure is therefore reported ahead of a
// later template's long description.
std::optional<TWholeFormFailure> CheckTemplateKind(const TOptDealer& dealer, const TTemplateKind& kind)
{
    std::vector<AnsiString> codes;
    std::vector<AnsiString> leverages;
    for (const TTemplateView& view : kind.templates)
    {
        if (view.description.size() > kMaxDescription)
        {
            TWholeFormFailure failure = AtTemplate(kind, view, Text(TextId::CheckTemplateDescriptionLong));
            failure.control = kind.grid;
            // Opens the cell editor in column 1 of the row that rowText selects; control has to
            // name the same grid for that to work.
            failure.editColumn = 1;
            return failure;
        }
        AnsiString code = view.code;
        // The numeric range binds when client settings profiles are in use and the template has a
        // description; otherwise the code is compared as the text it is.
        if (dealer.UseClientSettingsProfiles && !view.description.empty())
        {
            int number = 0;
            // number is read after TryStrToInt has succeeded, so a code that is no number fails
            // without its value mattering.
            if (!TryStrToInt(code, number) || number < kMinTemplateCode || number > kMaxTemplateCode)
            {
                return AtTemplate(kind, view,
                                  Text(TextId::CheckTemplateCodeRange) + IntToStr(kMinTemplateCode) + "; " +
                                      IntToStr(kMaxTemplateCode) + "]");
            }
            // Brings spellings of one number together: "007" and "7" both become "7" and are
            // caught as a repeated code below.
            code = IntToStr(number);
        }
        if (SeenText(codes, code))
            return AtTemplate(kind, view, TextWith(TextId::CheckTemplateCodeDuplicated, code));
        // Recorded before the leverage test, so that a template without a leverage list still
        // takes part in the search for repeated codes.
        codes.push_back(code);

        if (!view.hasLeverage)
            continue;
        const TParsedLeverage parsed = ParseLeverage(view.leverage);
        if (!parsed.valid)
        {
            TWholeFormFailure failure = AtTemplate(kind, view, Text(TextId::BadLeverage) + parsed.badText);
            failure.leverageValue = parsed.badText;
            return failure;
        }
        // This template's values are kept apart until it is done. A value of 2 listed twice in one
        // template passes, while a 2 in a later template is reported.
        std::vector<AnsiString> own;
        for (double value : parsed.values)
        {
            const AnsiString text = LeverageText(value);
            if (SeenText(leverages, text))
            {
                AnsiString holders;
                const TTemplateView* first = nullptr;
                // Goes over the whole kind again, so the message also names holders that come
                // later. If A, B and C all hold 3, the repetition is noticed at B, the holders
                // read "A, B, C", and the user is sent to A.
                for (const TTemplateView& other : kind.templates)
                {
                    if (HoldsLeverage(other, text))
                    {
                        first = first ? first : &other;
                        holders += (holders.empty() ? "" : ", ") + other.code;
                    }
                }
                TWholeFormFailure failure =
                    AtTemplate(kind, first ? *first : view, TextWith(TextId::CheckLeverageDuplicated, text, holders));
                failure.leverageValue = text;
                return failure;
            }
            own.push_back(text);
        }
        leverages.insert(leverages.end(), own.begin(), own.end());
    }
    return std::nullopt;
}

// The type is stored as a double, so it is rounded to the nearest whole number first: 3.6 counts
// as 4, 5.5 becomes 6 and is refused.
bool CreditTypeAllowsBitmask(double type)
{
    const long rounded = std::lround(type);
    return rounded == 4 || rounded == 5;
}

} // namespace

int ClientCommissionMode(const TOptDealer& dealer, const AnsiString& code)
{
    return CommissionMode(dealer, dealer.FastClientGeneral.get(), code);
}

int TemplateCommissionMode(const TOptDealer& dealer, const AnsiString& code)
{
    return CommissionMode(dealer, dealer.FastTemplateGeneral.get(), code);
}

std::optional<TWholeFormFailure> CheckSecurityAssetPercent(const TOptDealer& dealer)
{
    // Both ends pass: 50 and 100 are accepted, 49 and 101 are not.
    if (dealer.MaxSecurityAssetPercent >= 50 && dealer.MaxSecurityAssetPercent <= 100)
        return std::nullopt;
    TWholeFormFailure failure = Failure(Text(TextId::CheckAssetPercent), check_nodes::kCreditLag, true);
    failure.control = "edtMaxSecurityAssetPercent";
    return failure;
}

std::optional<TWholeFormFailure> CheckDefaultCommissionScale(const TOptDealer& dealer)
{
    // With the switch off the default scale is not examined, whatever rows it holds.
    if (!dealer.UseCommissionScale)
        return std::nullopt;
    // Has to be tested on its own, because FirstAmountNotZero answers false for an empty scale.
    if (dealer.CommissionScale.empty())
    {
        TWholeFormFailure failure = Failure(Text(TextId::CheckNoCommissionScale), check_nodes::kGeneral, true);
        failure.pageControl = "pgCommonOptions";
        failure.page = 0;
        failure.control = "cBoxUseCommissionScale";
        return failure;
    }
    if (FirstAmountNotZero(dealer.CommissionScale))
    {
        TWholeFormFailure failure = Failure(Text(TextId::CheckScaleNoZero), check_nodes::kGeneral, true);
        failure.control = "strGrdComisScale";
        failure.row = 1;
        return failure;
    }
    return std::nullopt;
}

std::optional<TWholeFormFailure> CheckClientCommissionScales(const TOptDealer& dealer, int selectedNode)
{
    // The visitor fills this by reference and then returns false, so it holds the first failure in
    // index order.
    std::optional<TWholeFormFailure> result;
    ForEachEntry(dealer.FastClientComisScale.get(),
                 [&](TObject& item)
                 {
                     const auto& scale = static_cast<const TClientCommissionScale&>(item);
                     const AnsiString code = scale.code;
                     // A scale kept for a client whose mode is not 2 is skipped. So is one without
                     // rows, which this rule lets pass.
                     if (ClientCommissionMode(dealer, code) != 2 || !FirstAmountNotZero(scale.rows))
                         return true;
                     const AnsiString message =
                         Text(TextId::CheckClientScaleNoZero) + code + Text(TextId::CheckScaleNoZeroTail);
                     // With the general page in view the user stays there and lands in that page's
                     // scale grid; the message still names the client's code.
                     if (selectedNode == check_nodes::kGeneral)
                     {
                         result = Failure(message, check_nodes::kGeneral, false);
                         result->control = "strGrdComisScale";
                         result->row = 1;
                     }
                     else
                     {
                         result = ScaleRowFailure(message, check_nodes::kClients, selectedNode, "strGrdClients", code,
                                                  "strGrdClientComisScale");
                     }
                     return false;
                 });
    return result;
}

std::optional<TWholeFormFailure> CheckTemplateCommissionScales(const TOptDealer& dealer, int selectedNode)
{
    std::optional<TWholeFormFailure> result;
    ForEachEntry(dealer.FastTemplateComisScale.get(),
                 [&](TObject& item)
                 {
                     const auto& scale = static_cast<const TClientCommissionScale&>(item);
                     const AnsiString code = scale.code;
                     // Looked up here as well as inside TemplateCommissionMode, because the mode
                     // alone does not tell a missing entry from one of type 2, and TPName is
                     // needed below.
                     const TDEClient* entry =
                         dealer.FastTemplateGeneral ? dealer.FastTemplateGeneral->FindByCode(code) : nullptr;
                     const bool byScale = TemplateCommissionMode(dealer, code) == 2;
                     // A missing scale is a failure while the general switch is on and the
                     // template names no TPName. With a TPName, or with the switch off, an empty
                     // scale passes.
                     if (dealer.UseCommissionScale && (entry == nullptr || entry->TPName.empty()) && byScale &&
                         scale.rows.empty())
                     {
                         // Shows the node even when it is already selected, unlike the failure for
                         // a first amount that is not zero.
                         result = Failure(Text(TextId::CheckTemplateNoScale) + code + "!",
                                          check_nodes::kCommissionTemplates, true);
                         result->rowGrid = "strGrdTemplates";
                         result->rowText = code;
                         result->control = "strGrdTemplateComisScale";
                         return false;
                     }
                     if (!byScale || !FirstAmountNotZero(scale.rows))
                         return true;
                     const AnsiString message =
                         Text(TextId::CheckTemplateScaleNoZero) + code + Text(TextId::CheckScaleNoZeroTail);
                     result = ScaleRowFailure(message, check_nodes::kCommissionTemplates, selectedNode,
                                              "strGrdTemplates", code, "strGrdTemplateComisScale");
                     return false;
                 });
    return result;
}

std::optional<TWholeFormFailure> CheckBoardGroupScales(const TOptDealer& dealer, int selectedNode)
{
    for (const auto& group : dealer.CommissionScaleBoards)
    {
        if (group->isDefault != 0)
            continue;
        // Empty rows fail here too, under the same message as a first amount that is not zero.
        if (!group->rows.empty() && !FirstAmountNotZero(group->rows))
            continue;
        TWholeFormFailure failure =
            Failure(Text(TextId::CheckGroupScaleNoZero) + group->name + Text(TextId::CheckScaleNoZeroTail),
                    check_nodes::kBrokerCommission, selectedNode != check_nodes::kBrokerCommission);
        failure.rowGrid = "lbBrokerComisClassGroup";
        failure.rowText = group->name;
        return failure;
    }
    return std::nullopt;
}

std::optional<TWholeFormFailure> CheckTemplates(const TOptDealer& dealer)
{
    // The list built here lives until the loop ends, and a failure carries its own copies of the
    // texts, so it can outlive the views.
    for (const TTemplateKind& kind : TemplateKinds(dealer))
    {
        if (auto failure = CheckTemplateKind(dealer, kind))
            return failure;
    }
    return std::nullopt;
}

std::optional<TWholeFormFailure> CheckComplexInstrumentCredit(const TOptDealer& dealer, int selectedNode)
{
    // The rule matters when both switches are on; with either one off the credit types are free.
    if (!dealer.ComplexInstrumentsAccessControl || !dealer.ComplexInstrAccessByBitmaskInLeverage)
        return std::nullopt;
    // The general credit type and each client's own must be 4 or 5; a single other value brings up
    // the question.
    bool allowed = dealer.CreditLag == 4 || dealer.CreditLag == 5;
    for (const auto& row : dealer.ClientLag)
        allowed = allowed && CreditTypeAllowsBitmask(row->value);
    if (allowed)
        return std::nullopt;
    // OK accepts the combination and the rule passes.
    if (ConfirmOkCancel(TextWith(TextId::CheckBitmaskQuestion, Text(TextId::CheckBitmaskOption))) == IDOK)
        return std::nullopt;
    // Cancelled: nothing more to say; the user is brought to the switch
    // unless the credit types' own page is in view.
    if (selectedNode == check_nodes::kCreditLag)
        return Failure({}, check_nodes::kCreditLag, false);
    TWholeFormFailure failure = Failure({}, check_nodes::kQualifiedInvestors, true);
    failure.pageControl = "pControlCValInvestors";
    failure.page = 1;
    failure.control = "cBoxComplexInstrAccessByBitmaskInLeverage";
    return failure;
}

std::optional<TWholeFormFailure> CheckWholeForm(const TOptDealer& dealer, int selectedNode)
{
    if (auto failure = CheckSecurityAssetPercent(dealer))
        return failure;
    if (auto failure = CheckDefaultCommissionScale(dealer))
        return failure;
    if (auto failure = CheckClientCommissionScales(dealer, selectedNode))
        return failure;
    if (auto failure = CheckTemplateCommissionScales(dealer, selectedNode))
        return failure;
    if (auto failure = CheckBoardGroupScales(dealer, selectedNode))
        return failure;
    if (auto failure = CheckTemplates(dealer))
        return failure;
    // Run last, the question to the user comes up once the silent rules have passed, so an answer
    // of OK is not followed by another failure.
    return CheckComplexInstrumentCredit(dealer, selectedNode);
}

} // namespace scrivel
