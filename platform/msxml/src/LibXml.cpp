#include "LibXml.h"

#include <libxml/globals.h>

#include <mutex>

namespace msxml
{

void InitLibXml()
{
    static std::once_flag once;
    std::call_once(once, [] { xmlInitParser(); });
}

XmlErrorCapture::XmlErrorCapture()
    : oldStructured_(xmlStructuredError), oldStructuredContext_(xmlStructuredErrorContext),
      oldGeneric_(xmlGenericError), oldGenericContext_(xmlGenericErrorContext)
{
    xmlSetStructuredErrorFunc(this, &XmlErrorCapture::OnStructured);
    xmlSetGenericErrorFunc(this, &XmlErrorCapture::OnGeneric);
}

XmlErrorCapture::~XmlErrorCapture()
{
    xmlSetStructuredErrorFunc(oldStructuredContext_, oldStructured_);
    xmlSetGenericErrorFunc(oldGenericContext_, oldGeneric_);
}

void XmlErrorCapture::OnStructured(void* self, xmlErrorPtr error)
{
    auto* capture = static_cast<XmlErrorCapture*>(self);
    if (capture == nullptr || error == nullptr || capture->hasError_ || error->level < XML_ERR_ERROR)
        return;
    capture->hasError_ = true;
    capture->code_ = error->code;
    capture->message_ = error->message != nullptr ? error->message : "";
    while (!capture->message_.empty() && (capture->message_.back() == '\n' || capture->message_.back() == '\r'))
        capture->message_.pop_back();
    capture->line_ = error->line;
    capture->column_ = error->int2;
    xmlParserCtxtPtr parser = capture->parser_;
    if (parser == nullptr || error->ctxt != parser || parser->input == nullptr || parser->input->base == nullptr ||
        parser->input->cur == nullptr)
        return;
    const xmlChar* base = parser->input->base;
    const xmlChar* cur = parser->input->cur;
    const xmlChar* end = parser->input->end != nullptr ? parser->input->end : cur;
    if (cur > end)
        cur = end;
    const xmlChar* start = cur;
    while (start > base && start[-1] != '\n')
        --start;
    const xmlChar* stop = cur;
    while (stop < end && *stop != '\n' && *stop != '\r')
        ++stop;
    capture->sourceLine_.assign(reinterpret_cast<const char*>(start), static_cast<std::size_t>(stop - start));
    capture->offset_ = static_cast<long>(parser->input->consumed) + static_cast<long>(cur - base);
}

void XmlErrorCapture::OnGeneric(void* /*self*/, const char* /*format*/, ...)
{
    // The few messages libxml2 writes without a structured record (XPath
    // evaluation notes) repeat what the structured error already says.
}

} // namespace msxml
