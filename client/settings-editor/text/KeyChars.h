// What the editor's grids and edits are typed: the characters of the keys
// their key-press handlers act on, and the marker a class cell holds for
// every class.
#pragma once

namespace scrivel
{

constexpr char kBackspace = 8;
constexpr char kEnter = 13;
constexpr char kEscape = 27;

constexpr char kAll[] = "<ALL>";

} // namespace scrivel
