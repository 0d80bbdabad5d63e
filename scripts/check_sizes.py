#!/usr/bin/env python3
# SPDX-License-Identifier: MIT
"""Checks the size of the sources: no file over 500 lines, no function over 60.

A function's length is the lines of its whole definition, from the first line of its
signature (its template line included) to its closing brace. Files that hold only a data table
may be longer; they are listed in DATA_TABLES (and named in the README).

    scripts/check_sizes.py            # the tracked sources under src/, web/wasm/ and web/src/
                                      # (the browser page's script: its files' length only)
    scripts/check_sizes.py FILE...    # those files
    scripts/check_sizes.py --list N   # every function longer than N lines, longest first

Exit status 1 when a file or a function is too long. The C++ is read with a small scanner
(comments, strings and preprocessor lines blanked, braces matched), which is enough for the
project's own code; it takes well under a second.
"""
import os
import re
import subprocess
import sys

MAX_FILE_LINES = 500
MAX_FUNCTION_LINES = 60
# Files holding only a data table, allowed to be longer (named in the README).
DATA_TABLES = set()

ROOT = os.path.dirname(os.path.dirname(os.path.abspath(__file__)))


def blanked(text):
    """The text with comments, string and character literals and preprocessor lines replaced
    by spaces, line breaks kept, so that braces and parentheses are the code's own."""
    out = []
    i = 0
    n = len(text)
    line_start = True
    while i < n:
        c = text[i]
        if line_start and c == '#':
            # A preprocessor line, with its continuations.
            while i < n and text[i] != '\n':
                if text[i] == '\\' and i + 1 < n and text[i + 1] == '\n':
                    out.append(' \n')
                    i += 2
                    continue
                out.append(' ')
                i += 1
            continue
        if c == '\n':
            out.append(c)
            line_start = True
            i += 1
            continue
        if c in ' \t':
            out.append(c)
            i += 1
            continue
        line_start = False
        if text.startswith('//', i):
            while i < n and text[i] != '\n':
                out.append(' ')
                i += 1
            continue
        if text.startswith('/*', i):
            end = text.find('*/', i + 2)
            end = n if end < 0 else end + 2
            out.append(re.sub(r'[^\n]', ' ', text[i:end]))
            i = end
            continue
        raw = re.match(r'(?:u8|u|U|L)?R"([^ ()\\\t\n]{0,16})\(', text[i:i + 24])
        if raw and (i == 0 or not (text[i - 1].isalnum() or text[i - 1] == '_')):
            close = ')' + raw.group(1) + '"'
            end = text.find(close, i + raw.end())
            end = n if end < 0 else end + len(close)
            out.append('""' + re.sub(r'[^\n]', ' ', text[i + 2:end]))
            i = end
            continue
        if c in '"\'':
            # A digit separator (1'000) is no character literal.
            if c == "'" and i > 0 and text[i - 1].isalnum() and i + 1 < n and text[i + 1].isalnum():
                out.append(' ')
                i += 1
                continue
            j = i + 1
            while j < n and text[j] != c and text[j] != '\n':
                j += 2 if text[j] == '\\' else 1
            out.append(c + ' ' * (min(j, n) - i - 1) + c)
            i = j + 1
            continue
        out.append(c)
        i += 1
    return ''.join(out)


SCOPE_WORDS = re.compile(r'\b(namespace|class|struct|union|enum)\b')
FUNCTION_TAIL = re.compile(
    r'\)\s*(?:const\b|noexcept\b(?:\s*\([^()]*\))?|override\b|final\b|mutable\b|volatile\b|&&?|\s)*'
    r'(?:->\s*[\w:<>,\s*&]+)?\s*$')


def paren_end(head):
    """The position after the last top-level parenthesised group of `head`, or -1."""
    depth = 0
    last = -1
    for k, ch in enumerate(head):
        if ch == '(':
            depth += 1
        elif ch == ')':
            depth -= 1
            if depth == 0:
                last = k + 1
    return last


def is_function_head(head):
    """Whether the text before a brace opened outside any function starts a function body."""
    h = head.strip()
    if not h or h.endswith('=') or h.endswith(','):
        return False
    if h.startswith('extern') and h.endswith('""'):
        return False
    end = paren_end(h)
    if end < 0:
        # A lambda without a parameter list: [&] { ... }
        return h.endswith(']')
    before = h[:end]
    if SCOPE_WORDS.search(before.split('(')[0]) and not re.search(r'\boperator\b', before):
        return False
    rest = h[end - 1:]
    if FUNCTION_TAIL.match(rest):
        return True
    # A constructor's initializer list: ") : m_a(x), m_b(y)".
    return bool(re.match(r'\)\s*(?:noexcept\s*)?:[^:]', rest))


def functions(text):
    """(name, first line, length) of every function body that is not inside another one."""
    code = blanked(text)
    found = []
    # Per open brace: 'scope' (namespace, class, init), or 'function'.
    stack = []
    head_start = 0
    line = 1
    i = 0
    n = len(code)
    function_depth = None
    while i < n:
        ch = code[i]
        if ch == '\n':
            line += 1
        elif function_depth is not None:
            if ch == '{':
                stack.append('inner')
            elif ch == '}':
                stack.pop()
                if len(stack) == function_depth:
                    name, start = current
                    found.append((name, start, line - start + 1))
                    function_depth = None
                    head_start = i + 1
        elif ch == ';':
            head_start = i + 1
        elif ch == '{':
            head = code[head_start:i]
            head = re.sub(r'^\s*(?:public|private|protected)\s*:(?!:)', '', head)
            if is_function_head(head):
                name = re.findall(r'([~\w:]+(?:\s*<[^(]*>)?)\s*\(', head)
                label = name[0] if name else head.strip()[:40]
                first = line - head.count('\n') + head[:len(head) - len(head.lstrip())].count('\n')
                current = (label.strip(), first)
                function_depth = len(stack)
                stack.append('function')
            else:
                stack.append('scope')
                # A brace initializer keeps the head (a constructor's "m_a{x}, m_b{y}").
                if not re.search(r'\)\s*:[^:]', head):
                    head_start = i + 1
        elif ch == '}':
            if stack:
                stack.pop()
            head_start = i + 1
        i += 1
    return found


def tracked_sources():
    listing = subprocess.run(['git', 'ls-files', 'src', 'web/wasm', 'web/src'], cwd=ROOT,
                             check=True, capture_output=True, text=True).stdout.split()
    return [f for f in listing if f.endswith(('.cpp', '.h', '.ts'))]


def main(argv):
    list_over = None
    if len(argv) >= 2 and argv[0] == '--list':
        list_over = int(argv[1])
        argv = argv[2:]
    files = argv or tracked_sources()
    faults = []
    every = []
    for path in files:
        full = path if os.path.isabs(path) else os.path.join(ROOT, path)
        with open(full, encoding='utf-8') as f:
            text = f.read()
        lines = text.count('\n')
        if lines > MAX_FILE_LINES and path not in DATA_TABLES:
            faults.append(f'{path}: {lines} lines (at most {MAX_FILE_LINES})')
        if path.endswith('.ts'):
            continue  # the scanner reads C++ only
        for name, start, length in functions(text):
            every.append((length, path, start, name))
            if length > MAX_FUNCTION_LINES:
                faults.append(f'{path}:{start}: {name}: {length} lines (at most '
                              f'{MAX_FUNCTION_LINES})')
    if list_over is not None:
        for length, path, start, name in sorted(every, reverse=True):
            if length > list_over:
                print(f'{length:5} {path}:{start} {name}')
        return 0
    for fault in faults:
        print(fault)
    return 1 if faults else 0


if __name__ == '__main__':
    sys.exit(main(sys.argv[1:]))
