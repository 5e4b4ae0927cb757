#!/usr/bin/env python3
"""Writes the float text fixtures: Python's repr and '%.{n}g' of a spread of doubles.

    python3 make_float_cases.py        (run from any folder; writes beside this script)

float_cases.txt       one double per line: bits (16 hex digits), repr, then '%.{n}g' for each n of
                      the "# n:" header line, separated by tabs.
float_cases_long.txt  bits, n, '%.{n}g' for long precisions (up to 65,536 digits).

The seed is fixed, so the output is the same on every run.
"""
import math
import os
import random
import struct
import sys

PRECISIONS = (1, 2, 3, 4, 6, 17, 25)
LONG_PRECISIONS = (30, 100, 800, 65536)
HERE = os.path.dirname(os.path.abspath(__file__))

rng = random.Random(20240611)


def from_bits(bits):
    return struct.unpack('<d', struct.pack('<Q', bits))[0]


def to_bits(x):
    return struct.unpack('<Q', struct.pack('<d', x))[0]


def signed(x):
    return -x if rng.random() < 0.5 else x


def special_values():
    vals = [0.0, -0.0, math.inf, -math.inf, math.nan, -math.nan, from_bits(0x7ff0000000000001),
            5e-324, -5e-324, 2.2250738585072014e-308, 2.225073858507201e-308, 1.7976931348623157e308,
            0.1, 0.2, 0.3, 0.1 + 0.2, 1 / 3, 2 / 3, 1.0, 100.0, 123456789.0, 1e15, 1e16, 1e-4, 1e-5,
            9007199254740992.0, 9007199254740993.0, 2.0 ** 63, 2.0 ** 64, 1e22, 1e23, 5e-5, 9.5, 0.5,
            1.5, 2.5, 3.5, 12345.0, 1234.5678, 0.0001234, 0.00001234, 9.9999, 99.99, 999999.5,
            9999995.0, 0.000099995, 0.00009999949999, 1e100, 1.5e300, 2.5e-7]
    return vals


def powers_of_ten():
    vals = []
    for e in range(-324, 309):
        x = float(f'1e{e}')
        if x == 0 or math.isinf(x):
            continue
        vals += [x, math.nextafter(x, 0), math.nextafter(x, math.inf)]
        vals += [float(f'5e{e}'), float(f'9.5e{e}'), float(f'9.999995e{e}')]
    return vals


def random_bits(count):
    return [from_bits(rng.getrandbits(64)) for _ in range(count)]


def subnormals(count):
    vals = []
    for _ in range(count):
        mantissa = rng.getrandbits(rng.randint(1, 52))
        vals.append(signed(from_bits(mantissa)))
    return vals


def decimal_like(count):
    # Short decimal texts such as a user types: 12.5, 0.0034, 6.02e23.
    vals = []
    for _ in range(count):
        digits = rng.randint(1, 10 ** rng.randint(1, 17))
        exponent = rng.randint(-30, 30) if rng.random() < 0.8 else rng.randint(-320, 300)
        vals.append(signed(float(f'{digits}e{exponent}')))
    return vals


def in_range(low, high, count):
    vals = []
    for _ in range(count):
        x = rng.uniform(low, high)
        if rng.random() < 0.3:
            x = float(f'{x:.{rng.randint(1, 16)}g}')
        vals.append(signed(x))
    return vals


def ties(count):
    # Exact decimal ties at small precisions: odd multiples of a power of two.
    vals = []
    for _ in range(count):
        odd = 2 * rng.randint(0, 10 ** rng.randint(1, 7)) + 1
        vals.append(signed(math.ldexp(odd, -rng.randint(1, 12))))
        vals.append(signed(float(rng.randint(1, 10 ** 7) * 10 + 5) * 10.0 ** rng.randint(0, 8)))
    return vals


def main_values():
    vals = special_values() + powers_of_ten()
    vals += random_bits(6000)
    vals += subnormals(800)
    vals += decimal_like(5000)
    vals += in_range(1e15, 1e16, 1200)
    vals += in_range(1e-5, 1e-4, 1200)
    vals += in_range(0, 1, 600)
    vals += in_range(1, 1e6, 600)
    vals += ties(600)
    return vals


def long_values():
    vals = [5e-324, 2.2250738585072014e-308, 1.7976931348623157e308, 0.1, 1 / 3, 1e22, 1e23, 2.0 ** -1022,
            math.ldexp(0xFFFFFFFFFFFFF, -1074), 123.456, 1e-5, 2.5, -0.0, math.inf]
    vals += random_bits(16) + subnormals(4) + decimal_like(8)
    return vals


def write_main(path):
    with open(path, 'w', encoding='ascii', newline='\n') as out:
        out.write(f'# Python {sys.version.split()[0]} repr and %g of doubles; made by make_float_cases.py\n')
        out.write('# n: ' + ' '.join(str(n) for n in PRECISIONS) + '\n')
        for x in main_values():
            row = [f'{to_bits(x):016x}', repr(x)] + ['%.*g' % (n, x) for n in PRECISIONS]
            out.write('\t'.join(row) + '\n')


def write_long(path):
    with open(path, 'w', encoding='ascii', newline='\n') as out:
        out.write(f'# Python {sys.version.split()[0]} %g of doubles at long precisions; made by make_float_cases.py\n')
        for x in long_values():
            for n in LONG_PRECISIONS:
                out.write(f'{to_bits(x):016x}\t{n}\t{"%.*g" % (n, x)}\n')


if __name__ == '__main__':
    write_main(os.path.join(HERE, 'float_cases.txt'))
    write_long(os.path.join(HERE, 'float_cases_long.txt'))
