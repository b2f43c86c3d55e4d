// The client core's XML documents loaded from damaged files (empty, cut,
// binary, a NUL inside, a line of 1 MB, another code page, a UTF-8 byte
// order mark): a file that does not load answers 0 and leaves no half
// document, one that loads holds the good file's records, and loading
// changes no file.
#include "BadFiles.h"

#include "velcore/Xml.h"

#include "win32ui/Presenter.h"
#include "win32ui/testing/TestKit.h"

#include <gtest/gtest.h>

#include <string>

namespace
{
class XmlBadFiles : public win32ui::testing::ModelTest
{
};

TEST_F(XmlBadFiles, ADamagedDocumentLoadsWholeOrNotAtAll)
{
    const std::string good = "<?xml version=\"1.0\"?>\n<ROOT><GROUP><GROUP_NAME>First</GROUP_NAME><FIELD>"
                             "<FIELD_NAME>Price</FIELD_NAME><VALUE>10</VALUE></FIELD></GROUP></ROOT>\n";
    const std::string path = win32ui::testing::TestFolder() + "/bad.xml";
    for (const badfiles::BadFile& bad : badfiles::Made(good))
    {
        SCOPED_TRACE(bad.what);
        badfiles::Write(path, bad.bytes);
        CXml xml;
        const int loaded = xml.Load(path.c_str());
        if (loaded == 1)
        {
            MSXML2::IXMLDOMNodePtr field = FindChildXmlField(xml.GetGroup("First"), "Price");
            ASSERT_TRUE(field);
            EXPECT_EQ(std::string(GetXmlFieldValue(&xml, field)), "10");
        }
        else
        {
            EXPECT_EQ(loaded, 0);
            EXPECT_FALSE(xml.GetRootNode("ROOT"));
        }
        EXPECT_EQ(badfiles::Bytes(path), bad.bytes);
        EXPECT_TRUE(win32ui::MessageBoxLog().empty()) << "a document that does not load is the caller's to tell";
        win32ui::ClearMessageBoxLog();
    }
}
} // namespace
