// The edit panel driven by a row: a reference panel (DlgReferencePanel.h)
// whose fields show, read, compare and check the record as the table row's
// panel fields say, instead of a class that writes them out. A panel field
// is one edit control holding one field of the record:
//   - a text field shows as it is and is read as typed;
//   - a number field shows as an unsigned number (nothing for a record
//     being added) and is read from the leading digits of its text;
//   - its rule runs on the trimmed text, for every record or for a record
//     being added only: REQUIRED refuses an empty text, POSITIVE also one
//     that reads as no number above 0;
//   - its look-up (for a record being added only: a stored record's key is
//     its own) refuses a text another record holds, naming the field and
//     the look-up's own text.
// The checks run in row order and stop at the first refusal.
// Threads: the window thread only, as every panel.
#pragma once

#include "kit/DlgReferencePanel.h"
#include "kit/RowCatalog.h"

#include <string>

template <class Table>
class TRowPanel : public TDlgReferencePanel<typename Table::Record>
{
    using Base = TDlgReferencePanel<typename Table::Record>;

public:
    using Record = typename Table::Record;

    TRowPanel(CCatalog* catalog, IRequestInfo* request, CGlobalInfo* globalInfo)
        : Base(catalog, request, Table::Row().panelDialog, globalInfo, Table::Row().controls)
    {
    }

protected:
    bool IsNew(const Record& record) const override { return TRowCatalog<Table>::IsEmptyRecord(record); }

    void Show(const Record* record) override
    {
        const bool isNew = record != nullptr && IsNew(*record);
        for (const korrin::rows::PanelField& field : Table::Row().fields)
            this->SetItem(field.control, record != nullptr ? field.show(record, isNew) : std::string());
    }

    void Read(Record& record) override
    {
        for (const korrin::rows::PanelField& field : Table::Row().fields)
            field.read(&record, this->Item(field.control));
    }

    bool Differ(const Record& read, const Record& shown) const override
    {
        for (const korrin::rows::PanelField& field : Table::Row().fields)
            if (field.differ(&read, &shown))
                return true;
        return false;
    }

    int Check(int show) override
    {
        using korrin::rows::Rule;
        namespace refpanel = korrin::refpanel;
        const bool insert = this->IsInsertMode(this->Shown());
        for (const korrin::rows::PanelField& field : Table::Row().fields)
        {
            if (field.insertChecksOnly && !insert)
                continue;
            const std::string text = refpanel::Trim(this->Item(field.control));
            if (field.rule != Rule::NONE && text.empty())
                return this->Refuse(show, refpanel::TEXT_NOT_DEFINED, field.label, field.control);
            if (field.rule == Rule::POSITIVE && static_cast<int>(refpanel::ReadUnsigned(text)) <= 0)
                return this->Refuse(show, refpanel::TEXT_INCORRECT, field.label, field.control);
            if (field.inUse != nullptr && insert && field.inUse(this->m_catalog, text))
                return this->Refuse(show, refpanel::TEXT_INCORRECT, field.label, field.control, field.inUseText);
        }
        return 1;
    }
};
