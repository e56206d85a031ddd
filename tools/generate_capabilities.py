#!/usr/bin/env python3
"""generate_capabilities.py CAPABILITY.json PERMISSIONS_FOLDER OUTPUT.cpp

Resolves the capability into the tables the shell checks at run time. Each domain file of the
permissions folder lists its operations; every operation has a permission that permits it
("permit:<domain>.<operation>") and one that forbids it ("forbid:..."). A domain's default set
("<domain>:default") names permissions, scope-only permissions or other sets. The capability grants
sets and permissions; each is replaced by its members until only operations are left, and every
operation gets one grant with the capability's window patterns and, where the grant gives one, a scope.
"""
import json
import sys
from pathlib import Path


class ResolveError(Exception):
    pass


def load_permissions(folder):
    """Permission and set names -> ("operations", permitted, forbidden) or ("set", members) or ("scope", ...)."""
    known = {}
    for path in sorted(Path(folder).glob("*.json")):
        domain = path.stem
        manifest = json.loads(path.read_text(encoding="utf-8"))
        for operation in manifest["operations"]:
            key = f"{domain}.{operation}"
            known[f"permit:{key}"] = ("operations", [key], [])
            known[f"forbid:{key}"] = ("operations", [], [key])
        for name, scope in manifest.get("scopeOnly", {}).items():
            known[name] = ("scope", scope)
        known[f"{domain}:default"] = ("set", manifest["defaultSet"])
    return known


def resolve(name, known, seen=()):
    """The (permitted, forbidden) operations that a permission or set stands for."""
    if name not in known:
        raise ResolveError(f"unknown permission or set {name!r}")
    if name in seen:
        raise ResolveError(f"set {name!r} contains itself")
    entry = known[name]
    if entry[0] == "operations":
        return set(entry[1]), set(entry[2])
    if entry[0] == "scope":
        return set(), set()  # an address scope alone grants no operation
    permitted, forbidden = set(), set()
    for member in entry[1]:
        more_permitted, more_forbidden = resolve(member, known, seen + (name,))
        permitted |= more_permitted
        forbidden |= more_forbidden
    return permitted, forbidden


def resolve_capability(capability, known):
    """allowed and denied: operation -> scope number or None; scopes: number -> scope."""
    if capability["pages"] != "local":
        raise ResolveError("only grants for local pages are supported")
    allowed, denied, scopes = {}, {}, {}
    for grant in capability["grant"]:
        scope_number = None
        if "scope" in grant:
            scope_number = len(scopes) + 1
            scopes[scope_number] = grant["scope"]
        permitted, forbidden = resolve(grant["name"], known)
        for operation in permitted:
            if operation in allowed and allowed[operation] != scope_number:
                raise ResolveError(f"operation {operation!r} is granted twice with different scopes")
            allowed[operation] = scope_number
        for operation in forbidden:
            denied[operation] = None
    for name in capability["deny"]:
        for operation in resolve(name, known)[0]:
            denied[operation] = None
    return allowed, denied, scopes


def text_array(name, values):
    items = "".join(f" {json.dumps(v)}," for v in values)
    return f"constexpr std::array<std::string_view, {len(values)}> {name}{{{items} }};\n"


def source(capability, allowed, denied, scopes):
    out = ["// Written by generate_capabilities.py from config/; do not edit.\n#include <array>\n\n"
           '#include "capabilities.h"\n\nnamespace tavoro {\nnamespace {\n\n',
           text_array("kWindowPatterns", capability["windowPatterns"]),
           text_array("kWebviewPatterns", capability["webviewPatterns"]), "\n"]
    grant_names = {}
    for scope_number in sorted({s for s in list(allowed.values()) + list(denied.values())},
                               key=lambda s: -1 if s is None else s):
        name = "kUnscoped" if scope_number is None else f"kScope{scope_number}Grant"
        scope = "std::nullopt" if scope_number is None else f"{scope_number}u"
        out.append(f"constexpr std::array<Grant, 1> {name}{{{{{{kWindowPatterns, kWebviewPatterns, {scope}}}}}}};\n")
        grant_names[scope_number] = name
    out.append("\n")
    for table_name, table in (("kAllowed", allowed), ("kDenied", denied)):
        out.append(f"constexpr std::array<OperationGrants, {len(table)}> {table_name}{{{{\n")
        for operation in sorted(table):
            out.append(f"    {{{json.dumps(operation)}, {grant_names[table[operation]]}}},\n")
        out.append("}};\n\n")
    for number, scope in scopes.items():
        out.append(text_array(f"kScope{number}Allowed", scope["allowedUrls"]))
        out.append(text_array(f"kScope{number}Denied", scope["deniedUrls"]))
    out.append(f"\nconstexpr std::array<NumberedScope, {len(scopes)}> kScopes{{{{\n")
    for number in scopes:
        out.append(f"    {{{number}u, {{kScope{number}Allowed, kScope{number}Denied}}}},\n")
    out.append("}};\n\nconstexpr CapabilitySet kCapabilities{kAllowed, kDenied, kScopes, {}};\n\n"
               "}  // namespace\n\nconst CapabilitySet& compiled_capability_set() { return kCapabilities; }\n\n"
               "}  // namespace tavoro\n")
    return "".join(out)


def main():
    if len(sys.argv) != 4:
        sys.exit("usage: generate_capabilities.py CAPABILITY.json PERMISSIONS_FOLDER OUTPUT.cpp")
    capability_path, folder, output = sys.argv[1:]
    try:
        capability = json.loads(Path(capability_path).read_text(encoding="utf-8"))
        allowed, denied, scopes = resolve_capability(capability, load_permissions(folder))
    except (ResolveError, KeyError, ValueError) as error:
        sys.exit(f"generate_capabilities.py: {capability_path}: {error}")
    Path(output).write_text(source(capability, allowed, denied, scopes), encoding="utf-8")


if __name__ == "__main__":
    main()
