"""Names spelled as the engine spells them with py.txt, for the generated
lines whose term is a name in pinyin."""

# A syllable that begins with one of these gets an apostrophe after another
# syllable (Xi'an), as the engine writes it.
INITIALS = "aoe"


def read_pinyin(path):
    """Each character's readings in py.txt, in table order: a character with
    several readings has a line for each."""
    readings = {}
    for raw in path.read_bytes().decode("gbk").splitlines():
        if raw and raw[1:]:
            readings.setdefault(raw[0], []).append(raw[1:])
    return readings


class Speller:
    """Spells a name the way the pinyin table would, taking a character's
    reading from the name's own reading where the table gives several."""

    def __init__(self, table, readings):
        self.table = table
        self.readings = readings

    def syllables(self, name, hint=None):
        hint = hint if hint is not None else self.readings.get(name, "")
        hinted = hint.split() if len(hint.split()) == len(name) else [None] * len(name)
        out = []
        for char, wanted in zip(name, hinted):
            choices = self.table.get(char)
            if not choices:
                if char.isascii() and char.isalnum():
                    out.append(char)
                    continue
                return None
            if len(choices) == 1:
                out.append(choices[0])
            elif wanted in choices:
                out.append(wanted)
            else:
                return None
        return out

    def ambiguous(self, text):
        """Whether the pinyin table gives a character of TEXT several readings."""
        return any(len(self.table.get(char, ())) > 1 for char in text)

    def spell(self, name, hint=None):
        """The name in pinyin as one word, capitalised, with an apostrophe
        before a syllable that begins with a, o or e; None when a character
        has no single reading."""
        syllables = self.syllables(name, hint)
        if not syllables:
            return None
        word = syllables[0]
        for syllable in syllables[1:]:
            if syllable[0] in INITIALS and word[-1:].isalpha():
                word += "'"
            word += syllable
        return word[0].upper() + word[1:]
