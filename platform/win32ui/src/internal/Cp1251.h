// Case of code page 1251 letters, shared by the controls (ES_UPPERCASE,
// sorted lists) and the text calls (CharUpperA, lstrcmpiA).
#pragma once

namespace win32ui::internal
{

unsigned char Upper1251(unsigned char c);
unsigned char Lower1251(unsigned char c);

} // namespace win32ui::internal
