#include "AlertText.h"

#include "Win32Linux.h"

#include <cstdio>
#include <cstdlib>

namespace alerttext
{
namespace
{
bool IsSeparator(char c)
{
    return c == ' ' || c == '\t' || c == '\r' || c == '\n' || c == ',';
}

int HexValue(char c)
{
    if (c >= '0' && c <= '9')
        return c - '0';
    if (c >= 'a' && c <= 'f')
        return c - 'a' + 10;
    if (c >= 'A' && c <= 'F')
        return c - 'A' + 10;
    return -1;
}

long long Number(const std::string& text, const std::string& word)
{
    char* end = nullptr;
    const long long value = std::strtoll(text.c_str(), &end, 10);
    if (text.empty() || *end != '\0')
        throw std::invalid_argument("not a number: " + word);
    return value;
}
} // namespace

std::vector<Token> Tokenize(const std::string& line)
{
    std::vector<Token> tokens;
    std::size_t i = 0;
    while (i < line.size())
    {
        const char c = line[i];
        if (IsSeparator(c))
        {
            ++i;
            continue;
        }
        if (c == '#')
            break;
        if (c == '[' || c == ']')
        {
            tokens.push_back({c == '[' ? Token::Open : Token::Close, std::string(1, c)});
            ++i;
            continue;
        }
        if (c == '"')
        {
            std::string text;
            ++i;
            bool closed = false;
            while (i < line.size())
            {
                const char d = line[i++];
                if (d == '"')
                {
                    closed = true;
                    break;
                }
                if (d != '\\')
                {
                    text += d;
                    continue;
                }
                if (i >= line.size())
                    break;
                const char e = line[i++];
                switch (e)
                {
                case 'n':
                    text += '\n';
                    break;
                case 'r':
                    text += '\r';
                    break;
                case 't':
                    text += '\t';
                    break;
                case '"':
                case '\\':
                    text += e;
                    break;
                case 'x':
                {
                    const int high = i < line.size() ? HexValue(line[i]) : -1;
                    const int low = i + 1 < line.size() ? HexValue(line[i + 1]) : -1;
                    if (high < 0 || low < 0)
                        throw std::invalid_argument("bad \\x escape in a text");
                    text += static_cast<char>(high * 16 + low);
                    i += 2;
                    break;
                }
                default:
                    throw std::invalid_argument(std::string("unknown escape \\") + e);
                }
            }
            if (!closed)
                throw std::invalid_argument("unterminated text");
            tokens.push_back({Token::Text, text});
            continue;
        }
        std::string word;
        while (i < line.size() && !IsSeparator(line[i]) && line[i] != '[' && line[i] != ']' && line[i] != '"')
            word += line[i++];
        tokens.push_back({Token::Word, word});
    }
    return tokens;
}

void AppendFields(const std::vector<Token>& tokens, std::size_t from, std::size_t to, CAlert& alert)
{
    std::size_t i = from;
    while (i < to)
    {
        const Token& token = tokens[i];
        if (token.kind == Token::Close)
            throw std::invalid_argument("unexpected ]");
        if (token.kind == Token::Text)
        {
            alert << token.value;
            ++i;
            continue;
        }
        if (token.kind == Token::Open)
        {
            int depth = 1;
            std::size_t end = i + 1;
            for (; end < to; ++end)
            {
                if (tokens[end].kind == Token::Open)
                    ++depth;
                else if (tokens[end].kind == Token::Close && --depth == 0)
                    break;
            }
            if (depth != 0)
                throw std::invalid_argument("missing ]");
            CAlert nested;
            AppendFields(tokens, i + 1, end, nested);
            alert << nested;
            i = end + 1;
            continue;
        }
        const std::string& word = token.value;
        const std::size_t colon = word.find(':');
        const std::string kind = colon == std::string::npos ? std::string() : word.substr(0, colon);
        const std::string value = colon == std::string::npos ? word : word.substr(colon + 1);
        if (word == "true" || word == "false")
            alert << (word == "true");
        else if (kind.empty())
            alert << static_cast<int>(Number(value, word));
        else if (kind == "byte")
            alert << static_cast<unsigned char>(Number(value, word));
        else if (kind == "short")
            alert << static_cast<short>(Number(value, word));
        else if (kind == "uint")
            alert << static_cast<unsigned int>(Number(value, word));
        else if (kind == "i64")
            alert << static_cast<long long>(Number(value, word));
        else if (kind == "double")
            alert << std::strtod(value.c_str(), nullptr);
        else if (kind == "bin")
        {
            if (value.size() % 2 != 0)
                throw std::invalid_argument("odd hex digits: " + word);
            std::vector<unsigned char> bytes;
            for (std::size_t k = 0; k < value.size(); k += 2)
            {
                const int high = HexValue(value[k]);
                const int low = HexValue(value[k + 1]);
                if (high < 0 || low < 0)
                    throw std::invalid_argument("not hex: " + word);
                bytes.push_back(static_cast<unsigned char>(high * 16 + low));
            }
            alert << bytes;
        }
        else
            throw std::invalid_argument("unknown field: " + word);
        ++i;
    }
}

CAlert Parse(const std::string& text)
{
    const std::vector<Token> tokens = Tokenize(text);
    CAlert alert;
    AppendFields(tokens, 0, tokens.size(), alert);
    return alert;
}

std::string Quote(const std::string& text)
{
    std::string out = "\"";
    for (unsigned char c : text)
    {
        if (c == '"' || c == '\\')
        {
            out += '\\';
            out += static_cast<char>(c);
        }
        else if (c == '\n')
            out += "\\n";
        else if (c == '\r')
            out += "\\r";
        else if (c == '\t')
            out += "\\t";
        else if (c >= 0x20 && c < 0x7F)
            out += static_cast<char>(c);
        else
        {
            char escape[5];
            std::snprintf(escape, sizeof escape, "\\x%02X", c);
            out += escape;
        }
    }
    return out + "\"";
}

std::string Format(const CAlert& source, bool showUtf8, int indent)
{
    CAlert alert(source.get_data(), source.get_size());
    std::string out;
    const std::string pad(static_cast<std::size_t>(indent), ' ');
    int n = 0;
    while (true)
    {
        const int type = alert.get_field_type();
        if (type == 0)
            break;
        ++n;
        out += pad + std::to_string(n) + ": ";
        switch (type)
        {
        case CAlert::FT_BYTE:
        {
            unsigned char v = 0;
            alert.get_field(&v);
            out += "byte " + std::to_string(v) + "\n";
            break;
        }
        case CAlert::FT_SHORT:
        {
            short v = 0;
            alert.get_field(&v);
            out += "short " + std::to_string(v) + "\n";
            break;
        }
        case CAlert::FT_INT:
        {
            int v = 0;
            alert.get_field(&v);
            out += "int " + std::to_string(v) + "\n";
            break;
        }
        case CAlert::FT_INT64:
        {
            long long v = 0;
            alert.get_field(&v);
            out += "i64 " + std::to_string(v) + "\n";
            break;
        }
        case CAlert::FT_DOUBLE:
        {
            double v = 0;
            alert.get_field(&v);
            out += "double " + std::to_string(v) + "\n";
            break;
        }
        case CAlert::FT_FLOAT:
        {
            float v = 0;
            alert.get_field(&v);
            out += "float " + std::to_string(v) + "\n";
            break;
        }
        case CAlert::FT_STRING:
        {
            std::string v;
            alert.get_field(&v);
            out += "text " + (showUtf8 ? "\"" + IconvConvert(v, true) + "\"" : Quote(v)) + "\n";
            break;
        }
        case CAlert::FT_BINARY:
        {
            std::vector<unsigned char> v;
            alert.get_field(&v);
            std::string hex;
            char digits[3];
            for (unsigned char c : v)
            {
                std::snprintf(digits, sizeof digits, "%02X", c);
                hex += digits;
            }
            out += "binary " + hex + "\n";
            break;
        }
        case CAlert::FT_ALERT:
        {
            CAlert nested;
            alert.get_field(&nested);
            out += "alert [" + std::to_string(nested.get_fields_count()) + "]\n";
            out += Format(nested, showUtf8, indent + 2);
            break;
        }
        default:
            out += "unknown type " + std::to_string(type) + "\n";
            return out;
        }
    }
    return out;
}
} // namespace alerttext
