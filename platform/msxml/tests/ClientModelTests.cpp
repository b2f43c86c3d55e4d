// The document surface driven the way the client's XML document class
// drives it: a ROOT element holding GROUP elements (named by a GROUP_NAME
// child) and FIELD elements (a FIELD_NAME and a VALUE child), built with
// createNode/appendChild, searched with selectNodes and nextSibling, read
// with text and attributes.
#include <gtest/gtest.h>
#include <strings.h>

#include "Helpers.h"

using namespace MSXML2;
using msxml_test::Cp;
using msxml_test::Narrow;

namespace
{

// The calls of the client's document class, each as it makes them.
class ClientXml
{
public:
    // The document is made here and kept for the object's whole life, so a test with its own
    // ClientXml starts from an empty tree.
    ClientXml() : doc_(msxml_test::NewDocument()) {}

    IXMLDOMDocument2Ptr& doc() { return doc_; }

    IXMLDOMNodePtr CreateNode(const char* name)
    {
        // The node type travels as a long inside a variant, and the namespace argument is empty.
        // The new element belongs to no parent until appendChild places it.
        return doc_->createNode(_variant_t(static_cast<long>(NODE_ELEMENT)), _bstr_t(name), _bstr_t(""));
    }
    // This has to run before GetRootNode("ROOT") or AppendChild(name) can work: on an empty
    // document the search finds nothing, and calling through the null pointer raises.
    bool CreateDoc(const char* name) { return doc_->appendChild(CreateNode(name)) != nullptr; }
    IXMLDOMNodePtr GetRootNode(const char* path) { return doc_->selectSingleNode(_bstr_t(path)); }
    IXMLDOMNodePtr AppendChild(const char* name) { return GetRootNode("ROOT")->appendChild(CreateNode(name)); }
    IXMLDOMNodePtr AppendChild(IXMLDOMNodePtr parent, const char* name, const char* text)
    {
        IXMLDOMNodePtr node = parent->appendChild(CreateNode(name));
        // The text goes in straight after the append because setting an element's text replaces
        // what it holds. AppendField relies on this order: FIELD gets its empty text first, then
        // its FIELD_NAME and VALUE children.
        node->Puttext(_bstr_t(text));
        return node;
    }
    IXMLDOMNodePtr AppendField(IXMLDOMNodePtr parent, const char* name, const char* value)
    {
        IXMLDOMNodePtr field = AppendChild(parent, "FIELD", "");
        AppendChild(field, "FIELD_NAME", name);
        AppendChild(field, "VALUE", value);
        return field;
    }
    // The walk from the first match along the next siblings.
    static IXMLDOMNodePtr FindNamed(IXMLDOMNodePtr parent, const char* element, const char* nameElement,
                                    const char* name)
    {
        // GetRootNode gives null when there is no ROOT, so GetGroup on an empty document ends here
        // with null instead of raising.
        if (!parent)
            return nullptr;
        IXMLDOMNodeListPtr list = parent->selectNodes(element);
        // With no match, Getitem(0) is null and the loop does not run. The walk visits siblings of
        // other names too. They drop out below when they have no name child, as the NOTE between
        // two groups does.
        for (IXMLDOMNodePtr node = list->Getitem(0); node; node = node->GetnextSibling())
        {
            IXMLDOMNodePtr named = node->selectSingleNode(nameElement);
            // The comparison works on the narrow form of the text. The temporary _bstr_t behind
            // the pointer lives until the end of the whole condition, so the pointer stays valid
            // during strcasecmp. The first match wins when names repeat.
            if (named && strcasecmp(static_cast<const char*>(named->Gettext()), name) == 0)
                return node;
        }
        return nullptr;
    }
    IXMLDOMNodePtr GetGroup(const char* name) { return FindNamed(GetRootNode("ROOT"), "GROUP", "GROUP_NAME", name); }
    static IXMLDOMNodePtr FindChildXmlField(IXMLDOMNodePtr parent, const char* name)
    {
        return FindNamed(parent, "FIELD", "FIELD_NAME", name);
    }
    static std::string GetAttribute(IXMLDOMNodePtr node, const char* name)
    {
        // The assignment asks the node for its element interface. A text node has none, so the
        // pointer becomes null and the result is empty text.
        IXMLDOMElementPtr element = node;
        if (!element)
            return "";
        // Presence is checked through the attribute node first, because getAttribute reports an
        // absent attribute as a VT_NULL variant, which should not reach the string conversion
        // below.
        IXMLDOMAttributePtr attribute = element->getAttributeNode(name);
        if (!attribute)
            return "";
        _variant_t value = element->getAttribute(name);
        return Narrow(value.vt == VT_BSTR ? _bstr_t(value.bstrVal) : static_cast<_bstr_t>(value));
    }

private:
    IXMLDOMDocument2Ptr doc_;
};

} // namespace

TEST(ClientModel, BuildsTheRecordLayoutAsExpectedText)
{
    ClientXml xml;
    ASSERT_TRUE(xml.CreateDoc("ROOT"));
    IXMLDOMNodePtr group = xml.AppendChild("GROUP");
    xml.AppendChild(group, "GROUP_NAME", Cp("Общие").c_str());
    xml.AppendField(group, Cp("Код").c_str(), "42");
    xml.AppendField(group, "Empty", "");
    // This field hangs directly under ROOT, and its value holds markup characters. In the output <
    // and & are escaped while the quotes stay as they are, since this is element text and not an
    // attribute.
    xml.AppendField(xml.GetRootNode("ROOT"), "Top", "a<b & \"c\"");

    EXPECT_EQ(Narrow(xml.doc()->Getxml()),
              Cp("<ROOT><GROUP><GROUP_NAME>Общие</GROUP_NAME>"
                 "<FIELD><FIELD_NAME>Код</FIELD_NAME><VALUE>42</VALUE></FIELD>"
                 "<FIELD><FIELD_NAME>Empty</FIELD_NAME><VALUE/></FIELD></GROUP>"
                 "<FIELD><FIELD_NAME>Top</FIELD_NAME><VALUE>a&lt;b &amp; \"c\"</VALUE></FIELD></ROOT>\n"));
}

TEST(ClientModel, FindsGroupsAndFieldsByNameIgnoringCase)
{
    ClientXml xml;
    xml.CreateDoc("ROOT");
    IXMLDOMNodePtr first = xml.AppendChild("GROUP");
    xml.AppendChild(first, "GROUP_NAME", "Alpha");
    // The NOTE stands between the groups, so finding "Beta" means stepping over a sibling that has
    // no GROUP_NAME.
    xml.AppendChild("NOTE");
    IXMLDOMNodePtr second = xml.AppendChild("GROUP");
    xml.AppendChild(second, "GROUP_NAME", "Beta");
    IXMLDOMNodePtr price = xml.AppendField(second, "Price", "10");

    // Comparing interface pointers shows that the search returns the very node that was appended,
    // not an equal one elsewhere.
    EXPECT_EQ(xml.GetGroup("bETA"), second.GetInterfacePtr());
    EXPECT_EQ(xml.GetGroup("alpha"), first.GetInterfacePtr());
    EXPECT_FALSE(xml.GetGroup("Gamma"));
    EXPECT_EQ(ClientXml::FindChildXmlField(second, "PRICE"), price.GetInterfacePtr());
    EXPECT_FALSE(ClientXml::FindChildXmlField(first, "Price"));

    // The field's value is the text of its VALUE child, and setting it
    // there changes what the document holds.
    IXMLDOMNodePtr value = price->selectSingleNode("VALUE");
    ASSERT_TRUE(value);
    value->Puttext("11");
    // The value is read again through a fresh search from the document, so the change is seen in
    // the tree and not just through the pointer that made it.
    EXPECT_EQ(Narrow(xml.doc()->selectSingleNode("//FIELD[FIELD_NAME='Price']/VALUE")->Gettext()), "11");
}

TEST(ClientModel, ReadsTheTreeLoadedFromText)
{
    ClientXml xml;
    const std::string text = Cp("<ROOT version=\"2\">\n"
                                "  <GROUP id=\"g1\" title=\"Счета\">\n"
                                "    <GROUP_NAME>Accounts</GROUP_NAME>\n"
                                "    <FIELD kind=\"int\"><FIELD_NAME>Count</FIELD_NAME><VALUE>3</VALUE></FIELD>\n"
                                "    <FIELD kind=\"text\"><FIELD_NAME>Name</FIELD_NAME><VALUE>Иванов</VALUE></FIELD>\n"
                                "  </GROUP>\n"
                                "</ROOT>\n");
    ASSERT_EQ(xml.doc()->loadXML(text.c_str()), VARIANT_TRUE);

    IXMLDOMNodeListPtr fields = xml.doc()->selectNodes("//FIELD");
    ASSERT_EQ(fields->Getlength(), 2);
    EXPECT_EQ(ClientXml::GetAttribute(fields->Getitem(0), "kind"), "int");
    EXPECT_EQ(ClientXml::GetAttribute(fields->Getitem(1), "kind"), "text");
    EXPECT_EQ(Narrow(fields->Getitem(1)->selectSingleNode("VALUE")->Gettext()), Cp("Иванов"));
    EXPECT_EQ(ClientXml::GetAttribute(xml.GetGroup("accounts"), "title"), Cp("Счета"));

    // Absent attributes and nodes that are no elements give empty text.
    EXPECT_EQ(ClientXml::GetAttribute(fields->Getitem(0), "missing"), "");
    // The path ends in text(), so the node passed in is a text node and GetAttribute leaves at its
    // null element check.
    EXPECT_EQ(ClientXml::GetAttribute(xml.GetRootNode("//FIELD_NAME/text()"), "kind"), "");
    IXMLDOMElementPtr element = fields->Getitem(0);
    _variant_t absent = element->getAttribute("missing");
    // The raw call tells an absent attribute from an empty one by the variant type, a difference
    // that GetAttribute flattens to empty text.
    EXPECT_EQ(absent.vt, VT_NULL);

    // The child list of the root holds the one group (blank text between
    // the elements is not kept).
    IXMLDOMNodeListPtr children = xml.doc()->GetdocumentElement()->GetchildNodes();
    EXPECT_EQ(children->Getlength(), 1);
    EXPECT_EQ(Narrow(children->Getitem(0)->GetnodeName()), "GROUP");
}
