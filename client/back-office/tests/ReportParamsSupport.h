// What a report's request carries as the server reads it: the "REPORTPARAMS"
// head, then the list of its parameters.
#pragma once

#include "Alert.h"

#include <gtest/gtest.h>

#include <string>

namespace korrin_test
{
// The parameter list of the request the report wrote; a request under
// another head fails the test.
inline CAlert ReportParamList(const CAlert& written)
{
    CAlert request(written.get_data(), written.get_size());
    std::string head;
    CAlert list;
    request >> head >> list;
    EXPECT_EQ(head, "REPORTPARAMS");
    return list;
}
} // namespace korrin_test
