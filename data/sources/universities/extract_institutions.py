#!/usr/bin/env python3
"""Keep the mainland institutions of higher education from a school list
(tab-separated, header id type parent_id name_cn name_en alias is_abroad
is_world_known school_type is_double_first education_type province city
is_985) and write institutions_cn.tsv.

Usage: extract_institutions.py schools.csv > institutions_cn.tsv

Kept: rows with is_abroad 0 whose province is a mainland one (Hong Kong,
Macao, Taiwan and rows without a province are left out).  Output is UTF-8,
tab-separated, sorted by Chinese name, with a header:

  chinese         the name as listed (a "/" between two names keeps the first)
  province        short province name as listed (北京, 内蒙古 ...)
  city            prefecture-level city as listed ("-" when unknown)
  school_type     subject group (综合类, 理工类, 师范类, 高职类 ...)
  level           education type as listed (本科, 专科, 独立学院 ...)
  former_names    earlier or other Chinese names from the alias column, ";"-joined
  english         the English name where the list gives one (rare)

Standard library only.
"""
import csv
import re
import sys

NOT_MAINLAND = {'香港', '澳门', '台湾', 'NULL', ''}
HAN = re.compile(r'[\u3400-\u9fff]')


def main():
    rows = {}
    with open(sys.argv[1], encoding='utf-8', newline='') as f:
        for row in csv.DictReader(f, delimiter='\t'):
            if row['is_abroad'] != '0':
                continue
            province = row['province'].strip()
            province = {'山东省': '山东', '内蒙': '内蒙古'}.get(province, province)
            if province in NOT_MAINLAND:
                continue
            chinese = row['name_cn'].split('/')[0].split('|')[0].strip()
            if not HAN.search(chinese):
                continue
            aliases = [a.strip() for a in row['alias'].split('::')]
            former = sorted({a for a in aliases if HAN.search(a) and a != chinese})
            city = row['city'].strip()
            record = (province, city if city not in ('', 'NULL') else '-',
                      row['school_type'].strip(), row['education_type'].strip(),
                      ';'.join(former), ' '.join(row['name_en'].split()))
            # A name listed twice keeps the line that says more.
            if chinese not in rows or sum(map(len, record)) > sum(map(len, rows[chinese])):
                rows[chinese] = record
    out = sys.stdout
    out.write('chinese\tprovince\tcity\tschool_type\tlevel\tformer_names\tenglish\n')
    for chinese in sorted(rows):
        out.write(chinese + '\t' + '\t'.join(rows[chinese]) + '\n')


if __name__ == '__main__':
    main()
