/*
 * Draws the PDF prints of the fake documents: the DACTE from the processed XML, the correction
 * letter from the event's TX2 and the CT-e's XML, and an outline of the NF-e or MDF-e from its
 * TX2. Each of the three first turns its source into lookups by path or tag, which give an empty
 * text for what is absent, so a gap in the data leaves a blank on the page. It then hands a
 * drawing function to paginaPdf, which sets up the A4 page, runs the function on a Pagina measured
 * in millimetres and returns the bytes. Nothing is kept between calls.
 */
#include "FakeManagerImpressos.h"

#include "FakeManager.h"

#include "platform/report/Barcode.h"

#include <QBuffer>
#include <QFont>
#include <QHash>
#include <QLocale>
#include <QPainter>
#include <QPdfWriter>
#include <QXmlStreamReader>

namespace zorva::fakes {

namespace {

// The first text of each element, by its path from the root ("cteProc/CTe/infCte/emit/CNPJ").
QHash<QString, QString> lerElementos(const QString& xml)
{
    // The open elements form the path, pushed at each start and popped at each end. On malformed
    // XML the reader reports its end, and what was read until then is returned.
    QHash<QString, QString> valores;
    QStringList caminho;
    QXmlStreamReader leitor(xml);
    while (!leitor.atEnd()) {
        leitor.readNext();
        if (leitor.isStartElement())
            caminho << leitor.name().toString();
        else if (leitor.isEndElement())
            caminho.removeLast();
        else if (leitor.isCharacters() && !leitor.isWhitespace()) {
            const QString chave = caminho.join(u'/');
            // A repeated element keeps its first text: with two Comp blocks, the path
            // .../vPrest/Comp/vComp gives the value of the first.
            if (!valores.contains(chave))
                valores.insert(chave, leitor.text().toString());
        }
    }
    return valores;
}

// The length alone picks the form: 14 characters become a CNPJ (11222333000144 gives
// 11.222.333/0001-44), 11 become a CPF (11122233344 gives 111.222.333-44), and other lengths,
// empty included, come back unchanged.
QString documentoFormatado(const QString& numero)
{
    if (numero.size() == 14)
        return numero.left(2) + u'.' + numero.mid(2, 3) + u'.' + numero.mid(5, 3) + u'/' + numero.mid(8, 4) + u'-'
               + numero.mid(12);
    if (numero.size() == 11)
        return numero.left(3) + u'.' + numero.mid(3, 3) + u'.' + numero.mid(6, 3) + u'-' + numero.mid(9);
    return numero;
}

// Reads the number with a decimal point and writes it the Brazilian way, so "1234.5" gives
// "1.234,50". A text that is not a number, such as an empty one, is returned as it came.
QString valorFormatado(const QString& valor)
{
    bool ok = false;
    const double v = valor.toDouble(&ok);
    return ok ? QLocale(QLocale::Portuguese, QLocale::Brazil).toString(v, 'f', 2) : valor;
}

// A key of 44 digits gives eleven groups of four; with another length the last group is just
// shorter.
QString chaveEmGrupos(const QString& chave)
{
    QStringList grupos;
    for (qsizetype i = 0; i < chave.size(); i += 4)
        grupos << chave.mid(i, 4);
    return grupos.join(u' ');
}

// Draws in millimetres on the page.
class Pagina {
public:
    // The scale is read once, so the writer's resolution must be set before: 300 dots per inch
    // make 300 / 25.4, about 11.8 dots per millimetre. Painting on the writer begins here and ends
    // when this object is destroyed.
    explicit Pagina(QPdfWriter& writer)
        : painter_(&writer), escala_(writer.resolution() / 25.4)
    {
    }
    // A framed box with its caption on top and its lines below.
    void quadro(double x, double y, double w, double h, const QString& titulo, const QStringList& linhas)
    {
        // The height is not checked against the lines. They start 8 mm down and step 4.2 mm, so a
        // box 14 mm high holds two (8 and 12.2) and one 18 mm high holds three.
        moldura(x, y, w, h);
        texto(x + 1.5, y + 3.5, titulo, 6.5, true);
        double linha = y + 8;
        for (const QString& l : linhas) {
            texto(x + 1.5, linha, l, 8.5, false, w - 3);
            linha += 4.2;
        }
    }
    // A text longer than the width (when given) is cut with an ellipsis, inside its box.
    void texto(double x, double y, const QString& t, double pontos, bool negrito, double largura = 0)
    {
        // Here y is the baseline of the text, not its top. The size is in points, so it does not
        // depend on the scale.
        QFont fonte(QStringLiteral("DejaVu Sans"));
        fonte.setPointSizeF(pontos);
        fonte.setBold(negrito);
        painter_.setFont(fonte);
        // elidedText measures in the device's dots, hence the scale on the width; the metrics come
        // from the painter so that they match the page's resolution and not the screen's. A width
        // of 0 means no cut.
        const QString cabe = largura > 0 ? painter_.fontMetrics().elidedText(t, Qt::ElideRight, int(largura * escala_)) : t;
        painter_.drawText(QPointF(x * escala_, y * escala_), cabe);
    }
    // Text wrapped at the width; the height it took, in millimetres.
    double paragrafo(double x, double y, double w, const QString& t, double pontos)
    {
        QFont fonte(QStringLiteral("DejaVu Sans"));
        fonte.setPointSizeF(pontos);
        painter_.setFont(fonte);
        QRectF usado;
        // Here y is the top of the text, unlike in texto. The 250 mm are just room to wrap into;
        // the height returned comes from the rectangle the text really used.
        painter_.drawText(QRectF(x * escala_, y * escala_, w * escala_, 250 * escala_), Qt::TextWordWrap, t, &usado);
        return usado.height() / escala_;
    }
    // The painter keeps its default empty brush, so a frame drawn after its text does not cover
    // it.
    void moldura(double x, double y, double w, double h)
    {
        painter_.setPen(QPen(Qt::black, 0.2 * escala_));
        painter_.drawRect(QRectF(x * escala_, y * escala_, w * escala_, h * escala_));
    }
    // The bars are taken as fractions of the box: in one 160 mm wide placed at 25, a bar at 0.5
    // starts at 25 + 0.5 * 160 = 105 mm.
    void codigoDeBarras(double x, double y, double w, double h, const QString& dados)
    {
        for (const QRectF& barra : report::encodeBarcode(report::Symbology::Code128, dados))
            painter_.fillRect(QRectF((x + barra.x() * w) * escala_, (y + barra.y() * h) * escala_,
                                     barra.width() * w * escala_, barra.height() * h * escala_),
                              Qt::black);
    }

private:
    QPainter painter_;
    // Dots per millimetre.
    double escala_;
};

// An A4 portrait page written to bytes, drawn by the function given.
template <typename Desenho>
QByteArray paginaPdf(const QString& titulo, Desenho desenhar)
{
    // The buffer writes straight into this array, and both are declared before the writer because
    // it uses them until it is destroyed.
    QByteArray pdf;
    QBuffer saida(&pdf);
    saida.open(QIODevice::WriteOnly);
    QPdfWriter writer(&saida);
    writer.setPageSize(QPageSize(QPageSize::A4));
    writer.setPageOrientation(QPageLayout::Portrait);
    // With no margins the coordinates count from the edge of the sheet, which is 210 mm wide; the
    // boxes run from 10 to 200.
    writer.setPageMargins(QMarginsF(0, 0, 0, 0));
    writer.setResolution(300);
    writer.setTitle(titulo);
    {
        // The inner scope ends the painting before the return: the PDF is complete in the array
        // once the painter has finished.
        Pagina pagina(writer);
        desenhar(pagina);
    }
    return pdf;
}

// The key's box: its bar code and its digits.
void quadroDaChave(Pagina& pagina, double y, const QString& chave)
{
    // The box is 36 mm high, so at y = 40 it ends at 76, where the callers put their next box. The
    // code, 160 mm wide from 25, leaves 15 mm of quiet space on each side.
    pagina.quadro(10, y, 190, 36, QStringLiteral("CHAVE DE ACESSO"), {});
    pagina.codigoDeBarras(25, y + 9, 160, 16, chave);
    pagina.texto(45, y + 32, chaveEmGrupos(chave), 10, false);
}

} // namespace

// Expects cteProc as the root, as cteProcDoTx2 writes it; under another root the lookups find
// nothing and the captions are drawn without data.
QByteArray dacteDoXml(const QString& cteProc)
{
    const QHash<QString, QString> e = lerElementos(cteProc);
    auto v = [&e](const QString& caminho) { return e.value(QStringLiteral("cteProc/CTe/infCte/") + caminho); };
    auto p = [&e](const char* caminho) { return e.value(QStringLiteral("cteProc/protCTe/infProt/") + QLatin1String(caminho)); };
    // Name and tax number of a party, given its group's path. The CNPJ is preferred; without one
    // the line is labelled CPF, even when that is empty too.
    auto parte = [&v](const QString& grupo) {
        const QString cnpj = v(grupo + QStringLiteral("/CNPJ"));
        const QString documento = cnpj.isEmpty() ? v(grupo + QStringLiteral("/CPF")) : cnpj;
        return QStringList{v(grupo + QStringLiteral("/xNome")),
                           (cnpj.isEmpty() ? QStringLiteral("CPF: ") : QStringLiteral("CNPJ: ")) + documentoFormatado(documento)};
    };
    const QString chave = p("chCTe");

    // The payer: one of the parties (toma3) or another party of its own (toma4).
    QStringList tomador;
    // A toma4 group with a name wins over the code. Otherwise 0 is the sender, 1 the dispatcher, 2
    // the receiver and 3 the recipient; any other code, or none, leaves the box with its caption
    // alone.
    const QString toma3 = v("ide/toma3/toma");
    if (!v("ide/toma4/xNome").isEmpty())
        tomador = parte("ide/toma4");
    else if (toma3 == QLatin1String("0"))
        tomador = parte("rem");
    else if (toma3 == QLatin1String("1"))
        tomador = parte("exped");
    else if (toma3 == QLatin1String("2"))
        tomador = parte("receb");
    else if (toma3 == QLatin1String("3"))
        tomador = parte("dest");

    // The function runs inside this call, so its references to the local lookups stay valid. The
    // rows share their edges (40, 76, 90, 104, 122, 140, 158), so a change to one height has to
    // move every row below it.
    return paginaPdf(QStringLiteral("DACTE ") + chave, [&](Pagina& pagina) {
        pagina.quadro(10, 10, 110, 30, QStringLiteral("EMITENTE"),
                      {v("emit/xNome"), QStringLiteral("CNPJ: ") + documentoFormatado(v("emit/CNPJ")),
                       QStringLiteral("IE: ") + v("emit/IE"),
                       v("emit/enderEmit/xMun") + QStringLiteral(" - ") + v("emit/enderEmit/UF")});
        pagina.quadro(120, 10, 80, 30, QStringLiteral("DACTE"),
                      {QStringLiteral("Documento Auxiliar do Conhecimento"), QStringLiteral("de Transporte Eletrônico"),
                       QStringLiteral("Modelo ") + v("ide/mod") + QStringLiteral("  Série ") + v("ide/serie")
                           + QStringLiteral("  Número ") + v("ide/nCT"),
                       QStringLiteral("Emissão: ") + v("ide/dhEmi")});
        quadroDaChave(pagina, 40, chave);
        pagina.quadro(10, 76, 190, 14, QStringLiteral("PROTOCOLO DE AUTORIZAÇÃO DE USO"),
                      {p("nProt") + QStringLiteral(" - ") + p("dhRecbto")});
        pagina.quadro(10, 90, 95, 14, QStringLiteral("INÍCIO DA PRESTAÇÃO"),
                      {v("ide/xMunIni") + QStringLiteral(" - ") + v("ide/UFIni")});
        pagina.quadro(105, 90, 95, 14, QStringLiteral("TÉRMINO DA PRESTAÇÃO"),
                      {v("ide/xMunFim") + QStringLiteral(" - ") + v("ide/UFFim")});
        pagina.quadro(10, 104, 95, 18, QStringLiteral("REMETENTE"), parte("rem"));
        pagina.quadro(105, 104, 95, 18, QStringLiteral("DESTINATÁRIO"), parte("dest"));
        pagina.quadro(10, 122, 190, 18, QStringLiteral("TOMADOR DO SERVIÇO"), tomador);
        pagina.quadro(10, 140, 95, 18, QStringLiteral("VALORES DA PRESTAÇÃO DO SERVIÇO"),
                      {QStringLiteral("Valor total do serviço: ") + valorFormatado(v("vPrest/vTPrest")),
                       QStringLiteral("Valor a receber: ") + valorFormatado(v("vPrest/vRec"))});
        pagina.quadro(105, 140, 95, 18, QStringLiteral("IMPOSTOS"),
                      {QStringLiteral("Base de cálculo do ICMS: ") + valorFormatado(v("imp/ICMS/ICMS00/vBC")),
                       QStringLiteral("Alíquota: ") + valorFormatado(v("imp/ICMS/ICMS00/pICMS"))
                           + QStringLiteral("  Valor do ICMS: ") + valorFormatado(v("imp/ICMS/ICMS00/vICMS"))});
        // A single line: a long remark is cut with an ellipsis at the width of the box.
        pagina.quadro(10, 158, 190, 14, QStringLiteral("OBSERVAÇÕES"), {v("compl/xObs")});
    });
}

// The issuer, number and series come from the CT-e's XML, the rest from the event; with an empty
// XML those three are left blank.
QByteArray cartaCorrecaoPdf(const FakeManagerEvent& evento, const QString& cteProc)
{
    const QHash<QString, QString> e = lerElementos(cteProc);
    auto v = [&e](const QString& caminho) { return e.value(QStringLiteral("cteProc/CTe/infCte/") + caminho); };
    // The lines must be joined by CR LF, since the lookups below test the start of each one.
    const QStringList linhas = evento.tx2.split(QStringLiteral("\r\n"));
    // Value of the first line with this tag, without regard to case, or an empty text.
    auto tag = [&linhas](const QString& nome) {
        for (const QString& l : linhas)
            if (l.startsWith(nome + u'=', Qt::CaseInsensitive))
                return l.mid(nome.size() + 1);
        return QString();
    };
    // Each correction as it was sent: group, field, item and the new value.
    QStringList correcoes;
    QString grupo;
    QString campo;
    QString valor;
    for (const QString& l : linhas) {
        const QString nome = l.section(u'=', 0, 0);
        // Takes everything after the first "=", so a corrected value may itself hold that sign.
        const QString dado = l.section(u'=', 1);
        if (nome == QLatin1String("grupoAlterado_3"))
            grupo = dado;
        else if (nome == QLatin1String("campoAlterado_4"))
            campo = dado;
        else if (nome == QLatin1String("valorAlterado_5"))
            valor = dado;
        else if (nome == QLatin1String("nroItemAlterado_6"))
            correcoes << grupo + QStringLiteral(" / ") + campo + QStringLiteral(" (item ") + dado + QStringLiteral("): ") + valor;
    }
    const QString chave = evento.chave;
    return paginaPdf(QStringLiteral("CC-e ") + chave, [&](Pagina& pagina) {
        pagina.quadro(10, 10, 110, 30, QStringLiteral("EMITENTE"),
                      {v(QStringLiteral("emit/xNome")),
                       QStringLiteral("CNPJ: ") + documentoFormatado(v(QStringLiteral("emit/CNPJ")))});
        pagina.quadro(120, 10, 80, 30, QStringLiteral("CARTA DE CORREÇÃO ELETRÔNICA"),
                      {QStringLiteral("CT-e Número ") + v(QStringLiteral("ide/nCT")) + QStringLiteral("  Série ")
                           + v(QStringLiteral("ide/serie")),
                       QStringLiteral("Sequência do evento: ") + QString::number(evento.sequencia),
                       QStringLiteral("Data do evento: ") + tag(QStringLiteral("DHEVENTO"))});
        quadroDaChave(pagina, 40, chave);
        pagina.quadro(10, 76, 190, 14, QStringLiteral("PROTOCOLO DE REGISTRO DO EVENTO"),
                      {evento.protocolo + QStringLiteral(" - ") + evento.cstat + QStringLiteral(" ") + evento.motivo});
        double y = 90;
        pagina.texto(11.5, y + 3.5, QStringLiteral("CORREÇÕES"), 6.5, true);
        // The running bottom of the list, moved down by each paragraph's height plus 1 mm.
        double fim = y + 6;
        for (const QString& c : correcoes)
            fim += pagina.paragrafo(11.5, fim, 186, c, 8.5) + 1;
        // Drawn last because the height is known only now. Two corrections of 4 mm each take fim
        // from 96 to 106, so the frame is 17 mm high and ends at 107, which is where the next box
        // starts.
        pagina.moldura(10, y, 190, fim - y + 1);
        y = fim + 1;
        pagina.texto(11.5, y + 3.5, QStringLiteral("CONDIÇÕES DE USO"), 6.5, true);
        fim = y + 6 + pagina.paragrafo(11.5, y + 6, 186, tag(QStringLiteral("xCondUso_2")), 7);
        pagina.moldura(10, y, 190, fim - y + 1);
    });
}

QByteArray esbocoPdf(const FakeManagerDocument& documento)
{
    // The tags of each kind: title, issuer's CNPJ and name, number, series, value and its caption.
    struct Leiaute {
        // Compared with the document's kind, with regard to case.
        const char* tipo;
        const char* titulo;
        const char* cnpj;
        const char* nome;
        const char* numero;
        const char* serie;
        const char* valor;
        const char* rotulo;
    };
    static const Leiaute kLeiautes[] = {
        {"nfe", "DANFE", "CNPJ_C02", "xNome_C03", "nNF_B08", "serie_B07", "vNF_W16", "Valor total da nota: "},
        {"mdfe", "DAMDFE", "CNPJ_26", "xNome_28", "nMDF_10", "serie_9", "vCarga_73", "Valor total da carga: "},
    };
    const Leiaute* l = nullptr;
    for (const Leiaute& candidato : kLeiautes)
        if (documento.kind == QLatin1String(candidato.tipo))
            l = &candidato;
    // Kinds other than the two in the table get an empty array instead of a page.
    if (!l)
        return {};
    const QStringList linhas = documento.tx2.split(QStringLiteral("\r\n"));
    auto tag = [&linhas](const char* nome) {
        // The "=" belongs to the prefix so that a tag cannot match a longer one that begins the
        // same way, as serie_9 would match serie_90.
        const QString prefixo = QLatin1String(nome) + u'=';
        for (const QString& linha : linhas)
            if (linha.startsWith(prefixo, Qt::CaseInsensitive)) // the NF-e's tags come in capitals
                return linha.mid(prefixo.size());
        return QString();
    };
    return paginaPdf(QLatin1String(l->titulo) + u' ' + documento.chave, [&](Pagina& pagina) {
        pagina.quadro(10, 10, 110, 30, QStringLiteral("EMITENTE"),
                      {tag(l->nome), QStringLiteral("CNPJ: ") + documentoFormatado(tag(l->cnpj))});
        pagina.quadro(120, 10, 80, 30, QLatin1String(l->titulo),
                      {QStringLiteral("Número ") + tag(l->numero) + QStringLiteral("  Série ") + tag(l->serie),
                       QLatin1String(l->rotulo) + valorFormatado(tag(l->valor))});
        quadroDaChave(pagina, 40, documento.chave);
        pagina.quadro(10, 76, 190, 14, QStringLiteral("PROTOCOLO DE AUTORIZAÇÃO DE USO"),
                      {documento.protocolo + QStringLiteral(" - ") + documento.dtAutorizacao});
    });
}

} // namespace zorva::fakes
