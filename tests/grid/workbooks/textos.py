#!/usr/bin/python3
# The long texts of textos-longos.xls and textos-mistos.xls, and of their
# xlwt twins: writes NAME.fods (LibreOffice's source) or, with --xlwt,
# NAME-xlwt.xls (Debian's python3-xlwt, for /usr/bin/python3).
#
#   textos.py OUT_DIR [--xlwt]
import sys
from xml.sax.saxutils import escape

def cycle(piece, length):
    return (piece * (length // len(piece) + 1))[:length]

# Column A of each workbook's one sheet, top to bottom.
BOOKS = {
    # Texts past what one record holds, the last the most a cell holds.
    'textos-longos': [
        'início',
        cycle('0123456789', 17000),
        cycle('abcdefghijklmnopqrstuvwxyz', 20000),
        cycle('Ação ', 32767),
        cycle('a' * 3000 + 'Ω' * 3000, 18000),
        'fim',
    ],
    # A text of one-byte characters carried on in the next record, where a
    # text of two-byte characters follows.
    'textos-mistos': [
        'a' * 8220,
        'Ω' * 9000,
    ],
}

def fods(texts):
    rows = ''.join('<table:table-row><table:table-cell office:value-type="string"><text:p>%s</text:p>'
                   '</table:table-cell></table:table-row>\n' % escape(t) for t in texts)
    return ('<?xml version="1.0" encoding="UTF-8"?>\n'
            '<office:document xmlns:office="urn:oasis:names:tc:opendocument:xmlns:office:1.0"\n'
            ' xmlns:table="urn:oasis:names:tc:opendocument:xmlns:table:1.0"\n'
            ' xmlns:text="urn:oasis:names:tc:opendocument:xmlns:text:1.0"\n'
            ' office:version="1.3" office:mimetype="application/vnd.oasis.opendocument.spreadsheet">\n'
            ' <office:body><office:spreadsheet><table:table table:name="Textos">\n'
            + rows + '</table:table></office:spreadsheet></office:body></office:document>\n')

out = sys.argv[1]
for name, texts in BOOKS.items():
    if '--xlwt' in sys.argv:
        import xlwt
        book = xlwt.Workbook(encoding='utf-8')
        sheet = book.add_sheet('Textos')
        for row, text in enumerate(texts):
            sheet.write(row, 0, text)
        book.save('%s/%s-xlwt.xls' % (out, name))
    else:
        with open('%s/%s.fods' % (out, name), 'w', encoding='utf-8') as f:
            f.write(fods(texts))
