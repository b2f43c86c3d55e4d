/*
 * Ties four key dialog ids to the panel classes that edit them, by handing the catalogs one maker
 * function per id.
 */
#include "keys/KeyPanels.h"

#include "keys/CatalogCryptoKeys.h"
#include "common/keys/DlgCryptoKey.h"
#include "keys/DlgRsaKey.h"
#include "keys/DlgVerbaKey.h"

namespace korrin::keys
{
namespace
{
// Panel must be constructible from the catalog's address, the request and the global info; nothing
// here keeps or deletes it.
template <class Panel>
keycats::PanelMaker MakerOf()
{
    return [](CCatalog& catalog, IRequestInfo* request, CGlobalInfo* info) -> CDlgCatalog*
    { return new Panel(&catalog, request, info); };
}
} // namespace

void RegisterKeyPanels()
{
    keycats::SetPanelMaker(keycats::DIALOG_COMMON_CRYPTO_KEY, MakerOf<CDlgCryptoKeyCommonCrypto>());
    keycats::SetPanelMaker(keycats::DIALOG_KA_KEY, MakerOf<CDlgCryptoKeyKA>());
    keycats::SetPanelMaker(keycats::DIALOG_RSA_KEY, MakerOf<CDlgRsaKey>());
    keycats::SetPanelMaker(keycats::DIALOG_VERBA_KEY, MakerOf<CDlgVerbaKey>());
}
} // namespace korrin::keys
