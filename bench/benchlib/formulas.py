"""Generated formulas and their two written forms.

A formula is a tuple whose first element names its kind:
  ('atom', rel, lhs, rhs)        a comparison of two Linear terms
  ('and', [f, ...]), ('or', [f, ...]), ('xor', [f, ...])
  ('not', f), ('ite', cond, then, else)
  ('exists', [var, ...], f), ('forall', [var, ...], f)
It is written as trevolin's Mathematica input and as an SMT-LIB 2 term.
"""


class Linear:
    """A linear term: integer coefficients per variable and an integer constant."""

    def __init__(self, coeffs=None, const=0):
        self.coeffs = {v: c for v, c in (coeffs or {}).items() if c != 0}
        self.const = const

    def variables(self):
        return set(self.coeffs)

    def split_by_sign(self):
        """The term as (positive part, negated negative part), so that
        `self rel 0` reads as `left rel right` with only positive coefficients."""
        left = Linear({v: c for v, c in self.coeffs.items() if c > 0}, max(self.const, 0))
        right = Linear({v: -c for v, c in self.coeffs.items() if c < 0}, max(-self.const, 0))
        return left, right


def atom(rel, lhs, rhs):
    return ('atom', rel, lhs, rhs)


def normal_atom(rel, term):
    """`term rel 0` written with positive coefficients on both sides."""
    left, right = term.split_by_sign()
    return atom(rel, left, right)


def conj(parts):
    return parts[0] if len(parts) == 1 else ('and', list(parts))


def disj(parts):
    return parts[0] if len(parts) == 1 else ('or', list(parts))


def free_variables(formula, bound=frozenset()):
    kind = formula[0]
    if kind == 'atom':
        return (formula[2].variables() | formula[3].variables()) - bound
    if kind in ('exists', 'forall'):
        return free_variables(formula[2], bound | set(formula[1]))
    return set().union(*(free_variables(f, bound) for f in subformulas(formula)))


def subformulas(formula):
    kind = formula[0]
    if kind in ('and', 'or', 'xor'):
        return formula[1]
    if kind == 'not':
        return [formula[1]]
    if kind == 'ite':
        return list(formula[1:])
    if kind in ('exists', 'forall'):
        return [formula[2]]
    return []


# Mathematica input ---------------------------------------------------------

MATH_HEADS = {'and': 'And', 'or': 'Or', 'xor': 'Xor', 'not': 'Not', 'ite': 'If',
              'exists': 'Exists', 'forall': 'ForAll'}


def math_linear(term):
    pieces = []
    for var, coeff in sorted(term.coeffs.items()):
        magnitude = '' if abs(coeff) == 1 else f'{abs(coeff)}*'
        pieces.append(('-' if coeff < 0 else '+', magnitude + var))
    if term.const or not pieces:
        pieces.append(('-' if term.const < 0 else '+', str(abs(term.const))))
    sign, first = pieces[0]
    text = ('-' if sign == '-' else '') + first
    return text + ''.join(f' {sign} {piece}' for sign, piece in pieces[1:])


def to_math(formula):
    kind = formula[0]
    if kind == 'atom':
        _, rel, lhs, rhs = formula
        return f'{math_linear(lhs)} {rel} {math_linear(rhs)}'
    if kind in ('exists', 'forall'):
        names = formula[1]
        bound = names[0] if len(names) == 1 else '{' + ', '.join(names) + '}'
        return f'{MATH_HEADS[kind]}[{bound}, {to_math(formula[2])}]'
    return MATH_HEADS[kind] + '[' + ', '.join(to_math(f) for f in subformulas(formula)) + ']'


# SMT-LIB 2 -----------------------------------------------------------------

SMT_RELATIONS = {'<': '<', '<=': '<=', '>': '>', '>=': '>=', '==': '='}


def smt_integer(value):
    return str(value) if value >= 0 else f'(- {-value})'


def smt_linear(term):
    pieces = [var if coeff == 1 else f'(* {smt_integer(coeff)} {var})'
              for var, coeff in sorted(term.coeffs.items())]
    if term.const or not pieces:
        pieces.append(smt_integer(term.const))
    return pieces[0] if len(pieces) == 1 else '(+ ' + ' '.join(pieces) + ')'


def to_smtlib(formula):
    kind = formula[0]
    if kind == 'atom':
        _, rel, lhs, rhs = formula
        if rel == '!=':
            return f'(not (= {smt_linear(lhs)} {smt_linear(rhs)}))'
        return f'({SMT_RELATIONS[rel]} {smt_linear(lhs)} {smt_linear(rhs)})'
    if kind in ('exists', 'forall'):
        bound = ' '.join(f'({v} Real)' for v in formula[1])
        return f'({kind} ({bound}) {to_smtlib(formula[2])})'
    return f'({kind} ' + ' '.join(to_smtlib(f) for f in subformulas(formula)) + ')'


def smtlib_problem(formula, comment):
    """A script that declares the free variables and asserts the formula."""
    lines = [f'; {comment}', '(set-logic LRA)']
    lines += [f'(declare-fun {v} () Real)' for v in sorted(free_variables(formula))]
    lines.append(f'(assert {to_smtlib(formula)})')
    return '\n'.join(lines) + '\n'


def math_problem(formula, comment):
    return f'(* {comment} *)\n{to_math(formula)}\n'


def is_alternating_prenex(formula):
    """True when all quantifiers lead the formula and no two neighbouring
    blocks are of one kind (the shape that qelim-q2 accepts)."""
    previous = None
    while formula[0] in ('exists', 'forall'):
        if formula[0] == previous:
            return False
        previous = formula[0]
        formula = formula[2]
    return not has_quantifier(formula)


def has_quantifier(formula):
    return formula[0] in ('exists', 'forall') or any(has_quantifier(f) for f in subformulas(formula))
