/*
 * Renders a filled title as a one-band PDF boleto, with the payer's receipt above and the
 * compensation slip below. GerarPDF first obtains the bar code, nosso número and beneficiary code
 * from the title's bank layout, then places captioned boxes at fixed coordinates through Desenho,
 * and finally picks a free file name and exports. The small formatting functions turn absent
 * dates, zero amounts and missing registrations into empty strings, so their boxes are drawn
 * without a value. Both parts print the same computed strings, which keeps them in agreement.
 */
#include "GBBoleto.h"

#include "platform/report/Report.h"
#include "platform/text/Format.h"
#include "shell/U_FuncoesTela.h"
#include "shell/U_Rotinas.h"

#include <QDir>
#include <QRegularExpression>
#include <QFileInfo>

namespace zorva::gb {

namespace {

using namespace zorva::report;

// Zero becomes an empty string, so an amount that was not filled in leaves its box blank.
// InstrucoesImpressas therefore tests for a positive amount before it puts one into a sentence.
QString dinheiro(const TgbValor& valor)
{
    return valor.isZero() ? QString() : text::FormatFloat(QStringLiteral("#,##0.00"), valor.toDouble());
}

QString data(const QDate& d)
{
    return d.isValid() ? d.toString(QStringLiteral("dd/MM/yyyy")) : QString();
}

QString especie(TEspecieDocumento e)
{
    switch (e) {
    case edDuplicataMercantil:
        return QStringLiteral("DM");
    case edDuplicataMercantialIndicacao:
        return QStringLiteral("DMI");
    case edFatura:
        return QStringLiteral("FAT");
    // A receipt shares the return below the switch, which also serves any value outside the
    // enumeration.
    case edRecibo:
        break;
    }
    return QStringLiteral("RC");
}

QString inscricao(const TgbPessoa& p)
{
    const QString digitos = SomenteNumeros(p.NumeroCPFCGC);
    // The CPF form needs both the person type and exactly 11 digits: 12345678909 becomes
    // 123.456.789-09. Any other non-empty number takes the CNPJ form.
    if (p.TipoInscricao == tiPessoaFisica && digitos.size() == 11)
        return digitos.left(3) + u'.' + digitos.mid(3, 3) + u'.' + digitos.mid(6, 3) + u'-' + digitos.right(2);
    const QString cnpj = digitos.right(14).rightJustified(14, u'0');
    // The test is on the raw digits because the padded text is never empty: without it a missing
    // registration would print as 00.000.000/0000-00.
    if (digitos.isEmpty())
        return {};
    return cnpj.left(2) + u'.' + cnpj.mid(2, 3) + u'.' + cnpj.mid(5, 3) + u'/' + cnpj.mid(8, 4) + u'-' + cnpj.right(2);
}

QString endereco(const TgbEndereco& e)
{
    QStringList partes;
    for (const QString& parte : {e.Rua, e.Complemento, e.Bairro})
        if (!parte.trimmed().isEmpty())
            partes << parte.trimmed();
    // City, state and CEP form a single part, so the commas of the final join separate only
    // street, complement, district and this group.
    QString cidade = e.Cidade.trimmed();
    if (!e.Estado.trimmed().isEmpty())
        cidade += QStringLiteral(" - ") + e.Estado.trimmed();
    if (!e.CEP.trimmed().isEmpty()) {
        const QString cep = SomenteNumeros(e.CEP);
        // Only a CEP of eight digits gets its hyphen, 01234567 becoming 01234-567; another length
        // prints its digits as they are.
        cidade += QStringLiteral("  CEP ") + (cep.size() == 8 ? cep.left(5) + u'-' + cep.right(3) : cep);
    }
    if (!cidade.trimmed().isEmpty())
        partes << cidade.trimmed();
    return partes.join(QStringLiteral(", "));
}

// One labelled box of the boleto: a caption in small type over its value.
class Desenho {
public:
    // Keeps a reference to the band and adds items straight to it, so the band must outlive this
    // object.
    explicit Desenho(Band& banda) : banda_(banda) {}

    void caixa(double x, double y, double w, double h, const QString& rotulo, const QString& valor,
               Align alinhamento = Align::Left, bool negrito = false)
    {
        auto& r = banda_.add<RectItem>();
        r.setGeometry(x, y, w, h);
        r.penWidth = 0.2;
        // The inset of 0.8 on each side takes 1.6 from the width. In a box 8 high the caption
        // starts at 0.3 and the value at 3.0, with 4.8 left for the value.
        texto(x + 0.8, y + 0.3, w - 1.6, 2.8, rotulo, 5.5, false, Align::Left);
        texto(x + 0.8, y + 3.0, w - 1.6, h - 3.2, valor, 8, negrito, alinhamento);
    }

    void texto(double x, double y, double w, double h, const QString& conteudo, double tamanho, bool negrito,
               Align alinhamento = Align::Left)
    {
        auto& t = banda_.add<LabelItem>();
        t.setGeometry(x, y, w, h);
        t.text = conteudo;
        t.font.size = tamanho;
        t.font.bold = negrito;
        t.align = alinhamento;
    }

    void memo(double x, double y, double w, double h, const QString& rotulo, const QStringList& linhas)
    {
        auto& r = banda_.add<RectItem>();
        r.setGeometry(x, y, w, h);
        r.penWidth = 0.2;
        texto(x + 0.8, y + 0.3, w - 1.6, 2.8, rotulo, 5.5, false);
        auto& m = banda_.add<MemoItem>();
        m.setGeometry(x + 0.8, y + 3.2, w - 1.6, h - 3.6);
        m.lines = linhas;
        m.font.size = 7.5;
        // The text item stays at the height given by its box, since everything around it sits at
        // fixed coordinates.
        m.stretch = false;
    }

    void linha(double x, double y, double w, double espessura, LineStyle estilo = LineStyle::Solid)
    {
        auto& l = banda_.add<LineItem>();
        l.setGeometry(x, y, w, 0.5);
        l.penWidth = espessura;
        l.style = estilo;
    }

    void codigoBarras(double x, double y, double w, double h, const QString& codigo)
    {
        auto& b = banda_.add<BarcodeItem>();
        b.setGeometry(x, y, w, h);
        // Interleaved 2 of 5 encodes digits in pairs and so needs an even count, which the
        // 44-digit boleto code satisfies.
        b.symbology = Symbology::Interleaved2of5;
        b.text = codigo;
    }

private:
    Band& banda_;
};

// The bank's header line: its code with check digit between bars, then the typeable line.
void cabecalhoBanco(Desenho& d, double y, const TgbTitulo& t, const QString& direita)
{
    d.texto(0, y, 40, 7, QStringLiteral("Banco ") + t.CodigoBanco(), 10, true);
    // The digit comes from modulus 11: for 341 the sum is 1*2 + 4*3 + 3*4 = 26, the remainder 4,
    // and 11 - 4 prints "341-7".
    d.texto(42, y, 24, 7, t.CodigoBancoComDigito(), 14, true, Align::Center);
    d.texto(60, y + 1.5, 130, 6, direita, 9, true, Align::Right);
    d.linha(0, y + 7, 190, 0.6);
}

} // namespace

// Assigning a new object takes each value from the field initialisers in the class, so a field
// added there is reset without a change here.
void TgbTitulo::Limpar()
{
    *this = TgbTitulo();
}

QStringList TgbTitulo::InstrucoesImpressas() const
{
    QStringList linhas;
    // One instruction may hold several lines. The pattern tries the CR LF pair first, so a Windows
    // line break does not produce an extra blank line.
    for (const QString& instrucao : Instrucoes)
        linhas << instrucao.split(QRegularExpression(QStringLiteral("\r\n|\r|\n")));
    // Amounts in whole cents: an interest below half a cent prints no line of "R$ 0,00".
    if (ValorMoraJuros > TgbValor())
        linhas << QStringLiteral("Após o vencimento cobrar juros de R$ %1 ao dia.").arg(dinheiro(ValorMoraJuros));
    // The sentence names a limit date, so a discount without a valid date is left out; the
    // abatement below has no such condition.
    if (ValorDesconto > TgbValor() && DataDesconto.isValid())
        linhas << QStringLiteral("Conceder desconto de R$ %1 até %2.").arg(dinheiro(ValorDesconto), data(DataDesconto));
    if (ValorAbatimento > TgbValor())
        linhas << QStringLiteral("Conceder abatimento de R$ %1.").arg(dinheiro(ValorAbatimento));
    return linhas;
}

QString TgbTitulo::GerarPDF(const QString& pasta, QStringList& instrucoes) const
{
    // The codes are computed before anything is drawn or written. An unsupported bank, a missing
    // due date or a value that does not fit its layout throws here, with no folder or file
    // created.
    const TgbCodigoBarra codigos = CodigoBarra();
    const QString nossoNumero = NossoNumeroComDigito();
    const QString agenciaCodigo = AgenciaCodigoCedente();
    const QStringList impressas = InstrucoesImpressas();

    Report relatorio;
    relatorio.name = QStringLiteral("Boleto");
    relatorio.title = QStringLiteral("Boleto ") + NumeroDocumento;
    relatorio.page.margins = {10, 10, 10, 10};
    Band& banda = relatorio.titleBand();
    banda.height = 270;
    Desenho d(banda);

    const QString valor = dinheiro(ValorDocumento);
    // Not blank at this point, because CodigoBarra has already thrown for an invalid due date.
    const QString vencimento = data(DataVencimento);
    const QString beneficiario = Cedente.Nome.isEmpty() ? Cedente.RazaoSocial : Cedente.Nome;
    // This box shows the title's own DescontoAbatimento field. It is not summed from ValorDesconto
    // and ValorAbatimento, which feed only the instruction lines, so whoever fills the title must
    // set all three consistently.
    const QString descontoAbatimento = dinheiro(DescontoAbatimento);

    // Payer's receipt.
    d.texto(0, 0, 190, 4, QStringLiteral("Recibo do Pagador"), 8, true, Align::Right);
    cabecalhoBanco(d, 4, *this, codigos.LinhaDigitavel);
    d.caixa(0, 12, 90, 8, QStringLiteral("Beneficiário"), beneficiario);
    d.caixa(90, 12, 40, 8, QStringLiteral("Agência/Código do Beneficiário"), agenciaCodigo);
    d.caixa(130, 12, 60, 8, QStringLiteral("Nosso Número"), nossoNumero, Align::Right);
    d.caixa(0, 20, 50, 8, QStringLiteral("Número do Documento"), NumeroDocumento);
    d.caixa(50, 20, 40, 8, QStringLiteral("CPF/CNPJ do Beneficiário"), inscricao(Cedente));
    d.caixa(90, 20, 40, 8, QStringLiteral("Vencimento"), vencimento, Align::Right, true);
    d.caixa(130, 20, 60, 8, QStringLiteral("Valor do Documento"), valor, Align::Right, true);
    d.caixa(0, 28, 130, 8, QStringLiteral("Pagador"), Sacado.Nome + QStringLiteral("  ") + inscricao(Sacado));
    d.caixa(130, 28, 60, 8, QStringLiteral("(-) Desconto/Abatimento"), descontoAbatimento, Align::Right);
    // The account's ready-made address text takes precedence; the structured address is composed
    // only when that text is empty.
    d.caixa(0, 36, 190, 8, QStringLiteral("Endereço do Beneficiário"),
            Cedente.EnderecoCedente.isEmpty() ? endereco(Cedente.Endereco) : Cedente.EnderecoCedente);
    d.texto(120, 45, 70, 4, QStringLiteral("Autenticação Mecânica"), 6, false, Align::Right);
    d.linha(0, 62, 190, 0.3, LineStyle::Dash);
    d.texto(0, 63, 190, 3, QStringLiteral("Corte na linha pontilhada"), 5.5, false, Align::Right);

    // Compensation slip.
    const double y = 70;
    // All vertical positions of the slip are relative to y, so changing y moves the slip as a
    // whole.
    cabecalhoBanco(d, y, *this, codigos.LinhaDigitavel);
    d.caixa(0, y + 8, 140, 8, QStringLiteral("Local de Pagamento"), LocalPagamento);
    d.caixa(140, y + 8, 50, 8, QStringLiteral("Vencimento"), vencimento, Align::Right, true);
    d.caixa(0, y + 16, 140, 8, QStringLiteral("Beneficiário"),
            beneficiario + (inscricao(Cedente).isEmpty() ? QString() : QStringLiteral(" - CNPJ ") + inscricao(Cedente)));
    d.caixa(140, y + 16, 50, 8, QStringLiteral("Agência/Código do Beneficiário"), agenciaCodigo, Align::Right);
    d.caixa(0, y + 24, 28, 8, QStringLiteral("Data do Documento"), data(DataDocumento));
    d.caixa(28, y + 24, 40, 8, QStringLiteral("Nº do Documento"), NumeroDocumento);
    d.caixa(68, y + 24, 22, 8, QStringLiteral("Espécie Doc."), especie(EspecieDocumento));
    d.caixa(90, y + 24, 14, 8, QStringLiteral("Aceite"), AceiteDocumento == adSim ? QStringLiteral("S") : QStringLiteral("N"));
    d.caixa(104, y + 24, 36, 8, QStringLiteral("Data do Processamento"), data(DataProcessamento.date()));
    d.caixa(140, y + 24, 50, 8, QStringLiteral("Nosso Número"), nossoNumero, Align::Right);
    d.caixa(0, y + 32, 28, 8, QStringLiteral("Uso do Banco"), Cedente.ContaBancaria.UsoBanco);
    d.caixa(28, y + 32, 22, 8, QStringLiteral("Carteira"), Carteira);
    d.caixa(50, y + 32, 18, 8, QStringLiteral("Espécie"), QStringLiteral("R$"));
    d.caixa(68, y + 32, 36, 8, QStringLiteral("Quantidade"), QString());
    d.caixa(104, y + 32, 36, 8, QStringLiteral("Valor"), QString());
    d.caixa(140, y + 32, 50, 8, QStringLiteral("(=) Valor do Documento"), valor, Align::Right, true);
    // The height of 40 matches the five boxes of 8 stacked to its right, from y + 40 to y + 80,
    // where the payer's box begins.
    d.memo(0, y + 40, 140, 40, QStringLiteral("Instruções (Texto de responsabilidade do beneficiário)"), impressas);
    d.caixa(140, y + 40, 50, 8, QStringLiteral("(-) Desconto/Abatimento"), descontoAbatimento, Align::Right);
    // This box and the three below carry no value. Late interest appears on the slip as an
    // instruction line, not in the "(+) Mora/Multa" box.
    d.caixa(140, y + 48, 50, 8, QStringLiteral("(-) Outras Deduções"), QString());
    d.caixa(140, y + 56, 50, 8, QStringLiteral("(+) Mora/Multa"), QString());
    d.caixa(140, y + 64, 50, 8, QStringLiteral("(+) Outros Acréscimos"), QString());
    d.caixa(140, y + 72, 50, 8, QStringLiteral("(=) Valor Cobrado"), QString());
    // The line break puts the address under the name, which is why this box is 14 high instead of
    // 8.
    d.caixa(0, y + 80, 190, 14, QStringLiteral("Pagador"),
            Sacado.Nome + QStringLiteral("  ") + inscricao(Sacado) + u'\n' + endereco(Sacado.Endereco));
    d.caixa(0, y + 94, 190, 8, QStringLiteral("Sacador/Avalista"),
            SacadoAvalista.Nome.isEmpty() ? QString() : SacadoAvalista.Nome + QStringLiteral("  ") + inscricao(SacadoAvalista));
    d.texto(120, y + 102.5, 70, 3, QStringLiteral("Autenticação Mecânica - Ficha de Compensação"), 6, false, Align::Right);
    // The lowest item of the page: it ends at 70 + 106 + 13 = 189, inside the band height of 270.
    d.codigoBarras(0, y + 106, 103, 13, codigos.Codigo);

    QDir().mkpath(pasta);
    // Uses the nosso número as entered, reduced to its digits, and not the printed form with check
    // digit. Document 55 with nosso número 123 gives Boleto_55_123.pdf.
    const QString base = QStringLiteral("Boleto_") + NomeArquivoValido(NumeroDocumento.trimmed()) + u'_'
                         + SomenteNumeros(NossoNumero);
    QString caminho = QDir(pasta).filePath(base + QStringLiteral(".pdf"));
    // An existing file is kept: the second boleto of the same name gets "-2", the third "-3".
    for (int n = 2; QFileInfo::exists(caminho); ++n)
        caminho = QDir(pasta).filePath(base + QStringLiteral("-%1.pdf").arg(n));
    relatorio.exportPdf(caminho);
    // Appended after the export, so an exception before this point leaves the caller's list
    // unchanged. Lines already in the list from earlier boletos stay.
    instrucoes << impressas;
    return caminho;
}

} // namespace zorva::gb
