// The audit log export of one event, as it stands in the file: event 5 of
// administrator 3 with its one field, which both the XML writer's tests and
// the export's write.
#pragma once

namespace audittest
{
inline constexpr const char* ONE_EVENT_EXPORT =
    "<?xml version=\"1.0\" encoding=\"windows-1251\"?>\r\n"
    "<Audit xmlns=\"url:mivo:audit-events\">\r\n"
    "  <Event ID=\"5\" AdminID=\"3\" DbLogin=\"sa\" EventTime=\"02.01.2024, 03:04:05\" EventType=\"SRV_X\">\r\n"
    "    <EventDescription>Desc</EventDescription>\r\n"
    "    <EventText>msg</EventText>\r\n"
    "    <EventData>\r\n"
    "      <Field ID=\"1\" Description=\"P1\" Value=\"a&amp;b\"/>\r\n"
    "    </EventData>\r\n"
    "  </Event>\r\n"
    "</Audit>\r\n";
} // namespace audittest
