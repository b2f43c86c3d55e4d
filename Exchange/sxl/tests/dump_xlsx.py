"""Reads a workbook with openpyxl and prints what a user would see of it.

One line per fact, in a fixed order, so a test can compare the whole dump:
    sheet <title>
    freeze <cell or None>
    print_rows <rows or None>
    merged <ranges, sorted>
    width <column> <min> <max> <width>  (columns with a set width)
    cell <ref> <type> <value repr>    (cells with a value, row by row)
"""
import sys

import openpyxl


def main(path):
    wb = openpyxl.load_workbook(path)
    for ws in wb.worksheets:
        print("sheet", ws.title)
        print("freeze", ws.freeze_panes)
        print("print_rows", ws.print_title_rows)
        print("merged", " ".join(sorted(str(r) for r in ws.merged_cells.ranges)))
        for letter, dim in sorted(ws.column_dimensions.items()):
            if dim.customWidth:
                print("width", letter, dim.min, dim.max, dim.width)
        for row in ws.iter_rows():
            for c in row:
                if c.value is not None:
                    print("cell", c.coordinate, c.data_type, repr(c.value))


if __name__ == "__main__":
    main(sys.argv[1])
