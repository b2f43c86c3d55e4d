#include "DlgExportData.h"

CDlgExportData::CDlgExportData(CGlobalInfo* globalInfo, int kind) : m_globalInfo(globalInfo), m_kind(kind)
{
}

CDlgExportData::~CDlgExportData() = default;
