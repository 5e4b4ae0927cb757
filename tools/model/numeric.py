"""Numeric checks of relations: solving for a target the way the engine does, residuals,
and random admissible points."""

import math
import random
import zlib

from exprjson import ExprError, evaluate


def finite(z):
    return math.isfinite(z.real) and math.isfinite(z.imag)


def residual(rel, values):
    """(relative residual, plain residual) or None when a term does not evaluate."""
    try:
        terms = [evaluate(t, values) for t in rel['residual_terms']]
        bounded = [evaluate(t, values) for t in rel['residual_bounded']]
    except (ExprError, ZeroDivisionError, OverflowError):
        return None
    if not all(finite(t) for t in terms + bounded):
        return None
    s = sum(terms, complex(0, 0))
    c = max(sum(abs(t) for t in terms), sum(abs(t) for t in bounded))
    if c > 0:
        return abs(s) / c, s.real
    return 0.0, s.real


def _res_at(rel, values, target, u):
    vals = dict(values)
    vals[target] = u
    r = residual(rel, vals)
    return None if r is None else r[1]


def newton(rel, values, target, m):
    if m == 0:
        return m
    r = _res_at(rel, values, target, m)
    if r is None:
        return m
    u = m
    for _ in range(6):
        if r == 0:
            break
        h = max(abs(u), 1e-300) * 1e-7
        rp, rm = _res_at(rel, values, target, u + h), _res_at(rel, values, target, u - h)
        if rp is None or rm is None:
            return m
        d = (rp - rm) / (2 * h)
        if d == 0 or not math.isfinite(d):
            break
        u2 = u - r / d
        if not math.isfinite(u2) or abs(u2 - u) > 0.001 * max(abs(u), 1e-300):
            break
        r2 = _res_at(rel, values, target, u2)
        if r2 is None:
            return m
        if abs(r2) >= abs(r):
            break
        u, r = u2, r2
    return u


def sign_ok(sign, x):
    if sign == 'positive':
        return x > 0
    if sign == 'nonnegative':
        return x >= 0
    return True


def form_value(form, values):
    """Real value of one solved form (with its alt and variants as fallbacks), or None."""
    for tree in [form['form']] + ([form['alt']] if form.get('alt') else []) + form.get('variants', []):
        try:
            z = evaluate(tree, values)
        except (ExprError, ZeroDivisionError, OverflowError):
            if tree is form['form']:
                return None
            continue
        if finite(z):
            if abs(z.imag) > 1e-9 * max(abs(z.real), 1):
                return None
            return z.real
    return None


def solve_target(rel, target, known):
    """(accepted values, sign-rejected values, failure text or None) as the engine would find them."""
    signs = {s['name']: s['sign'] for s in rel['symbol_list']}
    for name, v in known.items():
        if name in signs and not sign_ok(signs[name], v):
            return [], [], f'{name} = {v} breaks its sign rule "{signs[name]}"'
    accepted, rejected = [], []
    for form in rel['forms'][target]:
        m = form_value(form, known)
        if m is None:
            continue
        m = newton(rel, known, target, m + 0.0)
        if not sign_ok(signs[target], m):
            rejected.append(m)
            continue
        vals = dict(known)
        vals[target] = m
        r = residual(rel, vals)
        if r is None or not (r[0] <= 1e-9):
            continue
        if any(abs(m - v) <= 1e-6 * max(abs(v), 1) for v in accepted):
            continue
        accepted.append(m)
    return accepted, rejected, None


def rng_for(*parts):
    return random.Random(zlib.crc32('/'.join(parts).encode()))


def random_value(rng, sym):
    hi = sym.get('at_most_si')
    if sym['kind'] == 'angle':
        top = min(hi, 3.0) if hi else 3.0
        x = rng.uniform(0.03, 0.97) * top
    else:
        lo_e, hi_e = -1.0, 1.0
        if hi:
            hi_e = min(hi_e, math.log10(hi))
            lo_e = min(lo_e, hi_e - 2)
        x = 10 ** rng.uniform(lo_e, hi_e)
    if sym['sign'] == 'any' and rng.random() < 0.3:
        x = -x
    return x


def consistent_point(rel, target, rng, tries=400):
    """Values of every symbol that satisfy the relation, built by solving for a pivot symbol."""
    names = [s['name'] for s in rel['symbol_list']]
    syms = {s['name']: s for s in rel['symbol_list']}
    pivots = [n for n in names if n != target] or names
    for i in range(tries):
        pivot = pivots[i % len(pivots)]
        vals = {n: random_value(rng, syms[n]) for n in names if n != pivot}
        ok, _, _ = solve_target(rel, pivot, vals)
        if ok:
            vals[pivot] = ok[0]
            hi = syms[pivot].get('at_most_si')
            if hi is not None and vals[pivot] > hi:
                continue
            return vals
    return None
