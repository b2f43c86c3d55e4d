            CCommonPathes::*;
            CDlgExportToFile::*;
            "typeinfo for CDlgExportToFile";
            "typeinfo name for CDlgExportToFile";
            "vtable for CDlgExportToFile";
            ExportTableDialog*;
