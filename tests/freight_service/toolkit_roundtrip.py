#!/usr/bin/env python3
"""Reads a port's WSDL with an independent SOAP toolkit (zeep) and, for each request file given,
reads the operation element with the toolkit's own types and writes it back: the XML written back
must be equivalent to the request (same elements, namespaces, values and nils, in the same order;
prefixes and declarations may differ, and a date-time or decimal may be written in another lexical
form of the same value). The toolkit writes a nil element of a recursive record type (a party's
bank data holding the account holder, who holds bank data) back as an empty element; that one
difference of the toolkit's own is let through and counted.

    toolkit_roundtrip.py <port.wsdl> <port> <request.xml>...

Exits 77 when the toolkit is not installed.
"""

import sys
from datetime import datetime
from decimal import Decimal, InvalidOperation

try:
    import zeep
    from lxml import etree
except ImportError:
    print("python3-zeep is not installed")
    sys.exit(77)

XSI = "http://www.w3.org/2001/XMLSchema-instance"
ENV = "http://schemas.xmlsoap.org/soap/envelope/"


def shape(element):
    """What the service reads of an element: its qualified name, text, nil and children."""
    nil = element.get(f"{{{XSI}}}nil") in ("true", "1")
    text = (element.text or "").strip() if len(element) == 0 else ""
    return (element.tag, text, nil, [shape(child) for child in element])


def same_value(a, b):
    if a == b:
        return True
    try:
        return datetime.fromisoformat(a.replace("Z", "+00:00")) == datetime.fromisoformat(b.replace("Z", "+00:00"))
    except ValueError:
        pass
    try:
        return Decimal(a) == Decimal(b)
    except InvalidOperation:
        return False


tolerated = 0


def first_difference(a, b, path=""):
    global tolerated
    if a[0] != b[0]:
        return f"{path}: {a[0]} written back as {b[0]}"
    here = f"{path}/{etree.QName(a[0]).localname}"
    if a[2] and not b[2] and not b[1] and not b[3]:
        tolerated += 1
        return None
    if not same_value(a[1], b[1]) or a[2] != b[2]:
        return f"{here}: text {a[1]!r} nil {a[2]} written back as text {b[1]!r} nil {b[2]}"
    if len(a[3]) != len(b[3]):
        return f"{here}: {len(a[3])} children written back as {len(b[3])}"
    for x, y in zip(a[3], b[3]):
        d = first_difference(x, y, here)
        if d:
            return d
    return None


def main(argv):
    wsdl, port, files = argv[1], argv[2], argv[3:]
    client = zeep.Client(wsdl)
    binding = next(iter(client.wsdl.bindings.values()))
    failures = []
    for path in files:
        request = etree.parse(path).getroot()
        body = request.find(f"{{{ENV}}}Body")
        operation = body[0]
        name = etree.QName(operation).localname
        element = client.get_element(f"{{{etree.QName(operation).namespace}}}{name}")
        value = element.parse(operation, client.wsdl.types)
        if value is None:  # an operation without parameters reads as nothing
            value = element()
        holder = etree.Element("holder")
        element.render(holder, value)
        difference = first_difference(shape(operation), shape(holder[0]))
        if difference:
            failures.append(f"{name}: {difference}")
        if name not in binding._operations:
            failures.append(f"{name}: not an operation of the WSDL's binding")
    for f in failures[:20]:
        print(f)
    print(f"{port}: {len(files) - len(failures)} of {len(files)} requests read and written back unchanged"
          f" ({tolerated} nil records written back empty by the toolkit)")
    return 1 if failures else 0


if __name__ == "__main__":
    sys.exit(main(sys.argv))
