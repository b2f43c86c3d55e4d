/*
 * Joins the records kept under one code (general settings, commission scale, margin, restriction)
 * into composite entries, and keeps those records and the templates' client lists in step when a
 * code is removed or renamed. An entry only points at its records; the indexes and owned lists
 * passed in hold them. Its link fields tell where a record came from: 0 for none, 1 for the code's
 * own, 2 for a template. The builders link own records before templates, because a template link
 * gives way to an own one, fill in missing partners, and sort last. Renaming takes a record out of
 * its container before changing its code.
 */
#include "model/ClientIndex.h"

#include <vector>

#include "text/DealerEditorDefs.h"
#include "model/ListOrderings.h"
#include "text/TextUtils.h"

using namespace vcl;

namespace scrivel
{
namespace
{

int CompareMarginCodes(const TDEClientMargin* a, const TDEClientMargin* b)
{
    return CompareEntryCodes(a->Code.str(), b->Code.str());
}

// The composite sorts plain TObject pointers, so this may be used only on a list whose items are
// all TDEClientCompositeItem; the static casts check nothing.
int CompareCompositeCodes(const TObject* a, const TObject* b)
{
    return CompareEntryCodes(static_cast<const TDEClientCompositeItem*>(a)->code,
                             static_cast<const TDEClientCompositeItem*>(b)->code);
}

// The template lists are kept in the order of their codes.
void SortRestrictionTemplates(TOwnedList<TDEClientRestriction>& list)
{
    // Restriction templates are ordered by CompareClientCodes, while margins and composite entries
    // go by CompareEntryCodes.
    SortRecords(list, [](const TDEClientRestriction* a, const TDEClientRestriction* b)
                { return CompareClientCodes(a->Code.str(), b->Code.str()); });
}

void RemoveCode(TStringList& list, const AnsiString& code)
{
    const int index = list.IndexOf(code);
    // A code that is not in the list is no error, so callers may sweep every template without
    // first asking which of them name the code.
    if (index >= 0)
    {
        list.Delete(index);
    }
}

// Every margin record of one limit kind in a limit-kind index.
template <typename Visit>
void ForEachKindMargin(const TFastDEClientMarginLimitKind* index, int limitKind, Visit visit)
{
    if (!index)
    {
        return;
    }
    for (int i = 0; i < index->GetCount(); ++i)
    {
        const auto* entry = static_cast<const TMarginLimitKindEntry*>(index->GetItem(i));
        if (!entry)
        {
            continue;
        }
        for (int r = 0; r < entry->rows.Count(); ++r)
        {
            auto* margin = static_cast<TDEClientMargin*>(entry->rows.Items(r));
            // A negative limitKind lets every kind through; UnlinkFromTemplates passes -1 for
            // that. With limitKind 2, rows of kinds 1 and 3 are passed over, and so are null rows.
            if (margin && (limitKind < 0 || margin->LimitKind == limitKind))
            {
                visit(*margin);
            }
        }
    }
}

// The margins a composite takes for the limit kind: the whole list for
// kind 0, else that kind's records in the limit-kind index.
template <typename Visit>
void ForEachMarginOfKind(const TOwnedList<TDEClientMargin>* margins, const TFastDEClientMarginLimitKind* index,
                         int limitKind, Visit visit)
{
    if (limitKind != 0)
    {
        ForEachKindMargin(index, limitKind, visit);
        return;
    }
    // The list is walked without a look at each record's LimitKind, and a null list visits
    // nothing.
    for (std::size_t i = 0; margins && i < margins->size(); ++i)
    {
        visit(*(*margins)[i]);
    }
}

template <typename Visit>
void ForEachGeneral(const TFastDEClientGeneral* index, Visit visit)
{
    for (int i = 0; index && i < index->GetCount(); ++i)
    {
        if (auto* client = static_cast<TDEClient*>(index->GetItem(i)))
        {
            visit(*client);
        }
    }
}

template <typename Visit>
void ForEachScale(const TFastDEClientComisScale* index, Visit visit)
{
    for (int i = 0; index && i < index->GetCount(); ++i)
    {
        if (auto* scale = static_cast<TClientCommissionScale*>(index->GetItem(i)))
        {
            visit(*scale);
        }
    }
}

// Every item of an index keyed by its code, with the hash it is filed
// under: the composite index, keyed by the same codes, files its entries
// under the same hashes. The visit looks each code up in the target; the
// target's memory for the codes a few items ahead is fetched meanwhile.
template <typename Item, typename Index, typename Visit>
void ForEachHashed(const Index* index, const THashOpenList& target, Visit visit)
{
    // Each pass prefetches for three items, 24, 16 and 8 places ahead, with steps 0, 1 and 2, so
    // an item met later in the walk has had its steps in that order. At i = 0 with 20 items, 24 is
    // past the end and skipped, 16 gets step 1 and 8 gets step 2. Items 0 to 7 get none.
    constexpr int kAhead = 8;
    // The count is read once, so the visit must not add to or remove from the index being walked;
    // adding to the target is what it is for.
    const int count = index ? index->GetCount() : 0;
    for (int i = 0; i < count; ++i)
    {
        for (int step = 0; step < 3; ++step)
        {
            if (const int ahead = i + (3 - step) * kAhead; ahead < count)
            {
                target.Prefetch(index->HashAt(ahead), step);
            }
        }
        if (auto* item = static_cast<Item*>(index->GetItem(i)))
        {
            visit(*item, index->HashAt(i));
        }
    }
}

template <typename Visit>
void ForEachEntry(const TFastDEClientComposite& composite, Visit visit)
{
    // Positions must hold during the walk: a visit may change an entry or add records to the
    // source indexes, but should not add entries to this composite.
    for (int i = 0; i < composite.GetCount(); ++i)
    {
        if (TDEClientCompositeItem* entry = composite.Items(i))
        {
            visit(*entry);
        }
    }
}

// Both lists end holding their union; two empty lists, as most clients
// have, stay as they are.
void MergeClientLists(TStrings& first, TStrings& second)
{
    if (first.Count() == 0 && second.Count() == 0)
    {
        return;
    }
    MergeSortedStrings(first, second);
}

// Links every code of a template margin's client list unless the code has
// a margin of its own.
void LinkTemplateMarginClients(TFastDEClientComposite& composite, TDEClientMargin& margin)
{
    for (int c = 0; c < margin.Clients().Count(); ++c)
    {
        TDEClientCompositeItem* entry = FindOrAddComposite(composite, margin.Clients().Strings(c), false);
        // Only an own margin (link 1) blocks the template. A link of 2 does not, so when two
        // templates list the same code, the one visited last is the one the entry keeps. A code
        // met here for the first time gets a new entry.
        if (entry->marginLink != 1)
        {
            LinkMargin(*entry, &margin, true);
        }
    }
}

} // namespace

// ------------------------------------------------------------ constructors

TDEClient* NewGeneralClient(const AnsiString& code, bool useCommissionScale)
{
    TDEClient* client = NewGeneralClient();
    client->Code = code;
    // CommissionType is 2 when the commission scale is used and 1 when it is not. The client list
    // is then created at once, though it stays empty.
    client->CommissionType = useCommissionScale ? 2 : 1;
    ClientListOf(*client);
    return client;
}

TClientCommissionScale* NewCommissionScaleEntry(const AnsiString& code)
{
    auto* scale = new TClientCommissionScale();
    scale->code = code;
    return scale;
}

// The new record has no owner yet. FindOrAddMargin and EnsureClientMargin pass it straight to
// AddRecord, which puts it in the owned list.
TDEClientMargin* NewClientMargin(const AnsiString& code, int limitKind)
{
    auto* margin = new TDEClientMargin();
    margin->Code = code;
    margin->LimitKind = limitKind;
    return margin;
}

TDEClientRestriction* NewClientRestriction(const AnsiString& code)
{
    TDEClientRestriction* restriction = NewClientRestriction();
    restriction->Code = code;
    restriction->Clients = std::make_unique<TStringList>();
    // The dealer library holds a template's client codes as written: codes
    // that differ in letter case only are two clients.
    SetupStrings(*restriction->Clients, TStringsRule::SortedCase);
    return restriction;
}

TStringList& ClientListOf(TDEClient& client)
{
    // The list is made on first use, so even a caller that only wants to read leaves an empty list
    // behind. UnlinkFromTemplates tests Clients itself and so creates nothing.
    if (!client.Clients)
    {
        client.Clients = std::make_unique<TStringList>();
        // The dealer library holds a template's client codes as written:
        // codes that differ in letter case only are two clients.
        SetupStrings(*client.Clients, TStringsRule::SortedCase);
    }
    return *client.Clients;
}

// ---------------------------------------------------- finding and linking

TDEClientCompositeItem* FindOrAddComposite(TFastDEClientComposite& index, const AnsiString& code, bool findOnly)
{
    // With findOnly the result may be null and must be tested. Callers passing false use the entry
    // without a test.
    return findOnly ? index.FindByCode(code) : index.FindOrAdd(code);
}

TDEClient* FindOrAddGeneralClient(TFastDEClientGeneral& index, const AnsiString& code, bool findOnly)
{
    if (findOnly)
    {
        return index.FindByCode(code);
    }
    // The search goes by EntryCode(code). A client created here gets CommissionType 2, since the
    // commission scale flag is fixed to true.
    return static_cast<TDEClient*>(index.FindOrAddKey(EntryCode(code), [&] { return NewGeneralClient(code, true); }));
}

TClientCommissionScale* FindOrAddCommissionScale(TFastDEClientComisScale& index, const AnsiString& code)
{
    return static_cast<TClientCommissionScale*>(
        index.FindOrAddKey(EntryCode(code), [&] { return NewCommissionScaleEntry(code); }));
}

TDEClientMargin* FindOrAddMargin(TOwnedList<TDEClientMargin>& list, const AnsiString& code, int limitKind,
                                 const TDEClientMargin* base)
{
    // A record matches only when both code and limit kind do: one code with kinds 0 and 2 has two
    // records. The search is linear, over the whole list.
    const AnsiString wanted = EntryCode(code);
    for (const auto& margin : list)
    {
        if (margin->Code.str() == wanted && margin->LimitKind == limitKind)
        {
            return margin.get();
        }
    }
    TDEClientMargin* margin = AddRecord(list, NewClientMargin(code, limitKind));
    // Only a new record of a non-zero kind starts from the base's settings. A record that was
    // found is returned untouched, so its own values are not overwritten.
    if (limitKind != 0 && base)
    {
        CopyMarginKindSettings(*base, *margin);
    }
    return margin;
}

void CopyMarginKindSettings(const TDEClientMargin& base, TDEClientMargin& record)
{
// The .def file included below lists the margin settings, and these two macros turn each line of
// it into a copy. A setting whose shared flag is false is left as it stands in the record.
#define MARGIN_THREE_STATE(key, shared)                                                                                \
    if (shared)                                                                                                        \
        record.key = base.key;
// The baseOnly word is pasted into the macro names, so it picks both how the value is read from
// the base and how it is stored in the record. The rule argument is not used for copying.
#define MARGIN_INTEGER(key, baseOnly, shared, rule)                                                                    \
    if (shared)                                                                                                        \
        MARGIN_SET_##baseOnly(record, key, MARGIN_VALUES_OF_##baseOnly(base).key);
#include "model/margin/MarginReadKeys.def"
    // These three are copied by hand, whatever the shared flags in the list say.
    record.UseSecurityDiscounts = base.UseSecurityDiscounts;
    record.NegativeMoneyToShort = base.NegativeMoneyToShort;
    record.NegativeMoneyToShortClasses = base.NegativeMoneyToShortClasses;
}

// The entry takes a pointer only, so the client must stay alive in its index for as long as the
// entry is used.
void LinkGeneral(TDEClientCompositeItem& entry, TDEClient* general, bool fromTemplate)
{
    entry.general = general;
    entry.generalLink = fromTemplate ? 2 : 1;
}

void LinkCommissionScale(TDEClientCompositeItem& entry, TClientCommissionScale* scale, bool fromTemplate)
{
    entry.commissionScale = scale;
    // The scale has no link field of its own: generalLink speaks for both the general record and
    // the scale, and the later of the two Link calls decides it. Both must therefore be linked
    // with the same fromTemplate value.
    entry.generalLink = fromTemplate ? 2 : 1;
}

void LinkMargin(TDEClientCompositeItem& entry, TDEClientMargin* margin, bool fromTemplate)
{
    entry.margin = margin;
    entry.marginLink = fromTemplate ? 2 : 1;
}

void LinkRestriction(TDEClientCompositeItem& entry, TDEClientRestriction* restriction, bool fromTemplate)
{
    entry.restriction = restriction;
    entry.restrictionLink = fromTemplate ? 2 : 1;
}

// ------------------------------------------------------------- rebuilding

void CompleteCompositeEntry(TDEClientCompositeItem& entry, TFastDEClientGeneral& generalIndex,
                            TFastDEClientComisScale& scaleIndex, bool merge, bool useCommissionScale)
{
    // On return the entry has both a general record and a scale. A missing one is found or created
    // in the index passed in, so the call can add records to the caller's indexes. The flag
    // records that the two client lists were already joined on the way, to spare a second merge at
    // the end.
    bool merged = false;
    if (!entry.general)
    {
        if (entry.generalLink == 2 && entry.commissionScale)
        {
            // For a template link the partner is sought under the template's code, not the
            // entry's: client C1 linked to scale T1 gets general record T1, not C1.
            entry.general = FindOrAddGeneralClient(generalIndex, entry.commissionScale->code.str(), false);
            MergeClientLists(ClientListOf(*entry.general), entry.commissionScale->clients);
            merged = true;
        }
        else if (!(entry.general = generalIndex.FindByCode(entry.code)))
        {
            entry.general = NewGeneralClient(entry.code, useCommissionScale);
            generalIndex.Add(entry.general);
        }
    }
    if (!entry.commissionScale)
    {
        // The general record is set by now, whichever branch above ran. As above, a template link
        // looks for the scale under the template's code and an own link under the entry's code.
        if (entry.generalLink == 2 && entry.general)
        {
            entry.commissionScale = FindOrAddCommissionScale(scaleIndex, entry.general->Code.str());
            MergeClientLists(ClientListOf(*entry.general), entry.commissionScale->clients);
            merged = true;
        }
        else
        {
            entry.commissionScale = FindOrAddCommissionScale(scaleIndex, entry.code);
        }
    }
    // Callers pass merge as false when the lists have been joined beforehand, as
    // BuildClientComposite does for templates.
    if (!merged && merge)
    {
        MergeClientLists(ClientListOf(*entry.general), entry.commissionScale->clients);
    }
}

void BuildClientComposite(TFastDEClientComposite& composite, const TCompositeSources& sources,
                          const TCompositeMode& mode)
{
    // Entries left from an earlier build would keep their links, and an old link of 1 would shut
    // out the templates below.
    composite.Clear();
    // A template's two client lists become one before anything links them.
    if (sources.templateGeneral && sources.templateScale)
    {
        // Without this, a client named only in the template's general list would be missed when
        // the scale lists are walked. With T1 general holding A and T1 scale holding B, both end
        // with A and B. A template without a scale gets one here.
        ForEachGeneral(sources.templateGeneral,
                       [&](TDEClient& templ)
                       {
                           TClientCommissionScale* scale =
                               FindOrAddCommissionScale(*sources.templateScale, templ.Code.str());
                           MergeClientLists(ClientListOf(templ), scale->clients);
                       });
    }
    // Own records go in first, because the template passes further down skip an entry whose link
    // is 1. With leaveOwnOut set they are not linked at all, and a template can take the code.
    if (mode.generalMode && !mode.leaveOwnOut)
    {
        ForEachHashed<TDEClient>(sources.clientGeneral, composite,
                                 [&](TDEClient& client, std::uint32_t hash)
                                 { LinkGeneral(*composite.FindOrAdd(client.Code.str(), hash), &client, false); });
        ForEachHashed<TClientCommissionScale>(
            sources.clientScale, composite,
            [&](TClientCommissionScale& scale, std::uint32_t hash)
            { LinkCommissionScale(*composite.FindOrAdd(scale.code.str(), hash), &scale, false); });
    }
    if (sources.clientGeneral && sources.clientScale)
    {
        // This runs before any template is linked, so the missing halves are made in the clients'
        // own indexes. A client with only a scale gains a general record under its own code, so
        // building the composite can enlarge clientGeneral and clientScale.
        ForEachEntry(composite,
                     [&](TDEClientCompositeItem& entry)
                     {
                         if (entry.generalLink <= 1)
                         {
                             CompleteCompositeEntry(entry, *sources.clientGeneral, *sources.clientScale, true,
                                                    mode.useCommissionScale);
                         }
                     });
    }
    if (mode.marginMode && !mode.leaveOwnOut)
    {
        ForEachMarginOfKind(sources.clientMargins, sources.clientMarginIndex, mode.limitKind,
                            [&](TDEClientMargin& margin)
                            { LinkMargin(*FindOrAddComposite(composite, margin.Code.str(), false), &margin, false); });
    }
    if (mode.generalMode)
    {
        ForEachGeneral(sources.templateGeneral,
                       [&](TDEClient& templ)
                       {
                           // A user template is not spread to its clients through these lists; the
                           // scale pass below leaves it out too.
                           if (templ.UserTemplate)
                           {
                               return;
                           }
                           const TStringList& clients = ClientListOf(templ);
                           for (int c = 0; c < clients.Count(); ++c)
                           {
                               TDEClientCompositeItem* entry = FindOrAddComposite(composite, clients.Strings(c), false);
                               // Own settings win over a template's. Between templates naming the
                               // same code, the later one visited replaces the earlier.
                               if (entry->generalLink != 1)
                               {
                                   LinkGeneral(*entry, &templ, true);
                               }
                           }
                       });
        ForEachScale(sources.templateScale,
                     [&](TClientCommissionScale& scale)
                     {
                         // The UserTemplate mark is on the general record only, so the scale asks
                         // the general template of the same code. When there is none, the scale
                         // counts as an ordinary template.
                         const TDEClient* templ =
                             sources.templateGeneral ? sources.templateGeneral->FindByCode(scale.code.str()) : nullptr;
                         if (templ && templ->UserTemplate)
                         {
                             return;
                         }
                         for (int c = 0; c < scale.clients.Count(); ++c)
                         {
                             TDEClientCompositeItem* entry =
                                 FindOrAddComposite(composite, scale.clients.Strings(c), false);
                             if (entry->generalLink != 1)
                             {
                                 LinkCommissionScale(*entry, &scale, true);
                             }
                         }
                     });
    }
    if (sources.templateGeneral && sources.templateScale)
    {
        ForEachEntry(composite,
                     [&](TDEClientCompositeItem& entry)
                     {
                         // Own entries were completed from the client indexes above. Only template
                         // links are completed from the template indexes, with no merge, as the
                         // lists were joined at the start.
                         if (entry.generalLink == 2)
                         {
                             CompleteCompositeEntry(entry, *sources.templateGeneral, *sources.templateScale, false,
                                                    mode.useCommissionScale);
                         }
                     });
    }
    if (mode.marginMode)
    {
        // Own margins are linked by now, which the marginLink test in LinkTemplateMarginClients
        // depends on.
        ForEachMarginOfKind(sources.templateMargins, sources.templateMarginIndex, mode.limitKind,
                            [&](TDEClientMargin& margin) { LinkTemplateMarginClients(composite, margin); });
    }
    // Sorting waits until the end because each pass above may add entries.
    composite.Sort(CompareCompositeCodes);
}

void BuildTemplateComposite(TFastDEClientComposite& composite, const TCompositeSources& sources,
                            const TCompositeMode& mode)
{
    composite.Clear();
    if (mode.generalMode)
    {
        // Here an entry stands for the template itself, filed under the template's own code, and
        // not for a client the template lists. That is why each link is made with fromTemplate
        // true.
        ForEachHashed<TDEClient>(sources.templateGeneral, composite,
                                 [&](TDEClient& templ, std::uint32_t hash)
                                 { LinkGeneral(*composite.FindOrAdd(templ.Code.str(), hash), &templ, true); });
        ForEachHashed<TClientCommissionScale>(
            sources.templateScale, composite,
            [&](TClientCommissionScale& scale, std::uint32_t hash)
            { LinkCommissionScale(*composite.FindOrAdd(scale.code.str(), hash), &scale, true); });
        if (sources.templateGeneral && sources.templateScale)
        {
            ForEachEntry(composite,
                         [&](TDEClientCompositeItem& entry) {
                             // The lists were not joined beforehand in this builder, so merge is
                             // true. A template with only one of the two records gets the other in
                             // the template indexes.
                             CompleteCompositeEntry(entry, *sources.templateGeneral, *sources.templateScale, true,
                                                    mode.useCommissionScale);
                         });
        }
    }
    if (mode.marginMode)
    {
        ForEachMarginOfKind(sources.templateMargins, sources.templateMarginIndex, mode.limitKind,
                            [&](TDEClientMargin& margin)
                            { LinkMargin(*FindOrAddComposite(composite, margin.Code.str(), false), &margin, true); });
    }
    // Restrictions are shown for limit kind 0 only; for another kind restrictionMode has no
    // effect.
    if (mode.restrictionMode && mode.limitKind == 0 && sources.restrictionTemplates)
    {
        for (const auto& restriction : *sources.restrictionTemplates)
        {
            LinkRestriction(*FindOrAddComposite(composite, restriction->Code.str(), false), restriction.get(), true);
        }
    }
    composite.Sort(CompareCompositeCodes);
}

void EnsureClientMargin(TDEClientCompositeItem& entry, TOwnedList<TDEClientMargin>& list, int limitKind)
{
    // An entry that has a margin, own or from a template, is left alone, so a second call adds no
    // second record.
    if (entry.marginLink != 0 || entry.margin)
    {
        return;
    }
    entry.margin = AddRecord(list, NewClientMargin(entry.code, limitKind));
}

// ------------------------------------------------- deleting and renaming

void UnlinkFromTemplates(TDEClientCompositeItem& entry, TFastDEClientGeneral& templateGeneral,
                         TFastDEClientComisScale& templateScale, bool margins, bool general,
                         TFastDEClientMarginLimitKind* templateMarginIndex,
                         TOwnedList<TDEClientMargin>* templateMargins)
{
    const AnsiString& code = entry.code;
    if (general)
    {
        // Only a template link is cut; own records stay linked. The pointers are cleared but
        // nothing is deleted, since the template remains for its other clients.
        if (entry.generalLink == 2)
        {
            if (entry.general && entry.general->Clients)
            {
                RemoveCode(*entry.general->Clients, code);
            }
            if (entry.commissionScale)
            {
                RemoveCode(entry.commissionScale->clients, code);
            }
            entry.general = nullptr;
            entry.commissionScale = nullptr;
            entry.generalLink = 0;
        }
        // The entry points at one template at most, while several may list the code, so all of
        // them are swept. Otherwise the next build would link the code to one of the others.
        ForEachGeneral(&templateGeneral,
                       [&](TDEClient& templ)
                       {
                           if (templ.Clients)
                           {
                               RemoveCode(*templ.Clients, code);
                           }
                       });
        ForEachScale(&templateScale, [&](TClientCommissionScale& scale) { RemoveCode(scale.clients, code); });
    }
    if (margins)
    {
        if (entry.marginLink == 2)
        {
            if (entry.margin)
            {
                RemoveCode(entry.margin->MutableClients(), code);
            }
            entry.margin = nullptr;
            entry.marginLink = 0;
        }
        // The owned list and the limit-kind index are separate sources of margins, and either may
        // be null. Both are cleaned, the index for every kind.
        for (std::size_t i = 0; templateMargins && i < templateMargins->size(); ++i)
        {
            RemoveCode((*templateMargins)[i]->MutableClients(), code);
        }
        ForEachKindMargin(templateMarginIndex, -1,
                          [&](TDEClientMargin& margin) { RemoveCode(margin.MutableClients(), code); });
    }
}

void RenameCodeInTemplateLists(TFastDEClientGeneral& templateGeneral, TFastDEClientComisScale& templateScale,
                               TOwnedList<TDEClientMargin>& templateMargins, const AnsiString& newCode,
                               const AnsiString& oldCode)
{
    templateGeneral.Rename(oldCode, newCode);
    templateScale.Rename(oldCode, newCode);
    for (const auto& margin : templateMargins)
    {
        // The code is replaced inside the margin's client list, and the template's own Code stays.
        // RenameCodeInLists does the reverse.
        ReplaceInStrings(margin->MutableClients(), oldCode, newCode);
    }
}

void RenameCodeInLists(TFastDEClientGeneral& general, TFastDEClientComisScale& scale,
                       TOwnedList<TDEClientMargin>& margins, const AnsiString& newCode, const AnsiString& oldCode)
{
    general.Rename(oldCode, newCode);
    scale.Rename(oldCode, newCode);
    const AnsiString old = EntryCode(oldCode);
    // The loop does not stop at the first match, since one code may have a margin for each limit
    // kind.
    for (const auto& margin : margins)
    {
        if (margin->Code.str() == old)
        {
            margin->Code = newCode;
        }
    }
}

void NoteReadCodesBeforeRename(TOptDealer& model, const TDEClientCompositeItem& entry, bool templates)
{
    // Must run while the records still carry the old code, because both the searches below and the
    // noted values use it.
    const AnsiString& code = entry.code;
    const auto margin = [&](const TDEClientMargin* record)
    {
        if (record != nullptr)
        {
            NoteReadCode(model, record, record->FromFile, record->Code.str());
        }
    };
    const TDEClient* general = entry.general;
    const TClientCommissionScale* scale = entry.commissionScale;
    // A client's entry may point at a template's records, whose code is not the client's. The
    // client's own records are therefore looked up by code, and the entry's pointers are used only
    // for templates.
    if (!templates)
    {
        general = model.FastClientGeneral ? model.FastClientGeneral->FindByCode(code) : nullptr;
        scale = model.FastClientComisScale ? model.FastClientComisScale->FindByCode(code) : nullptr;
        for (const auto& record : model.ClientMargins)
        {
            if (record->Code.str() == code)
            {
                margin(record.get());
            }
        }
    }
    else
    {
        margin(entry.margin);
        if (entry.restriction != nullptr)
        {
            NoteReadCode(model, entry.restriction, entry.restriction->FromFile, entry.restriction->Code.str());
        }
    }
    if (general != nullptr)
    {
        NoteReadCode(model, general, general->FromFile, general->Code.str());
    }
    if (scale != nullptr)
    {
        NoteReadCode(model, scale, scale->fromFile, scale->code.str());
    }
    const auto& kinds = templates ? model.FastTemplateMarginLimitKind : model.FastClientMarginLimitKind;
    if (kinds)
    {
        // The second argument tells templates (2) from own records (1), the same numbers as in the
        // link fields.
        if (const TMarginLimitKindEntry* own = kinds->Find(code, templates ? 2 : 1))
        {
            for (int r = 0; r < own->rows.Count(); ++r)
            {
                margin(static_cast<const TDEClientMargin*>(own->rows.Items(r)));
            }
        }
    }
}

void RenameClientOrTemplate(TDEClientCompositeItem& entry, const AnsiString& newCode, TCompositeGrid grid,
                            const TRenameTargets& targets)
{
    const AnsiString code = EntryCode(newCode);
    // Both sides are compared in EntryCode form, so a new code that comes to the same entry code
    // changes nothing.
    if (code == entry.code)
    {
        return;
    }
    // A copy, not a reference: entry.code is overwritten next, and the old code is still needed to
    // find linked clients and the margin index entry.
    const AnsiString oldCode = entry.code;
    if (grid == cgGeneral || grid == cgMargin)
    {
        if (targets.composite)
        {
            // The composite finds entries by code, so the entry is taken out under the old code
            // and put back under the new one. Changing the code while it is filed would leave it
            // under a key that no longer fits.
            targets.composite->Remove(&entry);
            entry.code = code;
            targets.composite->Add(&entry);
        }
        else
        {
            entry.code = code;
        }
    }
    switch (grid)
    {
    case cgGeneral:
        if (entry.general && entry.general->UserTemplate)
        {
            // Clients refer to a user template by code, not by pointer. If U1 becomes U2, each
            // client with LinkedUserTemplate U1 is changed to U2 and so keeps its template.
            ForEachGeneral(targets.generalIndex,
                           [&](TDEClient& client)
                           {
                               if (client.LinkedUserTemplate == oldCode)
                               {
                                   client.LinkedUserTemplate = code;
                               }
                           });
        }
        if (entry.general && targets.generalIndex)
        {
            // The same remove, change, add order as for the composite, here and for the scale.
            targets.generalIndex->Remove(entry.general);
            entry.general->Code = code;
            targets.generalIndex->Add(entry.general);
        }
        if (entry.commissionScale && targets.scaleIndex)
        {
            targets.scaleIndex->Remove(entry.commissionScale);
            entry.commissionScale->code = code;
            targets.scaleIndex->Add(entry.commissionScale);
        }
        break;
    case cgMargin:
        if (entry.margin && targets.margins)
        {
            // The record is sought by its pointer; if the list does not hold it, the list is left
            // alone.
            const int at = IndexOfRecord(*targets.margins, entry.margin);
            if (at >= 0)
            {
                // From here until AddRecord the record has no owner, so nothing that can leave
                // early belongs in between. The sort then puts the new code in its place.
                TDEClientMargin* margin = ExtractRecord(*targets.margins, at);
                margin->Code = code;
                AddRecord(*targets.margins, margin);
                SortRecords(*targets.margins, CompareMarginCodes);
            }
        }
        if (targets.templateMarginIndex)
        {
            if (TMarginLimitKindEntry* kinds = targets.templateMarginIndex->Find(oldCode, 2))
            {
                // Rows are gathered first and changed afterwards, since removing during the walk
                // would shift the positions still to be read. A row already renamed through the
                // list above no longer carries oldCode and is passed over.
                std::vector<TDEClientMargin*> renamed;
                for (int r = 0; r < kinds->rows.Count(); ++r)
                {
                    auto* margin = static_cast<TDEClientMargin*>(kinds->rows.Items(r));
                    if (margin && margin->Code.str() == oldCode)
                    {
                        renamed.push_back(margin);
                    }
                }
                for (TDEClientMargin* margin : renamed)
                {
                    kinds->rows.Remove(margin);
                    margin->Code = code;
                    kinds->rows.Add(margin);
                }
                // The index key moves last, once the rows have been changed; until then the entry
                // is still filed under oldCode.
                targets.templateMarginIndex->Rename(oldCode, 2, code);
            }
        }
        break;
    case cgRestriction:
        if (entry.restriction && targets.restrictionTemplates)
        {
            const int at = IndexOfRecord(*targets.restrictionTemplates, entry.restriction);
            if (at >= 0)
            {
                // As with margins: take out, change the code, give back to the list, then sort.
                TDEClientRestriction* restriction = ExtractRecord(*targets.restrictionTemplates, at);
                restriction->Code = code;
                AddRecord(*targets.restrictionTemplates, restriction);
                SortRestrictionTemplates(*targets.restrictionTemplates);
            }
        }
        // This grid is left out of the refiling at the top, so the entry's own code is set here,
        // even when there is no list or the record was not found in it.
        entry.code = code;
        break;
    }
}

} // namespace scrivel
