"""The module every table tool imports; no tool imports another.

files        where the sources, generated files and tables live; the GBK
             line writer; writing or, with --check, comparing
keywords     the keyword table's source syntax, lines and checks; key.txt
scan         the engine's cut (the keyword that begins first) and its kind-1
             and kind-7 pieces, modelled in Python
pinyin       names spelled as the engine spells them with py.txt
places       the list of China's administrative divisions
py_table     py.txt from Unihan and the corrections
place_lines  the generated place-name lines that keywords.txt pulls in
quarter_lines  the generated lines of the quarters of a district
"""
