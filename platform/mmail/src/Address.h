// Recipients and senders: what counts as an e-mail address, what as a
// telephone number, and how either is shown in an error text.
#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace mmail
{

// Spaces and tabs around a value are dropped (database columns of fixed
// width arrive padded).
std::string_view Trim(std::string_view text);

// A plain address local@domain (dot-atom local part, host-name domain),
// at most 254 bytes, ASCII only. Display names and comments are not taken.
bool IsMailAddress(std::string_view address);

// A telephone number: an optional leading '+', then 3 to 15 digits, which
// may be grouped by spaces, '-', '.', '(' and ')'. Answers the number as
// '+' (when given) and digits only.
std::optional<std::string> PhoneNumber(std::string_view text);

// A value quoted for an error text: control bytes shown as '?', cut to 80
// bytes, so that a log line built from the error stays one line.
std::string Shown(std::string_view value);

} // namespace mmail
