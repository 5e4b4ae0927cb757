"""Unit texts to SI: the same vocabulary and rules as the engine's unit parser.

A unit is (scale, offset, dimension) with the dimension as eight Fractions in the
order mass, length, time, current, temperature, amount, luminous intensity, angle.
"""

import math
from fractions import Fraction

M, L, T, I, TH, N, J, ANG = range(8)


def _dim(**exps):
    d = [0] * 8
    names = {'M': M, 'L': L, 'T': T, 'I': I, 'Th': TH, 'N': N, 'J': J, 'A': ANG}
    for k, v in exps.items():
        d[names[k]] = v
    return tuple(Fraction(x) for x in d)


# symbol: (scale, dimension, takes a prefix)
SYMBOLS = {
    '%': (0.01, _dim(), False),
    'A': (1.0, _dim(I=1), True),
    'C': (1.0, _dim(T=1, I=1), True),
    'F': (1.0, _dim(M=-1, L=-2, T=4, I=2), True),
    'H': (1.0, _dim(M=1, L=2, T=-2, I=-2), True),
    'J': (1.0, _dim(M=1, L=2, T=-2), True),
    'K': (1.0, _dim(Th=1), True),
    'L': (0.001, _dim(L=3), True),
    'N': (1.0, _dim(M=1, L=1, T=-2), True),
    'S': (1.0, _dim(M=-1, L=-2, T=3, I=2), True),
    'T': (1.0, _dim(M=1, T=-2, I=-1), True),
    'V': (1.0, _dim(M=1, L=2, T=-3, I=-1), True),
    'W': (1.0, _dim(M=1, L=2, T=-3), True),
    'g': (0.001, _dim(M=1), True),
    'h': (3600.0, _dim(T=1), False),
    'm': (1.0, _dim(L=1), True),
    's': (1.0, _dim(T=1), True),
    't': (1000.0, _dim(M=1), False),
    'u': (1.66053906660e-27, _dim(M=1), False),
    'kg': (1.0, _dim(M=1), False),
    'cd': (1.0, _dim(J=1), False),
    'hr': (3600.0, _dim(T=1), False),
    'Pa': (1.0, _dim(M=1, L=-1, T=-2), True),
    'Hz': (1.0, _dim(T=-1), True),
    '\u03a9': (1.0, _dim(M=1, L=2, T=-3, I=-2), True),
    'Wb': (1.0, _dim(M=1, L=2, T=-2, I=-1), True),
    'eV': (1.602176634e-19, _dim(M=1, L=2, T=-2), True),
    'Wh': (3600.0, _dim(M=1, L=2, T=-2), True),
    'Nm': (1.0, _dim(M=1, L=2, T=-2), False),
    'ft': (0.3048, _dim(L=1), False),
    'mi': (1609.344, _dim(L=1), False),
    'yd': (0.9144, _dim(L=1), False),
    'hp': (745.6998715822702, _dim(M=1, L=2, T=-3), False),
    'yr': (31557600.0, _dim(T=1), False),
    'VA': (1.0, _dim(M=1, L=2, T=-3), True),
    'mol': (1.0, _dim(N=1), True),
    'rad': (1.0, _dim(A=1), True),
    'min': (60.0, _dim(T=1), False),
    'day': (86400.0, _dim(T=1), False),
    'atm': (101325.0, _dim(M=1, L=-1, T=-2), False),
    'bar': (100000.0, _dim(M=1, L=-1, T=-2), True),
    'ohm': (1.0, _dim(M=1, L=2, T=-3, I=-2), True),
    'mph': (0.44704, _dim(L=1, T=-1), False),
    'cal': (4.184, _dim(M=1, L=2, T=-2), True),
    'Cal': (4184.0, _dim(M=1, L=2, T=-2), False),
    'rpm': (0.10471975511965977, _dim(T=-1, A=1), False),
    'var': (1.0, _dim(M=1, L=2, T=-3), True),
    'VAr': (1.0, _dim(M=1, L=2, T=-3), True),
    'mho': (1.0, _dim(M=-1, L=-2, T=3, I=2), False),
    'mmHg': (133.322387415, _dim(M=1, L=-1, T=-2), False),
}

# word: (scale, offset, dimension); tried only when a word is not a symbol
SPECIAL = {
    '\u00b0': (0.017453292519943295, 0.0, _dim(A=1)),
    'deg': (0.017453292519943295, 0.0, _dim(A=1)),
    'rev': (6.283185307179586, 0.0, _dim(A=1)),
    '\u00b0C': (1.0, 273.15, _dim(Th=1)),
    'degC': (1.0, 273.15, _dim(Th=1)),
}

PREFIXES = {'G': 1e9, 'M': 1e6, 'k': 1000.0, 'c': 0.01, 'm': 0.001, 'u': 1e-6,
            '\u00b5': 1e-6, '\u03bc': 1e-6, 'n': 1e-9, 'p': 1e-12, 'f': 1e-15}

WORD_CHARS = set('\u00b0\u00b5\u03a9\u03bc')


class UnitError(Exception):
    pass


class Unit:
    __slots__ = ('scale', 'offset', 'dim')

    def __init__(self, scale, offset, dim):
        self.scale, self.offset, self.dim = scale, offset, dim

    def __repr__(self):
        return f'Unit({self.scale}, {self.offset}, {self.dim})'


def dimension_from_ints(exps):
    return tuple(Fraction(x) for x in exps)


def parse_rational(text):
    text = text.strip()
    try:
        if '/' in text:
            a, b = text.split('/', 1)
            p, q = _int(a.strip()), _int(b.strip())
            if q == 0:
                return None
            return Fraction(p, q)
        if '.' in text:
            a, b = text.split('.', 1)
            neg = text.startswith('-')
            digits = (a + b).lstrip('+-')
            if len(b) > 18 or not digits.isdigit():
                return None
            v = Fraction(int(digits), 10 ** len(b))
            return -v if neg else v
        return Fraction(_int(text))
    except ValueError:
        return None


def _int(s):
    body = s[1:] if s[:1] in '+-' else s
    if not body or not body.isascii() or not body.isdigit():
        raise ValueError(s)
    return int(s)


def _tokens(text, original):
    out = []
    i = 0
    n = len(text)
    while i < n:
        c = text[i]
        if c.isspace():
            i += 1
            continue
        if c in '()*/%':
            out.append(c)
            i += 1
            continue
        if c == '1':
            nxt = text[i + 1] if i + 1 < n else ''
            if nxt and (nxt.isalnum() or nxt in '._'):
                raise UnitError(f'not a unit: {original}')
            out.append('1')
            i += 1
            continue
        if c == '^':
            j = i + 1
            if j < n and text[j] == '(':
                k = text.find(')', j)
                inner = text[j + 1:k] if k >= 0 else None
                import re
                if inner is None or not re.fullmatch(r'\s*-?[0-9]+\s*(/\s*[0-9]+\s*)?', inner):
                    raise UnitError(f'not a unit: {original}')
                out.append(text[i:k + 1])
                i = k + 1
                continue
            import re
            m = re.match(r'\^-?[0-9]+(\.[0-9]+)?', text[i:])
            if not m:
                raise UnitError(f'not a unit: {original}')
            out.append(m.group(0))
            i += len(m.group(0))
            continue
        if (c.isascii() and c.isalpha()) or c in WORD_CHARS:
            j = i
            while j < n and ((text[j].isascii() and text[j].isalpha()) or text[j] in WORD_CHARS):
                j += 1
            out.append(text[i:j])
            i = j
            continue
        raise UnitError(f'not a unit: {original}')
    return out


def parse_unit(original):
    text = (original.replace('\u00b2', '^2').replace('\u00b3', '^3').replace('\u00b7', '*')
            .replace('\u22c5', '*').replace('\u2212', '-'))
    text = text.replace('**', '^').strip()
    if not text or len(text) > 60:
        raise UnitError('empty or oversized unit')
    toks = _tokens(text, original)
    pos = [0]
    u = _product(toks, pos, original)
    if pos[0] != len(toks):
        raise UnitError(f'not a unit: {original}')
    return u


def _product(toks, pos, original):
    u = _factor(toks, pos, original)
    while pos[0] < len(toks) and toks[pos[0]] in ('*', '/'):
        op = toks[pos[0]]
        pos[0] += 1
        f = _factor(toks, pos, original)
        if u.offset != 0 or f.offset != 0:
            raise UnitError('an offset unit cannot be combined with another unit')
        if op == '*':
            u = Unit(u.scale * f.scale, 0.0, tuple(a + b for a, b in zip(u.dim, f.dim)))
        else:
            u = Unit(u.scale / f.scale, 0.0, tuple(a - b for a, b in zip(u.dim, f.dim)))
    return u


def _factor(toks, pos, original):
    if pos[0] >= len(toks):
        raise UnitError(f'not a unit: {original}')
    t = toks[pos[0]]
    pos[0] += 1
    if t == '1':
        u = Unit(1.0, 0.0, _dim())
    elif t == '(':
        u = _product(toks, pos, original)
        if pos[0] >= len(toks) or toks[pos[0]] != ')':
            raise UnitError('unbalanced parenthesis')
        pos[0] += 1
    elif t[0] in ')*/^':
        raise UnitError(f'not a unit: {original}')
    elif t in SYMBOLS:
        s = SYMBOLS[t]
        u = Unit(s[0], 0.0, s[1])
    elif t in SPECIAL:
        s = SPECIAL[t]
        u = Unit(s[0], s[1], s[2])
    elif len(t) >= 2 and t[0] in PREFIXES and t[1:] in SYMBOLS and SYMBOLS[t[1:]][2]:
        s = SYMBOLS[t[1:]]
        u = Unit(PREFIXES[t[0]] * s[0], 0.0, s[1])
    else:
        raise UnitError(f'unknown unit: {t}')
    if pos[0] < len(toks) and toks[pos[0]].startswith('^'):
        p = toks[pos[0]]
        pos[0] += 1
        r = parse_rational(p[1:].strip(' ()').replace(' ', ''))
        if r is None:
            raise UnitError(f'not a unit: {original}')
        if u.offset != 0:
            raise UnitError('an offset unit cannot be raised to a power')
        u = Unit(u.scale ** (r.numerator / r.denominator), 0.0, tuple(a * r for a in u.dim))
    return u


def same_dim_ignoring_angle(a, b):
    return all(x == y for i, (x, y) in enumerate(zip(a, b)) if i != ANG)


def to_si(number, unit_text, difference=False):
    u = parse_unit(unit_text)
    x = number * u.scale
    if not difference:
        x += u.offset
    return x, u


if __name__ == '__main__':
    for t in ['m/s^2', 'm/s**2', 'kg*m\u00b2/s\u00b2', 'km/h', 'cm^3', '\u00b0C', 'deg', 'kohm', 'm^(1/2)', 'mL']:
        print(t, parse_unit(t))
    assert parse_unit('cm^3').scale == 1.0000000000000002e-06
    math.isclose(parse_unit('km/h').scale, 1 / 3.6)
