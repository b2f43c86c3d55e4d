// Code lists of report requests.
#include "CodeList.h"

namespace
{
// Turns the one text of codes in a request into separate codes, and those codes into an SQL IN
// condition. The parser walks the text once with a single index, taking each entry as an enclosed
// code or as plain text up to the next comma. The condition builder writes one placeholder per
// code and appends the values in the same order, so the two stay matched when the statement is
// bound.
bool IsBlank(char c)
{
    return c == ' ' || c == '\t' || c == '\r' || c == '\n';
}
} // namespace

std::vector<std::string> QuotedCodes(const std::string& list)
{
    std::vector<std::string> codes;
    std::size_t i = 0;
    const std::size_t size = list.size();
    while (i < size)
    {
        while (i < size && IsBlank(list[i]))
            ++i;
        if (i == size)
            break;
        if (list[i] == '\'')
        {
            std::string code;
            ++i;
            while (i < size)
            {
                if (list[i] == '\'')
                {
                    // The length is tested before looking ahead, so an apostrophe that ends the
                    // text closes the code. 'O''K' gives O'K.
                    if (i + 1 < size && list[i + 1] == '\'')
                    {
                        code += '\'';
                        i += 2;
                        continue;
                    }
                    ++i;
                    break;
                }
                code += list[i++];
            }
            codes.push_back(code);
            // Whatever stands between the closing apostrophe and the next
            // comma is no part of any code.
            while (i < size && list[i] != ',')
                ++i;
        }
        else
        {
            const std::size_t comma = list.find(',', i);
            const std::size_t end = comma == std::string::npos ? size : comma;
            std::size_t last = end;
            while (last > i && IsBlank(list[last - 1]))
                --last;
            // Only a bare entry is dropped when blank; an enclosed one is kept even if it has no
            // characters.
            if (last > i)
                codes.push_back(list.substr(i, last - i));
            i = end;
        }
        if (i < size && list[i] == ',')
            ++i;
    }
    return codes;
}

std::string CodesCondition(const std::string& column, const std::vector<std::string>& codes,
                           std::vector<ReportValue>& values)
{
    // An IN with empty brackets would be no valid SQL, so without codes the statement gets no
    // restriction.
    if (codes.empty())
        return std::string();
    std::string condition = " AND " + column + " IN (";
    for (const std::string& code : codes)
    {
        condition += condition.back() == '(' ? "?" : ", ?";
        values.push_back(ReportValue::Text(code));
    }
    return condition + ")";
}
