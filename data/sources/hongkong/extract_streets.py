#!/usr/bin/env python3
"""Turn the Lands Department's bilingual street-name workbook into streets.tsv.

Usage: extract_streets.py PSI_STREET_NAME.xlsx > streets.tsv

The workbook (sheet 1) has three columns: English Name, Chinese Name and
Dist_Council1 (one or more District Council codes joined by "-").  Output is
UTF-8, tab-separated, sorted by Chinese name then English name, with a header:

  chinese            the Chinese name exactly as published (traditional
                     characters, full-width digits kept)
  english            the English name in the case Hong Kong writes it on
                     street signs ("Queen's Road Central"), with any comma
                     dropped, since a comma separates the parts of a result
  english_published  the English name as published (upper case)
  districts          District Council codes, "-"-joined, of every row that
                     gave this pair

Rows without a Chinese name are left out (they cannot be looked up).  A
Chinese name given with several English names keeps one line per pair; the
districts column tells them apart.  Standard library only.
"""
import re
import sys
import zipfile
import xml.etree.ElementTree as ET

NS = '{http://schemas.openxmlformats.org/spreadsheetml/2006/main}'

# Lower-case inside a name, as the street signs write them.
SMALL_WORDS = {'OF', 'THE', 'AND', 'DE', 'DU', 'DES', 'LA', 'LE', 'DA', 'DO', 'DOS', 'DAS'}
# Names whose capitals title-casing cannot know.
SPELLINGS = {'MACDONNELL': 'MacDonnell', 'MACGREGOR': 'MacGregor'}


def sheet_rows(path):
    """Yield each row of sheet 1 as a dict from column letter to text."""
    with zipfile.ZipFile(path) as book:
        shared = []
        if 'xl/sharedStrings.xml' in book.namelist():
            for item in ET.fromstring(book.read('xl/sharedStrings.xml')).iter(NS + 'si'):
                shared.append(''.join(t.text or '' for t in item.iter(NS + 't')))
        sheet = ET.fromstring(book.read('xl/worksheets/sheet1.xml'))
    for row in sheet.iter(NS + 'row'):
        cells = {}
        for cell in row.iter(NS + 'c'):
            column = re.match(r'[A-Z]+', cell.get('r')).group(0)
            value = cell.find(NS + 'v')
            if cell.get('t') == 's' and value is not None:
                cells[column] = shared[int(value.text)]
            elif cell.get('t') == 'inlineStr':
                cells[column] = ''.join(t.text or '' for t in cell.iter(NS + 't'))
            else:
                cells[column] = value.text if value is not None else ''
        yield cells


def title_word(word, first):
    if word in SPELLINGS:
        return SPELLINGS[word]
    if not first and word in SMALL_WORDS:
        return word.lower()
    if re.fullmatch(r'\d+(ST|ND|RD|TH)', word):
        return word.lower()
    if re.fullmatch(r'[IVX]{2,4}', word):
        return word
    if re.fullmatch(r'MC[A-Z]{2,}', word):
        return 'Mc' + word[2:].capitalize()
    # Capitalise after a hyphen and after an apostrophe that starts a name
    # (D'Aguilar), but not before a possessive s (Queen's).
    parts = re.split(r"(-|'(?!S\b))", word)
    return ''.join(p if p in ('-', "'") else p.capitalize() for p in parts)


def sign_case(published):
    """Write an upper-case name the way the street signs do.

    >>> sign_case("QUEEN'S ROAD CENTRAL")
    "Queen's Road Central"
    >>> sign_case("D'AGUILAR STREET"), sign_case('BEL-AIR PEAK AVENUE')
    ("D'Aguilar Street", 'Bel-Air Peak Avenue')
    >>> sign_case('MACDONNELL ROAD'), sign_case('MCGREGOR STREET')
    ('MacDonnell Road', 'McGregor Street')
    >>> sign_case('AVENUE DE VERSAILLES'), sign_case('TELFORD PLAZA II')
    ('Avenue de Versailles', 'Telford Plaza II')
    >>> sign_case('FAIRVIEW PARK SECTION C, 1ST STREET')
    'Fairview Park Section C 1st Street'
    """
    words = published.replace(',', ' ').split()
    return ' '.join(title_word(w, i == 0) for i, w in enumerate(words))


def main():
    pairs = {}
    rows = sheet_rows(sys.argv[1])
    header = next(rows)
    if (header.get('A'), header.get('B')) != ('English Name', 'Chinese Name'):
        sys.exit('unexpected header %r: is this the street-name workbook?' % header)
    for row in rows:
        english = ' '.join((row.get('A') or '').split())
        chinese = (row.get('B') or '').strip()
        if not english or not chinese or chinese in ('NA', 'N/A', '-'):
            continue
        districts = pairs.setdefault((chinese, english), set())
        districts.update(d for d in (row.get('C') or '').split('-') if d)
    out = sys.stdout
    out.write('chinese\tenglish\tenglish_published\tdistricts\n')
    for (chinese, english), districts in sorted(pairs.items()):
        out.write('%s\t%s\t%s\t%s\n' % (chinese, sign_case(english), english, '-'.join(sorted(districts))))


if __name__ == '__main__':
    main()
