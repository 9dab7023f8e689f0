// Companion operations of the CT-es: the freight letter handed to the subcontracted driver
// (three copies on one sheet, a log row for every real printing, a draft on reprint), the
// fuelling orders of the trips, the undo of a trip's CT-e invoicing ("Desfazer Manifestação"),
// the observations of CT-es in typing and the parameter of the ICMS-ST retention check.
#include "edoc/eDoc/U_eDoc.h"

#include "cte/U_CteApoio.h"
#include "platform/db/Field.h"
#include "platform/db/Query.h"
#include "platform/db/TransactionGuard.h"
#include "platform/report/DatasetSource.h"
#include "platform/report/Report.h"
#include "platform/ui/Abort.h"
#include "platform/ui/Interaction.h"
#include "shell/U_FuncoesBD.h"
#include "shell/U_Preview.h"

namespace zorva {

namespace {

// The letters of the selected CT-es (key 1) under a key of their own (6 first printing, 5
// printed before), subcontractors of the carrier's own fleet left out.
const char* const kSqlCartaFrete =
    "SELECT c.id_cte, c.numero_documento, c.serie, c.emitente_id_entidade, cf.sequencial_carta_frete,\n"
    "       TO_NUMBER(c.serie || cf.numero_carta_frete) numero_carta_frete,\n"
    "       LPAD(TO_CHAR(TO_NUMBER(c.serie || cf.numero_carta_frete)), 13, '0') numero_carta_frete_impresso,\n"
    "       c.emitente_razao_social, c.emitente_cnpj, c.emitente_inscricao_estadual,\n"
    "       c.emitente_logradouro || ', ' || c.emitente_numero || ' - ' || c.emitente_bairro || ' - '\n"
    "           || c.emitente_cidade || '/' || c.emitente_uf emitente_endereco, c.emitente_cep,\n"
    "       s.nome subcontratado_nome, s.cpf_cnpj subcontratado_cnpj,\n"
    "       m.nome motorista_nome, m.cpf motorista_cpf,\n"
    "       CASE c.tomador_papel WHEN 0 THEN c.remetente_razao_social WHEN 1 THEN c.expedidor_razao_social\n"
    "            WHEN 2 THEN c.recebedor_razao_social WHEN 3 THEN c.destinatario_razao_social\n"
    "            ELSE c.tomador_razao_social END tomador_nome,\n"
    "       CASE c.tomador_papel WHEN 0 THEN NVL(c.remetente_cnpj, c.remetente_cpf)\n"
    "            WHEN 1 THEN NVL(c.expedidor_cnpj, c.expedidor_cpf) WHEN 2 THEN NVL(c.recebedor_cnpj, c.recebedor_cpf)\n"
    "            WHEN 3 THEN NVL(c.destinatario_cnpj, c.destinatario_cpf)\n"
    "            ELSE NVL(c.tomador_cnpj, c.tomador_cpf) END tomador_cnpj,\n"
    "       CASE c.tomador_papel WHEN 0 THEN c.remetente_inscricao_estadual WHEN 1 THEN c.expedidor_inscricao_estadual\n"
    "            WHEN 2 THEN c.recebedor_inscricao_estadual WHEN 3 THEN c.destinatario_inscri_estadual\n"
    "            ELSE c.tomador_inscricao_estadual END tomador_inscricao_estadual,\n"
    "       CASE c.tomador_papel\n"
    "            WHEN 0 THEN c.remetente_logradouro || ', ' || c.remetente_numero || ' - ' || c.remetente_bairro || ' - '\n"
    "                        || c.remetente_cidade || '/' || c.remetente_uf\n"
    "            WHEN 1 THEN c.expedidor_endereco || ', ' || c.expedidor_numero || ' - ' || c.expedidor_bairro || ' - '\n"
    "                        || c.expedidor_cidade || '/' || c.expedidor_uf\n"
    "            WHEN 2 THEN c.recebedor_endereco || ', ' || c.recebedor_numero || ' - ' || c.recebedor_bairro || ' - '\n"
    "                        || c.recebedor_cidade || '/' || c.recebedor_uf\n"
    "            WHEN 3 THEN c.destinatario_logradouro || ', ' || c.destinatario_numero || ' - ' || c.destinatario_bairro\n"
    "                        || ' - ' || c.destinatario_cidade || '/' || c.destinatario_uf\n"
    "            ELSE c.tomador_logradouro || ', ' || c.tomador_numero || ' - ' || c.tomador_bairro || ' - '\n"
    "                 || c.tomador_cidade || '/' || c.tomador_uf END tomador_endereco,\n"
    "       e1.numero_placa veiculo1_placa, e1.marca veiculo1_marca, e1.cidade veiculo1_cidade, e1.uf veiculo1_uf,\n"
    "       e2.numero_placa veiculo2_placa, e2.marca veiculo2_marca, e2.cidade veiculo2_cidade, e2.uf veiculo2_uf,\n"
    "       e3.numero_placa veiculo3_placa, e3.marca veiculo3_marca, e3.cidade veiculo3_cidade, e3.uf veiculo3_uf,\n"
    "       e4.numero_placa veiculo4_placa, e4.marca veiculo4_marca, e4.cidade veiculo4_cidade, e4.uf veiculo4_uf,\n"
    "       vp.registro_ciot, NVL(cf.total_subcontratacao, 0) total_subcontratacao,\n"
    "       NVL(vp.valor_inss_subcontratado, 0) valor_inss, NVL(vp.valor_sest_senat_subcontratado, 0) valor_sest_senat,\n"
    "       NVL(vp.valor_adiantamento_subcontratado, 0) valor_adiantamento,\n"
    "       NVL(vp.valor_pedagio_subcontratado, 0) valor_pedagio, NVL(vp.valor_irrf_subcontratado, 0) valor_irrf,\n"
    "       NVL(vp.valor_seguro_subcontratado, 0) valor_seguro,\n"
    "       NVL(cf.total_subcontratacao, 0) - NVL(vp.valor_inss_subcontratado, 0)\n"
    "           - NVL(vp.valor_sest_senat_subcontratado, 0) - NVL(vp.valor_adiantamento_subcontratado, 0)\n"
    "           - NVL(vp.valor_pedagio_subcontratado, 0) - NVL(vp.valor_irrf_subcontratado, 0)\n"
    "           - NVL(vp.valor_seguro_subcontratado, 0) saldo,\n"
    "       c.valor_total_carga, c.produto_predominante, ct.peso_kg, ct.cubagem_m3, ct.volumes,\n"
    "       (SELECT MAX(f.nome) FROM ZORVA_RH.FUNCIONARIO f WHERE f.username = TRIM(USER)) funcionario_nome\n"
    "  FROM ZORVA_FIS.CTE c\n"
    "  JOIN ZORVA_FIS.CTE_CARTA_FRETE cf ON cf.id_cte = c.id_cte\n"
    "  LEFT JOIN ZORVA_FIS.CTE_VIAGEM_PEDIDO vp ON vp.id_cte_pedido = (SELECT MIN(x.id_cte_pedido)\n"
    "                                                                  FROM ZORVA_FIS.CTE_VIAGEM_PEDIDO x\n"
    "                                                                 WHERE x.id_cte = c.id_cte)\n"
    "  LEFT JOIN ZORVA_FIS.CTE_VIAGEM v ON v.id_cte_viagem = c.id_cte_viagem\n"
    "  LEFT JOIN ZORVA_FRO.EQUIPAMENTO e1 ON e1.codigo_equipamento = v.codigo_veiculo1\n"
    "  LEFT JOIN ZORVA_FRO.EQUIPAMENTO e2 ON e2.codigo_equipamento = v.codigo_veiculo2\n"
    "  LEFT JOIN ZORVA_FRO.EQUIPAMENTO e3 ON e3.codigo_equipamento = v.codigo_veiculo3\n"
    "  LEFT JOIN ZORVA_FRO.EQUIPAMENTO e4 ON e4.codigo_equipamento = v.codigo_veiculo4\n"
    "  LEFT JOIN ZORVA_FIS.V_CTE_CARGA_TOTAL ct ON ct.id_cte = c.id_cte\n"
    "  LEFT JOIN ZORVA_VEN.ENTIDADE s ON s.id_entidade = c.subcontratado_id_entidade\n"
    "  LEFT JOIN ZORVA_FIS.CTE_MOTORISTA m ON m.id_cte_motorista = (SELECT MIN(y.id_cte_motorista)\n"
    "                                                                FROM ZORVA_FIS.CTE_MOTORISTA y\n"
    "                                                               WHERE y.id_cte = c.id_cte)\n"
    " WHERE c.id_cte IN (SELECT numero FROM ZORVA.CLAUSULA_IN WHERE chave = 1)\n"
    "   AND c.id_cte IN (SELECT numero FROM ZORVA.CLAUSULA_IN WHERE chave = :chave)\n"
    "   AND NVL(v.subcontratado_frota_propria, 0) = 0\n"
    " ORDER BY c.numero_documento, c.id_cte";

// The documents a CT-e carries: the number, or the NF-e's number inside its key.
const char* const kSqlDocumentosTransportados =
    "SELECT NVL(SUBSTR(d.nfe_chave_acesso, 26, 9), d.numero) numero\n"
    "  FROM ZORVA_FIS.CTE_DOCUMENTO d\n"
    " WHERE d.id_cte = :id_cte\n"
    " ORDER BY d.id_cte_documento";

const char* const kSqlImpressaoCartaFrete =
    "SELECT id_cte_carta_frete_emissao, id_cte_carta_frete, usuario, data\n"
    "  FROM ZORVA_FIS.CTE_CARTA_FRETE_EMISSAO\n"
    " WHERE id_cte_carta_frete = :id_cte_carta_frete";

const char* const kSqlAbastecimento =
    "SELECT DISTINCT a.codigo, a.id_cte_viagem, f.nome fornecedor_nome, c.emitente_razao_social emitente_nome,\n"
    "       a.placa, a.combustivel, m.nome motorista_nome,\n"
    "       CASE WHEN NVL(a.completar_tanque, 0) = 1 THEN 'COMPLETAR O TANQUE'\n"
    "            ELSE TO_CHAR(a.quantidade) || ' LITROS' END quantidade_texto\n"
    "  FROM ZORVA_FIS.CTE_VIAGEM_ABASTECIMENTO a\n"
    "  JOIN ZORVA_FIS.CTE c ON c.id_cte_viagem = a.id_cte_viagem\n"
    "  LEFT JOIN ZORVA_FIS.CATEGORIA_CTE cat ON cat.id_categoria_cte = c.id_categoria_cte\n"
    "  LEFT JOIN ZORVA_VEN.ENTIDADE f ON f.id_entidade = a.fornecedor_id_entidade\n"
    "  LEFT JOIN ZORVA_FIS.CTE_MOTORISTA m ON m.id_cte_motorista = (SELECT MIN(y.id_cte_motorista)\n"
    "                                                                FROM ZORVA_FIS.CTE_MOTORISTA y\n"
    "                                                               WHERE y.id_cte = c.id_cte)\n"
    " WHERE c.id_cte IN (SELECT numero FROM ZORVA.CLAUSULA_IN WHERE chave = 5)\n"
    "   AND NVL(cat.documento_manual, 0) = 0\n"
    "   AND NVL(a.cancelado, 0) = 0\n"
    "   AND a.sequencial_nota_entrada IS NULL\n"
    " ORDER BY a.codigo";

const char* const kSqlVerificaFatNFeCTe =
    "SELECT 1 FROM ZORVA_FIS.CTE c\n"
    " WHERE c.id_cte = :id_cte AND c.sequencial_nota_saida IS NOT NULL";

const char* const kSqlVerificaControle =
    "SELECT * FROM ZORVA_VEN.CONTROLE_ICMSST_RETIDO WHERE sequencial_nota_saida = :P_NOTA_SAIDA";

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

FieldItem& campo(report::Band& banda, const QString& nome, const char* campoDados, double x, double y, double w,
                 double tamanho = 7, const QString& formato = {})
{
    FieldItem& f = banda.add<FieldItem>(nome);
    f.field = QString::fromLatin1(campoDados);
    f.setGeometry(x, y, w, tamanho * 0.5);
    f.font.size = tamanho;
    f.displayFormat = formato;
    return f;
}

// Items of the issuer's header of one copy start with "ppCab".
void montarVia(report::Band& banda, int via, double topo)
{
    const QString s = via == 0 ? QString() : QString::number(via);
    const QString n = QString::number(via + 1);
    auto& logo = banda.add<report::ImageItem>(QStringLiteral("ppLogoEmpresa") + s);
    logo.setGeometry(0, topo, 28, 14);
    logo.fit = report::ImageFit::Proportional;
    campo(banda, QStringLiteral("ppCabNome") + n, "EMITENTE_RAZAO_SOCIAL", 30, topo, 100, 9).font.bold = true;
    rotulo(banda, QStringLiteral("ppCabLblCnpj") + n, QStringLiteral("CNPJ:"), 30, topo + 5, 12);
    campo(banda, QStringLiteral("ppCabCnpj") + n, "EMITENTE_CNPJ", 42, topo + 5, 40);
    rotulo(banda, QStringLiteral("ppCabLblIE") + n, QStringLiteral("I.E.:"), 84, topo + 5, 10);
    campo(banda, QStringLiteral("ppCabIE") + n, "EMITENTE_INSCRICAO_ESTADUAL", 94, topo + 5, 36);
    campo(banda, QStringLiteral("ppCabEndereco") + n, "EMITENTE_ENDERECO", 30, topo + 9, 110);
    rotulo(banda, QStringLiteral("ppCabLblCep") + n, QStringLiteral("CEP:"), 142, topo + 9, 10);
    campo(banda, QStringLiteral("ppCabCep") + n, "EMITENTE_CEP", 152, topo + 9, 25);
    rotulo(banda, QStringLiteral("pplblcontrato") + (via == 0 ? QString() : QStringLiteral("_") + n), QStringLiteral("CARTA FRETE"),
           135, topo, 62, 11, true);
    rotulo(banda, via == 0 ? QStringLiteral("ppLabel278") : QStringLiteral("ppLabel278_") + n, QString(), 135, topo + 5, 62, 8, true);
    rotulo(banda, QStringLiteral("ppCabAdiantamento") + n, QStringLiteral("ADIANTAMENTO DE FRETE"), 0, topo + 16, 60, 8, true);
    rotulo(banda, {}, QStringLiteral("Nº"), 140, topo + 16, 8, 8, true);
    campo(banda, QStringLiteral("ppNumero") + n, "NUMERO_CARTA_FRETE_IMPRESSO", 148, topo + 16, 49, 9).font.bold = true;
    rotulo(banda, QStringLiteral("ppCabMotorista") + n, QStringLiteral("MOTORISTA"), 0, topo + 22, 30, 6, true);
    campo(banda, {}, "MOTORISTA_NOME", 0, topo + 25, 60);
    campo(banda, {}, "MOTORISTA_CPF", 62, topo + 25, 35);
    rotulo(banda, {}, QStringLiteral("CONTRATADO"), 0, topo + 29, 30, 6, true);
    campo(banda, {}, "SUBCONTRATADO_NOME", 0, topo + 32, 60);
    campo(banda, {}, "SUBCONTRATADO_CNPJ", 62, topo + 32, 35);
    rotulo(banda, {}, QStringLiteral("TOMADOR"), 100, topo + 22, 30, 6, true);
    campo(banda, {}, "TOMADOR_NOME", 100, topo + 25, 97);
    rotulo(banda, {}, QStringLiteral("CNPJ/CPF:"), 100, topo + 28.5, 14);
    campo(banda, {}, "TOMADOR_CNPJ", 114, topo + 28.5, 35);
    rotulo(banda, {}, QStringLiteral("I.E.:"), 150, topo + 28.5, 8);
    campo(banda, {}, "TOMADOR_INSCRICAO_ESTADUAL", 158, topo + 28.5, 39);
    campo(banda, {}, "TOMADOR_ENDERECO", 100, topo + 32, 97);
    // The trip's vehicles, one a line: plate, make, city and state.
    rotulo(banda, {}, QStringLiteral("VEÍCULOS"), 0, topo + 36, 30, 6, true);
    for (int v = 1; v <= 4; ++v) {
        const double y = topo + 35.5 + v * 3.5;
        const QByteArray veiculo = "VEICULO" + QByteArray::number(v) + '_';
        campo(banda, {}, (veiculo + "PLACA").constData(), 0, y, 16);
        campo(banda, {}, (veiculo + "MARCA").constData(), 17, y, 30);
        campo(banda, {}, (veiculo + "CIDADE").constData(), 48, y, 38);
        campo(banda, {}, (veiculo + "UF").constData(), 87, y, 8);
    }
    rotulo(banda, {}, QStringLiteral("CARGA"), 100, topo + 36, 30, 6, true);
    const char* carga[][3] = {{"PRODUTO", "PRODUTO_PREDOMINANTE", ""},
                              {"VALOR", "VALOR_TOTAL_CARGA", "#,0.00"},
                              {"PESO (KG)", "PESO_KG", "#,0.0000"},
                              {"VOLUMES", "VOLUMES", "#,0.0000"},
                              {"CUBAGEM (M3)", "CUBAGEM_M3", "#,0.0000"}};
    for (int i = 0; i < 5; ++i) {
        const double y = topo + 39 + (i < 3 ? i : i - 3) * 3.5;
        const double x = i < 3 ? 100 : 150;
        rotulo(banda, {}, QString::fromUtf8(carga[i][0]), x, y, 18, 6);
        campo(banda, {}, carga[i][1], x + 18, y, i < 3 ? 32 : 29, 7, QString::fromLatin1(carga[i][2]));
    }
    rotulo(banda, {}, QStringLiteral("DOCUMENTOS"), 0, topo + 54, 30, 6, true);
    campo(banda, {}, "DOCUMENTOS", 0, topo + 57, 197);
    const char* valores[][2] = {{"FRETE", "TOTAL_SUBCONTRATACAO"}, {"INSS", "VALOR_INSS"},       {"SEST/SENAT", "VALOR_SEST_SENAT"},
                                {"ADIANTAMENTO", "VALOR_ADIANTAMENTO"}, {"PEDÁGIO", "VALOR_PEDAGIO"}, {"IRRF", "VALOR_IRRF"},
                                {"SEGURO", "VALOR_SEGURO"},        {"SALDO", "SALDO"}};
    for (int i = 0; i < 8; ++i) {
        rotulo(banda, {}, QString::fromUtf8(valores[i][0]), i * 24.5, topo + 61, 24, 6, true);
        campo(banda, {}, valores[i][1], i * 24.5, topo + 64, 24, 8, QStringLiteral("#,0.00"));
    }
    MemoItem& memo = banda.add<MemoItem>(QStringLiteral("ppMemo") + n);
    memo.setGeometry(0, topo + 69, 120, 12);
    memo.stretch = false;
    memo.font.size = 7;
    memo.font.bold = true;
    rotulo(banda, QStringLiteral("pplblSemValor") + n, QStringLiteral("RASCUNHO - SEM VALOR"), 125, topo + 70, 72, 12, true)
        .color = Qt::gray;
    rotulo(banda, {}, QStringLiteral("Emitido por:"), 0, topo + 83, 20, 6);
    campo(banda, {}, "FUNCIONARIO_NOME", 20, topo + 83, 80, 6);
    auto& corte = banda.add<report::LineItem>();
    corte.setGeometry(0, topo + 90, 197, 1);
    corte.style = report::LineStyle::Dash;
}

// The print log rows of every letter of the query, all or none: a letter whose printing could not
// be logged is not printed. The failure is told here, once.
bool registrarImpressoes(TF_eDoc& tela, db::Dataset& cartas)
{
    try {
        db::TransactionGuard transacao(BaseDados());
        for (cartas.First(); !cartas.Eof(); cartas.Next())
            tela.registrarImpressaoCartaFrete(cartas.FieldByName(QStringLiteral("SEQUENCIAL_CARTA_FRETE")).AsFloat());
        transacao.commit();
        return true;
    } catch (const std::exception& e) {
        ui::MessageDlg(QStringLiteral("Não foi possível registrar a impressão da Carta Frete!\n")
                           + MensagemErroPacote(QString::fromUtf8(e.what())),
                       ui::mtError, ui::mbOK);
        return false;
    }
}

// DOCUMENTOS: the numbers of the documents the letter's CT-e carries, joined by commas.
void adicionarDocumentosTransportados(db::Dataset& cartas)
{
    cartas.AddField(QStringLiteral("DOCUMENTOS"), db::FieldType::String, 4000, db::FieldKind::Calculated);
    cartas.OnCalcFields = [](db::Dataset& q) {
        db::Query documentos(BaseDados(), QString::fromUtf8(kSqlDocumentosTransportados));
        documentos.bind(QStringLiteral("id_cte"), qint64(q.FieldByName(QStringLiteral("ID_CTE")).AsFloat()));
        documentos.exec();
        QStringList numeros;
        while (documentos.next())
            numeros << documentos.value(0).toString();
        q.FieldByName(QStringLiteral("DOCUMENTOS")).SetAsString(numeros.join(QStringLiteral(", ")));
    };
}

void marcasRascunho(report::Report& relatorio, bool visiveis)
{
    for (int via = 1; via <= 3; ++via)
        relatorio.item<LabelItem>(QStringLiteral("pplblSemValor") + QString::number(via)).visible = visiveis;
}

} // namespace

void TF_eDoc::criarCartaFrete()
{
    Q_CartaFrete = CriaConsultaTela(this, QStringLiteral("Q_CartaFrete"), QString::fromUtf8(kSqlCartaFrete));
    Q_CartaFrete->ParamByName(QStringLiteral("chave")).SetAsInteger(6);
    Q_CartaFreteImpressa = CriaConsultaTela(this, QStringLiteral("Q_CartaFreteImpressa"), QString::fromUtf8(kSqlCartaFrete));
    Q_CartaFreteImpressa->ParamByName(QStringLiteral("chave")).SetAsInteger(5);
    for (db::Dataset* cartas : {Q_CartaFrete, Q_CartaFreteImpressa})
        adicionarDocumentosTransportados(*cartas);
    qryImpressaocartaFrete =
        CriaConsultaTela(this, QStringLiteral("qryImpressaocartaFrete"), QString::fromUtf8(kSqlImpressaoCartaFrete));
    Q_CTE_Viagem_Abastecimento =
        CriaConsultaTela(this, QStringLiteral("Q_CTE_Viagem_Abastecimento"), QString::fromUtf8(kSqlAbastecimento));
    Q_VerificaFat_NFe_CTe = CriaConsultaTela(this, QStringLiteral("Q_VerificaFat_NFe_CTe"), QString::fromUtf8(kSqlVerificaFatNFeCTe));
    Q_VerificaControle = CriaConsultaTela(this, QStringLiteral("Q_VerificaControle"), QString::fromUtf8(kSqlVerificaControle));
    Q_VerificaControle->BeforeOpen = [this](db::Dataset& q) { Q_VerificaControleBeforeOpen(q); };

    ppCartaFrete = std::make_shared<report::Report>();
    report::Report& carta = *ppCartaFrete;
    carta.name = QStringLiteral("ppCartaFrete");
    carta.title = QStringLiteral("Carta Frete");
    carta.page = report::PageSetup::a4();
    carta.page.margins = {6.35, 6.35, 6.35, 6.35};
    carta.dataset = QStringLiteral("CartaFrete");
    carta.printIfEmpty = false;
    carta.detail().height = 280;
    for (int via = 0; via < 3; ++via)
        montarVia(carta.detail(), via, via * 93.0);
    carta.beforePrint = [](report::Report& r) {
        const QImage logo = LogotipoEmpresa();
        for (const char* nome : {"ppLogoEmpresa", "ppLogoEmpresa1", "ppLogoEmpresa2"})
            r.item<report::ImageItem>(QString::fromLatin1(nome)).picture = logo;
    };
    carta.detail().beforePrint = [this](report::Band&) { ppCartaFreteBeforePrint(*ppCartaFrete); };

    ppRViagemAbastecimento = std::make_shared<report::Report>();
    report::Report& abastecimento = *ppRViagemAbastecimento;
    abastecimento.name = QStringLiteral("ppRViagemAbastecimento");
    abastecimento.title = QStringLiteral("Ordem de Abastecimento");
    abastecimento.page = report::PageSetup::a4();
    abastecimento.dataset = QStringLiteral("Q_CTE_Viagem_Abastecimento");
    report::bindDataset(abastecimento, QStringLiteral("Q_CTE_Viagem_Abastecimento"), *Q_CTE_Viagem_Abastecimento);
    report::Band& ordem = abastecimento.detail();
    ordem.name = QStringLiteral("ppDetailBand12");
    ordem.height = 130;
    auto& logo = ordem.add<report::ImageItem>(QStringLiteral("ppImageLogo"));
    logo.setGeometry(0, 0, 30, 15);
    logo.fit = report::ImageFit::Proportional;
    rotulo(ordem, {}, QStringLiteral("ORDEM DE ABASTECIMENTO"), 35, 0, 100, 12, true);
    rotulo(ordem, {}, QStringLiteral("Nº"), 150, 0, 8, 10, true);
    campo(ordem, {}, "CODIGO", 158, 0, 30, 10);
    const char* linhas[][2] = {{"EMITENTE", "EMITENTE_NOME"}, {"POSTO", "FORNECEDOR_NOME"}, {"PLACA", "PLACA"},
                               {"COMBUSTÍVEL", "COMBUSTIVEL"}, {"MOTORISTA", "MOTORISTA_NOME"}, {"QUANTIDADE", "QUANTIDADE_TEXTO"}};
    for (int i = 0; i < 6; ++i) {
        rotulo(ordem, {}, QString::fromUtf8(linhas[i][0]), 0, 20 + i * 8, 35, 8, true);
        campo(ordem, {}, linhas[i][1], 35, 20 + i * 8, 150, 9);
    }
    auto& divisoria = ordem.add<report::LineItem>(QStringLiteral("ppLinhaDivisoria"));
    divisoria.setGeometry(0, 125, abastecimento.bandWidth(), 2);
    divisoria.style = report::LineStyle::Dash;
    abastecimento.beforePrint = [](report::Report& r) {
        auto& imagem = r.item<report::ImageItem>(QStringLiteral("ppImageLogo"));
        if (imagem.visible && imagem.picture.isNull())
            imagem.picture = LogotipoEmpresa();
    };
    // Two orders per page: the line divides the first from the second.
    auto pares = std::make_shared<int>(0);
    abastecimento.beforePrint = [pares, anterior = abastecimento.beforePrint](report::Report& r) {
        *pares = 0;
        anterior(r);
    };
    ordem.beforePrint = [pares, &abastecimento](report::Band&) {
        abastecimento.item<report::LineItem>(QStringLiteral("ppLinhaDivisoria")).visible = (++*pares % 2) == 1;
    };
}

// ---- Freight letter ----

void TF_eDoc::imprimeCartaFrete(bool p_imprimir)
{
    LimpaClausulaIn(5);
    LimpaClausulaIn(6);
    habilitarBotoes(false, false);
    try {
        db::Dataset& selecao = *selecionarCTe();
        if (selecao.IsEmpty()) {
            ui::MessageDlg(QStringLiteral("Nenhum Documento Selecionado para ser Impresso!"), ui::mtWarning, ui::mbOK);
            throw ui::Abort();
        }
        for (selecao.First(); !selecao.Eof(); selecao.Next()) {
            const double id = selecao.FieldByName(QStringLiteral("id_cte")).AsFloat();
            // CT-es issued in a contingency mode print before their authorisation.
            if (selecao.FieldByName(QStringLiteral("situacao")).AsString() != QLatin1String("A")
                && selecao.FieldByName(QStringLiteral("forma_emissao")).AsInteger() == 1) {
                ui::MessageDlg(QStringLiteral("O CT-e ") + QString::number(selecao.FieldByName(QStringLiteral("numero_documento")).AsInteger())
                                   + QStringLiteral(" Não esta com situação Autorizada! Por favor Verifique."),
                               ui::mtWarning, ui::mbOK);
                continue;
            }
            const bool impressa =
                db::Query::scalar(BaseDados(),
                                  QStringLiteral("SELECT COUNT(*) FROM ZORVA_FIS.CTE_CARTA_FRETE f "
                                                 "JOIN ZORVA_FIS.CTE_CARTA_FRETE_EMISSAO e ON e.id_cte_carta_frete = f.sequencial_carta_frete "
                                                 "WHERE f.id_cte = :id"),
                                  {{QStringLiteral("id"), qint64(id)}})
                    .toInt()
                > 0;
            GravaClausulaIn(impressa ? 5 : 6, id);
        }
        Q_CartaFreteImpressa->Close();
        Q_CartaFreteImpressa->Open();
        Q_CartaFrete->Close();
        Q_CartaFrete->Open();
        if (!Q_CartaFrete->IsEmpty()) {
            if (!registrarImpressoes(*this, *Q_CartaFrete)) {
                // Not printed: no entry note is made for these letters either.
                Q_CartaFrete->Close();
                throw ui::Abort();
            }
            report::bindDataset(*ppCartaFrete, QStringLiteral("CartaFrete"), *Q_CartaFrete);
            marcasRascunho(*ppCartaFrete, false);
            exibirCartaFrete(p_imprimir);
        }
        if (!Q_CartaFreteImpressa->IsEmpty())
            reimprimirCartaFrete(p_imprimir);
    } catch (...) {
        habilitarBotoes(true, false);
        throw;
    }
    habilitarBotoes(true, false);
}

void TF_eDoc::reimprimirCartaFrete(bool p_imprimir)
{
    const bool podeReimprimir =
        db::Query::scalar(BaseDados(),
                          QStringLiteral("SELECT COUNT(*) FROM ZORVA_FIS.Parametros_Usuario_2via WHERE usuario = trim(user)"))
            .toInt()
        > 0;
    bool rascunho = true;
    if (podeReimprimir) {
        QStringList numeros;
        for (Q_CartaFreteImpressa->First(); !Q_CartaFreteImpressa->Eof(); Q_CartaFreteImpressa->Next())
            numeros << QString::number(Q_CartaFreteImpressa->FieldByName(QStringLiteral("NUMERO_CARTA_FRETE")).AsFloat(), 'f', 0);
        ui::MessageRequest pergunta;
        pergunta.title = QStringLiteral("Reimpressão de Carta frete");
        pergunta.text = QStringLiteral("Carta Frete  Nº [") + numeros.join(QStringLiteral(", ")) + QStringLiteral("] já impressa.\n")
                        + QStringLiteral("Deseja reimprimir?");
        pergunta.type = ui::mtConfirmation;
        pergunta.buttons = ui::mbYesNo;
        pergunta.height = 150;
        pergunta.checkBoxCaption = QStringLiteral("Modo Rascunho.");
        pergunta.checked = true;
        pergunta.checkBoxWidth = 300;
        if (ui::Interaction::instance().message(pergunta) != ui::mrYes)
            return;
        rascunho = pergunta.checked;
        if (!rascunho && !registrarImpressoes(*this, *Q_CartaFreteImpressa))
            return;
    }
    marcasRascunho(*ppCartaFrete, rascunho);
    report::bindDataset(*ppCartaFrete, QStringLiteral("CartaFrete"), *Q_CartaFreteImpressa);
    exibirCartaFrete(p_imprimir);
}

void TF_eDoc::registrarImpressaoCartaFrete(double idCartaFrete)
{
    db::Query::run(BaseDados(),
                   QStringLiteral("INSERT INTO ZORVA_FIS.CTE_CARTA_FRETE_EMISSAO (id_cte_carta_frete_emissao, id_cte_carta_frete, "
                                  "usuario, data) VALUES (:id, :id_cte_carta_frete, :usuario, :data)"),
                   {{QStringLiteral("id"), ProximoValorSequencia(QStringLiteral("ZORVA_FIS.SQ_CTE_CARTA_FRETE_EMISSAO"))},
                    {QStringLiteral("id_cte_carta_frete"), qint64(idCartaFrete)},
                    {QStringLiteral("usuario"), UsuarioBanco()},
                    {QStringLiteral("data"), DataHoraServidor()}});
}

void TF_eDoc::exibirCartaFrete(bool p_imprimir)
{
    if (p_imprimir)
        imprimirRelatorioDireto(*ppCartaFrete);
    else
        MostraRelatorio(*ppCartaFrete, this);
}

void TF_eDoc::ppCartaFreteBeforePrint(report::Report& relatorio)
{
    const QString ciot = relatorio.value(QStringLiteral("REGISTRO_CIOT")).toString().trimmed();
    auto memo = [&](int via) -> QStringList& { return relatorio.item<MemoItem>(QStringLiteral("ppMemo") + QString::number(via)).lines; };
    const QString titulo = ciot.isEmpty() ? QStringLiteral("CARTA FRETE") : QStringLiteral("CONTRATO DE TRANSPORTES");
    const QString subtitulo = ciot.isEmpty() ? QString() : QStringLiteral("RODOVIÁRIO DE BENS");
    if (!ciot.isEmpty()) {
        for (int via = 1; via <= 3; ++via)
            memo(via) = {QStringLiteral("A T E N Ç Ã O"), QStringLiteral("NÃO NEGOGIAVEL EM POSTOS DE COMBUSTÍVEIS"),
                         QStringLiteral("REGISTRO NO CIOT: ") + ciot};
    } else {
        memo(3) = {QStringLiteral("A T E N Ç Ã O"), QStringLiteral("VALIDO PARA TROCA EM POSTOS DE COMBUSTÍVEIS"),
                   QStringLiteral("EM ATÉ 10 DIAS DA EMISSÃO")};
        memo(1) = {QStringLiteral("A T E N Ç Ã O"), QStringLiteral("NO PAGAMENTO DE ADIANTAMENTO CHECAR NOTA FISCAL,"),
                   QStringLiteral("PLACA E DADOS DO MOTORISTA")};
        memo(2) = {QStringLiteral("A T E N Ç Ã O"), QStringLiteral("NÃO VALE PARA RECEBIMENTO DE FRETE")};
    }
    for (const QString& sufixo : {QString(), QStringLiteral("_2"), QStringLiteral("_3")}) {
        relatorio.item<LabelItem>(QStringLiteral("pplblcontrato") + sufixo).text = titulo;
        relatorio.item<LabelItem>(QStringLiteral("ppLabel278") + sufixo).text = subtitulo;
    }
    if (verificarCabecalhoCartaFrete())
        ajustarCabecalhoCartaFrete(relatorio, !ciot.isEmpty());
    else
        ajustarCabecalhoCartaFrete(relatorio, true);
}

bool TF_eDoc::verificarCabecalhoCartaFrete()
{
    const QVariant emitente = ppCartaFrete->value(QStringLiteral("EMITENTE_ID_ENTIDADE"));
    return db::Query::scalar(BaseDados(),
                             QStringLiteral("SELECT NVL(MAX(retirar_cabecalho_carta_frete), 0) FROM ZORVA_VEN.PARAMETROS "
                                            "WHERE emitente_id_entidade = :emitente"),
                             {{QStringLiteral("emitente"), emitente}})
               .toInt()
           == 1;
}

void TF_eDoc::ajustarCabecalhoCartaFrete(report::Report& relatorio, bool exibir)
{
    const bool retirar = verificarCabecalhoCartaFrete();
    for (report::Band* banda : relatorio.bands())
        for (const auto& item : banda->items()) {
            if (item->name.startsWith(QLatin1String("ppCab")) || item->name.startsWith(QLatin1String("ppLogoEmpresa"))
                || item->name.startsWith(QLatin1String("ppLabel278")))
                item->visible = exibir;
            if (item->name.startsWith(QLatin1String("pplblcontrato")))
                item->visible = !retirar;
        }
}

void TF_eDoc::geraNotaEntradaCartaFrete()
{
    auto gerar = [](const QVariant& id) {
        db::Query::runCommitting(BaseDados(),
                                 QStringLiteral("BEGIN ZORVA_FIS.PKG_CTE.gerar_nota_entrada_carta_frete(:id_cte); COMMIT; END;"),
                                 {{QStringLiteral("id_cte"), id}});
    };
    if (Q_CartaFrete->Active())
        for (Q_CartaFrete->First(); !Q_CartaFrete->Eof(); Q_CartaFrete->Next())
            gerar(qint64(Q_CartaFrete->FieldByName(QStringLiteral("ID_CTE")).AsFloat()));
    if (Q_CartaFreteImpressa->Active())
        for (Q_CartaFreteImpressa->First(); !Q_CartaFreteImpressa->Eof(); Q_CartaFreteImpressa->Next()) {
            const double carta = Q_CartaFreteImpressa->FieldByName(QStringLiteral("SEQUENCIAL_CARTA_FRETE")).AsFloat();
            const QVariant nota = db::Query::scalar(
                BaseDados(), QStringLiteral("SELECT MIN(sequencial_nota_entrada) FROM zorva_mat.nota_entrada WHERE sequencial_carta_frete = :c"),
                {{QStringLiteral("c"), qint64(carta)}});
            if (nota.isNull())
                gerar(qint64(Q_CartaFreteImpressa->FieldByName(QStringLiteral("ID_CTE")).AsFloat()));
        }
}

// ---- Fuelling orders ----

void TF_eDoc::previewAbastecimentoViagem(bool p_imprimir)
{
    LimpaClausulaIn(5);
    try {
        db::Dataset& selecao = *selecionarCTe();
        for (selecao.First(); !selecao.Eof(); selecao.Next())
            GravaClausulaIn(5, selecao.FieldByName(QStringLiteral("id_cte")).AsFloat());
    } catch (const std::exception&) {
    }
    Q_CTE_Viagem_Abastecimento->Close();
    Q_CTE_Viagem_Abastecimento->Open();
    if (Q_CTE_Viagem_Abastecimento->IsEmpty()) {
        ui::MessageDlg(QStringLiteral("Não foi Encontrado Dados para a Impressão!"), ui::mtWarning, ui::mbOK);
        return;
    }
    if (p_imprimir) {
        imprimirRelatorioDireto(*ppRViagemAbastecimento);
        return;
    }
    habilitarBotoes(false, false);
    try {
        MostraRelatorio(*ppRViagemAbastecimento, this);
    } catch (...) {
        habilitarBotoes(true, false);
        throw;
    }
    habilitarBotoes(true, false);
}

// ---- Undo of a trip's CT-e invoicing ----

void TF_eDoc::btnDesfazerFaturamentoCTeClick(QObject*)
{
    VerificaPermissaoFaturarCTe();
    db::Dataset& selecao = *selecionarCTe();
    verificaSelecaoFaturamento(selecao);
    if (ui::MessageDlg(QStringLiteral("Deseja desfazer o faturamento do(s) CTe(s) selecionado(s)?"), ui::mtConfirmation, ui::mbYesNo)
        != ui::mrYes)
        throw ui::Abort();
    habilitarBotoes(false, false);
    try {
        for (selecao.First(); !selecao.Eof(); selecao.Next()) {
            const double cte = selecao.FieldByName(QStringLiteral("id_cte")).AsFloat();
            // The trip of the trip list's current row; without the trip list, the CT-e's own trip.
            const QVariant viagem = Q_Viagem->Active() && !Q_Viagem->IsEmpty()
                                        ? Q_Viagem->FieldByName(QStringLiteral("id_cte_viagem")).Value()
                                        : db::Query::scalar(BaseDados(),
                                                            QStringLiteral("SELECT id_cte_viagem FROM ZORVA_FIS.CTE WHERE id_cte = :id"),
                                                            {{QStringLiteral("id"), qint64(cte)}});
            desfaturarCTe(viagem.toDouble(), cte);
        }
    } catch (...) {
        habilitarBotoes(true, false);
        restaurarSelecao(selecao);
        throw;
    }
    ui::MessageDlg(QStringLiteral("Processamento Concluído!"), ui::mtInformation, ui::mbOK);
    if (db::Dataset* lista = retornarQueryAtiva()) {
        lista->Close();
        lista->Open();
    }
    restaurarSelecao(selecao);
    habilitarBotoes(true, false);
}

void TF_eDoc::desfaturarCTe(double viagem, double cte)
{
    Q_VerificaFat_NFe_CTe->Close();
    Q_VerificaFat_NFe_CTe->ParamByName(QStringLiteral("id_cte")).SetAsFloat(cte);
    Q_VerificaFat_NFe_CTe->Open();
    if (!Q_VerificaFat_NFe_CTe->IsEmpty())
        db::Query::runCommitting(BaseDados(), QStringLiteral("BEGIN zorva_fis.pkg_cte.DESFATURAR_CTE_ROMANEIO(0, :p_id_cte); COMMIT; END;"),
                                 {{QStringLiteral("p_id_cte"), qint64(cte)}});
    else
        db::Query::runCommitting(BaseDados(),
                                 QStringLiteral("BEGIN zorva_fis.pkg_cte.DESFATURAR_CTE(:p_id_viagem, :p_id_cte); COMMIT; END;"),
                                 {{QStringLiteral("p_id_viagem"), qint64(viagem)}, {QStringLiteral("p_id_cte"), qint64(cte)}});
}

// ---- Observations of CT-es in typing ----

bool TF_eDoc::validarObservacoesCTe(db::Dataset& selecao)
{
    if (selecao.IsEmpty()) {
        ui::MessageDlg(QStringLiteral("Selecione um conhecimento para prosseguir!"), ui::mtWarning, ui::mbOK);
        return false;
    }
    // A CT-e without a state is in typing, as the console lists it.
    for (selecao.First(); !selecao.Eof(); selecao.Next())
        if (!selecao.FieldByName(QStringLiteral("situacao")).AsString().isEmpty()
            && selecao.FieldByName(QStringLiteral("situacao")).AsString() != QLatin1String("D")) {
            ui::MessageDlg(QStringLiteral("Somente é permitido alterar observações de conhecimento de transporte em digitaçao!"),
                           ui::mtWarning, ui::mbOK);
            return false;
        }
    return true;
}

void TF_eDoc::btnObservacoesViagemClick(QObject*)
{
    db::Dataset& selecao = *selecionarCTe();
    if (!validarObservacoesCTe(selecao))
        throw ui::Abort();
    selecao.First();
    abrirObservacoes(QVariant(), selecao.FieldByName(QStringLiteral("id_cte")).Value(), QVariant());
    exibirObservacoes();
}

void TF_eDoc::Q_VerificaControleBeforeOpen(db::Dataset& q)
{
    q.ParamByName(QStringLiteral("P_NOTA_SAIDA"))
        .SetValue(Q_Romaneio->Active() && !Q_Romaneio->IsEmpty() ? Q_Romaneio->FieldByName(QStringLiteral("SEQUENCIAL_NOTA_SAIDA")).Value()
                                                                   : QVariant());
}

} // namespace zorva
