// The use of libxml2: started once, and its messages caught per call
// instead of going to standard error.
#pragma once

#include <libxml/parser.h>
#include <libxml/xmlerror.h>

#include <string>

namespace msxml
{

// Starts the library once per process; safe from any thread.
void InitLibXml();

// While it lives, libxml2's errors raised on this thread come here. The
// first error (warnings aside) is kept, with the line of text it is on when
// it came from the parser named by WatchParser.
class XmlErrorCapture
{
public:
    XmlErrorCapture();
    ~XmlErrorCapture();
    XmlErrorCapture(const XmlErrorCapture&) = delete;
    XmlErrorCapture& operator=(const XmlErrorCapture&) = delete;

    void WatchParser(xmlParserCtxtPtr parser) { parser_ = parser; }

    bool HasError() const { return hasError_; }
    int Code() const { return code_; }
    // libxml2's message without its line end.
    const std::string& Message() const { return message_; }
    int Line() const { return line_; }
    int Column() const { return column_; }
    // The UTF-8 line the error is on, and the offset of the error in the
    // (UTF-8) text; empty and -1 when not known.
    const std::string& SourceLine() const { return sourceLine_; }
    long Offset() const { return offset_; }

private:
    static void OnStructured(void* self, xmlErrorPtr error);
    static void OnGeneric(void* self, const char* format, ...);

    xmlStructuredErrorFunc oldStructured_;
    void* oldStructuredContext_;
    xmlGenericErrorFunc oldGeneric_;
    void* oldGenericContext_;
    xmlParserCtxtPtr parser_ = nullptr;
    bool hasError_ = false;
    int code_ = 0;
    std::string message_;
    int line_ = 0;
    int column_ = 0;
    std::string sourceLine_;
    long offset_ = -1;
};

} // namespace msxml
