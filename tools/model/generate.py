#!/usr/bin/python3
"""Builds the model's three compiled-in documents from the sources under corvel/model/.

    /usr/bin/python3 tools/model/generate.py            check the sources and write the documents
    /usr/bin/python3 tools/model/generate.py --check    check only, write nothing
    /usr/bin/python3 tools/model/generate.py --out DIR  write the documents under DIR instead
    /usr/bin/python3 tools/model/generate.py --status   also list what is authored and what is not

The documents: corvel/src/model_pack.json (the engine's model pack),
desktop/src/model_description.json (the desktop's model description) and
desktop/src/model_index.json (the family catalogue). See corvel/model/README.md.
"""

import argparse
import ast
import json
import math
import os
import sys

HERE = os.path.dirname(os.path.abspath(__file__))
sys.path.insert(0, HERE)
sys.dont_write_bytecode = True  # keep the source tree free of __pycache__

REQUIRED_SYMPY = '1.11.1'


def _require_versions():
    import sympy
    import yaml
    if sympy.__version__ != REQUIRED_SYMPY:
        sys.exit(f'generate.py: needs sympy {REQUIRED_SYMPY} (Debian python3-sympy) for reproducible output, '
                 f'found {sympy.__version__} under {sys.executable}; run it with /usr/bin/python3')
    if sys.version_info[:2] != (3, 11):
        sys.exit(f'generate.py: needs Debian\'s Python 3.11 (/usr/bin/python3), found {sys.version.split()[0]}')
    return sympy, yaml


if os.environ.get('PYTHONHASHSEED') != '0':
    # sympy walks sets while it solves; a fixed hash seed keeps its output order the same run to run.
    os.execve(sys.executable, [sys.executable] + sys.argv, dict(os.environ, PYTHONHASHSEED='0'))

sp, yaml = _require_versions()

import fixed  # noqa: E402
import layout  # noqa: E402
import numeric  # noqa: E402
import tokens as tk  # noqa: E402
import units  # noqa: E402
from exprjson import EXTRA_FUNCTIONS, ExprError, symbols_of, to_json  # noqa: E402

ROOT = os.path.normpath(os.path.join(HERE, '..', '..'))
SOURCES = os.path.join(ROOT, 'corvel', 'model')
OUTPUTS = {
    'pack': os.path.join('corvel', 'src', 'model_pack.json'),
    'description': os.path.join('desktop', 'src', 'model_description.json'),
    'catalogue': os.path.join('desktop', 'src', 'model_index.json'),
}
SIGNS = ('positive', 'nonnegative', 'any')
LABEL_ONLY_ROLES = {'buoyant', 'change', 'static'}
PLACEHOLDER_KINDS = ('in', 'out', 'val', 'unit')


class Problems:
    """Collects every refusal so that one run reports all of them."""

    def __init__(self):
        self.errors = []
        self.notes = []

    def error(self, where, text):
        self.errors.append(f'{where}: {text}')

    def note(self, where, text):
        self.notes.append(f'{where}: {text}')


P = Problems()


# ---------------------------------------------------------------- loading

class UniqueKeyLoader(yaml.SafeLoader):
    """A safe loader that refuses a mapping key given twice (PyYAML would keep the last silently)."""

    def construct_mapping(self, node, deep=False):
        seen = set()
        for key_node, _ in node.value:
            key = self.construct_object(key_node, deep=deep)
            if key in seen:
                raise yaml.constructor.ConstructorError(None, None, f'key {key!r} given twice', key_node.start_mark)
            seen.add(key)
        return super().construct_mapping(node, deep=deep)


def load_yaml(path):
    with open(path, encoding='utf-8') as f:
        return yaml.load(f, Loader=UniqueKeyLoader)


def text_list(value, where, what):
    if value is None:
        return []
    if not isinstance(value, list) or not all(isinstance(x, str) for x in value):
        P.error(where, f'{what} must be a list of texts')
        return []
    return list(value)


def parse_quantity(text, where):
    """'20 m/s' -> (number text, unit text); a bare number has an empty unit."""
    text = str(text).strip()
    toks = tk.tokenize(text)
    if not toks or toks[0].kind != tk.NUMBER:
        P.error(where, f'"{text}" does not begin with a number')
        return None
    return toks[0].text, text[len(toks[0].text):].strip()


def si_value(text, kind, kinds, where):
    """SI value of a quantity text for a kind, or None after reporting why not."""
    q = parse_quantity(text, where)
    if q is None:
        return None
    number, unit = q
    k = kinds[kind]
    if not unit:
        unit = k['unit']
    try:
        u = units.parse_unit(unit)
    except units.UnitError as e:
        P.error(where, f'"{text}": {e}')
        return None
    if u.dim != k['dimension']:
        P.error(where, f'"{text}" is not a {kind} ({k["unit"]})')
        return None
    x = float(number) * u.scale
    if not k['difference']:
        x += u.offset
    return x


def load_kinds():
    src = load_yaml(os.path.join(SOURCES, 'kinds.yaml'))
    kinds = {}
    for name, k in src.items():
        dims = tuple(int(x) for x in k['dim'])
        kinds[name] = {'unit': k['unit'], 'dim': dims, 'difference': bool(k.get('difference', False)),
                       'dimension': units.dimension_from_ints(dims)}
    want = {n: (u, d, f) for n, (u, d, f) in fixed.KINDS.items()}
    got = {n: (k['unit'], k['dim'], k['difference']) for n, k in kinds.items()}
    for n in sorted(set(want) | set(got)):
        if want.get(n) != got.get(n):
            P.error('kinds.yaml', f'kind {n} is {got.get(n)}, the model fixes it as {want.get(n)}')
    return kinds


def load_defaults():
    src = load_yaml(os.path.join(SOURCES, 'defaults.yaml'))
    out = {}
    for name, d in src.items():
        if 'value' not in d or 'unit' not in d:
            P.error('defaults.yaml', f'{name} needs a value and a unit')
            continue
        out[name] = {'value': d['value'], 'unit': d['unit'], 'assumption': d.get('assumption', ''),
                     'unless': text_list(d.get('unless'), 'defaults.yaml', f'{name} unless')}
    return out


# ---------------------------------------------------------------- relations

def sympy_symbol(name, sign):
    if sign == 'positive':
        return sp.Symbol(name, positive=True)
    if sign == 'nonnegative':
        return sp.Symbol(name, nonnegative=True, real=True)
    return sp.Symbol(name, real=True)


def parse_expr(text, table, where):
    local = dict(table)
    local.update({'sqrt': sp.sqrt, 'sin': sp.sin, 'cos': sp.cos, 'tan': sp.tan, 'asin': sp.asin,
                  'acos': sp.acos, 'atan': sp.atan, 'exp': sp.exp, 'log': sp.log, 'Abs': sp.Abs,
                  'sinh': sp.sinh, 'cosh': sp.cosh, 'tanh': sp.tanh, 'LambertW': sp.LambertW,
                  'pi': sp.pi})
    local.update(EXTRA_FUNCTIONS)
    try:
        tree = ast.parse(text, mode='eval')
    except SyntaxError as e:
        P.error(where, f'cannot read "{text}": {e.msg}')
        return None
    for node in ast.walk(tree):
        if isinstance(node, ast.Name) and node.id not in local:
            P.error(where, f'"{text}" names {node.id}, which is not a symbol of the relation')
            return None
    try:
        return sp.sympify(text, locals=local)
    except (sp.SympifyError, TypeError, SyntaxError) as e:
        P.error(where, f'cannot read "{text}": {e}')
        return None


def split_equation(text, where):
    depth = 0
    for i, c in enumerate(text):
        if c in '([':
            depth += 1
        elif c in ')]':
            depth -= 1
        elif c == '=' and depth == 0 and text[i - 1:i] not in ('<', '>', '!', '=') and text[i + 1:i + 2] != '=':
            return text[:i].strip(), text[i + 1:].strip()
    P.error(where, f'equation "{text}" has no "="')
    return None


def trig_free(term):
    """A term with its sine and cosine factors left out (the term itself when it has none)."""
    factors = sp.Mul.make_args(term)
    kept = [f for f in factors if not _is_trig_factor(f)]
    if len(kept) == len(factors):
        return term
    return sp.Mul(*kept)


def _is_trig_factor(f):
    if isinstance(f, (sp.sin, sp.cos)):
        return True
    return isinstance(f, sp.Pow) and isinstance(f.base, (sp.sin, sp.cos)) and f.exp.is_positive


def dimension(e, dims, where):
    """Dimension of an expression (angle not counted), or None when its parts do not agree."""
    zero = (0,) * 7
    if isinstance(e, sp.Symbol):
        return dims[e.name]
    if e.is_number:
        return zero
    if isinstance(e, sp.Add):
        ds = [dimension(a, dims, where) for a in e.args]
        if any(d is None for d in ds) or len(set(ds)) != 1:
            return None
        return ds[0]
    if isinstance(e, sp.Mul):
        out = zero
        for a in e.args:
            d = dimension(a, dims, where)
            if d is None:
                return None
            out = tuple(x + y for x, y in zip(out, d))
        return out
    if isinstance(e, sp.Pow):
        db = dimension(e.base, dims, where)
        if db is None:
            return None
        if e.exp.is_number:
            return tuple(x * sp.Rational(e.exp) for x in db)
        de = dimension(e.exp, dims, where)
        return zero if de == zero and db == zero else None
    if isinstance(e, sp.Function) or isinstance(e, sp.core.function.AppliedUndef):
        for a in e.args[:1]:
            if dimension(a, dims, where) != zero:
                return None
        return zero
    return None


def build_relation(src, family, kinds, defaults, where):
    key = src.get('key')
    rel = {'key': key, 'family': family, 'name': src.get('name', ''), 'src': src}
    if not rel['name']:
        P.error(where, 'has no name')
    eq = src.get('equation', '')
    parts = split_equation(eq, where)
    if parts is None:
        return None
    lhs_text, rhs_text = parts
    rel['equation'] = eq
    rel['lhs'] = lhs_text

    symbols = src.get('symbols') or {}
    if not isinstance(symbols, dict) or not 2 <= len(symbols) <= 6:
        P.error(where, 'needs 2 to 6 symbols, written as a mapping in symbol order')
        return None
    sym_list, table, dims = [], {}, {}
    for name, s in symbols.items():
        swhere = f'{where} symbol {name}'
        s = s or {}
        kind = s.get('kind')
        role = s.get('role', 'plain')
        sign = s.get('sign', 'any')
        desc = s.get('desc', '')
        if kind not in kinds:
            P.error(swhere, f'kind {kind!r} is not a kind of the model')
            continue
        if role not in fixed.ROLES:
            P.error(swhere, f'role {role!r} is not one of the model\'s 98 roles')
        if sign not in SIGNS:
            P.error(swhere, f'sign {sign!r} must be one of {", ".join(SIGNS)}')
        if not desc:
            P.error(swhere, 'needs a desc')
        entry = {'name': name, 'kind': kind, 'role': role, 'sign': sign, 'desc': desc, 'show': s.get('show')}
        d = s.get('default')
        if d is not None:
            if isinstance(d, str):
                if d not in defaults:
                    P.error(swhere, f'default {d!r} is not in defaults.yaml')
                else:
                    entry['default'] = dict(defaults[d])
            elif isinstance(d, dict) and 'value' in d and 'unit' in d:
                entry['default'] = {'value': d['value'], 'unit': d['unit'], 'assumption': d.get('assumption', ''),
                                    'unless': text_list(d.get('unless'), swhere, 'unless')}
            else:
                P.error(swhere, 'default must name an entry of defaults.yaml or give value and unit')
            if 'default' in entry:
                entry['default_si'] = si_value(f'{entry["default"]["value"]} {entry["default"]["unit"]}',
                                               kind, kinds, swhere + ' default')
        if s.get('at_most') is not None:
            entry['at_most_si'] = si_value(str(s['at_most']), kind, kinds, swhere + ' at_most')
        sym_list.append(entry)
        table[name] = sympy_symbol(name, sign)
        dims[name] = kinds[kind]['dim'][:7]
    if len(sym_list) != len(symbols):
        return None
    rel['symbol_list'] = sym_list
    rel['symbols'] = {s['name']: s for s in sym_list}

    lhs = parse_expr(lhs_text, table, where)
    rhs = parse_expr(rhs_text, table, where)
    if lhs is None or rhs is None:
        return None
    used = {s.name for s in (lhs - rhs).free_symbols}
    for s in sym_list:
        if s['name'] not in used:
            P.error(where, f'symbol {s["name"]} does not occur in the equation')
    res_terms = list(sp.Add.make_args(lhs)) + [-t for t in sp.Add.make_args(rhs)]
    rel['residual_sym'] = res_terms
    rel['residual_terms'] = [to_json(t) for t in res_terms]
    rel['residual_bounded'] = [to_json(trig_free(t)) for t in res_terms]
    if not 2 <= len(res_terms) <= 4:
        P.note(where, f'has {len(res_terms)} residual terms')

    dset = {dimension(t, dims, where) for t in res_terms}
    rel['dimensions_consistent'] = None not in dset and len(dset) == 1
    if not rel['dimensions_consistent']:
        P.error(where, f'the dimensions of "{eq}" do not agree')

    for field in ('assumptions', 'requires', 'excludes', 'examples'):
        rel[field] = text_list(src.get(field), where, field)
    if len(rel['assumptions']) > 3:
        P.error(where, 'has more than 3 assumptions')
    if len(rel['examples']) not in (0, 2):
        P.error(where, 'needs 0 or 2 example questions')

    rel['forms'] = solve_forms(rel, src, lhs - rhs, table, where)
    return rel


def solve_forms(rel, src, expr, table, where):
    overrides = src.get('solve') or {}
    variants_src = src.get('variants') or {}
    forms = {}
    for s in rel['symbol_list']:
        name = s['name']
        fwhere = f'{where} solving for {name}'
        if name in overrides:
            sols = [parse_expr(str(t), table, fwhere) for t in overrides[name]]
            sols = [x for x in sols if x is not None]
        else:
            try:
                sols = sp.solve(expr, table[name], dict=False)
            except NotImplementedError as e:
                P.error(fwhere, f'sympy cannot solve it ({e}); give the solutions under "solve"')
                continue
        out = []
        for sol in sols:
            if sol.has(sp.I) or sol.has(sp.Piecewise):
                P.note(fwhere, f'dropped the solution {sol} (complex or piecewise)')
                continue
            try:
                tree = to_json(sol)
            except ExprError as e:
                P.error(fwhere, str(e))
                continue
            form = {'sym': sol, 'form': tree, 'alt': None, 'variants': [],
                    'terms': [to_json(t) for t in sp.Add.make_args(sol)],
                    'bounded_terms': [to_json(trig_free(t)) for t in sp.Add.make_args(sol)]}
            for v in variants_src.get(name, []):
                ve = parse_expr(str(v), table, fwhere)
                if ve is not None:
                    form['variants'].append({'sym': ve, 'tree': to_json(ve)})
            conj = conjugate_root(sol)
            if conj is not None:
                form['variants'].append({'sym': conj, 'tree': to_json(conj), 'auto': True})
            out.append(form)
        forms[name] = out
    # Keep only the forms that give an admissible value somewhere, and variants that agree with their form.
    for name, flist in forms.items():
        kept = []
        for form in flist:
            if admissible_somewhere(rel, name, form, forms):
                kept.append(form)
            else:
                P.note(f'{where} solving for {name}', f'dropped {form["sym"]}: never admissible')
        forms[name] = kept
        if not kept:
            P.error(f'{where} solving for {name}', 'no solved form')
    return forms


def conjugate_root(sol):
    """For a root (P + R)/Q with R a square root, the equivalent 2c/(...) form without cancellation."""
    num, den = sp.fraction(sp.together(sol))
    terms = sp.Add.make_args(num)
    roots = [t for t in terms if any(isinstance(p, sp.Pow) and p.exp == sp.Rational(1, 2) for p in sp.preorder_traversal(t))]
    if len(terms) != 2 or len(roots) != 1 or den == 1:
        return None
    r = roots[0]
    p = sp.Add(*[t for t in terms if t is not r])
    if p.has(sp.sqrt(sp.Symbol('_never'))) or any(isinstance(x, sp.Pow) and x.exp == sp.Rational(1, 2) for x in sp.preorder_traversal(p)):
        return None
    conj = sp.cancel(sp.expand(p ** 2 - r ** 2) / (den * (p - r)))
    if conj == sol:
        return None
    return conj


def _pack_form(form):
    return {'form': form['form'], 'alt': form['alt'], 'variants': [v['tree'] for v in form['variants']],
            'terms': form['terms'], 'bounded_terms': form['bounded_terms']}


def admissible_somewhere(rel, name, form, forms):
    sym = rel['symbols'][name]
    rng = numeric.rng_for(rel['key'], name, 'admissible')
    others = [s for s in rel['symbol_list'] if s['name'] != name]
    pf = _pack_form(form)
    for _ in range(300):
        vals = {s['name']: numeric.random_value(rng, s) for s in others}
        m = numeric.form_value(pf, vals)
        if m is None or not numeric.sign_ok(sym['sign'], m) or m == 0 and sym['sign'] != 'any':
            continue
        if sym.get('at_most_si') is not None and m > sym['at_most_si'] * (1 + 1e-12):
            continue
        return True
    return False


def check_relation_numerics(rel, where):
    """Every solved form satisfies the residual wherever it gives an admissible value, its
    variants agree with it, and every symbol comes back from a consistent point."""
    packed = dict(rel)
    packed['forms'] = {n: [_pack_form(f) for f in fl] for n, fl in rel['forms'].items()}
    rel['packed_forms'] = packed['forms']
    for name in rel['symbols']:
        rng = numeric.rng_for(rel['key'], name, 'points')
        hits = 0
        for trial in range(60):
            point = numeric.consistent_point(packed, name, rng)
            if point is None:
                continue
            known = {k: v for k, v in point.items() if k != name}
            for i, form in enumerate(rel['forms'][name]):
                pf = packed['forms'][name][i]
                m = numeric.form_value(pf, known)
                for v in form['variants']:
                    try:
                        from exprjson import evaluate
                        zf = evaluate(pf['form'], known)
                        zv = evaluate(v['tree'], known)
                    except (ExprError, ZeroDivisionError, OverflowError):
                        continue
                    if numeric.finite(zf) and numeric.finite(zv) and abs(zf - zv) > 1e-7 * max(abs(zf), 1e-300):
                        P.error(f'{where} solving for {name}', f'variant {v["sym"]} differs from {form["sym"]}')
                        return
                if m is None or not numeric.sign_ok(rel['symbols'][name]['sign'], m):
                    continue
                vals = dict(known)
                vals[name] = numeric.newton(packed, known, name, m)
                r = numeric.residual(packed, vals)
                if r is not None and r[0] > 1e-9:
                    P.error(f'{where} solving for {name}',
                            f'the form {form["sym"]} does not satisfy the equation at {fmt_point(known)} '
                            f'(relative residual {r[0]:.3g})')
                    return
            accepted, _, fail = numeric.solve_target(packed, name, known)
            if fail is None and any(abs(a - point[name]) <= 1e-9 * max(abs(point[name]), 1e-300) * 1e3
                                    for a in accepted):
                hits += 1
            elif fail is None and accepted:
                # Another admissible root: the point's own value must be among the forms' values.
                pass
        if hits == 0:
            P.error(f'{where} solving for {name}', 'no random consistent point gives this symbol back')


def fmt_point(vals):
    return ', '.join(f'{k}={v:.6g}' for k, v in sorted(vals.items()))


def pack_relation(rel):
    symbols = {}
    for s in rel['symbol_list']:
        js = {'desc': s['desc'], 'kind': s['kind'], 'role': s['role'], 'sign': s['sign']}
        if 'default' in s:
            d = s['default']
            js['default'] = {'value': d['value'], 'unit': d['unit']}
            if d['assumption']:
                js['default']['assumption'] = d['assumption']
            js['default']['unless'] = d['unless']
        symbols[s['name']] = js
    forms = {}
    for name, fl in rel['forms'].items():
        forms[name] = [{'alt': f['alt'], 'bounded_terms': f['bounded_terms'], 'form': f['form'],
                        'rational': None, 'terms': f['terms'],
                        'variants': [v['tree'] for v in f['variants']]} for f in fl]
    return {
        'assumptions': rel['assumptions'], 'dimensions_consistent': rel['dimensions_consistent'],
        'equation': rel['equation'], 'examples': rel['examples'], 'excludes': rel['excludes'],
        'family': rel['family'], 'forms': forms, 'key': rel['key'], 'lhs': rel['lhs'], 'name': rel['name'],
        'order': [s['name'] for s in rel['symbol_list']], 'requires': rel['requires'],
        'residual_bounded': rel['residual_bounded'], 'residual_terms': rel['residual_terms'], 'symbols': symbols,
    }


def check_example_relations(rels):
    want = fixed.EXAMPLE_RELATIONS['uniform_motion']
    rel = rels.get('uniform_motion')
    if rel:
        got = {'name': rel['name'], 'family': rel['family'], 'equation': rel['equation'], 'lhs': rel['lhs'],
               'symbols': [(s['name'], s['kind'], s['role'], s['sign'], s['desc']) for s in rel['symbol_list']],
               'assumptions': rel['assumptions'], 'requires': rel['requires'], 'excludes': rel['excludes'],
               'examples': rel['examples']}
        for k, v in want.items():
            if got[k] != v:
                P.error('uniform_motion', f'{k} is {got[k]!r}, the model fixes it as {v!r}')
    w = fixed.EXAMPLE_RELATIONS['weight']
    rel = rels.get('weight')
    if rel:
        if rel['equation'] != w['equation'] or [s['name'] for s in rel['symbol_list']] != w['symbol_names']:
            P.error('weight', f'must be {w["equation"]} with the symbols {w["symbol_names"]}')
        g = rel['symbols'].get('g', {})
        d = g.get('default', {})
        got = (g.get('kind'), g.get('role'), d.get('value'), d.get('unit'), d.get('assumption'), d.get('unless'))
        if got != w['g']:
            P.error('weight', f'g is {got}, the model fixes it as {w["g"]}')


# ---------------------------------------------------------------- documented forms

class FormContext:
    def __init__(self, kinds, rels, procs):
        self.kinds, self.rels, self.procs = kinds, rels, procs


def close(a, b, t=1e-9):
    return math.isfinite(a) and math.isfinite(b) and abs(a - b) <= t * max(abs(a), abs(b), 1e-300)


def number_candidates(core, rel, inputs, kinds):
    """Slot candidates of a relation form: (input name, position, negated)."""
    cands = []
    for p, t in enumerate(core):
        if p > 0 and core[p - 1].text == '^':
            continue
        if t.kind != tk.NUMBER:
            continue
        for name in sorted(inputs):
            si = inputs[name]['si']
            sym = rel['symbols'].get(name)
            if sym is None:
                continue
            k = kinds[sym['kind']]
            u = tk.unit_words(core, p)
            if u is not None and u[2].dim == k['dimension']:
                x = t.value * u[2].scale + (0 if k['difference'] else u[2].offset)
            elif all(d == 0 for d in k['dimension']):
                x = t.value
            else:
                continue
            if close(x, si):
                cands.append((name, p, False))
            elif close(-x, si):
                cands.append((name, p, True))
    return cands


def unique_slots(core, cands):
    slots = {}
    for c in cands:
        name, p, neg = c
        if sum(1 for d in cands if d[1] == p) > 1 or sum(1 for d in cands if d[0] == name) > 1:
            continue
        lower = core[p].lower
        if any(q != p and core[q].kind == core[p].kind and core[q].lower == lower
               and not (q > 0 and core[q - 1].text == '^') for q in range(len(core))):
            continue
        slots[name] = (p, neg)
    return slots


def read_slot(core, p, neg, kind, kinds):
    t = core[p]
    k = kinds[kind]
    u = tk.unit_words(core, p)
    x = t.value
    if u is not None and u[2].dim == k['dimension']:
        x = x * u[2].scale + (0 if k['difference'] else u[2].offset)
    return -x if neg else x


def build_form(ctx, key, f, where):
    """One documented form as the pack writes it, with its checks; None when it is refused."""
    rel = ctx.rels.get(key)
    proc = ctx.procs.get(key)
    q = f.get('q')
    if not isinstance(q, str) or not q.strip():
        P.error(where, 'a form needs a question "q"')
        return None
    where = f'{where} form "{q}"'
    if rel is not None:
        return build_relation_form(ctx, rel, f, q, where)
    if proc is not None:
        return build_procedure_form(ctx, proc, f, q, where)
    P.error(where, f'{key} is not an authored capability')
    return None


def relation_inputs(ctx, rel, given, implied, where):
    inputs = {}
    for source, mapping in (('given', given or {}), ('implied', implied or {})):
        for name, text in mapping.items():
            if name not in rel['symbols']:
                P.error(where, f'{name} is not a symbol of {rel["key"]}')
                continue
            kind = rel['symbols'][name]['kind']
            x = si_value(str(text), kind, ctx.kinds, f'{where} input {name}')
            if x is None:
                continue
            inputs[name] = {'si': x, 'unit': ctx.kinds[kind]['unit'], 'source': source}
    return inputs


def solves(rel, target, inputs, where):
    known = {n: v['si'] for n, v in inputs.items()}
    for s in rel['symbol_list']:
        if s['name'] != target and s['name'] not in known:
            if 'default_si' in s and s['default_si'] is not None:
                known[s['name']] = s['default_si']
            else:
                P.error(where, f'needs {s["name"]} ({s["desc"]}), which it does not state')
                return None
    if target in known and target in inputs:
        P.error(where, f'states its target {target}')
        return None
    known.pop(target, None)
    packed = dict(rel)
    packed['forms'] = rel['packed_forms']
    accepted, rejected, fail = numeric.solve_target(packed, target, known)
    if fail:
        P.error(where, fail)
        return None
    if len(accepted) != 1:
        P.error(where, f'does not solve for {target}: admissible values {accepted}, rejected {rejected}')
        return None
    return accepted[0]


def build_relation_form(ctx, rel, f, q, where):
    target = f.get('target')
    if target not in rel['symbols']:
        P.error(where, f'target {target!r} is not a symbol of {rel["key"]}')
        return None
    inputs = relation_inputs(ctx, rel, f.get('inputs'), f.get('implied'), where)
    if solves(rel, target, inputs, where) is None:
        return None
    core = tk.core(tk.tokenize(q))
    cands = number_candidates(core, rel, {n: v for n, v in inputs.items()}, ctx.kinds)
    for name, v in inputs.items():
        if v['source'] == 'given' and not any(c[0] == name for c in cands):
            P.error(where, f'states no value for {name} that matches {f["inputs"][name]!r}')
    slots = unique_slots(core, cands)
    fixed_inputs = set(text_list(f.get('fixed'), where, 'fixed'))
    for name, v in inputs.items():
        if v['source'] == 'given' and name not in slots and name not in fixed_inputs and any(c[0] == name for c in cands):
            P.error(where, f'the value of {name} is not a unique slot (stated twice, or another input has the same value)')
    checks, confirmed, refuted = [], set(), set()
    for i, c in enumerate(f.get('checks') or []):
        cwhere = f'{where} check {i + 1}'
        if isinstance(c, str):
            ccore = tk.core(tk.tokenize(c))
            diff = [p for p in range(len(core)) if len(ccore) == len(core) and ccore[p].text != core[p].text]
            if len(ccore) != len(core) or len(diff) != 1:
                P.error(cwhere, f'"{c}" must differ from the form in exactly one number '
                                f'(or be written with its own inputs)')
                continue
            d = diff[0]
            at = [n for n, (p, _) in slots.items() if p == d]
            if not at or ccore[d].kind != tk.NUMBER:
                P.error(cwhere, f'"{c}" changes "{core[d].text}", which is no input\'s value')
                continue
            name = at[0]
            x = read_slot(ccore, d, slots[name][1], rel['symbols'][name]['kind'], ctx.kinds)
            cin = {n: dict(v) for n, v in inputs.items()}
            cin[name]['si'] = x
            if close(x, inputs[name]['si'], 1e-6):
                P.error(cwhere, f'"{c}" states the same {name} as the form')
                continue
            confirmed.add(name)
            cq = c
        else:
            cq = c.get('q', '')
            cin = relation_inputs(ctx, rel, c.get('inputs'), c.get('implied'), cwhere)
            ccore = tk.core(tk.tokenize(cq))
            ccands = number_candidates(ccore, rel, cin, ctx.kinds)
            for name, v in cin.items():
                if v['source'] == 'given' and not any(x[0] == name for x in ccands):
                    P.error(cwhere, f'"{cq}" states no value for {name}')
        if solves(rel, target, cin, cwhere) is None:
            continue
        checks.append({'q': cq, 'inputs': cin})
    for name, v in inputs.items():
        if v['source'] == 'given' and name in slots and name not in confirmed and name not in fixed_inputs:
            P.error(where, f'no check changes the value of {name}: the form would only match its own numbers '
                           f'(add a check, or list {name} under "fixed")')
    return {'q': q, 'key': rel['key'], 'target': target, 'inputs': inputs, 'outcome': 'SOLVED', 'checks': checks,
            '_pattern': pattern(core, {p for n, (p, _) in slots.items() if n in confirmed})}


def build_procedure_form(ctx, proc, f, q, where):
    inputs = {}
    for name, text in (f.get('inputs') or {}).items():
        if name not in proc['input_names']:
            P.error(where, f'{name} is not an input of {proc["key"]}')
            continue
        inputs[name] = str(text)
    core = tk.core(tk.tokenize(q))
    slots = {}
    for name, text in inputs.items():
        t = tk.tokenize(text)
        rest = text.strip()[len(t[0].text):].strip() if t else ''
        spots = [p for p, tok in enumerate(core) if tok.kind == tk.NUMBER and t and tok.value == t[0].value
                 and (tk.unit_words(core, p) or ('',))[0] == rest]
        if len(spots) != 1:
            P.error(where, f'states {text!r} {len(spots)} times; it must state it once, with that exact unit text')
            continue
        slots[name] = spots[0]
    checks = []
    for i, c in enumerate(f.get('checks') or []):
        cwhere = f'{where} check {i + 1}'
        if not isinstance(c, str):
            checks.append({'q': c['q'], 'inputs': {n: str(v) for n, v in c['inputs'].items()}})
            continue
        ccore = tk.core(tk.tokenize(c))
        diff = [p for p in range(len(core)) if len(ccore) == len(core) and ccore[p].text != core[p].text]
        at = [n for n, p in slots.items() if diff and p == diff[0]]
        if len(diff) != 1 or not at:
            P.error(cwhere, f'"{c}" must differ from the form in exactly one stated input')
            continue
        cin = dict(inputs)
        unit = tk.unit_words(ccore, diff[0])
        cin[at[0]] = ccore[diff[0]].text + (' ' + unit[0] if unit else '')
        checks.append({'q': c, 'inputs': cin})
    return {'q': q, 'key': proc['key'], 'inputs': inputs, 'outcome': 'SOLVED', 'checks': checks,
            '_pattern': pattern(core, set(slots.values()))}


def pattern(core, slot_positions):
    """What a question must look like to match a form: its tokens with the slots left open."""
    return tuple('#' if p in slot_positions else (t.kind, t.lower) for p, t in enumerate(core))


def check_patterns(forms):
    """Two forms that match the same questions must ask the same thing, or neither answers."""
    seen = {}
    for f in forms:
        other = seen.setdefault(f['_pattern'], f)
        if other is not f and (other['key'], other.get('target')) != (f['key'], f.get('target')):
            P.error(f['key'], f'form "{f["q"]}" matches the same questions as the form "{other["q"]}" '
                              f'of {other["key"]}; reword one of them')


# ---------------------------------------------------------------- procedures

def build_procedures(src, kinds, where='procedures.yaml'):
    procs = {}
    for p in src.get('procedures') or []:
        key = p.get('key')
        pwhere = f'{where} {key}'
        want = fixed.PROCEDURES.get(key)
        if want is None:
            P.error(pwhere, 'is not one of the model\'s two procedures')
            continue
        names = [i['symbol'] for i in p.get('inputs', [])]
        table = {n: sp.Symbol(n, real=True) for n in names + [o['symbol'] for o in p.get('outputs', [])]}
        got_inputs = [(i['symbol'], i['kind']) for i in p.get('inputs', [])]
        got_outputs = [(o['symbol'], o['kind']) for o in p.get('outputs', [])]
        if got_inputs != want['inputs']:
            P.error(pwhere, f'inputs must be {want["inputs"]}')
        if got_outputs != [(s, k) for s, k, _ in want['outputs']]:
            P.error(pwhere, f'outputs must be {[(s, k) for s, k, _ in want["outputs"]]}')
        outs = []
        for o, (_, _, wexpr) in zip(p.get('outputs', []), want['outputs']):
            e = parse_expr(o['expr'], table, pwhere)
            if e is not None and sp.simplify(e - sp.sympify(wexpr, locals=table)) != 0:
                P.error(pwhere, f'output {o["symbol"]} must be {wexpr}')
            outs.append({'expr': to_json(e) if e is not None else None, 'kind': o['kind'],
                         'meaning': o.get('meaning', ''), 'symbol': o['symbol']})
        conds = []
        for c in p.get('conditions', []):
            e = parse_expr(c['diff'], table, pwhere)
            conds.append({'diff': to_json(e), 'op': c['op'], 'text': c['text']})
        if [(c['text'], c['op']) for c in conds] != [(t, o) for t, _, o in want['conditions']]:
            P.error(pwhere, f'conditions must be {want["conditions"]}')
        eqs = []
        for e in p.get('equations', []):
            eqs.append({'lhs': to_json(parse_expr(e['lhs'], table, pwhere)),
                        'rhs': to_json(parse_expr(e['rhs'], table, pwhere))})
        if [(e['lhs'], e['rhs']) for e in p.get('equations', [])] != want['equations']:
            P.error(pwhere, f'equations must be {want["equations"]}')
        if p.get('primary') != want['primary'] or p.get('topic') != want['topic']:
            P.error(pwhere, f'primary must be {want["primary"]} and topic {want["topic"]}')
        if 'structured_example' in want and p.get('structured_example') != want['structured_example']:
            P.error(pwhere, f'structured_example must be {want["structured_example"]!r}')
        # The outputs must give the model's own values for its example.
        from exprjson import evaluate
        ins, outs_want = want['example']
        for o in outs:
            if o['expr'] is not None:
                got = evaluate(o['expr'], ins).real
                if not close(got, outs_want[o['symbol']]):
                    P.error(pwhere, f'{o["symbol"]} gives {got} for {ins}, not {outs_want[o["symbol"]]}')
        inputs = []
        for i in p.get('inputs', []):
            inputs.append({'kind': i['kind'], 'meaning': i.get('meaning', ''), 'required': True,
                           'symbol': i['symbol'], 'type': 'number'})
            if not i.get('meaning'):
                P.error(pwhere, f'input {i["symbol"]} needs a meaning')
        procs[key] = {
            'key': key, 'src': p, 'input_names': names, 'inputs_src': p.get('inputs', []),
            'pack': {'assumptions': text_list(p.get('assumptions'), pwhere, 'assumptions'),
                     'conditions': conds, 'equations': eqs, 'inputs': inputs, 'key': key,
                     'keywords': text_list(p.get('keywords'), pwhere, 'keywords'),
                     'method': p.get('method', ''), 'name': p.get('name', ''), 'native': False,
                     'outputs': outs, 'primary': p.get('primary'),
                     'questions': text_list(p.get('questions'), pwhere, 'questions'),
                     'structured_example': p.get('structured_example', ''),
                     'templates': text_list(p.get('templates'), pwhere, 'templates'), 'topic': p.get('topic')},
        }
    for key in fixed.PROCEDURES:
        if key not in procs:
            P.note(where, f'procedure {key} is not authored yet')
    return procs


# ---------------------------------------------------------------- description

def placeholders(template):
    out = []
    i = 0
    while True:
        i = template.find('{', i)
        if i < 0:
            return out
        rest = template[i + 1:]
        colon = rest.find(':')
        close_ = rest.find('}', colon + 1) if colon >= 0 else -1
        if colon >= 0 and close_ >= 0 and rest[:colon] in PLACEHOLDER_KINDS:
            sym = rest[colon + 1:close_]
            if sym and (sym[0].isascii() and (sym[0].isalpha() or sym[0] == '_')) and all(
                    c.isascii() and (c.isalnum() or c == '_') for c in sym):
                out.append((rest[:colon], sym))
        i += 1


def format_sig(x, digits=6):
    if x == 0:
        return '0'
    s = f'{x:.{digits}g}'
    return s


def render(template, reply):
    out, ok, i = '', True, 0
    while True:
        j = template.find('{', i)
        if j < 0:
            return out + template[i:] if ok else None
        out += template[i:j]
        rest = template[j + 1:]
        colon = rest.find(':')
        close_ = rest.find('}', colon + 1) if colon >= 0 else -1
        kind = rest[:colon] if colon >= 0 else ''
        sym = rest[colon + 1:close_] if close_ >= 0 else ''
        if kind not in PLACEHOLDER_KINDS or not sym or not (sym[0].isalpha() or sym[0] == '_'):
            out += '{'
            i = j + 1
            continue
        place = {'in': ['inputs'], 'out': ['outputs'], 'val': ['outputs', 'inputs'], 'unit': ['outputs', 'inputs']}[kind]
        entry = next((reply[p][sym] for p in place if sym in reply[p]), None)
        if entry is None:
            ok = False
        else:
            unit = '' if entry['unit'] in ('', '1') else entry['unit']
            if kind == 'unit':
                ok = ok and bool(unit)
                out += unit
            else:
                out += entry['value'] + (' ' + unit if unit else '')
        i = j + 1 + len(kind) + len(sym) + 2


def value_text(x):
    if float(x).is_integer() and abs(x) < 1e15:
        return str(int(x))
    return format_sig(x)


def build_conditions(dsk, lay, where):
    """Condition texts, and their layout trees when any condition holds a formula (else no list)."""
    conditions, cond_math = [], []
    for c in dsk.get('conditions') or []:
        if isinstance(c, str):
            conditions.append(c)
            cond_math.append(None)
            continue
        conditions.append(c['text'])
        try:
            cond_math.append(['g', lay.nodes(layout.parse_side(c['math']))])
        except layout.LayoutError as e:
            P.error(where, f'condition {c["text"]!r}: {e}')
            cond_math.append(None)
    if all(m is None for m in cond_math):
        cond_math = []
    return conditions, cond_math


def build_description_entry(rel, kinds, where):
    src = rel['src']
    dsk = src.get('desktop') or {}
    shows = {s['name']: s['show'] for s in rel['symbol_list'] if s.get('show')}
    lay = layout.Layout(shows)
    try:
        lhs = layout.parse_side(rel['lhs'])
        lhs_text, rhs_text = split_equation(rel['equation'], where)
        rhs = layout.parse_side(rhs_text)
        math_tree = lay.tree(lhs, rhs)
        eq = lay.runs(lhs, rhs)
    except layout.LayoutError as e:
        P.error(where, str(e))
        return None, None
    target = dsk.get('target') or rel['lhs']
    if target not in rel['symbols']:
        P.error(where, f'the desktop target {target!r} is not a symbol (the equation\'s left side is not one)')
        return None, None
    conditions, cond_math = build_conditions(dsk, lay, where)
    tsym = rel['symbols'][target]
    cap = {'name': rel['name'], 'kind': 'formula', 'purpose': dsk.get('purpose', ''), 'eq': eq, 'math': math_tree,
           'conditions': conditions, 'outputs': [{'meaning': tsym['desc'], 'symbol': target,
                                                  'unit': kinds[tsym['kind']]['unit']}],
           'question': dsk.get('question', ''), 'target': target, 'example': {}}
    if cond_math:
        cap['cond_math'] = cond_math
    example = dsk.get('example') or {}
    known = {}
    reply_inputs = {}
    for name, text in example.items():
        if name not in rel['symbols']:
            P.error(where, f'the worked example names {name}, which is not a symbol')
            continue
        if name == target:
            P.error(where, 'the worked example gives a value for its own target')
            continue
        q = parse_quantity(str(text), f'{where} example {name}')
        if q is None:
            continue
        cap['example'][name] = [q[0], q[1]]
        x = si_value(str(text), rel['symbols'][name]['kind'], kinds, f'{where} example {name}')
        if x is not None:
            known[name] = x
        reply_inputs[name] = {'value': q[0], 'unit': q[1] or kinds[rel['symbols'][name]['kind']]['unit']}
    if not example:
        P.error(where, 'needs a worked example (desktop: example)')
        return cap, None
    inputs = {n: {'si': v, 'source': 'given'} for n, v in known.items()}
    value = solves(rel, target, inputs, f'{where} worked example')
    explain = None
    if value is not None:
        if cap['question']:
            check_question_states(cap['question'], example, where,
                                  {n: kinds[s['kind']]['unit'] for n, s in rel['symbols'].items()})
        reply = {'inputs': reply_inputs,
                 'outputs': {target: {'value': value_text(value), 'unit': kinds[tsym['kind']]['unit']}}}
        ex = dsk.get('explain') or {}
        explain = {}
        for kind in ('short', 'standard'):
            t = ex.get(kind)
            if not t:
                P.error(where, f'needs the {kind} explanation template')
                continue
            for pk, ps in placeholders(t):
                if ps not in rel['symbols']:
                    P.error(where, f'{kind} template names {ps}, which is not a symbol')
                elif pk == 'in' and ps == target:
                    P.error(where, f'{kind} template asks for the target {ps} as an input')
            text = render(t, reply)
            if text is None:
                P.error(where, f'the {kind} template does not fill from the worked example: {t!r}')
            explain[kind] = t
        rel['rendered'] = {k: render(v, reply) for k, v in explain.items()}
    return cap, explain


def check_question_states(question, example, where, si_units=None):
    """Each worked-example value is written in the question, with the same unit text (an
    empty unit in the example stands for the kind's SI unit)."""
    si_units = si_units or {}
    core = tk.tokenize(question)
    for name, text in example.items():
        q = parse_quantity(str(text), where)
        if q is None:
            continue
        number, unit = q
        found = False
        for p, t in enumerate(core):
            if t.kind == tk.NUMBER and close(t.value, float(number)):
                u = tk.unit_words(core, p)
                written = u[0] if u else ''
                if written == unit or (not unit and written == si_units.get(name)):
                    found = True
        if not found:
            P.error(where, f'the worked-example question does not state {name} = {text!r} '
                           f'(write the number with the same unit text)')


def build_procedure_description(proc, kinds, where):
    p = proc['src']
    dsk = p.get('desktop') or {}
    table = {}
    lay = layout.Layout({})
    row, runs = [], []
    for i, o in enumerate(p.get('outputs', [])):
        node = layout.parse_side(o.get('display', o['expr']))
        lhs = ast.Name(id=o['symbol'])
        if i:
            row += [['p', ','], ['s', 1.0]]
            runs.append([', ', 0])
        row += lay.tree(lhs, node)[1]
        for t, lv in lay.runs(lhs, node):
            if runs and runs[-1][1] == lv:
                runs[-1][0] += t
            else:
                runs.append([t, lv])
    example = {}
    reply = {'inputs': {}, 'outputs': {}}
    ins, outs = fixed.PROCEDURES[proc['key']]['example']
    for name, text in (dsk.get('example') or {}).items():
        q = parse_quantity(str(text), where)
        example[name] = [q[0], q[1]]
        kind = next(i['kind'] for i in p['inputs'] if i['symbol'] == name)
        reply['inputs'][name] = {'value': q[0], 'unit': q[1] or kinds[kind]['unit']}
    for o in p.get('outputs', []):
        reply['outputs'][o['symbol']] = {'value': value_text(outs[o['symbol']]), 'unit': kinds[o['kind']]['unit']}
    cap = {'name': p.get('name', ''), 'kind': 'procedure', 'purpose': dsk.get('purpose', ''), 'eq': runs,
           'math': ['g', row], 'conditions': [],
           'outputs': [{'meaning': o.get('meaning', ''), 'symbol': o['symbol'], 'unit': kinds[o['kind']]['unit']}
                       for o in p.get('outputs', [])],
           'question': dsk.get('question', ''), 'example': example}
    cap['conditions'], cond_math = build_conditions(dsk, lay, where)
    if cond_math:
        cap['cond_math'] = cond_math
    if cap['question']:
        check_question_states(cap['question'], dsk.get('example') or {}, where,
                              {i['symbol']: kinds[i['kind']]['unit'] for i in p['inputs']})
    explain = {}
    for kind in ('short', 'standard'):
        t = (dsk.get('explain') or {}).get(kind)
        if not t:
            P.error(where, f'needs the {kind} explanation template')
            continue
        if render(t, reply) is None:
            P.error(where, f'the {kind} template does not fill from the worked example')
        explain[kind] = t
    return cap, explain


TEXT_TAGS = {'i', 'k', 'n', 'o', 'p', 'r', 't'}
NODE_ARGS = {'f': (2, None), 'q': (1, 2), '^': (2, 2), '_': (2, 2), '^_': (3, 3), 'd': (3, 3)}


def formula_fault(node):
    """The first structural fault of a layout tree, as the desktop's formula check would find it."""
    if not isinstance(node, list) or not node or not isinstance(node[0], str):
        return f'not a node: {json.dumps(node, ensure_ascii=False)}'
    tag, args = node[0], node[1:]
    if tag == 'g':
        if not args or not isinstance(args[0], list):
            return 'g: row'
        return next((f for f in (formula_fault(x) for x in args[0]) if f), None)
    if tag in TEXT_TAGS:
        return None if args and isinstance(args[0], str) else f'{tag}: text'
    if tag == 's':
        return None if args and isinstance(args[0], (int, float)) and math.isfinite(args[0]) else 's: em'
    if tag not in NODE_ARGS or not (NODE_ARGS[tag][0] <= len(args) <= (NODE_ARGS[tag][1] or len(args))):
        return f'unknown node {tag} with {len(args)} arguments'
    if tag == 'd':
        if not isinstance(args[0], str) or not isinstance(args[1], str):
            return 'd: text'
        args = args[2:]
    return next((f for f in (formula_fault(x) for x in args[:NODE_ARGS[tag][0]]) if f), None)


def check_formulas(caps):
    for key, cap in caps.items():
        for tree in [cap.get('math')] + list(cap.get('cond_math') or []):
            if tree is not None and formula_fault(tree):
                P.error(key, f'layout tree fault: {formula_fault(tree)}')


# ---------------------------------------------------------------- labels and terms

def family_sections(section):
    """The `labels:` or `terms:` section of every family file, with the file's name."""
    folder = os.path.join(SOURCES, 'families')
    for name in sorted(os.listdir(folder)):
        if name.endswith('.yaml'):
            data = load_yaml(os.path.join(folder, name)) or {}
            if data.get(section):
                yield f'families/{name}', data[section]


def label_sources():
    yield 'labels.yaml', load_yaml(os.path.join(SOURCES, 'labels.yaml')) or {}
    yield from family_sections('labels')


def build_labels(kinds):
    labels = {}
    for file, src in label_sources():
        for phrase, kr in src.items():
            where = f'{file} "{phrase}"'
            if not isinstance(kr, list) or len(kr) != 2:
                P.error(where, 'must map to [kind, role]')
                continue
            if phrase in labels and kr != labels[phrase]:
                P.error(where, f'is already a label for {labels[phrase]}')
            kind, role = kr
            if phrase != phrase.lower():
                P.error(where, 'label phrases are lower case')
            if kind not in kinds:
                P.error(where, f'{kind!r} is not a kind')
            if role not in fixed.ROLES and role not in LABEL_ONLY_ROLES:
                P.error(where, f'{role!r} is not a role')
            labels[phrase] = [kind, role]
    return labels


def merged_terms_source():
    """terms.yaml with the `terms:` sections of the family files added to its lists."""
    src = load_yaml(os.path.join(SOURCES, 'terms.yaml')) or {}
    for file, more in family_sections('terms'):
        for key in more:
            if key in ('sign', 'kind_tags'):
                P.error(file, f'{key} is fixed and lives in terms.yaml only')
            elif key == 'context':
                context = src.setdefault('context', {})
                for tag, phrases in (more['context'] or {}).items():
                    known = context.setdefault(tag, [])
                    known.extend(ph for ph in phrases if ph not in known)
            elif key in ('implied', 'qualifier', 'refine', 'role_default_tags', 'setting', 'sign_tags', 'unsupported'):
                known = src.setdefault(key, [])
                known.extend(item for item in (more[key] or []) if item not in known)
            elif key == 'own_wording':
                # Refine wording this family's relations read as they stand.
                family = os.path.splitext(os.path.basename(file))[0]
                for item in more[key] or []:
                    # {phrase, signed}: the phrase gives that symbol its negative sign.
                    # {phrase, unless}: not read where one of those words is in the question.
                    entry = dict(item) if isinstance(item, dict) else {'phrase': item}
                    if not isinstance(entry.get('phrase'), str) or set(entry) - {'phrase', 'signed', 'unless'}:
                        P.error(file, f'own_wording {item!r} must be a phrase or {{phrase, signed, unless}}')
                        continue
                    if 'unless' in entry and not (isinstance(entry['unless'], list) and all(isinstance(w, str) for w in entry['unless'])):
                        P.error(file, f'own_wording {item!r}: unless must be a list of words')
                        continue
                    src.setdefault('own_wording', []).append({'family': family, **entry})
            else:
                P.error(file, f'terms has no list {key!r}')
    return src


def sign_tag_list(value, kinds, where):
    """[{tag, kind, sizes}]: a situation that makes a stated change of the kind negative for the
    relations that exclude the tag; `sizes` are the asked words that ask for the change's size."""
    out = []
    for item in value or []:
        if not isinstance(item, dict) or set(item) != {'tag', 'kind', 'sizes'} or item['kind'] not in kinds:
            P.error(where, f'sign_tags {item!r} must be {{tag, kind, sizes}} with a known kind')
            continue
        out.append({'tag': item['tag'], 'kind': item['kind'], 'sizes': text_list(item['sizes'], where, 'sign_tags sizes')})
    return out


def build_terms(kinds):
    src = merged_terms_source()
    where = 'terms.yaml'
    context = []
    for tag, phrases in (src.get('context') or {}).items():
        for ph in phrases:
            context.append({'phrase': ph, 'tag': tag})
    implied = []
    for item in src.get('implied') or []:
        if item.get('kind') not in kinds:
            P.error(where, f'implied "{item.get("phrase")}": {item.get("kind")!r} is not a kind')
        if isinstance(item.get('value'), bool) or not isinstance(item.get('value'), (int, float)):
            # The reader takes a value that is not a number as NaN (YAML reads 6e24 as a text: write 6.0e+24).
            P.error(where, f'implied "{item.get("phrase")}": the value {item.get("value")!r} is not a number')
        entry = {'kind': item['kind'], 'phrase': item['phrase'], 'role': item.get('role', 'plain'),
                 'unit': item['unit'], 'value': item['value']}
        if 'signed' in item:
            # true: only a symbol whose sign rule is "any"; false: only a magnitude.
            if not isinstance(item['signed'], bool):
                P.error(where, f'implied "{item.get("phrase")}": signed must be true or false')
            entry['signed'] = item['signed']
        if 'unless' in item:
            # Situation tags under which the wording does not imply the value (another world's gravity).
            unless = item['unless']
            if not isinstance(unless, list) or not all(isinstance(t, str) for t in unless):
                P.error(where, f'implied "{item.get("phrase")}": unless must be a list of tags')
            entry['unless'] = list(unless)
        implied.append(entry)
        si_value(f'{item["value"]} {item["unit"]}', item['kind'], kinds, f'{where} implied "{item["phrase"]}"')
    terms = {
        'context': context,
        'implied': implied,
        'kind_tags': dict(src.get('kind_tags') or {}),
        'own_wording': list(src.get('own_wording') or []),
        'qualifier': text_list(src.get('qualifier'), where, 'qualifier'),
        'refine': text_list(src.get('refine'), where, 'refine'),
        'role_default_tags': text_list(src.get('role_default_tags'), where, 'role_default_tags'),
        'setting': text_list(src.get('setting'), where, 'setting'),
        'sign_tags': sign_tag_list(src.get('sign_tags'), kinds, where),
        'sign': text_list(src.get('sign'), where, 'sign'),
        'unsupported': text_list(src.get('unsupported'), where, 'unsupported'),
    }
    for item in terms['own_wording']:
        if item['phrase'] not in terms['refine']:
            P.error(f'families/{item["family"]}.yaml', f'own_wording "{item["phrase"]}" is not a refine phrase')
    if terms['sign'] != fixed.SIGN_TERMS:
        P.error(where, f'sign must be exactly {fixed.SIGN_TERMS}')
    if terms['kind_tags'] != fixed.KIND_TAGS:
        P.error(where, f'kind_tags must be exactly {fixed.KIND_TAGS}')
    for kind in terms['kind_tags']:
        if kind not in kinds:
            P.error(where, f'kind_tags names {kind}, which is not a kind')
    return terms


def check_tags(rels, terms, labels):
    tags = {c['tag'] for c in terms['context']} | set(terms['kind_tags'].values())
    for rel in rels.values():
        for field in ('requires', 'excludes'):
            for t in rel[field]:
                if t not in tags:
                    P.error(rel['key'], f'{field} tag {t!r} is set by no context phrase of terms.yaml')
        for s in rel['symbol_list']:
            for t in s.get('default', {}).get('unless', []):
                if t not in tags:
                    P.error(rel['key'], f'unless tag {t!r} of {s["name"]} is set by no context phrase')
            if not any(k == s['kind'] and r in (s['role'], 'plain') for k, r in labels.values()):
                P.note(rel['key'], f'no label names {s["name"]} ({s["kind"]}/{s["role"]})')


# ---------------------------------------------------------------- output

def dump(obj, pretty_levels=2):
    """JSON with members in byte order of their names: the outer levels one member or
    element per line (so that changes show as readable diffs), everything deeper compact."""
    def compact(v):
        return json.dumps(v, ensure_ascii=False, sort_keys=True, separators=(',', ':'), allow_nan=False)

    def write(v, level):
        pad = ' ' * level
        if level >= pretty_levels or not isinstance(v, (dict, list)) or not v:
            return compact(v)
        if isinstance(v, dict):
            items = [f'{pad} {compact(k)}:{write(v[k], level + 1)}' for k in sorted(v)]
            return '{\n' + ',\n'.join(items) + '\n' + pad + '}'
        items = [f'{pad} {write(x, level + 1)}' for x in v]
        return '[\n' + ',\n'.join(items) + '\n' + pad + ']'
    return write(obj, 0) + '\n'


def sort_key_name(text):
    return (text.casefold(), text)


def main():
    ap = argparse.ArgumentParser(description=__doc__.split('\n\n')[0])
    ap.add_argument('--check', action='store_true', help='check the sources, write nothing')
    ap.add_argument('--out', help='write the documents under this folder instead of the repository')
    ap.add_argument('--status', action='store_true', help='list authored and missing capabilities and notes')
    ap.add_argument('--sources', help='read the sources from this folder instead of corvel/model')
    args = ap.parse_args()
    if args.sources:
        global SOURCES
        SOURCES = os.path.abspath(args.sources)

    kinds = load_kinds()
    defaults = load_defaults()
    catalogue = load_yaml(os.path.join(SOURCES, 'catalogue.yaml'))
    topics = catalogue['topics']
    for fam, _ in fixed.FAMILIES:
        if fam not in topics:
            P.error('catalogue.yaml', f'family {fam} has no topic name')

    # Relations, family by family, in the model's fixed order.
    sources = {}
    for fam, keys in fixed.FAMILIES:
        path = os.path.join(SOURCES, 'families', f'{fam}.yaml')
        if not os.path.exists(path):
            continue
        doc = load_yaml(path) or {}
        if doc.get('family') != fam:
            P.error(f'families/{fam}.yaml', f'must say "family: {fam}"')
        for r in doc.get('relations') or []:
            key = r.get('key')
            if key not in keys:
                P.error(f'families/{fam}.yaml', f'{key!r} is not a relation of {fam}')
                continue
            if key in sources:
                P.error(f'families/{fam}.yaml', f'{key} is written twice')
            sources[key] = (fam, r)
    for path in sorted(os.listdir(os.path.join(SOURCES, 'families'))):
        if path.endswith('.yaml') and path[:-5] not in dict(fixed.FAMILIES):
            P.error(f'families/{path}', 'is not one of the model\'s families')

    rels = {}
    for fam, keys in fixed.FAMILIES:
        for key in keys:
            if key in sources:
                rel = build_relation(sources[key][1], fam, kinds, defaults, key)
                if rel is not None:
                    check_relation_numerics(rel, key)
                    rels[key] = rel
    check_example_relations(rels)

    procs = build_procedures(load_yaml(os.path.join(SOURCES, 'procedures.yaml')) or {}, kinds)
    labels = build_labels(kinds)
    terms = build_terms(kinds)
    check_tags(rels, terms, labels)

    ctx = FormContext(kinds, rels, procs)
    forms = []
    for key, rel in rels.items():
        for f in rel['src'].get('forms') or []:
            built = build_form(ctx, key, f, key)
            if built:
                forms.append(built)
        if len(rel['src'].get('forms') or []) > 0 and not rel['examples']:
            pass
    for key, proc in procs.items():
        for f in proc['src'].get('forms') or []:
            built = build_form(ctx, key, f, key)
            if built:
                forms.append(built)

    check_patterns(forms)
    for f in forms:
        del f['_pattern']

    caps, explain = {}, {}
    for key, rel in rels.items():
        cap, ex = build_description_entry(rel, kinds, key)
        if cap is not None:
            caps[key] = cap
        if ex:
            explain[key] = ex
    for key, proc in procs.items():
        cap, ex = build_procedure_description(proc, kinds, key)
        caps[key] = cap
        explain[key] = ex

    check_formulas(caps)
    if P.errors:
        print(f'generate.py: {len(P.errors)} problem(s) in the model sources:', file=sys.stderr)
        for e in P.errors:
            print('  ' + e, file=sys.stderr)
        return 1

    pack = {
        'distribution': fixed.MODEL['distribution'], 'model': fixed.MODEL['model'], 'version': fixed.MODEL['version'],
        'kinds': {n: {'dim': [str(x) for x in k['dim']], 'difference': k['difference'], 'unit': k['unit']}
                  for n, k in kinds.items()},
        'relations': [pack_relation(r) for r in rels.values()],
        'procedures': [p['pack'] for p in procs.values()],
        'forms': forms, 'labels': labels, 'terms': terms, 'skipped': [],
    }
    topic_caps = {}
    for key, rel in rels.items():
        topic_caps.setdefault(topics[rel['family']], []).append([key, rel['name'], 'formula'])
    for key, proc in procs.items():
        topic_caps.setdefault(topics[proc['pack']['topic']], []).append([key, proc['pack']['name'], 'procedure'])
    topic_list = [{'caps': sorted(c, key=lambda t: sort_key_name(t[1])), 'name': n}
                  for n, c in sorted(topic_caps.items(), key=lambda kv: sort_key_name(kv[0]))]
    description = {
        'id': fixed.MODEL['model'], 'dist': fixed.MODEL['distribution'], 'display': fixed.MODEL['display'],
        'version': fixed.MODEL['version'], 'field': catalogue['field'], 'summary': catalogue['summary'],
        'topics': [t['name'] for t in topic_list], 'caps': caps, 'explain': explain,
    }
    index = [{'display': fixed.MODEL['display'], 'field': catalogue['field'], 'id': fixed.MODEL['model'],
              'summary': catalogue['summary'], 'topics': topic_list, 'version': fixed.MODEL['version']}]
    docs = {'pack': dump(pack), 'description': dump(description), 'catalogue': dump(index)}

    if args.status:
        print_status(rels, procs, forms, labels, terms)
    if not args.check:
        base = args.out or ROOT
        for what, rel_path in OUTPUTS.items():
            path = os.path.join(base, rel_path)
            os.makedirs(os.path.dirname(path), exist_ok=True)
            with open(path, 'w', encoding='utf-8', newline='\n') as f:
                f.write(docs[what])
    missing = [k for _, keys in fixed.FAMILIES for k in keys if k not in rels]
    print(f'generate.py: {len(rels)} of 132 relations, {len(procs)} of 2 procedures, {len(forms)} forms with '
          f'{sum(len(f["checks"]) for f in forms)} checks, {len(labels)} labels; {len(missing)} relations not authored yet'
          + ('' if args.check else f'; wrote {", ".join(OUTPUTS.values())}' + (f' under {args.out}' if args.out else '')))
    return 0


def print_status(rels, procs, forms, labels, terms):
    for fam, keys in fixed.FAMILIES:
        done = [k for k in keys if k in rels]
        print(f'{fam:16} {len(done):2}/{len(keys):2}' + ('' if len(done) == len(keys) else
                                                       '  missing: ' + ', '.join(k for k in keys if k not in rels)))
    per = {}
    for f in forms:
        per[f['key']] = per.get(f['key'], 0) + 1
    print('forms per capability:', ', '.join(f'{k} {n}' for k, n in per.items()))
    print(f'terms: context {len(terms["context"])} ({len({c["tag"] for c in terms["context"]})} tags), '
          f'implied {len(terms["implied"])}, refine {len(terms["refine"])}, '
          f'role_default_tags {len(terms["role_default_tags"])}, unsupported {len(terms["unsupported"])}')
    for n in P.notes:
        print('note: ' + n)


if __name__ == '__main__':
    sys.exit(main())
