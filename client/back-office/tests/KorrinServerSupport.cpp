// The plug-in library's folder (KORRIN_LIBRARY, set on this source by the
// test program it is compiled into).
#include "KorrinServerSupport.h"

namespace korrin_test
{
std::string KorrinLibraryFolder()
{
    return std::filesystem::path(KORRIN_LIBRARY).parent_path().string();
}
} // namespace korrin_test
