"""Expression trees: sympy to the pack's one-key JSON form, and a complex evaluator of that form.

The evaluator follows the engine's rules (real fast paths, the cube-root case, the
principal complex branch elsewhere) so that the checks test the trees that are written.
"""

import cmath
import math

import sympy as sp

FUNCTIONS = {
    sp.sin: 'sin', sp.cos: 'cos', sp.tan: 'tan', sp.asin: 'asin', sp.acos: 'acos',
    sp.atan: 'atan', sp.exp: 'exp', sp.log: 'log', sp.Abs: 'Abs', sp.sinh: 'sinh',
    sp.cosh: 'cosh', sp.tanh: 'tanh', sp.LambertW: 'LambertW',
}
# Functions that sympy has no class for but the pack knows; written by name in sources.
EXTRA_FUNCTIONS = {'expm1': sp.Function('expm1'), 'log1p': sp.Function('log1p')}


class ExprError(Exception):
    pass


def to_json(e):
    """A sympy expression as the pack's one-key JSON tree."""
    if e is sp.pi:
        return {'k': 'pi'}
    if e is sp.E:
        return {'k': 'e'}
    if isinstance(e, sp.Integer):
        return {'n': int(e)}
    if isinstance(e, sp.Rational):
        return {'q': [int(e.p), int(e.q)]}
    if isinstance(e, sp.Float):
        return {'n': float(e)}
    if isinstance(e, sp.Symbol):
        return {'s': e.name}
    if isinstance(e, sp.Add):
        return {'+': [to_json(a) for a in e.args]}
    if isinstance(e, sp.Mul):
        return {'*': [to_json(a) for a in e.args]}
    if isinstance(e, sp.Pow):
        b, x = e.args
        if b is sp.E:
            return {'f': 'exp', 'a': [to_json(x)]}
        return {'^': [to_json(b), to_json(x)]}
    if isinstance(e, sp.exp):
        return {'f': 'exp', 'a': [to_json(e.args[0])]}
    if isinstance(e, sp.LambertW):
        args = [to_json(e.args[0])]
        if len(e.args) > 1 and e.args[1] != 0:
            args.append({'n': int(e.args[1])})
        return {'f': 'LambertW', 'a': args}
    for cls, name in FUNCTIONS.items():
        if isinstance(e, cls):
            return {'f': name, 'a': [to_json(a) for a in e.args]}
    if isinstance(e, sp.core.function.AppliedUndef) and e.func.__name__ in EXTRA_FUNCTIONS:
        return {'f': e.func.__name__, 'a': [to_json(a) for a in e.args]}
    raise ExprError(f'cannot write {e} ({type(e).__name__}) as an expression tree')


def symbols_of(tree, out=None):
    out = set() if out is None else out
    if isinstance(tree, dict):
        if 's' in tree:
            out.add(tree['s'])
        for v in tree.values():
            symbols_of(v, out)
    elif isinstance(tree, list):
        for v in tree:
            symbols_of(v, out)
    return out


def _cpow(z, w):
    a, b = z.real, z.imag
    c, d = w.real, w.imag
    if b == 0 and d == 0:
        if a > 0 or c == math.trunc(c):
            try:
                return complex(math.pow(a, c), 0.0)
            except (OverflowError, ValueError, ZeroDivisionError):
                if a == 0:
                    return complex(math.inf, 0.0)
                return complex(math.inf if abs(a) > 1 else 0.0, 0.0)
        if a == 0:
            return complex(0.0, 0.0) if c > 0 else complex(math.inf, 0.0)
    if b == 0 and a == 0:
        return complex(0.0, 0.0) if c > 0 else complex(math.nan, 0.0)
    lg = cmath.log(z)
    if d == 0 and lg.imag == 0:
        return complex(math.exp(c * lg.real), 0.0)
    m = math.exp(c * lg.real - d * lg.imag)
    t = lg.real * d + c * lg.imag
    return complex(m, 0.0) if t == 0 else complex(m * math.cos(t), m * math.sin(t))


def evaluate(tree, values):
    """Complex value of a JSON tree; raises ExprError where the engine reports an error."""
    if 'n' in tree:
        return complex(float(tree['n']), 0.0)
    if 'k' in tree:
        return complex(math.e if tree['k'] == 'e' else math.pi, 0.0)
    if 'q' in tree:
        p, q = tree['q']
        return complex(float(p) / float(q), 0.0)
    if 'c' in tree:
        return complex(float(tree['c'][0]), float(tree['c'][1]))
    if 's' in tree:
        if tree['s'] not in values:
            raise ExprError(f'no value for {tree["s"]}')
        return complex(float(values[tree['s']]), 0.0)
    if '+' in tree:
        s = complex(0.0, 0.0)
        for t in tree['+']:
            s += evaluate(t, values)
        return s
    if '*' in tree:
        p = complex(1.0, 0.0)
        for t in tree['*']:
            f = evaluate(t, values)
            if p.imag == 0 and f.imag == 0:
                p = complex(p.real * f.real, 0.0)
            else:
                p = p * f
        return p
    if '^' in tree:
        base, ex = tree['^']
        if 'q' in ex and float(ex['q'][1]) == 3 and float(ex['q'][0]) in (1, -1):
            b = evaluate(base, values)
            if b.imag == 0 and b.real >= 0:
                r = math.copysign(abs(b.real) ** (1 / 3), 1)
                return complex(r if ex['q'][0] > 0 else (1 / r if r else math.inf), 0.0)
            return _cpow(b, complex(float(ex['q'][0]) / 3, 0.0))
        return _cpow(evaluate(base, values), evaluate(ex, values))
    if 'f' in tree:
        z = evaluate(tree['a'][0], values)
        name = tree['f']
        try:
            if name == 'sin':
                return cmath.sin(z) if z.imag else complex(math.sin(z.real), 0.0)
            if name == 'cos':
                return cmath.cos(z) if z.imag else complex(math.cos(z.real), 0.0)
            if name == 'tan':
                return cmath.sin(z) / cmath.cos(z)
            if name == 'asin':
                return complex(math.asin(z.real), 0.0) if z.imag == 0 and abs(z.real) <= 1 else cmath.asin(z)
            if name == 'acos':
                return complex(math.acos(z.real), 0.0) if z.imag == 0 and abs(z.real) <= 1 else cmath.acos(z)
            if name == 'atan':
                if z.imag:
                    raise ExprError('complex atan')
                return complex(math.atan(z.real), 0.0)
            if name == 'exp':
                return complex(math.exp(z.real), 0.0) if z.imag == 0 else cmath.exp(z)
            if name == 'expm1':
                return complex(math.expm1(z.real), 0.0) if z.imag == 0 else cmath.exp(z) - 1
            if name == 'log':
                if z.imag == 0 and z.real > 0:
                    return complex(math.log(z.real), 0.0)
                return cmath.log(z)
            if name == 'log1p':
                if z.imag == 0 and z.real > -1:
                    return complex(math.log1p(z.real), 0.0)
                return cmath.log(1 + z)
            if name == 'Abs':
                return complex(abs(z), 0.0)
            if name in ('sinh', 'cosh', 'tanh'):
                return complex(getattr(math, name)(z.real), 0.0)
        except OverflowError:
            return complex(math.inf, 0.0)
        except (ValueError, ZeroDivisionError) as ex:
            raise ExprError(str(ex))
        raise ExprError(f'unsupported function {name}')
    raise ExprError('unknown expression node')
