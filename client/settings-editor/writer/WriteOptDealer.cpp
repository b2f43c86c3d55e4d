/*
 * Passes the model through seven section writers in turn, all filling the same file object.
 */
#include "writer/WriteOptDealer.h"

#include "writer/WriterSteps.h"

namespace scrivel
{

bool WriteOptDealer(TMemIniFileEx& file, const TOptDealer& dealer, const vcl::TStrings& classes)
{
    writer::WriteGeneralSection(file, dealer);
    writer::WriteCommissionSections(file, dealer, classes);
    writer::WriteSecuritySections(file, dealer);
    writer::WritePriceAndBoardSections(file, dealer);
    writer::WriteUserSections(file, dealer);
    writer::WriteClientAndTemplateSections(file, dealer);
    writer::WriteListSections(file, dealer);
    // False is never returned, so a caller learns of a failure only from an exception.
    return true;
}

} // namespace scrivel
