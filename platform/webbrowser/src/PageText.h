// Small text helpers of the document model: UTF-8 and UTF-16, local paths
// of addresses, a document's source and its visible text, whole-file writes.
#pragma once

#include <optional>
#include <string>

namespace webbrowser
{

std::u16string Utf8ToUtf16(const std::string& text);
std::string Utf16ToUtf8(const std::u16string& text);

// The file an address names ("/path", "file:///path" with %-escapes), in
// UTF-8; none for any other address.
std::optional<std::string> LocalPath(const std::u16string& address);

// What a document holds as bytes: the written text in UTF-8, a local
// file's bytes, nothing for about: pages. False for an address the model
// holds no copy of (a remote page) or a file that cannot be read.
bool DocumentSource(const std::u16string& address, bool written, const std::u16string& text, std::string& source);

// The text a person sees of an HTML source (UTF-8 in and out): tags,
// scripts and styles left out, entities decoded, blanks folded, block ends
// as line breaks.
std::string PageTextOf(const std::string& html);

// Writes the bytes as the whole file: under a temporary name beside it,
// then renamed over it, so a failure leaves the old file as it was.
bool WriteWhole(const std::string& path, const std::string& bytes);

} // namespace webbrowser
