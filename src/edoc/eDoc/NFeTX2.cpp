// The NF-e's TX2 layout of the manager screen: the header query and the document-level groups
// (billing, export place, taxpayer observation, parties authorised to fetch the XML, payment and
// intermediary, e-mail lines) and the builder of an NF-e's text. The referenced documents are in
// NFeReferenciadas.cpp, the items in NFeItens.cpp.
//
// Every query reads the NF-e through ZORVA_NFE.VW_NFE2 and writes layout 4.00 or, for a company
// whose versao_xml begins with "3", layout 3.10; the tag tables below give both.
#include "U_eDoc.h"

#include "edoc/layouts/LayoutNFe.h"
#include "edoc/layouts/VigenciaNotaTecnica.h"
#include "cte/U_CteApoio.h"
#include "platform/db/Field.h"
#include "platform/db/Query.h"
#include "platform/text/Format.h"
#include "platform/ui/Abort.h"
#include "platform/ui/Interaction.h"
#include "shell/U_FuncoesBD.h"

#include <QCheckBox>
#include <QComboBox>
#include <QLabel>

namespace zorva {

using namespace layout_nfe;

namespace {

QString n(const char* coluna)
{
    return QStringLiteral("n.") + QString::fromLatin1(coluna);
}

// Amount columns of the view written "0" when null.
QString zeroSeNulo(const char* coluna)
{
    return QStringLiteral("NVL(n.%1, '0')").arg(QLatin1String(coluna));
}

QString valorOuZero(const char* coluna)
{
    return valor(QStringLiteral("NVL(TO_NUMBER(n.%1), 0)").arg(QLatin1String(coluna)));
}

const QString kIndPres = QStringLiteral("CASE WHEN n.finalidade_emissao IN (2, 3) THEN 0 ELSE 9 END");

QList<Tag> tagsNFe()
{
    const QString nulo = QStringLiteral("NULL");
    const QString semIcms = QStringLiteral("(e.regime_tributario = 1 AND :existeCST900 = 0)");
    const QString homologacao = QStringLiteral("'NF-E EMITIDA EM AMBIENTE DE HOMOLOGACAO - SEM VALOR FISCAL'");
    const QString intermediador = QStringLiteral("CASE WHEN n.tipo_documento = 1 THEN NVL(n.utiliza_intermediador, 0) ELSE 0 END");
    const QString veiculo400 = QStringLiteral(
        "((NVL(:NAO_ENVIA_TRANSP, 0) = 0 AND (n.uf_dest = 'EX' OR n.uf_dest = n.uf_emit))\n"
        "             OR (NVL(:NAO_ENVIA_TRANSP, 0) <> 0 AND n.uf_dest = n.uf_emit AND n.municipio_dest = n.municipio_emit))");
    const QString veiculo310 = QStringLiteral(
        "(NVL(:NAO_ENVIA_TRANSP, 0) = 0 OR (n.uf_dest = n.uf_emit AND n.municipio_dest = n.municipio_emit))");
    const QString comPlaca = QStringLiteral(" AND (NVL(:NAO_ENVIA_TRANSP, 0) <> 0 OR n.placa IS NOT NULL)");
    auto veiculo = [&](const char* nome, const QString& expressao, const QString& extra = {}) {
        return tag(nome, quando(veiculo400 + extra, expressao), quando(veiculo310 + extra, expressao));
    };
    const QString transportador = QStringLiteral("(n.cpf_cnpj_trans IS NOT NULL OR n.uf_trans = 'EX')");
    const QString retencao = QStringLiteral("NVL(TO_NUMBER(n.transp_valor_icms_retencao), 0) <> 0");
    const QString difal = QStringLiteral("TO_NUMBER(n.VALOR_ICMS_INTER_UF_DESTINO) > 0");
    const QString csrt = QStringLiteral("NVL(p.envia_hash_resp_tecnico, 0) = 1 AND ") + vigente("2020.005", "1.20");
    auto so400 = [&](const char* nome, const QString& expressao) { return tag(nome, expressao, nulo); };
    return {
        tag("versao_A02", QStringLiteral("p.versao_xml")),
        tag("ID_A03", QStringLiteral("'NFe' || n.CHAVE_ACESSO")),
        tag("cUF_B02", n("uf")),
        tag("cNF_B03", QStringLiteral("NVL(n.senha_chave_acesso, n.id_nota_fiscal)")),
        tag("natOp_B04", n("natureza_operacao")),
        tag("indPag_B05", nulo, n("forma_pagamento")),
        tag("mod_B06", QStringLiteral("NVL(n.modelo_documento, '55')")),
        tag("serie_B07", n("serie")),
        tag("nNF_B08", n("numero_documento")),
        tag("dEmi_B09", nulo),
        tag("dhEmi_B09", n("data_emissaoh")),
        tag("dSaiEnt_B10", nulo),
        tag("dhSaiEnt_B10", n("data_saida_entradah")),
        tag("hSaiEnt_B10a", nulo),
        tag("tpNF_B11", n("tipo_documento")),
        tag("cMunFG_B12", n("codigo_municipio_emit")),
        tag("tpImp_B21", QStringLiteral("1")),
        tag("tpEmis_B22", n("forma_emissao")),
        tag("cDV_B23", n("dv_chave_acesso")),
        tag("tpAmb_B24", QStringLiteral("p.identificacao_ambiente_nfe")),
        tag("finNFe_B25", n("finalidade_emissao")),
        tag("indFinal_B25a", kIndFinal),
        tag("indPres_B25b", kIndPres),
        tag("indIntermed_b25c", quando(vigente("2020.006", "1.10") + QStringLiteral(" AND ") + kIndPres + QStringLiteral(" = 9"), intermediador),
            quando(QStringLiteral("(") + vigente("2020.006", "1.10") + QStringLiteral(" OR ") + vigente("2020.006", "1.00")
                       + QStringLiteral(") AND ") + kIndPres + QStringLiteral(" = 9"),
                   intermediador)),
        tag("procEmi_B26", QStringLiteral("0")),
        tag("verProc_B27", QStringLiteral("p.versao_procedimento")),
        tag("dhCont_B28", n("data_contingencia")),
        tag("xJust_B29", n("justificativa_contingencia")),
        tag("CNPJ_C02", QStringLiteral("CASE WHEN NVL(n.tipo_pessoa, ' ') <> 'F' THEN n.cnpj_emit END")),
        tag("CPF_C02a", QStringLiteral("CASE WHEN n.tipo_pessoa = 'F' THEN n.cnpj_emit END")),
        tag("xNome_C03", n("nome_emit")),
        tag("xFant_C04", n("fantasia_emit")),
        tag("xLgr_C06", n("logradouro_emit")),
        tag("nro_C07", n("numero_emit")),
        tag("xCpl_C08", n("complemento_emit")),
        tag("xBairro_C09", n("bairro_emit")),
        tag("cMun_C10", n("codigo_municipio_emit")),
        tag("xMun_C11", n("municipio_emit")),
        tag("UF_C12", n("uf_emit")),
        tag("CEP_C13", n("cep_emit")),
        tag("cPais_C14", n("codigo_pais_emit")),
        tag("xPais_C15", n("pais_emit")),
        tag("fone_C16", n("fone_emit")),
        tag("IE_C17", n("ie_emit")),
        tag("IEST_C18", n("iest")),
        tag("CRT_C21", QStringLiteral("e.regime_tributario")),
        tag("CNPJ_E02", QStringLiteral("CASE WHEN n.cnpj_cpf_dest IS NULL OR n.uf_dest = 'EX' THEN ' '\n"
                                       "            WHEN LENGTH(n.cnpj_cpf_dest) = 14 THEN n.cnpj_cpf_dest END")),
        tag("CPF_E03", QStringLiteral("CASE WHEN n.cnpj_cpf_dest IS NOT NULL AND NVL(n.uf_dest, ' ') <> 'EX'\n"
                                      "             AND LENGTH(n.cnpj_cpf_dest) < 14 THEN n.cnpj_cpf_dest END")),
        tag("idEstrangeiro_E03a", QStringLiteral("CASE WHEN n.uf_dest = 'EX' THEN n.cnpj_cpf_dest END")),
        tag("xNome_E04", QStringLiteral("CASE WHEN p.identificacao_ambiente_nfe = 2 THEN ") + homologacao
                             + QStringLiteral(" ELSE n.nome_dest END")),
        tag("indIEDest_E16a", n("identificacao_ie_destinatario")),
        tag("xLgr_E06", n("logradouro_dest")),
        tag("nro_E07", n("numero_dest")),
        tag("xCpl_E08", nulo),
        tag("xBairro_E09", n("bairro_dest")),
        tag("cMun_E10", n("codigo_municipio_dest")),
        tag("xMun_E11", n("municipio_dest")),
        tag("UF_E12", n("uf_dest")),
        tag("CEP_E13", n("cep_dest")),
        tag("cPais_E14", n("codigo_pais_dest")),
        tag("xPais_E15", n("pais_dest")),
        tag("fone_E16", n("telefone_dest")),
        tag("IE_E17", QStringLiteral("CASE WHEN n.identificacao_ie_destinatario IN (9, 2) THEN NULL ELSE n.inscricao_estadual_dest END")),
        tag("ISUF_E18", QStringLiteral("CASE WHEN TRIM(n.suframa_dest) IS NOT NULL THEN n.suframa_dest END")),
        tag("email_E19", QStringLiteral("SUBSTR(TRIM(c.e_mail), 1, 60)")),
        tag("vBC_W03", QStringLiteral("CASE WHEN n.base_calculo_icms IS NULL OR ") + semIcms + QStringLiteral(" THEN '0' ELSE n.base_calculo_icms END")),
        tag("vICMS_W04",
            QStringLiteral("CASE WHEN n.valor_icms IS NULL OR ") + semIcms + QStringLiteral(" THEN '0' ELSE ")
                + valor(QStringLiteral("TO_NUMBER(n.valor_icms) - NVL(TO_NUMBER(n.valor_fcp), 0)")) + QStringLiteral(" END"),
            QStringLiteral("CASE WHEN n.valor_icms IS NULL OR ") + semIcms + QStringLiteral(" THEN '0' ELSE n.valor_icms END")),
        tag("vICMSDeson_W04a", n("valor_desoneracao_icms")),
        tag("vBCST_W05", zeroSeNulo("base_calculo_icms_st")),
        tag("vST_W06",
            QStringLiteral("CASE WHEN n.valor_icms_st IS NULL THEN '0' ELSE ")
                + valor(QStringLiteral("TO_NUMBER(n.valor_icms_st) - NVL(TO_NUMBER(n.valor_fcpst), 0) - NVL(TO_NUMBER(n.valor_fcpstret), 0)"))
                + QStringLiteral(" END"),
            zeroSeNulo("valor_icms_st")),
        so400("vFCPST_W06a", valorOuZero("valor_fcpst")),
        so400("vFCPSTRet_W06b", valorOuZero("valor_fcpstret")),
        tag("vProd_W07", zeroSeNulo("total_produtos")),
        tag("vFrete_W08", zeroSeNulo("valor_frete")),
        tag("vSeg_W09", zeroSeNulo("valor_seguro")),
        tag("vDesc_W10", zeroSeNulo("valor_desconto")),
        tag("vII_W11", zeroSeNulo("valor_imposto_importacao")),
        tag("vIPI_W12", zeroSeNulo("valor_ipi")),
        so400("vIPIDevol_W12a", QStringLiteral("'0.00'")),
        tag("vPIS_W13", zeroSeNulo("valor_pis")),
        tag("vCOFINS_W14", zeroSeNulo("valor_cofins")),
        tag("vOutro_W15", zeroSeNulo("despesas_acessorias")),
        tag("vNF_W16", zeroSeNulo("valor_total")),
        tag("vTotTrib_W16a", zeroSeNulo("valor_total_impostos")),
        tag("modFrete_X02", n("modalidade_frete")),
        tag("CNPJ_X04", QStringLiteral("CASE WHEN LENGTH(n.cpf_cnpj_trans) = 14 AND NVL(n.uf_trans, ' ') <> 'EX' THEN n.cpf_cnpj_trans END")),
        tag("CPF_X05", QStringLiteral("CASE WHEN LENGTH(n.cpf_cnpj_trans) < 14 AND NVL(n.uf_trans, ' ') <> 'EX' THEN n.cpf_cnpj_trans END")),
        tag("xNome_X06", quando(transportador, n("xnome_trans"))),
        tag("IE_X07", quando(transportador, n("ie_trans"))),
        tag("xEnder_X08", quando(transportador, n("xender_trans"))),
        tag("xMun_X09", quando(transportador, n("xmun_trans"))),
        tag("UF_X10", quando(transportador, n("uf_trans"))),
        veiculo("placa_X19", n("placa")),
        veiculo("UF_X20", n("uf_placa"), comPlaca),
        veiculo("RNTC_X21", n("rntc")),
        veiculo("placa_X23", QStringLiteral("car.placa")),
        veiculo("UF_X24", QStringLiteral("ZORVA_FRO.PKG_EQUIPAMENTO.UF_PLACA(car.placa)")),
        tag("qVol_X27", n("quantidade_volumes")),
        tag("esp_X28", n("especie_volumes")),
        tag("marca_X29", n("marca")),
        tag("pesoL_X31", n("peso_liquido")),
        tag("pesoB_X32", n("peso_bruto")),
        tag("nLacre_X34", n("numero_lacre")),
        tag("infCpl_Z03", n("informacoes_complementares")),
        tag("impressora", QStringLiteral("CASE WHEN TRIM(:impressora_edoc) IS NOT NULL THEN :impressora_edoc END")),
        tag("idDest_B11a", kIdDest),
        tag("vFCPUFDest_W04c", quando(difal, n("VALOR_COMBATE_POBREZA"))),
        tag("vICMSUFDest_W04e", quando(difal, n("VALOR_ICMS_INTER_UF_DESTINO"))),
        tag("vICMSUFRemet_W04g", quando(difal, n("VALOR_ICMS_INTER_UF_REM"))),
        so400("vFCP_W04H", QStringLiteral("CASE WHEN ") + kIndFinal + QStringLiteral(" = 1 AND n.identificacao_ie_destinatario = 9 AND ")
                               + kIdDest + QStringLiteral(" = 2 THEN '0' ELSE ") + valorOuZero("VALOR_FCP") + QStringLiteral(" END")),
        tag("vServ_X12", quando(retencao, n("transp_valor_servico_retencao"))),
        tag("vBCRet_X13", quando(retencao, n("transp_base_icms_retencao"))),
        tag("pICMSRet_X14", quando(retencao, n("transp_aliquota_icms_retencao"))),
        tag("vICMSRet_X15", quando(retencao, n("transp_valor_icms_retencao"))),
        tag("CFOP_X16", quando(retencao, n("transp_cfop_retencao"))),
        tag("cMunFG_X17", quando(retencao, n("codigo_municipio_emit"))),
        so400("CNPJ_ZD02", n("reponsavel_tecnico_cnpj")),
        so400("XCONTATO_ZD04", n("reponsavel_tecnico_contato")),
        so400("EMAIL_ZD05", n("reponsavel_tecnico_email")),
        so400("FONE_ZD06", n("reponsavel_tecnico_fone")),
        so400("idCSRT_ZD08", quando(csrt, QStringLiteral("p.id_csrt_resp_tecnico"))),
        so400("hashCSRT_ZD09", quando(csrt, QStringLiteral(":hashCSRT"))),
        tag("id_nota", n("id_nota")),
    };
}

// The trailer plate of the NF-e's loading lists (the master list's for a transhipped one), without
// separators; one blank for a list without trailer; the greatest of them.
const char* const kCarreta =
    "  LEFT JOIN (SELECT ns.id_nota_fiscal,\n"
    "                    MAX(NVL(TRIM(REPLACE(REPLACE(REPLACE(UPPER(NVL(rr.placa_carreta2, rr.placa_carreta)), '-', ''), ' ', ''),"
    " '.', '')), ' ')) placa\n"
    "               FROM ZORVA_MAT.NOTA_SAIDA ns\n"
    "               JOIN ZORVA_VEN.ROMANEIO r ON r.sequencial_romaneio = ns.sequencial_romaneio\n"
    "               JOIN ZORVA_VEN.ROMANEIO rr ON rr.sequencial_romaneio = CASE WHEN NVL(r.transbordo_carga, 0) <> 0\n"
    "                                                THEN r.sequencial_romaneio_mestre ELSE r.sequencial_romaneio END\n"
    "              GROUP BY ns.id_nota_fiscal) car ON car.id_nota_fiscal = n.id_nota_fiscal\n";

QString sqlTagsNFe()
{
    return QStringLiteral("SELECT ") + colunas(tagsNFe(), kVersao310)
           + QStringLiteral("\n  FROM ZORVA_NFE.VW_NFE2 n\n"
                            "  JOIN ZORVA_NFE.PARAMETROS p ON p.codigo_empresa = n.codigo_empresa\n"
                            "  JOIN ZORVA_FIS.EMPRESA e ON e.codigo_empresa = n.codigo_empresa\n"
                            "  LEFT JOIN ZORVA_FIN.CLIENTE c ON c.id_entidade = n.id_entidade_dest\n")
           + QString::fromLatin1(kCarreta)
           + QStringLiteral(" WHERE n.id_nota = :id_nota AND n.visualizar = 1");
}

// Billing: the invoice (first row) and its instalments, each numbered "001", "002", ...
QString sqlFatura()
{
    return QStringLiteral(
        "SELECT f.numero_documento nFat_Y03, f.vorig vOrig_Y04,\n"
        "       CASE WHEN p.identificacao_ambiente_nfe = 2 OR TRUNC(SYSDATE) >= TO_DATE('03/09/2018', 'DD/MM/YYYY')\n"
        "                 OR NVL(TRIM(f.vdesc), '0.00') <> '0.00' THEN NVL(TRIM(f.vdesc), '0.00') END vDesc_Y05,\n"
        "       f.vliq vLiq_Y06, f.id_nota_fiscal\n"
        "  FROM ZORVA_NFE.VW_FATURA2 f\n"
        "  JOIN ZORVA_NFE.NOTA_FISCAL nf ON nf.id_nota_fiscal = f.id_nota_fiscal\n"
        "  JOIN ZORVA_NFE.PARAMETROS p ON p.codigo_empresa = nf.codigo_empresa\n"
        " WHERE f.id_nota_fiscal = :id_nota AND TO_NUMBER(f.vdup) > 0\n"
        " ORDER BY f.ndup");
}

QString sqlDuplicatas()
{
    return QStringLiteral(
        "SELECT LPAD(f.ndup, 3, '0') nDup_Y08, f.dvenc dVenc_Y09, f.vdup vDup_Y10, f.id_nota_fiscal_duplicata\n"
        "  FROM ZORVA_NFE.VW_FATURA2 f\n"
        " WHERE f.id_nota_fiscal = :id_nota AND TO_NUMBER(f.vdup) > 0\n"
        " ORDER BY f.ndup");
}

// Place of shipment of an export: its foreign-trade figures, else the NF-e's own, for a
// complement (purpose 2) or an export sale of a manual NF-e.
QString sqlExportacao()
{
    return QStringLiteral(
        "SELECT UFSaidaPais_ZA02, xLocExporta_ZA03, NULL UFEmbarq_ZA02, NULL xLocEmbarq_ZA03, id_nota_fiscal FROM (\n"
        "SELECT ce.uf UFSaidaPais_ZA02, ce.descricao xLocExporta_ZA03, ce.id_nota_fiscal, 0 ordem\n"
        "  FROM ZORVA_NFE.VW_COMERCIO_EXTERIOR2 ce\n"
        " WHERE ce.id_nota_fiscal = :id_nota\n"
        "UNION ALL\n"
        "SELECT nf.uf_embarque UFSaidaPais_ZA02, nf.local_embarque xLocExporta_ZA03, nf.id_nota_fiscal, 1 ordem\n"
        "  FROM ZORVA_NFE.NOTA_FISCAL nf\n"
        " WHERE nf.id_nota_fiscal = :id_nota AND nf.finalidade_emissao = 2\n"
        "   AND SUBSTR(nf.natureza_operacao, 1, 1) = '7' AND nf.origem = 'A'\n"
        "UNION ALL\n"
        "SELECT nf.uf_embarque, nf.local_embarque, nf.id_nota_fiscal, 2\n"
        "  FROM ZORVA_NFE.NOTA_FISCAL nf\n"
        "  JOIN ZORVA_VEN.CATEGORIA_PEDIDO cp ON cp.sequencial_categoria_pedido = nf.categoria\n"
        " WHERE nf.id_nota_fiscal = :id_nota AND nf.finalidade_emissao = 1\n"
        "   AND SUBSTR(nf.natureza_operacao, 1, 1) = '7' AND nf.origem = 'A'\n"
        "   AND cp.sub_operacao = 'EXP' AND nf.local_embarque IS NOT NULL)\n"
        " ORDER BY ordem");
}

// Taxpayer observation: the order's text of a branch sale, the early slaughter incentive map of
// an entry NF-e's cattle settlement when its own species items qualify; rows without text dropped.
QString sqlObsCont()
{
    return QStringLiteral(
        "SELECT xCampo_Z05, xTexto_Z06, ordem FROM (\n"
        "SELECT 'Filial' xCampo_Z05, TRIM(pe.obs_cont) xTexto_Z06, 1 ordem\n"
        "  FROM ZORVA_NFE.NOTA_FISCAL nf\n"
        "  JOIN ZORVA_MAT.NOTA_SAIDA ns ON ns.id_nota_fiscal = nf.id_nota_fiscal\n"
        "  JOIN ZORVA_VEN.PEDIDO pe ON pe.numero_pedido = ns.numero_pedido\n"
        " WHERE nf.id_nota_fiscal = :id_nota AND nf.origem = 'F'\n"
        "UNION ALL\n"
        "SELECT 'Precoce_MS', TRIM(ZORVA_PEC.PKG_ACERTO.NUMERO_MAPA_INCENTIVO_PRECOCE(nf.codigo_empresa, a.id_acerto, 0)), 2\n"
        "  FROM ZORVA_NFE.NOTA_FISCAL nf\n"
        "  JOIN ZORVA_PEC.ACERTO a ON a.id_nota_fiscal = nf.id_nota_fiscal\n"
        " WHERE nf.id_nota_fiscal = :id_nota AND nf.tipo_documento = 0\n"
        "   AND EXISTS (SELECT 1 FROM ZORVA_PEC.ITEM_ESPECIE_NOTA ie\n"
        "                WHERE ie.id_nota_fiscal = nf.id_nota_fiscal AND ie.incentivo_precoce = 1))\n"
        " WHERE xTexto_Z06 IS NOT NULL\n"
        " ORDER BY ordem");
}

// The parties authorised to fetch the XML, by the digits of their document (the registry keeps it
// with its punctuation).
QString sqlAutorizaXML()
{
    return QStringLiteral(
        "SELECT CASE WHEN LENGTH(ZORVA.SO_NUMERO(en.cpf_cnpj)) = 14 THEN ZORVA.SO_NUMERO(en.cpf_cnpj) END CNPJ_GA02,\n"
        "       CASE WHEN LENGTH(ZORVA.SO_NUMERO(en.cpf_cnpj)) < 14 THEN ZORVA.SO_NUMERO(en.cpf_cnpj) END CPF_GA03,\n"
        "       a.id_nota_fiscal_autoriza_xml\n"
        "  FROM ZORVA_NFE.NOTA_FISCAL_AUTORIZA_XML a\n"
        "  JOIN ZORVA_VEN.ENTIDADE en ON en.id_entidade = a.id_entidade\n"
        " WHERE a.id_nota_fiscal = :id_nota\n"
        " ORDER BY a.id_nota_fiscal_autoriza_xml");
}

// The payment of an NF-e without card transactions (layout 4.00).
QString sqlParteNFe()
{
    const QString vig110 = vigente("2020.006", "1.10", QStringLiteral(":EMPRESA"), QStringLiteral(":MODELO_DOC"));
    const QString vig120 = vigente("2020.006", "1.20", QStringLiteral(":EMPRESA"), QStringLiteral(":MODELO_DOC"));
    const QString especie = QStringLiteral(
        "(SELECT MAX(CASE ec.tipo WHEN 'AV' THEN '01' WHEN 'CH' THEN '02' WHEN 'CA' THEN '05' WHEN 'CO' THEN '15' ELSE '99' END)\n"
        "                  FROM ZORVA_MAT.NOTA_SAIDA ns JOIN ZORVA_FIN.ESPECIE_COBRANCA ec ON ec.codigo_especie = ns.especie_cobranca\n"
        "                 WHERE ns.id_nota_fiscal = NF.id_nota_fiscal)");
    const QString tpag = QStringLiteral(
        "CASE WHEN NF.finalidade_emissao = 1 AND NF.tipo_documento = 0 THEN NVL(NF.FORMA_PGTO_SEFAZ, '99')\n"
        "            WHEN NF.finalidade_emissao = 1 THEN NVL(NF.FORMA_PGTO_SEFAZ, NVL(")
                         + especie + QStringLiteral(", '99'))\n            ELSE NVL(NF.FORMA_PGTO_SEFAZ, '90') END");
    return QStringLiteral("SELECT ") + tpag + QStringLiteral(" TPAG_YA02,\n       ")
           + quando(vig120, QStringLiteral("NF.desc_meio_pagamento_sefaz")) + QStringLiteral(" XPAG_YA02A,\n       ")
           + QStringLiteral("CASE WHEN NF.finalidade_emissao <> 1 OR ") + tpag + QStringLiteral(" = '90' THEN '0.00' ELSE ")
           + valor(QStringLiteral("NF.VALOR_TOTAL")) + QStringLiteral(" END VPAG_YA03,\n       ")
           + QStringLiteral("CASE WHEN NF.tipo_documento = 1 AND (NF.FORMA_PGTO_SEFAZ IN ('03', '04') OR :ENVIOU_B25C = '1')"
                            " THEN '1' END TPINTEGRA_YA04a,\n       ")
           + quando(vig110 + QStringLiteral(" AND NF.tipo_documento = 1 AND :ENVIOU_B25C = '1'"), QStringLiteral(":CNPJ_INTERMED"))
           + QStringLiteral(" CNPJ_YA05,\n       NF.ID_NOTA_FISCAL\n"
                            "  FROM ZORVA_NFE.NOTA_FISCAL NF\n"
                            "  JOIN ZORVA_NFE.PARAMETROS p ON p.codigo_empresa = NF.codigo_empresa\n"
                            " WHERE NF.ID_NOTA_FISCAL = :id_nota AND NOT (") + kVersao310 + QLatin1Char(')');
}

// The payment of an NF-e whose order was paid by card through an acquirer's API: one part per
// transaction row (the order's last transaction).
QString sqlPagamentoCartao()
{
    const QString vig110 = vigente("2020.006", "1.10", QStringLiteral(":EMPRESA"), QStringLiteral(":MODELO_DOC"));
    const QString vig120 = vigente("2020.006", "1.20", QStringLiteral(":EMPRESA"), QStringLiteral(":MODELO_DOC"));
    const QString tpag = QStringLiteral("NVL(NF.forma_pgto_sefaz, '03')");
    static const char* const bandeiras[] = {"VISA", "MASTERCARD", "AMERICAN EXPRESS", "SOROCRED", "DINERS CLUB", "ELO",
                                            "HIPERCARD", "AURA", "CABAL", "ALELO", "BANES CARD", "CALCARD", "CREDZ",
                                            "DISCOVER", "GOODCARD", "GREENCARD", "HIPER", "JCB", "MAIS", "MAXVAN",
                                            "POLICARD", "REDECOMPRAS", "SODEXO", "VALECARD", "VEROCHEQUE", "VR", "TICKET"};
    QString bandeira = QStringLiteral("CASE UPPER(h.bandeira)");
    int codigo = 0;
    for (const char* nome : bandeiras)
        bandeira += QStringLiteral(" WHEN '%1' THEN '%2'").arg(QLatin1String(nome)).arg(++codigo, 2, 10, QLatin1Char('0'));
    bandeira += QStringLiteral(" ELSE '99' END");
    return QStringLiteral("SELECT ") + tpag + QStringLiteral(" TPAG_YA02,\n       ")
           + quando(vig120 + QStringLiteral(" AND ") + tpag + QStringLiteral(" = '99'"), QStringLiteral("NF.desc_meio_pagamento_sefaz"))
           + QStringLiteral(" xPag_YA02a,\n       ") + valor(QStringLiteral("NF.valor_total")) + QStringLiteral(" VPAG_YA03,\n"
             "       CASE WHEN NF.tipo_documento <> 0 THEN '1' END TPINTEGRA_YA04A,\n"
             "       CASE WHEN NF.tipo_documento = 0 THEN NULL WHEN ") + vig110
           + QStringLiteral(" AND :ENVIOU_B25C = '1' THEN :CNPJ_INTERMED ELSE cc.cnpj END CNPJ_YA05,\n       ")
           + bandeira + QStringLiteral(" TBAND_YA06,\n"
             "       h.codigo_autorizacao CAUT_YA07, '0.00' VTROCO_YA09,\n"
             "       CASE WHEN :ENVIOU_B25C = '1' THEN :CNPJ_INTERMED END CNPJ_YB02,\n"
             "       CASE WHEN :ENVIOU_B25C = '1' THEN :ID_PERFIL END idCadIntTran_YB02,\n"
             "       NF.id_nota_fiscal chave\n"
             "  FROM ZORVA_NFE.NOTA_FISCAL NF\n"
             "  JOIN ZORVA_MAT.NOTA_SAIDA ns ON ns.id_nota_fiscal = NF.id_nota_fiscal\n"
             "  JOIN ZORVA_VEN.PEDIDO pe ON pe.numero_pedido = ns.numero_pedido\n"
             "  JOIN ZORVA_FIN.ESPECIE_COBRANCA ec ON ec.codigo_especie = pe.especie_cobranca AND ec.tipo = 'CT'\n"
             "  JOIN ZORVA_FIN.CREDENCIADORA_CARTAO cc ON cc.tipo_integracao_api = ec.tipo_integracao_api\n"
             "  JOIN ZORVA_VEN.HISTORICO_TRANSACAO_CARTAO h ON h.numero_pedido = pe.numero_pedido\n"
             "   AND h.id_historico_transacao_cartao = (SELECT MAX(u.id_historico_transacao_cartao)\n"
             "                                            FROM ZORVA_VEN.HISTORICO_TRANSACAO_CARTAO u WHERE u.numero_pedido = pe.numero_pedido)\n"
             " WHERE NF.id_nota_fiscal = :id_nota");
}

QString sqlParteYB()
{
    return QStringLiteral(
        "SELECT CASE WHEN :ENVIOU_B25C = '1' THEN :CNPJ_INTERMED END CNPJ_YB02,\n"
        "       CASE WHEN :ENVIOU_B25C = '1' THEN :ID_PERFIL END idCadIntTran_YB03, 'FIXO' CHAVE\n"
        "  FROM DUAL");
}

QString sqlEmails()
{
    return QStringLiteral(
        "SELECT 'D' tipo, ee.email, ee.id_entidade_email ordem FROM ZORVA_NFE.NOTA_FISCAL nf\n"
        "  JOIN ZORVA_VEN.ENTIDADE_EMAIL ee ON ee.id_entidade = nf.id_entidade_dest AND ee.tipo_mail = 'FA'\n"
        " WHERE nf.id_nota_fiscal = :id_nota AND TRIM(ee.email) IS NOT NULL\n"
        "UNION ALL\n"
        "SELECT 'T', ee.email, ee.id_entidade_email FROM ZORVA_NFE.NOTA_FISCAL nf\n"
        "  JOIN ZORVA_VEN.TRANSPORTADORA t ON t.sequencial_transportadora = nf.sequencial_transportadora\n"
        "  JOIN ZORVA_VEN.ENTIDADE_EMAIL ee ON ee.id_entidade = t.id_entidade AND ee.tipo_mail = 'FA'\n"
        " WHERE nf.id_nota_fiscal = :id_nota AND TRIM(ee.email) IS NOT NULL\n"
        " ORDER BY 1, 3");
}

// The value of the line of a tag (case ignored); -1 when absent.
qsizetype linhaDaTag(const QStringList& t, const QString& tag)
{
    const QString prefixo = tag + QLatin1Char('=');
    for (qsizetype i = 0; i < t.size(); ++i)
        if (t.at(i).startsWith(prefixo, Qt::CaseInsensitive))
            return i;
    return -1;
}

} // namespace

db::Dataset* TF_eDoc::consultaNFe(const QString& nome)
{
    if (auto* existente = findChild<db::Dataset*>(nome, Qt::FindDirectChildrenOnly))
        return existente;
    static const QHash<QString, QString (*)()> sqls{
        {QStringLiteral("Q_TagsNFe"), sqlTagsNFe},
        {QStringLiteral("Q_TagsNFeFatura"), sqlFatura},
        {QStringLiteral("Q_TagsNFeDuplicatas"), sqlDuplicatas},
        {QStringLiteral("Q_TagsNFeExportacao"), sqlExportacao},
        {QStringLiteral("Q_ObsCont"), sqlObsCont},
        {QStringLiteral("Q_TagsNFeAutorizaXML"), sqlAutorizaXML},
        {QStringLiteral("Q_ParteNFe"), sqlParteNFe},
        {QStringLiteral("Q_TagsNFePagamentoCartao"), sqlPagamentoCartao},
        {QStringLiteral("Q_Parte_YB"), sqlParteYB},
        {QStringLiteral("Q_EmailsNFe"), sqlEmails},
    };
    QString sql;
    if (auto fabrica = sqls.value(nome))
        sql = fabrica();
    if (sql.isEmpty())
        sql = sqlReferenciadas(nome);
    if (sql.isEmpty())
        sql = sqlItens(nome);
    if (sql.isEmpty())
        throw std::logic_error(("Consulta do layout da NF-e desconhecida: " + nome).toStdString());
    return CriaConsultaTela(this, nome, sql);
}

QString TF_eDoc::letraAmbienteEDoc() const
{
    const auto* rotulo = findChild<QLabel*>(QStringLiteral("lblAmbiente"));
    return letraAmbiente(rotulo ? rotulo->text() : QString());
}

QDateTime TF_eDoc::buscarDataVigenciaNotaTecnica(const QString& nota, const QString& modelo, const QString& ambiente,
                                                 double versao, const QVariant& empresa)
{
    db::Connection* conexao = db::Connection::byName(QStringLiteral("Data_Base"));
    const QDateTime data = conexao ? buscarVigenciaNotaTecnica(*conexao, nota, empresa, modelo, versao, ambiente) : QDateTime();
    return data.isValid() ? data : QDateTime(text::zeroDate(), QTime(0, 0));
}

QVariant TF_eDoc::buscarCampoNFe(int idNota, const QString& sql)
{
    db::Connection* conexao = db::Connection::byName(QStringLiteral("Data_Base"));
    return conexao ? db::Query::scalar(*conexao, sql, {{QStringLiteral("id"), qint64(idNota)}}) : QVariant();
}

QString TF_eDoc::buscarModeloDocumentoNFe(int idNota)
{
    return buscarCampoNFe(idNota, QStringLiteral(
        "SELECT NVL(MAX(TRIM(m.codigo)), '55') FROM ZORVA_NFE.NOTA_FISCAL n\n"
        "  LEFT JOIN ZORVA_FIS.MODELO_DOCUMENTO_EFD m ON m.id_modelo_documento_efd = n.id_modelo_documento_efd\n"
        " WHERE n.id_nota_fiscal = :id")).toString();
}

QVariant TF_eDoc::buscarEmpresaNFe(int idNota)
{
    return buscarCampoNFe(idNota, QStringLiteral("SELECT codigo_empresa FROM ZORVA_NFE.NOTA_FISCAL WHERE id_nota_fiscal = :id"));
}

int TF_eDoc::buscarTipoDocumentoNFe(int idNota)
{
    return buscarCampoNFe(idNota, QStringLiteral("SELECT tipo_documento FROM ZORVA_NFE.NOTA_FISCAL WHERE id_nota_fiscal = :id")).toInt();
}

namespace {

QString campoCategoriaPedido(const char* coluna)
{
    return QStringLiteral("SELECT MAX(cp.%1) FROM ZORVA_VEN.CATEGORIA_PEDIDO cp\n"
                          "  JOIN ZORVA_NFE.NOTA_FISCAL n ON n.categoria = cp.sequencial_categoria_pedido\n"
                          " WHERE n.id_nota_fiscal = :id")
        .arg(QLatin1String(coluna));
}

} // namespace

QVariant TF_eDoc::buscarCnpjIntermediador(int idNota)
{
    return buscarCampoNFe(idNota, campoCategoriaPedido("CNPJ_INTERMEDIADOR"));
}

QVariant TF_eDoc::buscarPerfilIntermediador(int idNota)
{
    return buscarCampoNFe(idNota, campoCategoriaPedido("IDENTIFICACAO_PERFIL"));
}

void TF_eDoc::gerarTX2NFe(TNFe& nfe)
{
    nfe.NFe.clear();
    QStringList& t = nfe.NFe;
    t << QStringLiteral("INCLUIR");
    const QVariant id = qint64(nfe.id_nota);
    const QString ambiente = letraAmbienteEDoc();

    db::Dataset& q = *consultaNFe(QStringLiteral("Q_TagsNFe"));
    q.Close();
    q.ParamByName(QStringLiteral("existeCST900")).SetValue(
        buscarCampoNFe(nfe.id_nota, QStringLiteral("SELECT COUNT(*) FROM ZORVA_NFE.ITEM_NOTA WHERE id_nota_fiscal = :id AND cst_icms = '900'"))
                    .toInt() > 0 ? 1 : 0);
    q.ParamByName(QStringLiteral("impressora_edoc")).SetValue(impressoraEDoc());
    q.ParamByName(QStringLiteral("NAO_ENVIA_TRANSP")).SetValue(
        buscarCampoNFe(nfe.id_nota, QStringLiteral("SELECT NVL(MAX(v.NAO_ENVIAR_TRANSP_OP_INTERMUN), 0) FROM ZORVA_VEN.PARAMETROS v\n"
                                                   " JOIN ZORVA_NFE.NOTA_FISCAL nf ON nf.codigo_empresa = v.codigo_empresa\n"
                                                   " WHERE nf.id_nota_fiscal = :id")));
    q.ParamByName(QStringLiteral("AMBIENTE")).SetValue(ambiente);
    // The hash needs the key before the header opens: read it from the NF-e row.
    QString hashCSRT;
    if (buscarCampoNFe(nfe.id_nota, QStringLiteral("SELECT p.envia_hash_resp_tecnico FROM ZORVA_NFE.PARAMETROS p\n"
                                                   " JOIN ZORVA_NFE.NOTA_FISCAL nf ON nf.codigo_empresa = p.codigo_empresa\n"
                                                   " WHERE nf.id_nota_fiscal = :id"))
            .toInt() == 1)
        hashCSRT = calcularHashCSRT(codigoCSRT(), buscarCampoNFe(nfe.id_nota, QStringLiteral(
            "SELECT chave_acesso FROM ZORVA_NFE.NOTA_FISCAL WHERE id_nota_fiscal = :id")).toString());
    q.ParamByName(QStringLiteral("hashCSRT")).SetValue(hashCSRT);
    abrir(q, QStringLiteral("id_nota"), id);

    nfe.chave_acesso = q.IsEmpty() ? QString() : q.FieldByName(QStringLiteral("ID_A03")).AsString().mid(3, 44);
    if (nfe.chave_acesso.trimmed().isEmpty()) {
        q.Close();
        throw std::runtime_error("Atenção! A Chave de acesso não foi gerada corretamente!");
    }
    const QString numero = q.FieldByName(QStringLiteral("nNF_B08")).AsString();
    for (q.First(); !q.Eof(); q.Next()) {
        if (q.FieldByName(QStringLiteral("tpNF_B11")).AsString() == QLatin1String("0"))
            validarCategoriaNotaEntrada(nfe.id_nota);
        validarSerieEmitentePessoaFisica(
            buscarCampoNFe(nfe.id_nota, QStringLiteral("SELECT e.tipo_pessoa FROM ZORVA_FIS.EMPRESA e\n"
                                                       " JOIN ZORVA_NFE.NOTA_FISCAL nf ON nf.codigo_empresa = e.codigo_empresa\n"
                                                       " WHERE nf.id_nota_fiscal = :id")).toString(),
            q.FieldByName(QStringLiteral("serie_B07")).AsString());
        gerarTagsTX2(t, q);
        gerarTagsNotasReferenciadasNFe(t, nfe.id_nota);
        gerarTagsCobrancaNFe(t, nfe.id_nota);
        gerarTagsPrimeiraLinhaNFe(t, QStringLiteral("Q_TagsNFeExportacao"), nfe.id_nota);
        gerarTagsPrimeiraLinhaNFe(t, QStringLiteral("Q_ObsCont"), nfe.id_nota);
        db::Dataset& autorizados = *consultaNFe(QStringLiteral("Q_TagsNFeAutorizaXML"));
        abrir(autorizados, QStringLiteral("id_nota"), id);
        partesPorLinha(t, autorizados, QStringLiteral("AUTXML"));
        autorizados.Close();
    }
    q.Close();
    gerarTagsItensNFe(t, nfe.id_nota);
    gerarTagsPagamentoNFe(t, nfe.id_nota);
    gerarTagsEmailNFe(t, nfe.id_nota);
    t << QStringLiteral("SALVAR");
    validarTextoNFe(t, numero);
    gravarTX2NFe(nfe);
}

void TF_eDoc::validarCategoriaNotaEntrada(int idNota)
{
    exibirLog(QStringLiteral("Validando Categoria da Nota de Entrada"));
    db::Connection& conexao = BaseDados();
    db::Query c(conexao, QStringLiteral(
        "SELECT c.sequencial_categoria_entrada, c.descricao FROM ZORVA_NFE.NOTA_FISCAL n\n"
        "  JOIN ZORVA_MAT.CATEGORIA_NOTA_ENTRADA c ON n.categoria = c.sequencial_categoria_entrada\n"
        " WHERE n.id_nota_fiscal = :id AND n.origem = 'ES' AND c.atualiza_estoque_entrada = 'N'\n"
        "   AND c.tipo_movimentacao_cancelamento IS NULL"));
    c.bind(QStringLiteral("id"), qint64(idNota));
    c.exec();
    if (c.next())
        throw std::runtime_error(("Atenção! Operação não permitida! É necessário parametrizar o Tipo de Movimentação de "
                                  "Estorno(Saída) na Categoria da Nota!\nCategoria de Entrada: "
                                  + c.value(0).toString() + "-" + c.value(1).toString()).toStdString());
    exibirLog(QStringLiteral("Categoria da Nota de Entrada Validada!!"));
}

QVariant TF_eDoc::impressoraEDoc() const
{
    const auto* usa = findChild<QCheckBox*>(QStringLiteral("CheckUtilizaImpressaoEdoc"));
    const auto* lista = findChild<QComboBox*>(QStringLiteral("ComboBoxImpressoras"));
    if (!usa || !lista || !usa->isChecked() || lista->currentIndex() <= 0)
        return QVariant();
    return lista->currentText();
}

void TF_eDoc::gerarTagsCobrancaNFe(QStringList& t, int idNota)
{
    db::Dataset& fatura = *consultaNFe(QStringLiteral("Q_TagsNFeFatura"));
    abrir(fatura, QStringLiteral("id_nota"), qint64(idNota));
    if (!fatura.IsEmpty()) {
        fatura.First();
        t << QStringLiteral("INCLUIRCOBRANCA");
        gerarTagsTX2(t, fatura);
        t << QStringLiteral("SALVARCOBRANCA");
        db::Dataset& duplicatas = *consultaNFe(QStringLiteral("Q_TagsNFeDuplicatas"));
        abrir(duplicatas, QStringLiteral("id_nota"), qint64(idNota));
        for (duplicatas.First(); !duplicatas.Eof(); duplicatas.Next()) {
            t << QStringLiteral("INCLUIRCOBRANCA");
            gerarTagsTX2(t, duplicatas);
            t << QStringLiteral("SALVARCOBRANCA");
        }
        duplicatas.Close();
    }
    fatura.Close();
}

void TF_eDoc::gerarTagsPrimeiraLinhaNFe(QStringList& t, const QString& consulta, int idNota)
{
    db::Dataset& q = *consultaNFe(consulta);
    abrir(q, QStringLiteral("id_nota"), qint64(idNota));
    if (!q.IsEmpty()) {
        q.First();
        gerarTagsTX2(t, q);
    }
    q.Close();
}

void TF_eDoc::gerarTagsPagamentoNFe(QStringList& t, int idNota)
{
    const qsizetype linhaIntermed = linhaDaTag(t, QStringLiteral("indIntermed_B25c"));
    QString enviou = linhaIntermed >= 0 && t.at(linhaIntermed).section(QLatin1Char('='), 1) == QLatin1String("1")
                         ? QStringLiteral("1") : QStringLiteral("0");
    const auto* rotulo = findChild<QLabel*>(QStringLiteral("lblAmbiente"));
    QString textoAmbiente = rotulo ? rotulo->text().trimmed() : QString();
    if (textoAmbiente.isEmpty())
        textoAmbiente = QStringLiteral("P");
    const QString ambiente = letraAmbiente(textoAmbiente);
    const QString modelo = buscarModeloDocumentoNFe(idNota);
    const QVariant empresa = buscarEmpresaNFe(idNota);
    const bool saida = buscarTipoDocumentoNFe(idNota) == 1;
    const QDateTime referencia = buscarDataVigenciaNotaTecnica(QStringLiteral("2020.006"), modelo, ambiente, 1.00, empresa);
    const QVariant cnpjIntermed = buscarCnpjIntermediador(idNota);
    const QVariant perfil = buscarPerfilIntermediador(idNota);
    const QDate hoje = ui::Now().date();

    auto parametros = [&](db::Dataset& q) {
        q.Close();
        for (const auto& [nome, valor] : std::initializer_list<std::pair<const char*, QVariant>>{
                 {"id_nota", qint64(idNota)}, {"ENVIOU_B25C", enviou}, {"CNPJ_INTERMED", cnpjIntermed},
                 {"EMPRESA", empresa}, {"MODELO_DOC", modelo}, {"AMBIENTE", ambiente}, {"ID_PERFIL", perfil}})
            if (q.GetParams().FindParam(QString::fromLatin1(nome)))
                q.ParamByName(QString::fromLatin1(nome)).SetValue(valor);
        q.Open();
    };
    // The payment-code gate on the first payment row: back to typing and a silent end.
    auto conferirCodigo = [&](db::Dataset& q) {
        if (q.IsEmpty())
            return;
        q.First();
        if (!codigoPagamentoAntesDaVigencia(q.FieldByName(QStringLiteral("TPAG_YA02")).AsString(), hoje, referencia))
            return;
        q.Close();
        exibirLog(QStringLiteral("Atenção! Os Códigos de Meio de Pagamento (16, 17, 18 e 19) só estarão válidos a partir do dia ")
                      + referencia.toString(QStringLiteral("dd/MM/yyyy")) + QStringLiteral(" para o ambiente de ")
                      + textoAmbiente + QStringLiteral("."),
                  ui::clRed);
        voltarNFeParaDigitacao(idNota);
        throw ui::Abort();
    };
    auto parteYB = [&] {
        db::Dataset& yb = *consultaNFe(QStringLiteral("Q_Parte_YB"));
        parametros(yb);
        partesPorLinha(t, yb, QStringLiteral("YB"));
        yb.Close();
    };

    db::Dataset& cartao = *consultaNFe(QStringLiteral("Q_TagsNFePagamentoCartao"));
    parametros(cartao);
    if (!cartao.IsEmpty()) {
        conferirCodigo(cartao);
        partesPorLinha(t, cartao, QStringLiteral("YA"));
        cartao.Close();
        if (enviou == QLatin1String("1") && saida && QDateTime(hoje, QTime(0, 0)) >= referencia)
            parteYB();
        return;
    }
    cartao.Close();

    // Without card transactions the intermediary indicator stays only once note 2020.006 is in
    // force on the server's clock.
    if (!notaTecnicaVigente(referencia, DataHoraServidor())) {
        if (linhaIntermed >= 0)
            t.removeAt(linhaIntermed);
        enviou = QStringLiteral("0");
    }
    db::Dataset& parte = *consultaNFe(QStringLiteral("Q_ParteNFe"));
    parametros(parte);
    conferirCodigo(parte);
    partesPorLinha(t, parte, QStringLiteral("YA"));
    parte.Close();
    if (enviou == QLatin1String("1") && saida)
        parteYB();
}

void TF_eDoc::voltarNFeParaDigitacao(int idNota)
{
    db::Connection& conexao = BaseDados();
    db::Query::runCommitting(conexao,
                             QStringLiteral("BEGIN UPDATE ZORVA_NFE.NOTA_FISCAL SET SITUACAO = 'D' WHERE ID_NOTA_FISCAL = :id; COMMIT; END;"),
                             {{QStringLiteral("id"), qint64(idNota)}});
}

void TF_eDoc::buscarEmailsNFe(int idNota, QString& destinatario, QString& transportadora, QString& numero)
{
    db::Dataset& q = *consultaNFe(QStringLiteral("Q_EmailsNFe"));
    abrir(q, QStringLiteral("id_nota"), qint64(idNota));
    QStringList d;
    QStringList t;
    for (q.First(); !q.Eof(); q.Next())
        (q.FieldByName(QStringLiteral("tipo")).AsString() == QLatin1String("D") ? d : t)
            << q.FieldByName(QStringLiteral("email")).AsString();
    q.Close();
    destinatario = d.join(QLatin1Char(','));
    transportadora = t.join(QLatin1Char(','));
    numero = buscarCampoNFe(idNota, QStringLiteral("SELECT numero_documento FROM ZORVA_NFE.NOTA_FISCAL WHERE id_nota_fiscal = :id"))
                 .toString();
}

void TF_eDoc::gerarTagsEmailNFe(QStringList& t, int idNota)
{
    QString destinatario, transportadora, numero;
    buscarEmailsNFe(idNota, destinatario, transportadora, numero);
    t << linhasEmailNFe(destinatario, transportadora, numero);
}

} // namespace zorva
