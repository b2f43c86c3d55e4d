/*
 * Collects messages in order of arrival and turns them into one text or one exception. Single
 * messages all enter through AddError, which drops empty ones, so a non-empty list means that
 * something was really reported.
 */
#include "Errors.h"

#include <iostream>

CErrors::CErrors(const std::string& message)
{
    AddError(message);
}

std::string CErrors::Message() const
{
    std::string text;
    for (const std::string& message : m_errors)
    {
        text += message;
        text += '\n';
    }
    return text;
}

void CErrors::WriteInLog() const
{
    std::clog << Message();
}

CErrors& CErrors::operator+=(const std::string& message)
{
    AddError(message);
    return *this;
}

void CErrors::AddError(const std::string& message)
{
    if (!message.empty())
    {
        m_errors.push_back(message);
    }
}

CErrors& CErrors::operator+=(const CErrors& other)
{
    // Copy first (other may be this list), then splice in one step.
    std::list<std::string> copies(other.m_errors);
    // Splicing relinks the copied nodes without allocating, so only the copy above can throw, and
    // m_errors is still untouched then.
    m_errors.splice(m_errors.end(), copies);
    return *this;
}

void CErrors::ThrowExceptionIfErrorsOccurred(const CErrors& errors)
{
    if (errors.IsErrorOccurred())
    {
        throw CErrors(errors);
    }
}
