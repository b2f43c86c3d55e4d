// A catalog of the test's class whose window opens the panel of the test's
// class, made as the catalog window makes its plain one: for the tests that
// open a panel from its catalog's window. It is made as the catalog is, or
// with the global info alone (the first read not sent at once).
#pragma once

#include "velcore/catalog/Catalog.h"

namespace template_test
{
template <class Catalog, class PanelClass>
class CatalogWithPanel : public Catalog
{
public:
    explicit CatalogWithPanel(CGlobalInfo* info) : Catalog(info, false) {}
    using Catalog::Catalog;

    CDlgCatalog* GetDlgEdit() override
    {
        if (!this->m_dlgEdit && this->ListWindow())
            this->m_dlgEdit = new PanelClass(this, this->m_request, this->m_globalInfo);
        return CCatalog::GetDlgEdit();
    }
    PanelClass* Panel() { return dynamic_cast<PanelClass*>(GetDlgEdit()); }
};
} // namespace template_test
