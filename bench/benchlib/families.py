"""The formula families of the benchmark, each growing with a size parameter.

Every family is a function (random generator, size) -> formula. Coefficients
are small integers; atoms mix strict and non-strict bounds, equalities and
disequalities.
"""

from .formulas import Linear, atom, normal_atom, conj, disj

COEFFICIENTS = (-3, -2, -1, 1, 2, 3)


def names(prefix, count, start=0):
    return [f'{prefix}{i}' for i in range(start, start + count)]


def random_term(rng, variables, must_use=()):
    """A linear term over one to three variables, including one of must_use if given."""
    chosen = set(rng.sample(variables, rng.randint(1, min(3, len(variables)))))
    if must_use:
        chosen.add(rng.choice(list(must_use)))
    return Linear({v: rng.choice(COEFFICIENTS) for v in chosen})


def random_relation(rng, weights):
    return rng.choices(list(weights), weights=list(weights.values()))[0]


MIXED = {'<': 2, '<=': 2, '>': 2, '>=': 2, '==': 1, '!=': 1}
MOSTLY_BOUNDS = {'<=': 9, '<': 6, '==': 3, '!=': 2}


def atom_true_at(rng, term, rel, point):
    """`term + c rel 0` with the constant c chosen so that the atom holds at point."""
    value = sum(c * point[v] for v, c in term.coeffs.items())
    slack = rng.randint(0, 3)
    offset = {'<=': -slack, '<': -slack - 1, '>=': slack, '>': slack + 1,
              '==': 0, '!=': rng.choice((-1, 1)) * (slack + 1)}[rel]
    return normal_atom(rel, Linear(term.coeffs, offset - value))


def random_atom(rng, variables):
    term = random_term(rng, variables)
    term.const = rng.randint(-6, 6)
    return normal_atom(random_relation(rng, MIXED), term)


def random_tree(rng, atom_count, make_atom, top='and'):
    """An and/or tree with atom_count leaves, connectives alternating by level."""
    if atom_count == 1:
        leaf = make_atom()
        return ('not', leaf) if rng.random() < 0.15 else leaf
    children = min(atom_count, rng.randint(2, 4))
    cuts = sorted(rng.sample(range(1, atom_count), children - 1))
    sizes = [b - a for a, b in zip([0] + cuts, cuts + [atom_count])]
    below = 'or' if top == 'and' else 'and'
    parts = [random_tree(rng, n, make_atom, below) for n in sizes]
    return conj(parts) if top == 'and' else disj(parts)


def projection(rng, size):
    """Eliminate k = size of n = 2k variables from m = 3k constraints, each over
    an eliminated and a kept variable, all satisfied at one point."""
    eliminated, kept = names('x', size), names('y', size)
    variables = eliminated + kept
    point = {v: rng.randint(-4, 4) for v in variables}

    def constraint():
        term = random_term(rng, variables, eliminated)
        if not term.variables() & set(kept):
            term.coeffs[rng.choice(kept)] = rng.choice(COEFFICIENTS)
        return atom_true_at(rng, term, random_relation(rng, MOSTLY_BOUNDS), point)

    return ('exists', eliminated, conj([constraint() for _ in range(3 * size)]))


def and_or_tree(rng, size):
    """One existential block over an and/or tree of `size` atoms: a conjunction
    of clauses of one to three atoms or small conjunctions. Every atom bounds one
    quantified variable by one or two free ones, so that the tree relates the
    free variables instead of collapsing to a constant."""
    bound = names('x', 1 + size // 12)
    free = names('y', 2 + size // 8)

    def bounding_atom():
        term = Linear({v: rng.choice(COEFFICIENTS) for v in rng.sample(free, rng.randint(1, 2))})
        term.coeffs[rng.choice(bound)] = rng.choice(COEFFICIENTS)
        term.const = rng.randint(-6, 6)
        return normal_atom(random_relation(rng, MIXED), term)

    left, clauses = size, []
    while left:
        leaves = []
        for _ in range(rng.randint(1, 3)):
            width = min(left, rng.choice((1, 1, 1, 2)))
            if width:
                leaves.append(conj([bounding_atom() for _ in range(width)]))
                left -= width
        clauses.append(disj(leaves))
    return ('exists', bound, conj(clauses))


def program_relation(rng, size):
    """The relation between the states before and after `size` turns of a loop
    whose body is x' = If[x > y + c, x - a, x + b], y' = If[..., y + d, y]."""
    a, b, d = rng.randint(1, 3), rng.randint(1, 3), rng.randint(0, 2)
    c = rng.randint(-3, 3)
    strict = rng.random() < 0.5
    xs, ys = names('x', size + 1), names('y', size + 1)

    def step(i):
        x, y, x1, y1 = xs[i], ys[i], xs[i + 1], ys[i + 1]
        guard = atom('>' if strict else '>=', Linear({x: 1}), Linear({y: 1}, c))
        taken = conj([atom('==', Linear({x1: 1}), Linear({x: 1}, -a)),
                      atom('==', Linear({y1: 1}), Linear({y: 1}, d))])
        skipped = conj([atom('==', Linear({x1: 1}), Linear({x: 1}, b)),
                        atom('==', Linear({y1: 1}), Linear({y: 1}))])
        return ('ite', guard, taken, skipped)

    intermediate = xs[1:-1] + ys[1:-1]
    body = conj([step(i) for i in range(size)])
    return ('exists', intermediate, body) if intermediate else body


def band_term(rng, variable, sign, outer):
    """sign * c * variable + a term over one or two of outer, for a bound on variable."""
    term = Linear({v: rng.choice(COEFFICIENTS) for v in rng.sample(outer, min(len(outer), rng.randint(1, 2)))},
                  rng.randint(-6, 6))
    term.coeffs[variable] = sign * rng.randint(1, 3)
    return term


def band_atoms(rng, variables, outer):
    """An upper and a lower bound of one of variables in terms of outer, and now
    and then one more atom. Conjoined they narrow the variable to a band;
    disjoined they excuse everything outside one."""
    variable = rng.choice(variables)
    band = [normal_atom(rng.choice(('<', '<=')), band_term(rng, variable, sign, outer)) for sign in (1, -1)]
    if rng.random() < 0.5:
        extra = band_term(rng, rng.choice(variables), rng.choice((1, -1)), outer)
        band.append(normal_atom(random_relation(rng, MIXED), extra))
    return band


def alternating_blocks(rng, size):
    """`size` strictly alternating quantifier blocks, the innermost existential.
    The matrix is built from the inside out: each block adds the band atoms of
    its variables over the next block out and the free variables, conjoined
    under an existential block and disjoined under a universal one."""
    free = names('z', 2 + size // 2)
    blocks = [names(chr(ord('a') + i), rng.randint(1, 2)) for i in range(size)]
    matrix = None
    for level in reversed(range(size)):
        existential = (size - 1 - level) % 2 == 0
        outer = free + (blocks[level - 1] if level else [])
        parts = band_atoms(rng, blocks[level], outer) + ([matrix] if matrix is not None else [])
        matrix = conj(parts) if existential else disj(parts)
    formula = matrix
    for level in reversed(range(size)):
        formula = ('exists' if (size - 1 - level) % 2 == 0 else 'forall', blocks[level], formula)
    return formula


def quantifiers_under_connectives(rng, size):
    """An and/or tree whose leaves are `size` quantified formulas over band atoms
    (existential over their conjunction, universal over their disjunction), some
    with one more quantified formula nested inside, and a few free atoms."""
    free = names('z', 2 + size // 2)
    counter = iter(range(10 ** 6))

    def quantified(outer, depth):
        bound = names('u', rng.randint(1, 2), start=next(counter) * 2)
        parts = band_atoms(rng, bound, outer)
        if depth == 0 and rng.random() < 0.3:
            parts.append(quantified(free + bound, 1))
        if rng.random() < 0.5:
            return ('exists', bound, conj(parts))
        return ('forall', bound, disj(parts))

    leaves = [quantified(free, 0) for _ in range(size)] + [random_atom(rng, free) for _ in range(size // 3)]
    rng.shuffle(leaves)
    pending = iter(leaves)
    return random_tree(rng, len(leaves), lambda: next(pending), rng.choice(('and', 'or')))


# name -> (generator, default sizes, description); the largest sizes take the
# peers seconds or more.
FAMILIES = {
    'projection': (projection, [1, 2, 3, 4, 6, 8, 10, 12],
                   'conjunction of 3k constraints, eliminate k of 2k variables'),
    'and-or-tree': (and_or_tree, [4, 8, 12, 16, 24, 32, 48],
                    'one existential block over an and/or tree of m atoms'),
    'program': (program_relation, [2, 3, 4, 6, 8, 12, 16, 24],
                'loop body with if-then-else composed s times, intermediate states eliminated'),
    'alternating': (alternating_blocks, [2, 3, 4, 5, 6, 8, 10],
                    'prenex strictly alternating blocks, innermost existential'),
    'nested': (quantifiers_under_connectives, [1, 2, 4, 6, 8, 12, 16],
               'quantified formulas under and/or'),
}
