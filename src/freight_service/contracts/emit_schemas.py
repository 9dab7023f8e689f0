#!/usr/bin/env python3
"""Writes the freight service's contracts as XML Schema and WSDL, from the committed catalogue.

    emit_schemas.py <catalogue folder> <output folder> <data-contract base> <service namespace>
                    <serialization arrays namespace> <message namespace>

Writes one schema per namespace (tipos<N>.xsd, the arrays' and the message's included), one schema
of each port's operation elements (servico_<port>.xsd), a schema of the SOAP 1.1 envelope
(envelope.xsd), one WSDL per port (<port>.wsdl, document/literal, SOAP 1.1) and, per port, a
schema that takes in everything a request of that port may hold (requisicao_<port>.xsd), against
which a whole request envelope validates.
"""

import os
import sys
from xml.sax.saxutils import quoteattr

sys.dont_write_bytecode = True  # the generator sits in the source tree, which stays clean
from generate_contracts import Catalogue  # noqa: E402

XS = "http://www.w3.org/2001/XMLSchema"
SOAP_ENV = "http://schemas.xmlsoap.org/soap/envelope/"
PRIMITIVES = {"string": "xs:string", "int": "xs:int", "long": "xs:long", "double": "xs:double",
              "boolean": "xs:boolean", "decimal": "xs:decimal", "dateTime": "xs:dateTime",
              "anyType": "xs:anyType"}


class Emitter:
    def __init__(self, catalogue, base, service, arrays, message):
        cat = Catalogue(catalogue)
        self.records, self.enums, self.arrays, self.ports = cat.records, cat.enums, cat.arrays, cat.ports
        self.base, self.service, self.arrays_ns, self.message = base, service, arrays, message
        names = sorted({r["ns"] for r in self.records} | {e["ns"] for e in self.enums} | {a["ns"] for a in self.arrays})
        self.keys = names  # dotted names and "@arrays", "@message"
        self.index = {k: i for i, k in enumerate(names)}

    def uri(self, key):
        if key == "@arrays":
            return self.arrays_ns
        if key == "@message":
            return self.message
        if key == "@service":
            return self.service
        return self.base + key

    def prefix(self, key):
        return f"t{self.index[key]}"

    def file(self, key):
        return f"tipos{self.index[key]}.xsd"

    def type_ref(self, t):
        if t["kind"] in PRIMITIVES:
            return PRIMITIVES[t["kind"]]
        return f"{self.prefix(t['ns'])}:{t['name']}"

    def used_namespaces(self, types):
        used = set()
        for t in types:
            while t:
                if "ns" in t:
                    used.add(t["ns"])
                t = t.get("item")
        return used

    def schema_head(self, target, imports, own=None):
        lines = ['<?xml version="1.0" encoding="utf-8"?>',
                 f'<xs:schema xmlns:xs="{XS}" targetNamespace={quoteattr(target)} elementFormDefault="qualified"']
        for key in sorted(imports | ({own} if own else set())):
            lines[-1] += f" xmlns:{self.prefix(key)}={quoteattr(self.uri(key))}"
        lines[-1] += ">"
        for key in sorted(imports - ({own} if own else set())):
            lines.append(f"  <xs:import namespace={quoteattr(self.uri(key))} schemaLocation=\"{self.file(key)}\"/>")
        return lines

    def element(self, name, t, occurs):
        attrs = f'name="{name}" type="{self.type_ref(t)}"'
        if occurs & 1:
            attrs += ' minOccurs="0"'
        if occurs & 4:
            attrs += ' nillable="true"'
        return f"      <xs:element {attrs}/>"

    def namespace_schema(self, key):
        records = [r for r in self.records if r["ns"] == key]
        enums = [e for e in self.enums if e["ns"] == key]
        arrays = [a for a in self.arrays if a["ns"] == key]
        types = [f["type"] for r in records for f in r["fields"]] + [a["item"] for a in arrays]
        imports = self.used_namespaces(types) - {key}
        out = self.schema_head(self.uri(key), imports, own=key)
        for r in records:
            out.append(f'  <xs:complexType name="{r["name"]}">')
            out.append("    <xs:sequence>")
            for f in r["fields"]:
                out.append(self.element(f["name"], f["type"], f["occurs"]))
            out.append("    </xs:sequence>")
            out.append("  </xs:complexType>")
            out.append(f'  <xs:element name="{r["name"]}" type="{self.prefix(key)}:{r["name"]}" nillable="true"/>')
        for e in enums:
            out.append(f'  <xs:simpleType name="{e["name"]}">')
            out.append('    <xs:restriction base="xs:string">')
            for v in e["values"]:
                out.append(f"      <xs:enumeration value={quoteattr(v)}/>")
            out.append("    </xs:restriction>")
            out.append("  </xs:simpleType>")
            out.append(f'  <xs:element name="{e["name"]}" type="{self.prefix(key)}:{e["name"]}" nillable="true"/>')
        for a in arrays:
            if a["name"] == "StreamBody":
                out.append('  <xs:simpleType name="StreamBody"><xs:restriction base="xs:base64Binary"/></xs:simpleType>')
                out.append(f'  <xs:element name="StreamBody" type="{self.prefix(key)}:StreamBody"/>')
                continue
            item = a["item"]["name"] if "name" in a["item"] else a["item"]["kind"]
            out.append(f'  <xs:complexType name="{a["name"]}">')
            out.append("    <xs:sequence>")
            out.append(f'      <xs:element name="{item}" type="{self.type_ref(a["item"])}" minOccurs="0" maxOccurs="unbounded" nillable="true"/>')
            out.append("    </xs:sequence>")
            out.append("  </xs:complexType>")
            out.append(f'  <xs:element name="{a["name"]}" type="{self.prefix(key)}:{a["name"]}" nillable="true"/>')
        out.append("</xs:schema>")
        return "\n".join(out) + "\n"

    def service_schema(self, port):
        types = [p["type"] for op in port["operations"] for p in op["params"]]
        types += [{"kind": "record", "ns": "ZOD.WebService", "name": op["result"]} for op in port["operations"]]
        imports = self.used_namespaces(types)
        out = self.schema_head(self.service, imports)
        for op in port["operations"]:
            out.append(f'  <xs:element name="{op["name"]}">')
            out.append("    <xs:complexType>")
            out.append("      <xs:sequence>")
            for p in op["params"]:
                occurs = 1 | (4 if p["flags"] == 4 else 0)
                out.append("  " + self.element(p["name"], self.param_type(p), occurs))
            out.append("      </xs:sequence>")
            out.append("    </xs:complexType>")
            out.append("  </xs:element>")
            out.append(f'  <xs:element name="{op["name"]}Response">')
            out.append("    <xs:complexType>")
            out.append("      <xs:sequence>")
            out.append("  " + self.element(op["name"] + "Result", {"kind": "record", "ns": "ZOD.WebService", "name": op["result"]}, 5))
            out.append("      </xs:sequence>")
            out.append("    </xs:complexType>")
            out.append("  </xs:element>")
        out.append("</xs:schema>")
        return "\n".join(out) + "\n"

    def param_type(self, p):
        return p["type"]

    def envelope_schema(self):
        return "\n".join([
            '<?xml version="1.0" encoding="utf-8"?>',
            f'<xs:schema xmlns:xs="{XS}" xmlns:env="{SOAP_ENV}" targetNamespace="{SOAP_ENV}" elementFormDefault="qualified">',
            '  <xs:element name="Envelope">',
            "    <xs:complexType>",
            "      <xs:sequence>",
            '        <xs:element name="Header" minOccurs="0"><xs:complexType><xs:sequence>'
            '<xs:any namespace="##other" processContents="lax" minOccurs="0" maxOccurs="unbounded"/>'
            "</xs:sequence></xs:complexType></xs:element>",
            '        <xs:element name="Body"><xs:complexType><xs:sequence>'
            '<xs:any namespace="##other" processContents="strict" minOccurs="0" maxOccurs="unbounded"/>'
            "</xs:sequence></xs:complexType></xs:element>",
            "      </xs:sequence>",
            "    </xs:complexType>",
            "  </xs:element>",
            "</xs:schema>", ""])

    def request_schema(self, port):
        return "\n".join([
            '<?xml version="1.0" encoding="utf-8"?>',
            f'<xs:schema xmlns:xs="{XS}">',
            f'  <xs:import namespace="{SOAP_ENV}" schemaLocation="envelope.xsd"/>',
            f'  <xs:import namespace={quoteattr(self.service)} schemaLocation="servico_{port["name"]}.xsd"/>',
            "</xs:schema>", ""])

    def wsdl(self, port):
        name = port["name"]
        out = ['<?xml version="1.0" encoding="utf-8"?>',
               '<wsdl:definitions xmlns:wsdl="http://schemas.xmlsoap.org/wsdl/"'
               ' xmlns:soap="http://schemas.xmlsoap.org/wsdl/soap/"'
               f' xmlns:xs="{XS}" xmlns:tns={quoteattr(self.service)} targetNamespace={quoteattr(self.service)} name="{name}">',
               "  <wsdl:types>",
               f'    <xs:schema targetNamespace={quoteattr(self.service + "imports")}>',
               f'      <xs:import namespace={quoteattr(self.service)} schemaLocation="servico_{name}.xsd"/>',
               "    </xs:schema>",
               "  </wsdl:types>"]
        for op in port["operations"]:
            n = op["name"]
            out.append(f'  <wsdl:message name="{name}_{n}_InputMessage"><wsdl:part name="parameters" element="tns:{n}"/></wsdl:message>')
            out.append(f'  <wsdl:message name="{name}_{n}_OutputMessage"><wsdl:part name="parameters" element="tns:{n}Response"/></wsdl:message>')
        out.append(f'  <wsdl:portType name="{name}">')
        for op in port["operations"]:
            n = op["name"]
            out.append(f'    <wsdl:operation name="{n}"><wsdl:input message="tns:{name}_{n}_InputMessage"/>'
                       f'<wsdl:output message="tns:{name}_{n}_OutputMessage"/></wsdl:operation>')
        out.append("  </wsdl:portType>")
        out.append(f'  <wsdl:binding name="BasicHttpBinding_{name}" type="tns:{name}">')
        out.append('    <soap:binding transport="http://schemas.xmlsoap.org/soap/http" style="document"/>')
        for op in port["operations"]:
            n = op["name"]
            out.append(f'    <wsdl:operation name="{n}"><soap:operation soapAction={quoteattr(self.service + name + "/" + n)} style="document"/>'
                       '<wsdl:input><soap:body use="literal"/></wsdl:input><wsdl:output><soap:body use="literal"/></wsdl:output></wsdl:operation>')
        out.append("  </wsdl:binding>")
        out.append(f'  <wsdl:service name="{name}Servico"><wsdl:port name="BasicHttpBinding_{name}" binding="tns:BasicHttpBinding_{name}">'
                   '<soap:address location="http://127.0.0.1/"/></wsdl:port></wsdl:service>')
        out.append("</wsdl:definitions>")
        return "\n".join(out) + "\n"


def write(folder, name, text):
    with open(os.path.join(folder, name), "w", encoding="utf-8", newline="\n") as f:
        f.write(text)


def main(argv):
    if len(argv) != 7:
        print(__doc__.strip().split("\n\n")[1], file=sys.stderr)
        return 2
    e = Emitter(argv[1], *argv[3:7])
    out = argv[2]
    os.makedirs(out, exist_ok=True)
    for key in e.keys:
        write(out, e.file(key), e.namespace_schema(key))
    write(out, "envelope.xsd", e.envelope_schema())
    for port in e.ports:
        write(out, f"servico_{port['name']}.xsd", e.service_schema(port))
        write(out, f"requisicao_{port['name']}.xsd", e.request_schema(port))
        write(out, f"{port['name']}.wsdl", e.wsdl(port))
    return 0


if __name__ == "__main__":
    sys.exit(main(sys.argv))
