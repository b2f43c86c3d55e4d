/*
 * Carries a group's rename or removal through the dealer settings, and holds the checks and small
 * selections that several pages share. TGroupWalk visits the settings in two modes: GroupIsUsed
 * runs it to look, and PropagateGroupChange runs it again to apply after a Yes. Both modes take
 * the same path, so the question is asked for the same places that the change then reaches. The
 * complex-instrument check only reports use and changes no setting. The repeat tests compare
 * values pair by pair and return the later position of a pair.
 */
#include "pages/Services.h"

#include <functional>
#include <unordered_map>

#include "dialogs/Dialogs.h"
#include "model/Indexes.h"
#include "model/ListOrderings.h"
#include "resources/Texts.h"
#include "text/DealerEditorUtils.h"
#include "vcl/Grids.h"
#include "vcl/StdCtrls.h"
#include "win32ui/winuser.h"

namespace scrivel
{

using namespace vcl;

namespace
{

// One walk over every setting that may name a group of instruments. A
// looking walk only notes whether the group is named; an applying walk
// renames it (newName) or removes it (none). A list that a removal leaves
// empty goes, and the walk goes on with the rest of its list: a group may
// be named in more than one entry.
class TGroupWalk
{
public:
    // The group is trimmed once here, and Is trims the other side of each comparison. newName is
    // written as given.
    TGroupWalk(const AnsiString& group, const std::optional<AnsiString>& newName, bool apply)
        : group_(Trim(group)), newName_(newName), apply_(apply)
    {
    }

    bool Found() const { return found_; }

    // Names the settings a group may occur in. Looking and applying both come through here, so a
    // place added to this list is covered by the question and by the change alike. Null indexes
    // are accepted by the routines that take them.
    void Run(TOptDealer& d)
    {
        ClassRates(d.ClassCommissions);
        VolumeGroups(d.VolumeBasedCommission);
        VolumeEntries(d.FastClientVolumeBasedComm.get());
        VolumeEntries(d.FastTemplateVolumeBasedComm.get());
        CurrencyTags(d.CommissionSettingsCurrency);
        WriteOff(d.CommissionWriteOffCurrency);
        ForEachClient(d.FastClientGeneral.get());
        ForEachClient(d.FastTemplateGeneral.get());
        for (TUserDE& user : d.Users)
            ClassRates(user.CommissionByClassInstr);
        ClassRates(d.DefaultUser.CommissionByClassInstr);
        BoardGroups(d.CommissionScaleBoards);
        for (const auto& plan : d.CommissionScaleBoardsGroups)
            BoardGroups(plan->groups);
        BoardCommissions(d.BoardCommission);
        BoardCommissions(d.OrgCommission);
        BoardCommissions(d.ClearingCommission);
        SettleCodes(d.SettleCodesWithoutLimiting);
        Strings(d.CurrBoardsCommission);
        Strings(d.TSCommission);
    }

private:
    // Neither case nor outer blanks count: " eqbr" matches the group "EQBR".
    bool Is(const AnsiString& text) const { return SameText(Trim(text), group_); }

    // True when something was found; in an applying walk the caller then
    // changes the place.
    bool Hit(bool named)
    {
        // A looking walk records the hit but gets false back, so its callers skip the place and
        // leave it untouched.
        found_ = found_ || named;
        return named && apply_;
    }

    enum class TListChange
    {
        None,
        Changed,
        Emptied, // a removal took the last item
    };

    // Renames or removes each match in one list. It runs from the end, so a deletion does not
    // shift the items still to be visited. In an unsorted list the new name takes the old one's
    // position: A, B, A with A renamed to C becomes C, B, C.
    TListChange Strings(TStringList& list)
    {
        bool changed = false;
        for (int i = list.Count() - 1; i >= 0; --i)
        {
            if (!Hit(Is(list.Strings(i))))
                continue;
            changed = true;
            list.Delete(i);
            if (newName_ && !list.Sorted())
                list.Insert(i, *newName_);
        }
        // A sorted list chooses its own positions and refuses Insert, so the new name is added
        // once after the loop, and only if it is not held yet. Renaming A to B in A, B leaves a
        // single B.
        if (changed && newName_ && list.Sorted() && list.IndexOf(*newName_) < 0)
            list.Add(*newName_);
        if (!changed)
            return TListChange::None;
        // Emptied is answered only after a removal in this call. A list that was empty from the
        // start answers None, so its owner is kept.
        return !newName_ && list.Count() == 0 ? TListChange::Emptied : TListChange::Changed;
    }

    void ClassRates(TOwnedList<TClassCommissionRate>& list)
    {
        // These rates are matched and stored by the first 12 characters of a code: the group
        // ABCDEFGHIJKLMN matches the entry ABCDEFGHIJKL. A new name is cut in the same way.
        const AnsiString code = group_.substr(0, 12);
        bool renamed = false;
        for (std::size_t i = list.size(); i-- > 0;)
        {
            if (!Hit(SameText(list[i]->classCode, code)))
                continue;
            if (newName_)
            {
                list[i]->classCode = newName_->substr(0, 12);
                renamed = true;
            }
            else
            {
                list.erase(list.begin() + static_cast<std::ptrdiff_t>(i));
            }
        }
        // Sorted only after the loop, because sorting inside it would move entries under the
        // index. Removals keep the order and need no sort.
        if (renamed)
            SortClassCommissions(list);
    }

    // A volume group without classes left is erased whole, together with its rates.
    void VolumeGroups(TOwnedList<TVolumeCommissionGroup>& groups)
    {
        for (std::size_t i = groups.size(); i-- > 0;)
        {
            if (Strings(groups[i]->classes) == TListChange::Emptied)
                groups.erase(groups.begin() + static_cast<std::ptrdiff_t>(i));
        }
    }

    void VolumeEntries(TCodeRowsIndex* index)
    {
        if (index == nullptr)
            return;
        for (int e = 0; e < index->GetCount(); ++e)
        {
            auto* entry = static_cast<TCodeRowsEntry*>(index->GetItem(e));
            if (entry == nullptr)
                continue;
            for (int i = entry->rows.Count() - 1; i >= 0; --i)
            {
                auto* group = static_cast<TVolumeCommissionGroup*>(entry->rows.Items(i));
                if (Strings(group->classes) == TListChange::Emptied)
                {
                    // The rows hold plain pointers, so the group is taken out of the list first
                    // and then freed here; erasing the row alone would leak it.
                    entry->rows.Delete(i);
                    delete group;
                }
            }
        }
    }

    // The classes are kept as comma text, so each tag is parsed into a temporary list, changed
    // there and written back. An unchanged tag keeps its text exactly as it was, which also holds
    // for every tag in a looking walk.
    void CurrencyTags(TOwnedList<TBoardTag>& list)
    {
        for (std::size_t i = list.size(); i-- > 0;)
        {
            auto classes = CommaTextToSortedList(list[i]->value, false);
            const TListChange change = Strings(*classes);
            if (change == TListChange::Emptied)
                list.erase(list.begin() + static_cast<std::ptrdiff_t>(i));
            else if (change == TListChange::Changed)
                list[i]->value = StringsToCommaText(*classes, true);
        }
    }

    // The group is looked for in each item's currencies list, and an item whose list is emptied by
    // a removal is erased.
    void WriteOff(TCommissionWriteOffRecord& record)
    {
        for (std::size_t i = record.items.size(); i-- > 0;)
        {
            if (Strings(record.items[i]->currencies) == TListChange::Emptied)
                record.items.erase(record.items.begin() + static_cast<std::ptrdiff_t>(i));
        }
    }

    // Serves the index of clients and the index of templates alike; a null index or a null item in
    // it is passed over.
    void ForEachClient(TFastDEClientGeneral* index)
    {
        if (index == nullptr)
            return;
        for (int e = 0; e < index->GetCount(); ++e)
        {
            if (auto* client = static_cast<TDEClient*>(index->GetItem(e)))
            {
                ClassRates(client->ClassCommissions);
                WriteOff(client->CommissionWriteOffCurrency);
            }
        }
    }

    // A board group keeps its place (and its scale) when its last class
    // goes: the classes of no group fall to the default group.
    void BoardGroups(TOwnedList<TBoardCommissionGroup>& groups)
    {
        for (const auto& group : groups)
            Strings(group->classes);
    }

    // The code is the entry's own key, so a removal drops the entry with its commission, while a
    // rename changes the code in place and keeps the order.
    void BoardCommissions(TOwnedList<TBoardComisEx>& list)
    {
        for (std::size_t i = list.size(); i-- > 0;)
        {
            if (!Hit(Is(list[i]->code)))
                continue;
            if (newName_)
                list[i]->code = *newName_;
            else
                list.erase(list.begin() + static_cast<std::ptrdiff_t>(i));
        }
    }

    // Only the key is compared; the strings stored under it are not searched. A rename can break
    // the order of the keys, so the list is sorted once at the end.
    void SettleCodes(TOwnedList<TDEStringToStringList>& list)
    {
        bool renamed = false;
        for (std::size_t i = list.size(); i-- > 0;)
        {
            if (!Hit(Is(list[i]->key)))
                continue;
            if (newName_)
            {
                list[i]->key = *newName_;
                renamed = true;
            }
            else
            {
                list.erase(list.begin() + static_cast<std::ptrdiff_t>(i));
            }
        }
        if (renamed)
            SortStringToStringList(list);
    }

    AnsiString group_;
    std::optional<AnsiString> newName_;
    bool apply_;
    bool found_ = false;
};

// The items of a comma list, trimmed.
bool CommaListHolds(const AnsiString& list, const AnsiString& code)
{
    // Whole items are compared, without regard to case, so AB is not found in "ABC,D" but is found
    // in "X, ab".
    TStringList items;
    SplitCommaTextTrimmed(list, items);
    for (int i = 0; i < items.Count(); ++i)
    {
        if (SameText(items.Strings(i), code))
            return true;
    }
    return false;
}

// Compares as numbers only when both texts parse: 2 equals 2.0. If either does not, the trimmed
// texts must be identical, case included.
bool SameNumberOrText(const AnsiString& a, const AnsiString& b)
{
    double x = 0;
    double y = 0;
    if (TryStrToFloat(Trim(a), x, PointFormat()) && TryStrToFloat(Trim(b), y, PointFormat()))
        return x == y;
    return Trim(a) == Trim(b);
}

} // namespace

// The model is taken as non-const because the walk can also change it; with apply false it is only
// read.
bool GroupIsUsed(TOptDealer& dealer, const AnsiString& group)
{
    TGroupWalk look(group, std::nullopt, false);
    look.Run(dealer);
    return look.Found();
}

bool PropagateGroupChange(TOptDealer* dealer, const AnsiString& group, const std::optional<AnsiString>& newName,
                          AnsiString& message)
{
    message.clear();
    // Null is tested before the model is used. A group that no setting names needs no question,
    // and the change may go on.
    if (dealer == nullptr || !GroupIsUsed(*dealer, group))
        return true;
    const AnsiString question =
        StringReplace(Text(newName ? TextId::ServiceRenameGroup : TextId::ServiceDeleteGroup), "%1", group, 0);
    // Nothing has been changed up to here, so any answer other than Yes leaves the settings whole
    // and holds the caller back.
    if (ConfirmYesNo(question) != IDYES)
        return false;
    TGroupWalk apply(group, newName, true);
    apply.Run(*dealer);
    return true;
}

// Answers whether the code is free to change. Use by a single client row or template is enough to
// refuse, and the given newName affects only the message, not the result.
bool CheckComplexInstrumentTypeUse(const TOptDealer* dealer, const AnsiString& code,
                                   const std::optional<AnsiString>& newName, AnsiString& message)
{
    message.clear();
    if (dealer == nullptr)
        return true;
    bool used = false;
    for (const auto& row : dealer->ComplexFIApprovedClients)
        used = used || CommaListHolds(row->value, code);
    for (const auto& restriction : dealer->RestrictionTemplates)
        used = used || CommaListHolds(restriction->AccessToComplexInstruments, code);
    if (!used)
        return true;
    message = StringReplace(Text(TextId::ServiceComplexTypeUsed), "%1", code, 0);
    if (newName)
        message += "\r" + StringReplace(Text(TextId::ServiceComplexTypeRename), "%1", *newName, 0);
    return false;
}

bool ConfirmDeleteMatch()
{
    return ConfirmYesNo(Text(TextId::ServiceDeleteMatch)) == IDYES;
}

// The first item with exactly this text wins. The index is set before showGroup runs, so the
// callback finds the selection already moved; an empty callback is allowed.
bool SelectClassGroup(TListBox& groups, const AnsiString& code, const std::function<void(int)>& showGroup)
{
    for (int i = 0; i < groups.Items().Count(); ++i)
    {
        if (groups.Items().Strings(i) != code)
            continue;
        groups.SetItemIndex(i);
        if (showGroup)
            showGroup(i);
        return true;
    }
    return false;
}

// Tests each text against all the earlier ones. For 1, 2.0, abc, 2 the answer is 3, because the
// last text repeats the value at position 1. An empty or single-item list gives -1.
int FindRepeatedNumber(const std::vector<AnsiString>& texts)
{
    for (std::size_t i = 1; i < texts.size(); ++i)
    {
        for (std::size_t j = 0; j < i; ++j)
        {
            if (SameNumberOrText(texts[i], texts[j]))
                return static_cast<int>(i);
        }
    }
    return -1;
}

// Blank cells are left out, so positions in texts no longer match grid rows, and rows keeps the
// row of each text. With 5, blank, 7, 5.0 in rows 1 to 4, the repeat is found at position 2, which
// is row 4.
int FindRepeatedNumberInGridColumn(const TStringGrid& grid, int col)
{
    std::vector<AnsiString> texts;
    std::vector<int> rows;
    for (int r = 1; r < grid.RowCount(); ++r)
    {
        const AnsiString text = Trim(grid.Cells(col, r));
        if (text.empty())
            continue;
        texts.push_back(text);
        rows.push_back(r);
    }
    const int repeated = FindRepeatedNumber(texts);
    return repeated < 0 ? -1 : rows[static_cast<std::size_t>(repeated)];
}

} // namespace scrivel
