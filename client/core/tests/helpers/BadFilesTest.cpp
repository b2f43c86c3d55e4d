// The client core's XML documents loaded from damaged files (empty, cut,
// binary, a NUL inside, a line of 1 MB, another code page, a UTF-8 byte
// order mark): a file that does not load answers 0, leaves no half document
// and gives one box naming the file and the line where its reading stopped;
// one that loads holds the good file's records; loading changes no file.
// A missing file answers 0 with no box: it is its caller's first run.
#include "BadFiles.h"

#include "velcore/xml/Xml.h"

#include "windows.h"

#include "win32ui/Presenter.h"
#include "win32ui/testing/TestKit.h"

#include <gtest/gtest.h>

#include <set>
#include <string>

namespace
{
class XmlBadFiles : public win32ui::testing::ModelTest
{
protected:
    void SetUp() override
    {
        ModelTest::SetUp();
        // The boxes are compared in the words of the English table.
        SetThreadLocale(MAKELCID(1033, SORT_DEFAULT));
    }
};

TEST_F(XmlBadFiles, ADamagedDocumentLoadsWholeOrNotAtAll)
{
    const std::string good = "<?xml version=\"1.0\"?>\n<ROOT><GROUP><GROUP_NAME>First</GROUP_NAME><FIELD>"
                             "<FIELD_NAME>Price</FIELD_NAME><VALUE>10</VALUE></FIELD></GROUP></ROOT>\n";
    const std::string path = win32ui::testing::TestFolder() + "/bad.xml";
    // A text in UTF-16 with its mark and one with the UTF-8 mark read as
    // the document they hold.
    const std::set<std::string> readable = {"another code page", "a UTF-8 byte order mark"};
    for (const badfiles::BadFile& bad : badfiles::Made(good))
    {
        SCOPED_TRACE(bad.what);
        badfiles::Write(path, bad.bytes);
        const bool loads = readable.count(bad.what) != 0;
        win32ui::ClearMessageBoxLog();
        if (!loads)
            win32ui::testing::ExpectMessageBox(IDOK, "Error",
                                               "XML error. Reason: the file \"" + path + "\" does not read at line ");
        CXml xml;
        const int loaded = xml.Load(path.c_str());
        EXPECT_EQ(loaded, loads ? 1 : 0);
        if (loaded == 1)
        {
            MSXML2::IXMLDOMNodePtr field = FindChildXmlField(xml.GetGroup("First"), "Price");
            ASSERT_TRUE(field);
            EXPECT_EQ(std::string(GetXmlFieldValue(&xml, field)), "10");
            EXPECT_TRUE(win32ui::MessageBoxLog().empty());
        }
        else
        {
            EXPECT_FALSE(xml.GetRootNode("ROOT"));
            EXPECT_EQ(win32ui::MessageBoxLog().size(), 1u);
        }
        EXPECT_EQ(badfiles::Bytes(path), bad.bytes);
    }
}

TEST_F(XmlBadFiles, TheBoxNamesTheLineWhereTheReadingStopped)
{
    const std::string path = win32ui::testing::TestFolder() + "/third.xml";
    badfiles::Write(path, "<?xml version=\"1.0\"?>\n<ROOT>\n<GROUP></WRONG>\n</ROOT>\n");
    win32ui::testing::ExpectMessageBox(IDOK, "Error",
                                       "XML error. Reason: the file \"" + path + "\" does not read at line 3: ");
    CXml xml;
    EXPECT_EQ(xml.Load(path.c_str()), 0);
    // No file at all: the caller's first run, not a damaged file.
    CXml none;
    EXPECT_EQ(none.Load((win32ui::testing::TestFolder() + "/none.xml").c_str()), 0);
    EXPECT_EQ(win32ui::MessageBoxLog().size(), 1u);
}
} // namespace
