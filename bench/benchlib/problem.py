"""One benchmark case as bench/generate wrote it."""

import json
from dataclasses import dataclass

from . import sexpr


@dataclass
class Problem:
    name: str
    family: str
    size: int
    instance: int
    math_path: str
    smtlib_path: str
    free_variables: list
    alternating_prenex: bool
    formula: object  # the asserted formula, an s-expression

    @property
    def formula_text(self):
        return sexpr.write(self.formula)


def declarations(names):
    return ''.join(f'(declare-fun {n} () Real)\n' for n in sorted(names))


def load_problem(entry, cases_dir):
    smtlib_path = cases_dir / entry['smtlib']
    asserted = [e for e in sexpr.parse_all(smtlib_path.read_text()) if sexpr.head(e) == 'assert']
    if len(asserted) != 1:
        raise ValueError(f'{smtlib_path}: expected one assertion')
    return Problem(entry['name'], entry['family'], entry['size'], entry['instance'],
                   str(cases_dir / entry['math']), str(smtlib_path), entry['free_variables'],
                   entry['alternating_prenex'], asserted[0][1])


def load_manifest(cases_dir):
    """The manifest that bench/generate wrote, or SystemExit with what to do."""
    path = cases_dir / 'manifest.json'
    if not path.exists():
        raise SystemExit(f'{path} not found: run bench/generate first')
    return json.loads(path.read_text())
