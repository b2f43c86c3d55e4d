#include "Xml.h"

#include <string_view>

namespace Library
{
namespace Xml
{

namespace
{

// Texts may hold ">" only as a reference in the files other programs read;
// attribute values are quoted, so there only "&" and "<" need one.
std::string Escaped(std::string_view text, bool inText)
{
    std::string out;
    out.reserve(text.size());
    for (const char c : text)
    {
        if (c == '&')
            out += "&amp;";
        else if (c == '<')
            out += "&lt;";
        else if (c == '>' && inText)
            out += "&gt;";
        else
            out += c;
    }
    return out;
}

} // namespace

Node::~Node() = default;

ElementNode* Node::AppendChild(std::unique_ptr<Node> node)
{
    if (!node)
        return nullptr;
    node->m_parent = this;
    m_children.push_back(std::move(node));
    return dynamic_cast<ElementNode*>(m_children.back().get());
}

ElementNode* Node::AddChildElement(const std::string& name)
{
    return AppendChild(std::make_unique<ElementNode>(name));
}

ElementNode* Node::AddTextElement(const std::string& name, const std::string& text)
{
    ElementNode* element = AddChildElement(name);
    if (!text.empty())
        element->AppendChild(std::make_unique<TextNode>(text));
    return element;
}

ElementNode* Node::FindChild(const std::string& name) const
{
    for (const auto& child : m_children)
    {
        auto* element = dynamic_cast<ElementNode*>(child.get());
        if (element != nullptr && element->GetName() == name)
            return element;
    }
    return nullptr;
}

bool DocumentNode::Accept(XmlVisitor& visitor)
{
    return visitor.VisitDocument(*this);
}

bool ElementNode::Accept(XmlVisitor& visitor)
{
    return visitor.VisitElement(*this);
}

AttributeNode* ElementNode::AddAttribute(const std::string& name, const std::string& value)
{
    auto attribute = std::make_unique<AttributeNode>(name, value);
    AttributeNode* added = attribute.get();
    // The attribute hangs off its element, but is no child of it.
    m_attributes.push_back(std::move(attribute));
    return added;
}

AttributeNode* ElementNode::AddAttribute(const std::string& name, int value)
{
    return AddAttribute(name, std::to_string(value));
}

std::string ElementNode::GetAttribute(const std::string& name) const
{
    for (const auto& attribute : m_attributes)
    {
        if (attribute->GetName() == name)
            return attribute->GetValue();
    }
    return std::string();
}

std::string ElementNode::GetText() const
{
    const auto& children = GetChildren();
    if (children.size() != 1)
        return std::string();
    const auto* text = dynamic_cast<const TextNode*>(children.front().get());
    return text != nullptr ? text->GetText() : std::string();
}

std::string ElementNode::GetChildText(const std::string& name) const
{
    const ElementNode* child = FindChild(name);
    return child != nullptr ? child->GetText() : std::string();
}

bool TextNode::Accept(XmlVisitor& visitor)
{
    return visitor.VisitText(*this);
}

bool CdataNode::Accept(XmlVisitor& visitor)
{
    return visitor.VisitCdata(*this);
}

bool CommentNode::Accept(XmlVisitor& visitor)
{
    return visitor.VisitComment(*this);
}

bool AttributeNode::Accept(XmlVisitor& visitor)
{
    return visitor.VisitAttribute(*this);
}

XmlVisitor::~XmlVisitor() = default;

bool XmlVisitor::VisitText(TextNode&)
{
    return true;
}

bool XmlVisitor::VisitCdata(CdataNode&)
{
    return true;
}

bool XmlVisitor::VisitComment(CommentNode&)
{
    return true;
}

bool XmlVisitor::VisitAttribute(AttributeNode&)
{
    return true;
}

bool XmlVisitor::VisitElement(ElementNode& node)
{
    for (const auto& attribute : node.GetAttributes())
    {
        if (!attribute->Accept(*this))
            return false;
    }
    for (const auto& child : node.GetChildren())
    {
        if (!child->Accept(*this))
            return false;
    }
    return true;
}

bool XmlVisitor::VisitDocument(DocumentNode& node)
{
    for (const auto& child : node.GetChildren())
    {
        if (!child->Accept(*this))
            return false;
    }
    return true;
}

bool Saver::WriteIndent()
{
    return m_indent <= 0 || Write(std::string(static_cast<std::size_t>(m_indent), '\t'));
}

bool Saver::VisitText(TextNode& node)
{
    return Write(Escaped(node.GetText(), true));
}

bool Saver::VisitCdata(CdataNode&)
{
    // The settings carry no CDATA; a tree that holds one keeps it in memory only.
    return true;
}

bool Saver::VisitComment(CommentNode& node)
{
    return Write("<!--" + node.GetText() + "-->");
}

bool Saver::VisitAttribute(AttributeNode& node)
{
    const std::string& value = node.GetValue();
    const bool hasQuote = value.find('"') != std::string::npos;
    const bool hasApostrophe = value.find('\'') != std::string::npos;
    if (hasQuote && hasApostrophe)
    {
        m_refused = true;
        return false;
    }
    const char quote = hasQuote ? '\'' : '"';
    return Write(" " + node.GetName() + "=" + quote + Escaped(value, false) + quote);
}

bool Saver::VisitElement(ElementNode& node)
{
    if (!WriteIndent() || !Write("<" + node.GetName()))
        return false;
    for (const auto& attribute : node.GetAttributes())
    {
        if (!attribute->Accept(*this))
            return false;
    }
    const auto& children = node.GetChildren();
    if (children.empty() && m_selfClosing)
        return Write("/>\r\n");
    const bool textOnly = children.size() == 1 && dynamic_cast<const TextNode*>(children.front().get()) != nullptr;
    if (!Write(textOnly ? ">" : ">\r\n"))
        return false;
    ++m_indent;
    bool written = true;
    for (const auto& child : children)
    {
        if (!child->Accept(*this))
        {
            written = false;
            break;
        }
    }
    --m_indent;
    if (!written)
        return false;
    if (!textOnly && !WriteIndent())
        return false;
    return Write("</" + node.GetName() + ">\r\n");
}

bool Saver::VisitDocument(DocumentNode& node)
{
    if (!Write(m_utf8Declaration ? "<?xml version=\"1.0\" encoding=\"utf-8\"?>\r\n" : "<?xml version=\"1.0\"?>\r\n"))
        return false;
    return XmlVisitor::VisitDocument(node);
}

} // namespace Xml
} // namespace Library
