// The DACTE conference reports: CT-es not yet authorised, previewed on A4 with the stacked mark
// "Documento" / "sem" / "Valor Fiscal" so that the print is never taken for the official DACTE.
// DacteConferencia serves the CT-es of key 5, ppRCT the manual documents of key 25; both read
// Q_DacteConferencia with the documents (Q_DocDacte), service components (Q_ServicoDacte) and
// vehicles (Q_DacteTransportador) of each CT-e.
#include "edoc/eDoc/U_eDoc.h"

#include "cte/U_CteApoio.h"
#include "platform/db/Field.h"
#include "platform/report/DatasetSource.h"
#include "platform/report/Report.h"
#include "shell/U_FuncoesBD.h"

namespace zorva {

int vContadorDacte = 0;

namespace {

const char* const kSqlDacteConferencia =
    "SELECT c.id_cte, c.numero_documento, c.serie, c.modelo_documento_fiscal, c.data_emissao, c.chave_acesso,\n"
    "       c.cfop, n.nome natureza_operacao,\n"
    "       ci.descricao || ' - ' || ci.uf inicio_prestacao, cf.descricao || ' - ' || cf.uf fim_prestacao,\n"
    "       c.emitente_razao_social empresa_nome, c.emitente_cnpj empresa_cnpj,\n"
    "       c.emitente_logradouro || ', ' || c.emitente_numero || ' - ' || c.emitente_bairro empresa_endereco,\n"
    "       c.emitente_cidade || ' - ' || c.emitente_uf empresa_cidade, c.emitente_fone empresa_fone,\n"
    "       c.emitente_cep empresa_cep,\n"
    "       DECODE(c.tipo_servico, 0, 'Normal', 1, 'Subcontratação', 2, 'Redespacho', 3, 'Redespacho Intermediário',\n"
    "              4, 'Vinculado ao Multimodal') tipo_servico_descricao,\n"
    "       DECODE(c.forma_pagamento, 0, 'PAGO', 1, 'A PAGAR', 2, 'OUTROS') forma_pagamento_descricao,\n"
    "       c.remetente_razao_social, NVL(c.remetente_cnpj, c.remetente_cpf) remetente_cnpj,\n"
    "       c.remetente_cidade || ' - ' || c.remetente_uf remetente_cidade,\n"
    "       c.destinatario_razao_social, NVL(c.destinatario_cnpj, c.destinatario_cpf) destinatario_cnpj,\n"
    "       c.destinatario_cidade || ' - ' || c.destinatario_uf destinatario_cidade,\n"
    "       c.expedidor_razao_social, NVL(c.expedidor_cnpj, c.expedidor_cpf) expedidor_cnpj,\n"
    "       c.recebedor_razao_social, NVL(c.recebedor_cnpj, c.recebedor_cpf) recebedor_cnpj,\n"
    "       CASE c.tomador_papel WHEN 0 THEN c.remetente_razao_social WHEN 1 THEN c.destinatario_razao_social\n"
    "            WHEN 3 THEN c.destinatario_razao_social ELSE c.tomador_razao_social END tomador_nome,\n"
    "       CASE c.tomador_papel WHEN 0 THEN NVL(c.remetente_cnpj, c.remetente_cpf)\n"
    "            WHEN 1 THEN NVL(c.destinatario_cnpj, c.destinatario_cpf)\n"
    "            WHEN 3 THEN NVL(c.destinatario_cnpj, c.destinatario_cpf)\n"
    "            ELSE NVL(c.tomador_cnpj, c.tomador_cpf) END tomador_cnpj,\n"
    "       c.produto_predominante, c.valor_total_carga, c.valor_prestacao_servico_total valor_prest_servico_total,\n"
    "       c.valor_prestacao_serv_receber, c.icms_cst, c.icms_base_calculo, c.icms_aliquota, c.icms_aliquota_reducao,\n"
    "       c.icms_valor, c.ctesub_valor_documento, c.observacoes_gerais, m.nome motorista_nome, m.cpf motorista_cpf,\n"
    "       NVL2(st.descricao, c.icms_cst || ' - ' || st.descricao, c.icms_cst) icms_situacao,\n"
    "       ct.peso_kg, ct.cubagem_m3, ct.volumes,\n"
    "       REPLACE(TO_CHAR(g.quantidade, 'FM999999999990.0000'), '.', ',') quantidade_carga, g.tipo_medida medida_carga,\n"
    "       s.nome_seguradora seguradora,\n"
    "       DECODE(s.responsavel_seguro, 0, 'Remetente', 1, 'Expedidor', 2, 'Recebedor', 3, 'Destinatário',\n"
    "              4, 'Emitente do CT-e', 5, 'Tomador de Serviço') responsavel_seguro,\n"
    "       s.numero_apolice, s.numero_averbacao,\n"
    "       vp.cnpj_fornecedor pedagio_cnpj_fornecedor, vp.numero_comprovante pedagio_comprovante,\n"
    "       vp.cnpj_pagamento pedagio_cnpj_pagamento, vp.valor_vale_pedagio pedagio_valor\n"
    "  FROM ZORVA_FIS.CTE c\n"
    "  JOIN ZORVA_FIS.CTE_MOTORISTA m ON m.id_cte_motorista = (SELECT MIN(x.id_cte_motorista)\n"
    "                                                           FROM ZORVA_FIS.CTE_MOTORISTA x WHERE x.id_cte = c.id_cte)\n"
    // Each CT-e shows its own insurance, cargo measure and toll voucher: the first row of each.
    "  LEFT JOIN ZORVA_FIS.CTE_SEGURO s ON s.id_cte_seguro = (SELECT MIN(x.id_cte_seguro) FROM ZORVA_FIS.CTE_SEGURO x\n"
    "                                                        WHERE x.id_cte = c.id_cte) AND c.tipo_cte IN (0, 3)\n"
    "  LEFT JOIN ZORVA_FIS.CTE_CARGA g ON g.id_cte_carga = (SELECT MIN(x.id_cte_carga) FROM ZORVA_FIS.CTE_CARGA x\n"
    "                                                      WHERE x.id_cte = c.id_cte) AND c.tipo_cte IN (0, 3)\n"
    "  LEFT JOIN ZORVA_FIS.CTE_VALE_PEDAGIO vp ON vp.id_cte_vale_pedagio = (SELECT MIN(x.id_cte_vale_pedagio)\n"
    "                                                                        FROM ZORVA_FIS.CTE_VALE_PEDAGIO x\n"
    "                                                                       WHERE x.id_cte = c.id_cte)\n"
    "  LEFT JOIN ZORVA_FIS.V_CTE_CARGA_TOTAL ct ON ct.id_cte = c.id_cte\n"
    "  LEFT JOIN ZORVA_FIS.SITUACAO_TRIBUTARIA st ON st.codigo_situacao_tributaria = c.icms_cst\n"
    "  LEFT JOIN ZORVA_MAT.NATUREZA_OPERACAO n ON n.codigo_natureza_operacao = c.cfop\n"
    "  LEFT JOIN ZORVA_FIN.CIDADE ci ON ci.id_cidade = c.id_cidade_inicio_prestacao\n"
    "  LEFT JOIN ZORVA_FIN.CIDADE cf ON cf.id_cidade = c.id_cidade_fim_prestacao\n"
    " WHERE c.id_cte IN (SELECT numero FROM ZORVA.CLAUSULA_IN WHERE chave = CASE WHEN :manual = 1 THEN 25 ELSE 5 END)\n"
    " ORDER BY c.numero_documento, c.id_cte";

const char* const kSqlDocDacte =
    "SELECT d.id_cte_documento, CASE WHEN d.nfe_chave_acesso IS NULL THEN 'NF' ELSE 'NFe' END tp_doc,\n"
    "       'CHAVE: ' || d.nfe_chave_acesso || ' NF ' || SUBSTR(d.nfe_chave_acesso, 26, 9) desc_doc_nfe,\n"
    "       d.cnpj retirada_cnpj, d.serie || '/' || d.numero desc_nf, d.nfe_chave_acesso\n"
    "  FROM ZORVA_FIS.CTE_DOCUMENTO d\n"
    " WHERE d.id_cte = :id_cte\n"
    " ORDER BY d.id_cte_documento";

// The components, then the fare: the components' total over each cargo quantity of unit 01
// (thousands) or 02.
const char* const kSqlServicoDacte =
    "SELECT 1 ordem, s.id_cte_servico, m.nome, s.valor\n"
    "  FROM ZORVA_FIS.CTE_SERVICO_COMPONENTE s\n"
    "  LEFT JOIN ZORVA_FIS.CTE_COMPONENTE_TRANSPORTE t ON t.id_cte_componente_transporte = s.id_componente_transporte\n"
    "  LEFT JOIN ZORVA_MAT.MATERIAL m ON m.codigo_material = t.codigo_material\n"
    " WHERE s.id_cte = :id_cte\n"
    "UNION ALL\n"
    "SELECT 2 ordem, 0 id_cte_servico, 'TARIFA' nome,\n"
    "       SUM((SELECT NVL(SUM(x.valor), 0) FROM ZORVA_FIS.CTE_SERVICO_COMPONENTE x WHERE x.id_cte = g.id_cte)\n"
    "           / NULLIF(CASE g.codigo_unidade_medida WHEN '01' THEN g.quantidade / 1000 ELSE g.quantidade END, 0)) valor\n"
    "  FROM ZORVA_FIS.CTE_CARGA g\n"
    " WHERE g.id_cte = :id_cte AND g.codigo_unidade_medida IN ('01', '02')\n"
    " ORDER BY 1, 2";

const char* const kSqlDacteTransportador =
    "SELECT CASE WHEN NVL(v.tipo_rodado, 0) = 0 THEN 'Reboque' ELSE 'Tração' END tipo,\n"
    "       DECODE(NVL(v.tipo_rodado, 0), 0, 'Não Aplicável', 1, 'Truck', 2, 'Toco', 3, 'Cavalo Mecânico', 4, 'VAN',\n"
    "              5, 'Utilitário', 6, 'Outros') rodado,\n"
    "       v.placa_veiculo placa, v.uf, v.rntrc_proprietario rntrc\n"
    "  FROM ZORVA_FIS.CTE_VEICULO v\n"
    " WHERE v.id_cte = :id_cte\n"
    " ORDER BY v.id_cte_veiculo";

using report::FieldItem;
using report::LabelItem;
using report::MemoItem;

LabelItem& rotulo(report::Band& banda, const QString& nome, const QString& texto, double x, double y, double w,
                  double tamanho = 7, bool negrito = false)
{
    LabelItem& l = banda.add<LabelItem>(nome);
    l.text = texto;
    l.setGeometry(x, y, w, tamanho * 0.5);
    l.font.size = tamanho;
    l.font.bold = negrito;
    return l;
}

FieldItem& campo(report::Band& banda, const QString& campoDados, double x, double y, double w, double tamanho = 7,
                 const QString& dataset = {})
{
    FieldItem& f = banda.add<FieldItem>(QStringLiteral("ppDB") + campoDados);
    f.field = campoDados;
    f.dataset = dataset;
    f.setGeometry(x, y, w, tamanho * 0.5);
    f.font.size = tamanho;
    return f;
}

// A caption above its value.
void quadro(report::Band& banda, const char* titulo, const char* campoDados, double x, double y, double w)
{
    rotulo(banda, {}, QString::fromUtf8(titulo), x, y, w, 6);
    campo(banda, QString::fromLatin1(campoDados), x, y + 3, w);
}

void montarRelatorio(report::Report& r, bool manual)
{
    r.name = manual ? QStringLiteral("ppRCT") : QStringLiteral("DacteConferencia");
    r.title = manual ? QStringLiteral("Conhecimento Transporte CT") : QStringLiteral("DACTE");
    r.page = report::PageSetup::a4();
    r.page.margins = {6.35, 6.35, 6.35, 6.35};
    r.dataset = QStringLiteral("Q_DacteConferencia");
    r.printIfEmpty = false;
    const double largura = r.bandWidth();

    report::Group& grupo = r.addGroup(QStringLiteral("ppHeaderBand1"), QStringLiteral("ID_CTE"));
    report::Band& cab = grupo.header;
    cab.name = QStringLiteral("ppHeaderBand1");
    cab.height = 132;
    report::ImageItem& logo = cab.add<report::ImageItem>(QStringLiteral("ppImageLogo"));
    logo.setGeometry(0, 0, 30, 18);
    logo.fit = report::ImageFit::Proportional;
    if (manual) {
        rotulo(cab, QStringLiteral("ppLabelTitulo"), QStringLiteral("Conhecimento Transporte "), 32, 0, 80, 12, true);
        rotulo(cab, QStringLiteral("ppLabelCT"), QStringLiteral("CT"), 32, 7, 20, 12, true);
    } else {
        rotulo(cab, QStringLiteral("ppLabelTitulo"), QStringLiteral("DACTE"), 32, 0, 40, 14, true);
        rotulo(cab, {}, QStringLiteral("Documento Auxiliar de Conhecimento Transporte Eletrônico"), 32, 8, 110, 8);
        rotulo(cab, {}, QStringLiteral("MODAL"), 150, 0, 30, 6);
        rotulo(cab, {}, QStringLiteral("RODOVIÁRIO"), 150, 3, 40, 9, true);
    }
    // The mark of a print without fiscal value.
    rotulo(cab, QStringLiteral("ppLabelDocumento"), QStringLiteral("Documento"), 150, 8, 45, 10, true);
    rotulo(cab, QStringLiteral("ppLabelSem"), QStringLiteral("sem"), 150, 13, 45, 10, true);
    rotulo(cab, QStringLiteral("ppLabelValorFiscal"), QStringLiteral("Valor Fiscal"), 150, 18, 45, 10, true);

    campo(cab, QStringLiteral("EMPRESA_NOME"), 0, 20, 100, 8).font.bold = true;
    campo(cab, QStringLiteral("EMPRESA_CNPJ"), 0, 25, 60);
    campo(cab, QStringLiteral("EMPRESA_ENDERECO"), 0, 29, 100);
    campo(cab, QStringLiteral("EMPRESA_CIDADE"), 0, 33, 60);
    campo(cab, QStringLiteral("EMPRESA_CEP"), 62, 33, 30);
    campo(cab, QStringLiteral("EMPRESA_FONE"), 0, 37, 40);

    quadro(cab, "MODELO", "MODELO_DOCUMENTO_FISCAL", 105, 24, 15);
    quadro(cab, "SÉRIE", "SERIE", 120, 24, 12);
    quadro(cab, "NÚMERO", "NUMERO_DOCUMENTO", 132, 24, 22);
    rotulo(cab, {}, QStringLiteral("FOLHA"), 154, 24, 14, 6);
    rotulo(cab, QStringLiteral("ppLabelPagina"), QStringLiteral("1/1"), 154, 27, 14);
    quadro(cab, "DATA E HORA DE EMISSÃO", "DATA_EMISSAO", 168, 24, 30);
    quadro(cab, "CHAVE DE ACESSO", "CHAVE_ACESSO", 105, 32, 92);
    if (!manual) {
        LabelItem& aviso = rotulo(cab, {}, QStringLiteral("Consulta de autenticidade no portal nacional do CT-e, no site da Sefaz "
                                                          "Autorizadora, ou em http://www.cte.fazenda.gov.br"),
                                  105, 37, 92, 5);
        aviso.wordWrap = true;
        aviso.height = 5;
    }

    quadro(cab, "TIPO DO SERVIÇO", "TIPO_SERVICO_DESCRICAO", 0, 42, 50);
    quadro(cab, "CFOP", "CFOP", 50, 42, 20);
    quadro(cab, "NATUREZA DA OPERAÇÃO", "NATUREZA_OPERACAO", 70, 42, 70);
    quadro(cab, "FORMA DE PAGAMENTO", "FORMA_PAGAMENTO_DESCRICAO", 140, 42, 50);
    quadro(cab, "INÍCIO DA PRESTAÇÃO", "INICIO_PRESTACAO", 0, 50, 95);
    quadro(cab, "TÉRMINO DA PRESTAÇÃO", "FIM_PRESTACAO", 100, 50, 95);

    quadro(cab, "REMETENTE", "REMETENTE_RAZAO_SOCIAL", 0, 58, 95);
    campo(cab, QStringLiteral("REMETENTE_CNPJ"), 0, 65, 45);
    campo(cab, QStringLiteral("REMETENTE_CIDADE"), 47, 65, 48);
    quadro(cab, "DESTINATÁRIO", "DESTINATARIO_RAZAO_SOCIAL", 100, 58, 95);
    campo(cab, QStringLiteral("DESTINATARIO_CNPJ"), 100, 65, 45);
    campo(cab, QStringLiteral("DESTINATARIO_CIDADE"), 147, 65, 48);
    quadro(cab, "EXPEDIDOR", "EXPEDIDOR_RAZAO_SOCIAL", 0, 70, 95);
    campo(cab, QStringLiteral("EXPEDIDOR_CNPJ"), 0, 77, 45);
    quadro(cab, "RECEBEDOR", "RECEBEDOR_RAZAO_SOCIAL", 100, 70, 95);
    campo(cab, QStringLiteral("RECEBEDOR_CNPJ"), 100, 77, 45);
    quadro(cab, "TOMADOR DO SERVIÇO", "TOMADOR_NOME", 0, 82, 120);
    campo(cab, QStringLiteral("TOMADOR_CNPJ"), 125, 85, 50);

    quadro(cab, "PRODUTO PREDOMINANTE", "PRODUTO_PREDOMINANTE", 0, 90, 90);
    quadro(cab, "VALOR TOTAL DA MERCADORIA", "VALOR_TOTAL_CARGA", 95, 90, 45);
    quadro(cab, "VALOR TOTAL DO SERVIÇO", "VALOR_PREST_SERVICO_TOTAL", 140, 90, 30);
    quadro(cab, "VALOR A RECEBER", "VALOR_PRESTACAO_SERV_RECEBER", 170, 90, 27);
    quadro(cab, "PESO BRUTO (KG)", "PESO_KG", 0, 98, 30);
    quadro(cab, "CUBAGEM (M3)", "CUBAGEM_M3", 30, 98, 30);
    quadro(cab, "QTDE (VOL)", "VOLUMES", 60, 98, 25);
    quadro(cab, "QUANTIDADE", "QUANTIDADE_CARGA", 85, 98, 35);
    quadro(cab, "UNIDADE DE MEDIDA", "MEDIDA_CARGA", 120, 98, 40);
    quadro(cab, "SEGURADORA", "SEGURADORA", 0, 106, 70);
    quadro(cab, "RESPONSÁVEL", "RESPONSAVEL_SEGURO", 70, 106, 40);
    quadro(cab, "NÚMERO DA APÓLICE", "NUMERO_APOLICE", 110, 106, 40);
    quadro(cab, "NÚMERO DA AVERBAÇÃO", "NUMERO_AVERBACAO", 150, 106, 47);
    quadro(cab, "VALE-PEDÁGIO: CNPJ FORNECEDOR", "PEDAGIO_CNPJ_FORNECEDOR", 0, 114, 50);
    quadro(cab, "NÚMERO DO COMPROVANTE", "PEDAGIO_COMPROVANTE", 50, 114, 45);
    quadro(cab, "CNPJ RESPONSÁVEL", "PEDAGIO_CNPJ_PAGAMENTO", 95, 114, 50);
    quadro(cab, "VALOR DO VALE-PEDÁGIO", "PEDAGIO_VALOR", 145, 114, 40);
    quadro(cab, "SITUAÇÃO TRIBUTÁRIA", "ICMS_SITUACAO", 0, 122, 60);
    quadro(cab, "BASE DE CÁLCULO", "ICMS_BASE_CALCULO", 60, 122, 27);
    quadro(cab, "ALÍQ ICMS", "ICMS_ALIQUOTA", 87, 122, 20);
    quadro(cab, "VALOR ICMS", "ICMS_VALOR", 107, 122, 27);
    quadro(cab, "% RED. BC CALC.", "ICMS_ALIQUOTA_REDUCAO", 134, 122, 30);
    quadro(cab, "ICMS ST", "CTESUB_VALOR_DOCUMENTO", 164, 122, 33);
    cab.beforePrint = [](report::Band&) {};

    // The vehicles and the driver of the CT-e.
    report::Band& det = r.detail();
    det.name = QStringLiteral("ppDetailBand4");
    det.height = 14;
    rotulo(det, {}, QStringLiteral("VEÍCULOS"), 0, 0, 40, 6, true);
    MemoItem& veiculos = det.add<MemoItem>(QStringLiteral("ppMemoVeiculos"));
    veiculos.setGeometry(0, 3, 120, 4);
    veiculos.font.size = 7;
    quadro(det, "MOTORISTA", "MOTORISTA_NOME", 125, 0, 50);
    campo(det, QStringLiteral("MOTORISTA_CPF"), 175, 3, 22);

    report::SubDetail& servicos = r.addSubDetail(QStringLiteral("ppSubServicos"), QStringLiteral("Q_ServicoDacte"));
    servicos.header.height = 4;
    rotulo(servicos.header, {}, QStringLiteral("COMPONENTES DO VALOR DA PRESTAÇÃO DO SERVIÇO"), 0, 0, largura, 6, true);
    servicos.detail.height = 4;
    campo(servicos.detail, QStringLiteral("NOME"), 0, 0, 80, 7, QStringLiteral("Q_ServicoDacte"));
    campo(servicos.detail, QStringLiteral("VALOR"), 80, 0, 30, 7, QStringLiteral("Q_ServicoDacte")).displayFormat =
        QStringLiteral("#,0.00");

    report::SubDetail& docs = r.addSubDetail(QStringLiteral("ppSubDocumentos"), QStringLiteral("Q_DocDacte"));
    docs.header.height = 4;
    rotulo(docs.header, {}, QStringLiteral("DOCUMENTOS ORIGINÁRIOS"), 0, 0, 80, 6, true);
    docs.detail.name = QStringLiteral("ppDetailBand6");
    docs.detail.height = 4;
    campo(docs.detail, QStringLiteral("TP_DOC"), 0, 0, 12, 7, QStringLiteral("Q_DocDacte"));
    campo(docs.detail, QStringLiteral("DESC_DOC_NFE"), 12, 0, 130, 7, QStringLiteral("Q_DocDacte")).name =
        QStringLiteral("ppDBChaveNFe");
    campo(docs.detail, QStringLiteral("RETIRADA_CNPJ"), 12, 0, 40, 7, QStringLiteral("Q_DocDacte")).name =
        QStringLiteral("ppDBCnpjDocumento");
    campo(docs.detail, QStringLiteral("DESC_NF"), 55, 0, 40, 7, QStringLiteral("Q_DocDacte")).name =
        QStringLiteral("ppDBDescricaoNF");

    grupo.footer.height = 14;
    rotulo(grupo.footer, {}, QStringLiteral("OBSERVAÇÕES"), 0, 1, 40, 6, true);
    MemoItem& obs = grupo.footer.add<MemoItem>(QStringLiteral("ppMemoObservacoes"));
    obs.setGeometry(0, 4, largura, 8);
    obs.field = QStringLiteral("OBSERVACOES_GERAIS");
    obs.font.size = 7;
}

} // namespace

void TF_eDoc::criarDacteConferencia()
{
    Q_DacteConferencia = CriaConsultaTela(this, QStringLiteral("Q_DacteConferencia"), QString::fromUtf8(kSqlDacteConferencia));
    Q_DacteConferencia->AfterOpen = [this](db::Dataset& q) { Q_DacteConferenciaAfterOpen(q); };
    Q_DocDacte = CriaConsultaTela(this, QStringLiteral("Q_DocDacte"), QString::fromUtf8(kSqlDocDacte));
    Q_ServicoDacte = CriaConsultaTela(this, QStringLiteral("Q_ServicoDacte"), QString::fromUtf8(kSqlServicoDacte));
    Q_DacteTransportador =
        CriaConsultaTela(this, QStringLiteral("Q_DacteTransportador"), QString::fromUtf8(kSqlDacteTransportador));
    for (bool manual : {false, true}) {
        auto relatorio = std::make_shared<report::Report>();
        montarRelatorio(*relatorio, manual);
        report::bindDataset(*relatorio, QStringLiteral("Q_DacteConferencia"), *Q_DacteConferencia);
        report::bindDataset(*relatorio, QStringLiteral("Q_DocDacte"), *Q_DocDacte);
        report::bindDataset(*relatorio, QStringLiteral("Q_ServicoDacte"), *Q_ServicoDacte);
        report::Report* r = relatorio.get();
        relatorio->beforePrint = [this](report::Report& rel) { DacteConferenciaBeforePrint(rel); };
        relatorio->groups().front()->header.beforePrint = [this, r](report::Band&) {
            ppHeaderBand1BeforePrint(*r);
        };
        relatorio->detail().beforePrint = [this, r](report::Band&) {
            ppDetailBand4BeforePrint();
            QStringList linhas;
            for (Q_DacteTransportador->First(); !Q_DacteTransportador->Eof(); Q_DacteTransportador->Next()) {
                auto t = [this](const char* c) { return Q_DacteTransportador->FieldByName(QString::fromLatin1(c)).AsString(); };
                linhas << t("tipo") + QStringLiteral("  ") + t("rodado") + QStringLiteral("  ") + t("placa")
                              + QStringLiteral("  ") + t("uf") + QStringLiteral("  RNTRC ") + t("rntrc");
            }
            r->item<MemoItem>(QStringLiteral("ppMemoVeiculos")).lines = linhas;
        };
        relatorio->subDetails().back()->detail.beforePrint = [this, r](report::Band&) {
            ppDetailBand6BeforePrint(*r);
        };
        (manual ? ppRCT : DacteConferencia) = relatorio;
    }
}

void TF_eDoc::abrirDacteConferencia(int manual)
{
    Q_DacteConferencia->Close();
    Q_DacteConferencia->ParamByName(QStringLiteral("manual")).SetAsInteger(manual);
    Q_DacteConferencia->Open();
}

void TF_eDoc::Q_DacteConferenciaAfterOpen(db::Dataset& q)
{
    for (const char* nome : {"ICMS_BASE_CALCULO", "ICMS_ALIQUOTA", "ICMS_ALIQUOTA_REDUCAO", "ICMS_VALOR", "VALOR_TOTAL_CARGA",
                             "CTESUB_VALOR_DOCUMENTO", "VALOR_PRESTACAO_SERV_RECEBER", "VALOR_PREST_SERVICO_TOTAL", "PEDAGIO_VALOR"})
        if (db::Field* f = q.FindField(QString::fromLatin1(nome)))
            f->SetDisplayFormat(QStringLiteral("#,0.00"));
    for (const char* nome : {"PESO_KG", "CUBAGEM_M3", "VOLUMES"})
        if (db::Field* f = q.FindField(QString::fromLatin1(nome)))
            f->SetDisplayFormat(QStringLiteral("#,0.0000"));
}

namespace {

// The company logo, once, into a visible image that is still empty; a failure leaves it empty.
void carregarLogotipo(report::Report& relatorio)
{
    auto& logo = relatorio.item<report::ImageItem>(QStringLiteral("ppImageLogo"));
    if (!logo.visible || !logo.picture.isNull())
        return;
    try {
        logo.picture = LogotipoEmpresa();
    } catch (const std::exception&) {
    }
}

} // namespace

void TF_eDoc::DacteConferenciaBeforePrint(report::Report& relatorio)
{
    carregarLogotipo(relatorio);
}

void TF_eDoc::ppHeaderBand1BeforePrint(report::Report& relatorio)
{
    carregarLogotipo(relatorio);
    const QVariant id = relatorio.value(QStringLiteral("ID_CTE"));
    for (db::Dataset* q : {Q_DocDacte, Q_ServicoDacte}) {
        q->Close();
        q->ParamByName(QStringLiteral("id_cte")).SetAsFloat(id.toDouble());
        q->Open();
    }
    ++vContadorDacte;
    relatorio.item<LabelItem>(QStringLiteral("ppLabelPagina")).text = QStringLiteral("1/") + QString::number(vContadorDacte);
}

void TF_eDoc::ppDetailBand4BeforePrint()
{
    Q_DacteTransportador->Close();
    Q_DacteTransportador->ParamByName(QStringLiteral("id_cte")).SetAsFloat(Q_DacteConferencia->FieldByName(QStringLiteral("ID_CTE")).AsFloat());
    Q_DacteTransportador->Open();
}

void TF_eDoc::ppDetailBand6BeforePrint(report::Report& relatorio)
{
    const bool comChave = !relatorio.value(QStringLiteral("NFE_CHAVE_ACESSO"), QStringLiteral("Q_DocDacte")).toString().isEmpty();
    relatorio.item<FieldItem>(QStringLiteral("ppDBChaveNFe")).visible = comChave;
    relatorio.item<FieldItem>(QStringLiteral("ppDBCnpjDocumento")).visible = !comChave;
    relatorio.item<FieldItem>(QStringLiteral("ppDBDescricaoNF")).visible = !comChave;
}

} // namespace zorva
