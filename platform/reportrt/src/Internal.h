// What the runtime's parts share inside the library.
#pragma once

#include <string>
#include <vector>

#include "reportrt/ReportRuntime.h"

namespace reportrt::detail
{

bool Validate(const std::string& xmlPath, const std::string& xsdPath, std::vector<ValidationEvent>& events,
              std::string& error);
bool ReadElementAttributes(const std::string& xmlPath, const std::string& element,
                           std::vector<std::pair<std::string, std::string>>& attributes, std::string& error);

// windows-1251 from UTF-8 (libxml2's texts and the layout files).
std::string ToCp1251(const std::string& utf8);

// The layout file's text; the saved data follows "[data]" when present.
bool ParseLayout(const std::string& text, Layout& layout, std::string& embeddedData, bool& hasData, std::string& error);
std::string FormatLayout(const Layout& layout);

// The fields a schema declares for the rows of root, in schema order
// (attributes and child elements of the row element). Empty when the
// schema names no such row.
bool SchemaFields(const std::string& xsdPath, const std::string& root, std::vector<std::string>& fields,
                  std::string& error);

// Binds the data (a file, or the bytes given when path is empty) to the
// layout; checks the root element.
bool BindData(const std::string& xmlPath, const std::string& xmlBytes, const std::string& rootTag,
              const std::vector<std::string>& schemaFields, const Layout& layout, Table& table, std::string& error);

// Whole-file writes: a temporary file beside path, renamed over it at the end.
bool WriteFileAtomic(const std::string& path, const std::string& bytes, std::string& error);
bool ReadWholeFile(const std::string& path, std::string& bytes, std::string& error);

std::string FormatRtf(const std::string& title, const Table& table);
std::string FormatPdf(const std::string& title, const Table& table);
bool WriteXlsx(const std::string& path, const std::string& title, const Table& table, std::string& error);

} // namespace reportrt::detail
