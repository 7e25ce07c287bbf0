"""Decides whether a tool's result is equivalent to its input, with Z3's
procedure for quantified linear real arithmetic, as two closed questions: is
there a point where the input (quantifiers kept) holds and the result does not,
and one where the result holds and the input does not. A counterexample counts
only once it is confirmed by deciding both formulas separately at the point it
gives; anything else undecided leaves the result 'unchecked'."""

from . import sexpr
from .problem import declarations
from .process import run_limited


def check_equivalence(problem, result, workdir, tag, seconds, memory_mb):
    """('equivalent' | 'wrong' | 'unchecked', detail)."""
    names = sorted(set(problem.free_variables) | sexpr.symbols(result))
    input_text, result_text = problem.formula_text, sexpr.write(result)
    directions = (('input-only', f'(and {input_text} (not {result_text}))'),
                  ('result-only', f'(and (not {input_text}) {result_text})'))
    doubts = []
    for direction, difference in directions:
        script = ['(set-logic LRA)', declarations(names), f'(assert {difference})', '(check-sat)']
        if names:
            script.append(f'(get-value ({" ".join(names)}))')
        path = workdir / f'{problem.name}.{tag}.{direction}.smt2'
        answer, output = decide(path, script, seconds, memory_mb)
        if answer == 'unsat':
            continue
        if answer != 'sat':
            doubts.append(f'{direction}: checker answered {answer}')
            continue
        point = counterexample_point(output) if names else []
        if point is None:
            doubts.append(f'{direction}: no counterexample point in the checker output')
            continue
        verdict, detail = confirm(problem, result_text, names, point, workdir, tag, seconds, memory_mb)
        if verdict == 'wrong':
            return verdict, detail
        doubts.append(f'{direction}: {detail}')
    return ('unchecked', '; '.join(doubts)) if doubts else ('equivalent', '')


def decide(path, script, seconds, memory_mb):
    """The first answer of z3 on the script ('sat', 'unsat', 'unknown', 'timeout'
    or 'error'), with the whole output."""
    path.write_text('\n'.join(script) + '\n')
    finished = run_limited(['z3', path], seconds, memory_mb)
    if finished.timed_out:
        return 'timeout', ''
    lines = finished.stdout.splitlines()
    answer = lines[0].strip() if lines else ''
    return (answer if answer in ('sat', 'unsat', 'unknown') else 'error'), finished.stdout


def counterexample_point(output):
    """The (name, value) pairs of the get-value answer that follows 'sat'."""
    try:
        values = [e for e in sexpr.parse_all(output.split('\n', 1)[1]) if isinstance(e, list)]
    except (sexpr.SexprError, IndexError):
        return None
    if not values or not all(isinstance(pair, list) and len(pair) == 2 for pair in values[0]):
        return None
    return [(pair[0], sexpr.write(pair[1])) for pair in values[0]]


def confirm(problem, result_text, names, point, workdir, tag, seconds, memory_mb):
    fixed = [f'(assert (= {name} {value}))' for name, value in point]
    header = ['(set-logic LRA)', declarations(names)] + fixed
    truth = {}
    for which, text in (('input', problem.formula_text), ('result', result_text)):
        path = workdir / f'{problem.name}.{tag}.confirm-{which}.smt2'
        answer, _ = decide(path, header + [f'(assert {text})', '(check-sat)'], seconds, memory_mb)
        if answer not in ('sat', 'unsat'):
            return 'unchecked', f'counterexample not confirmed: {which} at the point gave {answer}'
        truth[which] = answer == 'sat'
    where = ', '.join(f'{name}={value}' for name, value in point)
    if truth['input'] == truth['result']:
        return 'unchecked', f'counterexample not confirmed at {where}'
    return 'wrong', f'at {where} the input is {truth["input"]} and the result {truth["result"]}'
