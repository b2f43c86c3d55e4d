// The whole-file reader on several threads reads the model and the rows a
// read on one thread reads: every index and list in the same order, every
// row of the load in the file's order.
#include <string>
#include <unordered_map>
#include <vector>

#include "ModelDump.h"
#include "ReaderFixture.h"
#include "model/margin/MarginLimitKinds.h"

namespace scrivel::testing
{
namespace
{

// A library of many codes, each with a mix of the client forms, in the
// order a person's edits leave them (not sorted): bad lines, unknown
// classes and bad names in many of them, so that every range of a read on
// threads has rows of its own, and the sections of no code (users,
// pre-trade limits, restriction templates, firm-wide lists) among them.
std::vector<std::string> ManyCodes(int codes)
{
    std::vector<std::string> lines = {"[GENERAL]", "UseCommissionScale=1", "LimitKinds=0,1,2,3"};
    const auto add = [&lines](std::initializer_list<std::string> more) { lines.insert(lines.end(), more); };
    for (int i = 0; i < codes; ++i)
    {
        // Codes of several lengths that share their beginnings ("C1",
        // "C10", "C100") and one of lower-case letters.
        const std::string code = i % 17 == 5 ? "c" + std::to_string(i) : "C" + std::to_string(i);
        const std::string n = std::to_string(i);
        add({"[cl" + code + "]", "CommissionType=1", "BrokerCommission=0." + n, "TQBR_SECURITY=SBER, GAZP"});
        if (i % 3 == 0)
        {
            add({"XXXX_SECURITY=SBER", "PriceLimit_TQBR=" + n});
        }
        if (i % 2 == 0)
        {
            add({"[cl" + code + "_Margin]", "RstrNMBuy=1", "MinMargin=0." + n, "LimitKinds=0,1,3"});
            add({"[cl" + code + "_Margin_LimitKind_3]", "MinMargin=0.4", i % 4 == 0 ? "ZZ=q;w" : "RstrNMBuy=0"});
        }
        else
        {
            // A limit kind without its base section: the base is made.
            add({"[cl" + code + "_Margin_LimitKind_1]", "MinMargin=0.5"});
        }
        if (i % 5 != 1)
        {
            add({"[cl" + code + "_CommissionScale]", "100=1", "1000=0.5", i % 5 == 0 ? "ZZ=q" : "MinValue=10"});
        }
        if (i % 7 == 0)
        {
            add({"[cl" + code + "_VolumeBasedCommission_EQBR]", "Classes=EQBR", i % 14 ? "0=0." + n : "abc=1"});
            add({"[cl" + code + "_Foo_LimitKind_x]", "a=1"});
        }
        if (i % 11 == 0)
        {
            const std::string t = "T" + n;
            add({"[cl" + t + "_Client_Template]", "Clients=" + code, "CommissionType=3", "ZZ=q;w"});
            add({"[cl" + t + "_Margin_Template]", "Clients=" + code, "MinMargin=0.25"});
            add({"[cl" + t + "_Margin_Template_LimitKind_2]", "Clients=" + code});
            add({"[cl" + t + "_CommissionScale_Template]", "10=1", "Clients=" + code});
            add({"[clR" + n + "_Restriction_Template]", "Clients=" + code, "QualifiedInvestors=1"});
        }
        if (i % 13 == 0)
        {
            add({"[clCODEMUCHTOOLONG" + n + "]", "CommissionType=1"});
            add({"[u" + std::to_string(i % 3 == 0 ? 7 : 5) + "]", "Commission=0." + n});
            add({"[PreTrade_" + std::to_string(i % 2 ? 5 : 7) + "]", code + ", TAG, 100.5, RUB=1"});
            add({"[ux" + n + "]", "a=1"});
        }
    }
    // A client of the code that sorts first among the commission scales.
    add({"[cl<GENERAL>_CommissionScale]", "100=2"});
    add({"[ClientLag]", "C1=3", "ZZ=q;w"});
    return lines;
}

class ThreadedReadTest : public ReaderTest
{
protected:
    // The model's dump and the rows of the file read on that many threads.
    std::string ReadOn(const std::vector<std::string>& lines, int threads)
    {
        TOptDealer dealer;
        AnsiString limitKinds;
        const std::vector<std::string> rows = RowsOfRead(lines, threads, dealer, limitKinds);
        return DumpModel(dealer, limitKinds) + DumpRows(rows) + Lookups(dealer);
    }

    // What a lookup by each code of the client indexes finds: the place of
    // the entry in the flat list (the dump shows the lists, not their
    // buckets).
    static std::string Lookups(const TOptDealer& dealer)
    {
        std::string found;
        const auto places = [&found](const THashOpenList& index, const auto& find)
        {
            std::unordered_map<const TObject*, int> place;
            for (int i = 0; i < index.GetCount(); ++i)
            {
                place[index.GetItem(i)] = i;
            }
            for (int i = 0; i < index.GetCount(); ++i)
            {
                const auto at = place.find(find(index.GetItem(i)));
                found += std::to_string(i) + ">" + std::to_string(at == place.end() ? -1 : at->second) + " ";
            }
            found += "\n";
        };
        for (const TFastDEClientGeneral* index : {dealer.FastClientGeneral.get(), dealer.FastTemplateGeneral.get()})
        {
            places(*index, [index](const TObject* item)
                   { return index->FindByCode(static_cast<const TDEClient*>(item)->Code.str()); });
        }
        for (const TFastDEClientComisScale* index :
             {dealer.FastClientComisScale.get(), dealer.FastTemplateComisScale.get()})
        {
            places(*index, [index](const TObject* item)
                   { return index->FindByCode(static_cast<const TClientCommissionScale*>(item)->code.str()); });
        }
        for (const TFastDEClientMarginLimitKind* index :
             {dealer.FastClientMarginLimitKind.get(), dealer.FastTemplateMarginLimitKind.get()})
        {
            places(*index, [index](const TObject* item)
                   {
                       const auto* entry = static_cast<const TMarginLimitKindEntry*>(item);
                       return static_cast<const TObject*>(index->Find(entry->code, entry->ownerKind));
                   });
        }
        return found;
    }
};

TEST_F(ThreadedReadTest, ThreadsReadTheModelAndRowsOfOneThread)
{
    struct Case
    {
        const char* what;
        std::vector<std::string> lines;
    };
    const std::vector<Case> cases = {
        {"many codes", ManyCodes(600)},
        {"few codes", ManyCodes(3)},
        // A name whose code is not its place in the order (two margin
        // endings): its records could fall into two ranges.
        {"code out of its place",
         {"[clA_margin_B_margin]", "MinMargin=0.1", "[clA_margin_B]", "CommissionType=1", "[clA_margin_B_Margin_LimitKind_2]",
          "MinMargin=0.2", "[clA]", "CommissionType=1", "[clA_margin]", "MinMargin=0.3", "[clB_CommissionScale]",
          "ZZ=q"}},
    };
    for (const Case& c : cases)
    {
        const std::string one = ReadOn(c.lines, 1);
        ASSERT_NE(one.find("row 1:"), std::string::npos) << c.what;
        for (const int threads : {2, 3, 8})
        {
            EXPECT_EQ(ReadOn(c.lines, threads), one) << c.what << " on " << threads << " threads";
        }
    }
    // The automatic count reads the same.
    const std::vector<std::string> many = ManyCodes(1500);
    EXPECT_EQ(ReadOn(many, 0), ReadOn(many, 1));
}

// The fields the limit-kind routines use of a margin record.
struct TKindRecord : TObject
{
    TKindRecord() { clients.SetSorted(true); }
    const vcl::TStringList& Clients() const { return clients; }
    vcl::TStringList& MutableClients() { return clients; }
    // As the model's records keep it: the text in the field itself.
    vcl::ShortString<12> Code;
    int LimitKind = 0;
    vcl::TStringList clients;
    AnsiString LimitKinds;
    AnsiString IncludeClientsWithLeverage;
    bool HasIncludeClientsWithLeverage = false;
};

const TNewMarginRecord<TKindRecord> kNewKindRecord = [](const AnsiString& code, int kind, const TKindRecord*)
{
    auto record = std::make_unique<TKindRecord>();
    record->Code = code;
    record->LimitKind = kind;
    return record;
};

// The kind set of the clients' margins of many codes and the sync with it
// on that many threads, in the shapes a sync meets: a base without an
// entry; an entry without a base (the base made at the end of the list);
// two bases of one code (the first is the code's); a record of a kind the
// set does not hold; the templates' entries of the same codes, left alone.
// The dump: the kind set, the bases in their order, the entries in theirs.
std::string SyncOn(int codes, int threads)
{
    TOwnedList<TKindRecord> bases;
    const TOwnedList<TKindRecord> noTemplates;
    TFastDEClientMarginLimitKind index(97);
    const TFastDEClientMarginLimitKind noTemplateIndex(1);
    const auto base = [&bases](const std::string& code, const std::string& client, const char* kinds)
    {
        bases.push_back(kNewKindRecord(code, 0, nullptr));
        bases.back()->MutableClients().Add(client);
        bases.back()->LimitKinds = kinds;
    };
    const auto entry = [&index](const std::string& code, std::uint8_t owner, std::initializer_list<int> kinds)
    {
        TMarginLimitKindEntry* made = index.FindOrAdd(code, owner);
        for (const int kind : kinds)
        {
            made->rows.Add(static_cast<TObject*>(kNewKindRecord(code, kind, nullptr).release()));
        }
    };
    for (int i = 0; i < codes; ++i)
    {
        const std::string code = "C" + std::to_string(i);
        switch (i % 5)
        {
        case 0:
            base(code, "K" + std::to_string(i), "1,3");
            break;
        case 1:
            entry(code, 1, {7, 1});
            break;
        case 2:
            base(code, "K" + std::to_string(i), i % 10 == 2 ? "5" : "1,3");
            entry(code, 1, {2});
            break;
        case 3:
            base(code, "first", "");
            base(code, "second", "");
            entry(code, 1, {});
            entry(code, 2, {9});
            break;
        default:
            entry(code, 2, {9});
            entry(code, 1, {3});
            break;
        }
    }
    const AnsiString kinds = CollectLimitKinds(AnsiString("4"), bases, noTemplates, index, noTemplateIndex, threads);
    SyncMarginLimitKinds(bases, index, kinds, 1, kNewKindRecord, threads);
    std::string dump = kinds + "\n";
    for (const auto& record : bases)
    {
        dump += record->Code.str() + ":" + std::to_string(record->LimitKind) + ":" + Lines(record->Clients()) + " ";
    }
    dump += "\n";
    for (int i = 0; i < index.GetCount(); ++i)
    {
        const auto* made = static_cast<const TMarginLimitKindEntry*>(index.GetItem(i));
        dump += made->code + "/" + std::to_string(made->ownerKind);
        for (int r = 0; r < made->rows.Count(); ++r)
        {
            const TKindRecord* record = EntryRecord<TKindRecord>(*made, r);
            dump += " " + std::to_string(record->LimitKind) + ":" + Lines(record->Clients());
        }
        dump += "\n";
    }
    return dump;
}

TEST_F(ThreadedReadTest, ThreadsSyncTheLimitKindsAsOneThreadDoes)
{
    const std::string few = SyncOn(5, 1);
    EXPECT_EQ(few, "0, 1, 2, 3, 4, 5\n"
                   "C0:0:K0 C2:0:K2 C3:0:first C3:0:second C1:0: C4:0: \n"
                   "C1/1 1: 2: 3: 4: 5:\n"
                   "C2/1 2:K2 1:K2 3:K2 4:K2 5:K2\n"
                   "C3/1 1:first 2:first 3:first 4:first 5:first\n"
                   "C3/2 9:\n"
                   "C4/2 9:\n"
                   "C4/1 3: 1: 2: 4: 5:\n"
                   "C0/1 1:K0 2:K0 3:K0 4:K0 5:K0\n");
    for (const int codes : {5, 4000})
    {
        const std::string one = SyncOn(codes, 1);
        for (const int threads : {2, 3, 8})
        {
            EXPECT_EQ(SyncOn(codes, threads), one) << codes << " codes on " << threads << " threads";
        }
    }
}

} // namespace
} // namespace scrivel::testing
