// The CF-e SAT client: settings of the coupon's point of sale, the CF-e's TX2 text, the four
// requests to the SAT service, the readers of its answers and the coupon updates.
#include "U_SAT.h"

#include "edoc/printing/DocumentoModelo.h"
#include "edoc/manager/DocumentoTX2.h"
#include "cte/U_CteApoio.h"
#include "platform/db/Connection.h"
#include "platform/db/DbError.h"
#include "platform/db/Field.h"
#include "platform/db/Query.h"
#include "platform/db/TransactionGuard.h"
#include "platform/ui/Interaction.h"
#include "shell/U_Rotinas.h"

#include <QDir>
#include <QHash>
#include <QRegularExpression>

namespace zorva {

TF_SAT* F_SAT = nullptr;

namespace {

const char* const kSemComunicacao =
    "Os parâmetros de comunicação do SAT não estão informados na Tela Parametros de PDV, aba SAT.";
const char* const kSemDelimitador =
    "O Delimitador de arquivo, para documentos do tipo CFE, configurado no sitema está diferente do Delimitador "
    "configurado no RuzudAdoz, por favor verifique.";

const char* const kSqlCupom =
    "SELECT c.numero_cupom, c.chave_acesso, c.situacao, c.criacao_user, c.tipo_emissao_nfce,\n"
    "       pdv.sequencial_pdv, pdv.nfce_impressora, pdv.sat_serie, pdv.sat_porta, pdv.sat_ip, pdv.sat_versao,\n"
    "       pdv.sat_sign_ac, pdv.forma_impressao, p.sat_delimitador, p.cnpj_software_house,\n"
    "       p.sat_cnpj, p.sat_grupo, p.sat_usuario, p.sat_senha, pe.sat_id_modelo_documento,\n"
    "       CASE WHEN NVL(c.cpf, '-') = '00000000000' THEN 0 ELSE 1 END informado_cliente,\n"
    "       CASE WHEN c.id_propriedade_rural IS NOT NULL THEN pr.endereco ELSE cli.endereco END cli_end,\n"
    "       CASE WHEN c.id_propriedade_rural IS NOT NULL THEN pr.bairro ELSE cli.bairro END cli_bairro,\n"
    "       INITCAP(TRIM(cid.descricao)) cli_muni,\n"
    "       cid.uf cli_uf\n"
    "  FROM ZORVA_PDV.CUPOM c\n"
    "  LEFT JOIN ZORVA_PDV.PDV pdv ON pdv.sequencial_pdv = c.sequencial_pdv\n"
    "  LEFT JOIN ZORVA_PDV.PARAMETROS p ON p.codigo_empresa = c.codigo_empresa\n"
    "  LEFT JOIN ZORVA_PDV.PARAMETRO_EMPRESA pe ON pe.codigo_empresa = c.codigo_empresa\n"
    "  LEFT JOIN ZORVA_PDV.CLIENTE cli ON cli.id_cliente = c.id_cliente\n"
    "  LEFT JOIN ZORVA_PDV.PROPRIEDADE_RURAL pr ON pr.id_propriedade_rural = c.id_propriedade_rural\n"
    "  LEFT JOIN ZORVA_PDV.CEP cep ON cep.cep = CASE WHEN c.id_propriedade_rural IS NOT NULL THEN pr.cep ELSE cli.cep END\n"
    "  LEFT JOIN ZORVA_PDV.CIDADE cid ON cid.id_cidade = cep.id_cidade\n"
    " WHERE c.id_cupom = :id_cupom";

const char* const kSqlPDV =
    "SELECT pdv.sat_porta, pdv.sat_ip, pdv.sequencial_pdv, pdv.nfce_impressora, pdv.sat_serie, pdv.forma_impressao,\n"
    "       p.sat_cnpj, p.sat_grupo, p.sat_usuario, p.sat_senha\n"
    "  FROM ZORVA_PDV.PDV pdv\n"
    "  LEFT JOIN ZORVA_PDV.PARAMETROS p ON p.codigo_empresa = pdv.codigo_empresa\n"
    " WHERE pdv.sequencial_pdv = :sequencial_pdv";

const QString kHomologacao = QStringLiteral(
    "EXISTS (SELECT 1 FROM ZORVA_PDV.PARAMETROS ph WHERE ph.codigo_empresa = c.codigo_empresa"
    " AND ph.identificacao_ambiente_nfce = 2)");

QString fmt(const QString& expressao, int casas = 2)
{
    return QStringLiteral("ZORVA_PDV.FORMAT_VALOR_NFCE(%1, %2)").arg(expressao).arg(casas);
}

QString sqlTagsSAT()
{
    const QString identificado = QStringLiteral("NVL(c.cpf, '-') <> '00000000000'");
    const QString propriedade = QStringLiteral("c.id_propriedade_rural IS NOT NULL");
    auto destino = [&](const QString& daPropriedade, const QString& doCliente) {
        return QStringLiteral("CASE WHEN %1 THEN CASE WHEN %2 THEN %3 ELSE %4 END END")
            .arg(identificado, propriedade, daPropriedade, doCliente);
    };
    return QStringLiteral(
               "SELECT TRIM(pdv.sat_versao) versaoDadosEnt_A03,\n"
               "       CASE WHEN %1 THEN '22222222222222' ELSE p.cnpj_software_house END CNPJ_B11,\n"
               "       TRIM(pdv.sat_sign_ac) signAC_B12,\n"
               "       LPAD(c.sequencial_pdv, 3, '0') numeroCaixa_B14,\n"
               "       CASE WHEN %1 THEN '11111111111111' ELSE LPAD(ZORVA_PDV.SO_NUMERO(e.cgc), 14, '0') END CNPJ_C02,\n"
               "       CASE WHEN %1 THEN '111111111111' ELSE NVL(ZORVA_PDV.SO_NUMERO(e.inscricao_estadual), ' ') END IE_C12,\n"
               "       ' ' IM_C13,\n"
               "       ' ' cRegTribISSQN_C15,\n"
               "       'N' indRatISSQN_C16,\n"
               "       CASE WHEN pr.cnpj_propriedade IS NULL THEN\n"
               "                 CASE WHEN LENGTH(c.cpf) = 14 AND c.cpf <> '00000000000' AND NVL(cli.uf, '-') <> 'EX' THEN c.cpf ELSE ' ' END\n"
               "            WHEN c.cpf IS NOT NULL THEN ZORVA_PDV.SO_NUMERO(pr.cnpj_propriedade) END CNPJ_E02,\n"
               "       CASE WHEN pr.cnpj_propriedade IS NULL AND LENGTH(c.cpf) < 14 AND c.cpf <> '00000000000'\n"
               "                 AND NVL(cli.uf, '-') <> 'EX' THEN c.cpf END CPF_E03,\n"
               "       cli.razao_social XNOME_E04,\n")
               .arg(kHomologacao)
           + QStringLiteral(
               "       %1 xLgr_G02,\n"
               "       %2 nro_G03,\n"
               "       %3 xBairro_G05,\n"
               "       %4 xMun_G06,\n"
               "       %5 UF_G07,\n"
               "       %6 vCFeLei12741_W22,\n"
               "       '#FIM TAGS#' FIM\n"
               "  FROM ZORVA_PDV.CUPOM c\n"
               "  JOIN ZORVA_PDV.EMPRESA e ON e.codigo_empresa = c.codigo_empresa\n"
               "  LEFT JOIN ZORVA_PDV.PDV pdv ON pdv.sequencial_pdv = c.sequencial_pdv\n"
               "  LEFT JOIN ZORVA_PDV.PARAMETROS p ON p.codigo_empresa = c.codigo_empresa\n"
               "  LEFT JOIN ZORVA_PDV.CLIENTE cli ON cli.id_cliente = c.id_cliente\n"
               "  LEFT JOIN ZORVA_PDV.PROPRIEDADE_RURAL pr ON pr.id_propriedade_rural = c.id_propriedade_rural\n"
               "  LEFT JOIN ZORVA_PDV.CEP cep ON cep.cep = CASE WHEN c.id_propriedade_rural IS NOT NULL THEN pr.cep ELSE cli.cep END\n"
               "  LEFT JOIN ZORVA_PDV.CIDADE cid ON cid.id_cidade = cep.id_cidade\n"
               " WHERE c.id_cupom = :P_ID_CUPOM")
               .arg(destino(QStringLiteral("TRIM(pr.endereco)"), QStringLiteral("TRIM(cli.endereco)")),
                    destino(QStringLiteral("NVL(TRIM(pr.numero), 'S/N')"), QStringLiteral("NVL(TRIM(cli.numero), 'S/N')")),
                    destino(QStringLiteral("pr.bairro"), QStringLiteral("TRIM(cli.bairro)")),
                    destino(QStringLiteral("INITCAP(TRIM(cid.descricao))"), QStringLiteral("INITCAP(TRIM(cid.descricao))")),
                    destino(QStringLiteral("cid.uf"), QStringLiteral("cid.uf")),
                    fmt(QStringLiteral("CASE WHEN NVL(c.valor_aproximado_tributos, 0) > 0 THEN c.valor_aproximado_tributos"
                                       " ELSE c.valor_total_tributos END")));
}

QString sqlTagsItem()
{
    const QString todos = QStringLiteral(
        "('000','010','020','030','040','041','050','051','060','070','090','100','101','102','110','120','130','140','141',"
        "'150','151','160','170','190','200','201','202','210','220','230','240','241','250','251','260','270','290','500','900')");
    const QString normal = QStringLiteral(
        "('000','010','020','030','040','041','050','051','060','070','090','100','110','120','130','140','141',"
        "'150','151','160','170','190','200','210','220','230','240','241','250','251','260','270','290')");
    const QString tributados = QStringLiteral(
        "('000','010','020','051','070','090','100','110','120','151','170','190','200','210','220','251','270','290','900')");
    const QString simples = QStringLiteral("('101','102','201','202','500','900')");
    const QString base = QStringLiteral("(i.%1_cst IN ('01', '02') OR i.%1_cst NOT IN ('01', '02', '03', '04', '06', '07', '08', '09'))");
    auto se = [](const QString& condicao, const QString& valor, const char* tag) {
        return QStringLiteral("CASE WHEN %1 THEN %2 END %3").arg(condicao, valor, QLatin1String(tag));
    };
    const QStringList colunas{
        QStringLiteral("ROW_NUMBER() OVER (ORDER BY i.sequencial_ins, i.id_cupom_item) nItem_H02"),
        QStringLiteral("pro.codigo_produto cProd_I02"),
        QStringLiteral("pro.descricao xProd_I04"),
        QStringLiteral("CASE WHEN TRIM(cf.codigo_ncm) = '99' THEN cf.codigo_ncm ELSE LPAD(TRIM(REPLACE(cf.codigo_ncm, '.', '')), 8, '0') END NCM_I05"),
        QStringLiteral("LPAD(TRIM(REPLACE(cf.codigo_cest, '.', '')), 7, '0') CEST_I05C"),
        QStringLiteral("i.codigo_natureza_operacao CFOP_I06"),
        QStringLiteral("pro.codigo_unidade_medida uCom_I07"),
        fmt(QStringLiteral("i.quantidade"), 4) + QStringLiteral(" qCom_I08"),
        fmt(QStringLiteral("i.valor_unitario")) + QStringLiteral(" vUnCom_I09"),
        QStringLiteral("'A' indRegra_I11"),
        se(QStringLiteral("(NVL(i.valor_desconto, 0) <> 0 OR NVL(i.valor_desconto_venda, 0) <> 0)"),
           fmt(QStringLiteral("NVL(i.valor_desconto, 0) + NVL(i.valor_desconto_venda, 0)")), "vDesc_I12"),
        se(QStringLiteral("(NVL(i.valor_acrescimo, 0) <> 0 OR NVL(i.valor_acrescimo_venda, 0) <> 0)"),
           fmt(QStringLiteral("NVL(i.valor_acrescimo, 0) + NVL(i.valor_acrescimo_venda, 0)")), "vOutro_I13"),
        fmt(QStringLiteral("CASE WHEN NVL(i.valor_aproximado_tributos, 0) > 0 THEN i.valor_aproximado_tributos"
                           " ELSE i.valor_total_tributos END")) + QStringLiteral(" VITEM12741_M02"),
        se(QStringLiteral("i.icms_cst IN ") + todos, QStringLiteral("DECODE(i.origem, 9, 0, i.origem)"), "Orig_N06"),
        se(QStringLiteral("i.icms_cst IN ") + normal, QStringLiteral("SUBSTR(i.icms_cst, 2, 2)"), "CST_N07"),
        se(QStringLiteral("i.icms_cst IN ") + tributados, fmt(QStringLiteral("i.icms_aliquota")), "pICMS_N08"),
        se(QStringLiteral("i.icms_cst IN ") + simples, QStringLiteral("i.icms_cst"), "CSOSN_N10"),
        QStringLiteral("i.pis_cst CST_Q07"),
        se(base.arg(QStringLiteral("pis")), fmt(QStringLiteral("i.pis_base_calculo")), "vBC_Q08"),
        se(base.arg(QStringLiteral("pis")), fmt(QStringLiteral("i.pis_aliquota / 100"), 4), "pPIS_Q09"),
        se(QStringLiteral("i.pis_cst = '03'"), QStringLiteral("i.quantidade"), "qBCProd_Q11"),
        se(QStringLiteral("i.pis_cst = '03'"), fmt(QStringLiteral("i.pis_valor")), "vAliqProd_Q12"),
        QStringLiteral("i.cofins_cst CST_S07"),
        se(base.arg(QStringLiteral("cofins")), fmt(QStringLiteral("i.cofins_base_calculo")), "vBC_S08"),
        se(base.arg(QStringLiteral("cofins")), fmt(QStringLiteral("i.cofins_aliquota / 100"), 4), "pCOFINS_S09"),
        se(QStringLiteral("i.cofins_cst = '03'"), fmt(QStringLiteral("i.quantidade")), "qBCProd_S11"),
        se(QStringLiteral("i.cofins_cst = '03'"), fmt(QStringLiteral("i.cofins_valor")), "vAliqProd_S12"),
        QStringLiteral("'#FIM TAGS#' FIM"),
    };
    return QStringLiteral("SELECT ") + colunas.join(QStringLiteral(",\n       "))
           + QStringLiteral("\n  FROM ZORVA_PDV.CUPOM_ITEM i\n"
                            "  LEFT JOIN ZORVA_PDV.PRODUTO pro ON pro.id_produto = i.id_produto\n"
                            "  LEFT JOIN ZORVA_PDV.CLASSIFICACAO_FISCAL cf ON cf.id_classificacao_fiscal = pro.id_classificacao_fiscal\n"
                            " WHERE i.id_cupom = :P_ID_CUPOM\n"
                            " ORDER BY i.sequencial_ins, i.id_cupom_item");
}

const char* const kSqlRecebimentos =
    "SELECT cMP_WA03, vMP_WA04, FIM FROM (\n"
    "SELECT 1 grupo, r.id_cupom_recebimento, fp.codigo_forma_pgto_sefaz cMP_WA03,\n"
    "       ZORVA_PDV.FORMAT_VALOR_NFCE(r.valor, 2) vMP_WA04, '#FIM TAGS#' FIM\n"
    "  FROM ZORVA_PDV.CUPOM_RECEBIMENTO r\n"
    "  JOIN ZORVA_PDV.FORMA_PAGAMENTO fp ON fp.id_forma_pagamento = r.id_forma_pagamento\n"
    " WHERE r.id_cupom = :P_ID_CUPOM AND r.origem = 'T' AND NVL(fp.codigo_forma_pgto_sefaz, '-') <> '01'\n"
    "   AND EXISTS (SELECT 1 FROM ZORVA_PDV.TEF_OPERACAO t WHERE t.id_cupom_recebimento = r.id_cupom_recebimento AND t.tef_tipo = 'CRT')\n"
    "   AND NOT EXISTS (SELECT 1 FROM ZORVA_PDV.TEF_OPERACAO t WHERE t.id_cupom_recebimento = r.id_cupom_recebimento AND t.tef_tipo = 'CNC')\n"
    "UNION ALL\n"
    "SELECT 2, r.id_cupom_recebimento, fp.codigo_forma_pgto_sefaz, ZORVA_PDV.FORMAT_VALOR_NFCE(r.valor, 2), '#FIM TAGS#'\n"
    "  FROM ZORVA_PDV.CUPOM_RECEBIMENTO r\n"
    "  JOIN ZORVA_PDV.FORMA_PAGAMENTO fp ON fp.id_forma_pagamento = r.id_forma_pagamento\n"
    " WHERE r.id_cupom = :P_ID_CUPOM AND NVL(r.origem, 'M') = 'M' AND NVL(fp.codigo_forma_pgto_sefaz, '-') <> '01'\n"
    "UNION ALL\n"
    "SELECT 3, r.id_cupom_recebimento, '01', ZORVA_PDV.FORMAT_VALOR_NFCE(NVL(r.valor, 0) + NVL(c.valor_troco, 0), 2), '#FIM TAGS#'\n"
    "  FROM ZORVA_PDV.CUPOM_RECEBIMENTO r\n"
    "  JOIN ZORVA_PDV.CUPOM c ON c.id_cupom = r.id_cupom\n"
    "  JOIN ZORVA_PDV.FORMA_PAGAMENTO fp ON fp.id_forma_pagamento = r.id_forma_pagamento\n"
    " WHERE r.id_cupom = :P_ID_CUPOM AND NVL(r.origem, 'M') = 'M' AND fp.codigo_forma_pgto_sefaz = '01'\n"
    ") x ORDER BY grupo, id_cupom_recebimento";

db::Connection& conexaoPDV()
{
    if (db::Connection* c = db::Connection::byName(kConexaoPDV))
        return *c;
    throw db::DbError(QStringLiteral("Database '%1' not found").arg(kConexaoPDV));
}

db::Connection& conexaoBase()
{
    if (db::Connection* c = db::Connection::byName(QStringLiteral("Data_Base")))
        return *c;
    throw db::DbError(QStringLiteral("Database 'Data_Base' not found"));
}

// The columns of the first row of a statement, by upper-case name; empty without a row.
QHash<QString, QString> linha(db::Connection& c, const QString& sql, const QString& parametro, const QVariant& valor)
{
    db::Query q(c, sql);
    q.bind(parametro, valor);
    q.exec();
    QHash<QString, QString> r;
    if (q.next())
        for (int i = 0; i < q.columnCount(); ++i)
            r.insert(q.columnName(i).toUpper(), q.value(i).toString());
    return r;
}

QString mensagem(const std::exception& e)
{
    return QString::fromUtf8(e.what());
}

// A PDF of the service, saved in the client's own temporary folder under the CF-e's key (a key
// of 44 digits only: the answer names the file).
QString arquivoPDF(const QString& pasta, const QString& chave)
{
    static const QRegularExpression chave44(QStringLiteral("^\\d{44}$"));
    if (!chave44.match(chave).hasMatch())
        throw std::runtime_error(("Chave de acesso inválida para o arquivo do CF-e: " + chave).toStdString());
    return pasta + chave + QStringLiteral(".pdf");
}

} // namespace

// ---- TF_SAT ----

TF_SAT::TF_SAT(QWidget* owner) : ui::TForm(owner, QStringLiteral("F_SAT"))
{
    setCaption(QStringLiteral("SAT"));
    Q_TagsSAT = CriaConsultaTela(this, QStringLiteral("Q_TagsSAT"), sqlTagsSAT());
    Q_TagsSatItem = CriaConsultaTela(this, QStringLiteral("Q_TagsSatItem"), sqlTagsItem());
    Q_TagsRecebCupom = CriaConsultaTela(this, QStringLiteral("Q_TagsRecebCupom"), QString::fromLatin1(kSqlRecebimentos));
    for (db::Dataset* q : {Q_TagsSAT, Q_TagsSatItem, Q_TagsRecebCupom})
        q->SetDatabaseName(kConexaoPDV);
}

TF_SAT::~TF_SAT()
{
    if (F_SAT == this)
        F_SAT = nullptr;
}

void TF_SAT::GerarTags(QStringList& arquivo, const db::Dataset& Q_Tags) const
{
    for (int i = 0; i < Q_Tags.FieldCount(); ++i) {
        const db::Field& campo = Q_Tags.Fields(i);
        if (campo.FieldName().toUpper() == QLatin1String("FIM"))
            break;
        if (campo.IsNull())
            continue;
        arquivo << campo.FieldName() + QLatin1Char('=') + JuntaLinhas(ReplaceCaracteres(campo.AsString())).trimmed();
    }
}

// ---- TSAT: construction ----

void TSAT::criarForm()
{
    form_ = std::make_unique<TF_SAT>();
    F_SAT = form_.get();
}

TSAT::~TSAT()
{
    for (db::Dataset* q : {form_->Q_TagsSAT, form_->Q_TagsSatItem, form_->Q_TagsRecebCupom})
        q->Close();
}

void TSAT::configurarHttp(const QString& cnpj, const QString& grupo, const QString& usuario, const QString& senha)
{
    ParametrosManager p;
    p.host = FIpSat;
    p.porta = FPortaSat;
    p.cnpj = cnpj;
    p.grupo = grupo;
    p.usuario = usuario;
    p.senha = senha;
    p.delimitador = FDelimitador;
    form_->IdHTTP1.configurar(p);
}

TSAT::TSAT(double id_cupom, TTipoConexao tipoConexao)
{
    criarForm();
    const auto c = linha(tipoConexao == tcDBE ? conexaoPDV() : conexaoBase(), QString::fromLatin1(kSqlCupom),
                         QStringLiteral("id_cupom"), qint64(id_cupom));
    FPortaSat = c.value(QStringLiteral("SAT_PORTA")).trimmed();
    FIpSat = c.value(QStringLiteral("SAT_IP")).trimmed();
    FSequencialPDV = c.value(QStringLiteral("SEQUENCIAL_PDV")).toDouble();
    FNumeroCupom = c.value(QStringLiteral("NUMERO_CUPOM"));
    FDelimitador = c.value(QStringLiteral("SAT_DELIMITADOR"));
    FNomeImpressora = c.value(QStringLiteral("NFCE_IMPRESSORA"));
    FSerie = c.value(QStringLiteral("SAT_SERIE"));
    FFormaImpressao = c.value(QStringLiteral("FORMA_IMPRESSAO"));
    FIdCupom = QString::number(qint64(id_cupom));

    const struct {
        const char* coluna;
        const char* mensagem;
    } obrigatorios[] = {
        {"SAT_DELIMITADOR", "O delimitador de campo utilizado na leitura do arquivo de retorno não está configurado na "
                            "zorva_pdv.parametros campo sat_delimitador."},
        {"CNPJ_SOFTWARE_HOUSE", "O CNPJ da Software House não está parametrizado."},
        {"SAT_VERSAO", "A versão do SAT utilizado não está parametrizada."},
        {"SAT_ID_MODELO_DOCUMENTO", "O modelo de documento utilizado para o SAT não está parametrizado."},
        {"SAT_SIGN_AC", "A assinatura do SAT não está parametrizada."},
    };
    const struct {
        const char* coluna;
        const char* mensagem;
    } consumidor[] = {
        {"CLI_UF", "A UF do cliente não foi informada. Por favor verifique se o CEP do cliente está cadastrado."},
        {"CLI_MUNI", "O município do cliente não foi informado. Por favor verifique se o município está informado no "
                     "cadastro do cliente."},
        {"CLI_BAIRRO", "O bairro do cliente não foi informado. Por favor verifique se o bairro está informado no "
                       "cadastro do cliente."},
        {"CLI_END", "O endereço do cliente não foi informado. Por favor verifique se o endereço está informado no "
                    "cadastro do cliente."},
    };
    if (FPortaSat.isEmpty() || FIpSat.isEmpty())
        throw std::runtime_error(kSemComunicacao);
    for (const auto& o : obrigatorios)
        if (c.value(QString::fromLatin1(o.coluna)).trimmed().isEmpty())
            throw std::runtime_error(o.mensagem);
    if (c.value(QStringLiteral("INFORMADO_CLIENTE")) == QLatin1String("1"))
        for (const auto& o : consumidor)
            if (c.value(QString::fromLatin1(o.coluna)).trimmed().isEmpty())
                throw std::runtime_error(o.mensagem);
    configurarHttp(c.value(QStringLiteral("SAT_CNPJ")), c.value(QStringLiteral("SAT_GRUPO")),
                   c.value(QStringLiteral("SAT_USUARIO")), c.value(QStringLiteral("SAT_SENHA")));
}

TSAT::TSAT(double sequencialPDV)
{
    criarForm();
    const auto c = linha(conexaoPDV(), QString::fromLatin1(kSqlPDV), QStringLiteral("sequencial_pdv"), qint64(sequencialPDV));
    FPortaSat = c.value(QStringLiteral("SAT_PORTA")).trimmed();
    FIpSat = c.value(QStringLiteral("SAT_IP")).trimmed();
    FSequencialPDV = c.value(QStringLiteral("SEQUENCIAL_PDV")).toDouble();
    FNomeImpressora = c.value(QStringLiteral("NFCE_IMPRESSORA"));
    FSerie = c.value(QStringLiteral("SAT_SERIE"));
    FFormaImpressao = c.value(QStringLiteral("FORMA_IMPRESSAO"));
    if (FPortaSat.isEmpty() || FIpSat.isEmpty())
        throw std::runtime_error(kSemComunicacao);
    configurarHttp(c.value(QStringLiteral("SAT_CNPJ")), c.value(QStringLiteral("SAT_GRUPO")),
                   c.value(QStringLiteral("SAT_USUARIO")), c.value(QStringLiteral("SAT_SENHA")));
}

// ---- TX2 ----

void TSAT::GerarTX2Sat(int vExisteCST900, TNFCe& rCFe, db::Dataset& q_Parametros, ui::TRichEdit* mmFita)
{
    Q_UNUSED(vExisteCST900);
    Q_UNUSED(mmFita);
    QStringList& t = rCFe.NFCe;
    t.clear();
    TF_SAT& f = *form_;
    try {
        t << QStringLiteral("Formato=tx2") << QStringLiteral("IdIntegracao=") + FIdCupom << QStringLiteral("INCLUIR");
        abrir(*f.Q_TagsSAT, QStringLiteral("P_ID_CUPOM"), qint64(rCFe.id_NFCe));
        f.GerarTags(t, *f.Q_TagsSAT);
        f.Q_TagsSAT->Close();
        abrir(*f.Q_TagsSatItem, QStringLiteral("P_ID_CUPOM"), FIdCupom.toLongLong());
        for (f.Q_TagsSatItem->First(); !f.Q_TagsSatItem->Eof(); f.Q_TagsSatItem->Next()) {
            t << QStringLiteral("INCLUIRITEM");
            f.GerarTags(t, *f.Q_TagsSatItem);
            t << QStringLiteral("SALVARITEM");
        }
        f.Q_TagsSatItem->Close();
        abrir(*f.Q_TagsRecebCupom, QStringLiteral("P_ID_CUPOM"), FIdCupom.toLongLong());
        for (f.Q_TagsRecebCupom->First(); !f.Q_TagsRecebCupom->Eof(); f.Q_TagsRecebCupom->Next()) {
            t << QStringLiteral("INCLUIRPARTE=PAGAMENTO");
            f.GerarTags(t, *f.Q_TagsRecebCupom);
            t << QStringLiteral("SALVARPARTE=PAGAMENTO");
        }
        f.Q_TagsRecebCupom->Close();
        const QString impressora = q_Parametros.FieldByName(QStringLiteral("nfce_impressora")).AsString();
        if (q_Parametros.FieldByName(QStringLiteral("forma_impressao")).AsString() == QLatin1String("E") && !impressora.isEmpty())
            t << QStringLiteral("Impressora=") + impressora;
        t << QStringLiteral("SALVAR");
    } catch (const std::exception& e) {
        f.Q_TagsSAT->Close();
        throw std::runtime_error(e.what());
    }
}

// ---- Requests ----

TRetornoManager TSAT::enviarCFESat(int vExisteCST900, TNFCe& rCFe, db::Dataset& q_Parametros, ui::TRichEdit* mmFita)
{
    TRetornoManager resultado;
    FFalhaAposEnvio.clear();
    const QString prefixo = QStringLiteral("Ocorreu um erro ao enviar o CF-e ao SAT. Segue abaixo o erro retornado.\n");
    QString resposta;
    bool postado = false;
    try {
        GerarTX2Sat(vExisteCST900, rCFe, q_Parametros, mmFita);
        const QString texto = textoTX2(rCFe.NFCe);
        postado = true;
        try {
            resposta = form_->IdHTTP1.post(QStringLiteral("/ManagerAPIWeb/nfce/envia"), urlEncodeTX2(texto));
        } catch (const ErroManager& e) {
            if (e.naoEnviado())
                throw TEnvioRecusadoSAT((prefixo + mensagem(e)).toStdString());
            throw;
        }
        AtualizarTX2(texto);
    } catch (const TEnvioRecusadoSAT&) {
        throw;
    } catch (const std::exception& e) {
        // Before the post nothing left; after it the equipment may hold a signed CF-e.
        if (!postado)
            throw TEnvioRecusadoSAT((prefixo + mensagem(e)).toStdString());
        throw std::runtime_error((prefixo + mensagem(e)).toStdString());
    }
    try {
        VerificarExcecao(resposta);
    } catch (const std::exception& e) {
        throw TEnvioRecusadoSAT((prefixo + mensagem(e)).toStdString());
    }
    if (resposta.isEmpty())
        throw std::runtime_error((prefixo + QStringLiteral("Problema ao Enviar CFe ao SAT: O retorno não foi preenchido pelo SAT")).toStdString());
    QString stat;
    try {
        stat = LerRetornoEnvio(resposta);
    } catch (const std::exception& e) {
        throw std::runtime_error((prefixo + mensagem(e)).toStdString());
    }
    if (stat != QLatin1String("06000"))
        throw TEnvioRecusadoSAT((prefixo + QStringLiteral("Problema ao Enviar CFe ao SAT: ") + resposta).toStdString());
    // The equipment has signed the CF-e: its key and protocol are kept at once, and what fails
    // from here on is told apart without undoing the send.
    gravarChaveProtocolo();
    resultado.id_documento = FIdCupom.toDouble();
    resultado.chaveAcesso = FChave;
    resultado.protocolo = FProtocolo;
    resultado.situacao = QStringLiteral("P");
    try {
        resultado = ConsultarCFeSAT();
    } catch (const std::exception& e) {
        FFalhaAposEnvio = QStringLiteral("O CF-e foi aceito pelo SAT (chave %1), mas a consulta falhou: ").arg(FChave) + mensagem(e);
        resultado.descricaoRetorno = FFalhaAposEnvio;
        return resultado;
    }
    try {
        ImprimirCFE(FChave);
    } catch (const std::exception& e) {
        FFalhaAposEnvio = QStringLiteral("Falha ao imprimir o CF-e: ") + mensagem(e);
    }
    return resultado;
}

TRetornoManager TSAT::ConsultarCFeSAT()
{
    const QString resposta = form_->IdHTTP1.get(
        QStringLiteral("/ManagerAPIWeb/nfce/consultaoffline?consulta=sat&filtro=idintegracao=") + FIdCupom);
    if (resposta.isEmpty())
        throw std::runtime_error("Problema ao Consultar CFe no SAT: O retorno não foi preenchido pelo SAT");
    if (resposta.toUpper().contains(QStringLiteral("NENHUM REGISTRO FOI ENCONTRADO")))
        throw TRegistroNaoEncontrado("O Cupom Consultado não foi encontrado no SAT.");
    VerificarExcecao(resposta);
    LerRetornoConsulta(resposta);
    TRetornoManager r;
    r.id_documento = FIdCupom.toDouble();
    r.numero_documento = FNumeroCupomConsulta;
    r.chaveAcesso = FChave;
    if (FStat == QLatin1String("06000")) {
        r.situacao = QStringLiteral("A");
        r.codigoRetorno = QStringLiteral("100");
        r.descricaoRetorno = QStringLiteral("Autorizado o uso da CFe pelo SAT.");
    } else if (FStat == QLatin1String("07000")) {
        r.situacao = QStringLiteral("C");
        r.codigoRetorno = QStringLiteral("101");
        r.descricaoRetorno = QStringLiteral("Cancelamento Homologado pelo SAT.");
    }
    AtualizarCupom(r.situacao);
    return r;
}

TRetornoManager TSAT::CancelarCFESAT(const QString& Chave_Acesso, const QString& justificativa)
{
    Q_UNUSED(justificativa);
    QString resposta;
    try {
        resposta = form_->IdHTTP1.post(QStringLiteral("/ManagerAPIWeb/nfce/cancela"),
                                       urlEncodeTX2(QStringLiteral("chavenota=") + Chave_Acesso));
    } catch (const ErroManager& e) {
        if (e.naoEnviado())
            throw;
        throw TCancelamentoIncertoSAT(e.what());
    }
    VerificarExcecao(resposta);
    try {
        LerRetornoCancelamento(resposta);
    } catch (const std::exception& e) {
        throw TCancelamentoIncertoSAT(e.what());
    }
    TRetornoManager r;
    r.id_documento = FIdCupom.toDouble();
    if (FStat == QLatin1String("07000")) {
        r.situacao = QStringLiteral("C");
        r.descricaoRetorno = FDescricao;
    } else {
        r.descricaoRetorno = QStringLiteral("\n Problema ao Cancelar CFe pelo SAT. \n") + FStat + QStringLiteral(": ") + FDescricao;
    }
    return r;
}

QString TSAT::ImprimirCFE(const QString& chaveAcesso)
{
    const QString base = QStringLiteral("/ManagerAPIWeb/nfce/imprime?ChaveNota=") + codificaValor(chaveAcesso);
    if (FFormaImpressao == QLatin1String("E")) {
        QString caminho = base + QStringLiteral("&Url=0&ModoImpressao=impressora");
        if (!FNomeImpressora.isEmpty())
            caminho += QStringLiteral("&Impressora=") + codificaValor(FNomeImpressora);
        return form_->IdHTTP1.get(caminho + QStringLiteral("&quantidade=1"));
    }
    // The key names the file: refused before anything is asked when it is not a key.
    const QString arquivo = arquivoPDF(PastaTemporaria(pastaTemporaria_), chaveAcesso);
    const QString resposta = form_->IdHTTP1.get(base + QStringLiteral("&Url=1&ModoImpressao=PDF"));
    const net::HttpResponse baixado = form_->IdHTTP1.cliente().download(resposta.trimmed(), arquivo);
    if (!baixado.isSuccess())
        throw std::runtime_error(QStringLiteral("Não foi possível baixar o PDF do CF-e (HTTP %1).").arg(baixado.status).toStdString());
    if (!ui::Interaction::instance().shellPrint(arquivo))
        throw std::runtime_error(("Não foi possível mandar o PDF do CF-e à impressora: " + arquivo).toStdString());
    return resposta;
}

// ---- Answers ----

namespace {

void exigirDelimitador(const QString& retorno, const QString& d)
{
    if (d.isEmpty() || !retorno.contains(d))
        throw std::runtime_error(kSemDelimitador);
}

// The text before the first delimiter, removed with the delimiter's first character (the whole
// delimiter when it is one character); empty, and nothing removed, when no delimiter follows.
QString campo(QString& texto, const QString& d)
{
    const qsizetype p = texto.indexOf(d);
    if (p < 0)
        return {};
    const QString valor = texto.left(p);
    texto.remove(0, p + 1);
    return valor;
}

// The status, and the description: the rest from the delimiter after the status.
void statusEDescricao(CamposRetornoSAT& r, const QString& texto, const QString& d)
{
    const qsizetype p = texto.indexOf(d);
    r.stat = p < 0 ? QString() : texto.left(p);
    r.descricao = p < 0 ? QString() : texto.mid(p);
}

} // namespace

CamposRetornoSAT lerRetornoEnvioSAT(const QString& retorno, const QString& d)
{
    exigirDelimitador(retorno, d);
    CamposRetornoSAT r;
    QString texto = retorno;
    r.protocolo = campo(texto, d);
    r.chave = campo(texto, d);
    statusEDescricao(r, texto, d);
    return r;
}

CamposRetornoSAT lerRetornoCancelamentoSAT(const QString& retorno, const QString& d)
{
    exigirDelimitador(retorno, d);
    CamposRetornoSAT r;
    QString texto = retorno;
    r.protocolo = campo(texto, d);
    statusEDescricao(r, texto, d);
    return r;
}

CamposRetornoSAT lerRetornoConsultaSAT(const QString& retorno, const QString& d)
{
    exigirDelimitador(retorno, d);
    CamposRetornoSAT r;
    QString texto = retorno;
    r.chave = campo(texto, d);
    campo(texto, d);
    r.stat = campo(texto, d);
    campo(texto, d);
    const QString data = campo(texto, d).remove(QLatin1Char('-'));
    r.horaEmissao = campo(texto, d);
    r.numeroCupom = campo(texto, d);
    campo(texto, d);
    campo(texto, d);
    r.descricao = campo(texto, d);
    r.dataEmissao = data.mid(6, 2) + QLatin1Char('/') + data.mid(4, 2) + QLatin1Char('/') + data.left(4);
    return r;
}

void verificarExcecaoSAT(const QString& retorno, const QString& d)
{
    if (!retorno.contains(QLatin1String("EXCEPTION"), Qt::CaseInsensitive))
        return;
    QString texto = retorno;
    for (int vez = 0; vez < 2; ++vez) {
        const qsizetype p = d.isEmpty() ? -1 : texto.indexOf(d);
        if (p >= 0)
            texto.remove(0, p + d.size());
    }
    throw std::runtime_error((QStringLiteral(" ") + texto).toStdString());
}

QString TSAT::LerRetornoEnvio(const QString& retorno)
{
    const CamposRetornoSAT r = lerRetornoEnvioSAT(retorno, FDelimitador);
    FProtocolo = r.protocolo;
    FChave = r.chave;
    FStat = r.stat;
    FDescricao = r.descricao;
    return FStat;
}

QString TSAT::LerRetornoCancelamento(const QString& retorno)
{
    const CamposRetornoSAT r = lerRetornoCancelamentoSAT(retorno, FDelimitador);
    FProtocolo = r.protocolo;
    FStat = r.stat;
    FDescricao = r.descricao;
    return FStat;
}

void TSAT::LerRetornoConsulta(const QString& retorno)
{
    const CamposRetornoSAT r = lerRetornoConsultaSAT(retorno, FDelimitador);
    FChave = r.chave;
    FStat = r.stat;
    FHoraEmissao = r.horaEmissao;
    FNumeroCupomConsulta = r.numeroCupom;
    FNumeroCupom = r.numeroCupom;
    FDescricao = r.descricao;
    FDataEmissao = r.dataEmissao;
}

void TSAT::VerificarExcecao(const QString& retorno) const
{
    verificarExcecaoSAT(retorno, FDelimitador);
}

// ---- Coupon updates ----

void TSAT::AtualizarCupom(const QString& situacao)
{
    if (situacao.isEmpty())
        return;
    const QDateTime autorizacao = QDateTime::fromString(FDataEmissao + QLatin1Char(' ') + FHoraEmissao.trimmed(),
                                                        QStringLiteral("dd/MM/yyyy HH:mm:ss"));
    gravarCupom(QStringLiteral("Falha ao atualizar o cupom! "),
                QStringLiteral("UPDATE ZORVA_PDV.CUPOM SET situacao = :situacao, chave_acesso = :chave,\n"
                               "       numero_documento = :numero, serie_nfe = :serie,\n"
                               "       data_autorizacao = CASE WHEN :situacao = 'A' THEN NVL(data_autorizacao, :autorizacao)\n"
                               "                               ELSE data_autorizacao END\n"
                               " WHERE id_cupom = :id AND NVL(situacao, '-') <> :situacao"),
                {{QStringLiteral("situacao"), situacao},
                 {QStringLiteral("chave"), FChave},
                 {QStringLiteral("numero"), FNumeroCupomConsulta},
                 {QStringLiteral("serie"), FSerie},
                 {QStringLiteral("autorizacao"), autorizacao.isValid() ? QVariant(autorizacao) : QVariant()},
                 {QStringLiteral("id"), FIdCupom.toLongLong()}});
}

void TSAT::AtualizarTX2(const QString& texto)
{
    gravarCupom(QStringLiteral("Erro ao atualizar o TX2!\n"),
                QStringLiteral("UPDATE ZORVA_PDV.CUPOM SET txt2 = :texto WHERE id_cupom = :id"),
                {{QStringLiteral("texto"), texto}, {QStringLiteral("id"), FIdCupom.toLongLong()}});
}

void TSAT::gravarChaveProtocolo()
{
    gravarCupom(QStringLiteral("Falha ao atualizar o cupom! "),
                QStringLiteral("UPDATE ZORVA_PDV.CUPOM SET chave_acesso = :chave, numero_protocolo = :protocolo\n"
                               " WHERE id_cupom = :id"),
                {{QStringLiteral("chave"), FChave},
                 {QStringLiteral("protocolo"), FProtocolo},
                 {QStringLiteral("id"), FIdCupom.toLongLong()}});
}

void TSAT::gravarCupom(const QString& falha, const QString& sql, const std::vector<std::pair<QString, QVariant>>& parametros)
{
    try {
        db::Connection& c = conexaoPDV();
        db::TransactionGuard transacao(c);
        db::Query::run(c, sql, parametros);
        transacao.commit();
    } catch (const std::exception& e) {
        throw std::runtime_error((falha + mensagem(e)).toStdString());
    }
}

} // namespace zorva
