/* A password store that answers by the entry name and records what it was
 * asked, for the lookup cases the real store never produces (an undefined
 * result, an oversized answer). Built as libkevra.so.3 into the folder of its
 * own test program only. */
#include <string.h>

#define MAX_CALLS 8

struct fake_call
{
    char application[64];
    char entry[64];
    char settings[512];
    char section[64];
    char key[64];
    unsigned int size;
};

__attribute__((visibility("default"))) struct fake_call fake_calls[MAX_CALLS];
__attribute__((visibility("default"))) int fake_call_count = 0;

static void copy(char* to, const char* from, size_t size)
{
    strncpy(to, from ? from : "(null)", size - 1);
    to[size - 1] = '\0';
}

__attribute__((visibility("default"))) int fn_4(const char* application, const char* entry, const char* settingsFile,
                                                const char* section, const char* key, char* buffer, unsigned int* size)
{
    if (fake_call_count < MAX_CALLS)
    {
        struct fake_call* c = &fake_calls[fake_call_count];
        copy(c->application, application, sizeof c->application);
        copy(c->entry, entry, sizeof c->entry);
        copy(c->settings, settingsFile, sizeof c->settings);
        copy(c->section, section, sizeof c->section);
        copy(c->key, key, sizeof c->key);
        c->size = *size;
    }
    ++fake_call_count;
    if (strcmp(entry, "Odd.Key") == 0)
        return 3;
    if (strcmp(entry, "First.Key") == 0)
    {
        memcpy(buffer, "first-pw-and-more", 17);
        *size = 8; /* only "first-pw" belongs to the answer */
        return 1;
    }
    if (strcmp(entry, "Big.Key") == 0)
    {
        memset(buffer, 'b', *size);
        *size = 5000; /* claims more than the buffer holds */
        return 2;
    }
    if (strcmp(application, "MivoAdministrator") == 0 && strcmp(entry, "Password") == 0)
    {
        memcpy(buffer, "fallback", 8);
        *size = 8;
        return 2;
    }
    return 0;
}

__attribute__((visibility("default"))) unsigned int fn_1(unsigned int* extended, char* text, unsigned int textSize)
{
    if (extended)
        *extended = 0;
    if (text && textSize > 0)
        copy(text, "no such entry", textSize);
    return 8;
}
