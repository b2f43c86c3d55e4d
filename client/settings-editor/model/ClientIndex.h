// The client and template index behind the editor's client and template
// grids: one composite entry per code, linking the general settings, the
// commission scale, the margin record and the restriction template that
// apply to it, its own or a template's. The entries are rebuilt from the
// model's indexes whenever the grid, the limit kind or a client's link
// changes; between rebuilds the grids change them only through the
// operations here.
#pragma once

#include "model/DealerEditorTypes.h"

namespace scrivel
{

// ------------------------------------------------------------ constructors

// Commission type 2 when the library uses the commission scale, else 1;
// every amount and the order maximum not set; an empty client list.
TDEClient* NewGeneralClient(const AnsiString& code, bool useCommissionScale);
TClientCommissionScale* NewCommissionScaleEntry(const AnsiString& code);
TDEClientMargin* NewClientMargin(const AnsiString& code, int limitKind);
TDEClientRestriction* NewClientRestriction(const AnsiString& code);

// The client list of a general entry, made empty (sorted, each once) when
// the entry has none yet.
vcl::TStringList& ClientListOf(TDEClient& client);

// ---------------------------------------------------- finding and linking

// Null for a missing code when findOnly, else a new entry with no links.
TDEClientCompositeItem* FindOrAddComposite(TFastDEClientComposite& index, const AnsiString& code, bool findOnly);
// A missing code, unless findOnly, gets a new entry of commission type 2.
TDEClient* FindOrAddGeneralClient(TFastDEClientGeneral& index, const AnsiString& code, bool findOnly);
TClientCommissionScale* FindOrAddCommissionScale(TFastDEClientComisScale& index, const AnsiString& code);
// The first record of the code (exactly) and limit kind; a new one is
// appended when there is none, a limit-kind record taking the settings it
// shares with the base record.
TDEClientMargin* FindOrAddMargin(TOwnedList<TDEClientMargin>& list, const AnsiString& code, int limitKind,
                                 const TDEClientMargin* base);
// The settings a limit-kind record takes from its base record.
void CopyMarginKindSettings(const TDEClientMargin& base, TDEClientMargin& record);

// Store the object with link kind 2 (from a template) or 1 (own); the
// general and commission-scale links share the general kind.
void LinkGeneral(TDEClientCompositeItem& entry, TDEClient* general, bool fromTemplate);
void LinkCommissionScale(TDEClientCompositeItem& entry, TClientCommissionScale* scale, bool fromTemplate);
void LinkMargin(TDEClientCompositeItem& entry, TDEClientMargin* margin, bool fromTemplate);
void LinkRestriction(TDEClientCompositeItem& entry, TDEClientRestriction* restriction, bool fromTemplate);

// ------------------------------------------------------------- rebuilding

// What a rebuild reads. The client grid's rebuild reads the client and the
// template sides, the template grid's the template side only.
struct TCompositeSources
{
    TFastDEClientGeneral* clientGeneral = nullptr;
    TFastDEClientComisScale* clientScale = nullptr;
    TFastDEClientMarginLimitKind* clientMarginIndex = nullptr;
    TOwnedList<TDEClientMargin>* clientMargins = nullptr;
    TFastDEClientGeneral* templateGeneral = nullptr;
    TFastDEClientComisScale* templateScale = nullptr;
    TFastDEClientMarginLimitKind* templateMarginIndex = nullptr;
    TOwnedList<TDEClientMargin>* templateMargins = nullptr;
    TOwnedList<TDEClientRestriction>* restrictionTemplates = nullptr;
};

struct TCompositeMode
{
    int limitKind = 0;
    bool useCommissionScale = false;
    bool leaveOwnOut = false;
    bool generalMode = false;
    bool marginMode = false;
    bool restrictionMode = false;
};

// Own settings win over a template's; a code several templates list takes
// the last of them in the template index's order.
void BuildClientComposite(TFastDEClientComposite& composite, const TCompositeSources& sources,
                          const TCompositeMode& mode);
void BuildTemplateComposite(TFastDEClientComposite& composite, const TCompositeSources& sources,
                            const TCompositeMode& mode);
// Gives the entry the general settings and commission scale it lacks (a
// template's pair shares one client list: both lists hold their union).
void CompleteCompositeEntry(TDEClientCompositeItem& entry, TFastDEClientGeneral& generalIndex,
                            TFastDEClientComisScale& scaleIndex, bool merge, bool useCommissionScale);
// An entry without a margin link gets a new record of its own, appended to
// the list; its link stays 0 until the next rebuild links it.
void EnsureClientMargin(TDEClientCompositeItem& entry, TOwnedList<TDEClientMargin>& list, int limitKind);

// ------------------------------------------------- deleting and renaming

// A deleted client row leaves every template's client lists.
void UnlinkFromTemplates(TDEClientCompositeItem& entry, TFastDEClientGeneral& templateGeneral,
                         TFastDEClientComisScale& templateScale, bool margins, bool general,
                         TFastDEClientMarginLimitKind* templateMarginIndex,
                         TOwnedList<TDEClientMargin>* templateMargins);
void RenameCodeInTemplateLists(TFastDEClientGeneral& templateGeneral, TFastDEClientComisScale& templateScale,
                               TOwnedList<TDEClientMargin>& templateMargins, const AnsiString& newCode,
                               const AnsiString& oldCode);
void RenameCodeInLists(TFastDEClientGeneral& general, TFastDEClientComisScale& scale,
                       TOwnedList<TDEClientMargin>& margins, const AnsiString& newCode, const AnsiString& oldCode);

enum TCompositeGrid
{
    cgGeneral = 0,
    cgMargin = 1,
    cgRestriction = 2,
};
struct TRenameTargets
{
    TOwnedList<TDEClientRestriction>* restrictionTemplates = nullptr;
    TFastDEClientMarginLimitKind* templateMarginIndex = nullptr;
    TOwnedList<TDEClientMargin>* margins = nullptr;
    TFastDEClientComisScale* scaleIndex = nullptr;
    TFastDEClientGeneral* generalIndex = nullptr;
    TFastDEClientComposite* composite = nullptr;
};
// Before the entry's code is renamed: each of its records the file gave
// keeps the code it had there (ReadCodes), a client's own records
// (templates false, found by the code) or a template's (the entry's).
void NoteReadCodesBeforeRename(TOptDealer& model, const TDEClientCompositeItem& entry, bool templates);
void RenameClientOrTemplate(TDEClientCompositeItem& entry, const AnsiString& newCode, TCompositeGrid grid,
                            const TRenameTargets& targets);

} // namespace scrivel
