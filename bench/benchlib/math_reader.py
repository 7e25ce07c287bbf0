"""Reads a formula printed by trevolin in its Mathematica syntax (head forms for
the Boolean structure, parenthesised infix arithmetic) into an SMT-LIB 2
s-expression."""

import re

from .sexpr import head

TOKEN = re.compile(r'\s+|(\d+|[A-Za-z][A-Za-z0-9_]*|<=|>=|==|!=|[<>\[\]{},()+\-*/])')
RELATIONS = {'<': '<', '<=': '<=', '>': '>', '>=': '>=', '==': '='}


class MathSyntaxError(ValueError):
    pass


def tokenize(text):
    result, position = [], 0
    while position < len(text):
        match = TOKEN.match(text, position)
        if not match:
            raise MathSyntaxError(f'unexpected character at {position}: {text[position:position + 20]!r}')
        if match.group(1):
            result.append(match.group(1))
        position = match.end()
    return result


class Reader:
    def __init__(self, text):
        self.tokens = tokenize(text)
        self.position = 0

    def peek(self, ahead=0):
        index = self.position + ahead
        return self.tokens[index] if index < len(self.tokens) else None

    def take(self, expected=None):
        token = self.peek()
        if token is None or (expected is not None and token != expected):
            raise MathSyntaxError(f'expected {expected or "a token"} at token {self.position}, found {token!r}')
        self.position += 1
        return token

    def formula(self):
        token = self.peek()
        if token in HEADS and self.peek(1) == '[':
            return HEADS[token](self)
        if token in ('True', 'False'):
            self.take()
            return token.lower()
        left = self.term()
        relation = self.take()
        right = self.term()
        if relation == '!=':
            return ['not', ['=', left, right]]
        if relation not in RELATIONS:
            raise MathSyntaxError(f'expected a comparison, found {relation!r}')
        return [RELATIONS[relation], left, right]

    def arguments(self):
        self.take('[')
        items = []
        while self.peek() != ']':
            items.append(self.formula())
            if self.peek() != ']':
                self.take(',')
        self.take(']')
        return items

    def connective(self, name, empty):
        self.take()
        items = self.arguments()
        if not items:
            return empty
        return items[0] if len(items) == 1 else [name] + items

    def negation(self):
        self.take()
        items = self.arguments()
        if len(items) != 1:
            raise MathSyntaxError('Not takes one operand')
        return ['not', items[0]]

    def conditional(self):
        self.take()
        items = self.arguments()
        if len(items) != 3:
            raise MathSyntaxError('If takes three operands')
        return ['ite'] + items

    def quantifier(self, name):
        self.take()
        self.take('[')
        if self.peek() == '{':
            self.take('{')
            names = []
            while self.peek() != '}':
                names.append(self.take())
                if self.peek() != '}':
                    self.take(',')
            self.take('}')
        else:
            names = [self.take()]
        self.take(',')
        body = self.formula()
        self.take(']')
        return [name, [[n, 'Real'] for n in names], body] if names else body

    def term(self):
        """A sum, as one n-ary `+` (so that long sums do not nest deeply)."""
        summands = [self.product()]
        while self.peek() in ('+', '-'):
            operator = self.take()
            summands.append(self.product() if operator == '+' else ['-', self.product()])
        return summands[0] if len(summands) == 1 else ['+'] + summands

    def product(self):
        result = self.factor()
        while self.peek() in ('*', '/'):
            operator = self.take()
            right = self.factor()
            if operator == '*' and head(result) == '*':
                result = result + [right]
            else:
                result = [operator, result, right]
        return result

    def factor(self):
        token = self.take()
        if token == '-':
            return ['-', self.factor()]
        if token == '(':
            inner = self.term()
            self.take(')')
            return inner
        if token[0].isdigit() or token[0].islower():
            return token
        raise MathSyntaxError(f'unexpected {token!r} in a term')


HEADS = {
    'And': lambda r: r.connective('and', 'true'),
    'Or': lambda r: r.connective('or', 'false'),
    'Xor': lambda r: r.connective('xor', 'false'),
    'Not': Reader.negation,
    'If': Reader.conditional,
    'Exists': lambda r: r.quantifier('exists'),
    'ForAll': lambda r: r.quantifier('forall'),
}


def read_math_formula(text):
    reader = Reader(text)
    result = reader.formula()
    if reader.peek() is not None:
        raise MathSyntaxError(f'text left after the formula: {reader.peek()!r}')
    return result
