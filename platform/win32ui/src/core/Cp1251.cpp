#include "internal/Cp1251.h"

namespace win32ui::internal
{

// Latin letters, the Cyrillic block 0xC0-0xFF (upper case first) and the
// few letters outside it, in the code page's own pairs.
unsigned char Upper1251(unsigned char c)
{
    if (c >= 'a' && c <= 'z')
        return static_cast<unsigned char>(c - 32);
    if (c >= 0xE0)
        return static_cast<unsigned char>(c - 32);
    switch (c)
    {
    case 0xB8: return 0xA8; // yo
    case 0x90: return 0x80; // dje
    case 0x83: return 0x81; // gje
    case 0x9A: return 0x8A; // lje
    case 0x9C: return 0x8C; // nje
    case 0x9D: return 0x8D; // kje
    case 0x9E: return 0x8E; // tshe
    case 0x9F: return 0x8F; // dzhe
    case 0xA2: return 0xA1; // short u
    case 0xBC: return 0xA3; // je
    case 0xB4: return 0xA5; // ghe with upturn
    case 0xBA: return 0xAA; // ukrainian ie
    case 0xBF: return 0xAF; // yi
    case 0xB3: return 0xB2; // byelorussian-ukrainian i
    case 0xBE: return 0xBD; // dze
    default: return c;
    }
}

unsigned char Lower1251(unsigned char c)
{
    if (c >= 'A' && c <= 'Z')
        return static_cast<unsigned char>(c + 32);
    if (c >= 0xC0 && c <= 0xDF)
        return static_cast<unsigned char>(c + 32);
    switch (c)
    {
    case 0xA8: return 0xB8;
    case 0x80: return 0x90;
    case 0x81: return 0x83;
    case 0x8A: return 0x9A;
    case 0x8C: return 0x9C;
    case 0x8D: return 0x9D;
    case 0x8E: return 0x9E;
    case 0x8F: return 0x9F;
    case 0xA1: return 0xA2;
    case 0xA3: return 0xBC;
    case 0xA5: return 0xB4;
    case 0xAA: return 0xBA;
    case 0xAF: return 0xBF;
    case 0xB2: return 0xB3;
    case 0xBD: return 0xBE;
    default: return c;
    }
}

} // namespace win32ui::internal
