"""Prints the document properties and the page headers and footers of a
workbook, one fact a line, for the report tests:
    application <name>
    creator <login>
    created <W3C time>
    header <sheet> <left> | <right>
    footer <sheet> <left> | <right>
"""
import sys
import zipfile

import openpyxl


def main(path):
    with zipfile.ZipFile(path) as package:
        app = package.read("docProps/app.xml").decode("utf-8")
        start = app.find("<Application>") + len("<Application>")
        print("application", app[start:app.find("</Application>")])
    wb = openpyxl.load_workbook(path)
    print("creator", wb.properties.creator)
    print("created", wb.properties.created.strftime("%Y-%m-%dT%H:%M:%S"))
    for ws in wb.worksheets:
        print("header", ws.title, ws.oddHeader.left.text, "|", ws.oddHeader.right.text)
        print("footer", ws.title, ws.oddFooter.left.text, "|", ws.oddFooter.right.text)


if __name__ == "__main__":
    main(sys.argv[1])
