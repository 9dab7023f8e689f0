// The coupon's TX2 layout, as NFC-e (model 65) or in its NF-e form: the header, the totals, the
// items, the payments with the sales intermediary, the printer and e-mail lines. The tags are the
// column aliases of the layout's queries on the point of sale's database (the intermediary's on
// the ERP's); every non-null column but the last one (the coupon id) becomes a line.
#include "edoc/eDoc/U_eDoc.h"

#include "edoc/layouts/VigenciaNotaTecnica.h"
#include "cte/U_CteApoio.h"
#include "platform/db/Connection.h"
#include "platform/db/Field.h"
#include "platform/db/Query.h"
#include "platform/ui/Abort.h"
#include "platform/ui/Interaction.h"
#include "shell/U_FuncoesBD.h"

#include <QLabel>

namespace zorva {

namespace {

// CST groups of the coupon's items.
const QString kTodosIcms = QStringLiteral(
    "('000','010','020','030','040','041','050','051','060','070','090','100','101','102','110','120','130','140','141',"
    "'150','151','160','170','190','200','201','202','210','220','230','240','241','250','251','260','270','290','500','900')");
const QString kRegimeNormal = QStringLiteral(
    "('000','010','020','030','040','041','050','051','060','070','090','100','110','120','130','140','141',"
    "'150','151','160','170','190','200','210','220','230','240','241','250','251','260','270','290')");
const QString kTributados = QStringLiteral(
    "('000','010','020','051','070','090','100','110','120','151','170','190','200','210','220','251','270','290','900')");
const QString kSubstituicao = QStringLiteral(
    "('010','030','070','110','130','170','190','201','202','210','230','270','290','900')");
const QString kSubstituicaoTotais = QStringLiteral(
    "('010','030','070','090','110','130','170','190','201','202','210','230','270','290','900')");
const QString kReducao = QStringLiteral("('020','051','070','090','120','151','170','190','220','251','270','290','900')");
const QString kSimples = QStringLiteral("('101','102','201','202','500','900')");
const QString kCreditoSimples = QStringLiteral("('101','201','900')");
const QString kDesoneracao = QStringLiteral(
    "('020','030','040','041','050','070','090','120','130','140','141','150','170','190','220','230','240','241','250',"
    "'270','290')");

QString fmt(const QString& expressao, int casas = 2)
{
    return QStringLiteral("ZORVA_PDV.FORMAT_VALOR_NFCE(%1, %2)").arg(expressao).arg(casas);
}

// Digits of a phone left-padded to 12, characters 2 to 12.
QString fone(const QString& coluna)
{
    return QStringLiteral("SUBSTR(LPAD(ZORVA_PDV.SO_NUMERO(%1), 12, '0'), 2, 11)").arg(coluna);
}

QString sqlCabecalho()
{
    const QString novo = QStringLiteral("(:PTIPO_ENVIO = 'NFCE' OR :PVERSAO_XML_NFE IN ('3.10', '4.00'))");
    const QString nfce = QStringLiteral(":PTIPO_ENVIO = 'NFCE'");
    const QString identificado = QStringLiteral("NVL(c.cpf, '-') <> '00000000000'");
    const QString propriedade = QStringLiteral("c.id_propriedade_rural IS NOT NULL");
    auto destino = [&](const QString& daPropriedade, const QString& doCliente) {
        return QStringLiteral("CASE WHEN %1 THEN CASE WHEN %2 THEN %3 ELSE %4 END END")
            .arg(identificado, propriedade, daPropriedade, doCliente);
    };
    const QString ie = QStringLiteral("NVL(c.inscricao_estadual, cli.inscricao_estadual)");
    const QString isento = QStringLiteral("(TRIM(%1) IS NULL OR UPPER(TRIM(%1)) IN ('ISENTO', 'ISENTA'))").arg(ie);
    return QStringLiteral(
               "SELECT :PTIPO_ENVIO || c.chave_acesso ID_A03,\n"
               "       CASE WHEN :PTIPO_ENVIO = 'NFE' THEN p.versao_xml ELSE p.versao_xml_nfce END VERSAO_A02,\n"
               "       SUBSTR(ce.codigo_municipio_ibge, 1, 2) CUF_B02,\n"
               "       NVL(c.senha_chave_acesso, c.id_cupom) CNF_B03,\n"
               "       SUBSTR(nat.codigo_natureza_operacao || ' ' || nat.descricao, 1, 60) NATOP_B04,\n"
               "       CASE WHEN :PVERSAO_XML_NFE = '3.10' THEN ZORVA_PDV.RETORNA_FORMA_PGTO_NFCE(c.id_cupom) END INDPAG_B05,\n"
               "       c.codigo_modelo_documento MOD_B06,\n"
               "       CASE WHEN %1 THEN c.serie ELSE c.serie_nfe END SERIE_B07,\n"
               "       CASE WHEN %1 THEN c.numero_cupom ELSE c.numero_documento END NNF_B08,\n"
               "       CASE WHEN %2 THEN ZORVA_PDV.FORMAT_DATE_NFCE(c.data_emissao) END DHEMI_B09,\n"
               "       CASE WHEN NOT %2 THEN TO_CHAR(c.data_emissao, 'YYYY-MM-DD') || 'T' || TO_CHAR(c.data_emissao, 'HH24:MI:SS') END DEMI_B09,\n"
               "       1 TPNF_B11,\n"
               "       CASE WHEN %2 THEN 1 END IDDEST_B11A,\n"
               "       ce.codigo_municipio_ibge CMUNFG_B12,\n"
               "       CASE WHEN %1 THEN 4 ELSE 1 END TPIMP_B21,\n"
               "       c.tipo_emissao_nfce TPEMIS_B22,\n"
               "       SUBSTR(c.chave_acesso, 44, 1) CDV_B23,\n"
               "       p.identificacao_ambiente_nfce TPAMB_B24,\n"
               "       '1' FINNFE_B25,\n"
               "       CASE WHEN %2 THEN '1' END INDFINAL_B25A,\n"
               "       CASE WHEN %2 THEN '1' END INDPRES_B25B,\n"
               "       CASE WHEN TRUNC(SYSDATE) >= ZORVA_PDV.DATAVIGENCIANOTATECNICA('2020.006', c.codigo_empresa,\n"
               "                                      NVL(:MODELO_DOC, '65'), 1.10, :AMBIENTE)\n"
               "            THEN NVL(catp.utiliza_intermediador, 0) END INDINTERMED_B25C,\n"
               "       0 PROCEMI_B26,\n"
               "       '0' VERPROC_B27,\n"
               "       LPAD(ZORVA_PDV.SO_NUMERO(e.cgc), 14, '0') CNPJ_C02,\n"
               "       e.razao_social XNOME_C03,\n"
               "       e.nome_fantasia XFANT_C04,\n"
               "       TRIM(e.endereco) XLGR_C06,\n"
               "       NVL(TRIM(e.numero), 'SN') NRO_C07,\n"
               "       TRIM(e.bairro) XBAIRRO_C09,\n"
               "       ce.codigo_municipio_ibge CMUN_C10,\n"
               "       TRIM(e.cidade) XMUN_C11,\n"
               "       e.uf UF_C12,\n"
               "       REPLACE(e.cep, '-', '') CEP_C13,\n"
               "       '1058' CPAIS_C14,\n"
               "       'BRASIL' XPAIS_C15,\n"
               "       CASE WHEN ZORVA_PDV.SO_NUMERO(e.fone) IS NOT NULL THEN %3 END FONE_C16,\n"
               "       ZORVA_PDV.SO_NUMERO(e.inscricao_estadual) IE_C17,\n"
               "       e.regime_tributario CRT_C21,\n")
               .arg(nfce, novo, fone(QStringLiteral("e.fone")))
           + QStringLiteral(
               "       CASE WHEN pr.cnpj_propriedade IS NULL THEN\n"
               "                 CASE WHEN LENGTH(c.cpf) = 14 AND c.cpf <> '00000000000' AND NVL(cli.uf, '-') <> 'EX' THEN c.cpf END\n"
               "            WHEN c.cpf IS NOT NULL THEN ZORVA_PDV.SO_NUMERO(pr.cnpj_propriedade) END CNPJ_E02,\n"
               "       CASE WHEN pr.cnpj_propriedade IS NULL AND LENGTH(c.cpf) < 14 AND c.cpf <> '00000000000'\n"
               "                 AND NVL(cli.uf, '-') <> 'EX' THEN c.cpf END CPF_E03,\n"
               "       CASE WHEN %1 THEN CASE WHEN p.identificacao_ambiente_nfce = 2\n"
               "            THEN 'NF-E EMITIDA EM AMBIENTE DE HOMOLOGACAO - SEM VALOR FISCAL' ELSE cli.razao_social END END XNOME_E04,\n"
               "       %2 XLGR_E06,\n"
               "       %3 NRO_E07,\n"
               "       %4 XBAIRRO_E09,\n"
               "       %5 CMUN_E10,\n"
               "       %6 XMUN_E11,\n"
               "       %7 UF_E12,\n"
               "       %8 CEP_E13,\n"
               "       CASE WHEN %1 THEN '1058' END CPAIS_E14,\n"
               "       CASE WHEN %1 THEN 'BRASIL' END XPAIS_E15,\n"
               "       %9 FONE_E16,\n")
               .arg(identificado, destino(QStringLiteral("TRIM(pr.endereco)"), QStringLiteral("TRIM(cli.endereco)")),
                    destino(QStringLiteral("NVL(TRIM(pr.numero), 'S/N')"), QStringLiteral("NVL(TRIM(cli.numero), 'S/N')")),
                    destino(QStringLiteral("pr.bairro"), QStringLiteral("TRIM(cli.bairro)")),
                    destino(QStringLiteral("cpr.codigo_municipio_ibge"), QStringLiteral("ccli.codigo_municipio_ibge")),
                    destino(QStringLiteral("INITCAP(TRIM(cpr.descricao))"), QStringLiteral("INITCAP(TRIM(cli.cidade))")),
                    destino(QStringLiteral("cpr.uf"), QStringLiteral("ccli.uf")),
                    destino(QStringLiteral("REPLACE(pr.cep, '-', '')"), QStringLiteral("REPLACE(cli.cep, '-', '')")),
                    destino(QStringLiteral("CASE WHEN ZORVA_PDV.SO_NUMERO(pr.telefone) IS NOT NULL THEN %1 END")
                                .arg(fone(QStringLiteral("pr.telefone"))),
                            QStringLiteral("CASE WHEN ZORVA_PDV.SO_NUMERO(cli.fone) IS NOT NULL THEN %1 END")
                                .arg(fone(QStringLiteral("cli.fone")))))
           + QStringLiteral(
               "       CASE WHEN :PTIPO_ENVIO <> 'NFCE' THEN\n"
               "            CASE WHEN :PVERSAO_XML_NFE IN ('3.10', '4.00') AND %1 THEN NULL\n"
               "                 ELSE NVL(ZORVA_PDV.SO_NUMERO(c.inscricao_estadual), ZORVA_PDV.SO_NUMERO(cli.inscricao_estadual)) END\n"
               "       END IE_E17,\n"
               "       CASE WHEN :PTIPO_ENVIO = 'NFCE' THEN CASE WHEN NVL(:PVERSAO_XML, '-') <> '3.00' THEN '9' END\n"
               "            WHEN :PVERSAO_XML_NFE IN ('3.10', '4.00') THEN\n"
               "                 CASE WHEN cli.tipo_pessoa IN ('E', 'F') OR ent.nao_contribuinte_icms = 1 THEN '9'\n"
               "                      WHEN %1 THEN '2' ELSE '1' END\n"
               "       END INDIEDEST_E16A,\n"
               "       CASE WHEN %2 THEN TRIM(cli.suframa) END ISUF_E18,\n"
               "       c.observacoes INFCPL_Z03,\n"
               "       CASE WHEN :PTIPO_ENVIO = 'NFCE' AND NVL(:PVERSAO_XML, '-') <> '3.10' THEN\n"
               "            %3 END VICMSDESON_W04A,\n"
               "       CASE WHEN NVL(:PVERSAO_XML, '-') <> '3.10' THEN '0.00' END VFCP_W04H,\n"
               "       p.cnpj_resp_tecnico CNPJ_ZD02,\n"
               "       p.nome_resp_tecnico XCONTATO_ZD04,\n"
               "       p.email_resp_tecnico EMAIL_ZD05,\n"
               "       p.fone_resp_tecnico FONE_ZD06,\n"
               "       c.id_cupom\n"
               "  FROM ZORVA_PDV.CUPOM c\n"
               "  JOIN ZORVA_PDV.EMPRESA e ON e.codigo_empresa = c.codigo_empresa\n"
               "  LEFT JOIN ZORVA_PDV.CIDADE ce ON ce.id_cidade = e.id_cidade\n"
               "  LEFT JOIN ZORVA_PDV.PARAMETROS p ON p.codigo_empresa = c.codigo_empresa\n"
               "  LEFT JOIN ZORVA_PDV.CLIENTE cli ON cli.id_cliente = c.id_cliente\n"
               "  LEFT JOIN ZORVA_PDV.ENTIDADE ent ON ent.id_entidade = cli.id_entidade\n"
               "  LEFT JOIN ZORVA_PDV.CEP cepcli ON cepcli.cep = cli.cep\n"
               "  LEFT JOIN ZORVA_PDV.CIDADE ccli ON ccli.id_cidade = cepcli.id_cidade\n"
               "  LEFT JOIN ZORVA_PDV.PROPRIEDADE_RURAL pr ON pr.id_propriedade_rural = c.id_propriedade_rural\n"
               "  LEFT JOIN ZORVA_PDV.CEP ceppr ON ceppr.cep = pr.cep\n"
               "  LEFT JOIN ZORVA_PDV.CIDADE cpr ON cpr.id_cidade = ceppr.id_cidade\n"
               "  LEFT JOIN ZORVA_PDV.CATEGORIA_PEDIDO catp ON catp.sequencial_categoria_pedido = c.sequencial_categoria_pedido\n"
               "  LEFT JOIN (SELECT i.id_cupom, i.codigo_natureza_operacao, n.descricao,\n"
               "                    ROW_NUMBER() OVER (PARTITION BY i.id_cupom\n"
               "                                       ORDER BY SUM(NVL(i.valor_bruto, 0)) DESC, i.codigo_natureza_operacao) ordem\n"
               "               FROM ZORVA_PDV.CUPOM_ITEM i\n"
               "               LEFT JOIN ZORVA_PDV.NATUREZA_OPERACAO n ON n.codigo_natureza_operacao = i.codigo_natureza_operacao\n"
               "              GROUP BY i.id_cupom, i.codigo_natureza_operacao, n.descricao) nat\n"
               "         ON nat.id_cupom = c.id_cupom AND nat.ordem = 1\n"
               " WHERE c.id_cupom = :P_ID_CUPOM")
               .arg(isento, identificado + QStringLiteral(" AND TRIM(cli.suframa) IS NOT NULL"),
                    fmt(QStringLiteral("NVL((SELECT SUM(NVL(d.valor_desoneracao_beneficio, 0)) FROM ZORVA_PDV.CUPOM_ITEM d "
                                       "WHERE d.id_cupom = c.id_cupom), 0)")));
}

QString sqlTotais()
{
    auto soma = [](const QString& expressao) { return fmt(QStringLiteral("NVL(SUM(%1), 0)").arg(expressao)); };
    auto somaSe = [](const QString& lista, const char* coluna) {
        return fmt(QStringLiteral("NVL(SUM(CASE WHEN i.icms_cst IN %1 THEN NVL(i.%2, 0) END), 0)").arg(lista, QLatin1String(coluna)));
    };
    const QString nulo310 = QStringLiteral("CASE WHEN NVL(:PVERSAO_XML_NFE, '-') <> '3.10' THEN '0.00' END");
    return QStringLiteral(
               "SELECT CASE WHEN NVL(SUM(i.icms_base_calculo), 0) = 0 OR (e.regime_tributario = 1 AND :PEXISTECST900 = 0)\n"
               "            THEN '0.00' ELSE %1 END VBC_W03,\n"
               "       %2 VICMS_W04,\n"
               "       %3 VBCST_W05,\n"
               "       %4 VST_W06,\n"
               "       %5 VFCPST_W06A,\n"
               "       %5 VFCPSTRET_W06B,\n"
               "       %6 VPROD_W07,\n"
               "       '0.00' VII_W11,\n"
               "       %7 VIPI_W12,\n"
               "       %5 VIPIDEVOL_W12A,\n"
               "       %8 VPIS_W13,\n"
               "       %9 VCOFINS_W14,\n")
               .arg(somaSe(kTributados, "icms_base_calculo"), somaSe(kTributados, "icms_valor"),
                    somaSe(kSubstituicaoTotais, "icms_st_base_calculo"), soma(QStringLiteral("NVL(i.icms_st_valor, 0)")),
                    nulo310, soma(QStringLiteral("NVL(i.valor_bruto, 0)")), soma(QStringLiteral("NVL(i.ipi_valor, 0)")),
                    soma(QStringLiteral("NVL(i.pis_valor, 0)")), soma(QStringLiteral("NVL(i.cofins_valor, 0)")))
           + QStringLiteral(
               "       %1 VOUTRO_W15,\n"
               "       %2 VDESC_W10,\n"
               "       %3 VNF_W16,\n"
               "       %4 VTOTTRIB_W16A,\n"
               "       %5 VICMSDESON_W04A,\n"
               "       %6 VFCP_W04H,\n"
               "       '0.00' VFRETE_W08,\n"
               "       '0.00' VSEG_W09,\n"
               "       9 MODFRETE_X02,\n"
               "       c.id_cupom\n"
               "  FROM ZORVA_PDV.CUPOM c\n"
               "  JOIN ZORVA_PDV.EMPRESA e ON e.codigo_empresa = c.codigo_empresa\n"
               "  JOIN ZORVA_PDV.CUPOM_ITEM i ON i.id_cupom = c.id_cupom\n"
               " WHERE c.id_cupom = :P_ID_CUPOM\n"
               " GROUP BY c.id_cupom, e.regime_tributario")
               .arg(soma(QStringLiteral("NVL(i.valor_acrescimo, 0) + NVL(i.valor_acrescimo_venda, 0)")),
                    soma(QStringLiteral("NVL(i.valor_desconto, 0) + NVL(i.valor_desconto_venda, 0)")),
                    soma(QStringLiteral("NVL(i.valor_bruto, 0) - NVL(i.valor_desconto, 0) - NVL(i.valor_desconto_venda, 0)"
                                        " + NVL(i.icms_st_valor, 0) + NVL(i.valor_acrescimo, 0) + NVL(i.valor_acrescimo_venda, 0)"
                                        " + NVL(i.ipi_valor, 0)")),
                    soma(QStringLiteral("CASE WHEN NVL(i.valor_aproximado_tributos, 0) > 0 THEN i.valor_aproximado_tributos"
                                        " ELSE NVL(i.valor_total_tributos, 0) END")),
                    soma(QStringLiteral("NVL(i.valor_desoneracao_beneficio, 0)")), nulo310);
}

QString sqlItens()
{
    const QString v4 = QStringLiteral("SUBSTR(TRIM(CASE WHEN c.tipo_nota = 'NFE' THEN p.versao_xml ELSE p.versao_xml_nfce END), 1, 1) <> '3'");
    const QString cst = QStringLiteral("i.icms_cst");
    auto se = [](const QString& condicao, const QString& valor) {
        return QStringLiteral("CASE WHEN %1 THEN %2 END").arg(condicao, valor);
    };
    auto em = [&](const QString& lista) { return cst + QStringLiteral(" IN ") + lista; };
    const QString naoNfce = QStringLiteral("NVL(c.tipo_nota, 'NFCE') <> 'NFCE'");
    const QString pisBase = QStringLiteral("(i.%1_cst IN ('01', '02') OR i.%1_cst NOT IN ('01', '02', '03', '04', '06', '07', '08', '09'))");
    const QString pisValor = QStringLiteral("(i.%1_cst IN ('01', '02', '03') OR i.%1_cst NOT IN ('01', '02', '03', '04', '06', '07', '08', '09'))");
    const QString motivo = QStringLiteral(
        "(SUBSTR(i.icms_cst, 2, 2) IN ('30', '40', '41', '51') AND SUBSTR(i.icms_cst, 1, 1) BETWEEN '0' AND '8'"
        " AND i.valor_desoneracao_beneficio IS NOT NULL)"
        " OR (i.codigo_beneficio_icms IS NOT NULL AND i.valor_desoneracao_beneficio IS NOT NULL AND i.icms_modalidade IS NOT NULL)");
    const QStringList colunas{
        QStringLiteral("ROW_NUMBER() OVER (ORDER BY i.sequencial_ins, i.id_cupom_item) NITEM_H02"),
        QStringLiteral("CASE WHEN %1 THEN i.codigo_barra ELSE ' ' END CEAN_I03").arg(v4),
        QStringLiteral("pro.codigo_produto CPROD_I02"),
        QStringLiteral("CASE WHEN p.identificacao_ambiente_nfce = 2 AND i.sequencial_ins = (SELECT MIN(m.sequencial_ins)"
                       " FROM ZORVA_PDV.CUPOM_ITEM m WHERE m.id_cupom = i.id_cupom)"
                       " THEN 'NOTA FISCAL EMITIDA EM AMBIENTE DE HOMOLOGACAO - SEM VALOR FISCAL' ELSE pro.descricao END XPROD_I04"),
        QStringLiteral("CASE WHEN TRIM(cf.codigo_ncm) = '99' THEN cf.codigo_ncm ELSE LPAD(REPLACE(TRIM(cf.codigo_ncm), '.', ''), 8, '0') END NCM_I05"),
        QStringLiteral("LPAD(REPLACE(TRIM(cf.codigo_cest), '.', ''), 7, '0') CEST_I05C"),
        se(v4, QStringLiteral("i.codigo_beneficio_icms")) + QStringLiteral(" CBENEF_I05F"),
        QStringLiteral("i.codigo_natureza_operacao CFOP_I08"),
        QStringLiteral("pro.codigo_unidade_medida UCOM_I09"),
        QStringLiteral("pro.codigo_unidade_medida UTRIB_I13"),
        fmt(QStringLiteral("i.quantidade"), 4) + QStringLiteral(" QCOM_I10"),
        fmt(QStringLiteral("i.quantidade"), 4) + QStringLiteral(" QTRIB_I14"),
        fmt(QStringLiteral("i.valor_unitario")) + QStringLiteral(" VUNCOM_I10A"),
        fmt(QStringLiteral("i.valor_unitario")) + QStringLiteral(" VUNTRIB_I14A"),
        fmt(QStringLiteral("i.valor_bruto")) + QStringLiteral(" VPROD_I11"),
        se(v4, QStringLiteral("i.codigo_barra")) + QStringLiteral(" CEANTRIB_I12"),
        se(em(kTodosIcms), QStringLiteral("DECODE(i.origem, 9, 0, i.origem)")) + QStringLiteral(" ORIG_N11"),
        se(em(kRegimeNormal), QStringLiteral("SUBSTR(i.icms_cst, 2, 2)")) + QStringLiteral(" CST_N12"),
        se(em(kTributados), QStringLiteral("i.origem")) + QStringLiteral(" MODBC_N13"),
        se(em(kTributados), fmt(QStringLiteral("i.icms_base_calculo"))) + QStringLiteral(" VBC_N15"),
        se(em(kTributados), fmt(QStringLiteral("i.icms_aliquota"))) + QStringLiteral(" PICMS_N16"),
        se(em(kTributados), fmt(QStringLiteral("i.icms_valor"))) + QStringLiteral(" VICMS_N17"),
        se(v4 + QStringLiteral(" AND ") + em(kDesoneracao) + QStringLiteral(" AND i.valor_desoneracao_beneficio > 0"),
           fmt(QStringLiteral("i.valor_desoneracao_beneficio"))) + QStringLiteral(" VICMSDESON_N28A"),
        se(v4 + QStringLiteral(" AND (") + motivo + QLatin1Char(')'), QStringLiteral("i.icms_modalidade"))
            + QStringLiteral(" MOTDESICMS_N28"),
        se(em(kSubstituicao), QStringLiteral("i.icms_modalidade")) + QStringLiteral(" MODBCST_N18"),
        se(em(QStringLiteral("('201', '202')")), fmt(QStringLiteral("i.icms_st_margem_lucro"))) + QStringLiteral(" PMVAST_N19"),
        se(em(kSubstituicao), fmt(QStringLiteral("i.icms_st_base_calculo"))) + QStringLiteral(" VBCST_N21"),
        se(em(kSubstituicao), fmt(QStringLiteral("i.icms_aliquota"))) + QStringLiteral(" PICMSST_N22"),
        se(em(kSubstituicao), fmt(QStringLiteral("i.icms_st_valor"))) + QStringLiteral(" VICMSST_N23"),
        se(em(kReducao) + QStringLiteral(" AND NVL(i.icms_aliquota_reducao, 0) <> 0"),
           fmt(QStringLiteral("i.icms_aliquota_reducao"))) + QStringLiteral(" PREDBC_N14"),
        se(em(kSimples), cst) + QStringLiteral(" CSOSN_N12A"),
        se(em(kCreditoSimples) + QStringLiteral(" AND NVL(i.icms_valor, 0) <> 0"), QStringLiteral("i.icms_aliquota"))
            + QStringLiteral(" PCREDSN_N29"),
        se(em(kCreditoSimples) + QStringLiteral(" AND NVL(i.icms_valor, 0) <> 0"), QStringLiteral("i.icms_valor"))
            + QStringLiteral(" VCREDICMSSN_N30"),
        se(naoNfce, QStringLiteral("'999'")) + QStringLiteral(" CENQ_O06"),
        se(naoNfce + QStringLiteral(" AND i.ipi_valor > 0"), QStringLiteral("SUBSTR(i.ipi_cst, 2, 2)")) + QStringLiteral(" CST_O09"),
        se(naoNfce, fmt(QStringLiteral("i.ipi_base_calculo"))) + QStringLiteral(" VBC_O10"),
        se(naoNfce, QStringLiteral("i.ipi_aliquota")) + QStringLiteral(" PIPI_O13"),
        se(naoNfce, fmt(QStringLiteral("i.ipi_valor"))) + QStringLiteral(" VIPI_O14"),
        QStringLiteral("i.pis_cst CST_Q06"),
        se(pisBase.arg(QStringLiteral("pis")), fmt(QStringLiteral("i.pis_base_calculo"))) + QStringLiteral(" VBC_Q07"),
        se(pisBase.arg(QStringLiteral("pis")), fmt(QStringLiteral("i.pis_aliquota"))) + QStringLiteral(" PPIS_Q08"),
        se(pisValor.arg(QStringLiteral("pis")), fmt(QStringLiteral("i.pis_valor"))) + QStringLiteral(" VPIS_Q09"),
        se(QStringLiteral("i.pis_cst = '03'"), QStringLiteral("i.quantidade")) + QStringLiteral(" QBCPROD_Q10"),
        se(QStringLiteral("i.pis_cst = '03'"), fmt(QStringLiteral("i.pis_valor"))) + QStringLiteral(" VALIQPROD_Q11"),
        QStringLiteral("i.cofins_cst CST_S06"),
        se(pisBase.arg(QStringLiteral("cofins")), fmt(QStringLiteral("i.cofins_base_calculo"))) + QStringLiteral(" VBC_S07"),
        se(pisBase.arg(QStringLiteral("cofins")), fmt(QStringLiteral("i.cofins_aliquota"))) + QStringLiteral(" PCOFINS_S08"),
        se(pisValor.arg(QStringLiteral("cofins")), fmt(QStringLiteral("i.cofins_valor"))) + QStringLiteral(" VCOFINS_S11"),
        se(QStringLiteral("i.cofins_cst = '03'"), fmt(QStringLiteral("i.quantidade"))) + QStringLiteral(" QBCPROD_S09"),
        se(QStringLiteral("i.cofins_cst = '03'"), fmt(QStringLiteral("i.cofins_valor"))) + QStringLiteral(" VALIQPROD_S10"),
        se(QStringLiteral("(NVL(i.valor_desconto, 0) <> 0 OR NVL(i.valor_desconto_venda, 0) <> 0)"),
           fmt(QStringLiteral("NVL(i.valor_desconto, 0) + NVL(i.valor_desconto_venda, 0)"))) + QStringLiteral(" VDESC_I17"),
        se(QStringLiteral("(NVL(i.valor_acrescimo, 0) <> 0 OR NVL(i.valor_acrescimo_venda, 0) <> 0)"),
           fmt(QStringLiteral("NVL(i.valor_acrescimo, 0) + NVL(i.valor_acrescimo_venda, 0)"))) + QStringLiteral(" VOUTRO_I17A"),
        QStringLiteral("1 INDTOT_I17B"),
        fmt(QStringLiteral("CASE WHEN NVL(i.valor_aproximado_tributos, 0) > 0 THEN i.valor_aproximado_tributos"
                           " ELSE i.valor_total_tributos END")) + QStringLiteral(" VTOTTRIB_M02"),
        QStringLiteral("i.id_cupom"),
    };
    return QStringLiteral("SELECT ") + colunas.join(QStringLiteral(",\n       "))
           + QStringLiteral("\n  FROM ZORVA_PDV.CUPOM_ITEM i\n"
                            "  JOIN ZORVA_PDV.CUPOM c ON c.id_cupom = i.id_cupom\n"
                            "  LEFT JOIN ZORVA_PDV.PARAMETROS p ON p.codigo_empresa = c.codigo_empresa\n"
                            "  LEFT JOIN ZORVA_PDV.PRODUTO pro ON pro.id_produto = i.id_produto\n"
                            "  LEFT JOIN ZORVA_PDV.CLASSIFICACAO_FISCAL cf ON cf.id_classificacao_fiscal = pro.id_classificacao_fiscal\n"
                            " WHERE i.id_cupom = :P_ID_CUPOM\n"
                            " ORDER BY i.sequencial_ins, i.id_cupom_item");
}

// The brand code of a card name, the first pattern that matches.
QString bandeira(const QString& nome)
{
    static const char* const padroes[][2] = {
        {"%VISA%", "01"},     {"%MASTERCARD%", "02"}, {"%AMERICAN%EXPRESS%", "03"}, {"%SOROCRED%", "04"},
        {"%DINERS%CLUB%", "05"}, {"%ALELO%", "10"},   {"%ELO%", "06"},            {"%HIPERCARD%", "07"},
        {"%AURA%", "08"},     {"%CABAL%", "09"},      {"%BANES CARD%", "11"},     {"%CALCARD%", "12"},
        {"%CREDZ%", "13"},    {"%DISCOVER%", "14"},   {"%GOODCARD%", "15"},       {"%GREENCARD%", "16"},
        {"%HIPER%", "17"},    {"%JCB%", "18"},        {"%MAIS%", "19"},           {"%MAXVAN%", "20"},
        {"%POLICARD%", "21"}, {"%REDECOMPRAS%", "22"}, {"%SODEXO%", "23"},        {"%VALECARD%", "24"},
        {"%VEROCHEQUE%", "25"}, {"%VR%", "26"},       {"%TICKET%", "27"},
    };
    QString s = QStringLiteral("CASE");
    for (const auto& p : padroes)
        s += QStringLiteral(" WHEN %1 LIKE '%2' THEN '%3'").arg(nome, QLatin1String(p[0]), QLatin1String(p[1]));
    return s + QStringLiteral(" ELSE '99' END");
}

QString sqlPagamentos()
{
    const QString v3 = QStringLiteral("SUBSTR(TRIM(:PVERSAO_XML), 1, 1) = '3'");
    const QString vigente110 = QStringLiteral(
        "TRUNC(SYSDATE) >= ZORVA_PDV.DATAVIGENCIANOTATECNICA('2020.006', :EMPRESA, NVL(:MODELO_DOC, '65'), 1.10, :AMBIENTE)");
    const QString vigente120 = QStringLiteral(
        "TRUNC(SYSDATE) >= ZORVA_PDV.DATAVIGENCIANOTATECNICA('2020.006', :EMPRESA, NVL(:MODELO_DOC, '65'), 1.20, :AMBIENTE)");
    const QString comum = QStringLiteral(
                              "fp.codigo_forma_pgto_sefaz TPAG_YA02,\n"
                              "       CASE WHEN %1 AND fp.codigo_forma_pgto_sefaz = '99' THEN c.desc_meio_pagamento_sefaz\n"
                              "            ELSE fp.descricao END XPAG_YA02A,\n"
                              "       %2 VPAG_YA03,\n")
                              .arg(vigente120, fmt(QStringLiteral(
                                                       "NVL(r.valor, 0) + CASE WHEN NOT %1 AND fp.codigo_forma_pgto_sefaz = '01'"
                                                       " THEN NVL(c.valor_troco, 0) ELSE 0 END")
                                                       .arg(v3)));
    const QString troco = QStringLiteral("CASE WHEN NOT %1 AND fp.codigo_forma_pgto_sefaz = '01' THEN %2 END VTROCO_YA09,\n")
                              .arg(v3, fmt(QStringLiteral("NVL(c.valor_troco, 0)")));
    const QString cnpjOperadora = QStringLiteral(
        "NVL(eop.cpf_cnpj, NVL((SELECT e2.cpf_cnpj FROM ZORVA_PDV.ENTIDADE e2 WHERE e2.id_entidade =\n"
        "                         (SELECT MAX(o2.id_entidade) FROM ZORVA_PDV.CARTAO_OPERADORA o2\n"
        "                           WHERE o2.rede_cartao = r.rede_cartao AND o2.descricao LIKE '%' || r.nome_adm_cartao || '%')),\n"
        "                        (SELECT e3.cpf_cnpj FROM ZORVA_PDV.ENTIDADE e3 WHERE e3.id_entidade =\n"
        "                         (SELECT MAX(o3.id_cartao_operadora) FROM ZORVA_PDV.CARTAO_OPERADORA o3\n"
        "                           WHERE o3.rede_cartao = r.rede_cartao))))");
    const QString de = QStringLiteral(
        "  FROM ZORVA_PDV.CUPOM_RECEBIMENTO r\n"
        "  JOIN ZORVA_PDV.CUPOM c ON c.id_cupom = r.id_cupom\n"
        "  JOIN ZORVA_PDV.FORMA_PAGAMENTO fp ON fp.id_forma_pagamento = r.id_forma_pagamento\n"
        "  LEFT JOIN ZORVA_PDV.CARTAO_OPERADORA op ON op.id_cartao_operadora = r.id_cartao_operadora\n"
        "  LEFT JOIN ZORVA_PDV.ENTIDADE eop ON eop.id_entidade = op.id_entidade\n"
        " WHERE r.id_cupom = :P_ID_CUPOM\n");
    const QString tef = QStringLiteral(
        "   AND r.origem = 'T'\n"
        "   AND EXISTS (SELECT 1 FROM ZORVA_PDV.TEF_OPERACAO t WHERE t.id_cupom_recebimento = r.id_cupom_recebimento AND t.tef_tipo = 'CRT')\n"
        "   AND NOT EXISTS (SELECT 1 FROM ZORVA_PDV.TEF_OPERACAO t WHERE t.id_cupom_recebimento = r.id_cupom_recebimento AND t.tef_tipo = 'CNC')\n");
    return QStringLiteral("SELECT TPAG_YA02, XPAG_YA02A, VPAG_YA03, TPINTEGRA_YA04A, CNPJ_YA05, TBAND_YA06, CAUT_YA07, VTROCO_YA09, ID_CUPOM\n"
                          "  FROM (\n"
                          "SELECT 1 grupo, r.id_cupom_recebimento, ")
           + comum
           + QStringLiteral("       1 TPINTEGRA_YA04A,\n"
                            "       CASE WHEN %1 THEN CASE WHEN :ENVIOU_B25C = '1' THEN :CNPJ_INTERMED ELSE %2 END END CNPJ_YA05,\n"
                            "       %3 TBAND_YA06,\n"
                            "       r.protocolo_autorizacao CAUT_YA07,\n")
                 .arg(vigente110, cnpjOperadora, bandeira(QStringLiteral("UPPER(NVL(op.descricao, r.nome_adm_cartao))")))
           + QStringLiteral("       ") + troco + QStringLiteral("       c.id_cupom ID_CUPOM\n") + de + tef
           + QStringLiteral("UNION ALL\n"
                            "SELECT 2 grupo, r.id_cupom_recebimento, ")
           + comum
           + QStringLiteral("       CASE WHEN fp.codigo_forma_pgto_sefaz IN ('03', '04') THEN 2 END TPINTEGRA_YA04A,\n"
                            "       CASE WHEN %1 AND :ENVIOU_B25C = '1' THEN :CNPJ_INTERMED END CNPJ_YA05,\n"
                            "       NULL TBAND_YA06,\n"
                            "       NULL CAUT_YA07,\n")
                 .arg(vigente110)
           + QStringLiteral("       ") + troco + QStringLiteral("       c.id_cupom ID_CUPOM\n") + de
           + QStringLiteral("   AND NVL(r.origem, 'M') = 'M'\n"
                            ") x ORDER BY grupo, id_cupom_recebimento");
}

const char* const kSqlParteYB =
    "SELECT CASE WHEN :ENVIOU_B25C = '1' THEN :CNPJ_INTERMED END CNPJ_YB02,\n"
    "       CASE WHEN :ENVIOU_B25C = '1' THEN :ID_PERFIL END IDCADINTTRAN_YB03,\n"
    "       'FIXO' CHAVE\n"
    "  FROM DUAL";

const char* const kSqlExtra =
    "SELECT ZORVA_PDV.FORMAT_VALOR_NFCE(NVL(c.valor_troco, 0), 2) ValorTroco, c.id_cupom\n"
    "  FROM ZORVA_PDV.CUPOM c WHERE c.id_cupom = :P_ID_CUPOM";

const char* const kSqlCST900 =
    "SELECT COUNT(*) FROM ZORVA_PDV.CUPOM_ITEM WHERE id_cupom = :P_ID_CUPOM AND icms_cst = '900'";

QVariant parametro(db::Dataset& q, const char* coluna)
{
    return q.FieldByName(QString::fromLatin1(coluna)).Value();
}

} // namespace

db::Dataset* TF_eDoc::consultaNFCe(const QString& nome)
{
    if (auto* existente = findChild<db::Dataset*>(nome, Qt::FindDirectChildrenOnly))
        return existente;
    QString sql;
    QString base = kConexaoPDV;
    if (nome == QLatin1String("Q_TagsNFCe"))
        sql = sqlCabecalho();
    else if (nome == QLatin1String("Q_TagsNFCe_Soma_Totais"))
        sql = sqlTotais();
    else if (nome == QLatin1String("Q_TagsNFCeItem"))
        sql = sqlItens();
    else if (nome == QLatin1String("Q_ParteNFCe"))
        sql = sqlPagamentos();
    else if (nome == QLatin1String("Q_TagsNFCeExtra"))
        sql = QString::fromLatin1(kSqlExtra);
    else if (nome == QLatin1String("Q_existeCST900_NFCe"))
        sql = QString::fromLatin1(kSqlCST900);
    else if (nome == QLatin1String("Q_Parte_YB")) {
        sql = QString::fromLatin1(kSqlParteYB);
        base = QStringLiteral("Data_Base");
    } else
        throw std::logic_error(("Consulta do layout da NFC-e desconhecida: " + nome).toStdString());
    db::Dataset* q = CriaConsultaTela(this, nome, sql);
    q->SetDatabaseName(base);
    return q;
}

// The environment letter: the caption of lblAmbiente, else the manager's NFC-e status, else "P".
QString TF_eDoc::letraAmbienteNFCe()
{
    const auto* rotulo = findChild<QLabel*>(QStringLiteral("lblAmbiente"));
    QString ambiente = rotulo ? rotulo->text().trimmed() : QString();
    if (ambiente.isEmpty())
        ambiente = ValidarStatusNFCe(IdHTTP1.executar(CatalogoManager::status(TipoDocumentoManager::NFCe))).Ambiente;
    return letraAmbiente(ambiente);
}

void TF_eDoc::gerarTX2NFCe(TNFCe& nfce, ui::TRichEdit* mmFita)
{
    Q_UNUSED(mmFita);
    nfce.NFCe.clear();
    QStringList& t = nfce.NFCe;
    db::Connection& c = conexaoPDV();
    const QVariant id = qint64(nfce.id_NFCe);
    const bool comoNfce = nfce.TipoEnvio == teNFCE;
    const QVariant empresa = db::Query::scalar(c, QStringLiteral("SELECT codigo_empresa FROM ZORVA_PDV.CUPOM WHERE id_cupom = :id"),
                                               {{QStringLiteral("id"), id}});
    const QString modelo = db::Query::scalar(c, QStringLiteral("SELECT MAX(m.codigo) FROM ZORVA_PDV.CUPOM c\n"
                                                               "  JOIN ZORVA_PDV.MODELO_DOCUMENTO_EFD m ON m.id_modelo_documento_efd = c.id_modelo_documento_efd\n"
                                                               " WHERE c.id_cupom = :id"),
                                             {{QStringLiteral("id"), id}})
                               .toString();
    const QString ambiente = letraAmbienteNFCe();
    db::Dataset& parametros = *Q_Parametros_NFCe_DBE;
    const QVariant versaoNfce = parametro(parametros, "versao_xml_nfce");
    const QString versaoNfe = parametros.FieldByName(QStringLiteral("versao_xml")).AsString();

    db::Dataset& cst900 = *consultaNFCe(QStringLiteral("Q_existeCST900_NFCe"));
    abrir(cst900, QStringLiteral("P_ID_CUPOM"), id);
    const int existeCST900 = cst900.Fields(0).AsInteger() > 0 ? 1 : 0;
    cst900.Close();

    t << QStringLiteral("INCLUIR");
    db::Dataset& cabecalho = *consultaNFCe(QStringLiteral("Q_TagsNFCe"));
    cabecalho.Close();
    cabecalho.ParamByName(QStringLiteral("P_ID_CUPOM")).SetValue(id);
    cabecalho.ParamByName(QStringLiteral("PVERSAO_XML")).SetValue(versaoNfce);
    cabecalho.ParamByName(QStringLiteral("PVERSAO_XML_NFE")).SetValue(versaoNfe);
    cabecalho.ParamByName(QStringLiteral("PTIPO_ENVIO")).SetValue(comoNfce ? QStringLiteral("NFCE") : QStringLiteral("NFE"));
    cabecalho.ParamByName(QStringLiteral("AMBIENTE")).SetValue(ambiente);
    cabecalho.ParamByName(QStringLiteral("MODELO_DOC")).SetValue(modelo.isEmpty() ? QVariant() : QVariant(modelo));
    cabecalho.Open();
    gerarTagsTX2(t, cabecalho);
    cabecalho.Close();

    db::Dataset& totais = *consultaNFCe(QStringLiteral("Q_TagsNFCe_Soma_Totais"));
    totais.Close();
    totais.ParamByName(QStringLiteral("P_ID_CUPOM")).SetValue(id);
    totais.ParamByName(QStringLiteral("PVERSAO_XML_NFE")).SetValue(versaoNfe);
    totais.ParamByName(QStringLiteral("PEXISTECST900")).SetValue(existeCST900);
    totais.Open();
    for (totais.First(); !totais.Eof(); totais.Next())
        gerarTagsTX2(t, totais);
    totais.Close();

    db::Dataset& itens = *consultaNFCe(QStringLiteral("Q_TagsNFCeItem"));
    abrir(itens, QStringLiteral("P_ID_CUPOM"), id);
    for (itens.First(); !itens.Eof(); itens.Next()) {
        t << QStringLiteral("INCLUIRITEM");
        gerarTagsTX2(t, itens);
        t << QStringLiteral("SALVARITEM");
    }
    itens.Close();

    if (nfce.TipoEnvio != TeCFE && (comoNfce || versaoNfe == QLatin1String("4.00")))
        gerarTX2PagamentosNFCe(nfce, t, empresa, modelo, ambiente);

    const QString impressora = parametros.FieldByName(QStringLiteral("nfce_impressora")).AsString();
    if (parametros.FieldByName(QStringLiteral("forma_impressao")).AsString() == QLatin1String("E") && comoNfce
        && !impressora.isEmpty())
        t << QStringLiteral("Impressora=") + impressora;

    const QString email = db::Query::scalar(c, QStringLiteral("SELECT email FROM ZORVA_PDV.CUPOM WHERE id_cupom = :id"),
                                            {{QStringLiteral("id"), id}})
                              .toString();
    if (!email.trimmed().isEmpty()) {
        const QString documento = comoNfce ? QStringLiteral("NFC-e") : QStringLiteral("NF-e");
        t << QStringLiteral("EmailDestinatario=") + email
          << QStringLiteral("Assunto= Você recebeu uma %1!").arg(documento)
          << QStringLiteral("Texto=Segue em anexo o XML e o PDF da %1").arg(documento) << QStringLiteral("AnexaPDF=1");
    }
    t << QStringLiteral("SALVAR");

    if (versaoNfe == QLatin1String("3.10")) {
        db::Dataset& extra = *consultaNFCe(QStringLiteral("Q_TagsNFCeExtra"));
        abrir(extra, QStringLiteral("P_ID_CUPOM"), id);
        gerarTagsTX2(t, extra);
        extra.Close();
    }
}

void TF_eDoc::gerarTX2PagamentosNFCe(TNFCe& nfce, QStringList& t, const QVariant& empresa, const QString& modelo,
                                     const QString& ambiente)
{
    const QVariant id = qint64(nfce.id_NFCe);
    QString enviou = QStringLiteral("0");
    qsizetype linhaIntermediador = -1;
    for (qsizetype i = 0; i < t.size(); ++i)
        if (t[i].startsWith(QLatin1String("INDINTERMED_B25C="), Qt::CaseInsensitive)) {
            linhaIntermediador = i;
            if (t[i].mid(17).trimmed() == QLatin1String("1"))
                enviou = QStringLiteral("1");
            break;
        }

    db::Connection& base = BaseDados();
    const QVariant categoria = db::Query::scalar(base, QStringLiteral("SELECT sequencial_categoria_pedido FROM ZORVA_PDV.CUPOM WHERE id_cupom = :id"),
                                                 {{QStringLiteral("id"), id}});
    auto daCategoria = [&](const char* coluna) {
        return db::Query::scalar(base, QStringLiteral("SELECT %1 FROM ZORVA_PDV.CATEGORIA_PEDIDO WHERE sequencial_categoria_pedido = :c")
                                           .arg(QLatin1String(coluna)),
                                 {{QStringLiteral("c"), categoria}});
    };
    const QVariant cnpjIntermediador = daCategoria("cnpj_intermediador");
    const QVariant perfil = daCategoria("identificacao_perfil");
    const QDateTime vigencia = buscarVigenciaNotaTecnica(conexaoPDV(), QStringLiteral("2020.006"), empresa,
                                                         modelo.isEmpty() ? QStringLiteral("65") : modelo, 1, ambiente);
    const bool vigente = vigencia.isValid() && vigencia > QDateTime(dataReferenciaNotaTecnica())
                         && fDataServidor() >= vigencia;
    if (!vigente && linhaIntermediador >= 0) {
        t.removeAt(linhaIntermediador);
        enviou = QStringLiteral("0");
    }

    db::Dataset& pagamentos = *consultaNFCe(QStringLiteral("Q_ParteNFCe"));
    pagamentos.Close();
    pagamentos.ParamByName(QStringLiteral("P_ID_CUPOM")).SetValue(id);
    pagamentos.ParamByName(QStringLiteral("PVERSAO_XML")).SetValue(parametro(*Q_Parametros_NFCe_DBE, "versao_xml_nfce"));
    pagamentos.ParamByName(QStringLiteral("ENVIOU_B25C")).SetValue(enviou);
    pagamentos.ParamByName(QStringLiteral("CNPJ_INTERMED")).SetValue(cnpjIntermediador);
    pagamentos.ParamByName(QStringLiteral("EMPRESA")).SetValue(empresa);
    pagamentos.ParamByName(QStringLiteral("MODELO_DOC")).SetValue(modelo.isEmpty() ? QVariant() : QVariant(modelo));
    pagamentos.ParamByName(QStringLiteral("AMBIENTE")).SetValue(ambiente);
    pagamentos.Open();

    const int codigo = pagamentos.IsEmpty() ? 0 : pagamentos.FieldByName(QStringLiteral("TPAG_YA02")).AsInteger();
    if (codigo >= 16 && codigo <= 19 && vigencia.isValid() && ui::Now() < vigencia) {
        pagamentos.Close();
        exibirLog(QStringLiteral("Atenção! Os Códigos de Meio de Pagamento (16, 17, 18 e 19) só estarão válidos a partir do dia ")
                      + vigencia.toString(QStringLiteral("dd/MM/yyyy HH:mm:ss")) + QStringLiteral(" para o ambiente de ")
                      + (ambiente == QLatin1String("H") ? QStringLiteral("Homologação") : QStringLiteral("Produção"))
                      + QLatin1Char('.'),
                  ui::clRed);
        throw ui::Abort();
    }

    db::Dataset& intermediador = *consultaNFCe(QStringLiteral("Q_Parte_YB"));
    intermediador.Close();
    intermediador.ParamByName(QStringLiteral("ENVIOU_B25C")).SetValue(enviou);
    intermediador.ParamByName(QStringLiteral("CNPJ_INTERMED")).SetValue(cnpjIntermediador);
    intermediador.ParamByName(QStringLiteral("ID_PERFIL")).SetValue(perfil);
    intermediador.Open();

    for (pagamentos.First(); !pagamentos.Eof(); pagamentos.Next()) {
        t << QStringLiteral("INCLUIRPARTE=YA");
        gerarTagsTX2(t, pagamentos);
        t << QStringLiteral("SALVARPARTE=YA");
    }
    pagamentos.Close();
    if (enviou == QLatin1String("1") && !intermediador.IsEmpty()) {
        t << QStringLiteral("INCLUIRPARTE=YB");
        gerarTagsTX2(t, intermediador);
        t << QStringLiteral("SALVARPARTE=YB");
    }
    intermediador.Close();
}

} // namespace zorva
