"""The tools under comparison: how each is started on a case and how its
quantifier-free result is read back as an SMT-LIB 2 s-expression."""

import shutil
from dataclasses import dataclass

from . import sexpr
from .math_reader import MathSyntaxError, read_math_formula
from .problem import declarations
from .process import run_limited

TREVOLIN_ACTIONS = ('qelim-q', 'qelim-q2', 'qelim-fr', 'qelim-lw')
Z3_TACTICS = ('qe', 'qe2', 'qe_rec')


@dataclass
class Answer:
    status: str          # 'result', 'error' or 'unavailable'
    result: object = None  # the s-expression of a 'result'
    message: str = ''


def first_line(text, containing=''):
    lines = [line for line in text.splitlines() if containing in line] or text.splitlines() or ['']
    return lines[0].strip()[:300]


class Trevolin:
    def __init__(self, binary, action):
        self.binary, self.action = binary, action
        self.name = f'trevolin:{action}'

    def applicable(self, problem):
        return self.action != 'qelim-q2' or problem.alternating_prenex

    def command(self, problem, workdir):
        return [self.binary, '--action', self.action, problem.math_path]

    def read_answer(self, finished):
        if finished.returncode != 0:
            if f"is unavailable for 'action'" in finished.stderr:
                return Answer('unavailable', message=first_line(finished.stderr))
            return Answer('error', message=first_line(finished.stderr, 'Fatal error')
                          or f'exit status {finished.returncode}')
        lines = [line for line in finished.stdout.splitlines() if line.strip()]
        if len(lines) != 1:
            return Answer('error', message=f'expected one line of output, got {len(lines)}')
        try:
            return Answer('result', read_math_formula(lines[0]))
        except MathSyntaxError as error:
            return Answer('error', message=f'unreadable output: {error}')
        except RecursionError:
            return Answer('error', message='output nested too deeply to read')


class SmtlibPeer:
    """A peer that reads an SMT-LIB 2 script and prints its result as an s-expression."""

    def applicable(self, problem):
        return True

    def command(self, problem, workdir):
        script = workdir / f'{problem.name}.{self.name.replace(":", "-")}.smt2'
        script.write_text('(set-logic LRA)\n' + declarations(problem.free_variables) + self.request(problem))
        return [self.program, script]

    def read_answer(self, finished):
        try:
            output = sexpr.parse_all(finished.stdout)
        except sexpr.SexprError as error:
            return Answer('error', message=f'unreadable output: {error}')
        errors = [e for e in output if sexpr.head(e) == 'error']
        if errors or finished.returncode != 0:
            text = sexpr.write(errors[0]) if errors else first_line(finished.stderr) or f'exit status {finished.returncode}'
            return Answer('error', message=text[:300])
        return self.result_of(output)


class Z3Tactic(SmtlibPeer):
    program = 'z3'

    def __init__(self, tactic):
        self.tactic = tactic
        self.name = f'z3:{tactic}'

    def request(self, problem):
        return f'(assert {problem.formula_text})\n(apply (then {self.tactic} simplify))\n'

    def result_of(self, output):
        goal_lists = [e for e in output if sexpr.head(e) == 'goals']
        if len(goal_lists) != 1:
            return Answer('error', message='no goals in the output')
        disjuncts = []
        for goal in goal_lists[0][1:]:
            keyword_at = next((i for i, e in enumerate(goal) if isinstance(e, str) and e.startswith(':')), len(goal))
            attributes = dict(zip(goal[keyword_at::2], goal[keyword_at + 1::2]))
            if attributes.get(':precision', 'precise') != 'precise':
                return Answer('error', message=f'imprecise goal ({attributes[":precision"]})')
            conjuncts = goal[1:keyword_at]
            disjuncts.append('true' if not conjuncts else conjuncts[0] if len(conjuncts) == 1 else ['and'] + conjuncts)
        if not disjuncts:
            return Answer('result', 'false')
        return Answer('result', disjuncts[0] if len(disjuncts) == 1 else ['or'] + disjuncts)


class Cvc5GetQe(SmtlibPeer):
    program = 'cvc5'
    name = 'cvc5:get-qe'

    def request(self, problem):
        # get-qe takes only a formula that starts with a quantifier; a vacuous
        # one makes any other formula acceptable without changing its meaning.
        formula = problem.formula_text
        if sexpr.head(problem.formula) not in sexpr.QUANTIFIERS:
            formula = f'(exists ((unused_bound_variable Real)) {formula})'
        return f'(get-qe {formula})\n'

    def result_of(self, output):
        if len(output) != 1:
            return Answer('error', message=f'expected one result, got {len(output)}')
        return Answer('result', output[0])


def all_tools(trevolin_binary):
    return ([Trevolin(trevolin_binary, action) for action in TREVOLIN_ACTIONS]
            + [Z3Tactic(tactic) for tactic in Z3_TACTICS] + [Cvc5GetQe()])


def unavailable_tools(tools, workdir, memory_mb):
    """Tool name -> reason, for the peers not installed and the trevolin actions
    that the binary does not offer (it says so when asked for one)."""
    probe = workdir / 'probe.m'
    probe.write_text('Exists[x, And[y < x, x < z]]\n')
    reasons = {}
    for tool in tools:
        if isinstance(tool, Trevolin):
            finished = run_limited([tool.binary, '--action', tool.action, probe], 10, memory_mb)
            answer = tool.read_answer(finished)
            if answer.status == 'unavailable':
                reasons[tool.name] = answer.message
        elif shutil.which(tool.program) is None:
            reasons[tool.name] = f'{tool.program} not installed (run bench/deps)'
    return reasons
