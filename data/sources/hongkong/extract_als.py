#!/usr/bin/env python3
"""Collect the bilingual names of buildings, estates, villages and places from
Address Lookup Service (ALS) GeoJSON files into names_als.tsv.

Usage: extract_als.py ALS_DISTRICT.geojson... > names_als.tsv

Each feature's properties.Address.PremisesAddress holds a Chinese and an
English premises address whose parts line up field by field; this keeps the
pairs of the fields that name a place.  Output is UTF-8, tab-separated,
sorted, with a header:

  kind               building, estate, phase, village or location (a place
                     name given beside a street or village: an area)
  chinese            as published (traditional characters)
  english            in sign case ("Choi Hung Estate"); any comma dropped
  english_published  as published (upper case)
  district           the English district of the first address giving it

A pair seen in several districts keeps the district that sorts first; a
"Chinese" name with no Chinese character in it is left out.
Standard library only; the sign-case rule is extract_streets.py's.
"""
import json
import sys

from extract_streets import sign_case

FIELDS = (
    ('building', ('BuildingName',), ('BuildingName',)),
    ('estate', ('ChiEstate', 'EstateName'), ('EngEstate', 'EstateName')),
    ('phase', ('ChiEstate', 'ChiPhase', 'PhaseName'), ('EngEstate', 'EngPhase', 'PhaseName')),
    ('village', ('ChiVillage', 'VillageName'), ('EngVillage', 'VillageName')),
    ('location', ('ChiStreet', 'LocationName'), ('EngStreet', 'LocationName')),
    ('location', ('ChiVillage', 'LocationName'), ('EngVillage', 'LocationName')),
)


def dig(node, path):
    for key in path:
        if not isinstance(node, dict) or key not in node:
            return ''
        node = node[key]
    return node.strip() if isinstance(node, str) else ''


def main():
    found = {}
    for path in sys.argv[1:]:
        with open(path, encoding='utf-8') as f:
            features = json.load(f)['features']
        for feature in features:
            premises = feature['properties']['Address']['PremisesAddress']
            chinese_side = premises.get('ChiPremisesAddress', {})
            english_side = premises.get('EngPremisesAddress', {})
            district = ' '.join(english_side.get('EngDistrict', '').split())
            for kind, chinese_path, english_path in FIELDS:
                chinese = dig(chinese_side, chinese_path)
                english = ' '.join(dig(english_side, english_path).split())
                if english and any('\u3400' <= c <= '\u9fff' for c in chinese):
                    key = (kind, chinese, english)
                    found[key] = min(found.get(key, district), district)
    out = sys.stdout
    out.write('kind\tchinese\tenglish\tenglish_published\tdistrict\n')
    for (kind, chinese, english), district in sorted(found.items()):
        out.write('%s\t%s\t%s\t%s\t%s\n' % (kind, chinese, sign_case(english), english, district))


if __name__ == '__main__':
    main()
