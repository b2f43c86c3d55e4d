// The template catalog over the real connection library, against its test
// peer answering the catalog's requests from a script: the save whose reply
// never comes because the server stopped, the insert reply's new row
// number, the confirmed removal and the synchronous re-read.
#include "tests/CatalogTemplateTestSupport.h"

#include "common/tests/ScriptedPeer.h"

#include <win32ui/testing/TestKit.h>

#include <gtest/gtest.h>

#include <mutex>
#include <stdexcept>

using namespace template_test;
using win32ui::testing::ExpectMessageBox;

namespace
{
// What the peer received, by function: the request's data.
struct Seen
{
    // Guards both containers: the scripted answers write and read them while the test body fills
    // the table and looks up requests.
    std::mutex lock;
    std::map<std::string, std::vector<std::string>> data;
    std::vector<Mivo::CInfoFirm> table;

    void Note(const std::string& function, const CAlert& body)
    {
        std::lock_guard<std::mutex> guard(lock);
        // The size is passed along with the pointer, so a zero byte inside the request does not
        // cut the stored copy short.
        data[function].emplace_back(body.get_data(), body.get_size());
    }
    std::vector<std::string> Of(const std::string& function)
    {
        std::lock_guard<std::mutex> guard(lock);
        // A function that was never requested yields an empty list, because the lookup creates the
        // entry; the removal test relies on this after the answer No. The result is a copy, so the
        // caller can read it without holding the lock.
        return data[function];
    }
    void SetTable(std::vector<Mivo::CInfoFirm> firms)
    {
        std::lock_guard<std::mutex> guard(lock);
        table = std::move(firms);
    }
};

// The result fields of a modify reply: table, success, two error texts, a
// skipped number and the new row number.
CAlert ModifyResult(int newRow)
{
    CAlert body;
    body << std::string("FIRMS") << 1 << std::string() << std::string() << -1 << newRow;
    return body;
}

// The answer runs long after this call returns, so it keeps its own copy of the function name but
// only a reference to seen, which must outlive the connection.
parlink_test::ScriptedAnswer ModifyAnswer(Seen& seen, const std::string& function, int newRow)
{
    return [&seen, function, newRow](const std::string& target, std::int32_t number, CAlert& data)
    {
        seen.Note(function, data);
        return korrin_test::Reply(target, function, number, 0, ModifyResult(newRow));
    };
}

parlink_test::ScriptedAnswer TableAnswer(Seen& seen)
{
    return [&seen](const std::string& target, std::int32_t number, CAlert& data)
    {
        // Note takes the same mutex, which is not recursive, so it has to finish before the guard
        // below is created.
        seen.Note("GetTable", data);
        std::lock_guard<std::mutex> guard(seen.lock);
        CAlert body;
        // The count and the rows are read under one guard and must agree, because the reader takes
        // as many rows as were announced. A table with the keys 5, 6 and 5 is sent as three rows,
        // duplicate included.
        body << std::string("FIRMS") << 0 << static_cast<int>(seen.table.size()) << 0 << Rows(seen.table);
        return korrin_test::Reply(target, "GetTable", number, 0, body);
    };
}

// The parameters of a modify request: {{"TABLENAME", table}, {"NEWROW",
// row}[, {"KEYROW", ...}]}; answers the names in order and the new row.
std::vector<std::string> ParameterNames(const std::string& bytes, Mivo::CInfoFirm* newRow)
{
    CAlert parameters(bytes.data(), static_cast<unsigned>(bytes.size()));
    std::vector<std::string> names;
    // Each extraction takes a field off the alert, so the loop ends once the last pair has been
    // read.
    while (parameters.get_fields_count() > 0)
    {
        CAlert pair;
        parameters >> pair;
        std::string name;
        pair >> name;
        names.push_back(name);
        // Only this value is unpacked, through the visitor that fills the firm field by field. The
        // values of other parameters are dropped with their pair, and a null newRow asks for the
        // names alone.
        if (name == "NEWROW" && newRow)
        {
            CAlert row;
            pair >> row;
            CFromAlertDomainVisitor reader(&row);
            newRow->Accept(&reader);
        }
    }
    return names;
}

// Every test starts with a connected peer, and the requests it answers land in m_seen, so a test
// can compare the catalog's state with what was really sent.
class CatalogTemplatePeer : public TemplateModelTest
{
protected:
    void SetUp() override
    {
        TemplateModelTest::SetUp();
        // Only the insert reply carries a row number, 42; the other two modify replies carry -1,
        // meaning no new row. GetTable answers with the table as it stands when the request
        // arrives.
        ASSERT_TRUE(m_peer.Connect({{"InsertIntoTable", ModifyAnswer(m_seen, "InsertIntoTable", 42)},
                                    {"UpdateTable", ModifyAnswer(m_seen, "UpdateTable", -1)},
                                    {"DeleteFromTable", ModifyAnswer(m_seen, "DeleteFromTable", -1)},
                                    {"GetTable", TableAnswer(m_seen)}}));
    }

    void TearDown() override
    {
        // The catalogs and windows go while the peer is still there. The peer must then be closed
        // here, because m_seen is declared after it and is destroyed first, while the answers
        // still refer to it.
        TemplateModelTest::TearDown();
        m_peer.Close();
    }

    // The starting rows are handed to the catalog directly, so they need not match the peer's
    // table, which stays empty until SetTable.
    FirmCatalog* ShownWith(const std::vector<Mivo::CInfoFirm>& firms)
    {
        FirmCatalog* catalog = Make();
        EXPECT_TRUE(Show(catalog));
        EXPECT_TRUE(Reply(catalog, firms));
        return catalog;
    }

    korrin_test::ScriptedPeer m_peer{"korrin-template"};
    Seen m_seen;
};

TEST_F(CatalogTemplatePeer, ASaveWhileTheServerIsStoppedThrowsAndKeepsTheEmptyRow)
{
    FirmCatalog* catalog = ShownWith({Firm(1, "A")});
    // A save that the server answers: it passes and its reply is applied.
    const Mivo::CInfoFirm renamed = Firm(1, "A2");
    EXPECT_NO_THROW(catalog->DlgOnSave(&renamed, false));
    // This success is what the second save must not inherit: if the old result were still read
    // after the server stopped, that save would seem to pass.
    EXPECT_TRUE(catalog->LastSendResult());
    EXPECT_EQ(catalog->Shown(), (std::vector<std::string>{"A2"}));

    catalog->OnRowAdd();
    ASSERT_EQ(catalog->Shown(), (std::vector<std::string>{"<empty>", "A2"}));
    m_peer.StopServer();
    const Mivo::CInfoFirm typed = Firm(-1, "NEWCO");
    // A try block instead of EXPECT_THROW, so that the text of the error can be checked as well.
    try
    {
        catalog->DlgOnSave(&typed, true);
        FAIL() << "the save without reply passed as the one before";
    }
    catch (const std::runtime_error& error)
    {
        EXPECT_STREQ(error.what(), "Error saving changes in catalog.");
    }
    EXPECT_EQ(catalog->Shown(), (std::vector<std::string>{"<empty>", "A2"}));
    // The empty row exists in the list only. Two rows are shown but one firm is stored, so the
    // typed firm did not reach the map.
    EXPECT_EQ(catalog->GetObjectsMap().size(), 1u);
}

TEST_F(CatalogTemplatePeer, AnInsertReplyStoresTheFirmOnceUnderTheNewRowNumber)
{
    FirmCatalog* catalog = ShownWith({Firm(1, "A")});
    catalog->OnRowAdd();
    const Mivo::CInfoFirm typed = Firm(-1, "NEWCO");
    ASSERT_NO_THROW(catalog->DlgOnSave(&typed, true));

    const auto& objects = catalog->GetObjectsMap();
    ASSERT_EQ(objects.size(), 2u);
    // The typed firm goes out under -1 and is stored under 42 from the reply. An entry left under
    // -1 would be a second copy of the same firm.
    EXPECT_EQ(objects.count(-1), 0u);
    ASSERT_EQ(objects.count(42), 1u);
    EXPECT_EQ(objects.at(42).FirmName, "NEWCO");
    EXPECT_EQ(objects.at(42).FirmId, 42);
    EXPECT_EQ(catalog->Shown(), (std::vector<std::string>{"A", "NEWCO"})) << "once, and the empty row gone";

    const std::vector<std::string> sent = m_seen.Of("InsertIntoTable");
    ASSERT_EQ(sent.size(), 1u);
    Mivo::CInfoFirm row;
    EXPECT_EQ(ParameterNames(sent[0], &row), (std::vector<std::string>{"TABLENAME", "NEWROW"}));
    EXPECT_EQ(row.FirmName, "NEWCO");
    // The request still carries the placeholder identifier; the real number comes from the reply
    // alone.
    EXPECT_EQ(row.FirmId, -1);
}

TEST_F(CatalogTemplatePeer, ARemovalOnYesSendsTheFirmAndItsReplyRemovesTheRow)
{
    FirmCatalog* catalog = ShownWith({Firm(1, "ALPHA"), Firm(2, "BETA")});
    ExpectMessageBox(IDNO, "Attention!", "Do you really want to remove BETA?");
    // Row 2 is BETA because the firms start at row 1. The answer No must stop the removal before
    // anything is sent.
    catalog->OnRowDelete(2);
    EXPECT_TRUE(m_seen.Of("DeleteFromTable").empty());

    ExpectMessageBox(IDYES, "Attention!", "Do you really want to remove BETA?");
    catalog->OnRowDelete(2);
    const std::vector<std::string> sent = m_seen.Of("DeleteFromTable");
    // One request after two calls: the refused removal sent none.
    ASSERT_EQ(sent.size(), 1u);
    Mivo::CInfoFirm row;
    EXPECT_EQ(ParameterNames(sent[0], &row), (std::vector<std::string>{"TABLENAME", "NEWROW"}));
    // The firm to remove travels in the same NEWROW parameter that an insert uses.
    EXPECT_EQ(row.FirmId, 2);
    EXPECT_EQ(catalog->Shown(), (std::vector<std::string>{"ALPHA"}));
    EXPECT_EQ(catalog->GetObjectsMap().count(2), 0u);
}

TEST_F(CatalogTemplatePeer, ARequeryReadsTheTableAgainAndCopiesItOut)
{
    FirmCatalog* catalog = ShownWith({Firm(9, "old")});
    m_seen.SetTable({Firm(5, "first"), Firm(6, "six"), Firm(5, "second")});
    FirmCatalog::ObjectMap copy;
    // The peer sends three rows, but the second one with key 5 is dropped, so the copy holds 5 as
    // "first" and 6 as "six". The old firm 9 is gone from the list.
    ASSERT_TRUE(catalog->Requery(copy));
    ASSERT_EQ(copy.size(), 2u);
    EXPECT_EQ(copy.at(5).FirmName, "first");
    EXPECT_TRUE(catalog->IsDataLoaded());
    EXPECT_EQ(catalog->Shown(), (std::vector<std::string>{"first", "six"}));

    // Its own map: only refreshed.
    m_seen.SetTable({Firm(7, "seven")});
    // Source and target are the same map here, so copying out must not empty it.
    ASSERT_TRUE(catalog->Requery(catalog->GetObjectsMap()));
    ASSERT_EQ(catalog->GetObjectsMap().size(), 1u);
    EXPECT_EQ(catalog->GetObjectsMap().begin()->second.FirmName, "seven");

    // No server: false, not loaded, the copy untouched.
    m_peer.StopServer();
    EXPECT_FALSE(catalog->Requery(copy));
    EXPECT_FALSE(catalog->IsDataLoaded());
    // The copy still holds 5 and 6 from the first call: the second one filled only the catalog's
    // own map, and the failed one must write nothing.
    EXPECT_EQ(copy.size(), 2u);
}
} // namespace
