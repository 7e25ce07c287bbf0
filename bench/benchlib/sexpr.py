"""SMT-LIB 2 s-expressions: reading, writing, and the few questions the
benchmark asks of a quantifier-free result (atoms, quantifiers, symbols)."""

import re

TOKEN = re.compile(r'\s+|;[^\n]*|(\()|(\))|("(?:[^"]|"")*")|(\|[^|]*\|)|([^\s()";|]+)')


class SexprError(ValueError):
    pass


def tokens(text):
    position = 0
    while position < len(text):
        match = TOKEN.match(text, position)
        if not match:
            raise SexprError(f'unexpected character at {position}: {text[position:position + 20]!r}')
        position = match.end()
        token = next((g for g in match.groups() if g is not None), None)
        if token is not None:
            yield token


def parse_all(text):
    """Every top-level s-expression of text; a list is a Python list, an atom a string."""
    stack, top = [], []
    for token in tokens(text):
        if token == '(':
            stack.append([])
        elif token == ')':
            if not stack:
                raise SexprError('unbalanced ")"')
            finished = stack.pop()
            (stack[-1] if stack else top).append(finished)
        else:
            (stack[-1] if stack else top).append(token)
    if stack:
        raise SexprError('unbalanced "("')
    return top


def write(expr):
    if isinstance(expr, str):
        return expr
    return '(' + ' '.join(write(e) for e in expr) + ')'


COMPARISONS = {'<', '<=', '>', '>=', '=', 'distinct'}
BOOLEAN_HEADS = COMPARISONS | {'and', 'or', 'not', 'xor', '=>', 'exists', 'forall'}
QUANTIFIERS = {'exists', 'forall'}
RESERVED = BOOLEAN_HEADS | {'true', 'false', 'ite', 'let', '+', '-', '*', '/', 'Real', '!'}


def is_numeral(token):
    return re.fullmatch(r'\d+(\.\d+)?', token) is not None


def head(expr):
    return expr[0] if isinstance(expr, list) and expr and isinstance(expr[0], str) else None


def is_boolean(expr, boolean_names):
    if isinstance(expr, str):
        return expr in ('true', 'false') or expr in boolean_names
    if head(expr) == 'ite':
        return is_boolean(expr[2], boolean_names)
    if head(expr) == 'let':
        return is_boolean(expr[2], boolean_names)  # approximate: the body's own shape
    return head(expr) in BOOLEAN_HEADS


def count_atoms(expr):
    """Occurrences of arithmetic comparisons in the formula with every `let` expanded
    (counted without expanding, so that shared subterms cost nothing)."""
    return _count(expr, {}, frozenset())


def _count(expr, bindings, boolean_names):
    if isinstance(expr, str):
        return bindings.get(expr, 0)
    name = head(expr)
    if name == 'let':
        inner = dict(bindings)
        booleans = set(boolean_names)
        for var, value in expr[1]:
            inner[var] = _count(value, bindings, boolean_names)
            if is_boolean(value, boolean_names):
                booleans.add(var)
            else:
                booleans.discard(var)
        return _count(expr[2], inner, frozenset(booleans))
    if name in QUANTIFIERS:
        return _count(expr[2], bindings, boolean_names)
    own = 1 if name in COMPARISONS and not any(is_boolean(a, boolean_names) for a in expr[1:]) else 0
    return own + sum(_count(e, bindings, boolean_names) for e in expr[1:])


def has_quantifier(expr):
    if isinstance(expr, str):
        return False
    return head(expr) in QUANTIFIERS or any(has_quantifier(e) for e in expr)


def symbols(expr):
    """The names the formula uses freely (approximately: any name bound anywhere
    by let or a quantifier is left out)."""
    used, bound = set(), set()
    _collect(expr, used, bound)
    return used - bound


def _collect(expr, used, bound):
    if isinstance(expr, str):
        if expr not in RESERVED and not is_numeral(expr) and not expr.startswith(':'):
            used.add(expr)
        return
    if head(expr) in ('let', 'exists', 'forall'):
        for binding in expr[1]:
            bound.add(binding[0])
            if head(expr) == 'let':
                _collect(binding[1], used, bound)
        _collect(expr[2], used, bound)
        return
    for e in expr:
        _collect(e, used, bound)
