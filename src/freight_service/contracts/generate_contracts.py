#!/usr/bin/env python3
"""Generates the C++ contract code of the freight service from its committed catalogue.

    generate_contracts.py <catalogue folder> <output folder>

Writes, in the output folder:
    Contratos.h         the records (and their element classes) and enumerations, one C++
                        namespace per contract namespace under zorva::frete::contratos
    Campos<N>.cpp       the field lists of the records, in wire order
    Portas.h            the four port classes with one typed method per operation
    WS<port>.cpp        each port module's registration: its port type, operations and parameters,
                        then every contract type its operations reach
    AmostrasFrete.*     for the tests: every record filled, a request of every operation

Runs as a build step; a file is rewritten only when its text changes.
"""

import json
import os
import sys

ROOT = "::zorva::frete::contratos"
PORT_NS = "::zorva::frete"
MODULE_OF = {"ICargas": "WSCargas", "INFe": "WSNFe", "ICTe": "WSCTe", "IMDFe": "WSMDFe"}
CHUNKS = 8

CPP_KEYWORDS = {
    "alignas", "alignof", "and", "asm", "auto", "bool", "break", "case", "catch", "char", "class",
    "const", "continue", "default", "delete", "do", "double", "else", "enum", "explicit", "export",
    "extern", "false", "float", "for", "friend", "goto", "if", "inline", "int", "long", "mutable",
    "namespace", "new", "not", "operator", "or", "private", "protected", "public", "register",
    "return", "short", "signed", "sizeof", "static", "struct", "switch", "template", "this", "throw",
    "true", "try", "typedef", "typeid", "typename", "union", "unsigned", "using", "virtual", "void",
    "volatile", "while", "xor", "signals", "slots", "emit", "foreach",
}
ASCII_OF = str.maketrans({"ç": "c", "Ç": "C", "ã": "a", "á": "a", "é": "e", "í": "i", "ó": "o", "ú": "u",
                          "â": "a", "ê": "e", "ô": "o", "õ": "o"})


class GenerateError(Exception):
    pass


def identifier(name):
    ident = name.translate(ASCII_OF)
    if not ident.isidentifier() or not ident.isascii():
        raise GenerateError(f"{name!r} gives no C++ name")
    return ident + "_" if ident in CPP_KEYWORDS else ident


def cpp_ns(ns):
    return "::".join(identifier(p) for p in ns.split("."))


def qualified(ns, name):
    return f"{ROOT}::{cpp_ns(ns)}::{identifier(name)}"


def c_string(text):
    return '"' + text.replace("\\", "\\\\").replace('"', '\\"') + '"'


def cpp_string(text):
    return "QStringLiteral(" + c_string(text) + ")"


PRIMITIVE_TYPES = {
    "string": "QString", "int": "qint32", "long": "qint64", "double": "double", "boolean": "bool",
    "anyType": "QVariant",
}


def value_type(t):
    """The C++ type that holds one value of a catalogue type (an array item, a field's value)."""
    kind = t["kind"]
    if kind in PRIMITIVE_TYPES:
        return PRIMITIVE_TYPES[kind]
    if kind == "decimal":
        return "std::unique_ptr<::zorva::soap::TXSDecimal>"
    if kind == "dateTime":
        return "std::unique_ptr<::zorva::soap::TXSDateTime>"
    if kind == "enum":
        return qualified(t["ns"], t["name"])
    if kind == "record":
        return f"std::unique_ptr<{qualified(t['ns'], t['name'])}>"
    if kind == "array":
        if t["name"] == "StreamBody":
            return "::zorva::soap::StreamBody"
        return f"std::vector<{item_type(t['item'])}>"
    raise GenerateError(f"type {t}")


def item_type(t):
    if t["kind"] in ("decimal", "dateTime"):
        raise GenerateError("arrays of value objects do not occur")
    return value_type(t)


def member_type(field, fixed):
    t = field["type"]
    occurs = field["occurs"]
    if not fixed:
        return f"::zorva::soap::Optional<{value_type(t)}>"
    # Booking records: every field is always written; text may be nil, so it is held as "a text or
    # none", and a nested record or date-time as an owned object or none.
    if t["kind"] == "string" and occurs == 4:
        return "std::optional<QString>"
    return value_type(t)


def field_options(field, fixed):
    t = field["type"]
    opts = []
    flags = []
    if field["occurs"] & 4:
        flags.append("::zorva::soap::Occurs::Nillable")
    if fixed and field["occurs"] == 0 and t["kind"] in ("dateTime", "decimal", "record"):
        flags.append("::zorva::soap::Occurs::Required")
    if flags:
        opts.append(".flags = " + " | ".join(flags))
    if t["kind"] == "array" and t["name"] != "StreamBody":
        opts.append(".itemName = " + cpp_string(t["itemElement"]))
        if t["ns"] == "@arrays":
            opts.append(".itemNamespace = NamespacesFrete::arrays()")
    return "{" + ", ".join(opts) + "}" if opts else None


class Catalogue:
    def __init__(self, folder):
        def load(name):
            with open(os.path.join(folder, name), encoding="utf-8") as f:
                return json.load(f)
        self.records = load("records.json")
        self.enums = load("enumerations.json")
        self.arrays = load("arrays.json")
        self.ports = load("ports.json")
        self.record_by_key = {(r["ns"], r["name"]): r for r in self.records}
        self.check_names()

    def check_names(self):
        """C++ names that would collide: a type beside a nested namespace of the same name, an
        element class beside a record of its name, two enumeration values of one program name."""
        by_ns = {}
        for r in self.records:
            by_ns.setdefault(r["ns"], set()).update({identifier(r["name"]), identifier(r["name"]) + "Elemento"})
        for e in self.enums:
            by_ns.setdefault(e["ns"], set()).add(identifier(e["name"]))
            names = [identifier(v) for v in e["values"]]
            if len(set(names)) != len(names):
                raise GenerateError(f"enumeration {e['name']}: two values of one program name")
        for ns in list(by_ns):
            parts = ns.split(".")
            for i in range(1, len(parts)):
                parent = ".".join(parts[:i])
                if identifier(parts[i]) in by_ns.get(parent, set()):
                    raise GenerateError(f"{parent}.{parts[i]} is both a type and a namespace")
        for r in self.records:
            count = sum(1 for other in self.records if other["ns"] == r["ns"] and identifier(other["name"]) + "Elemento" == identifier(r["name"]))
            if count:
                raise GenerateError(f"{r['name']} collides with an element class")

    def reach(self, port):
        records, enums, arrays = [], [], []
        seen = set()

        def note(t, pending):
            if t["kind"] == "record":
                pending.append((t["ns"], t["name"]))
            elif t["kind"] == "enum":
                key = (t["ns"], t["name"])
                if key not in seen:
                    seen.add(key)
                    enums.append(key)
            elif t["kind"] == "array":
                key = ("array", t["ns"], t["name"])
                if key not in seen:
                    seen.add(key)
                    arrays.append(t)
                note(t["item"], pending)

        pending = []
        for op in port["operations"]:
            pending.append(("ZOD.WebService", op["result"]))
            for p in op["params"]:
                note(p["type"], pending)
        while pending:
            key = pending.pop(0)
            if ("record",) + key in seen:
                continue
            seen.add(("record",) + key)
            records.append(key)
            for f in self.record_by_key[key]["fields"]:
                note(f["type"], pending)
        return records, enums, arrays


def grouped_by_ns(items, key):
    groups = {}
    for item in items:
        groups.setdefault(key(item), []).append(item)
    return groups


def open_ns(ns):
    return "namespace " + cpp_ns(ns) + " {"


def contracts_header(cat):
    out = ["#pragma once",
           "// Generated from the freight service's contract catalogue: do not edit.",
           '#include "freight_service/contracts/NamespacesFrete.h"',
           '#include "platform/soap/Remotable.h"',
           '#include "platform/soap/StreamBody.h"',
           "",
           "#include <memory>",
           "#include <optional>",
           "#include <vector>",
           "",
           "namespace zorva::frete::contratos {",
           ""]
    # Enumerations first, then every record declared, then every record defined: a record holds
    # the records it refers to through owning pointers, so declarations are enough for its members.
    for ns, enums in grouped_by_ns(cat.enums, lambda e: e["ns"]).items():
        out.append(open_ns(ns))
        for e in enums:
            values = ", ".join(identifier(v) for v in e["values"])
            out.append(f"enum class {identifier(e['name'])} {{ {values} }};")
        out.append("}")
        out.append("")
    by_ns = grouped_by_ns(cat.records, lambda r: r["ns"])
    for ns, records in by_ns.items():
        out.append(open_ns(ns))
        for r in records:
            out.append(f"class {identifier(r['name'])};")
        out.append("}")
    out.append("")
    for ns, records in by_ns.items():
        out.append(open_ns(ns))
        out.append("")
        for r in records:
            cls = identifier(r["name"])
            fixed = r["fixedOrder"]
            out.append(f"class {cls} : public ::zorva::soap::Record<{cls}> {{")
            out.append("public:")
            for f in r["fields"]:
                member = identifier(f["name"])
                if member == cls:
                    raise GenerateError(f"{r['name']}.{f['name']}: a field of its record's name")
                init = " = 0" if fixed and f["type"]["kind"] in ("int", "long") else ""
                out.append(f"    {member_type(f, fixed)} {member}{init};")
            out.append("")
            # The constructor and the destructor are defined with the field list (the destructor
            # is the class's key function): its virtual table and the code that makes and destroys
            # its fields are made in that one file, not in every file that creates or holds one.
            # Copies as the implicit members would: a record that owns another through a pointer
            # is moved only.
            copy = "delete" if any("unique_ptr" in member_type(f, fixed) for f in r["fields"]) else "default"
            out.append(f"    {cls}();")
            out.append(f"    {cls}(const {cls}&) = {copy};")
            out.append(f"    {cls}({cls}&&) = default;")
            out.append(f"    {cls}& operator=(const {cls}&) = {copy};")
            out.append(f"    {cls}& operator=({cls}&&) = default;")
            out.append(f"    ~{cls}() override;")
            out.append("")
            out.append(f"    static void fields(::zorva::soap::Fields<{cls}>& f);")
            out.append("};")
            out.append(f"// The global element of the same XML type.")
            out.append(f"class {cls}Elemento : public {cls} {{}};")
            out.append("")
        out.append("}")
        out.append("")
    out.append("} // namespace zorva::frete::contratos")
    return "\n".join(out) + "\n"


def fields_source(records):
    out = ["// Generated from the freight service's contract catalogue: do not edit.",
           '#include "Contratos.h"',
           "",
           "namespace zorva::frete::contratos {",
           ""]
    for r in records:
        cls = f"{cpp_ns(r['ns'])}::{identifier(r['name'])}"
        out.append(f"{cls}::{identifier(r['name'])}() = default;")
        out.append(f"{cls}::~{identifier(r['name'])}() = default;")
        out.append("")
        out.append(f"void {cls}::fields(::zorva::soap::Fields<{identifier(r['name'])}>& f)")
        out.append("{")
        if not r["fields"]:
            out.append("    (void)f;")
        else:
            line = "    f"
            for fld in r["fields"]:
                opts = field_options(fld, r["fixedOrder"])
                member = f"&{identifier(r['name'])}::{identifier(fld['name'])}"
                args = f"{cpp_string(fld['name'])}, {member}" + (f", {opts}" if opts else "")
                out.append(f"{line}({args})")
                line = "     "
            out[-1] += ";"
        out.append("}")
        out.append("")
    out.append("} // namespace zorva::frete::contratos")
    return "\n".join(out) + "\n"


def param_type(p):
    t = p["type"]
    kind = t["kind"]
    if kind == "record":
        return f"const {qualified(t['ns'], t['name'])}*"
    if kind == "array":
        return f"const {value_type(t)}&"
    if kind == "enum":
        return qualified(t["ns"], t["name"])
    if kind == "decimal":
        return "const ::zorva::soap::TXSDecimal&"
    if kind == "dateTime":
        return "const ::zorva::soap::TXSDateTime&"
    if kind == "string":
        return "const QString&"
    return PRIMITIVE_TYPES[kind]


def ports_header(cat):
    out = ["#pragma once",
           "// Generated from the freight service's contract catalogue: do not edit.",
           '#include "Contratos.h"',
           '#include "freight_service/contracts/PortaFrete.h"',
           "",
           "#include <QStringList>",
           "",
           "namespace zorva::frete {",
           ""]
    for port in cat.ports:
        name = port["name"]
        out.append(f"// Registers the port type {name}, its operations and the contract types they reach;")
        out.append("// runs once, however often it is called.")
        out.append(f"void registra{port['module']}();")
        out.append("")
        out.append(f"class {name} : public PortaFrete {{")
        out.append("public:")
        out.append(f"    explicit {name}(const QString& url, ::zorva::net::HttpClient* client = nullptr)")
        out.append(f"        : PortaFrete(QStringLiteral(\"{name}\"), url, client)")
        out.append("    {")
        out.append("    }")
        out.append("")
        out.append("    // The operations in port order.")
        out.append("    static QStringList operacoes();")
        out.append("    // An answer body read as the envelope of one of the operations, with the checks of a call;")
        out.append("    // throws SoapError (SoapFault for a fault) when it is none, or the operation is unknown.")
        out.append("    static std::unique_ptr<::zorva::soap::TRemotable> lerResposta(const QString& operacao, const QByteArray& corpo, int status);")
        out.append("")
        for op in port["operations"]:
            result = qualified("ZOD.WebService", op["result"])
            params = ", ".join(f"{param_type(p)} {identifier(p['name'])}" for p in op["params"])
            args = ", ".join(f"{{{cpp_string(p['name'])}, {identifier(p['name'])}}}" for p in op["params"])
            out.append(f"    std::unique_ptr<{result}> {identifier(op['name'])}({params})")
            out.append("    {")
            out.append(f"        return call<std::unique_ptr<{result}>>({cpp_string(op['name'])}, {{{args}}});")
            out.append("    }")
        out.append("};")
        out.append("")
    out.append("} // namespace zorva::frete")
    return "\n".join(out) + "\n"


def registration_source(cat, port):
    name = port["name"]
    module = port["module"]
    records, enums, arrays = cat.reach(port)
    out = ["// Generated from the freight service's contract catalogue: do not edit.",
           '#include "Portas.h"',
           "",
           '#include "platform/soap/Envelope.h"',
           '#include "platform/soap/InvokableRegistry.h"',
           '#include "platform/soap/SoapError.h"',
           '#include "platform/soap/TypeRegistry.h"',
           "",
           "#include <atomic>",
           "",
           "namespace zorva::frete {",
           "",
           "using namespace ::zorva::soap;",
           "",
           "namespace {",
           "",
           "// The parameters each operation registers, in port order: the operation, the parameter, the",
           "// namespace of its content (by the catalogue's name), the item element name of an array, the flags.",
           "struct Parametro {",
           "    const char* operacao;",
           "    const char* nome;",
           "    const char* espaco;",
           "    const char* item;",
           "    int flags;",
           "};",
           "",
           "const Parametro parametros[] = {"]
    for op in port["operations"]:
        for p in op["params"]:
            if not p["registered"]:
                continue
            item = f'"{p["itemName"]}"' if p["itemName"] else "nullptr"
            espaco = f'"{p["namespace"]}"' if p["namespace"] else "nullptr"
            out.append(f'    {{"{op["name"]}", "{p["name"]}", {espaco}, {item}, {p["flags"]}}},')
    out += ["};",
            "",
            "void registraPorta()",
            "{",
            f"    const QString porta = QStringLiteral(\"{name}\");",
            "    InvRegistry().registerInterface(porta, NamespacesFrete::servico(), QStringLiteral(\"utf-8\"));",
            f"    InvRegistry().registerDefaultSOAPAction(porta, NamespacesFrete::servico() + QStringLiteral(\"{name}/%operationName%\"));",
            "    InvRegistry().registerInvokeOptions(porta, Style::Document);",
            "    const QString retorno = NamespacesFrete::contrato(QStringLiteral(\"ZOD.WebService\"));",
            "    const Parametro* parametro = std::begin(parametros);",
            f"    for (const QString& operacao : {name}::operacoes()) {{",
            "        const QString resultado = operacao + QStringLiteral(\"Result\");",
            "        InvRegistry().registerMethodInfo(porta, operacao, {.returnName = resultado, .returnFlags = 5});",
            "        for (; parametro != std::end(parametros) && operacao == QLatin1String(parametro->operacao); ++parametro)",
            "            InvRegistry().registerParamInfo(porta, operacao, QString::fromLatin1(parametro->nome),",
            "                                            {.ns = NamespacesFrete::porChave(parametro->espaco),",
            "                                             .itemName = QString::fromLatin1(parametro->item),",
            "                                             .flags = parametro->flags});",
            "        InvRegistry().registerParamInfo(porta, operacao, resultado, {.ns = retorno, .flags = 4});",
            "    }"]
    out.append("}")
    out.append("")
    # One table of the types the port reaches (records first, then their element classes, the
    # enumerations and the arrays) and one loop that registers them: a call per type with its own
    # temporary texts made a function slow to compile.
    enum_by_key = {(e["ns"], e["name"]): e for e in cat.enums}
    for i, key in enumerate(enums):
        values = ", ".join(c_string(v) for v in enum_by_key[key]["values"])
        out.append(f"const char* const valores{i}[] = {{{values}, nullptr}};")
    if enums:
        out.append("")
    out += ["// A type: its class, kind, namespace (by the catalogue's name), XML name, the names of an",
            "// enumeration's values and how a record is made.",
            "struct Tipo {",
            "    const std::type_info* classe;",
            "    RemotableTypeRegistry::Kind tipo;",
            "    const char* espaco;",
            "    const char* nome;",
            "    const char* const* valores;",
            "    std::unique_ptr<TRemotable> (*criar)();",
            "};",
            "",
            "const Tipo tipos[] = {"]
    for suffix in ("", "Elemento"):
        for ns, xml in records:
            cls = qualified(ns, xml) + suffix
            out.append(f"    {{&typeid({cls}), RemotableTypeRegistry::Kind::Record, {c_string(ns)}, {c_string(xml)}, nullptr, "
                       f"&RemotableTypeRegistry::makeRecord<{cls}>}},")
    for i, key in enumerate(enums):
        out.append(f"    {{&typeid({qualified(*key)}), RemotableTypeRegistry::Kind::Enumeration, {c_string(key[0])}, "
                   f"{c_string(key[1])}, valores{i}, nullptr}},")
    for a in arrays:
        out.append(f"    {{&typeid({value_type(a)}), RemotableTypeRegistry::Kind::Array, {c_string(a['ns'])}, "
                   f"{c_string(a['name'])}, nullptr, nullptr}},")
    out += ["};",
            "",
            "void registraTipos()",
            "{",
            "    RemotableTypeRegistry& registro = RemClassRegistry();",
            "    for (const Tipo& t : tipos) {",
            "        QStringList valores;",
            "        for (const char* const* valor = t.valores; valor && *valor; ++valor)",
            "            valores.append(QString::fromUtf8(*valor));",
            "        registro.add({*t.classe, t.tipo, {NamespacesFrete::porChave(t.espaco), QString::fromUtf8(t.nome)},",
            "                      valores, t.criar});",
            "    }",
            "}",
            ""]
    out.append("} // namespace")
    out.append("")
    out.append(f"QStringList {name}::operacoes()")
    out.append("{")
    out.append("    return {" + ", ".join(cpp_string(op["name"]) for op in port["operations"]) + "};")
    out.append("}")
    out.append("")
    out.append(f"std::unique_ptr<TRemotable> {name}::lerResposta(const QString& operacao, const QByteArray& corpo, int status)")
    out.append("{")
    out.append("    verificaResposta(corpo);")
    out.append(f"    AnswerEnvelope resposta(corpo, status, InvRegistry().interfaceInfo(QStringLiteral(\"{name}\")), operacao);")
    for op in port["operations"]:
        result = qualified("ZOD.WebService", op["result"])
        out.append(f"    if (operacao == QLatin1String(\"{op['name']}\"))")
        out.append(f"        return resposta.read<std::unique_ptr<{result}>>();")
    out.append(f"    throw SoapError(QStringLiteral(\"%1 is no operation of {name}\").arg(operacao));")
    out.append("}")
    out.append("")
    out.append(f"void registra{module}()")
    out.append("{")
    out.append("    // Only the first initialisation registers: the registries keep what they were given first.")
    out.append("    static std::atomic<int> inicializacoes{0};")
    out.append("    if (inicializacoes++ > 0)")
    out.append("        return;")
    out.append("    registraPorta();")
    out.append("    registraTipos();")
    out.append("}")
    out.append("")
    out.append("} // namespace zorva::frete")
    return "\n".join(out) + "\n"


# ---------------------------------------------------------------- samples (test support)

def sample_value(t, member, depth_expr):
    """A C++ expression of a value of type t for the samples; records and arrays are built by the
    statements sample_statements writes."""
    kind = t["kind"]
    if kind == "string":
        return cpp_string(member)
    if kind == "int":
        return "-7"
    if kind == "long":
        return "9007199254740993LL"
    if kind == "double":
        return "12345678000195.0"
    if kind == "boolean":
        return "true"
    if kind == "anyType":
        return "QVariant(qint64(5))"
    if kind == "decimal":
        return 'std::make_unique<::zorva::soap::TXSDecimal>(::zorva::soap::TXSDecimal::fromXS(QStringLiteral("-1234.50")))'
    if kind == "dateTime":
        return "std::make_unique<::zorva::soap::TXSDateTime>(QDate(2026, 12, 18), QTime(8, 30, 15, 125), -3 * 3600)"
    raise GenerateError(f"sample of {kind}")


def enum_last(cat, t):
    e = next(e for e in cat.enums if e["ns"] == t["ns"] and e["name"] == t["name"])
    return f"{qualified(t['ns'], t['name'])}({len(e['values']) - 1})"


def sample_item(cat, t, var):
    """Statements appending two items of an array's item type to var."""
    kind = t["kind"]
    if kind == "record":
        cls = qualified(t["ns"], t["name"])
        # Below the depth the items are empty (written nil), so that no list is left empty.
        return [f"for (int i = 0; i < 2; ++i) {{ auto item = profundidade > 0 ? std::make_unique<{cls}>() : nullptr; "
                f"if (item) preenche(*item, profundidade - 1); {var}.push_back(std::move(item)); }}"]
    if kind == "enum":
        return [f"{var}.push_back({qualified(t['ns'], t['name'])}(0));", f"{var}.push_back({enum_last(cat, t)});"]
    value = sample_value(t, "item", None)
    return [f"{var}.push_back({value});", f"{var}.push_back({value});"]


def sample_assign(cat, target, t, name):
    kind = t["kind"]
    if kind == "enum":
        return [f"{target} = {enum_last(cat, t)};"]
    if kind == "record":
        cls = qualified(t["ns"], t["name"])
        return [f"if (profundidade > 0) {{ auto valor = std::make_unique<{cls}>(); preenche(*valor, profundidade - 1); {target} = std::move(valor); }}",
                f"else {{ {target} = nullptr; }}"]
    if kind == "array":
        if t["name"] == "StreamBody":
            return [f'{target} = ::zorva::soap::StreamBody{{QByteArray("\\x00\\x01\\xfe\\xff", 4)}};']
        lines = [f"{{ {value_type(t)} lista;"]
        lines += ["  " + l for l in sample_item(cat, t["item"], "lista")]
        lines.append(f"  {target} = std::move(lista); }}")
        return lines
    return [f"{target} = {sample_value(t, name, None)};"]


def samples_header(cat):
    out = ["#pragma once",
           "// Generated from the freight service's contract catalogue: do not edit.",
           "// Test support: every record filled, and a request of every operation with every parameter set.",
           '#include "Contratos.h"',
           "",
           "#include <QByteArray>",
           "#include <QStringList>",
           "",
           "namespace zorva::frete::amostras {",
           ""]
    for r in cat.records:
        out.append(f"void preenche({qualified(r['ns'], r['name'])}& registro, int profundidade);")
    out.append("")
    out.append("// The request envelope of the operation, every parameter set and every record filled to the depth.")
    out.append("QByteArray requisicao(const QString& porta, const QString& operacao, int profundidade);")
    out.append("")
    out.append("} // namespace zorva::frete::amostras")
    return "\n".join(out) + "\n"


def samples_source(cat):
    out = ["// Generated from the freight service's contract catalogue: do not edit.",
           '#include "AmostrasFrete.h"',
           "",
           '#include "platform/soap/Envelope.h"',
           '#include "platform/soap/InvokableRegistry.h"',
           '#include "platform/soap/SoapError.h"',
           "",
           "namespace zorva::frete::amostras {",
           ""]
    for r in cat.records:
        out.append(f"void preenche({qualified(r['ns'], r['name'])}& registro, int profundidade)")
        out.append("{")
        out.append("    (void)profundidade;")
        for f in r["fields"]:
            for line in sample_assign(cat, f"registro.{identifier(f['name'])}", f["type"], f["name"]):
                out.append("    " + line)
        out.append("}")
        out.append("")
    out.append("QByteArray requisicao(const QString& porta, const QString& operacao, int profundidade)")
    out.append("{")
    out.append("    const ::zorva::soap::InterfaceInfo info = ::zorva::soap::InvRegistry().interfaceInfo(porta);")
    for port in cat.ports:
        for op in port["operations"]:
            out.append(f"    if (porta == QLatin1String(\"{port['name']}\") && operacao == QLatin1String(\"{op['name']}\")) {{")
            args = []
            for i, p in enumerate(op["params"]):
                t = p["type"]
                var = f"p{i}"
                if t["kind"] == "record":
                    cls = qualified(t["ns"], t["name"])
                    out.append(f"        {cls} {var};")
                    out.append(f"        preenche({var}, profundidade);")
                    out.append(f"        const {cls}* {var}p = &{var};")
                    args.append(f"{{{cpp_string(p['name'])}, {var}p}}")
                    continue
                if t["kind"] in ("decimal", "dateTime"):
                    cpp = "::zorva::soap::TXSDecimal" if t["kind"] == "decimal" else "::zorva::soap::TXSDateTime"
                    out.append(f"        const {cpp} {var} = *{sample_value(t, p['name'], None)};")
                elif t["kind"] == "array" and t["name"] != "StreamBody":
                    out.append(f"        {value_type(t)} {var};")
                    for line in sample_item(cat, t["item"], var):
                        out.append("        " + line)
                elif t["kind"] == "array":
                    out.append(f'        const ::zorva::soap::StreamBody {var}{{QByteArray("\\x00\\x01\\xfe\\xff", 4)}};')
                elif t["kind"] == "enum":
                    out.append(f"        const {qualified(t['ns'], t['name'])} {var} = {enum_last(cat, t)};")
                else:
                    out.append(f"        const {PRIMITIVE_TYPES[t['kind']]} {var} = {sample_value(t, p['name'], None)};")
                args.append(f"{{{cpp_string(p['name'])}, {var}}}")
            out.append(f"        return ::zorva::soap::RequestEnvelope(info, operacao, {{{', '.join(args)}}}).bytes();")
            out.append("    }")
    out.append("    throw ::zorva::soap::SoapError(QStringLiteral(\"%1 is no operation of %2\").arg(operacao, porta));")
    out.append("}")
    out.append("")
    out.append("} // namespace zorva::frete::amostras")
    return "\n".join(out) + "\n"


def write_if_changed(path, text):
    try:
        with open(path, encoding="utf-8") as f:
            if f.read() == text:
                return
    except FileNotFoundError:
        pass
    with open(path, "w", encoding="utf-8", newline="\n") as f:
        f.write(text)


def main(argv):
    if len(argv) != 3:
        print(__doc__.strip().split("\n\n")[1], file=sys.stderr)
        return 2
    try:
        cat = Catalogue(argv[1])
        out = argv[2]
        os.makedirs(out, exist_ok=True)
        write_if_changed(os.path.join(out, "Contratos.h"), contracts_header(cat))
        size = (len(cat.records) + CHUNKS - 1) // CHUNKS
        for i in range(CHUNKS):
            write_if_changed(os.path.join(out, f"Campos{i}.cpp"), fields_source(cat.records[i * size:(i + 1) * size]))
        write_if_changed(os.path.join(out, "Portas.h"), ports_header(cat))
        for port in cat.ports:
            write_if_changed(os.path.join(out, f"{port['module']}.cpp"), registration_source(cat, port))
        write_if_changed(os.path.join(out, "AmostrasFrete.h"), samples_header(cat))
        write_if_changed(os.path.join(out, "AmostrasFrete.cpp"), samples_source(cat))
    except GenerateError as e:
        print(f"generate_contracts: {e}", file=sys.stderr)
        return 1
    return 0


if __name__ == "__main__":
    sys.exit(main(sys.argv))
