// The NFS-e conference report: per service invoice of key 5, the provider, the RPS and the note,
// the recipient, the services, the withheld taxes (summed as the RPS sums them), the ISS and the
// approximate tax burden, with its duplicates and its items. Marked as a conference print.
#include "edoc/eDoc/U_eDoc.h"
#include "ItensRelatorio.h"

#include "cte/U_CteApoio.h"
#include "platform/db/DataSource.h"
#include "platform/db/Dataset.h"
#include "platform/db/Field.h"
#include "platform/report/DatasetSource.h"
#include "platform/report/Items.h"
#include "platform/report/Report.h"
#include "platform/text/Format.h"
#include "shell/U_FuncoesBD.h"
#include "shell/U_Preview.h"

#include <QScopeGuard>

namespace zorva {

namespace {

// The approximate tax burden comes from the NF-e parameters of the company (IBPT table).
const char* const kSqlDanfeConferenciaNFSe =
    "SELECT nf.id_nota_fiscal, nf.numero_documento, nf.serie, nf.data_emissao, nf.chave_acesso,\n"
    "       e.razao_social, NVL(nf.fantasia_emit, e.razao_social) fantasia_emit,\n"
    "       nf.logradouro_emit || ', ' || nf.numero_emit endereco_emit, nf.municipio_emit || ' - ' || nf.uf_emit municipio_emit,\n"
    "       nf.fone_emit, nf.ie_emit, e.email_financeiro, nf.cnpj_emit, e.inscricao_municipal,\n"
    "       ns.codigo_atividade_servico, ns.numero_pedido,\n"
    "       nf.nome_dest, nf.cnpj_cpf_dest, nf.logradouro_dest || ', ' || nf.numero_dest endereco_dest,\n"
    "       nf.municipio_dest || ' - ' || nf.uf_dest municipio_dest, ent.inscricao_municipal inscricao_municipal_dest,\n"
    "       NVL(nf.valor_total, 0) valor_total,\n"
    "       (SELECT SUM(ROUND(i.total_item * s.inss / 100, 2)) FROM ZORVA_NFE.ITEM_NOTA i\n"
    "          JOIN ZORVA_MAT.ITEM_NOTA_SERVICO s ON s.id_item_nota = i.id_item_nota WHERE i.id_nota_fiscal = nf.id_nota_fiscal) valor_inss,\n"
    "       (SELECT SUM(ROUND(i.total_item * s.irrf / 100, 2)) FROM ZORVA_NFE.ITEM_NOTA i\n"
    "          JOIN ZORVA_MAT.ITEM_NOTA_SERVICO s ON s.id_item_nota = i.id_item_nota WHERE i.id_nota_fiscal = nf.id_nota_fiscal) valor_irrf,\n"
    "       (SELECT SUM(ROUND(i.base_calculo_pis * i.aliquota_pis_v310 / 100, 2)) FROM ZORVA_NFE.ITEM_NOTA i\n"
    "         WHERE i.id_nota_fiscal = nf.id_nota_fiscal) valor_pis,\n"
    "       (SELECT SUM(ROUND(i.base_calculo_cofins * i.aliquota_cofins_v310 / 100, 2)) FROM ZORVA_NFE.ITEM_NOTA i\n"
    "         WHERE i.id_nota_fiscal = nf.id_nota_fiscal) valor_cofins,\n"
    "       (SELECT SUM(ROUND(i.total_item * s.csll / 100, 2)) FROM ZORVA_NFE.ITEM_NOTA i\n"
    "          JOIN ZORVA_MAT.ITEM_NOTA_SERVICO s ON s.id_item_nota = i.id_item_nota WHERE i.id_nota_fiscal = nf.id_nota_fiscal) valor_csll,\n"
    "       (SELECT MAX(s.aliquota_issqn_nfe) FROM ZORVA_NFE.ITEM_NOTA i\n"
    "          JOIN ZORVA_MAT.ITEM_NOTA_SERVICO s ON s.id_item_nota = i.id_item_nota WHERE i.id_nota_fiscal = nf.id_nota_fiscal) aliquota_iss,\n"
    "       (SELECT SUM(ROUND(i.total_item * s.aliquota_issqn_nfe / 100, 2)) FROM ZORVA_NFE.ITEM_NOTA i\n"
    "          JOIN ZORVA_MAT.ITEM_NOTA_SERVICO s ON s.id_item_nota = i.id_item_nota WHERE i.id_nota_fiscal = nf.id_nota_fiscal) valor_iss,\n"
    "       (SELECT MAX(s.codigo_natureza_operacao) FROM ZORVA_NFE.ITEM_NOTA i\n"
    "          JOIN ZORVA_MAT.ITEM_NOTA_SERVICO s ON s.id_item_nota = i.id_item_nota WHERE i.id_nota_fiscal = nf.id_nota_fiscal) codigo_natureza_operacao,\n"
    "       p.percentual_aprox_tributos_nfse\n"
    "  FROM ZORVA_NFE.NOTA_FISCAL nf\n"
    "  JOIN ZORVA_FIS.EMPRESA e ON e.codigo_empresa = nf.codigo_empresa\n"
    "  LEFT JOIN ZORVA_MAT.NOTA_SAIDA ns ON ns.id_nota_fiscal = nf.id_nota_fiscal\n"
    "  LEFT JOIN ZORVA_VEN.ENTIDADE ent ON ent.id_entidade = nf.id_entidade_dest\n"
    "  LEFT JOIN ZORVA_NFE.PARAMETROS p ON p.codigo_empresa = nf.codigo_empresa\n"
    " WHERE nf.id_nota_fiscal IN (SELECT numero FROM ZORVA.CLAUSULA_IN WHERE chave = 5)\n"
    " ORDER BY nf.numero_documento";

const char* const kSqlFaturaNFSe =
    "SELECT f.ndup, f.dvenc, f.vdup FROM ZORVA_NFE.VW_FATURA2 f\n"
    " WHERE f.id_nota_fiscal = :id_nota_fiscal AND TO_NUMBER(f.vdup) > 0 ORDER BY f.ndup";

const char* const kSqlItemNFSe =
    "SELECT i.codigo_produto, i.descricao || CASE WHEN i.informacoes_adicionais IS NOT NULL THEN ' ' || i.informacoes_adicionais END descricao,\n"
    "       i.ncm, i.cst_icms, i.cfop, i.unidade_medida,\n"
    "       CASE WHEN i.tipo_devolucao = 'V' THEN 0 ELSE i.quantidade END quantidade,\n"
    "       i.valor_unitario, i.total_item, i.base_calculo_icms,\n"
    "       NVL(i.valor_icms, 0) - NVL(i.valor_fcp, 0) valor_icms, i.valor_ipi, i.aliquota_icms_v310 aliquota_icms,\n"
    "       i.aliquota_ipi_v310 aliquota_ipi\n"
    "  FROM ZORVA_NFE.ITEM_NOTA i WHERE i.id_nota_fiscal = :id_nota_fiscal ORDER BY i.id_item_nota";

using relatorio::item;
using relatorio::rotulo;

void campo(report::Band& banda, const char* titulo, const char* coluna, double esquerda, double topo, double largura,
           const QString& formato = {})
{
    rotulo(banda, QString::fromUtf8(titulo), esquerda, topo, largura);
    auto& f = item<report::FieldItem>(banda, QString::fromLatin1(coluna), esquerda, topo + 3, largura);
    f.field = QString::fromLatin1(coluna);
    if (!formato.isEmpty())
        f.displayFormat = formato;
}

} // namespace

QString TF_eDoc::valorAproxTributosNFSe(double total, const QVariant& percentual)
{
    if (percentual.isNull())
        return QString();
    const double taxa = percentual.toDouble();
    return text::FormatFloat(QStringLiteral(",0.00"), total / 100.0 * taxa) + QStringLiteral(" (")
        + text::FormatFloat(QStringLiteral("0.00"), taxa) + QStringLiteral("%) Fonte IBPT");
}

void TF_eDoc::imprimirRelatorioNFSe(const QString& dispositivo)
{
    if (!Q_DanfeConferenciaNFSe) {
        Q_DanfeConferenciaNFSe =
            CriaConsultaTela(this, QStringLiteral("Q_DanfeConferenciaNFSe"), QString::fromUtf8(kSqlDanfeConferenciaNFSe));
        Q_DanfeConferenciaNFSe->AddField(QStringLiteral("VALOR_APROX_TRIBUTOS"), db::FieldType::String, 60,
                                        db::FieldKind::Calculated);
        Q_DanfeConferenciaNFSe->AddField(QStringLiteral("ALIQUOTA_ISS_TEXTO"), db::FieldType::String, 20,
                                        db::FieldKind::Calculated);
        Q_DanfeConferenciaNFSe->OnCalcFields = [](db::Dataset& q) {
            // The greatest ISS rate, followed by "%".
            const db::Field& aliquota = q.FieldByName(QStringLiteral("ALIQUOTA_ISS"));
            q.FieldByName(QStringLiteral("ALIQUOTA_ISS_TEXTO"))
                .SetAsString(aliquota.IsNull() ? QString()
                                               : text::FormatFloat(QStringLiteral(",0.00"), aliquota.AsFloat()) + QLatin1Char('%'));
            q.FieldByName(QStringLiteral("VALOR_APROX_TRIBUTOS"))
                .SetAsString(valorAproxTributosNFSe(q.FieldByName(QStringLiteral("VALOR_TOTAL")).AsFloat(),
                                                   q.FieldByName(QStringLiteral("PERCENTUAL_APROX_TRIBUTOS_NFSE")).Value()));
        };
        DS_DanfeConferenciaNFSe = new db::DataSource(this);
        DS_DanfeConferenciaNFSe->SetDataSet(Q_DanfeConferenciaNFSe);
        Q_DanfeConferenciaFaturaNFSe =
            CriaConsultaTela(this, QStringLiteral("Q_DanfeConferenciaFatura"), QString::fromUtf8(kSqlFaturaNFSe));
        Q_DanfeConferenciaFaturaNFSe->SetMasterSource(DS_DanfeConferenciaNFSe);
        Q_DanfeConferenciaItemNFSe = CriaConsultaTela(this, QStringLiteral("Q_DanfeConferenciaItem"), QString::fromUtf8(kSqlItemNFSe));
        Q_DanfeConferenciaItemNFSe->SetMasterSource(DS_DanfeConferenciaNFSe);
    }
    Q_DanfeConferenciaNFSe->Close();
    Q_DanfeConferenciaNFSe->Open();
    if (Q_DanfeConferenciaNFSe->IsEmpty())
        return;

    report::Report RelatorioNFSe;
    RelatorioNFSe.name = QStringLiteral("RelatorioNFSe");
    RelatorioNFSe.title = QStringLiteral("NFS-e");
    RelatorioNFSe.page.margins = {6.35, 6.35, 6.35, 6.35};
    report::bindDataset(RelatorioNFSe, QStringLiteral("Q_DanfeConferenciaNFSe"), *Q_DanfeConferenciaNFSe);
    report::bindDataset(RelatorioNFSe, QStringLiteral("Q_DanfeConferenciaFatura"), *Q_DanfeConferenciaFaturaNFSe);
    report::bindDataset(RelatorioNFSe, QStringLiteral("Q_DanfeConferenciaItem"), *Q_DanfeConferenciaItemNFSe);
    RelatorioNFSe.dataset = QStringLiteral("Q_DanfeConferenciaNFSe");

    // The company logo, loaded once per report (any failure leaves the image empty).
    RelatorioNFSe.beforePrint = [](report::Report& r) {
        auto* logo = dynamic_cast<report::ImageItem*>(r.findItem(QStringLiteral("ppImage5")));
        if (!logo || !logo->visible || !logo->picture.isNull())
            return;
        try {
            logo->picture = LogotipoEmpresa();
        } catch (const std::exception&) {
        }
    };

    report::Group& grupo = RelatorioNFSe.addGroup(QStringLiteral("ppGroup9"), QStringLiteral("ID_NOTA_FISCAL"));
    report::Band& cabecalho = grupo.header;
    cabecalho.name = QStringLiteral("ppGroupHeaderBand9");
    cabecalho.height = 112;
    item<report::ImageItem>(cabecalho, QStringLiteral("ppImage5"), 0, 0, 30, 18);
    rotulo(cabecalho, QStringLiteral("NOTA FISCAL DE SERVIÇOS ELETRÔNICA - NFS-e"), 35, 0, 110, 10, true);
    rotulo(cabecalho, QStringLiteral("PREFEITURA MUNICIPAL - SECRETARIA DE FINANÇAS"), 35, 6, 110, 7);
    const char* marca[] = {"Documento", "para", "Conferência"};
    for (int i = 0; i < 3; ++i)
        rotulo(cabecalho, QString::fromUtf8(marca[i]), 150, i * 6.0, 40, 11, true);
    campo(cabecalho, "Número da Nota", "NUMERO_DOCUMENTO", 0, 20, 30);
    campo(cabecalho, "RPS / Série", "SERIE", 32, 20, 20);
    campo(cabecalho, "Data de Emissão", "DATA_EMISSAO", 54, 20, 30, QStringLiteral("dd/mm/yyyy"));
    campo(cabecalho, "Chave de Acesso", "CHAVE_ACESSO", 86, 20, 104);
    rotulo(cabecalho, QStringLiteral("PRESTADOR DE SERVIÇOS"), 0, 30, 190, 7, true);
    campo(cabecalho, "Nome / Razão Social", "RAZAO_SOCIAL", 0, 34, 110);
    campo(cabecalho, "Nome Fantasia", "FANTASIA_EMIT", 112, 34, 78);
    campo(cabecalho, "Endereço", "ENDERECO_EMIT", 0, 42, 110);
    campo(cabecalho, "Município", "MUNICIPIO_EMIT", 112, 42, 50);
    campo(cabecalho, "Telefone", "FONE_EMIT", 164, 42, 26);
    campo(cabecalho, "CNPJ", "CNPJ_EMIT", 0, 50, 40);
    campo(cabecalho, "Inscrição Estadual", "IE_EMIT", 42, 50, 36);
    campo(cabecalho, "Inscrição Municipal", "INSCRICAO_MUNICIPAL", 80, 50, 36);
    campo(cabecalho, "Atividade", "CODIGO_ATIVIDADE_SERVICO", 118, 50, 16);
    campo(cabecalho, "Natureza", "CODIGO_NATUREZA_OPERACAO", 136, 50, 16);
    campo(cabecalho, "E-mail", "EMAIL_FINANCEIRO", 154, 50, 36);
    rotulo(cabecalho, QStringLiteral("TOMADOR DE SERVIÇOS"), 0, 60, 190, 7, true);
    campo(cabecalho, "Nome / Razão Social", "NOME_DEST", 0, 64, 110);
    campo(cabecalho, "CPF / CNPJ", "CNPJ_CPF_DEST", 112, 64, 40);
    campo(cabecalho, "Inscrição Municipal", "INSCRICAO_MUNICIPAL_DEST", 154, 64, 36);
    campo(cabecalho, "Endereço", "ENDERECO_DEST", 0, 72, 110);
    campo(cabecalho, "Município", "MUNICIPIO_DEST", 112, 72, 78);
    rotulo(cabecalho, QStringLiteral("DUPLICATAS"), 0, 82, 190, 7, true);
    cabecalho.beforePrint = [this](report::Band&) {
        // The duplicates of the note in hand (only those above zero).
        Q_DanfeConferenciaFaturaNFSe->Close();
        Q_DanfeConferenciaFaturaNFSe->Open();
    };

    report::Band& detalhe = RelatorioNFSe.detail();
    detalhe.name = QStringLiteral("ppDetailBand19");
    detalhe.height = 40;
    rotulo(detalhe, QStringLiteral("RETENÇÕES E TRIBUTOS"), 0, 0, 190, 7, true);
    campo(detalhe, "INSS", "VALOR_INSS", 0, 4, 30, QStringLiteral(",0.00"));
    campo(detalhe, "IRRF", "VALOR_IRRF", 32, 4, 30, QStringLiteral(",0.00"));
    campo(detalhe, "PIS", "VALOR_PIS", 64, 4, 30, QStringLiteral(",0.00"));
    campo(detalhe, "COFINS", "VALOR_COFINS", 96, 4, 30, QStringLiteral(",0.00"));
    campo(detalhe, "CSLL", "VALOR_CSLL", 128, 4, 30, QStringLiteral(",0.00"));
    campo(detalhe, "Alíquota ISS", "ALIQUOTA_ISS_TEXTO", 0, 14, 30);
    campo(detalhe, "Valor do ISS", "VALOR_ISS", 32, 14, 30, QStringLiteral(",0.00"));
    campo(detalhe, "VALOR TOTAL DA NOTA", "VALOR_TOTAL", 64, 14, 40, QStringLiteral(",0.00"));
    campo(detalhe, "Valor Aproximado dos Tributos", "VALOR_APROX_TRIBUTOS", 106, 14, 84);
    rotulo(detalhe, QStringLiteral("Discriminação dos Serviços"), 0, 26, 190, 7, true);
    // The items' columns: code, description, NCM, CST, CFOP, unit, quantity, unit price, total,
    // ICMS base, ICMS (less the FCP), IPI and the ICMS and IPI rates.
    struct Coluna {
        const char* campo;
        const char* titulo;
        double esquerda, largura;
        const char* formato;
    };
    static const Coluna colunas[] = {
        {"CODIGO_PRODUTO", "Código", 0, 14, ""},    {"DESCRICAO", "Descrição", 15, 47, ""},
        {"NCM", "NCM", 63, 13, ""},                 {"CST_ICMS", "CST", 77, 6, ""},
        {"CFOP", "CFOP", 84, 8, ""},                {"UNIDADE_MEDIDA", "Un", 93, 6, ""},
        {"QUANTIDADE", "Qtde", 100, 11, ",0.00"},   {"VALOR_UNITARIO", "Vl. Unit.", 112, 14, ",0.00"},
        {"TOTAL_ITEM", "Vl. Total", 127, 14, ",0.00"}, {"BASE_CALCULO_ICMS", "BC ICMS", 142, 13, ",0.00"},
        {"VALOR_ICMS", "Vl. ICMS", 156, 11, ",0.00"}, {"VALOR_IPI", "Vl. IPI", 168, 10, ",0.00"},
        {"ALIQUOTA_ICMS", "% ICMS", 179, 6, ",0.00"}, {"ALIQUOTA_IPI", "% IPI", 185, 5, ",0.00"}};
    for (const Coluna& c : colunas)
        rotulo(detalhe, QString::fromUtf8(c.titulo), c.esquerda, 32, c.largura);
    detalhe.beforePrint = [this](report::Band&) {
        Q_DanfeConferenciaItemNFSe->Close();
        Q_DanfeConferenciaItemNFSe->Open();
    };

    report::SubDetail& faturas = RelatorioNFSe.addSubDetail(QStringLiteral("ppSubReportFatura"), QStringLiteral("Q_DanfeConferenciaFatura"));
    faturas.detail.height = 5;
    auto& ndup = item<report::FieldItem>(faturas.detail, QStringLiteral("NDUP"), 0, 0, 20);
    ndup.field = QStringLiteral("NDUP");
    auto& venc = item<report::FieldItem>(faturas.detail, QStringLiteral("DVENC"), 22, 0, 30);
    venc.field = QStringLiteral("DVENC");
    auto& vdup = item<report::FieldItem>(faturas.detail, QStringLiteral("VDUP"), 54, 0, 30);
    vdup.field = QStringLiteral("VDUP");

    report::SubDetail& itens = RelatorioNFSe.addSubDetail(QStringLiteral("ppSubReportItem"), QStringLiteral("Q_DanfeConferenciaItem"));
    itens.detail.height = 5;
    for (const Coluna& c : colunas) {
        auto& f = item<report::FieldItem>(itens.detail, QString::fromLatin1(c.campo), c.esquerda, 0, c.largura);
        f.field = QString::fromLatin1(c.campo);
        if (*c.formato)
            f.displayFormat = QString::fromLatin1(c.formato);
    }

    if (dispositivo == QLatin1String("Screen")) {
        auto* preview = new TF_Preview(this);
        F_Preview = preview;
        const auto libera = qScopeGuard([preview] {
            if (F_Preview == preview)
                F_Preview = nullptr;
            preview->deleteLater();
        });
        preview->Execute(RelatorioNFSe);
    } else {
        RelatorioNFSe.print(report::PrinterOptions{});
    }
}

} // namespace zorva
