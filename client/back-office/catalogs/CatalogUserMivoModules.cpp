#include "CatalogUserMivoModules.h"

#include "Text.h"

std::string CCatalogUserMivoModules::GetCatalogTitle()
{
    return korrin::Text(TEXT_TITLE);
}
