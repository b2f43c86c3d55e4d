// The plug-in's texts in one language for the life of the object: the
// thread's locale is set to it, and the one before is set back after.
#pragma once

#include "windows.h"

namespace korrin_test
{
class ThreadTexts
{
public:
    explicit ThreadTexts(LCID locale) : m_previous(GetThreadLocale()) { SetThreadLocale(locale); }
    ThreadTexts(const ThreadTexts&) = delete;
    ThreadTexts& operator=(const ThreadTexts&) = delete;
    ~ThreadTexts() { SetThreadLocale(m_previous); }

private:
    LCID m_previous;
};

// English texts for the duration of a test.
struct EnglishTexts : ThreadTexts
{
    EnglishTexts() : ThreadTexts(1033) {}
};
} // namespace korrin_test
