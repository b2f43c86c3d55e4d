// What the table writers share: reading named row fields, the refusal of a
// rights test and the modify reply after the statements.
#include "MHDX.h"
#include "RowFields.h"
#include "TMIVODB.h"
#include "VanmoorTestEnv.h"

#include <gtest/gtest.h>

using namespace vanmoortest;

namespace
{
// One row carries every case at once: an unregistered name, an empty entry, a repeated name and a
// registered name that never comes.
TEST(VanmoorWriterFrame, RowFieldsByName)
{
    CAlert row = alerttext::Parse(R"(["USER_ID" 5] ["UNKNOWN" "x"] ["NAME" "first"] [] ["NAME" "second"]
                                     ["FLAG" true] ["NESTED" [1 2]])");
    row.set_begin();
    int user = -1;
    int missing = 42;
    bool flag = false;
    std::string name;
    CAlert nested;
    RowFields()
        .Int("USER_ID", user)
        .Int("MISSING", missing)
        .Bool("FLAG", flag)
        .Text("NAME", name)
        .Nested("NESTED", nested)
        .Read(row);
    EXPECT_EQ(user, 5);
    EXPECT_EQ(missing, 42); // a field that does not come keeps its default
    EXPECT_TRUE(flag);
    EXPECT_EQ(name, "second"); // the later of two wins
    EXPECT_EQ(alerttext::Format(nested), "1: int 1\n2: int 2\n");
    EXPECT_EQ(row.get_fields_count(), 0u); // read once

    // Names compare exactly; a value of another type is a broken request.
    CAlert other = alerttext::Parse(R"(["user_id" 7] ["USER_ID" "seven"])");
    other.set_begin();
    int id = 0;
    EXPECT_THROW(RowFields().Int("USER_ID", id).Read(other), CAlertException);
    // The first entry differs only in letter case and is passed over; had it matched, id would be
    // 7 here. The text value then throws before anything is stored.
    EXPECT_EQ(id, 0);
}

// Both replies are built from the request alone, so db is only constructed and given a locale for
// user 5.
TEST(VanmoorWriterFrame, RefusalAndModifyReplies)
{
    TMIVODB db;
    db.SetUserLocale(5, 1033);
    const struct
    {
        Operation operation;
        const char* function;
        const char* failure;
    } cases[] = {
        {Operation::InsertIntoTable, "InsertIntoTable", "Error inserting in the table"},
        {Operation::UpdateTable, "UpdateTable", "Error updating in the table"},
        {Operation::ReplaceTable, "ReplaceTable", "Error updating in the table"},
        {Operation::DeleteFromTable, "DeleteFromTable", "Error deleting in the table"},
    };
    for (const auto& c : cases)
    {
        CAlert alert;
        MHDX request(&db, c.operation, alert, 5, nullptr);
        request.tableName = "NEWS";
        // The refusal reply has exactly four fields, and a detail left in the request does not
        // show up in it.
        request.errorDetail = "left over";
        EXPECT_FALSE(db.RefuseWriter(request));
        EXPECT_EQ(alerttext::Format(alert), std::string("1: text \"") + c.function +
                                                "\"\n2: text \"NEWS\"\n3: int 2\n4: text \"sufficient permission "
                                                "to perform this operation\"\n");

        // The same request and alert are used again: the six fields expected below replace the
        // four of the refusal. With errorText empty, the failure text follows from the operation,
        // while the detail is passed on as it is.
        request.errorText.clear();
        request.errorDetail = "[7] <42P01> no such table\n";
        db.AnswerWriter(request, false);
        EXPECT_EQ(alerttext::Format(alert), std::string("1: text \"NEWS\"\n2: int 0\n3: text \"") + c.failure +
                                                "\"\n4: text \"[7] <42P01> no such table\\n\"\n5: int -1\n"
                                                "6: int -1\n");
        // Clears the failure just answered, since fields 3 and 4 must be empty on success. The
        // last argument lands in field 6: 77 here, -1 when it is left out.
        request.ErrClear();
        db.AnswerWriter(request, true, 77);
        EXPECT_EQ(alerttext::Format(alert), "1: text \"NEWS\"\n2: int 1\n3: text \"\"\n4: text \"\"\n5: int -1\n"
                                            "6: int 77\n");
    }
    // A user without a language is answered in Russian.
    CAlert alert;
    // User 6 was never given a locale, unlike user 5 above.
    MHDX request(&db, Operation::DeleteFromTable, alert, 6, nullptr);
    db.RefuseWriter(request);
    EXPECT_EQ(alerttext::Format(alert).find("sufficient"), std::string::npos);
}
} // namespace
