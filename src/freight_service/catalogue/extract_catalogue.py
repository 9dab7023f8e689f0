#!/usr/bin/env python3
"""Reads the freight service's contract reference (a Markdown document of tables) into the
machine-readable catalogue that the build generates the contract code from.

    extract_catalogue.py <reference.md> <output folder>

The catalogue, not the reference, is the build's input: this script is run by hand when the
reference changes, and its output is committed. Running it again on the same reference gives the
same files, byte for byte.

Output files (JSON, UTF-8, keys in a fixed order):
    namespaces.json     contract namespaces and the generic-name suffixes of the envelopes
    enumerations.json   enumerations with their values in ordinal order and their ports
    records.json        records, envelopes and pages with their fields in wire order
    arrays.json         array types (of records, of an enumeration, of primitives, StreamBody)
    ports.json          the four port types with their operations, parameters and results

Type references are objects: {"kind": "string"} for XML Schema types, and {"kind": "enum" |
"record" | "array", "ns": ..., "name": ...} for the service's own. The three namespaces that are
settings of the contract library are written "@service", "@arrays" (serialization arrays) and
"@message"; every other namespace by its dotted name.
"""

import json
import os
import re
import sys

PRIMITIVES = {"string", "int", "long", "double", "boolean", "decimal", "dateTime", "anyType"}
PORTS = ["ICargas", "INFe", "ICTe", "IMDFe"]
MODULES = {"ICargas": "WSCargas", "INFe": "WSNFe", "ICTe": "WSCTe", "IMDFe": "WSMDFe"}
NS_RE = r"(Dominio(?:\.[A-Za-z]+)*|ZOD\.WebService)"

# Where a table's head names no namespace or port, the section it stands in does; these are the
# sections whose records all share one namespace and one port list without saying it per record.
SECTION_DEFAULTS = {
    "12.104": ("Dominio.ObjetosDeValor.WebService.Carga", ["ICargas"]),
    "12.105": ("Dominio.ObjetosDeValor.WebService.Carga", None),
    "12.106": ("Dominio.ObjetosDeValor.Embarcador.Carga", None),
    "12.107": ("Dominio.ObjetosDeValor.Embarcador.CTe", None),
    "12.108": ("Dominio.ObjetosDeValor.WebService.CTe", None),
    "12.109": ("Dominio.ObjetosDeValor.Embarcador.Frota", None),
    "12.111": ("Dominio.ObjetosDeValor.Embarcador.NFe", None),
    "12.118": ("Dominio.ObjetosDeValor.WebService.Carga", ["ICargas"]),
}
# Sections whose unqualified type names are of one namespace (else: the record's own namespace,
# then a name that only one namespace holds).
UNQUALIFIED_NS = {
    "12.106": "Dominio.ObjetosDeValor.Embarcador.Carga",
    "12.111": "Dominio.ObjetosDeValor.Embarcador.NFe",
}
# The section whose unqualified names are names that only one namespace holds.
UNIQUE_NAME_SECTIONS = {"12.110"}
# The section whose records keep a fixed field order of the service's own.
FIXED_ORDER_SECTION = "12.118"
# The section of the generic envelopes and pages, whose field tables describe every instance at once.
GENERICS_SECTION = "12.102"


class ExtractError(Exception):
    pass


def fail(line_no, message):
    raise ExtractError(f"line {line_no}: {message}")


def ports_in(text):
    if "all four ports" in text:
        return list(PORTS)
    found = [p for p in PORTS if re.search(r"`" + p + r"`", text)]
    return found


def cells(line):
    return [c.strip() for c in line.strip().strip("|").split("|")]


def section_of(line):
    m = re.match(r"^# \w+ (1[23]\.\d+):", line)
    return m.group(1) if m else None


def read_sections(path):
    with open(path, encoding="utf-8") as f:
        lines = f.read().split("\n")
    sections = {}
    current = None
    for no, line in enumerate(lines, 1):
        s = section_of(line)
        if s:
            current = s
            sections[current] = []
        elif line.startswith("# "):
            current = None
        if current:
            sections[current].append((no, line))
    return sections


def tables(section_lines):
    """Yields (head line no, head text, header cells, rows as (no, cells))."""
    last_text = (0, "")
    i = 0
    n = len(section_lines)
    while i < n:
        no, line = section_lines[i]
        if line.startswith("|"):
            header = cells(line)
            rows = []
            i += 2  # header and the rule under it
            while i < n and section_lines[i][1].startswith("|"):
                rows.append((section_lines[i][0], cells(section_lines[i][1])))
                i += 1
            yield last_text, header, rows
            continue
        if line.strip():
            last_text = (no, line)
        i += 1


# ---------------------------------------------------------------- enumerations

def parse_enumerations(sections):
    enums = []
    for section in ("12.114", "12.115"):
        ns = None
        for no, line in sections[section]:
            if line.startswith("Namespace `"):
                ns = re.match(r"Namespace `([\w.]+)`", line).group(1)
                continue
            m = re.match(r"^- `(\w+)` \((?:ports?) ([^;]+); (\d+) values?\): (.*)$", line)
            if not m:
                continue
            if ns is None:
                fail(no, "enumeration before its namespace")
            name, ports_text, count, rest = m.group(1), m.group(2), int(m.group(3)), m.group(4)
            values = []
            pos = 0
            value_re = re.compile(r'(?:\d+ to \d+: )?"([^"]*)"(?:, |; |\. |\.$|$)')
            while True:
                vm = value_re.match(rest, pos)
                if not vm:
                    break
                values.append(vm.group(1))
                pos = vm.end()
                if vm.group(0).endswith(". ") or vm.group(0).endswith("."):
                    break
            if len(values) != count:
                fail(no, f"{name}: {len(values)} values read, {count} stated")
            enums.append({"ns": ns, "name": name, "ports": ports_in(ports_text), "values": values})
    return enums


# ---------------------------------------------------------------- record tables

HEAD_RE = re.compile(r"^`(\w+)`(.*?)\b(\d+) fields?\b")


def record_head(text):
    m = HEAD_RE.match(text)
    if not m:
        return None
    # The head ends where the description begins: after the field count, at the first ")." or
    # "):" or ". ", so that types named in the description are not taken for the record's own.
    rest = text[m.end():]
    end = min([i for i in (rest.find(")."), rest.find("):"), rest.find(". "), len(rest)) if i >= 0])
    prefix = m.group(2) + rest[:end]
    ns = re.search(r"namespace `" + NS_RE + r"`", prefix)
    return {
        "name": m.group(1),
        "ns": ns.group(1) if ns else None,
        "ports": ports_in(prefix) if ("port" in prefix or "declared for" in prefix) else None,
        "count": int(m.group(3)),
    }


def section_context(text):
    """A line that opens a group of records of one namespace (and sometimes one port list)."""
    if text.startswith("`") or text.startswith("- "):
        return None
    opens = (text.startswith("Namespace `") or text.startswith("**") or "all of namespace" in text
             or text.startswith("Records of namespace") or text.startswith("Persons and companies")
             or text.startswith("Vehicle models") or text.startswith("Finance, namespace"))
    if not opens:
        return None
    ns = re.search(r"[Nn]amespace `" + NS_RE + r"`", text)
    ports = None
    pm = re.search(r"declared for ((?:`I\w+`(?:, | and )?)+) (?:only|alone)", text)
    if pm:
        ports = ports_in(pm.group(1))
    return (ns.group(1) if ns else None, ports)


PAREN_RE = re.compile(r"^`(\w+)`(?: \(([^)]*)\))?")


def parse_type_ref(text):
    """A Type cell, unresolved: (kind hint, name, ns or None) or an array of such."""
    text = text.strip()
    m = re.match(r"^`(\w+)`(?: \(([^)]*)\))? of `(\w+)`(?: \(([^)]*)\))?, item element \"(\w+)\"$", text)
    if m:
        return {"array": m.group(1), "array_ns": paren_ns(m.group(2)),
                "item": m.group(3), "item_ns": paren_ns(m.group(4)), "item_element": m.group(5)}
    m = re.match(r"^`(\w+)`(?: \(([^)]*)\))?$", text)
    if not m:
        return None
    return {"name": m.group(1), "ns": paren_ns(m.group(2)),
            "enum_hint": bool(m.group(2) and "enumeration" in m.group(2))}


def paren_ns(text):
    if not text:
        return None
    if "serialization arrays namespace" in text:
        return "@arrays"
    if "message namespace" in text:
        return "@message"
    m = re.search(NS_RE, text)
    return m.group(1) if m else None


OCCURS = {"optional": 1, "optional, nillable": 5, "nillable": 4, "required": 0}


def parse_record_tables(sections):
    records = []
    for section, lines in sections.items():
        if section == GENERICS_SECTION:
            continue
        default_ns, default_ports = SECTION_DEFAULTS.get(section, (None, None))
        ctx_ns, ctx_ports = default_ns, default_ports
        table_iter = tables(lines)
        # Section contexts apply to the tables that follow them, so walk lines and tables together.
        contexts = []
        for no, line in lines:
            c = section_context(line)
            if c:
                contexts.append((no, c))
        for (head_no, head), header, rows in table_iter:
            if header[:3] != ["Field", "Type", "Occurs"]:
                continue
            h = record_head(head)
            if not h:
                fail(head_no, "a field table without a record head")
            ns, ports = default_ns, default_ports
            for cno, (cns, cports) in contexts:
                if cno < head_no:
                    if cns:
                        ns = cns
                    ports = cports if cports else default_ports
            ns = h["ns"] or ns
            ports = h["ports"] or ports
            if not ns:
                fail(head_no, f"{h['name']}: no namespace")
            if not ports:
                fail(head_no, f"{h['name']}: no ports")
            fields = []
            for rno, row in rows:
                fname = row[0].strip("`")
                occurs = row[2]
                if occurs not in OCCURS:
                    fail(rno, f"{h['name']}.{fname}: occurrence {occurs!r}")
                ref = parse_type_ref(row[1])
                if ref is None:
                    fail(rno, f"{h['name']}.{fname}: type {row[1]!r}")
                fields.append({"name": fname, "raw": ref, "occurs": occurs, "line": rno})
            if len(fields) != h["count"]:
                fail(head_no, f"{h['name']}: {len(fields)} fields, {h['count']} stated")
            records.append({"ns": ns, "name": h["name"], "ports": sorted(ports, key=PORTS.index),
                            "kind": "record", "fixedOrder": section == FIXED_ORDER_SECTION and h["name"] != "RetornoBooking",
                            "section": section, "fields": fields, "line": head_no})
    return records


# ---------------------------------------------------------------- envelopes and pages

def parse_suffixes(sections):
    suffixes = {}
    for (no, head), header, rows in tables(sections["12.102"]):
        if header[:2] == ["Namespace of T", "Suffix"]:
            for rno, row in rows:
                suffix = re.match(r'^"(\w+)"$', row[1])
                if not suffix:
                    continue
                key = paren_ns(row[0]) or row[0].strip("`")
                suffixes[key] = suffix.group(1)
    return suffixes


def parse_generics(sections):
    out = []
    for (no, head), header, rows in tables(sections["12.102"]):
        if header[:2] != ["XML name", "Kind"]:
            continue
        for rno, row in rows:
            name = row[0].strip("`")
            kind = row[1]
            typ = row[2]
            occurs = row[3]
            ports = ports_in(row[5])
            if kind == "envelope":
                m = re.match(r"^`(\w+)` \(page of this \w+\)$", typ)
                if m:
                    ref = {"name": m.group(1), "ns": "ZOD.WebService", "enum_hint": False}
                else:
                    ref = parse_generic_type(typ, rno)
                out.append({"name": name, "kind": "envelope", "objeto": ref, "occurs": occurs,
                            "ports": ports, "line": rno})
            elif kind == "page":
                m = re.match(r"^`(\w+)`(?: \(([^)]*)\))?, array `(\w+)`(?: \(([^)]*)\))?, item element \"(\w+)\"$", typ)
                if not m:
                    fail(rno, f"page type {typ!r}")
                ref = {"array": m.group(3), "array_ns": paren_ns(m.group(4)) or paren_ns(m.group(2)),
                       "item": m.group(1), "item_ns": paren_ns(m.group(2)), "item_element": m.group(5)}
                out.append({"name": name, "kind": "page", "itens": ref, "occurs": occurs,
                            "ports": ports, "line": rno})
            else:
                fail(rno, f"kind {kind!r}")
    return out


def parse_generic_type(typ, rno):
    m = re.match(r"^`(\w+)` of `(\w+)` \(([^)]*)\), item element \"(\w+)\"$", typ)
    if m:
        ns = paren_ns(m.group(3))
        return {"array": m.group(1), "array_ns": ns, "item": m.group(2), "item_ns": ns,
                "item_element": m.group(4)}
    ref = parse_type_ref(typ)
    if ref is None:
        fail(rno, f"envelope type {typ!r}")
    return ref


# ---------------------------------------------------------------- operations

def parse_ports(sections):
    ports = []
    for section, port in (("12.103", "ICargas"), ("13.101", "INFe"), ("13.102", "ICTe"), ("13.103", "IMDFe")):
        ops = []
        for (no, head), header, rows in tables(sections[section]):
            if header[:2] != ["#", "Operation"]:
                continue
            for rno, row in rows:
                params = []
                if row[2] != "none":
                    for p in row[2].split("; "):
                        pm = re.match(r"^`(\w+)`: `(\w+)`(?: \(([^)]*)\))?(?:, item \"(\w+)\")?$", p.strip())
                        if not pm:
                            fail(rno, f"parameter {p!r}")
                        paren = pm.group(3) or ""
                        nillable = None
                        if paren in ("nillable", "not nillable"):
                            nillable = paren == "nillable"
                            paren = ""
                        params.append({"name": pm.group(1),
                                       "raw": {"name": pm.group(2), "ns": paren_ns(paren.replace("`", "")),
                                               "enum_hint": False},
                                       "item_element": pm.group(4), "nillable": nillable})
                ops.append({"name": row[1].strip("`"), "params": params, "result": row[3].strip("`"),
                            "line": rno})
        ports.append({"name": port, "module": MODULES[port], "operations": ops})
    return ports


# ---------------------------------------------------------------- resolution

class Resolver:
    def __init__(self, records, enums):
        self.records = {}
        self.by_name = {}
        for r in records:
            key = (r["ns"], r["name"])
            if key in self.records:
                fail(r["line"], f"record {key} twice")
            self.records[key] = r
            self.by_name.setdefault(r["name"], []).append(r["ns"])
        self.enums = {(e["ns"], e["name"]): e for e in enums}
        self.enum_by_name = {}
        for e in enums:
            self.enum_by_name.setdefault(e["name"], []).append(e["ns"])

    def named(self, name, ns, enum_hint, context_ns, section, line):
        if name in PRIMITIVES:
            return {"kind": name}
        if ns:
            if (ns, name) in self.enums and (enum_hint or (ns, name) not in self.records):
                return {"kind": "enum", "ns": ns, "name": name}
            if (ns, name) in self.records:
                return {"kind": "record", "ns": ns, "name": name}
            fail(line, f"{ns}.{name} is neither a record nor an enumeration")
        if enum_hint or (name in self.enum_by_name and name not in self.by_name):
            owners = self.enum_by_name.get(name, [])
            if len(owners) != 1:
                fail(line, f"enumeration {name} is not unique")
            return {"kind": "enum", "ns": owners[0], "name": name}
        candidates = self.by_name.get(name, [])
        if section in UNIQUE_NAME_SECTIONS:
            order = []
        else:
            order = [UNQUALIFIED_NS.get(section), context_ns]
        for cand in order:
            if cand and cand in candidates:
                return {"kind": "record", "ns": cand, "name": name}
        if len(candidates) == 1:
            return {"kind": "record", "ns": candidates[0], "name": name}
        fail(line, f"record {name} is ambiguous or unknown ({candidates})")

    def ref(self, raw, context_ns, section, line):
        if "array" in raw:
            item_name = raw["item"]
            if item_name in PRIMITIVES:
                item = {"kind": item_name}
                array_ns = "@arrays"
            else:
                item = self.named(item_name, raw["item_ns"] or raw["array_ns"], False,
                                  context_ns, section, line)
                array_ns = item["ns"]
                if raw["array_ns"] and raw["array_ns"] != array_ns:
                    fail(line, f"array {raw['array']} in {raw['array_ns']}, item in {array_ns}")
            if raw["array"] != "ArrayOf" + item_name:
                fail(line, f"array {raw['array']} of {item_name}")
            return {"kind": "array", "ns": array_ns, "name": raw["array"], "item": item,
                    "itemElement": raw["item_element"]}
        if raw["name"] == "StreamBody":
            return {"kind": "array", "ns": "@message", "name": "StreamBody", "item": {"kind": "byte"},
                    "itemElement": None}
        if raw["name"].startswith("ArrayOf"):
            # An array parameter names its array type alone; its item is the rest of the name.
            item_name = raw["name"][len("ArrayOf"):]
            return self.ref({"array": raw["name"], "array_ns": raw["ns"], "item": item_name,
                             "item_ns": raw["ns"] if raw["ns"] != "@arrays" else None,
                             "item_element": None}, context_ns, section, line)
        return self.named(raw["name"], raw["ns"], raw["enum_hint"], context_ns, section, line)


def build(path):
    sections = read_sections(path)
    enums = parse_enumerations(sections)
    records = parse_record_tables(sections)
    generics = parse_generics(sections)
    suffixes = parse_suffixes(sections)
    ports = parse_ports(sections)

    for g in generics:
        records.append({"ns": "ZOD.WebService", "name": g["name"], "ports": sorted(g["ports"], key=PORTS.index),
                        "kind": g["kind"], "fixedOrder": False, "section": "12.102", "fields": [],
                        "line": g["line"], "generic": g})
    resolver = Resolver(records, enums)

    for r in records:
        if r["kind"] == "record":
            for f in r["fields"]:
                f["type"] = resolver.ref(f["raw"], r["ns"], r["section"], f["line"])
        else:
            g = r["generic"]
            if r["kind"] == "envelope":
                objeto = resolver.ref(g["objeto"], "ZOD.WebService", "12.102", g["line"])
                r["fields"] = [
                    {"name": "CodigoMensagem", "type": {"kind": "int"}, "occurs": "optional"},
                    {"name": "DataRetorno", "type": {"kind": "string"}, "occurs": "optional, nillable"},
                    {"name": "Mensagem", "type": {"kind": "string"}, "occurs": "optional, nillable"},
                    {"name": "Objeto", "type": objeto, "occurs": g["occurs"]},
                    {"name": "Status", "type": {"kind": "boolean"}, "occurs": "optional"},
                ]
            else:
                itens = resolver.ref(g["itens"], "ZOD.WebService", "12.102", g["line"])
                r["fields"] = [
                    {"name": "Itens", "type": itens, "occurs": g["occurs"]},
                    {"name": "NumeroTotalDeRegistro", "type": {"kind": "int"}, "occurs": "optional"},
                ]

    for port in ports:
        for op in port["operations"]:
            for p in op["params"]:
                raw = dict(p["raw"])
                if p["item_element"]:
                    t = resolver.ref(raw, None, "ops", op["line"])
                    if t["kind"] != "array" or t["itemElement"] not in (None, p["item_element"]):
                        fail(op["line"], f"{op['name']}.{p['name']}: item {p['item_element']}")
                    t["itemElement"] = p["item_element"]
                else:
                    t = resolver.ref(raw, None, "ops", op["line"])
                    if t["kind"] == "array" and t["name"] != "StreamBody":
                        fail(op["line"], f"{op['name']}.{p['name']}: array without item element")
                p["type"] = t
            if ("ZOD.WebService", op["result"]) not in resolver.records:
                fail(op["line"], f"{op['name']}: unknown result {op['result']}")

    return enums, records, suffixes, ports


# ---------------------------------------------------------------- registration flags

def parameter_registration(p):
    """Whether a parameter is registered, and with which namespace, item name and flags."""
    t = p["type"]
    kind = t["kind"]
    if kind == "record":
        return {"registered": True, "namespace": t["ns"], "itemName": None, "flags": 4}
    if kind == "array":
        if t["name"] == "StreamBody":
            return {"registered": True, "namespace": "@message", "itemName": None, "flags": 0}
        return {"registered": True, "namespace": t["ns"], "itemName": t["itemElement"], "flags": 4}
    if kind == "enum":
        return {"registered": True, "namespace": t["ns"], "itemName": None, "flags": 0}
    if kind == "string":
        return {"registered": True, "namespace": None, "itemName": None, "flags": 4}
    if p["nillable"]:
        return {"registered": True, "namespace": None, "itemName": None, "flags": 4}
    return {"registered": False, "namespace": None, "itemName": None, "flags": None}


# ---------------------------------------------------------------- output

def clean_type(t):
    out = {"kind": t["kind"]}
    if "ns" in t:
        out["ns"] = t["ns"]
        out["name"] = t["name"]
    if t["kind"] == "array":
        out["item"] = clean_type(t["item"])
        out["itemElement"] = t["itemElement"]
    return out


def arrays_of(records, ports):
    arrays = {}

    def note(t):
        if t["kind"] == "array":
            key = (t["ns"], t["name"])
            entry = arrays.setdefault(key, {"ns": t["ns"], "name": t["name"], "item": clean_type(t["item"])})
            if entry["item"] != clean_type(t["item"]):
                raise ExtractError(f"array {key} with two item types")

    for r in records:
        for f in r["fields"]:
            note(f["type"])
    for port in ports:
        for op in port["operations"]:
            for p in op["params"]:
                note(p["type"])
    return sorted(arrays.values(), key=lambda a: (a["ns"], a["name"]))


def write_json(folder, name, data):
    with open(os.path.join(folder, name), "w", encoding="utf-8", newline="\n") as f:
        json.dump(data, f, ensure_ascii=False, indent=1)
        f.write("\n")


def main(argv):
    if len(argv) != 3:
        print(__doc__.strip().split("\n\n")[1], file=sys.stderr)
        return 2
    try:
        enums, records, suffixes, ports = build(argv[1])
    except ExtractError as e:
        print(f"extract_catalogue: {e}", file=sys.stderr)
        return 1
    folder = argv[2]
    os.makedirs(folder, exist_ok=True)

    namespaces = sorted({r["ns"] for r in records} | {e["ns"] for e in enums})
    write_json(folder, "namespaces.json", {
        "settings": ["@service", "@arrays", "@message"],
        "contractNamespaces": [n for n in namespaces],
        "genericSuffixes": dict(sorted(suffixes.items())),
    })
    write_json(folder, "enumerations.json", [
        {"ns": e["ns"], "name": e["name"], "ports": e["ports"], "values": e["values"]} for e in enums])
    write_json(folder, "records.json", [
        {"ns": r["ns"], "name": r["name"], "kind": r["kind"], "ports": r["ports"],
         "fixedOrder": r["fixedOrder"],
         "fields": [{"name": f["name"], "type": clean_type(f["type"]), "occurs": OCCURS[f["occurs"]]}
                    for f in r["fields"]]}
        for r in records])
    write_json(folder, "arrays.json", arrays_of(records, ports))
    write_json(folder, "ports.json", [
        {"name": p["name"], "module": p["module"], "operations": [
            {"name": op["name"], "result": op["result"], "params": [
                dict({"name": prm["name"], "type": clean_type(prm["type"])}, **parameter_registration(prm))
                for prm in op["params"]]}
            for op in p["operations"]]}
        for p in ports])
    return 0


if __name__ == "__main__":
    sys.exit(main(sys.argv))
