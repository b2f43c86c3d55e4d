/*
 * Checks that the error list skips empty texts, joins the others in order and throws itself when
 * it is not empty.
 */
#include <gtest/gtest.h>

#include <vector>

#include "Errors.h"

TEST(CErrors, EmptyTextsAreNotStored)
{
    CErrors errors("");
    errors += "";
    errors.AddError("");
    EXPECT_FALSE(errors.IsErrorOccurred());
    EXPECT_EQ(errors.Message(), "");
    EXPECT_NO_THROW(CErrors::ThrowExceptionIfErrorsOccurred(errors));
}

TEST(CErrors, MessagesAndThrow)
{
    CErrors errors("A");
    errors += "B\n";
    // Message puts a line feed after each text, so "B\n" ends in two.
    EXPECT_EQ(errors.Message(), "A\nB\n\n");
    // Appending a list to itself must add just the two texts it held before.
    errors += errors;
    EXPECT_EQ(std::vector<std::string>(errors.GetListErrorsBegin(), errors.GetListErrorsEnd()),
              (std::vector<std::string>{"A", "B\n", "A", "B\n"}));
    try
    {
        CErrors::ThrowExceptionIfErrorsOccurred(CErrors("first") += "second");
        FAIL() << "no exception";
    }
    catch (const CErrors& thrown)
    {
        EXPECT_EQ(thrown.Message(), "first\nsecond\n");
    }
}
