            // Symbol patterns for the report code, in linker version script syntax.
            PathAndName::*;
            CZntReport::*;
            "typeinfo for CZntReport";
            "typeinfo name for CZntReport";
            "vtable for CZntReport";
            CheckReportPeriod*;
            SaveInFile*;
