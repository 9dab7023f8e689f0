// The reports the "Documentos" button previews after the financial papers: the return vouchers
// of the invoice's customer (ppVoucher over QVoucher), one per return whose credit was not spent
// yet, and the customers of the loading lists whose delivery stubs are still missing after the
// company's days (ppRelatorio over Q_Relatorio).
#include "edoc/eDoc/U_eDoc.h"
#include "ItensRelatorio.h"

#include "cte/U_CteApoio.h"
#include "platform/report/DatasetSource.h"
#include "platform/report/Report.h"

namespace zorva {

using relatorio::campo;
using relatorio::campoComTitulo;
using relatorio::item;
using relatorio::rotulo;

namespace {

// The customer's returns that became a credit ("C") not spent yet.
const char* const kSqlVoucher =
    "SELECT ne.sequencial_nota_entrada, ne.nota_entrada, ne.serie, ne.data_emissao, e.nome cliente,\n"
    "       e.cidade || ' - ' || e.uf cidade_cliente, NVL(nfe.valor_total, 0) valor, emp.razao_social nome_empresa\n"
    "  FROM ZORVA_NFE.NOTA_FISCAL nf\n"
    "  JOIN ZORVA_MAT.NOTA_ENTRADA ne ON ne.codigo_fornecedor = nf.id_entidade_dest\n"
    "  JOIN ZORVA_VEN.ENTIDADE e ON e.id_entidade = ne.codigo_fornecedor\n"
    "  JOIN ZORVA_FIS.EMPRESA emp ON emp.codigo_empresa = nf.codigo_empresa\n"
    "  LEFT JOIN ZORVA_NFE.NOTA_FISCAL nfe ON nfe.id_nota_fiscal = ne.id_nota_fiscal\n"
    " WHERE nf.id_nota_fiscal = :id_nota_fiscal\n"
    "   AND ne.opcao_devolucao = 'C' AND NVL(ne.voucher_utilizado, 0) = 0\n"
    " ORDER BY ne.data_emissao, ne.sequencial_nota_entrada";

// The authorised notes, older than the company's days and without their stub back, of every
// customer of the loading lists of key 14.
const char* const kSqlCanhotosPendentes =
    "SELECT e.nome cliente, ns.codigo_cliente, nf.numero_documento, nf.serie, nf.data_emissao, ns.sequencial_romaneio,\n"
    "       TRUNC(SYSDATE) - TRUNC(nf.data_emissao) dias\n"
    "  FROM ZORVA_MAT.NOTA_SAIDA ns\n"
    "  JOIN ZORVA_NFE.NOTA_FISCAL nf ON nf.id_nota_fiscal = ns.id_nota_fiscal\n"
    "  JOIN ZORVA_VEN.PARAMETROS vp ON vp.codigo_empresa = nf.codigo_empresa\n"
    "  JOIN ZORVA_FIN.CLIENTE c ON c.codigo_cliente = ns.codigo_cliente\n"
    "  JOIN ZORVA_VEN.ENTIDADE e ON e.id_entidade = c.id_entidade\n"
    " WHERE ns.codigo_cliente IN (SELECT x.codigo_cliente FROM ZORVA_MAT.NOTA_SAIDA x\n"
    "                              WHERE x.sequencial_romaneio IN (SELECT numero FROM ZORVA.CLAUSULA_IN WHERE chave = 14))\n"
    "   AND vp.imprime_canhoto_pendente_fat = 1\n"
    "   AND nf.situacao = 'A'\n"
    "   AND ns.data_retorno_canhoto IS NULL\n"
    "   AND TRUNC(nf.data_emissao) < TRUNC(SYSDATE) - NVL(vp.canhoto_pendente_dias, 0)\n"
    " ORDER BY e.nome, ns.codigo_cliente, nf.data_emissao, nf.numero_documento";

void montarVoucher(report::Report& r)
{
    relatorio::iniciar(r, QStringLiteral("ppVoucher"), QStringLiteral("Voucher"), QStringLiteral("QVoucher"));
    report::Band& b = r.detail();
    b.name = QStringLiteral("ppDetailBand8");
    b.height = 62;
    b.frame = true;
    auto& logo = item<report::ImageItem>(b, QStringLiteral("ppImage7"), 3, 3, 30, 18);
    logo.fit = report::ImageFit::Proportional;
    rotulo(b, QStringLiteral("VOUCHER DE DEVOLUÇÃO"), 40, 4, 120, 14, true);
    campo(b, QStringLiteral("NOME_EMPRESA"), 40, 13, 140);
    campoComTitulo(b, QStringLiteral("Cliente"), QStringLiteral("CLIENTE"), 3, 24, 120);
    campoComTitulo(b, QStringLiteral("Cidade"), QStringLiteral("CIDADE_CLIENTE"), 130, 24, 60);
    campoComTitulo(b, QStringLiteral("Nota de Devolução"), QStringLiteral("NOTA_ENTRADA"), 3, 34, 40);
    campoComTitulo(b, QStringLiteral("Série"), QStringLiteral("SERIE"), 46, 34, 20);
    campoComTitulo(b, QStringLiteral("Data"), QStringLiteral("DATA_EMISSAO"), 70, 34, 30, QStringLiteral("dd/mm/yyyy"));
    auto& valor = campoComTitulo(b, QStringLiteral("Valor do Crédito"), QStringLiteral("VALOR"), 130, 34, 60,
                                 QStringLiteral("#,0.00"));
    valor.font.size = 12;
    valor.font.bold = true;
    valor.height = 7;
    rotulo(b, QStringLiteral("Crédito válido para abatimento na próxima compra."), 3, 48, 150, 8);
    rotulo(b, QStringLiteral("Assinatura do Cliente: ________________________________________"), 3, 55, 150, 8);
}

void montarCanhotosPendentes(report::Report& r)
{
    relatorio::iniciar(r, QStringLiteral("ppRelatorio"), QStringLiteral("Canhotos Pendentes"), QStringLiteral("Q_Relatorio"));
    report::Band& cab = r.pageHeader();
    cab.height = 16;
    rotulo(cab, QStringLiteral("RELAÇÃO DE CANHOTOS PENDENTES"), 0, 0, 150, 12, true);
    auto& pagina = item<report::SystemItem>(cab, QStringLiteral("ppSystemVariable1"), 160, 0, 30);
    pagina.prefix = QStringLiteral("Pag. ");
    pagina.align = report::Align::Right;
    for (const auto& [titulo, x] : {std::pair{"Nota", 10.0}, {"Série", 40.0}, {"Emissão", 60.0}, {"Romaneio", 95.0}, {"Dias", 130.0}})
        rotulo(cab, QString::fromUtf8(titulo), x, 11, 30, 8, true);

    report::Group& grupo = r.addGroup(QStringLiteral("ppGroup1"), QStringLiteral("CODIGO_CLIENTE"));
    grupo.header.height = 7;
    campo(grupo.header, QStringLiteral("CLIENTE"), 0, 1, 190).font.bold = true;

    report::Band& d = r.detail();
    d.height = 5;
    campo(d, QStringLiteral("NUMERO_DOCUMENTO"), 10, 0, 28);
    campo(d, QStringLiteral("SERIE"), 40, 0, 18);
    campo(d, QStringLiteral("DATA_EMISSAO"), 60, 0, 30, QStringLiteral("dd/mm/yyyy"));
    campo(d, QStringLiteral("SEQUENCIAL_ROMANEIO"), 95, 0, 30);
    campo(d, QStringLiteral("DIAS"), 130, 0, 20);
}

} // namespace

void TF_eDoc::criaRelatoriosDocumentos()
{
    QVoucher = CriaConsultaTela(this, QStringLiteral("QVoucher"), QString::fromUtf8(kSqlVoucher));
    Q_Relatorio = CriaConsultaTela(this, QStringLiteral("Q_Relatorio"), QString::fromUtf8(kSqlCanhotosPendentes));
    ppVoucher = std::make_shared<report::Report>();
    montarVoucher(*ppVoucher);
    report::bindDataset(*ppVoucher, ppVoucher->dataset, *QVoucher);
    ppVoucher->beforePrint = [this](report::Report& r) { ppVoucherBeforePrint(r); };
    ppRelatorio = std::make_shared<report::Report>();
    montarCanhotosPendentes(*ppRelatorio);
    report::bindDataset(*ppRelatorio, ppRelatorio->dataset, *Q_Relatorio);
}

void TF_eDoc::ppVoucherBeforePrint(report::Report& r)
{
    relatorio::carregarLogotipo(r.item<report::ImageItem>(QStringLiteral("ppImage7")));
}

} // namespace zorva
