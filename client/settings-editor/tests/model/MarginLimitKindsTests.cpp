/*
 * Checks how margin records per limit kind are kept in step with their base records. A base has
 * kind 0 and sits in an owned list; its other kinds are rows of an index entry found by code and
 * margin kind, 1 for a client's own records and 2 for templates. The tests sync, delete, read and
 * collect kinds, then link a client to a template and back, looking at both the bases and the
 * index after the changes.
 */
#include "SectionFixture.h"
#include "model/margin/MarginLimitKinds.h"

using namespace vcl;

namespace scrivel::testing
{
namespace
{

// The fields the limit-kind routines use of a margin record.
struct TKindRecord : TObject
{
    // Sorted, so that the names come out in the same order whatever order they were added in.
    TKindRecord() { clients.SetSorted(true); }
    const TStringList& Clients() const { return clients; }
    TStringList& MutableClients() { return clients; }
    AnsiString Code;
    int LimitKind = 0;
    TStringList clients;
    AnsiString LimitKinds;
    AnsiString IncludeClientsWithLeverage;
    bool HasIncludeClientsWithLeverage = false;
};

// Ignores the third argument and copies no clients, so clients seen in a new record were put there
// by the routine under test.
const TNewMarginRecord<TKindRecord> kNewRecord = [](const AnsiString& code, int kind, const TKindRecord*)
{
    auto record = std::make_unique<TKindRecord>();
    record->Code = code;
    record->LimitKind = kind;
    return record;
};

class MarginLimitKindsTest : public SectionRoutineTest
{
protected:
    // The reference stays good while bases grows, because the list owns the record through a
    // pointer; it ends when the record is deleted.
    TKindRecord& AddBase(const char* code, std::initializer_list<const char*> clients)
    {
        bases.push_back(kNewRecord(code, 0, nullptr));
        for (const char* client : clients)
        {
            bases.back()->MutableClients().Add(client);
        }
        return *bases.back();
    }
    // Gives the rows as kind:clients, such as 1:C1,2:C1, or an empty text when the code has no
    // entry of margin kind 1.
    std::string KindsOf(const char* code)
    {
        const TMarginLimitKindEntry* entry = index.Find(code, 1);
        std::string kinds;
        for (int i = 0; entry && i < entry->rows.Count(); ++i)
        {
            const TKindRecord* record = EntryRecord<TKindRecord>(*entry, i);
            kinds += (kinds.empty() ? "" : ",") + std::to_string(record->LimitKind) + ":" + Lines(record->Clients());
        }
        return kinds;
    }

    TOwnedList<TKindRecord> bases;
    TFastDEClientMarginLimitKind index{101};
};

TEST_F(MarginLimitKindsTest, ASyncLeavesOneRecordPerKindOfTheSetWithTheBasesClients)
{
    AddBase("A", {"C1"});
    AddBase("B", {"C2", "C3"});
    // A starts with rows for 1, 2 and 7 that have no clients, and B with no entry at all, so one
    // sync has to remove, fill in and create.
    TMarginLimitKindEntry* entry = FindOrAddMarginLimitKind("A", 1, index);
    for (const int kind : {1, 2, 7})
    {
        // The rows hold plain pointers, so release() hands the record over; otherwise the
        // unique_ptr would delete it at the end of the statement.
        entry->rows.Add(static_cast<TObject*>(kNewRecord("A", kind, nullptr).release()));
    }
    SyncMarginLimitKinds(bases, index, "0, 1, 2", 1, kNewRecord);
    // Kind 7 is outside the set and is gone. Kind 0 is in the set but gets no row, since the base
    // record stands for it.
    EXPECT_EQ(KindsOf("A"), "1:C1,2:C1");
    EXPECT_EQ(KindsOf("B"), "1:C2|C3,2:C2|C3");
    EXPECT_EQ(index.Find("A", 2), nullptr); // the templates' entries are apart

    // An item that is no whole number costs no other kind its records.
    SyncMarginLimitKinds(bases, index, "0, 1, 2, x", 1, kNewRecord);
    EXPECT_EQ(KindsOf("A"), "1:C1,2:C1");
    SyncMarginLimitKinds(bases, index, "0, 2", 1, kNewRecord);
    EXPECT_EQ(KindsOf("B"), "2:C2|C3");

    // Takes away both the base and its index entry; B's base must be left alone.
    DeleteMarginLimitKinds(bases, index, "A", 1);
    EXPECT_EQ(index.Find("A", 1), nullptr);
    ASSERT_EQ(bases.size(), 1u);
    EXPECT_EQ(bases[0]->Code, "B");
}

TEST_F(MarginLimitKindsTest, TemplateClientsAndTheKindSet)
{
    TFastDEClientMarginLimitKind templates(101);
    TOwnedList<TKindRecord> templateBases;
    templateBases.push_back(kNewRecord("T1", 0, nullptr));
    templateBases.back()->LimitKinds = "10";
    TMarginLimitKindEntry* entry = templates.FindOrAdd("T1", 2);
    entry->rows.Add(static_cast<TObject*>(kNewRecord("T1", 3, nullptr).release()));
    TStringList clients;
    clients.Add("C9");
    // One call has to reach the template's base record and its rows alike, or the kinds would
    // differ in their clients.
    SetTemplateClients(templateBases, templates, "T1", clients);
    SetTemplateLeverageFilter(templateBases, templates, "T1", true, "2");
    EXPECT_EQ(Lines(templateBases[0]->Clients()), "C9");
    EXPECT_EQ(Lines(EntryRecord<TKindRecord>(*entry, 0)->Clients()), "C9");
    EXPECT_EQ(EntryRecord<TKindRecord>(*entry, 0)->IncludeClientsWithLeverage, "2");

    // The 10 comes from the LimitKinds text of the template's base. The row of kind 3 has no such
    // text and adds nothing, so a row's own number is not collected.
    EXPECT_EQ(CollectLimitKinds("5", bases, templateBases, index, templates), "0, 1, 10, 2, 5");
}

TEST_F(MarginLimitKindsTest, LimitKindSectionsOfKindsAboveZeroAreRead)
{
    auto ini = IniOf({"[clA_Margin_LimitKind_3]", "LimitKinds=3", "[clA_Margin_LimitKind_0]", "LimitKinds=0",
                      "[clA_Margin_LimitKind_x]", "LimitKinds=x"});
    std::vector<std::string> read;
    const auto reader = [&read](TKindRecord& record, TMemIniFile& file, const AnsiString& section)
    {
        record.LimitKinds = file.ReadString(section, "LimitKinds", "");
        read.push_back(section);
    };
    for (const char* section : {"clA_Margin_LimitKind_3", "clA_Margin_LimitKind_0", "clA_Margin_LimitKind_x"})
    {
        ReadMarginLimitKindSection(bases, index, "A", *ini, 1, section, kNewRecord, reader);
    }
    // The kind is taken from the end of the section name. For 0 and x the reader is not called.
    EXPECT_EQ(read, (std::vector<std::string>{"clA_Margin_LimitKind_3"}));
    EXPECT_EQ(KindsOf("A"), "3:");
    ASSERT_EQ(bases.size(), 1u); // the base record is made with it
    EXPECT_EQ(bases[0]->LimitKind, 0);
}

TEST_F(MarginLimitKindsTest, LinkingAClientToATemplateAndBack)
{
    struct TEntry
    {
        int marginKind = 0;
        TKindRecord* margin = nullptr;
    };
    TFastDEClientMarginLimitKind templates(101);
    TOwnedList<TKindRecord> templateBases;
    // The model works on the lists themselves, so the checks below look at bases and templateBases
    // directly.
    TMarginModel<TKindRecord> model{bases, templateBases, index, templates, "0", kNewRecord};
    // These return references because the routine assigns through them as well as reading them.
    const auto kind = [](TEntry& e) -> int& { return e.marginKind; };
    const auto margin = [](TEntry& e) -> TKindRecord*& { return e.margin; };

    TEntry entry;
    // An empty template name means the client's own margin: the base is made when absent, with
    // rows for kinds 1 and 2.
    EXPECT_EQ(SetClientMarginTemplate(AnsiString("C1"), AnsiString(), entry, model, kind, margin), "0, 1, 2");
    EXPECT_EQ(entry.marginKind, 1);
    ASSERT_EQ(bases.size(), 1u);
    EXPECT_EQ(entry.margin, bases[0].get());
    EXPECT_EQ(KindsOf("C1"), "1:,2:");

    EXPECT_EQ(SetClientMarginTemplate(AnsiString("C1"), AnsiString("T1"), entry, model, kind, margin), "0, 1, 2");
    EXPECT_EQ(entry.marginKind, 2);
    EXPECT_TRUE(bases.empty()); // its own record and its limit kinds are gone
    EXPECT_EQ(index.Find("C1", 1), nullptr);
    ASSERT_EQ(templateBases.size(), 1u);
    // The client's old record has just been deleted, so the entry must point at the template's
    // base by now. The template T1 did not exist and was made by the call.
    EXPECT_EQ(entry.margin, templateBases[0].get());
    EXPECT_EQ(Lines(templateBases[0]->Clients()), "C1");
    const TMarginLimitKindEntry* kinds = templates.Find("T1", 2);
    ASSERT_NE(kinds, nullptr);
    ASSERT_EQ(kinds->rows.Count(), 2);
    EXPECT_EQ(Lines(EntryRecord<TKindRecord>(*kinds, 0)->Clients()), "C1");

    // Going back removes the client from the template's base and rows but keeps the template, so
    // kinds can still be read below.
    SetClientMarginTemplate(AnsiString("C1"), AnsiString(), entry, model, kind, margin);
    EXPECT_EQ(Lines(templateBases[0]->Clients()), "");
    EXPECT_EQ(Lines(EntryRecord<TKindRecord>(*kinds, 0)->Clients()), "");
    EXPECT_EQ(entry.marginKind, 1);
}

} // namespace
} // namespace scrivel::testing
