/*
 * Joins small client and template indexes into the rows of a composite and checks what each row
 * links to. A test fills the fixture's indexes through the Add helpers, and a Build helper hands
 * their addresses over with one mode set. The rows are then compared as text such as "C1:1 C2:2",
 * where 1 is a link to the client's own record and 2 a link to a template's. A build also changes
 * the indexes it reads, adding missing halves and merging client lists, so what they hold depends
 * on whether one has run. Other tests rename, unlink and create records on the same indexes.
 */
#include "ScrivelFixture.h"
#include "model/ClientIndex.h"

using namespace vcl;

namespace scrivel::testing
{
namespace
{

// The model's client and template indexes as the reader leaves them.
class ClientIndexTest : public EditorTest
{
protected:
    // The index owns the client once it is added, and the pointer returned is for comparing.
    // Whoever takes the client out with Remove must delete it or add it to another index.
    TDEClient* AddClient(const char* code)
    {
        TDEClient* client = NewGeneralClient(code, false);
        clientGeneral.Add(client);
        return client;
    }
    // A template is the same kind of record as a client; the index it is put in makes the
    // difference. Its scale entry is not made here but by a general build.
    TDEClient* AddTemplate(const char* code, std::initializer_list<const char*> clients, bool user = false)
    {
        TDEClient* templ = NewGeneralClient(code, false);
        templ->UserTemplate = user;
        for (const char* client : clients)
        {
            templ->Clients->Add(client);
        }
        templateGeneral.Add(templ);
        return templ;
    }
    // Records of one code and owner gather under one entry, whatever their limit kind. The tests
    // pass owner 1 with clientKinds and 2 with templateKinds, and look entries up by the same
    // pair.
    TDEClientMargin* AddKindMargin(TFastDEClientMarginLimitKind& index, const char* code, std::uint8_t owner, int kind,
                                   std::initializer_list<const char*> clients = {})
    {
        TDEClientMargin* margin = NewClientMargin(code, kind);
        for (const char* client : clients)
        {
            margin->MutableClients().Add(client);
        }
        index.FindOrAdd(code, owner)->rows.Add(margin);
        return margin;
    }
    // Holds the addresses of the fixture's own members, so what a build adds or merges shows in
    // them afterwards.
    TCompositeSources Sources()
    {
        TCompositeSources sources;
        sources.clientGeneral = &clientGeneral;
        sources.clientScale = &clientScale;
        sources.clientMarginIndex = &clientKinds;
        sources.clientMargins = &clientMargins;
        sources.templateGeneral = &templateGeneral;
        sources.templateScale = &templateScale;
        sources.templateMarginIndex = &templateKinds;
        sources.templateMargins = &templateMargins;
        sources.restrictionTemplates = &restrictions;
        return sources;
    }
    void BuildGeneral()
    {
        TCompositeMode mode;
        mode.generalMode = true;
        BuildClientComposite(composite, Sources(), mode);
    }
    // With limitKind 0 the rows come from the plain margin lists, with another value from the
    // limit-kind indexes.
    void BuildMargins(int limitKind)
    {
        TCompositeMode mode;
        mode.marginMode = true;
        mode.limitKind = limitKind;
        BuildClientComposite(composite, Sources(), mode);
    }
    // The grid's rows as "code:kind".
    std::string Rows(bool margins) const
    {
        std::string rows;
        for (int i = 0; i < composite.GetCount(); ++i)
        {
            const TDEClientCompositeItem* entry = composite.Items(i);
            rows +=
                (i ? " " : "") + entry->code + ":" + std::to_string(margins ? entry->marginLink : entry->generalLink);
        }
        return rows;
    }

    TFastDEClientGeneral clientGeneral{101};
    TFastDEClientComisScale clientScale{101};
    TFastDEClientMarginLimitKind clientKinds{101};
    TOwnedList<TDEClientMargin> clientMargins;
    TFastDEClientGeneral templateGeneral{101};
    TFastDEClientComisScale templateScale{101};
    TFastDEClientMarginLimitKind templateKinds{101};
    TOwnedList<TDEClientMargin> templateMargins;
    TOwnedList<TDEClientRestriction> restrictions;
    // Declared last and so destroyed first, while the records its rows point at are still there.
    TFastDEClientComposite composite{300000};
};

// C1 has a record of its own and is listed by T1 as well, so its own one wins with link 1. C2 is
// only listed, gets link 2 and points at T1's records themselves, not at copies.
TEST_F(ClientIndexTest, OwnSettingsWinAndListedClientsShareTheTemplates)
{
    TDEClient* own = AddClient("C1");
    TDEClient* templ = AddTemplate("T1", {"C1", "C2"});
    BuildGeneral();
    EXPECT_EQ(Rows(false), "C1:1 C2:2");
    const TDEClientCompositeItem* c1 = composite.FindByCode("C1");
    EXPECT_EQ(c1->general, own);
    // The test added no scale entry for C1; the build made it beside the general record.
    EXPECT_EQ(c1->commissionScale, clientScale.FindByCode("C1"));
    const TDEClientCompositeItem* c2 = composite.FindByCode("C2");
    EXPECT_EQ(c2->general, templ);
    // Checked by itself, because two null pointers would pass the comparison that follows.
    ASSERT_NE(c2->commissionScale, nullptr);
    EXPECT_EQ(c2->commissionScale, templateScale.FindByCode("T1"));
    // Nothing of its own was made for the listed client.
    EXPECT_EQ(clientGeneral.FindByCode("C2"), nullptr);
}

// A second build has to drop the rows of the first, or the old codes C1 and C2 would still be
// found beside C0.
TEST_F(ClientIndexTest, EachRebuildFindsItsOwnEntriesOnly)
{
    AddClient("C1");
    AddClient("C2");
    AddTemplate("T1", {"C3"});
    BuildGeneral();
    EXPECT_EQ(Rows(false), "C1:1 C2:1 C3:2");
    // The rebuild made the clients' scale entries; C2 leaves, C1 is renamed.
    TDEClient* c2 = clientGeneral.FindByCode("C2");
    // Remove gives the record back to the caller, which is why a delete follows. C2 has an entry
    // in both indexes by now, and both are taken out.
    clientGeneral.Remove(c2);
    delete c2;
    TClientCommissionScale* scale2 = clientScale.FindByCode("C2");
    ASSERT_NE(scale2, nullptr);
    clientScale.Remove(scale2);
    delete scale2;
    // Rename takes the old code first and then the new one, the reverse of RenameCodeInLists and
    // RenameCodeInTemplateLists.
    clientGeneral.Rename("C1", "C0");
    clientScale.Rename("C1", "C0");
    BuildGeneral();
    EXPECT_EQ(Rows(false), "C0:1 C3:2");
    EXPECT_EQ(composite.FindByCode("C1"), nullptr);
    EXPECT_EQ(composite.FindByCode("C2"), nullptr);
    // The list of rows and the lookup by code must agree: looking up a row's code gives that very
    // row, not an older one.
    for (int i = 0; i < composite.GetCount(); ++i)
    {
        EXPECT_EQ(composite.FindByCode(composite.Items(i)->code), composite.Items(i)) << i;
    }
    EXPECT_EQ(composite.FindByCode("C0")->general, clientGeneral.FindByCode("C0"));
    EXPECT_EQ(composite.FindByCode("C0")->commissionScale, clientScale.FindByCode("C0"));
}

// Codes that differ in letter case only are two clients, as the dealer
// library reads a template's lists.
TEST_F(ClientIndexTest, TheTemplatesTwoClientListsHoldTheirUnion)
{
    // The general record lists a and C, the scale entry B and c. The build writes the union of the
    // four back into both lists, so neither half misses a client the other has.
    AddTemplate("T1", {"a", "C"});
    TClientCommissionScale* scale = FindOrAddCommissionScale(templateScale, "T1");
    scale->clients.Add("B");
    scale->clients.Add("c");
    BuildGeneral();
    // The client lists sort without regard to case but keep c and C as two entries.
    EXPECT_EQ(Lines(*templateGeneral.FindByCode("T1")->Clients), "a|B|c|C");
    EXPECT_EQ(Lines(scale->clients), "a|B|c|C");
    // The composite sorts by character value instead, so the capitals B and C come before a and c.
    EXPECT_EQ(Rows(false), "B:2 C:2 a:2 c:2");
}

// One client is listed in the general half and another in the scale half, to show that neither
// list of a user template makes a row.
TEST_F(ClientIndexTest, AUserTemplateLinksNoClients)
{
    AddTemplate("U1", {"C1"}, true);
    FindOrAddCommissionScale(templateScale, "U1")->clients.Add("C2");
    BuildGeneral();
    EXPECT_EQ(Rows(false), "");
}

// Both templates list C1, and the one row takes its general record and its scale entry from T2.
// The two halves must not come from different templates.
TEST_F(ClientIndexTest, ACodeListedByTwoTemplatesTakesTheLater)
{
    AddTemplate("T1", {"C1"});
    TDEClient* later = AddTemplate("T2", {"C1"});
    BuildGeneral();
    ASSERT_EQ(Rows(false), "C1:2");
    EXPECT_EQ(composite.FindByCode("C1")->general, later);
    EXPECT_EQ(composite.FindByCode("C1")->commissionScale, templateScale.FindByCode("T2"));
}

// For kind 3, C1 has its own record and keeps link 1 although T1 lists it, while C4 comes through
// T1. C2 and C5 belong to kind 2 and C9 to the plain list, so none of them gets a row.
TEST_F(ClientIndexTest, MarginModeLinksOnlyTheLimitKindsRecords)
{
    AddKindMargin(clientKinds, "C1", 1, 3);
    AddKindMargin(clientKinds, "C2", 1, 2);
    TDEClientMargin* kind3 = AddKindMargin(templateKinds, "T1", 2, 3, {"C1", "C4"});
    AddKindMargin(templateKinds, "T2", 2, 2, {"C5"});
    AddRecord(clientMargins, NewClientMargin("C9", 0));
    BuildMargins(3);
    EXPECT_EQ(Rows(true), "C1:1 C4:2");
    EXPECT_EQ(composite.FindByCode("C4")->margin, kind3);

    // AddRecord returns the record it has put in the list, so the client can be added to it at
    // once. T0 lists C9, which has its own plain record and so shows 1, and C8, which has none and
    // shows 2.
    AddRecord(templateMargins, NewClientMargin("T0", 0))->MutableClients().Add("C9");
    templateMargins[0]->MutableClients().Add("C8");
    BuildMargins(0);
    EXPECT_EQ(Rows(true), "C8:2 C9:1");
}

// The clients are added out of order; the general entry leads and the rest follow by code.
TEST_F(ClientIndexTest, TheGeneralEntryComesFirstAndCodesAreCut)
{
    AddClient("B");
    AddClient("<GENERAL>");
    AddClient("A");
    BuildGeneral();
    EXPECT_EQ(Rows(false), "<GENERAL>:1 A:1 B:1");
    // The last argument true means look only: a missing code gives null and no row is made. With
    // false the row is added.
    EXPECT_EQ(FindOrAddComposite(composite, "ABCDEFGHIJKLMN", true), nullptr);
    TDEClientCompositeItem* made = FindOrAddComposite(composite, "ABCDEFGHIJKLMN", false);
    // A code is cut to 12 characters, both when a row is made and when it is looked for. The 13
    // letters of ABCDEFGHIJKLX are cut to the same 12, so two long codes that differ only after
    // them share one row.
    EXPECT_EQ(made->code, "ABCDEFGHIJKL");
    EXPECT_EQ(FindOrAddComposite(composite, "ABCDEFGHIJKLX", true), made);
}

// One composite is built three times, and each mode leaves only its own kind of template. In
// general mode a template gets a row if it has either half: T2 has only a general record and T1
// only a scale entry.
TEST_F(ClientIndexTest, TheTemplateGridOfEachKind)
{
    AddTemplate("T2", {});
    FindOrAddCommissionScale(templateScale, "T1");
    AddRecord(templateMargins, NewClientMargin("M1", 0));
    AddRecord(restrictions, NewClientRestriction("R1"));
    TCompositeMode mode;
    mode.generalMode = true;
    BuildTemplateComposite(composite, Sources(), mode);
    EXPECT_EQ(Rows(false), "T1:2 T2:2");
    // The completion gave each its missing half.
    EXPECT_NE(templateGeneral.FindByCode("T1"), nullptr);
    EXPECT_NE(templateScale.FindByCode("T2"), nullptr);
    // A fresh mode clears the flag of the build before, so that just one is set.
    mode = TCompositeMode();
    mode.marginMode = true;
    BuildTemplateComposite(composite, Sources(), mode);
    EXPECT_EQ(Rows(true), "M1:2");
    mode = TCompositeMode();
    mode.restrictionMode = true;
    BuildTemplateComposite(composite, Sources(), mode);
    ASSERT_EQ(composite.GetCount(), 1);
    EXPECT_EQ(composite.Items(0)->restrictionLink, 2);
    EXPECT_EQ(composite.Items(0)->restriction, restrictions[0].get());
}

// The row of a deleted client loses its links, and its code leaves the general, scale, margin and
// limit-kind lists of the templates. The template records themselves stay.
TEST_F(ClientIndexTest, UnlinkingADeletedClientEmptiesEveryTemplateList)
{
    AddTemplate("T1", {"C1", "C2"});
    AddTemplate("T2", {"c1"});
    AddRecord(templateMargins, NewClientMargin("M1", 0))->MutableClients().Add("C1");
    AddKindMargin(templateKinds, "M1", 2, 4, {"C1"});
    BuildGeneral();
    TDEClientCompositeItem* entry = composite.FindByCode("C1");
    // The build before ran in general mode only, so the margin link is set by hand to give the
    // unlinking something to clear.
    LinkMargin(*entry, templateMargins[0].get(), true);
    UnlinkFromTemplates(*entry, templateGeneral, templateScale, true, true, &templateKinds, &templateMargins);
    EXPECT_EQ(entry->generalLink, 0);
    EXPECT_EQ(entry->general, nullptr);
    EXPECT_EQ(entry->marginLink, 0);
    EXPECT_EQ(Lines(*templateGeneral.FindByCode("T1")->Clients), "C2");
    // "c1" is another client.
    EXPECT_EQ(Lines(*templateGeneral.FindByCode("T2")->Clients), "c1");
    // The scale list had C1 only because the build merged the general list into it; both halves
    // have to lose it.
    EXPECT_EQ(Lines(templateScale.FindByCode("T1")->clients), "C2");
    EXPECT_EQ(templateMargins[0]->Clients().Count(), 0);
    EXPECT_EQ(templateKinds.Find("M1", 2)->rows.Count(), 1);
    // The cast holds because AddKindMargin puts nothing but margin records into these rows.
    EXPECT_EQ(static_cast<TDEClientMargin*>(templateKinds.Find("M1", 2)->rows.Items(0))->Clients().Count(), 0);
}

// Renaming a row has to reach everything that knows the old code: the composite, the indexes, the
// limit-kind records and the clients linked to a user template.
TEST_F(ClientIndexTest, RenamingARowRenamesWhatItLinks)
{
    TDEClient* user = AddTemplate("U1", {}, true);
    TDEClient* client = AddClient("C1");
    client->LinkedUserTemplate = "U1";
    // The user template as a row of its own grid, over the client index.
    TDEClientCompositeItem* entry = FindOrAddComposite(composite, "U1", false);
    LinkGeneral(*entry, user, true);
    LinkCommissionScale(*entry, FindOrAddCommissionScale(templateScale, "U1"), true);
    // The user template moves from one index to the other, and Remove followed by Add hands its
    // ownership over. Its scale entry stays in templateScale, so the targets below name one client
    // index and one template index.
    templateGeneral.Remove(user);
    clientGeneral.Add(user);
    TRenameTargets targets;
    targets.generalIndex = &clientGeneral;
    targets.scaleIndex = &templateScale;
    targets.composite = &composite;
    // Renaming to the code it already has must leave the row where it can be found.
    RenameClientOrTemplate(*entry, "U1", cgGeneral, targets);
    EXPECT_EQ(composite.FindByCode("U1"), entry);
    RenameClientOrTemplate(*entry, "U2", cgGeneral, targets);
    EXPECT_EQ(composite.FindByCode("U1"), nullptr);
    EXPECT_EQ(composite.FindByCode("U2"), entry);
    // The client names its user template by code and not by pointer, so the link would be lost if
    // the rename did not change it too.
    EXPECT_EQ(client->LinkedUserTemplate, "U2");
    EXPECT_EQ(clientGeneral.FindByCode("U2"), user);
    EXPECT_EQ(templateScale.FindByCode("U2"), entry->commissionScale);

    // A margin row: its record and the template's limit-kind records.
    TDEClientMargin* base = AddRecord(templateMargins, NewClientMargin("M1", 0));
    AddRecord(templateMargins, NewClientMargin("<GENERAL>", 0));
    TDEClientMargin* kind = AddKindMargin(templateKinds, "M1", 2, 5);
    TDEClientCompositeItem* row = FindOrAddComposite(composite, "M1", false);
    LinkMargin(*row, base, true);
    // Cleared, so that the general and scale indexes of the first rename are no longer targets.
    targets = TRenameTargets();
    targets.margins = &templateMargins;
    targets.templateMarginIndex = &templateKinds;
    targets.composite = &composite;
    RenameClientOrTemplate(*row, "A1", cgMargin, targets);
    EXPECT_EQ(base->Code, "A1");
    EXPECT_EQ(templateMargins[0]->Code, "<GENERAL>");
    // The same record under its new code, placed after the general one; pointers to it stay good
    // through a rename.
    EXPECT_EQ(templateMargins[1].get(), base);
    EXPECT_EQ(kind->Code, "A1");
    // The limit-kind entry is found by code and owner, so it has to move to the new key along with
    // its records.
    EXPECT_EQ(templateKinds.Find("M1", 2), nullptr);
    ASSERT_NE(templateKinds.Find("A1", 2), nullptr);
}

// The templates sort by number where the codes are numbers: 5 goes between 2 and 10, while as
// plain text 10 would come first.
TEST_F(ClientIndexTest, RenamingARestrictionTemplateKeepsTheTemplatesInCodeOrder)
{
    for (const char* code : {"2", "10", "R1"})
    {
        AddRecord(restrictions, NewClientRestriction(code));
    }
    TDEClientCompositeItem* row = FindOrAddComposite(composite, "R1", false);
    // Relies on R1 standing third, after 2 and 10.
    LinkRestriction(*row, restrictions[2].get(), true);
    TRenameTargets targets;
    targets.restrictionTemplates = &restrictions;
    // No composite is among the targets, yet the row's own code still changes.
    RenameClientOrTemplate(*row, "5", cgRestriction, targets);
    EXPECT_EQ(row->code, "5");
    ASSERT_EQ(restrictions.size(), 3u);
    EXPECT_EQ(restrictions[0]->Code, "2");
    EXPECT_EQ(restrictions[1]->Code, "5");
    EXPECT_EQ(restrictions[2]->Code, "10");
}

// The new code comes first in these calls and the old one second. A code is renamed both where it
// is a template's own, as T1 to T9, and where it is a client inside a template's list, as OLD to
// NEW.
TEST_F(ClientIndexTest, RenamingCodesInsideTemplateLists)
{
    AddTemplate("T1", {});
    FindOrAddCommissionScale(templateScale, "T1");
    AddRecord(templateMargins, NewClientMargin("M1", 0))->MutableClients().Add("OLD");
    RenameCodeInTemplateLists(templateGeneral, templateScale, templateMargins, "T9", "T1");
    EXPECT_NE(templateGeneral.FindByCode("T9"), nullptr);
    EXPECT_NE(templateScale.FindByCode("T9"), nullptr);
    RenameCodeInTemplateLists(templateGeneral, templateScale, templateMargins, "NEW", "OLD");
    EXPECT_EQ(Lines(templateMargins[0]->Clients()), "NEW");

    AddClient("C1");
    AddRecord(clientMargins, NewClientMargin("C1", 0));
    // clientScale holds no C1 here, and the other records are renamed all the same.
    RenameCodeInLists(clientGeneral, clientScale, clientMargins, "C2", "C1");
    EXPECT_NE(clientGeneral.FindByCode("C2"), nullptr);
    EXPECT_EQ(clientMargins[0]->Code, "C2");
}

// A row without a margin gets a new record in the list, while a row already linked keeps what it
// has, even a template's.
TEST_F(ClientIndexTest, EnsuringAMarginMakesOneOnlyForAnUnlinkedRow)
{
    TDEClientCompositeItem* entry = FindOrAddComposite(composite, "C1", false);
    EnsureClientMargin(*entry, clientMargins, 0);
    ASSERT_EQ(RecordCount(clientMargins), 1);
    EXPECT_EQ(entry->margin, clientMargins[0].get());
    // The new margin is attached but not yet counted as a link, so code that asks whether the
    // client has its own settings must not go by the pointer alone.
    EXPECT_EQ(entry->marginLink, 0);
    TDEClientCompositeItem* linked = FindOrAddComposite(composite, "C2", false);
    // Lives on the stack and is owned by no list; the row only borrows it.
    TDEClientMargin templ;
    LinkMargin(*linked, &templ, true);
    EnsureClientMargin(*linked, clientMargins, 0);
    EXPECT_EQ(RecordCount(clientMargins), 1);
    EXPECT_EQ(linked->margin, &templ);
}

// A new record of another limit kind copies some settings from the base given and leaves the
// others at their defaults. Each field of the base is set away from its default, so a copied one
// can be told from one left alone.
TEST_F(ClientIndexTest, ALimitKindRecordTakesItsBasesSharedSettings)
{
    TDEClientMargin* base = FindOrAddMargin(clientMargins, "C1", 0, nullptr);
    base->RstrNMBuy = 1;
    base->GrossLimit = 5;
    base->UsePgo = 0;
    base->MutableBaseSettings().RstrCashDebtForComplexReport = 1;
    base->NegativeMoneyToShort = 2;
    base->NegativeMoneyToShortClasses = "TQBR";
    base->UseSecurityDiscounts = 0;
    base->MutableBaseSettings().CalcNegDeal = 1;
    base->CheckNMSellAsOutTransfer = 1;
    base->MinMargin = 7;
    TDEClientMargin* kind = FindOrAddMargin(clientMargins, "C1", 2, base);
    EXPECT_NE(kind, base);
    EXPECT_EQ(kind->RstrNMBuy, 1);
    EXPECT_EQ(kind->GrossLimit, 5);
    EXPECT_EQ(kind->UsePgo, 0);
    EXPECT_EQ(kind->BaseSettings().RstrCashDebtForComplexReport, 1);
    EXPECT_EQ(kind->NegativeMoneyToShort, 2);
    EXPECT_EQ(kind->NegativeMoneyToShortClasses, "TQBR");
    EXPECT_EQ(kind->UseSecurityDiscounts, 0);
    // The base has 1, 1 and 7 in these three fields, and the new record keeps -1 in each: they
    // belong to the base alone.
    EXPECT_EQ(kind->BaseSettings().CalcNegDeal, -1);
    EXPECT_EQ(kind->CheckNMSellAsOutTransfer, -1);
    EXPECT_DOUBLE_EQ(kind->MinMargin, -1);
    // The record exists now, so it is found by code and kind and no second one is made.
    EXPECT_EQ(FindOrAddMargin(clientMargins, "C1", 2, base), kind);
    EXPECT_EQ(FindOrAddMargin(clientMargins, "c1", 0, nullptr)->Code, "c1");
    // The three are C1 of kind 0, C1 of kind 2 and c1 of kind 0; letter case makes a separate
    // client here too.
    EXPECT_EQ(RecordCount(clientMargins), 3);
}

// The New functions return records the caller owns, so each goes straight into a unique_ptr. Their
// defaults matter to the reader and the writer, which must tell a value not given from a zero.
TEST_F(ClientIndexTest, NewRecordsStartAtEveryDefault)
{
    std::unique_ptr<TDEClient> scaled(NewGeneralClient("C1", true));
    EXPECT_EQ(scaled->Code, "C1");
    // The second argument picks the starting commission type: 2 with true, 1 with false.
    EXPECT_EQ(scaled->CommissionType, 2);
    std::unique_ptr<TDEClient> plain(NewGeneralClient("C1", false));
    EXPECT_EQ(plain->CommissionType, 1);
    ASSERT_NE(plain->Clients, nullptr);
    EXPECT_TRUE(plain->Clients->Sorted());
    for (const double amount : {plain->BrokerCommission, plain->TradeCommission, plain->TradeLotCommission,
                                plain->OneSecCommission, plain->MinValueDay, plain->RepoBroker, plain->OrderMaxValue})
    {
        EXPECT_DOUBLE_EQ(amount, -1);
    }
    EXPECT_EQ(plain->CommissionScaleJump, -1);
    EXPECT_EQ(plain->RoundScaleCommissionOnDayValue, -1);
    EXPECT_TRUE(plain->Lists().ProhibitStopOrders.Sorted());
    EXPECT_TRUE(plain->Lists().ClassesWithoutTSCommission.Sorted());
    EXPECT_EQ(plain->GetPriceLimit(1)->size(), 0u);
    EXPECT_TRUE(plain->GetProhibitedPartnersAndSettleCodes_(1)->empty());

    std::unique_ptr<TClientCommissionScale> scale(NewCommissionScaleEntry("ABCDEFGHIJKLMNOP"));
    // Sixteen letters are cut to twelve, as the codes of the composite are.
    EXPECT_EQ(scale->code, "ABCDEFGHIJKL");
    EXPECT_DOUBLE_EQ(scale->settings.MinValue, -1);
    EXPECT_FALSE(scale->settings.CommissionScaleFromPrice);

    std::unique_ptr<TDEClientMargin> margin(NewClientMargin("C1", 4));
    EXPECT_EQ(margin->LimitKind, 4);
    // This one starts at -500, so a check against -1 would not tell that it is unset.
    EXPECT_DOUBLE_EQ(margin->LastPricePercent, -500);
    EXPECT_DOUBLE_EQ(margin->MinDiscRateLong, kRateNotGiven);
    EXPECT_TRUE(margin->Lists().NegDealClassesAbsent);

    std::unique_ptr<TDEClientRestriction> restriction(NewClientRestriction("R1"));
    EXPECT_EQ(restriction->Code, "R1");
    ASSERT_NE(restriction->Clients, nullptr);
    EXPECT_FALSE(restriction->QualifiedInvestors);
    EXPECT_FALSE(restriction->AllowPosClosingForInvalidISINPrefix);
}

} // namespace
} // namespace scrivel::testing
