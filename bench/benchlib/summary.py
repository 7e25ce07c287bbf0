"""Per family and size figures of a benchmark run, as printed and as stored."""

import statistics
from collections import defaultdict

RESULT_STATUSES = ('correct', 'wrong', 'unchecked')
FAILED_STATUSES = ('timeout', 'error', 'not-eliminated', 'skipped')


def median_time(records, limit):
    """Median wall time, counting a case the tool did not answer as the limit;
    None when more than half were not answered."""
    times = sorted(r['seconds'] if r['status'] in RESULT_STATUSES else float('inf') for r in records)
    middle = statistics.median_low(times) if times else float('inf')
    return None if middle == float('inf') else min(middle, limit)


def is_peer(tool):
    return not tool.startswith('trevolin:')


def time_ratios(case_records):
    """For every trevolin action with a correct result: its time divided by the
    fastest correct peer's time on this case (None without a correct peer)."""
    peers = [r['seconds'] for r in case_records if is_peer(r['tool']) and r['status'] == 'correct']
    fastest = min(peers) if peers else None
    return {r['tool']: (r['seconds'] / fastest if fastest else None)
            for r in case_records if not is_peer(r['tool']) and r['status'] == 'correct'}


def summarize(records, limit):
    """Rows of (family, size, tool) figures and, per (family, size), the ratios."""
    by_group = defaultdict(list)
    for record in records:
        by_group[(record['family'], record['size'])].append(record)
    rows = []
    for (family, size), group in by_group.items():
        by_case, by_tool = defaultdict(list), defaultdict(list)
        for record in group:
            by_case[record['case']].append(record)
            by_tool[record['tool']].append(record)
        ratios = defaultdict(list)
        for case in sorted(by_case):
            for tool, ratio in time_ratios(by_case[case]).items():
                ratios[tool].append(ratio)
        for tool, tool_records in by_tool.items():
            counts = {s: sum(r['status'] == s for r in tool_records) for s in RESULT_STATUSES + FAILED_STATUSES}
            atoms = [r['atoms'] for r in tool_records if r['status'] in RESULT_STATUSES]
            known = [x for x in ratios.get(tool, []) if x is not None]
            rows.append({
                'family': family, 'size': size, 'tool': tool, 'cases': len(tool_records),
                'unavailable': all(r['status'] in ('unavailable', 'not-applicable') for r in tool_records),
                **counts,
                'median_seconds': median_time(tool_records, limit),
                'median_atoms': statistics.median_low(atoms) if atoms else None,
                'atoms': atoms,
                'ratios_to_fastest_correct_peer': ratios.get(tool, []),
                'median_ratio': statistics.median(known) if known else None,
            })
    return rows


def number(value, digits=2):
    return '-' if value is None else f'{value:.{digits}f}'


HEADER = (f'  {"tool":<18}{"correct":>8}{"wrong":>6}{"unchk":>6}{"t/o":>5}{"err":>5}{"skip":>5}'
          f'{"median s":>10}{"atoms":>7}  trevolin time / fastest correct peer')


def print_row(row, limit, out):
    if row['unavailable']:
        print(f'  {row["tool"]:<18}  (unavailable or not applicable)', file=out)
        return
    seconds = number(row['median_seconds']) if row['median_seconds'] is not None else f'>{limit:g}'
    atoms = number(row['median_atoms'], 0)
    ratios = ' '.join(number(x) for x in row['ratios_to_fastest_correct_peer'])
    ratio_text = f'{ratios}  (median {number(row["median_ratio"])})' if ratios else ''
    errors = row['error'] + row['not-eliminated']
    print(f'  {row["tool"]:<18}{row["correct"]:>8}{row["wrong"]:>6}{row["unchecked"]:>6}'
          f'{row["timeout"]:>5}{errors:>5}{row["skipped"]:>5}{seconds:>10}{atoms:>7}  {ratio_text}', file=out)


def print_report(rows, families, tool_order, limit, out):
    """Per family and size, one line per tool. The median time counts a case the
    tool did not answer as the time limit; atoms is the median over its results."""
    for family, description in families.items():
        family_rows = [r for r in rows if r['family'] == family]
        if family_rows:
            print(f'\n=== {family}: {description}', file=out)
        for size in sorted({r['size'] for r in family_rows}):
            size_rows = sorted((r for r in family_rows if r['size'] == size),
                               key=lambda r: tool_order.index(r['tool']))
            print(f'{family} size {size} ({size_rows[0]["cases"]} cases)', file=out)
            print(HEADER, file=out)
            for row in size_rows:
                print_row(row, limit, out)


def print_totals(records, tool_order, out):
    """Totals per tool over the whole run, the overall median time ratio, and
    every wrong result with its counterexample."""
    print('\n=== totals', file=out)
    print(f'  {"tool":<18}{"correct":>8}{"wrong":>6}{"unchk":>6}{"t/o":>5}{"err":>5}{"skip":>5}{"n/a":>5}'
          f'  median ratio', file=out)
    by_case = defaultdict(list)
    for record in records:
        by_case[record['case']].append(record)
    all_ratios = defaultdict(list)
    for case_records in by_case.values():
        for tool, ratio in time_ratios(case_records).items():
            if ratio is not None:
                all_ratios[tool].append(ratio)
    for tool in tool_order:
        mine = [r for r in records if r['tool'] == tool]
        count = lambda *statuses: sum(r['status'] in statuses for r in mine)  # noqa: E731
        ratio = number(statistics.median(all_ratios[tool])) if all_ratios[tool] else ''
        print(f'  {tool:<18}{count("correct"):>8}{count("wrong"):>6}{count("unchecked"):>6}'
              f'{count("timeout"):>5}{count("error", "not-eliminated"):>5}{count("skipped"):>5}'
              f'{count("unavailable", "not-applicable"):>5}  {ratio}', file=out)
    wrong = [r for r in records if r['status'] == 'wrong']
    if wrong:
        print('\nwrong results:', file=out)
        for record in wrong:
            print(f'  {record["case"]} {record["tool"]}: {record["detail"]}', file=out)
