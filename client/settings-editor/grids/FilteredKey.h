// What a key press handler does with the answer of a key filter.
#pragma once

namespace scrivel
{

// The key a filter answered for it; a key the filter refused (NUL) beeps.
void TakeFilteredKey(char& key, char filtered);

} // namespace scrivel
