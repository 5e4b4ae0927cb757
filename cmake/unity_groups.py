"""Shares a library's source files out to unity groups: prints one "FILE;GROUP;" pair a file.

A group is up to eight files of one folder compiled as one translation unit. A file's internal
names (helpers and constants in an anonymous namespace, static functions, namespace-scope
constants) must meet no name that a group mate declares or reads in the project's headers, nor
may a mate's internal names meet the file's: one would redefine the other, or, worse, a helper
of another signature would quietly join the overloads. A file that defines a macro, opens a
namespace with `using namespace` at file scope or declares C functions of the runtime changes
what the files beside it read, so it compiles alone (group "").

Headers are looked for beside the including file, in ROOT and in each include/ folder of the
project.

Usage: unity_groups.py ROOT FILE...
"""
import os
import re
import sys

GROUP_SIZE = 8
PROJECT = os.path.dirname(os.path.dirname(os.path.abspath(__file__)))

COMMENTS = re.compile(r"//[^\n]*|/\*.*?\*/", re.S)
RAW_STRINGS = re.compile(r'R"([^(\s]*)\(.*?\)\1"', re.S)
STRINGS = re.compile(r'"(?:\\.|[^"\\\n])*"')
CHARS = re.compile(r"'(?:\\.|[^'\\\n])+'")
PREPROCESSOR = re.compile(r"^\s*#.*?(?<!\\)$", re.M | re.S)
NUMBERS = re.compile(r"(?<![\w.])\.?\d(?:[eEpP][+-]|[\w.'])*")
INCLUDE = re.compile(r'^\s*#\s*include\s*"([^"]+)"', re.M)
USING_DECLARATION = re.compile(r"^using\s+((?:::)?(?:\w+\s*::\s*)+(\w+))$")
TOKENS = re.compile(r"(?:::\s*)?(?:[A-Za-z_]\w*\s*::\s*)+[A-Za-z_]\w*|::\s*[A-Za-z_]\w*|[A-Za-z_]\w*|[()<>\[=,]")
IDENTIFIER = re.compile(r"[A-Za-z_]\w*")
TYPE_NAME = re.compile(r"\b(?:struct|class|union|enum(?:\s+class|\s+struct)?|using|typedef)\s+([A-Za-z_]\w*)")
KEYWORDS = {"if", "for", "while", "switch", "return", "sizeof", "decltype", "alignof", "noexcept",
            "static_assert", "operator", "const", "constexpr", "static", "inline", "template",
            "typename", "auto", "void", "int", "bool", "char", "double", "float", "long", "unsigned",
            "signed", "short", "size_t", "std", "namespace", "using", "struct", "class", "enum",
            "union", "typedef", "override", "final", "default", "delete", "extern", "mutable"}


def code_of(text):
    """The text with comments, strings, characters, numbers and preprocessor lines blanked."""
    text = RAW_STRINGS.sub('""', text)
    text = COMMENTS.sub(" ", text)
    text = STRINGS.sub('""', text)
    text = CHARS.sub("0", text)
    text = PREPROCESSOR.sub(" ", text)
    return NUMBERS.sub("0", text)


# A name is kept as "name" (the file's own), "name=target" (a using-declaration) or
# "name@namespace::name" (an external declaration): the last two say which entity they mean.

def declared_names(fragment):
    """The names a namespace-scope declaration may introduce: generous, never fewer."""
    using = USING_DECLARATION.match(fragment)
    if using:
        return {using.group(2) + "=" + "".join(using.group(1).split()).lstrip(":")}
    names = set(TYPE_NAME.findall(fragment))
    depth = 0
    last = None
    for token in TOKENS.finditer(fragment):
        t = token.group()
        if "::" in t:  # a qualified name is declared elsewhere
            continue
        if t in "(<":
            if depth == 0 and last and t == "(":
                names.add(last)
            depth += 1
        elif t in ")>":
            depth = max(0, depth - 1)
        elif depth == 0 and t in "[=," and last:
            names.add(last)
        elif depth == 0 and IDENTIFIER.fullmatch(t):
            last = t
    if last and depth == 0:
        names.add(last)
    return {n for n in names if n not in KEYWORDS}


def has_internal_linkage(fragment):
    """static, or a namespace-scope constant (a function returning a constant is not one)."""
    if re.match(r"static\b", fragment):
        return True
    return bool(re.match(r"(?:constexpr|const)\b", fragment)) and not re.match(r"[^=]*\(", fragment)


def namespace_names(text, internal_only):
    """Names declared at namespace scope: those with internal linkage, or all of them."""
    code = code_of(text)
    names = set()
    scopes = []  # a named namespace's name, "" for an anonymous one, None for any other block
    fragment_start = 0
    for i, ch in enumerate(code):
        if ch not in "{;}":
            continue
        fragment = code[fragment_start:i].strip()
        fragment_start = i + 1
        at_namespace_scope = None not in scopes
        if ch == "}":
            if scopes:
                scopes.pop()
            continue
        if ch == "{":
            opened = re.search(r"\bnamespace\s*([A-Za-z_][\w:]*)?\s*$", fragment)
            scopes.append((opened.group(1) or "") if opened and at_namespace_scope else None)
            if opened:
                continue
        if not at_namespace_scope or not fragment or fragment.startswith("extern"):
            continue
        declared = declared_names(fragment)
        if "" in scopes or has_internal_linkage(fragment):
            names |= declared
        elif not internal_only:
            where = "::".join(scopes[:-1] if ch == "{" else scopes)
            names |= {n if "=" in n else f"{n}@{where}::{n}".replace("@::", "@") for n in declared}
    return names


def plain_name(name):
    return re.split("[=@]", name)[0]


def entity(name):
    """The entity a name refers to where that is known, else None (a name of the file's own)."""
    parts = re.split("[=@]", name)
    return parts[1] if len(parts) == 2 else None


def names_meet(these, those):
    """Whether two sets of names share a name, other than where both refer to one entity."""
    theirs = {}
    for name in those:
        theirs.setdefault(plain_name(name), set()).add(entity(name))
    return any(entity(name) is None or theirs[plain_name(name)] != {entity(name)}
               for name in these if plain_name(name) in theirs)


class Headers:
    """The project's headers that a file reads, and the names they declare."""

    def __init__(self, search):
        self.search = search
        self.names = {}

    def seen(self, path, text):
        """Names declared by every project header the file includes, near or far."""
        names, done, todo = set(), set(), [(path, text)]
        while todo:
            including, body = todo.pop()
            for name in INCLUDE.findall(body):
                header = self.find(name, os.path.dirname(including))
                if not header or header in done:
                    continue
                done.add(header)
                with open(header, encoding="utf-8") as source:
                    header_text = source.read()
                if header not in self.names:
                    self.names[header] = namespace_names(header_text, internal_only=False)
                names |= self.names[header]
                todo.append((header, header_text))
        return names

    def find(self, name, near):
        for folder in [near] + self.search:
            candidate = os.path.normpath(os.path.join(folder, name))
            if os.path.isfile(candidate):
                return candidate
        return None


def compiles_alone(text):
    return bool(re.search(r"^\s*#\s*define\b|^using\s+namespace\b|\bextern\s+\"C\"", text, re.M))


def may_join(group, internal, seen):
    return (len(group["members"]) < GROUP_SIZE
            and not names_meet(internal, group["internal"] | group["seen"])
            and not names_meet(group["internal"], seen))


def groups(root, files, search=()):
    headers = Headers([root] + list(search))
    open_groups = {}  # folder -> its groups
    placed = []
    for path in sorted(files):
        with open(path, encoding="utf-8") as source:
            text = source.read()
        if compiles_alone(text):
            placed.append((path, ""))
            continue
        internal = internal_names(text)
        seen = headers.seen(path, text) | namespace_names(text, internal_only=False)
        folder = os.path.relpath(os.path.dirname(path), root)
        folder_groups = open_groups.setdefault(folder, [])
        group = next((g for g in folder_groups if may_join(g, internal, seen)), None)
        if group is None:
            group = {"id": f"{re.sub(r'[^A-Za-z0-9]', '_', folder)}_{len(folder_groups) + 1}",
                     "internal": set(), "seen": set(), "members": []}
            folder_groups.append(group)
        group["internal"] |= internal
        group["seen"] |= seen
        group["members"].append(path)
        placed.append((path, group["id"]))
    return placed


def internal_names(text):
    """Names of a file that have internal linkage at namespace scope."""
    return namespace_names(text, internal_only=True)


def main():
    root, files = sys.argv[1], sys.argv[2:]
    search = [os.path.join(PROJECT, folder, "include") for folder in sorted(os.listdir(PROJECT))
              if os.path.isdir(os.path.join(PROJECT, folder, "include"))]
    for path, group in groups(root, files, search):
        sys.stdout.write(f"{path};{group};")


if __name__ == "__main__":
    main()
