// Selection by XPath 1.0 through libxml2.
#include <libxml/xpath.h>

#include "Document.h"
#include "Errors.h"
#include "LibXml.h"
#include "NodeLists.h"
#include "Text.h"

namespace msxml
{

// On success found holds pointers into the tree, without references; callers must wrap them before
// the tree can change.
HRESULT Document::Evaluate(xmlNodePtr context, BSTR query, std::vector<xmlNodePtr>& found)
{
    found.clear();
    const std::string expression = BstrToUtf8(query);
    // A BSTR may contain zero characters, and c_str() below would silently cut the expression at
    // the first one.
    if (expression.empty() || expression.find('\0') != std::string::npos)
        return Fail(E_FAIL, "The XPath expression is empty or not valid.");
    InitLibXml();
    XmlErrorCapture capture;
    xmlXPathContextPtr xpath = xmlXPathNewContext(doc_);
    if (xpath == nullptr)
        return OutOfMemory();
    // Relative paths start at this node; absolute ones still start at the document.
    xpath->node = context;
    xmlXPathObjectPtr result = xmlXPathEvalExpression(reinterpret_cast<const xmlChar*>(expression.c_str()), xpath);
    xmlXPathFreeContext(xpath);
    if (result == nullptr)
    {
        const std::string why = capture.HasError() ? capture.Message() : "error";
        return Fail(E_FAIL, Utf8ToUtf16("The XPath expression is not valid: " + why + "."));
    }
    // Expressions such as count(//a) are valid XPath but yield a number, string or boolean, which
    // has no nodes to return.
    if (result->type != XPATH_NODESET)
    {
        xmlXPathFreeObject(result);
        return Fail(E_FAIL, "The XPath expression does not select nodes.");
    }
    if (xmlNodeSetPtr set = result->nodesetval)
    {
        found.reserve(static_cast<std::size_t>(set->nodeNr));
        // Namespace nodes are xmlNs records that belong to the result, not tree nodes, so they
        // cannot be wrapped or outlive the free below.
        for (int i = 0; i < set->nodeNr; ++i)
            if (set->nodeTab[i] != nullptr && set->nodeTab[i]->type != XML_NAMESPACE_DECL)
                found.push_back(set->nodeTab[i]);
    }
    xmlXPathFreeObject(result);
    return S_OK;
}

// Checks and clears the caller's pointer before evaluating, so a failed query leaves null there; a
// template because the two callers return different interfaces.
template <class I>
HRESULT Document::Select(xmlNodePtr context, BSTR query, I** out, std::vector<xmlNodePtr>& found)
{
    if (out == nullptr)
        return NoOutput();
    *out = nullptr;
    return Evaluate(context, query, found);
}

HRESULT Document::SelectNodes(xmlNodePtr context, BSTR query, MSXML2::IXMLDOMNodeList** out)
{
    std::vector<xmlNodePtr> found;
    const HRESULT hr = Select(context, query, out, found);
    if (FAILED(hr))
        return hr;
    std::vector<MSXML2::IXMLDOMNode*> nodes;
    nodes.reserve(found.size());
    for (xmlNodePtr node : found)
        nodes.push_back(Wrap(node));
    *out = new StaticNodeList(std::move(nodes));
    return S_OK;
}

HRESULT Document::SelectSingleNode(xmlNodePtr context, BSTR query, MSXML2::IXMLDOMNode** out)
{
    std::vector<xmlNodePtr> found;
    const HRESULT hr = Select(context, query, out, found);
    if (FAILED(hr))
        return hr;
    // No match is not a failure: the caller gets S_FALSE and the null that Select stored.
    if (found.empty())
        return S_FALSE;
    *out = Wrap(found.front());
    return S_OK;
}

} // namespace msxml
