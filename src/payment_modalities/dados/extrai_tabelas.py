#!/usr/bin/env python3
"""Writes the payment-modality editor's bank tables from the bank-page notes.

The notes are a markdown document that describes, per paying bank, the modality lists of the
editor (item, caption, code) and the screen configuration of each modality (sub-page, caption,
favoured-party panels, tax panels, period label and further effects). This script copies those
tables into the committed files beside it, which the editor reads at run time:

    listas_modalidade.tsv    control, item, caption, code
    configuracao_tela.tsv    page, moment, codes, sub-page, caption, fav, doc, panels, label, more

Captions are kept byte for byte: a tab inside a caption is written as the two characters \\t.

    extrai_tabelas.py NOTES.md            rewrite the files
    extrai_tabelas.py NOTES.md --verifica compare instead; exit 1 when a file would change, or
                                          when a table's rows or banks are not all there
"""
import pathlib
import re
import sys

AQUI = pathlib.Path(__file__).resolve().parent

# The paragraph before each configuration table names its page; "moment" tells the tables
# applied at every configuration from those applied once when the editor is shown.
PAGINAS = [
    ("Banco do Brasil (1)", "1", "tela"),
    ("Santander (33)", "33", "tela"),
    ("Bradesco CNAB 240", "237-CNAB240", "tela"),
    ("Bradesco Pagfor (237, other layout)", "237-PAGFOR", "tela"),
    ("Bradesco Pagfor at show", "237-PAGFOR", "exibicao"),
    ("HSBC (399)", "399", "exibicao"),
    ("Itaú (341)", "341", "tela"),
    ("Banco Real (356)", "356", "tela"),
    ("Unibanco (409)", "409", "tela"),
    ("Citibank (745)", "745", "tela"),
    ("Banrisul (41)", "41", "tela"),
    ("Safra (422)", "422", "tela"),
    ("Sofisa (637)", "637", "tela"),
    ("Sicoob (756)", "756", "tela"),
]

# The list controls and how many items each list has.
LISTAS = {
    "DBComboBox1": 8, "DBComboBox2": 9, "dbFormaLancamento": 16, "dbFormaLancamentoReal": 19,
    "dbFormaLancamentoUnb": 9, "dbFormaLancamentoCtb": 5, "dbFormaLancamentoItau": 23,
    "dbFormaLancamentoSantander": 18, "DBCBFormaLancamentoBradesco": 33,
}

PAINEIS = ["Data", "Parcela", "Receita", "Outras", "IE", "Dívida", "Honorário", "Código", "TipoServ", "NumRef", "FGTS"]


def secao(texto, titulo):
    """The lines of the chapter whose heading ends with the title, up to the next chapter."""
    linhas = texto.splitlines()
    inicio = next(n for n, l in enumerate(linhas) if l.startswith("# ") and l.endswith(titulo))
    fim = next((n for n in range(inicio + 1, len(linhas)) if linhas[n].startswith("# ")), len(linhas))
    return linhas[inicio:fim]


def sem_referencias(texto):
    """The effects without the cross-references to other chapters of the notes ("(... 9.121)")."""
    return re.sub(r"\s*\([^()]*\b[0-9]+\.[0-9]{3}\)", "", texto)


def tabelas(linhas):
    """(paragraph before the table, header cells, rows of cells) for each table."""
    i = 0
    while i < len(linhas):
        if linhas[i].startswith("|") and i + 1 < len(linhas) and re.match(r"^\|[-| ]+\|$", linhas[i + 1]):
            antes = next((l for l in reversed(linhas[:i]) if l.strip()), "")
            cabecalho = celulas(linhas[i])
            i += 2
            corpo = []
            while i < len(linhas) and linhas[i].startswith("|"):
                corpo.append(celulas(linhas[i]))
                i += 1
            yield antes, cabecalho, corpo
        else:
            i += 1


def celulas(linha):
    return [c.strip() for c in linha.strip().strip("|").split("|")]


def codigos(texto):
    texto = re.sub(r"\(.*?\)", "", texto).strip()
    intervalo = re.fullmatch(r"(\d+) to (\d+)", texto)
    if intervalo:
        a, b = int(intervalo.group(1)), int(intervalo.group(2))
        return ",".join("%02d" % n for n in range(a, b + 1))
    return ",".join(c.strip() for c in texto.split(","))


def primeiro_nome(texto):
    achado = re.search(r"`(\w+)`", texto)
    return achado.group(1) if achado else ""


def legenda_subpagina(texto):
    if re.search(r"\(C\)", texto):
        return "C"
    achado = re.search(r'\("(.*)"\)', texto)
    return achado.group(1) if achado else ""


def sim_nao(texto):
    return {"yes": "S", "no": "N"}.get(texto, "")


def paineis(texto):
    achados = [p for p in PAINEIS if re.search(r"(?<!\w)" + p + r"(?!\w)", texto)]
    achados += re.findall(r"`(pnl\w+)`", re.sub(r"\([^)]*hidden\)", "", texto))
    return ",".join(achados)


def rotulo(texto):
    return texto[1:-1] if texto.startswith('"') and texto.endswith('"') else texto


def configuracao(texto):
    linhas = secao(texto, "Per-bank screen configuration")
    saida = []
    vistas = set()
    for antes, cabecalho, corpo in tabelas(linhas):
        pagina = next(((chave, momento) for prefixo, chave, momento in PAGINAS if antes.startswith(prefixo)), None)
        if pagina is None:
            continue
        vistas.add(pagina)
        colunas = {nome.split(" ")[0]: n for n, nome in enumerate(cabecalho)}
        por_codigo = {}
        for linha in corpo:
            def celula(nome):
                return linha[colunas[nome]] if nome in colunas else ""
            mostra = celula("shows")
            base = re.fullmatch(r"as (\w+)", mostra)
            if base:
                mostra = por_codigo[base.group(1)]
            registro = [pagina[0], pagina[1], codigos(celula("modality")), primeiro_nome(mostra),
                        legenda_subpagina(mostra), sim_nao(celula("Fav")), sim_nao(celula("Doc")),
                        paineis(celula("tax") or celula("panels")), rotulo(celula("period")),
                        sem_referencias(celula("more"))]
            for codigo in registro[2].split(","):
                por_codigo[codigo] = mostra
            saida.append(registro)
    faltando = {(c, m) for _, c, m in PAGINAS} - vistas
    if faltando:
        raise SystemExit("tabelas de tela faltando: %s" % sorted(faltando))
    return saida


def legenda_item(texto):
    composta = re.fullmatch(r'"(.*)" followed by the (?:word|letter) (.*) in double quotes', texto)
    if composta:
        return composta.group(1) + '"' + composta.group(2) + '"'
    if texto.startswith('" "'):
        return " "
    return texto[1:-1]


FINAIS = {"tab": "\t", "space, tab": " \t", "nothing": ""}


def listas(texto):
    linhas = secao(texto, "Per-bank modality selection")
    saida = []
    vistas = {}
    for antes, cabecalho, corpo in tabelas(linhas):
        achado = re.match(r"^\*\d+\. .*?\(`(\w+)`", antes)
        if not achado or achado.group(1) not in LISTAS:
            continue
        controle = achado.group(1)
        colunas = {nome: n for n, nome in enumerate(cabecalho)}
        for linha in corpo:
            legenda = legenda_item(linha[colunas["caption"]])
            if "end" in colunas:
                legenda += FINAIS[linha[colunas["end"]]]
            codigo = linha[colunas["code"]].strip('"')
            saida.append([controle, linha[colunas["item"]], legenda.replace("\t", "\\t"),
                          "" if codigo == "none" else codigo])
        vistas[controle] = len(corpo)
    if vistas != LISTAS:
        raise SystemExit("listas diferentes do esperado: %s" % vistas)
    return saida


def tsv(cabecalho, registros):
    return "\n".join("\t".join(r) for r in [cabecalho] + registros) + "\n"


def main():
    if len(sys.argv) < 2:
        raise SystemExit(__doc__)
    texto = pathlib.Path(sys.argv[1]).read_text(encoding="utf-8")
    arquivos = {
        "listas_modalidade.tsv": tsv(["controle", "item", "legenda", "codigo"], listas(texto)),
        "configuracao_tela.tsv": tsv(["pagina", "momento", "codigos", "subpagina", "legenda", "fav", "doc", "paineis",
                                      "rotulo", "mais"], configuracao(texto)),
    }
    verifica = "--verifica" in sys.argv[2:]
    diferentes = []
    for nome, conteudo in arquivos.items():
        caminho = AQUI / nome
        if verifica:
            if not caminho.exists() or caminho.read_text(encoding="utf-8") != conteudo:
                diferentes.append(nome)
        else:
            caminho.write_text(conteudo, encoding="utf-8")
    if diferentes:
        raise SystemExit("diferem: %s" % ", ".join(diferentes))


if __name__ == "__main__":
    main()
