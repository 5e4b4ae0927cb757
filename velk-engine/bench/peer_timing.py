"""Times one operation of a Python peer of the engine, for the benchmarks that compare against it.

    peer_timing.py pint-parse TEXT      Pint's UnitRegistry.parse_units(TEXT)
    peer_timing.py pint-solve V T       (Quantity(V) * Quantity(T)).to('m') with V, T as given:
                                        quantity texts ("3 m/s") or numbers in m/s and s ("3.0")
    peer_timing.py sympy-solve V T      sympy.solve(Eq(d, v*t), d), the solution evaluated at v, t

Prints the processor time of one operation in seconds (the median of seven timed runs, each of
at least 50 ms), the same clock as the benchmark's own CPU time. Exits with 3 and a message when
the peer is not installed. Run by the benchmark programs with Debian's /usr/bin/python3.
"""

import statistics
import sys
import time
import timeit

MISSING = 3


def need(module, package):
    try:
        return __import__(module)
    except ImportError:
        print(f'{module} is not installed (Debian package {package})', file=sys.stderr)
        sys.exit(MISSING)


def number_or_text(text):
    try:
        return float(text)
    except ValueError:
        return text


def pint_parse(text):
    pint = need('pint', 'python3-pint')
    registry = pint.UnitRegistry()
    return lambda: registry.parse_units(text)


def pint_solve(v, t):
    pint = need('pint', 'python3-pint')
    registry = pint.UnitRegistry()
    v, t = number_or_text(v), number_or_text(t)
    if isinstance(v, float):
        return lambda: (registry.Quantity(v, 'm/s') * registry.Quantity(t, 's')).to('m').magnitude
    return lambda: (registry.Quantity(v) * registry.Quantity(t)).to('m').magnitude


def sympy_solve(v, t):
    sympy = need('sympy', 'python3-sympy')
    d_, v_, t_ = sympy.symbols('d v t')
    values = {v_: float(v), t_: float(t)}
    return lambda: float(sympy.solve(sympy.Eq(d_, v_ * t_), d_)[0].subs(values))


PEERS = {'pint-parse': pint_parse, 'pint-solve': pint_solve, 'sympy-solve': sympy_solve}


def seconds_per_call(operation):
    operation()  # the first call fills the peer's caches, as every later one finds them
    timer = timeit.Timer(operation, timer=time.process_time)
    number = 1
    while timer.timeit(number) < 0.05:
        number *= 2
    return statistics.median(timer.repeat(repeat=7, number=number)) / number


def main(argv):
    if len(argv) < 2 or argv[1] not in PEERS:
        print(__doc__, file=sys.stderr)
        return 2
    print(f'{seconds_per_call(PEERS[argv[1]](*argv[2:])):.6e}')
    return 0


if __name__ == '__main__':
    sys.exit(main(sys.argv))
