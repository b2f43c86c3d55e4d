// Text fields of the settings model's records.
#pragma once

#include <cstddef>
#include <memory>
#include <utility>

#include "vcl/SysUtils.h"

namespace scrivel
{

using vcl::AnsiString;

// A text field of a record in one pointer, null while the text is empty:
// a record has many texts and most stay empty, and an empty string is 32
// bytes where this is 8. It reads as the AnsiString it holds (an empty one
// when null) and is set from one; Edit gives the string itself to a caller
// that fills it in place.
class TRecordText
{
public:
    TRecordText() = default;
    explicit TRecordText(const AnsiString& text) { Set(text); }
    TRecordText(const TRecordText& other) { Set(other.str()); }
    TRecordText(TRecordText&&) noexcept = default;
    TRecordText& operator=(const TRecordText& other)
    {
        if (this != &other)
        {
            Set(other.str());
        }
        return *this;
    }
    TRecordText& operator=(TRecordText&&) noexcept = default;
    TRecordText& operator=(const AnsiString& text)
    {
        Set(text);
        return *this;
    }
    TRecordText& operator=(AnsiString&& text)
    {
        if (text.empty())
        {
            text_.reset();
        }
        else if (text_)
        {
            *text_ = std::move(text);
        }
        else
        {
            text_ = std::make_unique<AnsiString>(std::move(text));
        }
        return *this;
    }
    TRecordText& operator=(const char* text) { return *this = AnsiString(text); }
    TRecordText& operator+=(const AnsiString& text)
    {
        if (!text.empty())
        {
            Edit() += text;
        }
        return *this;
    }

    operator const AnsiString&() const { return str(); }
    const AnsiString& str() const { return text_ ? *text_ : Empty(); }
    AnsiString& Edit()
    {
        if (!text_)
        {
            text_ = std::make_unique<AnsiString>();
        }
        return *text_;
    }

    bool empty() const { return !text_ || text_->empty(); }
    std::size_t size() const { return str().size(); }
    std::size_t length() const { return str().size(); }
    const char* c_str() const { return str().c_str(); }
    const char* data() const { return str().data(); }
    AnsiString::const_iterator begin() const { return str().begin(); }
    AnsiString::const_iterator end() const { return str().end(); }
    void clear() { text_.reset(); }

    friend bool operator==(const TRecordText& a, const TRecordText& b) { return a.str() == b.str(); }
    friend bool operator==(const TRecordText& a, const AnsiString& b) { return a.str() == b; }
    friend bool operator==(const TRecordText& a, const char* b) { return a.str() == b; }
    friend AnsiString operator+(const TRecordText& a, const AnsiString& b) { return a.str() + b; }
    friend AnsiString operator+(const AnsiString& a, const TRecordText& b) { return a + b.str(); }
    friend AnsiString operator+(const TRecordText& a, const char* b) { return a.str() + b; }
    friend AnsiString operator+(const char* a, const TRecordText& b) { return a + b.str(); }

private:
    static const AnsiString& Empty()
    {
        static const AnsiString empty;
        return empty;
    }
    void Set(const AnsiString& text)
    {
        if (text.empty())
        {
            text_.reset();
        }
        else if (text_)
        {
            *text_ = text;
        }
        else
        {
            text_ = std::make_unique<AnsiString>(text);
        }
    }

    std::unique_ptr<AnsiString> text_;
};

} // namespace scrivel
