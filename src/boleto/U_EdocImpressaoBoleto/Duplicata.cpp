// The standard trade bill (duplicata) of the invoices under key 8: one detail per title, its block
// printed twice ("1ª Via" and "2ª Via"), shown in the preview window.
#include "U_EdocImpressaoBoleto.h"

#include "cte/U_CteApoio.h"
#include "shell/U_FuncoesBD.h"
#include "shell/U_Preview.h"

#include "platform/report/DatasetSource.h"
#include "platform/report/Report.h"

namespace zorva {

namespace {

using namespace zorva::report;

// Each row is one pair of invoice and related title. A relation that names the invoice prints the
// title's own value; a relation without an invoice matches by order number and prints the invoice
// total instead. For an invoice of 900.00 with a title of 300.00, the first case shows 300.00 and
// the second 900.00, in figures and in words alike. The customer joins are outer, so a title
// without a registered customer still prints, with its payer fields blank. The column aliases are
// the field names used in montaBloco and must change together with them.
const char* const kSqlDuplicata = R"(SELECT t.SEQUENCIAL_TITULO_RECEBER, t.NUMERO_TITULO, t.DATA_VENCIMENTO, t.DESCONTO, t.DATA_DESCONTO,
       ns.NOTA_SAIDA, ns.VALOR_TOTAL VALOR_FATURA,
       CASE WHEN r.SEQUENCIAL_NOTA IS NULL THEN ns.VALOR_TOTAL ELSE t.VALOR END VALOR_DUPLICATA,
       '**' || ZORVA.EXTENSO(CASE WHEN r.SEQUENCIAL_NOTA IS NULL THEN ns.VALOR_TOTAL ELSE t.VALOR END) || '**' VALOR_EXTENSO,
       emp.RAZAO_SOCIAL EMPRESA, emp.ENDERECO EMPRESA_ENDERECO, emp.CIDADE || ' - ' || emp.UF EMPRESA_CIDADE,
       emp.CGC EMPRESA_CNPJ, emp.LOGOTIPO,
       en.NOME SACADO, TRIM(en.ENDERECO || ' ' || en.NUMERO) SACADO_ENDERECO, en.CIDADE SACADO_CIDADE, en.UF SACADO_UF,
       en.CEP SACADO_CEP, en.CPF_CNPJ SACADO_CNPJ, en.RG_INSCRICAO SACADO_INSCRICAO,
       'Reconheço (cemos) a exatidão desta DUPLICATA DE VENDA MERCANTIL, na importância acima que pagarei à ' || emp.RAZAO_SOCIAL ||
       '., ou à sua ordem na praça e vencimento acima indicados.' ACEITE
  FROM ZORVA_MAT.NOTA_SAIDA ns
  JOIN ZORVA_FIN.RELACIONAMENTO_TITULO_RECEBER r
    ON r.SEQUENCIAL_NOTA = ns.SEQUENCIAL_NOTA OR (r.SEQUENCIAL_NOTA IS NULL AND r.NUMERO_PEDIDO = ns.NUMERO_PEDIDO)
  JOIN ZORVA_FIN.TITULO_RECEBER t ON t.SEQUENCIAL_TITULO_RECEBER = r.SEQUENCIAL_TITULO_RECEBER
  JOIN ZORVA_FIS.EMPRESA emp ON emp.CODIGO_EMPRESA = t.CODIGO_EMPRESA
  LEFT JOIN ZORVA_FIN.CLIENTE cli ON cli.CODIGO_CLIENTE = t.CODIGO_CLIENTE
  LEFT JOIN ZORVA_VEN.ENTIDADE en ON en.ID_ENTIDADE = cli.ID_ENTIDADE
 WHERE ns.SEQUENCIAL_NOTA IN (SELECT NUMERO FROM ZORVA.CLAUSULA_IN WHERE CHAVE = 8)
   AND ZORVA.PERMISSAO_EMPRESA(t.CODIGO_EMPRESA) = 1
 ORDER BY en.NOME, ns.NOTA_SAIDA, t.DATA_VENCIMENTO)";

// Adds items to a band at heights counted from topo_, so one layout can be drawn at more than one
// height of the same band. It keeps a reference to the band and must not outlive it.
class Bloco {
public:
    Bloco(Band& banda, double topo) : banda_(banda), topo_(topo) {}

    // The height follows the font size: size 7 gives 3.5 and size 8 gives 4. The item is returned
    // so that the caller can adjust what the parameters do not cover, such as the alignment.
    LabelItem& rotulo(double x, double y, double w, const QString& texto, double tamanho = 7, bool negrito = false)
    {
        auto& l = banda_.add<LabelItem>();
        l.setGeometry(x, topo_ + y, w, tamanho * 0.5);
        l.text = texto;
        l.font.size = tamanho;
        l.font.bold = negrito;
        return l;
    }
    // nome must be a column alias of kSqlDuplicata. The value is looked up by that name when the
    // report runs, so the compiler does not catch a misspelt one.
    FieldItem& campo(double x, double y, double w, const char* nome, const QString& formato = {}, double tamanho = 8)
    {
        auto& f = banda_.add<FieldItem>();
        f.setGeometry(x, topo_ + y, w, tamanho * 0.5);
        f.field = QString::fromLatin1(nome);
        f.displayFormat = formato;
        f.font.size = tamanho;
        return f;
    }
    void caixa(double x, double y, double w, double h)
    {
        auto& r = banda_.add<RectItem>();
        r.setGeometry(x, topo_ + y, w, h);
        r.penWidth = 0.2;
    }
    MemoItem& memo(double x, double y, double w, double h, const char* nome)
    {
        auto& m = banda_.add<MemoItem>();
        m.setGeometry(x, topo_ + y, w, h);
        m.field = QString::fromLatin1(nome);
        m.font.size = 7;
        // The height stays fixed, because the items below and the second copy have fixed positions
        // and would not move down for a longer text.
        m.stretch = false;
        return m;
    }

private:
    Band& banda_;
    double topo_;
};

// Draws one complete copy inside a frame of 190 by 66. All heights here are relative to topo, and
// only via tells the two copies apart.
void montaBloco(Band& banda, double topo, const QString& via)
{
    Bloco b(banda, topo);
    b.caixa(0, 0, 190, 66);
    auto& logo = banda.add<ImageItem>();
    // The logo is added straight to the band and not through Bloco, so topo has to be added by
    // hand; without it both logos would land on the first copy.
    logo.setGeometry(2, topo + 2, 25, 12);
    logo.field = QStringLiteral("LOGOTIPO");
    logo.fit = ImageFit::Proportional;
    b.campo(30, 2, 110, "EMPRESA", {}, 9).font.bold = true;
    b.campo(30, 7, 110, "EMPRESA_ENDERECO");
    b.campo(30, 11, 110, "EMPRESA_CIDADE");
    b.rotulo(30, 15, 12, QStringLiteral("CNPJ:"));
    b.campo(42, 15, 60, "EMPRESA_CNPJ");
    b.rotulo(165, 2, 23, via, 8, true).align = Align::Right;

    b.caixa(2, 20, 62, 14);
    b.rotulo(4, 21, 58, QStringLiteral("F A T U R A"), 7, true);
    b.campo(4, 25, 25, "NOTA_SAIDA");
    b.campo(30, 25, 32, "VALOR_FATURA", QStringLiteral(",0.00")).align = Align::Right;
    b.caixa(66, 20, 62, 14);
    b.rotulo(68, 21, 58, QStringLiteral("D U P L I C A T A"), 7, true);
    b.campo(68, 25, 25, "NUMERO_TITULO");
    b.campo(94, 25, 32, "VALOR_DUPLICATA", QStringLiteral(",0.00")).align = Align::Right;
    b.caixa(130, 20, 58, 14);
    b.rotulo(132, 21, 54, QStringLiteral("VENCIMENTO"), 7, true);
    b.campo(132, 25, 54, "DATA_VENCIMENTO", QStringLiteral("dd/mm/yyyy"));
    b.rotulo(132, 30, 16, QStringLiteral("Desconto de "));
    b.campo(148, 30, 12, "DESCONTO", QStringLiteral(",0.00"), 7);
    b.rotulo(161, 30, 6, QStringLiteral("até"));
    b.campo(167, 30, 20, "DATA_DESCONTO", QStringLiteral("dd/mm/yyyy"), 7);

    b.rotulo(2, 36, 20, QStringLiteral("Sacado:"), 7, true);
    b.campo(22, 36, 110, "SACADO");
    b.campo(22, 40, 110, "SACADO_ENDERECO");
    b.campo(22, 44, 60, "SACADO_CIDADE");
    b.campo(84, 44, 10, "SACADO_UF");
    b.campo(96, 44, 30, "SACADO_CEP");
    b.rotulo(130, 36, 30, QStringLiteral("Praça de pagamento:"));
    // The place of payment is the payer's city, the same column as in the address. The query has
    // no separate column for it.
    b.campo(160, 36, 28, "SACADO_CIDADE", {}, 7);
    b.rotulo(130, 40, 12, QStringLiteral("CNPJ:"));
    b.campo(142, 40, 46, "SACADO_CNPJ", {}, 7);
    b.rotulo(130, 44, 12, QStringLiteral("I.E.:"));
    b.campo(142, 44, 46, "SACADO_INSCRICAO", {}, 7);

    b.rotulo(2, 49, 16, QStringLiteral("VALOR POR"), 6, true);
    b.rotulo(2, 52, 16, QStringLiteral("EXTENSO"), 6, true);
    b.memo(20, 49, 168, 6, "VALOR_EXTENSO");
    // This text starts at 55 and is 6.5 high, so it ends at 61.5, just above the signature
    // captions at 62.
    b.memo(2, 55, 186, 6.5, "ACEITE").font.size = 6.5;
    b.rotulo(2, 62, 40, QStringLiteral("Data do Aceite"), 6);
    b.rotulo(60, 62, 60, QStringLiteral("Assinatura do Sacado"), 6);
    b.rotulo(130, 62, 58, QStringLiteral("Assinatura do emitente"), 6);
}

} // namespace

// Expects the invoice numbers to be under key 8 of CLAUSULA_IN before the call, since the query
// takes no parameters.
void TF_eDocImpressaoBoleto::visualizarDuplicataPadrao()
{
    // Query and report are built on the first call and kept in the form, so later calls only
    // reopen the query.
    if (!Q_Duplicata) {
        Q_Duplicata = CriaConsultaTela(this, QStringLiteral("Q_Duplicata"), QString::fromUtf8(kSqlDuplicata));
        ppRpDuplicata = std::make_unique<report::Report>();
        Report& r = *ppRpDuplicata;
        r.name = QStringLiteral("ppRpDuplicata");
        r.title = QStringLiteral("Duplicata");
        r.dataset = QStringLiteral("Q_Duplicata");
        Band& detalhe = r.detail();
        // Two blocks of 66 with a gap of 2: the first takes 0 to 66 and the second 68 to 134. A
        // change to the frame height in montaBloco has to be carried over to this height and to
        // the 68 below.
        detalhe.height = 134;
        montaBloco(detalhe, 0, QStringLiteral("1ª Via"));
        montaBloco(detalhe, 68, QStringLiteral("2ª Via"));
        // The name bound here has to equal r.dataset, which is how the report finds its rows.
        r.bind(QStringLiteral("Q_Duplicata"), std::make_shared<DatasetSource>(*Q_Duplicata));
    }
    // Closing first makes Open run the query again, so the preview shows the invoices now under
    // key 8 and not the rows of an earlier call.
    Q_Duplicata->Close();
    Q_Duplicata->Open();
    MostraRelatorio(*ppRpDuplicata, this);
    Q_Duplicata->Close();
}

} // namespace zorva
