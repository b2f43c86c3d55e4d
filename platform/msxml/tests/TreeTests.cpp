// Changing the tree, and what node references see of it: nodes outlive the
// references to their document and the content a load replaced, lists of
// children are live, selections are fixed.
#include <gtest/gtest.h>

#include <cstdio>
#include <functional>

#include "Helpers.h"

using namespace MSXML2;
using msxml_test::Narrow;
using msxml_test::NewDocument;

namespace
{

// A function that returns a value cannot use gtest's fatal ASSERT macros, so a failed parse is
// only recorded, with its markup, and the caller still gets the document.
IXMLDOMDocument2Ptr Loaded(const char* text)
{
    IXMLDOMDocument2Ptr doc = NewDocument();
    EXPECT_EQ(doc->loadXML(text), VARIANT_TRUE) << text;
    return doc;
}

// Takes any node, a document included, since the smart pointer converts by interface query. A
// document's text ends in a line break and an element's does not, so expectations on a whole
// document carry a final \n.
std::string Xml(IXMLDOMNodePtr node)
{
    return Narrow(node->Getxml());
}

// Turns the exception that the wrapper methods throw for a failed HRESULT back into that HRESULT.
// S_OK means the call threw nothing; an exception of another type passes through and fails the
// test.
HRESULT ErrorOf(const std::function<void()>& call)
{
    try
    {
        call();
    }
    catch (const _com_error& e)
    {
        return e.Error();
    }
    return S_OK;
}

} // namespace

TEST(Tree, NodesKeepTheirDocumentAlive)
{
    // Declared outside the block so that it outlives doc, whose reference ends at the closing
    // brace before the node is read.
    IXMLDOMNodePtr field;
    {
        IXMLDOMDocument2Ptr doc = Loaded("<ROOT><FIELD>v</FIELD></ROOT>");
        field = doc->selectSingleNode("//FIELD");
    }
    EXPECT_EQ(Narrow(field->Gettext()), "v");
    IXMLDOMNodePtr root = field->GetparentNode();
    EXPECT_EQ(Narrow(root->GetnodeName()), "ROOT");
    // No variable holds the document here, so the walk up from the field proves that one node
    // keeps everything above it reachable.
    EXPECT_EQ(root->GetparentNode()->GetnodeType(), NODE_DOCUMENT);
}

TEST(Tree, NodesOfReplacedContentStayUsable)
{
    IXMLDOMDocument2Ptr doc = Loaded("<A><B>old</B></A>");
    IXMLDOMNodePtr b = doc->selectSingleNode("/A/B");
    // The list belongs to the old A, not to whatever element is the document's root later.
    IXMLDOMNodeListPtr children = doc->GetdocumentElement()->GetchildNodes();
    ASSERT_EQ(doc->loadXML("<C/>"), VARIANT_TRUE);
    EXPECT_EQ(Narrow(b->Gettext()), "old");
    EXPECT_EQ(Narrow(b->GetparentNode()->GetnodeName()), "A");
    // Still 1 after the load: the list goes on showing the old A, which keeps its B.
    EXPECT_EQ(children->Getlength(), 1);
    EXPECT_FALSE(doc->selectSingleNode("//B"));
    // A node of the old content can be placed in the new one.
    doc->GetdocumentElement()->appendChild(b);
    EXPECT_EQ(Xml(doc), "<C><B>old</B></C>\n");
    // Appending b moved it rather than copied it, so the old A lost its only child and its live
    // list falls from 1 to 0.
    EXPECT_EQ(children->Getlength(), 0);
}

TEST(Tree, ChildListsAreLiveAndSelectionsFixed)
{
    IXMLDOMDocument2Ptr doc = Loaded("<A><B/><B/></A>");
    IXMLDOMNodePtr a = doc->GetdocumentElement();
    IXMLDOMNodeListPtr children = a->GetchildNodes();
    IXMLDOMNodeListPtr selected = a->selectNodes("B");
    // The live list grows from two entries to three, while the selection made before the append
    // keeps its two.
    a->appendChild(doc->createElement("C"));
    EXPECT_EQ(children->Getlength(), 3);
    EXPECT_EQ(selected->Getlength(), 2);
    EXPECT_EQ(Narrow(children->Getitem(2)->GetnodeName()), "C");
    // An index outside 0 to 2 answers a null pointer, on either side, and throws nothing.
    EXPECT_FALSE(children->Getitem(3));
    EXPECT_FALSE(children->Getitem(-1));

    // Takes out the first B. The live list is then B, C, but the selection still holds the removed
    // node, now without a parent.
    a->removeChild(children->Getitem(0));
    EXPECT_EQ(children->Getlength(), 2);
    EXPECT_EQ(selected->Getlength(), 2);
    EXPECT_FALSE(selected->Getitem(0)->GetparentNode());

    std::vector<std::string> names;
    // nextNode moves a position kept in the list itself, and the null after the last node ends the
    // loop. The reads by index above did not move that position, so the walk starts at the first
    // remaining child.
    while (IXMLDOMNodePtr node = children->nextNode())
        names.push_back(Narrow(node->GetnodeName()));
    EXPECT_EQ(names, (std::vector<std::string>{"B", "C"}));
    // The loop left the position at the end; without the reset the next call would answer null.
    children->reset();
    EXPECT_EQ(Narrow(children->nextNode()->GetnodeName()), "B");
}

TEST(Tree, InsertReplaceRemoveAndClone)
{
    IXMLDOMDocument2Ptr doc = Loaded("<A><B/><C/></A>");
    IXMLDOMNodePtr a = doc->GetdocumentElement();
    IXMLDOMNodePtr b = a->GetfirstChild();
    IXMLDOMNodePtr c = a->GetlastChild();
    // Compares identity, not content: walking to a sibling must lead to the same node that is
    // already held.
    EXPECT_EQ(b->GetnextSibling(), c.GetInterfacePtr());
    EXPECT_EQ(c->GetpreviousSibling(), b.GetInterfacePtr());
    EXPECT_FALSE(c->GetnextSibling());

    // The reference node travels as a VARIANT, and the cast to IUnknown* picks the _variant_t
    // constructor for an interface pointer.
    a->insertBefore(doc->createElement("X"), _variant_t(static_cast<IUnknown*>(c.GetInterfacePtr())));
    EXPECT_EQ(Xml(a), "<A><B/><X/><C/></A>");
    // c is already a child of a, so inserting it moves it: B, X, C becomes C, B, X with no second
    // C.
    a->insertBefore(c, _variant_t(static_cast<IUnknown*>(b.GetInterfacePtr())));
    EXPECT_EQ(Xml(a), "<A><C/><B/><X/></A>");

    // The result is the node taken out, not the new one, so old and b name the same element from
    // here on.
    IXMLDOMNodePtr old = a->replaceChild(doc->createElement("Y"), b);
    EXPECT_EQ(old, b.GetInterfacePtr());
    EXPECT_EQ(Xml(a), "<A><C/><Y/><X/></A>");

    // Another interface of the same node: the attribute and text set through element show up in
    // the copies made from old.
    IXMLDOMElementPtr element = old;
    element->setAttribute("k", 5L);
    element->Puttext("t");
    // A shallow copy keeps the attributes but drops the children, here the text "t"; a deep one
    // keeps both. Neither has a parent until it is placed.
    IXMLDOMNodePtr shallow = old->cloneNode(VARIANT_FALSE);
    IXMLDOMNodePtr deep = old->cloneNode(VARIANT_TRUE);
    EXPECT_EQ(Xml(shallow), "<B k=\"5\"/>");
    EXPECT_EQ(Xml(deep), "<B k=\"5\">t</B>");
    EXPECT_FALSE(deep->GetparentNode());
    a->appendChild(deep);
    EXPECT_EQ(Xml(a), "<A><C/><Y/><X/><B k=\"5\">t</B></A>");

    // The copied document has a tree of its own, so the B removed from the first one afterwards
    // must still be in the copy.
    IXMLDOMDocument2Ptr copy = doc->cloneNode(VARIANT_TRUE);
    ASSERT_TRUE(copy);
    a->removeChild(deep);
    EXPECT_EQ(Xml(copy->GetdocumentElement()), "<A><C/><Y/><X/><B k=\"5\">t</B></A>");
}

TEST(Tree, TheTreeRefusesWhatXmlCannotHold)
{
    IXMLDOMDocument2Ptr doc = Loaded("<A><B/></A>");
    IXMLDOMNodePtr a = doc->GetdocumentElement();
    IXMLDOMNodePtr b = a->GetfirstChild();
    IXMLDOMDocument2Ptr other = Loaded("<Z/>");

    // A document holds one top-level element, and A already takes that place.
    EXPECT_EQ(ErrorOf([&] { doc->appendChild(doc->createElement("Second")); }), E_FAIL);
    // a is the parent of b, so this would close a cycle, as would appending a to itself in the
    // next check.
    EXPECT_EQ(ErrorOf([&] { b->appendChild(a); }), E_FAIL);
    EXPECT_EQ(ErrorOf([&] { a->appendChild(a); }), E_FAIL);
    EXPECT_EQ(ErrorOf([&] { a->appendChild(other->GetdocumentElement()); }), E_INVALIDARG);
    EXPECT_EQ(ErrorOf([&] { a->appendChild(nullptr); }), E_INVALIDARG);
    // removeChild accepts direct children only; b is a child of A, not of the document.
    EXPECT_EQ(ErrorOf([&] { doc->removeChild(b); }), E_INVALIDARG);
    EXPECT_EQ(ErrorOf([&] { a->appendChild(doc->createAttribute("x")); }), E_FAIL);
    // B is empty, so GetfirstChild gives a null pointer, and it is the smart pointer's own arrow
    // operator that throws E_POINTER.
    EXPECT_EQ(ErrorOf([&] { b->GetfirstChild()->GetnodeName(); }), E_POINTER);
    // The refused calls must leave the tree as it was, with no half-done move.
    EXPECT_EQ(Xml(doc), "<A><B/></A>\n");

    // Replacing the document element is allowed, as is a comment beside it.
    doc->replaceChild(doc->createElement("N"), a);
    doc->appendChild(doc->createNode(_variant_t("comment"), "", ""));
    EXPECT_EQ(Xml(doc), "<N/>\n<!---->\n");
}

TEST(Tree, ElementsByInterfaceQueryAndTheirAttributes)
{
    IXMLDOMDocument2Ptr doc = Loaded("<A one=\"1\" two=\"2\">text<B/></A>");
    IXMLDOMNodePtr text = doc->GetdocumentElement()->GetfirstChild();
    // Assigning between interface pointers queries for the interface. A text node has no element
    // interface, which leaves the pointer null instead of throwing.
    IXMLDOMElementPtr notElement = text;
    EXPECT_FALSE(notElement);
    EXPECT_EQ(text->GetnodeType(), NODE_TEXT);
    EXPECT_EQ(Narrow(text->GetnodeName()), "#text");
    EXPECT_FALSE(text->Getattributes());

    IXMLDOMElementPtr a = doc->GetdocumentElement();
    IXMLDOMAttributePtr one = a->getAttributeNode("one");
    ASSERT_TRUE(one);
    EXPECT_EQ(Narrow(one->Getname()), "one");
    EXPECT_EQ(Narrow(one->Getxml()), "one=\"1\"");
    // An attribute is no child of its element, so it reports no parent even while it is attached.
    EXPECT_FALSE(one->GetparentNode());
    IXMLDOMNamedNodeMapPtr attributes = a->Getattributes();
    EXPECT_EQ(attributes->Getlength(), 2);
    EXPECT_EQ(Narrow(attributes->getNamedItem("two")->Gettext()), "2");
    EXPECT_FALSE(attributes->getNamedItem("three"));

    // The held attribute node follows the change. Its value reads back as plain text, and the
    // markup characters are escaped only when the element is written out as XML.
    a->setAttribute("one", "uno & <1>");
    EXPECT_EQ(Narrow(static_cast<_bstr_t>(one->Getvalue())), "uno & <1>");
    EXPECT_EQ(a->removeAttribute("two"), S_OK);
    // Removing a missing attribute is no error: S_FALSE is a success code, so the wrapper returns
    // it and does not throw.
    EXPECT_EQ(a->removeAttribute("two"), S_FALSE);
    EXPECT_EQ(attributes->Getlength(), 1);
    EXPECT_EQ(Xml(a), "<A one=\"uno &amp; &lt;1&gt;\">text<B/></A>");

    // An attribute made on its own is placed with setAttributeNode; the one
    // of that name it replaces is handed back, still readable.
    IXMLDOMAttributePtr made = doc->createAttribute("one");
    made->Putvalue(7L);
    IXMLDOMAttributePtr replaced = a->setAttributeNode(made);
    EXPECT_EQ(replaced, one.GetInterfacePtr());
    EXPECT_EQ(Narrow(one->Gettext()), "uno & <1>");
    EXPECT_EQ(Xml(a), "<A one=\"7\">text<B/></A>");
    // made already sits on a, and an attribute can belong to one element at a time.
    EXPECT_EQ(ErrorOf([&] { doc->createElement("Z")->setAttributeNode(made); }), E_FAIL);

    // The search covers descendants, not the element it starts from, and "*" matches elements
    // only, so the text is skipped and B alone is counted.
    IXMLDOMNodeListPtr all = doc->GetdocumentElement()->getElementsByTagName("*");
    EXPECT_EQ(all->Getlength(), 1);
}

TEST(Tree, SelectionFindsNothingOrRefusesBadExpressions)
{
    IXMLDOMDocument2Ptr doc = Loaded("<A><B>1</B><B>2</B></A>");
    // Starts as a non-null value that must never be dereferenced, so the check below proves that
    // the call itself writes null when nothing matches.
    IXMLDOMNode* found = reinterpret_cast<IXMLDOMNode*>(1);
    EXPECT_EQ(doc->raw_selectSingleNode(_bstr_t("//C"), &found), S_FALSE);
    EXPECT_EQ(found, nullptr);
    EXPECT_FALSE(doc->selectSingleNode("//C"));
    EXPECT_EQ(doc->selectNodes("//C")->Getlength(), 0);
    // XPath positions count from 1, so [2] is the second B, unlike the zero-based Getitem.
    EXPECT_EQ(Narrow(doc->selectSingleNode("/A/B[2]")->Gettext()), "2");
    EXPECT_EQ(Narrow(doc->GetdocumentElement()->selectSingleNode("B[. = '1']")->Gettext()), "1");
    EXPECT_EQ(doc->selectSingleNode("/")->GetnodeType(), NODE_DOCUMENT);

    // The text the client composes of a component error.
    try
    {
        doc->selectNodes("//[");
    }
    catch (_com_error& e)
    {
        char text[500];
        // The step through DWORD keeps the code at 32 bits: where long has 64 bits, the negative
        // E_FAIL would otherwise print as FFFFFFFF80004005 and not as 80004005.
        std::snprintf(text, sizeof text, "_com_error:\nError: %08lX\nErrorMessage: %s\nDescription: %s\nSource: %s\n",
                      static_cast<unsigned long>(static_cast<DWORD>(e.Error())), e.ErrorMessage(),
                      (char*)e.Description(), (char*)e.Source());
        EXPECT_STREQ(text, "_com_error:\nError: 80004005\nErrorMessage: Unspecified error\n"
                           "Description: The XPath expression is not valid: Invalid expression.\nSource: msxml6.dll\n");
    }

    // The expressions fail for different reasons: "//[" is bad syntax, "count(//B)" is valid but
    // yields a number instead of nodes, and foo is an unknown function.
    for (const char* bad : {"//[", "count(//B)", "foo(1)", ""})
    {
        try
        {
            doc->selectNodes(bad);
            ADD_FAILURE() << bad;
        }
        catch (const _com_error& e)
        {
            EXPECT_EQ(e.Error(), E_FAIL) << bad;
            EXPECT_NE(Narrow(e.Description()), "") << bad;
        }
    }
}

TEST(Tree, NodesInsideATakenOutSubtreeStayValid)
{
    IXMLDOMDocument2Ptr doc = Loaded("<A><B><C>t</C><D/></B></A>");
    IXMLDOMNodePtr c = doc->selectSingleNode("//C");
    IXMLDOMNodePtr text = c->GetfirstChild();
    doc->GetdocumentElement()->removeChild(doc->selectSingleNode("//B"));
    // Only C and its text are held, yet the removed B and the sibling D must stay reachable
    // through them.
    EXPECT_EQ(Narrow(c->GetparentNode()->GetnodeName()), "B");
    EXPECT_EQ(Narrow(c->GetnextSibling()->GetnodeName()), "D");

    // Setting an element's text takes its old children out; one still held
    // keeps its text.
    c->Puttext("new");
    EXPECT_EQ(Narrow(text->Gettext()), "t");
    EXPECT_FALSE(text->GetparentNode());
    EXPECT_EQ(Xml(c), "<C>new</C>");

    // Moving the held node back into the tree lets the rest of its old
    // subtree go.
    doc->GetdocumentElement()->appendChild(c);
    EXPECT_EQ(Xml(doc), "<A><C>new</C></A>\n");
    // c is back in the tree and keeps A alive without doc; the text node, which has no parent,
    // must stay readable on its own.
    doc = nullptr;
    EXPECT_EQ(Narrow(c->GetparentNode()->GetnodeName()), "A");
    EXPECT_EQ(Narrow(text->Gettext()), "t");
}

TEST(Tree, NamespacesSurviveMovesAndReloads)
{
    IXMLDOMDocument2Ptr doc = Loaded("<r xmlns:p=\"urn:x\"><p:a xml:lang=\"ru\" p:k=\"v\"><p:b/></p:a></r>");
    IXMLDOMElementPtr a = doc->GetdocumentElement()->GetfirstChild();
    IXMLDOMNodePtr lang = a->getAttributeNode("xml:lang");
    IXMLDOMNodePtr k = a->getAttributeNode("p:k");
    EXPECT_EQ(Narrow(a->GetnodeName()), "p:a");
    // The prefix p is declared on r, so taking a out and then replacing r's document leaves a
    // without the element that declared it.
    a->GetparentNode()->removeChild(a);
    ASSERT_EQ(doc->loadXML("<other/>"), VARIANT_TRUE);
    a->removeAttribute("p:k");
    doc = nullptr;
    EXPECT_EQ(Narrow(lang->GetnodeName()), "xml:lang");
    EXPECT_EQ(Narrow(k->GetnodeName()), "p:k");
    // The declaration is now written on a itself. p:b inherits it from there, and the xml prefix
    // needs none because XML predefines it.
    EXPECT_EQ(Xml(a), "<p:a xmlns:p=\"urn:x\" xml:lang=\"ru\"><p:b/></p:a>");
    IXMLDOMDocument2Ptr fresh = NewDocument();
    // The type is given as a number here, where another test gives it by name. The namespace
    // passed in is enough for the declaration to appear in the output.
    IXMLDOMNodePtr made = fresh->createNode(_variant_t(static_cast<long>(NODE_ELEMENT)), "q:e", "urn:q");
    fresh->appendChild(made);
    EXPECT_EQ(Xml(fresh), "<q:e xmlns:q=\"urn:q\"/>\n");
}
