"""Question tokens, the question core and the unit written after a number.

These follow the question reader closely enough that the generator finds the
same value slots in a documented question as the reader will.
"""

import re
import unicodedata

import units

WORD, NUMBER, GROUP, SYMBOL = range(4)

NORMALISE = {
    '\u00a0': ' ', '\u00b7': '*', '\u00d7': '*', '\u22c5': '*',
    '\u2013': '-', '\u2014': '-', '\u2212': '-',
    '\u2018': "'", '\u2019': "'", '\u201c': '"', '\u201d': '"',
    '\u2264': '<=', '\u2265': '>=',
}

LEADING_PHRASES = [
    ['please'], ['can', 'you'], ['could', 'you'], ['what', 'is'], ['what', 'are'], ["what's"],
    ['whats'], ['find'], ['compute'], ['calculate'], ['determine'], ['evaluate'], ['give'],
    ['get'], ['obtain'], ['tell', 'me'], ['work', 'out'], ['me'], ['the'],
]

# Printed fractions as decimals: "33⅓ rpm" is "33.333333333333 rpm", "½ kg" is "0.5 kg".
FRACTIONS = {
    '\u00bd': '.5', '\u00bc': '.25', '\u00be': '.75', '\u2153': '.333333333333', '\u2154': '.666666666667',
    '\u2155': '.2', '\u2156': '.4', '\u2157': '.6', '\u2158': '.8', '\u2159': '.166666666667',
    '\u215a': '.833333333333', '\u215b': '.125', '\u215c': '.375', '\u215d': '.625', '\u215e': '.875',
}

UNIT_CHARS = set('/^*()\u00b0%-')


def _normalised(text):
    """The text with the reader's replacements: subscript digits as digits ("m₁" is "m1"), a
    printed fraction after digits as their decimals and standing alone as a number of its own."""
    out = []
    for c in text:
        if '\u2080' <= c <= '\u2089':
            out.append(chr(ord('0') + ord(c) - 0x2080))
            continue
        decimals = FRACTIONS.get(c)
        if decimals is not None:
            before = out[-1][-1] if out else ' '
            if '0' <= before <= '9':
                out.append(decimals)
                continue
            if not (before.isascii() and (before.isalpha() or before in '_.')):
                out.append('0' + decimals)
                continue
        out.append(NORMALISE.get(c, c))
    return ''.join(out)


class Token:
    __slots__ = ('text', 'lower', 'value', 'after_space', 'kind')

    def __init__(self, text, kind, after_space, value=float('nan')):
        self.text = text
        self.lower = text.lower()
        self.kind = kind
        self.after_space = after_space
        self.value = value

    def __repr__(self):
        return f'{["W", "N", "G", "S"][self.kind]}:{self.text}'


def _is_letter(c):
    return (c.isascii() and c.isalpha()) or (ord(c) >= 0xAA and c.isalpha())


def _is_numeric(c):
    return ('0' <= c <= '9') or (ord(c) >= 0xB2 and unicodedata.category(c) in ('Nd', 'Nl', 'No'))


_FLOAT = re.compile(r'[+-]?([0-9]+(\.[0-9]*)?|\.[0-9]+)([eE][+-]?[0-9]+)?$')


def tokenize(text):
    text = _normalised(text[:2000])
    out = []
    k = 0
    n = len(text)
    while k < n and len(out) < 400:
        c = text[k]
        if c.isspace():
            k += 1
            continue
        after = k == 0 or text[k - 1].isspace()
        if c == '(':
            j = k + 1
            while j < n and text[j] not in '()':
                j += 1
            if j < n and text[j] == ')':
                pieces = [p.strip() for p in text[k + 1:j].split(',')]
                if 2 <= len(pieces) <= 2000 and all(
                        p and any('0' <= ch <= '9' for ch in p) and all(ch in '0123456789+-.eE' for ch in p)
                        and _FLOAT.match(p) for p in pieces):
                    t = Token('(' + ', '.join(pieces) + ')', GROUP, after)
                    t.lower = t.text
                    out.append(t)
                    k = j + 1
                    continue
        if c == '[':
            depth = 0
            j = k
            while j < n:
                if text[j] == '[':
                    depth += 1
                elif text[j] == ']':
                    depth -= 1
                    if depth == 0:
                        break
                j += 1
            if j < n:
                out.append(Token(text[k:j + 1], GROUP, after))
                k = j + 1
                continue
            out.append(Token('[', SYMBOL, after))
            k += 1
            continue
        if _number_starts(text, k):
            j = k
            if text[j] in '+-':
                j += 1
            while j < n and '0' <= text[j] <= '9':
                j += 1
            if j + 1 < n and text[j] == '.' and '0' <= text[j + 1] <= '9':
                j += 1
                while j < n and '0' <= text[j] <= '9':
                    j += 1
            if j < n and text[j] in 'eE':
                e = j + 1
                if e < n and text[e] in '+-':
                    e += 1
                if e < n and '0' <= text[e] <= '9':
                    while e < n and '0' <= text[e] <= '9':
                        e += 1
                    if not (e < n and _is_letter(text[e])):
                        j = e
            t = Token(text[k:j], NUMBER, after, float(text[k:j]))
            out.append(t)
            k = j
            continue
        end = _dotted_end(text, k)
        if end:
            word = text[k:end].replace('.', '')
            out.append(Token(word, WORD, after))
            k = end
            continue
        if _is_letter(c) or c == '_':
            j = k + 1
            while j < n:
                ch = text[j]
                if _is_letter(ch) or _is_numeric(ch) or ch == '_':
                    j += 1
                elif ch in "-'" and j + 1 < n and _is_letter(text[j + 1]):
                    j += 1
                else:
                    break
            out.append(Token(text[k:j], WORD, after))
            k = j
            continue
        out.append(Token(c, SYMBOL, after))
        k += 1
    return out


def _is_word_character(c):
    return _is_letter(c) or _is_numeric(c) or c == '_'


def _dotted_end(text, k):
    """Where "p.d.", "e.m.f." or "r.m.s" (single letters with points between) ends; else 0."""
    n = len(text)
    if k > 0 and (_is_word_character(text[k - 1]) or text[k - 1] == '.'):
        return 0

    def ascii_letter(j):
        return j < n and text[j].isascii() and text[j].isalpha()

    i, letters = k, 0
    while ascii_letter(i) and i + 1 < n and text[i + 1] == '.':
        letters += 1
        i += 2
    if letters >= 2 and ascii_letter(i) and not (i + 1 < n and _is_word_character(text[i + 1])):
        return i + 1
    if letters < 2 or (i < n and (_is_word_character(text[i]) or text[i] == '.')):
        return 0
    return i


def _number_starts(text, k):
    n = len(text)
    c = text[k]
    if '0' <= c <= '9':
        return True
    if c == '.' and k + 1 < n and '0' <= text[k + 1] <= '9':
        return True
    if c in '+-':
        if k + 1 < n and ('0' <= text[k + 1] <= '9' or
                          (text[k + 1] == '.' and k + 2 < n and '0' <= text[k + 2] <= '9')):
            return k == 0 or text[k - 1].isspace() or text[k - 1] in '([{,=:;<>'
    return False


def core(tokens):
    start, end = 0, len(tokens)
    changed = True
    while changed:
        changed = False
        for ph in LEADING_PHRASES:
            seg = tokens[start:start + len(ph)]
            if (len(seg) == len(ph) and all(t.kind == WORD and t.lower == w for t, w in zip(seg, ph))
                    and end - start > len(ph)):
                start += len(ph)
                changed = True
                break
    while end > start and tokens[end - 1].kind == SYMBOL and tokens[end - 1].text in '.?!':
        end -= 1
    return tokens[start:end]


def unit_words(tokens, p):
    """The longest run after the number at p that spells a unit: (text, count, Unit) or None."""
    text = ''
    result = None
    for i in range(1, 8):
        if p + i >= len(tokens):
            break
        t = tokens[p + i]
        if i >= 2 and t.after_space:
            break
        if t.kind == GROUP:
            break
        if t.kind == SYMBOL:
            if t.text not in UNIT_CHARS:
                break
            if i == 1 and t.text not in '%\u00b0':
                break
        if t.kind == NUMBER and i == 1:
            break
        text += t.text
        if text[-1] in '(*-/^':
            continue
        try:
            result = (text, i, units.parse_unit(text))
        except units.UnitError:
            pass
    return result
