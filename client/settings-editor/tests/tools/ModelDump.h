// The canonical text of a settings model, for the tests and benchmarks: one
// line per field that differs from its default, lists in their order, the
// clients, templates and users by code after the firm-wide settings, and
// the load-error rows last. Two models that read alike dump alike.
#pragma once

#include <string>
#include <vector>

#include "model/DealerEditorTypes.h"

namespace scrivel::testing
{

std::string DumpModel(const TOptDealer& dealer, const AnsiString& limitKinds);
// The rows as "row N: text", one a line.
std::string DumpRows(const std::vector<std::string>& rows);

} // namespace scrivel::testing
