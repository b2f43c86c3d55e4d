// The audit plug-in's small XML document model: a tree of nodes, a visitor
// over it and the saver that writes a tree as text.
//
// Ownership: a node owns its children, and an element its attributes; a
// whole document is one owned DocumentNode. Nodes are not copyable. Names
// are compared exactly (case matters). Texts are bytes in the program's
// one-byte code page (or UTF-8 when a parsed document says so); nothing here
// converts them.
//
// The saver's layout: a declaration line, then one element per line, one tab
// per level of depth, every line ending in CR LF; an element whose only child
// is a text keeps the text on its own line between its tags; an element
// without children is one self-closing tag. In texts "&", "<" and ">" are
// written as references, in attribute values "&" and "<".
//
// Not thread-safe: one thread builds, reads or saves a tree at a time.
#pragma once

#include <memory>
#include <string>
#include <vector>

namespace Library
{
namespace Xml
{

class XmlVisitor;
class ElementNode;
class AttributeNode;

class Node
{
public:
    Node() = default;
    Node(const Node&) = delete;
    Node& operator=(const Node&) = delete;
    virtual ~Node();

    // Calls the visitor's operation for this node's kind and answers its
    // result (true: go on, false: stop).
    virtual bool Accept(XmlVisitor& visitor) = 0;

    // Null at the top of a tree.
    Node* GetParent() const { return m_parent; }
    // In document order.
    const std::vector<std::unique_ptr<Node>>& GetChildren() const { return m_children; }

    // The node becomes the last child; answers it as an element, or null
    // when it is of another kind (it is appended all the same). A null node
    // appends nothing.
    ElementNode* AppendChild(std::unique_ptr<Node> node);
    // A new element with that name as the last child.
    ElementNode* AddChildElement(const std::string& name);
    // A new element with that name as the last child, holding one text
    // child when the text is not empty.
    ElementNode* AddTextElement(const std::string& name, const std::string& text);
    // The first child element with that name, or null.
    ElementNode* FindChild(const std::string& name) const;

private:
    // The parser hands a finished tree over to the caller's document.
    friend class Parser;

    Node* m_parent = nullptr;
    std::vector<std::unique_ptr<Node>> m_children;
};

class DocumentNode : public Node
{
public:
    bool Accept(XmlVisitor& visitor) override;
};

class ElementNode : public Node
{
public:
    explicit ElementNode(std::string name) : m_name(std::move(name)) {}

    bool Accept(XmlVisitor& visitor) override;

    const std::string& GetName() const { return m_name; }
    // In document order.
    const std::vector<std::unique_ptr<AttributeNode>>& GetAttributes() const { return m_attributes; }

    // Appends an attribute; the integer form writes the value in decimal.
    AttributeNode* AddAttribute(const std::string& name, const std::string& value);
    AttributeNode* AddAttribute(const std::string& name, int value);
    // The value of the first attribute with that name; empty when none.
    std::string GetAttribute(const std::string& name) const;
    // The text of the only child when that child is a text node; otherwise
    // empty (no children, several, or a CDATA or comment child).
    std::string GetText() const;
    // GetText of the first child element with that name; empty when none.
    std::string GetChildText(const std::string& name) const;

private:
    std::string m_name;
    std::vector<std::unique_ptr<AttributeNode>> m_attributes;
};

// A node that carries one text: text runs, CDATA sections and comments.
class TextualNode : public Node
{
public:
    explicit TextualNode(std::string text) : m_text(std::move(text)) {}
    const std::string& GetText() const { return m_text; }

private:
    std::string m_text;
};

class TextNode : public TextualNode
{
public:
    using TextualNode::TextualNode;
    bool Accept(XmlVisitor& visitor) override;
};

class CdataNode : public TextualNode
{
public:
    using TextualNode::TextualNode;
    bool Accept(XmlVisitor& visitor) override;
};

class CommentNode : public TextualNode
{
public:
    using TextualNode::TextualNode;
    bool Accept(XmlVisitor& visitor) override;
};

class AttributeNode : public Node
{
public:
    AttributeNode(std::string name, std::string value) : m_name(std::move(name)), m_value(std::move(value)) {}

    bool Accept(XmlVisitor& visitor) override;

    const std::string& GetName() const { return m_name; }
    const std::string& GetValue() const { return m_value; }

private:
    std::string m_name;
    std::string m_value;
};

// Each operation answers true to go on and false to stop. By default texts,
// CDATA, comments and attributes are passed over; an element visits its
// attributes and then its children, a document its children, each in order
// and stopping at the first false.
class XmlVisitor
{
public:
    virtual ~XmlVisitor();
    virtual bool VisitText(TextNode& node);
    virtual bool VisitCdata(CdataNode& node);
    virtual bool VisitComment(CommentNode& node);
    virtual bool VisitAttribute(AttributeNode& node);
    virtual bool VisitElement(ElementNode& node);
    virtual bool VisitDocument(DocumentNode& node);
};

// Writes a tree through Write in the layout above. The answer of every
// operation is false as soon as one Write fails (nothing more is written
// then). An attribute value holding both a double quote and an apostrophe
// cannot be quoted and fails the save.
class Saver : public XmlVisitor
{
public:
    // selfClosing: an element without children becomes one "<name/>" tag.
    // utf8Declaration: the declaration names the UTF-8 encoding.
    Saver(bool selfClosing, bool utf8Declaration) : m_selfClosing(selfClosing), m_utf8Declaration(utf8Declaration) {}

    bool VisitText(TextNode& node) override;
    bool VisitCdata(CdataNode& node) override;
    bool VisitComment(CommentNode& node) override;
    bool VisitAttribute(AttributeNode& node) override;
    bool VisitElement(ElementNode& node) override;
    bool VisitDocument(DocumentNode& node) override;

    bool Save(Node& node) { return node.Accept(*this); }
    bool SaveElement(ElementNode& element) { return VisitElement(element); }
    // Writes the bytes unchanged; true when all were written.
    virtual bool Write(const std::string& text) = 0;

protected:
    // True once an attribute could not be written: what was written since
    // is an unfinished document even though no Write failed.
    bool HasRefused() const { return m_refused; }

private:
    bool WriteIndent();

    bool m_refused = false;
    bool m_selfClosing;
    bool m_utf8Declaration;
    int m_indent = 0;
};

} // namespace Xml
} // namespace Library
