"""The engine's cut and its kind-1 and kind-7 pieces, modelled over a
keyword table, so that a generator can tell which names the table cuts apart
and what the engine makes of them."""


NUMERALS = "〇零一二三四五六七八九十百千"


def ends_in_number(text):
    """Whether TEXT ends, blanks aside, in digits (ASCII or full-width) or
    Chinese numerals: where a kind-9 keyword counts."""
    text = text.rstrip(" \t\r\n\u3000")
    return bool(text) and (text[-1] in NUMERALS or text[-1].isdigit())


def counts(entry, before):
    """Whether ENTRY's keyword counts after BEFORE: a kind-9 keyword only
    after a number; where it does not, the engine passes over it. (The
    engine also passes over a designator of one word with nothing before
    it; the names generated here always have text there.)"""
    if entry.kind == "9":
        return ends_in_number(before)
    return True


class Scanner:
    """The engine's choice of keywords: the keyword that begins first in what
    is left wins, whatever its length; at an equal start the earlier line."""

    def __init__(self, entries):
        self.first = {}
        for index, entry in enumerate(entries):
            self.first.setdefault(entry.keyword, (index, entry))
        self.lengths = sorted({len(keyword) for keyword in self.first})

    def passes(self, text):
        """(text before, entry) for each pass; entry None for the rest."""
        out = []
        while text:
            best = None
            for start in range(len(text)):
                for length in self.lengths:
                    found = self.first.get(text[start:start + length])
                    if found and counts(found[1], text[:start]) and (
                            best is None or found[0] < best[0]):
                        best = found
                if best:
                    entry = best[1]
                    out.append((text[:start], entry))
                    text = text[start + len(entry.keyword):].strip()
                    break
            else:
                out.append((text, None))
                break
        return out


def piece(before, entry, lines, speller):
    """What the engine makes of BEFORE and ENTRY's keyword as one part: kind 1,
    or kind 7, which joins the keyword up to its designator (the longest
    ending with a kind-1 line in LINES, keyword -> entry) to a name of one
    Chinese character. None when the part is no whole name (a kind-7 term of
    several parts) or a character has no single reading."""
    term = entry.term
    if entry.kind == "7" and "," in term:
        return None
    if entry.kind == "7" and len(before) == 1 and not before.isascii():
        joined = entry.keyword
        for at in range(1, len(entry.keyword)):
            ending = lines.get(entry.keyword[at:])
            if ending and ending.kind == "1":
                joined, term = entry.keyword[:at], ending.term
                break
        before += joined
    spelled = speller.spell(before) if before else ""
    if spelled is None:
        return None
    for placeholder in "*%":
        if placeholder in term:
            # The name where the term's placeholder stands.
            return " ".join(term.replace(placeholder, spelled, 1).split())
    return f"{spelled} {term}".strip()
