#include "users/catalog/CatalogUserMivoModules.h"

#include "kit/Text.h"

std::string CCatalogUserMivoModules::GetCatalogTitle()
{
    return korrin::Text(TEXT_TITLE);
}
