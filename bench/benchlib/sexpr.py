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
    pieces, stack = [], [expr]
    while stack:
        item = stack.pop()
        if isinstance(item, str):
            pieces.append(item)
        elif item is CLOSE:
            pieces.append(')')
        else:
            pieces.append('(')
            stack.append(CLOSE)
            for index in reversed(range(len(item))):
                stack.append(item[index])
                if index:
                    stack.append(' ')
    return ''.join(pieces)


CLOSE = object()  # marks the end of a list while writing


def subexpressions(expr):
    """Every list and atom in expr, the whole first (without recursion, so that
    results nested thousands deep are fine)."""
    stack = [expr]
    while stack:
        item = stack.pop()
        yield item
        if isinstance(item, list):
            stack.extend(item)


COMPARISONS = {'<', '<=', '>', '>=', '=', 'distinct'}
BOOLEAN_HEADS = COMPARISONS | {'and', 'or', 'not', 'xor', '=>', 'exists', 'forall'}
QUANTIFIERS = {'exists', 'forall'}
RESERVED = BOOLEAN_HEADS | {'true', 'false', 'ite', 'let', '+', '-', '*', '/', 'Real', '!'}


def is_numeral(token):
    return re.fullmatch(r'\d+(\.\d+)?', token) is not None


def head(expr):
    return expr[0] if isinstance(expr, list) and expr and isinstance(expr[0], str) else None


def is_boolean(expr, boolean_names):
    while head(expr) in ('ite', 'let'):
        expr = expr[2]  # the then-branch of an ite, the body of a let
    if isinstance(expr, str):
        return expr in ('true', 'false') or expr in boolean_names
    return head(expr) in BOOLEAN_HEADS


def count_atoms(expr):
    """Occurrences of arithmetic comparisons in the formula with every `let`
    expanded, computed without expanding (shared subterms cost nothing) and
    without recursion (results may nest thousands deep)."""
    values = []
    work = [('visit', expr, {}, frozenset())]
    while work:
        step, item, counts, booleans = work.pop()
        if step == 'visit':
            if isinstance(item, str):
                values.append(counts.get(item, 0))
            elif head(item) == 'let':
                work.append(('bind', item, counts, booleans))
                work.extend(('visit', value, counts, booleans) for _, value in reversed(item[1]))
            elif head(item) in QUANTIFIERS:
                work.append(('visit', item[2], counts, booleans))
            else:
                work.append(('add', item, counts, booleans))
                work.extend(('visit', e, counts, booleans) for e in item[1:])
        elif step == 'bind':
            inner, inner_booleans = dict(counts), set(booleans)
            bound_values = [values.pop() for _ in item[1]][::-1]
            for (var, value), count in zip(item[1], bound_values):
                inner[var] = count
                (inner_booleans.add if is_boolean(value, booleans) else inner_booleans.discard)(var)
            work.append(('visit', item[2], inner, frozenset(inner_booleans)))
        else:
            children = sum(values.pop() for _ in item[1:])
            own = head(item) in COMPARISONS and not any(is_boolean(a, booleans) for a in item[1:])
            values.append(children + own)
    return values.pop()


def has_quantifier(expr):
    return any(head(e) in QUANTIFIERS for e in subexpressions(expr))


def symbols(expr):
    """The names the formula uses freely (approximately: any name bound anywhere
    by let or a quantifier is left out)."""
    used, bound = set(), set()
    for item in subexpressions(expr):
        if isinstance(item, str):
            if item not in RESERVED and not is_numeral(item) and not item.startswith(':'):
                used.add(item)
        elif head(item) in ('let', 'exists', 'forall'):
            bound.update(binding[0] for binding in item[1] if isinstance(binding, list) and binding)
    return used - bound
