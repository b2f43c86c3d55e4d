// The XML documents: the ROOT/GROUP/FIELD layout built, found and read
// back, code page 1251 text through a file, the quiet free functions, the
// two error boxes (the document component made to refuse creation) and the
// fixed answers of the node and list holders.
#include "velcore/xml/Xml.h"

#include "HelpersTestText.h"

#include "windows.h"

#include "win32ui/Presenter.h"
#include "win32ui/testing/TestKit.h"

#include <dlfcn.h>

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

using MSXML2::IXMLDOMNodeListPtr;
using MSXML2::IXMLDOMNodePtr;
using win32ui::testing::ExpectMessageBox;

namespace
{
// One flag for the whole process, read by the CoCreateInstance below. SetUp and TearDown both
// clear it, so a test that sets it cannot make document creation fail in the next one.
bool g_refuseDocuments = false;
} // namespace

// Stands in front of the document surface's creation, so a test can make
// the component refuse as a machine without it does; otherwise it passes
// the call on.
HRESULT CoCreateInstance(REFCLSID clsid, IUnknown* outer, DWORD context, REFIID riid, void** object)
{
    if (g_refuseDocuments)
    {
        // A refused creation also nulls the out pointer, as COM requires, so the caller is not
        // left with a stale value.
        if (object != nullptr)
            *object = nullptr;
        return REGDB_E_CLASSNOTREG;
    }
    using Create = HRESULT (*)(REFCLSID, IUnknown*, DWORD, REFIID, void**);
    // RTLD_NEXT finds the next definition in load order after this one; calling CoCreateInstance
    // by name here would only recurse. The string is the mangled C++ name, so it must match the
    // parameter types exactly: if the signature changes, the lookup yields null. Being static, the
    // lookup runs once.
    static const auto real =
        reinterpret_cast<Create>(dlsym(RTLD_NEXT, "_Z16CoCreateInstanceRK5_GUIDP8IUnknownjS1_PPv"));
    // A failed lookup becomes an error code instead of a call through a null pointer.
    if (real == nullptr)
        return E_UNEXPECTED;
    return real(clsid, outer, context, riid, object);
}

namespace
{
class Xml : public win32ui::testing::ModelTest
{
protected:
    void SetUp() override
    {
        ModelTest::SetUp();
        g_refuseDocuments = false;
        // The boxes are compared in the words of the English table.
        SetThreadLocale(MAKELCID(1033, SORT_DEFAULT));
    }
    void TearDown() override
    {
        g_refuseDocuments = false;
        ModelTest::TearDown();
    }

    static std::string File(const char* name) { return win32ui::testing::TestFolder() + "/" + name; }

    // Lists the names of the direct children in document order. Comments and text nodes are
    // siblings too, so an exact comparison also proves that nothing extra was inserted.
    static std::vector<std::string> ChildNames(const IXMLDOMNodePtr& node)
    {
        std::vector<std::string> names;
        for (IXMLDOMNodePtr child = node->GetfirstChild(); child; child = child->GetnextSibling())
            names.emplace_back(static_cast<const char*>(child->GetnodeName()));
        return names;
    }

    static std::string TextOf(const IXMLDOMNodePtr& node, const char* path)
    {
        IXMLDOMNodePtr found = node->selectSingleNode(path);
        return found ? std::string(static_cast<const char*>(found->Gettext())) : std::string("<none>");
    }

    static std::size_t Boxes() { return win32ui::MessageBoxLog().size(); }

    // A document of groups First and second, with a comment between them
    // and fields under the second.
    static void BuildGroups(CXml& xml)
    {
        // ASSERT_EQ returns from this helper only, not from the calling test, so after a failed
        // load the test goes on with whatever the document holds.
        ASSERT_EQ(xml.LoadXML("<ROOT><GROUP><GROUP_NAME>First</GROUP_NAME></GROUP><!--note--><OTHER/>"
                              "<GROUP><GROUP_NAME>second</GROUP_NAME><FIELD><FIELD_NAME>Price</FIELD_NAME>"
                              "<VALUE>10</VALUE></FIELD><FIELD><FIELD_NAME>Qty</FIELD_NAME></FIELD></GROUP></ROOT>"),
                  1);
    }
};

TEST_F(Xml, CreateDocThenAppendChildSavesARootHoldingOneGroup)
{
    const std::string path = File("doc.xml");
    {
        // The scope destroys the writing document before the file is read, so what the second CXml
        // finds can only come from the file.
        CXml xml;
        ASSERT_EQ(xml.m_ready, 1);
        EXPECT_EQ(xml.CreateDoc("ROOT"), 1);
        IXMLDOMNodePtr group = xml.AppendChild("GROUP");
        ASSERT_TRUE(group);
        EXPECT_EQ(std::string(group->GetnodeName()), "GROUP");
        EXPECT_EQ(xml.Save(path.c_str()), 1);
    }
    CXml loaded;
    ASSERT_EQ(loaded.Load(path.c_str()), 1);
    IXMLDOMNodePtr root = loaded.GetRootNode("ROOT");
    ASSERT_TRUE(root);
    EXPECT_EQ(ChildNames(root), std::vector<std::string>{"GROUP"});
    IXMLDOMNodeListPtr children = loaded.GetRootList("ROOT");
    ASSERT_TRUE(children);
    EXPECT_EQ(children->Getlength(), 1);
    EXPECT_EQ(Boxes(), 0u);
}

TEST_F(Xml, AppendFieldGivesFieldNameThenValue)
{
    struct Case
    {
        const char* name;
        const char* value;
    } cases[] = {{"n", "v"}, {"empty", ""}};
    // Each case gets a fresh document; otherwise the second pass would find two FIELD children
    // under ROOT and the last check would fail.
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        CXml xml;
        ASSERT_EQ(xml.CreateDoc("ROOT"), 1);
        IXMLDOMNodePtr root = xml.GetRootNode("ROOT");
        IXMLDOMNodePtr field = xml.AppendField(root, c.name, c.value);
        ASSERT_TRUE(field);
        EXPECT_EQ(std::string(field->GetnodeName()), "FIELD");
        EXPECT_EQ(ChildNames(field), (std::vector<std::string>{"FIELD_NAME", "VALUE"}));
        EXPECT_EQ(TextOf(field, "FIELD_NAME"), c.name);
        EXPECT_EQ(TextOf(field, "VALUE"), c.value);
        EXPECT_EQ(ChildNames(root), std::vector<std::string>{"FIELD"});
    }
}

TEST_F(Xml, GetGroupMatchesInAnyLetterCaseAndWalksPastOtherSiblings)
{
    CXml xml;
    BuildGroups(xml);
    // To reach this group the search has to pass the group First, the comment and OTHER, then
    // match "SECOND" against the stored "second".
    IXMLDOMNodePtr second = xml.GetGroup("SECOND");
    ASSERT_TRUE(second);
    EXPECT_EQ(TextOf(second, "GROUP_NAME"), "second");
    EXPECT_EQ(TextOf(xml.GetGroup("first"), "GROUP_NAME"), "First");
    EXPECT_FALSE(xml.GetGroup("third"));

    // Letter case of the Cyrillic letters counts as well.
    ASSERT_EQ(xml.LoadXML(To1251("<ROOT><GROUP><GROUP_NAME>Отчёт</GROUP_NAME></GROUP></ROOT>").c_str()), 1);
    // Both sides are code page 1251 bytes, so a comparison that folds only A to Z would miss this
    // group.
    EXPECT_TRUE(xml.GetGroup(To1251("ОТЧЁТ").c_str()));

    // Without ROOT there is nothing to find, and nothing to tell.
    ASSERT_EQ(xml.LoadXML("<OTHER><GROUP><GROUP_NAME>x</GROUP_NAME></GROUP></OTHER>"), 1);
    EXPECT_FALSE(xml.GetGroup("x"));
    EXPECT_EQ(Boxes(), 0u);
}

TEST_F(Xml, FindChildXmlFieldFindsByNameAndIsQuietWhenThereIsNone)
{
    CXml xml;
    BuildGroups(xml);
    IXMLDOMNodePtr second = xml.GetGroup("second");
    IXMLDOMNodePtr price = FindChildXmlField(second, "PRICE");
    ASSERT_TRUE(price);
    EXPECT_EQ(TextOf(price, "VALUE"), "10");
    EXPECT_FALSE(FindChildXmlField(second, "Volume"));
    // First holds only a GROUP_NAME, so there is no FIELD to look at.
    EXPECT_FALSE(FindChildXmlField(xml.GetGroup("First"), "Price")) << "a parent without fields";
    EXPECT_FALSE(FindChildXmlField(IXMLDOMNodePtr(), "Price")) << "an empty parent";
    EXPECT_EQ(Boxes(), 0u);
}

TEST_F(Xml, SetXmlFieldValueAddsAMissingValueAndReplacesAPresentOne)
{
    CXml xml;
    BuildGroups(xml);
    IXMLDOMNodePtr second = xml.GetGroup("second");
    IXMLDOMNodePtr qty = FindChildXmlField(second, "Qty");
    ASSERT_TRUE(qty);
    EXPECT_EQ(std::string(GetXmlFieldValue(&xml, qty)), "") << "no VALUE yet";
    EXPECT_EQ(SetXmlFieldValue(&xml, qty, "7"), 1);
    // The new VALUE lands after FIELD_NAME, the same order AppendField produces.
    EXPECT_EQ(ChildNames(qty), (std::vector<std::string>{"FIELD_NAME", "VALUE"}));
    EXPECT_EQ(std::string(GetXmlFieldValue(&xml, qty)), "7");

    IXMLDOMNodePtr price = FindChildXmlField(second, "Price");
    EXPECT_EQ(SetXmlFieldValue(&xml, price, "11"), 1);
    // Reading works with a null document pointer here; the field node alone is enough to find the
    // value.
    EXPECT_EQ(std::string(GetXmlFieldValue(nullptr, price)), "11");
    EXPECT_EQ(ChildNames(price), (std::vector<std::string>{"FIELD_NAME", "VALUE"})) << "no second VALUE";

    // A component error in the function itself answers 0 without a word.
    EXPECT_EQ(SetXmlFieldValue(&xml, IXMLDOMNodePtr(), "1"), 0);
    EXPECT_EQ(std::string(GetXmlFieldValue(&xml, IXMLDOMNodePtr())), "");
    EXPECT_EQ(Boxes(), 0u);
}

TEST_F(Xml, CodePage1251TextSurvivesSaveAndLoad)
{
    const std::string path = File("cyrillic.xml");
    // In code page 1251 the letter Ё lies outside the unbroken run from А to я, so it catches a
    // conversion that handles only that run.
    const std::string hedgehog = To1251("Ёж");
    {
        CXml xml;
        ASSERT_EQ(xml.CreateDoc("ROOT"), 1);
        ASSERT_TRUE(xml.AppendField(xml.GetRootNode("ROOT"), "name", hedgehog.c_str()));
        ASSERT_EQ(xml.Save(path.c_str()), 1);
    }
    CXml xml;
    ASSERT_EQ(xml.Load(path.c_str()), 1);
    // The field was appended directly under ROOT, so ROOT takes the place of a group as the parent
    // to search.
    IXMLDOMNodePtr field = FindChildXmlField(xml.GetRootNode("ROOT"), "name");
    ASSERT_TRUE(field);
    EXPECT_EQ(std::string(GetXmlFieldValue(&xml, field)), hedgehog);
}

TEST_F(Xml, GetAttributeReadsElementsOnly)
{
    CXml xml;
    ASSERT_EQ(xml.LoadXML("<ROOT kind=\"daily\" empty=\"\">text</ROOT>"), 1);
    IXMLDOMNodePtr root = xml.GetRootNode("ROOT");
    EXPECT_EQ(std::string(GetAttribute(root, "kind")), "daily");
    EXPECT_EQ(std::string(GetAttribute(root, "empty")), "");
    EXPECT_EQ(std::string(GetAttribute(root, "absent")), "");
    // The first child of ROOT is the text node "text", which has no attributes; the answer is an
    // empty string, not an error.
    EXPECT_EQ(std::string(GetAttribute(root->GetfirstChild(), "kind")), "") << "a text node";
    EXPECT_EQ(std::string(GetAttribute(IXMLDOMNodePtr(), "kind")), "");
    EXPECT_EQ(Boxes(), 0u);
}

TEST_F(Xml, RejectedContentAnswersZeroQuietly)
{
    CXml xml;
    EXPECT_EQ(xml.Load(File("missing.xml").c_str()), 0);
    EXPECT_EQ(xml.LoadXML("<ROOT><unclosed></ROOT>"), 0);
    // After the rejected text there is no ROOT to find, and asking for it is quiet as well.
    EXPECT_FALSE(xml.GetRootNode("ROOT"));
    EXPECT_EQ(Boxes(), 0u);
}

TEST_F(Xml, ComponentErrorsOfMembersShowTheXmlErrorBox)
{
    CXml xml;
    ASSERT_EQ(xml.CreateDoc("ROOT"), 1);
    // Each expectation is set just before the call that raises its box, because the box is
    // answered inside that call.
    ExpectMessageBox(IDOK, "Error", "XML error. Reason: ");
    // An XML document can have only one document element, and ROOT already holds that place.
    EXPECT_EQ(xml.CreateDoc("SECOND"), 0) << "a second document element";
    ExpectMessageBox(IDOK, "Error", "XML error. Reason: ");
    EXPECT_FALSE(xml.CreateNode("no spaces allowed"));
    ExpectMessageBox(IDOK, "Error", "XML error. Reason: Invalid pointer");
    // GetRootNode answers a missing root with a quiet null, but this member goes on to ask that
    // null for its children, which gives the "Invalid pointer" reason.
    EXPECT_FALSE(xml.GetRootList("MISSING")) << "the children of nothing";
    ExpectMessageBox(IDOK, "Error", "XML error. Reason: ");
    EXPECT_EQ(xml.Save(File("no/such/folder/doc.xml").c_str()), 0);
    ASSERT_EQ(Boxes(), 4u);
    EXPECT_EQ(win32ui::MessageBoxLog()[0].owner, nullptr);
    // The mask keeps only the icon bits, so the choice of buttons does not affect the check.
    EXPECT_EQ(win32ui::MessageBoxLog()[0].type & MB_ICONMASK, static_cast<UINT>(MB_ICONERROR));
}

TEST_F(Xml, WithoutTheComponentOneBoxThenQuietZerosAndErrorBoxes)
{
    // The flag has to be set before the CXml is constructed, since the constructor is what creates
    // the document and shows the box.
    g_refuseDocuments = true;
    ExpectMessageBox(IDOK, "Error", "Error of xml while initialization of msxml2.dll!");
    CXml xml;
    ASSERT_EQ(Boxes(), 1u);
    EXPECT_EQ(win32ui::MessageBoxLog()[0].text, "Error of xml while initialization of msxml2.dll!");
    EXPECT_EQ(win32ui::MessageBoxLog()[0].caption, "Error");
    EXPECT_EQ(xml.m_ready, 0);
    EXPECT_FALSE(xml.m_document);

    EXPECT_EQ(xml.Load(File("any.xml").c_str()), 0);
    EXPECT_EQ(xml.LoadXML("<ROOT/>"), 0);
    EXPECT_EQ(xml.Save(File("any.xml").c_str()), 0);
    EXPECT_FALSE(xml.GetRootNode("ROOT"));
    EXPECT_FALSE(xml.GetRootList("ROOT"));
    EXPECT_FALSE(xml.GetGroup("x"));
    // The count is still the one box from the constructor; the six calls above added none.
    EXPECT_EQ(Boxes(), 1u) << "the document-less members say nothing";

    ExpectMessageBox(IDOK, "Error", "XML error. Reason: Invalid pointer");
    // CreateNode differs from the members above: without a document it reports the null pointer in
    // a box.
    EXPECT_FALSE(xml.CreateNode("ROOT"));
    EXPECT_EQ(Boxes(), 2u);

    CXmlList list;
    EXPECT_EQ(list.Length(), 0);
}

TEST_F(Xml, CopiesShareTheDocument)
{
    CXml first;
    // The copy is taken while the document is still empty. ROOT is then created through the copy
    // and found through the first, which shows that both hold one document and not two equal ones.
    CXml copy(first);
    ASSERT_EQ(copy.CreateDoc("ROOT"), 1);
    EXPECT_TRUE(first.GetRootNode("ROOT"));
    CXml assigned;
    assigned = first;
    EXPECT_EQ(assigned.m_document.GetInterfacePtr(), first.m_document.GetInterfacePtr());
    EXPECT_EQ(assigned.m_ready, 1);
}

// The count of references held on the object, read by one AddRef and
// Release.
ULONG References(IUnknown* object)
{
    // Release returns the count left after it, which is the count before the AddRef: 3 goes to 4
    // and comes back as 3.
    object->AddRef();
    return object->Release();
}

TEST_F(Xml, NodeAndListHoldersKeepTheirFixedAnswers)
{
    CXml xml;
    BuildGroups(xml);
    IXMLDOMNodePtr root = xml.GetRootNode("ROOT");
    // The starting count depends on who else holds the node, so the later checks are relative: one
    // more for the holder, two more while its copy lives.
    const ULONG before = References(root);
    {
        CXmlNode node;
        node.m_node = root;
        EXPECT_EQ(References(root), before + 1);
        {
            CXmlNode copy(node);
            EXPECT_EQ(References(root), before + 2);
        }
        IXMLDOMNodePtr pointer = node.GetPointer();
        EXPECT_EQ(pointer.GetInterfacePtr(), root.GetInterfacePtr());
        // Drops this extra reference now, so that the count at the end of the scope shows only the
        // holder's own.
        pointer = nullptr;

        // The buffer starts with known text, so the check below can tell that the getters answer 1
        // without writing to it.
        char buffer[16] = "untouched";
        EXPECT_EQ(node.GetName(buffer, sizeof buffer), 1);
        EXPECT_EQ(node.GetText(buffer, sizeof buffer), 1);
        EXPECT_EQ(node.GetAttribute(buffer, buffer, sizeof buffer), 1);
        EXPECT_EQ(node.SetText("new"), 1);
        EXPECT_EQ(node.GetChildByTagName(buffer, root), 1);
        EXPECT_EQ(node.GetChildsByTagName(buffer, root->GetchildNodes()), 1);
        CXmlList children;
        CXmlNode sibling;
        EXPECT_EQ(node.GetChilds(&children), 0);
        EXPECT_EQ(node.GetSibling(&sibling), 0);
        EXPECT_STREQ(buffer, "untouched");
        EXPECT_EQ(TextOf(xml.GetGroup("First"), "GROUP_NAME"), "First") << "SetText changed nothing";
        EXPECT_EQ(References(root), before + 1);
    }
    EXPECT_EQ(References(root), before) << "the holder let go of its one reference";

    CXmlList list;
    list.m_list = root->GetchildNodes();
    IXMLDOMNodePtr item;
    // The & operator of a COM smart pointer releases what it holds and yields the address of the
    // raw pointer inside. std::addressof gives the address of the smart pointer itself.
    EXPECT_EQ(list.GetItem(0, std::addressof(item)), 1);
    EXPECT_EQ(list.GetFirstItem(std::addressof(item)), 1);
    EXPECT_EQ(list.GetNextItem(std::addressof(item)), 1);
    EXPECT_FALSE(item);
    // The held list has four nodes, two groups, a comment and OTHER, yet Length still answers 0.
    EXPECT_EQ(list.Length(), 0);
    // This conversion has a side effect: it releases the held list and hands out the address of
    // the emptied slot, so a list still needed must be kept elsewhere first.
    MSXML2::IXMLDOMNodeList** slot = list;
    EXPECT_EQ(*slot, nullptr) << "the held list is released for the callee";
    EXPECT_FALSE(list.m_list);

    IXMLDOMNodeListPtr untouched = root->GetchildNodes();
    IXMLDOMNodeListPtr kept = untouched;
    // The parameter is a non-const char*, hence the cast. The call answers 1 and leaves the
    // caller's list pointer as it was.
    EXPECT_EQ(xml.GetElementsByTagName(std::addressof(kept), const_cast<char*>("GROUP")), 1);
    EXPECT_EQ(kept.GetInterfacePtr(), untouched.GetInterfacePtr());
}
} // namespace
