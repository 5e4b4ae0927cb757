"""The description's views of an equation: the formula layout tree and the text runs.

Both are built from the equation text as the author wrote it (Python syntax), so
terms keep the author's order: "x = v0*t + a*t**2/2" shows as x = v₀ t + a t²/2.
"""

import ast

GREEK = {
    'alpha': 'α', 'beta': 'β', 'gamma': 'γ', 'delta': 'δ', 'epsilon': 'ε', 'eps': 'ε',
    'zeta': 'ζ', 'eta': 'η', 'theta': 'θ', 'kappa': 'κ', 'lam': 'λ', 'lambda': 'λ',
    'mu': 'μ', 'nu': 'ν', 'xi': 'ξ', 'rho': 'ρ', 'sigma': 'σ', 'tau': 'τ', 'phi': 'φ',
    'chi': 'χ', 'psi': 'ψ', 'omega': 'ω', 'Omega': 'Ω', 'Delta': 'Δ', 'Phi': 'Φ', 'pi': 'π',
}
FUNCTION_NAMES = {'sin': 'sin', 'cos': 'cos', 'tan': 'tan', 'asin': 'arcsin', 'acos': 'arccos',
                  'atan': 'arctan', 'log': 'ln', 'sinh': 'sinh', 'cosh': 'cosh', 'tanh': 'tanh'}
MINUS = '\u2212'
OPERATORS = {ast.Gt: '>', ast.Lt: '<', ast.GtE: '\u2265', ast.LtE: '\u2264', ast.Eq: '=', ast.NotEq: '\u2260'}
TEXT_OPERATORS = {ast.Gt: '>', ast.Lt: '<', ast.GtE: '≥', ast.LtE: '≤', ast.Eq: '=', ast.NotEq: '≠'}


class LayoutError(Exception):
    pass


def split_name(name, show=None):
    """(base, subscript) of a symbol: v0 -> (v, 0), theta -> (θ, ''), omega_d -> (ω, d)."""
    if show is not None:
        base, _, sub = show.partition('_')
        return base, sub
    if '_' in name:
        base, sub = name.split('_', 1)
        return GREEK.get(base, base), sub
    for g in sorted(GREEK, key=len, reverse=True):
        if name.startswith(g) and (len(name) == len(g) or not name[len(g)].islower() or name[len(g):].isdigit()):
            return GREEK[g], name[len(g):]
    return name[0], name[1:]


def _sub_nodes(sub):
    if sub.isdigit():
        return [['n', sub]]
    if len(sub) == 1:
        return [['i', sub]]
    return [['r', sub]]


def _base_nodes(base):
    if base.startswith('Δ') and len(base) > 1:
        return [['r', 'Δ'], ['i', base[1:]]]
    return [['i', base]]


def parse_side(text):
    try:
        return ast.parse(text.strip(), mode='eval').body
    except SyntaxError as e:
        raise LayoutError(f'cannot read "{text}": {e.msg}')


class Layout:
    def __init__(self, shows):
        self.shows = shows  # symbol name -> show text

    # ---- formula tree -------------------------------------------------
    def ident(self, name):
        base, sub = split_name(name, self.shows.get(name))
        nodes = _base_nodes(base)
        if not sub:
            return nodes
        if len(nodes) > 1:
            return nodes[:-1] + [['_', nodes[-1], ['g', _sub_nodes(sub)]]]
        return [['_', nodes[0], ['g', _sub_nodes(sub)]]]

    def row(self, node):
        return self.nodes(node)

    def nodes(self, n):
        if isinstance(n, ast.Name):
            if n.id == 'pi':
                return [['i', 'π']]
            return self.ident(n.id)
        if isinstance(n, ast.Constant):
            return [['n', _num(n.value)]]
        if isinstance(n, ast.UnaryOp) and isinstance(n.op, ast.USub):
            inner = self.nodes(n.operand)
            if _is_sum(n.operand):
                inner = [['d', '(', ')', ['g', inner]]]
            return [['o', MINUS]] + inner
        if isinstance(n, ast.BinOp):
            if isinstance(n.op, (ast.Add, ast.Sub)):
                right = self.nodes(n.right)
                if isinstance(n.op, ast.Sub) and _is_sum(n.right):
                    right = [['d', '(', ')', ['g', right]]]
                return self.nodes(n.left) + [['o', '+' if isinstance(n.op, ast.Add) else MINUS]] + right
            if isinstance(n.op, ast.Mult):
                return self._factor(n.left) + self._factor(n.right)
            if isinstance(n.op, ast.Div):
                return [['f', ['g', self.nodes(n.left)], ['g', self.nodes(n.right)]]]
            if isinstance(n.op, ast.Pow):
                if _is_half(n.right):
                    return [['q', ['g', self.nodes(n.left)]]]
                return self._power(n.left, self.nodes(n.right))
        if isinstance(n, ast.Call) and isinstance(n.func, ast.Name):
            f = n.func.id
            if f == 'sqrt':
                return [['q', ['g', self.nodes(n.args[0])]]]
            if f == 'exp':
                return [['^', ['i', 'e'], ['g', self.nodes(n.args[0])]]]
            if f in FUNCTION_NAMES:
                return [['r', FUNCTION_NAMES[f]]] + self._argument(n.args[0])
        if isinstance(n, ast.Compare) and len(n.ops) == 1:
            return self.nodes(n.left) + [['o', OPERATORS[type(n.ops[0])]]] + self.nodes(n.comparators[0])
        raise LayoutError(f'cannot lay out {ast.dump(n)}')

    def _factor(self, n):
        inner = self.nodes(n)
        if _is_sum(n) or (isinstance(n, ast.UnaryOp)):
            return [['d', '(', ')', ['g', inner]]]
        return inner

    def _argument(self, n):
        inner = self.nodes(n)
        if len(inner) == 1 and inner[0][0] in ('i', 'n', '_'):
            return inner
        return [['d', '(', ')', ['g', inner]]]

    def _power(self, base, sup):
        if isinstance(base, ast.Name):
            nodes = self.ident(base.id)
            last = nodes[-1]
            if last[0] == '_':
                return nodes[:-1] + [['^_', last[1], last[2], ['g', sup]]]
            return nodes[:-1] + [['^', last, ['g', sup]]]
        if isinstance(base, ast.Constant):
            return [['^', ['n', _num(base.value)], ['g', sup]]]
        return [['^', ['d', '(', ')', ['g', self.nodes(base)]], ['g', sup]]]

    def tree(self, lhs, rhs, op=ast.Eq):
        return ['g', self.nodes(lhs) + [['o', OPERATORS[op]]] + self.nodes(rhs)]

    # ---- text runs ----------------------------------------------------
    def text(self, n, level=0):
        """A list of (text, level) pieces."""
        if isinstance(n, ast.Name):
            if n.id == 'pi':
                return [('π', level)]
            base, sub = split_name(n.id, self.shows.get(n.id))
            if not sub:
                return [(base, level)]
            return [(base, level), (sub, 2 if level == 0 else level)]
        if isinstance(n, ast.Constant):
            return [(_num(n.value), level)]
        if isinstance(n, ast.UnaryOp) and isinstance(n.op, ast.USub):
            inner = self.text(n.operand, level)
            if _is_sum(n.operand):
                inner = _paren(inner, level)
            return [('-', level)] + inner
        if isinstance(n, ast.BinOp):
            if isinstance(n.op, (ast.Add, ast.Sub)):
                right = self.text(n.right, level)
                if isinstance(n.op, ast.Sub) and _is_sum(n.right):
                    right = _paren(right, level)
                return self.text(n.left, level) + [(' + ' if isinstance(n.op, ast.Add) else ' - ', level)] + right
            if isinstance(n.op, ast.Mult):
                return self._tfactor(n.left, level) + [(' ', level)] + self._tfactor(n.right, level)
            if isinstance(n.op, ast.Div):
                num = self.text(n.left, level)
                if _is_sum(n.left) or isinstance(n.left, ast.UnaryOp):
                    num = _paren(num, level)
                den = self.text(n.right, level)
                if not _is_atom(n.right):
                    den = _paren(den, level)
                return num + [('/', level)] + den
            if isinstance(n.op, ast.Pow):
                if _is_half(n.right):
                    return [('√', level)] + self._targ(n.left, level)
                base = self.text(n.left, level)
                if not _is_atom(n.left):
                    base = _paren(base, level)
                return base + self.text(n.right, 1)
        if isinstance(n, ast.Call) and isinstance(n.func, ast.Name):
            f = n.func.id
            if f == 'sqrt':
                return [('√', level)] + self._targ(n.args[0], level)
            if f == 'exp':
                return [('e', level)] + self.text(n.args[0], 1)
            if f in FUNCTION_NAMES:
                return [(FUNCTION_NAMES[f] + ' ', level)] + self._targ(n.args[0], level, space_ok=True)
        if isinstance(n, ast.Compare) and len(n.ops) == 1:
            return (self.text(n.left, level) + [(' ' + TEXT_OPERATORS[type(n.ops[0])] + ' ', level)]
                    + self.text(n.comparators[0], level))
        raise LayoutError(f'cannot write {ast.dump(n)}')

    def _tfactor(self, n, level):
        inner = self.text(n, level)
        if _is_sum(n) or isinstance(n, ast.UnaryOp):
            return _paren(inner, level)
        return inner

    def _targ(self, n, level, space_ok=False):
        inner = self.text(n, level)
        if _is_atom(n):
            return inner
        return _paren(inner, level)

    def runs(self, lhs, rhs, op=ast.Eq):
        pieces = self.text(lhs) + [(' ' + TEXT_OPERATORS[op] + ' ', 0)] + self.text(rhs)
        out = []
        for t, lv in pieces:
            if out and out[-1][1] == lv:
                out[-1][0] += t
            else:
                out.append([t, lv])
        return out


def _paren(pieces, level):
    return [('(', level)] + pieces + [(')', level)]


def _is_sum(n):
    return isinstance(n, ast.BinOp) and isinstance(n.op, (ast.Add, ast.Sub))


def _is_atom(n):
    return isinstance(n, (ast.Name, ast.Constant))


def _is_half(n):
    if isinstance(n, ast.Constant) and n.value == 0.5:
        return True
    return (isinstance(n, ast.BinOp) and isinstance(n.op, ast.Div) and isinstance(n.left, ast.Constant)
            and isinstance(n.right, ast.Constant) and n.left.value == 1 and n.right.value == 2)


def _num(v):
    if isinstance(v, bool) or not isinstance(v, (int, float)):
        raise LayoutError(f'not a number: {v!r}')
    return repr(v)
