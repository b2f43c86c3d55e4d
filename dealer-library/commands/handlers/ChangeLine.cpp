#include "ChangeLine.h"

#include "AuditText.h"

#include <stdexcept>

namespace DLHandlers
{
namespace
{
using DLRecords::FieldKind;
using DLRecords::FieldSlot;
using DLRecords::RecordLayout;

[[noreturn]] void Fault(std::string_view what, std::string_view text)
{
    throw std::logic_error("change-log template: " + std::string(what) + " in \"" + std::string(text) + "\"");
}

// A field of the record, or of the item that an each or join renders.
struct Scope
{
    const void* record = nullptr;
    const RecordLayout* layout = nullptr;
    // A text or number item of a list: its kind and where it lies; a
    // text item is the text itself, a view into its list.
    FieldKind itemKind = FieldKind::Text;
    const void* item = nullptr;
    std::string_view itemText;
    // The scope of the record whose list holds the item: a field the item
    // does not have is one of the record's.
    const Scope* outer = nullptr;
};

struct Value
{
    FieldKind kind;
    // A text field's string, or null for a text item of a list, whose text
    // is held below.
    const void* at;
    const FieldSlot* slot;
    std::string_view itemText = {};
};

// A placeholder that renders items is refused over a field that holds no
// list of texts or numbers (a list of records among them).
void RequireItems(const Value& value, std::string_view what, std::string_view text)
{
    if (value.kind != FieldKind::TextList && value.kind != FieldKind::IntList && value.kind != FieldKind::DoubleList)
        Fault(what, text);
}

Value Find(const Scope& scope, std::string_view key, std::string_view text)
{
    if (key == ".")
    {
        if (scope.item == nullptr)
            Fault("{.} outside a list of texts or numbers", text);
        return {scope.itemKind, scope.itemKind == FieldKind::Text ? nullptr : scope.item, nullptr, scope.itemText};
    }
    if (scope.layout != nullptr)
        for (const FieldSlot& slot : scope.layout->fields)
            if (key == slot.key)
                return {slot.ops->kind, static_cast<const char*>(scope.record) + slot.offset, &slot};
    if (scope.outer != nullptr)
        return Find(*scope.outer, key, text);
    Fault("no field \"" + std::string(key) + "\"", text);
}

template <class T>
const T& As(const Value& value)
{
    return *static_cast<const T*>(value.at);
}

// A text value: a text field or a text item of a list.
std::string_view TextOf(const Value& value)
{
    return value.at != nullptr ? std::string_view(As<std::string>(value)) : value.itemText;
}

std::string Plain(const Value& value, std::string_view text)
{
    switch (value.kind)
    {
    case FieldKind::Text:
        return std::string(TextOf(value));
    case FieldKind::Int:
        return IntToStr(As<int>(value));
    case FieldKind::Int64:
        return Int64ToStr(As<long long>(value));
    case FieldKind::Char:
        return CharToStr(As<char>(value));
    case FieldKind::Bool:
        return BoolToStr(As<bool>(value));
    case FieldKind::Double:
        return DoubleToStr(As<double>(value), 6);
    default:
        Fault("a list written as a value", text);
    }
}

long long Integer(const Value& value, std::string_view text)
{
    if (value.kind == FieldKind::Int)
        return As<int>(value);
    if (value.kind == FieldKind::Int64)
        return As<long long>(value);
    Fault("an integer placeholder over another kind", text);
}

std::size_t Count(const Value& value, std::string_view text)
{
    switch (value.kind)
    {
    case FieldKind::TextList:
        return As<TextList>(value).size();
    case FieldKind::IntList:
        return As<std::vector<int>>(value).size();
    case FieldKind::DoubleList:
        return As<std::vector<double>>(value).size();
    case FieldKind::RecordList:
    case FieldKind::Section:
        return value.slot->ops->elements(value.at);
    default:
        Fault("a count of a value", text);
    }
}

// The scope of one item of a list of the outer scope.
Scope Item(const Value& list, std::size_t index, const Scope* outer = nullptr)
{
    Scope scope;
    scope.outer = outer;
    switch (list.kind)
    {
    case FieldKind::TextList:
        scope.itemKind = FieldKind::Text;
        scope.itemText = As<TextList>(list)[index];
        scope.item = scope.itemText.data();
        break;
    case FieldKind::IntList:
        scope.itemKind = FieldKind::Int;
        scope.item = &As<std::vector<int>>(list)[index];
        break;
    case FieldKind::DoubleList:
        scope.itemKind = FieldKind::Double;
        scope.item = &As<std::vector<double>>(list)[index];
        break;
    default:
        scope.record = list.slot->ops->elementAt(list.at, index);
        scope.layout = &list.slot->ops->elementLayout();
        break;
    }
    return scope;
}

// The items of a list of records as their plain texts between commas,
// each inside quote (none, or a quote mark).
void AppendItems(const Value& list, std::string_view text, std::string_view quote, std::string& line)
{
    for (std::size_t i = 0, n = Count(list, text); i < n; ++i)
    {
        if (i != 0)
            line += ',';
        const Scope item = Item(list, i);
        line += quote;
        line += Plain({item.itemKind, item.itemKind == FieldKind::Text ? nullptr : item.item, nullptr, item.itemText},
                      text);
        line += quote;
    }
}

// The end of the placeholder that opens at text[open] (its closing brace).
std::size_t Close(std::string_view text, std::size_t open)
{
    int depth = 0;
    for (std::size_t i = open; i < text.size(); ++i)
    {
        if (text[i] == '{')
            ++depth;
        else if (text[i] == '}' && --depth == 0)
            return i;
    }
    Fault("an unclosed brace", text);
}

void Render(std::string_view text, const Scope& scope, std::string_view command, std::string& line);

bool StartsWith(std::string_view text, std::string_view head)
{
    return text.substr(0, head.size()) == head;
}

// The key between "name(" and ")" of a placeholder, and what follows.
std::string_view Argument(std::string_view body, std::string_view name, std::string_view& rest, std::string_view text)
{
    const std::size_t end = body.find(')');
    if (end == std::string_view::npos)
        Fault("an unclosed parenthesis", text);
    rest = body.substr(end + 1);
    return body.substr(name.size() + 1, end - name.size() - 1);
}

void Placeholder(std::string_view body, const Scope& scope, std::string_view command, std::string& line,
                 std::string_view text)
{
    if (body == "command")
    {
        line += command;
        return;
    }
    if (body == "scope")
    {
        line += Integer(Find(scope, "settingsScope", text), text) == 0 ? "main" : "additional";
        return;
    }
    std::string_view rest;
    if (StartsWith(body, "audit("))
    {
        const Value value = Find(scope, Argument(body, "audit", rest, text), text);
        if (!rest.empty() || value.kind != FieldKind::Section)
            Fault("audit over a value that is no record", text);
        line += RecordAuditText(value.at, value.slot->ops->elementLayout());
        return;
    }
    for (const std::string_view name : {"each", "join", "first", "rest"})
    {
        if (!StartsWith(body, std::string(name) + "("))
            continue;
        std::string_view key = Argument(body, name, rest, text);
        // join(f,"S") puts S between two items instead of a comma.
        std::string_view separator = ",";
        const std::size_t comma = key.find(',');
        if (comma != std::string_view::npos)
        {
            separator = key.substr(comma + 1);
            if (name != "join" || separator.size() < 2 || separator.front() != '"' || separator.back() != '"')
                Fault("an unknown separator", text);
            separator = separator.substr(1, separator.size() - 2);
            key = key.substr(0, comma);
        }
        const Value list = Find(scope, key, text);
        const std::size_t count = Count(list, text);
        for (std::size_t i = 0; i < count; ++i)
        {
            if ((name == "first" && i != 0) || (name == "rest" && i == 0))
                continue;
            if (i != 0 && name == "join")
                line += separator;
            Render(rest, Item(list, i, &scope), command, line);
        }
        return;
    }
    const struct
    {
        const char* name;
        char form;
    } calls[] = {{"t", 't'},     {"b", 'b'},        {"n", 'n'},      {"scope", 's'},
                 {"items", 'i'}, {"brackets", 'k'}, {"joined", 'j'}, {"scope1", 'o'}};
    for (const auto& call : calls)
    {
        if (!StartsWith(body, std::string(call.name) + "("))
            continue;
        const Value value = Find(scope, Argument(body, call.name, rest, text), text);
        // A bracketed list may stand as NULL when it is empty, a joined one
        // as null.
        const bool nullWhenEmpty = (call.form == 'k' && rest == "|NULL") || (call.form == 'j' && rest == "|null");
        if (!rest.empty() && !nullWhenEmpty)
            Fault("text after a call", text);
        switch (call.form)
        {
        case 't':
            line += Integer(value, text) != 0 ? "true" : "false";
            break;
        case 'b':
            line += Integer(value, text) != 0 ? '1' : '0';
            break;
        case 'n':
            line += std::to_string(Count(value, text));
            break;
        case 's':
            line += Integer(value, text) == 0 ? "main" : "additional";
            break;
        case 'o':
            line += Integer(value, text) == 1 ? "additional" : "main";
            break;
        case 'j':
            RequireItems(value, "joined items of a list of records", text);
            if (nullWhenEmpty && Count(value, text) == 0)
                line += "null";
            AppendItems(value, text, "", line);
            break;
        case 'k':
            RequireItems(value, "brackets of a list of records", text);
            if (nullWhenEmpty && Count(value, text) == 0)
            {
                line += "NULL";
                break;
            }
            line += '[';
            AppendItems(value, text, "", line);
            line += ']';
            break;
        default:
            RequireItems(value, "items of a list of records", text);
            AppendItems(value, text, "\"", line);
            break;
        }
        return;
    }
    const std::size_t bar = body.find('|');
    if (bar != std::string_view::npos)
    {
        if (body.substr(bar) != "|null")
            Fault("an unknown form", text);
        const Value value = Find(scope, body.substr(0, bar), text);
        if (value.kind != FieldKind::Text)
            Fault("|null over a value that is no text", text);
        line += TextOf(value).empty() ? std::string_view("null") : TextOf(value);
        return;
    }
    const std::size_t colon = body.find(':');
    if (colon == std::string_view::npos)
    {
        line += Plain(Find(scope, body, text), text);
        return;
    }
    const Value value = Find(scope, body.substr(0, colon), text);
    const std::string_view form = body.substr(colon + 1);
    if (form == "d")
    {
        if (value.kind != FieldKind::Bool)
            Fault(":d over a value that is no bool", text);
        line += As<bool>(value) ? '1' : '0';
        return;
    }
    if (form.size() != 1 || form[0] < '0' || form[0] > '9' || value.kind != FieldKind::Double)
        Fault("an unknown form", text);
    line += DoubleToStr(As<double>(value), form[0] - '0');
}

void Render(std::string_view text, const Scope& scope, std::string_view command, std::string& line)
{
    std::size_t at = 0;
    while (at < text.size())
    {
        const std::size_t open = text.find('{', at);
        if (open == std::string_view::npos)
        {
            line += text.substr(at);
            return;
        }
        line += text.substr(at, open - at);
        const std::size_t close = Close(text, open);
        Placeholder(text.substr(open + 1, close - open - 1), scope, command, line, text);
        at = close + 1;
    }
}

bool HasBreak(std::string_view text)
{
    return text.find_first_of("\r\n") != std::string::npos;
}
} // namespace

std::string RenderLine(std::string_view text, const void* record, const DLRecords::RecordLayout& layout,
                       std::string_view command)
{
    std::string line;
    Scope scope;
    scope.record = record;
    scope.layout = &layout;
    Render(text, scope, command, line);
    return line;
}

bool HoldsLineBreak(const void* record, const DLRecords::RecordLayout& layout)
{
    for (const FieldSlot& slot : layout.fields)
    {
        const void* at = static_cast<const char*>(record) + slot.offset;
        switch (slot.ops->kind)
        {
        case FieldKind::Text:
            if (HasBreak(*static_cast<const std::string*>(at)))
                return true;
            break;
        case FieldKind::Char:
            if (*static_cast<const char*>(at) == '\r' || *static_cast<const char*>(at) == '\n')
                return true;
            break;
        case FieldKind::TextList:
            for (std::string_view text : *static_cast<const TextList*>(at))
                if (HasBreak(text))
                    return true;
            break;
        case FieldKind::RecordList:
        case FieldKind::Section:
            for (std::size_t i = 0, n = slot.ops->elements(at); i < n; ++i)
                if (HoldsLineBreak(slot.ops->elementAt(at, i), slot.ops->elementLayout()))
                    return true;
            break;
        default:
            break;
        }
    }
    return false;
}
} // namespace DLHandlers
