"""Generates the pinyin table py.txt from Unihan's readings and the hand
corrections in data/sources/pinyin_corrections.txt.

The output depends on these inputs alone, so the committed table can be
checked by regenerating it. data/tools/README.md gives the reading rules; the
Unihan data is used under the Unicode License v3 (data/LICENSE-Unicode.txt).
"""

import bz2
import re
import unicodedata

from . import files

# The Unihan release the rules and corrections were tuned on and py.txt was
# made from. Another release moves readings, so it is refused up front rather
# than showing up as an unexplained difference in the regenerated table.
UNIHAN_VERSION = "15.0"
VERSION_LINE = re.compile(r"^# Unicode version: (\S+)")

# A second reading is kept only when the frequency list shows it in real use:
# at least this share of the main reading's count and this many occurrences.
# Below that it is a literary or dialect reading that would put parentheses
# around the character in every address that holds it.
SECOND_READING_SHARE = 0.05
SECOND_READING_MIN_COUNT = 30

SYLLABLE = re.compile(r"^[a-zü]+$")

# Marks whose reading is not their compatibility form, with what an English
# address carries in their place. Blanks never appear: the engine shows a
# reading that holds a blank in parentheses and trims it away at the ends, so
# a mark that should vanish gets an empty reading. The marks that divide the
# parts of an address vanish: the translator already puts a comma between
# the parts it finds, and a comma kept in front of a name would leave the
# name without its capital (",dongcheng District").
PUNCTUATION = {
    "\u3000": "",  # ideographic space
    "\uff0c": "",  # full-width comma
    "\u3001": "",  # enumeration comma
    "\u3002": "",  # full stop: an address ends without one
    "\uff5e": "-",  # full-width tilde, a range (1～3号)
    "\u00b7": "-",  # middle dot between the words of a transliterated name
    "\u30fb": "-",  # katakana middle dot, the same use
    "\u2014": "-",  # dashes in number ranges (1—3号)
    "\u2015": "-",
    "\u2013": "-",
    "\u2012": "-",
    "\u2026": "...",
    "\u2025": "..",
    "\u2018": "'",
    "\u2019": "'",
    "\u201c": '"',
    "\u201d": '"',
    "\u3008": '"',  # angle and title brackets quote names
    "\u3009": '"',
    "\u300a": '"',
    "\u300b": '"',
    "\u300c": '"',
    "\u300d": '"',
    "\u300e": '"',
    "\u300f": '"',
    "\u3014": "(",
    "\u3015": ")",
    "\u3016": "[",
    "\u3017": "]",
    "\u3010": "[",
    "\u3011": "]",
    "\u2116": "No.",  # numero sign, a house number
}


def toneless(syllable):
    """Lower-case pinyin without tone marks; ü keeps its diaeresis."""
    decomposed = unicodedata.normalize("NFD", syllable.strip().lower())
    kept = []
    for ch in decomposed:
        if unicodedata.combining(ch):
            if ch == "\u0308" and kept and kept[-1] == "u":
                kept.append(ch)
            continue
        kept.append(ch)
    result = unicodedata.normalize("NFC", "".join(kept))
    return result if SYLLABLE.match(result) else None


def unique(items):
    seen = []
    for item in items:
        if item and item not in seen:
            seen.append(item)
    return seen


def read_unihan(*paths):
    """Per code point: field name -> raw value, for the fields used here."""
    wanted = {
        "kMandarin",
        "kHanyuPinlu",
        "kTGHZ2013",
        "kXHC1983",
        "kHanyuPinyin",
        "kSimplifiedVariant",
    }
    fields = {}
    for path in paths:
        with bz2.open(path, "rt", encoding="utf-8") as source:
            version, checked = None, False
            for line in source:
                if line.startswith("#"):
                    match = VERSION_LINE.match(line)
                    version = match.group(1) if match else version
                    continue
                if not line.strip():
                    continue
                if not checked:  # the header is over
                    check_unihan_version(path, version)
                    checked = True
                code, field, value = line.rstrip("\n").split("\t", 2)
                if field in wanted:
                    fields.setdefault(int(code[2:], 16), {})[field] = value
    return fields


def check_unihan_version(path, version):
    """Refuses a Unihan file of another release than UNIHAN_VERSION."""
    if version is not None and (version + ".").startswith(UNIHAN_VERSION + "."):
        return
    found = f"Unicode {version}" if version else "no '# Unicode version:' line in its header"
    raise SystemExit(
        f"{path}: {found}, but this generator expects Unihan of Unicode {UNIHAN_VERSION}, "
        f"the release py.txt and pinyin_corrections.txt were made for; pass --unihan and "
        f"--variants files of that release (Debian 12's unicode-data package has them)"
    )


def indexed_readings(value):
    """Readings of a dictionary field: 'page.pos:r1,r2 page.pos:r3'."""
    result = []
    for entry in value.split():
        for reading in entry.split(":", 1)[-1].split(","):
            result.append(toneless(reading))
    return unique(result)


def frequencies(value):
    """kHanyuPinlu 'zhǎng(1879) cháng(1179)' -> {zhang: 1879, chang: 1179}."""
    counts = {}
    for reading, count in re.findall(r"([^\s(]+)\((\d+)\)", value):
        syllable = toneless(reading)
        if syllable:
            counts[syllable] = counts.get(syllable, 0) + int(count)
    return counts


def inside_another(reading, kept):
    """True when `reading` and a kept reading contain one another as GBK bytes,
    which would make the engine's merge swallow one of them."""
    encoded = reading.encode("gbk")
    return any(encoded in other.encode("gbk") or other.encode("gbk") in encoded for other in kept)


def choose_readings(entry):
    """The readings a character takes in a place name, most used first.

    The modern national norm (kTGHZ2013, else kXHC1983) decides which readings
    are standard; the frequency list (kHanyuPinlu) ranks them where it knows
    the character, and the customary reading (kMandarin) elsewhere. Only the
    frequency list can add a second reading, and only a standard one.
    """
    standard = indexed_readings(entry.get("kTGHZ2013", "")) or indexed_readings(
        entry.get("kXHC1983", "")
    )
    mandarin = unique(toneless(r) for r in entry.get("kMandarin", "").split())
    fallback = indexed_readings(entry.get("kHanyuPinyin", ""))
    counts = frequencies(entry.get("kHanyuPinlu", ""))
    ranked = sorted(
        (r for r in counts if not standard or r in standard), key=lambda r: -counts[r]
    )
    if ranked:
        chosen = [ranked[0]]
        for reading in ranked[1:]:
            if (
                counts[reading] >= SECOND_READING_SHARE * counts[ranked[0]]
                and counts[reading] >= SECOND_READING_MIN_COUNT
                and not inside_another(reading, chosen)
            ):
                chosen.append(reading)
        return chosen
    customary = [r for r in mandarin if not standard or r in standard]
    for candidates in (customary, standard, mandarin, fallback):
        if candidates:
            return candidates[:1]
    return []


def own_readings(entry):
    """Every reading any field gives the character."""
    return (
        set(indexed_readings(entry.get("kTGHZ2013", "")))
        | set(indexed_readings(entry.get("kXHC1983", "")))
        | set(indexed_readings(entry.get("kHanyuPinyin", "")))
        | set(frequencies(entry.get("kHanyuPinlu", "")))
        | {toneless(r) for r in entry.get("kMandarin", "").split()}
    )


def simplified_twin(character, entry):
    """The one simplified form of a traditional character, or None."""
    twins = {
        chr(int(variant.split("<")[0][2:], 16))
        for variant in entry.get("kSimplifiedVariant", "").split()
    }
    twins.discard(character)
    return twins.pop() if len(twins) == 1 else None


def read_corrections(path):
    """Hand corrections: 'character reading reading ...' per line, # comments."""
    corrections = {}
    with open(path, encoding="utf-8") as source:
        for number, line in enumerate(source, 1):
            line = line.split("#", 1)[0].strip()
            if not line:
                continue
            character, *readings = line.split()
            if len(character) != 1 or not readings:
                raise SystemExit(f"{path}:{number}: expected a character and its readings")
            for reading in readings:
                if not SYLLABLE.match(reading):
                    raise SystemExit(f"{path}:{number}: '{reading}' is not a toneless syllable")
            corrections[character] = readings
    return corrections


def gbk_characters():
    """Every two-byte GBK code with the character it stands for, in code order."""
    for lead in range(0x81, 0xFF):
        for trail in range(0x40, 0xFF):
            if trail == 0x7F:
                continue
            code = bytes((lead, trail))
            try:
                character = code.decode("gbk")
            except UnicodeDecodeError:
                continue
            if len(character) == 1:
                yield code, character


def is_ideograph(character):
    name = unicodedata.name(character, "")
    return name.startswith("CJK ") and "IDEOGRAPH" in name


def symbol_reading(character):
    """ASCII twin of a full-width or compatibility form, or None to leave it."""
    if character in PUNCTUATION:
        return PUNCTUATION[character]
    folded = unicodedata.normalize("NFKC", character)
    if folded == character or not folded.isascii() or not folded.isprintable():
        return None
    folded = folded.strip()
    return None if " " in folded else folded


def ideograph_readings(unihan, corrections):
    """Readings of every GBK ideograph that has one."""
    entries = {}
    chosen = {}
    for _, character in gbk_characters():
        if not is_ideograph(character):
            continue
        entry = unihan.get(ord(character))
        if entry is None:
            entry = unihan.get(ord(unicodedata.normalize("NFKC", character)), {})
        entries[character] = entry
        chosen[character] = corrections.get(character) or choose_readings(entry)
    # A traditional form outside the modern norm reads as its simplified twin
    # wherever the twin's readings are also its own: its customary reading is
    # often a classical or Taiwanese one (鉻 luo where 铬 is ge), and a
    # correction made for the simplified form then holds for both (長 as 长).
    for character, entry in entries.items():
        twin = simplified_twin(character, entry)
        if (
            character not in corrections
            and "kTGHZ2013" not in entry
            and chosen.get(twin)
            and set(chosen[twin]) <= own_readings(entry)
        ):
            chosen[character] = chosen[twin]
    # Japanese-only forms without any Mandarin reading stay out; the engine
    # copies an unlisted character unchanged.
    return {character: readings for character, readings in chosen.items() if readings}


def build_table(unihan, corrections):
    lines = []
    unused = dict(corrections)
    ideographs = ideograph_readings(unihan, corrections)
    for _, character in gbk_characters():
        unused.pop(character, None)
        if character == "\u3007":  # the zero of written numbers
            readings = ["ling"]
        elif is_ideograph(character):
            if character not in ideographs:
                continue
            readings = ideographs[character]
        else:
            reading = symbol_reading(character)
            if reading is None:
                continue
            readings = [reading]
        for i, reading in enumerate(readings):
            if inside_another(reading, readings[:i]):
                raise SystemExit(f"{character}: readings {readings} contain one another")
        lines.extend(character + reading for reading in readings)
    if unused:
        raise SystemExit(f"corrections for characters outside GBK: {''.join(unused)}")
    return files.gbk_lines(lines)


def build(unihan=files.UNIHAN_READINGS, variants=files.UNIHAN_VARIANTS,
          corrections=files.CORRECTIONS):
    """py.txt's bytes. Raises SystemExit with a message on a Unihan file of
    another release, a malformed correction or readings that contain one
    another."""
    return build_table(read_unihan(unihan, variants), read_corrections(corrections))
