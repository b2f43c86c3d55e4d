/*
 * Applies the shared margin limit-kind routines to the lists and indexes of one TOptDealer.
 * MarginModelOf gathers the client and template margins, their two indexes and the record maker
 * into one bundle, and both SyncLimitKinds and SetClientMarginTemplate work through it.
 * CollectLimitKinds takes the model as const and leaves a missing index missing.
 * RemoveCodeFromTemplateLists goes its own way and edits the client lists of the templates
 * directly.
 */
#include "model/LimitKindModel.h"

#include "model/ClientIndex.h"

using namespace vcl;

namespace scrivel
{
namespace
{

// The model's indexes are made on first use, as its reader makes them.
TFastDEClientMarginLimitKind& IndexOf(std::unique_ptr<TFastDEClientMarginLimitKind>& index)
{
    if (!index)
    {
        index = std::make_unique<TFastDEClientMarginLimitKind>(300000);
    }
    return *index;
}

// Not a plain view of the model: an index that is still missing is created here and stays in the
// model.
TMarginModel<TDEClientMargin> MarginModelOf(TOptDealer& model)
{
    return {model.ClientMargins,
            model.TemplateMargins,
            IndexOf(model.FastClientMarginLimitKind),
            IndexOf(model.FastTemplateMarginLimitKind),
            model.LimitKinds,
            ModelMarginRecord()};
}

// Removes the first match only; an item that is not in the list leaves it unchanged.
void RemoveItem(TStringList& list, const AnsiString& item)
{
    const int at = list.IndexOf(item);
    if (at >= 0)
    {
        list.Delete(at);
    }
}

} // namespace

const TNewMarginRecord<TDEClientMargin>& ModelMarginRecord()
{
    // A function-local static, so the reference handed out stays valid after the return.
    static const TNewMarginRecord<TDEClientMargin> make =
        [](const AnsiString& code, int kind, const TDEClientMargin* base)
    {
        std::unique_ptr<TDEClientMargin> record(NewClientMargin(code, kind));
        // Kind 0, or a missing base, leaves the record as NewClientMargin made it; nothing is
        // copied over.
        if (base && kind)
        {
            CopyMarginKindSettings(*base, *record);
        }
        return record;
    };
    return make;
}

AnsiString CollectLimitKinds(const TOptDealer& model, int threads)
{
    // Stands in for an index not made yet, because a const model must not be given one here.
    const TFastDEClientMarginLimitKind none(1);
    return CollectLimitKinds(model.LimitKinds, model.ClientMargins, model.TemplateMargins,
                             model.FastClientMarginLimitKind ? *model.FastClientMarginLimitKind : none,
                             model.FastTemplateMarginLimitKind ? *model.FastTemplateMarginLimitKind : none, threads);
}

AnsiString SyncLimitKinds(TOptDealer& model, int threads)
{
    TMarginModel<TDEClientMargin> margins = MarginModelOf(model);
    // The set is collected once, before either index is synced, so clients and templates are
    // filled from the same kinds.
    const AnsiString kindSet = CollectLimitKinds(model, threads);
    // 1 goes with the client index and 2 with the template index; RemoveCodeFromTemplateLists
    // looks its entries up with the same 2.
    SyncMarginLimitKinds(margins.clientBases, margins.clientIndex, kindSet, 1, margins.newRecord, threads);
    SyncMarginLimitKinds(margins.templateBases, margins.templateIndex, kindSet, 2, margins.newRecord, threads);
    return kindSet;
}

AnsiString SetClientMarginTemplate(const AnsiString& clientCode, const AnsiString& templateCode,
                                   TDEClientCompositeItem& entry, TOptDealer& model)
{
    TMarginModel<TDEClientMargin> margins = MarginModelOf(model);
    // Both accessors return references, so the shared routine can set the link byte and the margin
    // pointer inside the grid entry itself.
    return SetClientMarginTemplate(
        clientCode, templateCode, entry, margins,
        [](TDEClientCompositeItem& e) -> std::uint8_t& { return e.marginLink; },
        [](TDEClientCompositeItem& e) -> TDEClientMargin*& { return e.margin; });
}

void RemoveCodeFromTemplateLists(TOptDealer& model, const AnsiString& clientCode, bool fromGeneral, bool fromMargin,
                                 bool fromCommissionScale)
{
    // Each flag covers one group of templates, and a group whose index was never made is skipped.
    if (fromGeneral && model.FastTemplateGeneral)
    {
        for (int i = 0; i < model.FastTemplateGeneral->GetCount(); ++i)
        {
            auto* general = static_cast<TDEClient*>(model.FastTemplateGeneral->GetItem(i));
            if (general && general->Clients)
            {
                RemoveItem(*general->Clients, clientCode);
            }
        }
    }
    if (fromMargin)
    {
        for (const auto& base : model.TemplateMargins)
        {
            if (base->Clients().IndexOf(clientCode) < 0)
            {
                continue;
            }
            RemoveItem(base->MutableClients(), clientCode);
            // The limit-kind records of a template whose base held the code.
            const TMarginLimitKindEntry* entry =
                model.FastTemplateMarginLimitKind ? model.FastTemplateMarginLimitKind->Find(base->Code, 2) : nullptr;
            // A template without an index entry has entry null, which ends the loop before rows is
            // touched.
            for (int r = 0; entry && r < entry->rows.Count(); ++r)
            {
                RemoveItem(EntryRecord<TDEClientMargin>(*entry, r)->MutableClients(), clientCode);
            }
        }
    }
    if (fromCommissionScale && model.FastTemplateComisScale)
    {
        for (int i = 0; i < model.FastTemplateComisScale->GetCount(); ++i)
        {
            auto* scale = static_cast<TClientCommissionScale*>(model.FastTemplateComisScale->GetItem(i));
            if (scale)
            {
                RemoveItem(scale->clients, clientCode);
            }
        }
    }
}

} // namespace scrivel
