// The item blocks of an NF-e's TX2 text: product, quantity and price, the ICMS, IPI, import
// tax, PIS and COFINS groups chosen by the item's tax codes, fuel and interstate-difference
// tags, the customer's order reference, and inside the block the import declaration with its
// additions.
//
// tag_icms is the goods origin followed by the ICMS CST ("010") or a Simples Nacional CSOSN
// ("102"); "CST nn" below means any origin 0 to 8 followed by nn.
#include "U_eDoc.h"

#include "edoc/layouts/LayoutNFe.h"

namespace zorva {

using namespace layout_nfe;

namespace {

QString i(const char* coluna)
{
    return QStringLiteral("i.") + QString::fromLatin1(coluna);
}

QString cst(std::initializer_list<const char*> codigos)
{
    QStringList lista;
    for (const char* c : codigos)
        lista << QLatin1Char('\'') + QLatin1String(c) + QLatin1Char('\'');
    return QStringLiteral("(SUBSTR(i.tag_icms, 1, 1) BETWEEN '0' AND '8' AND SUBSTR(i.tag_icms, 2, 2) IN (")
           + lista.join(QStringLiteral(", ")) + QStringLiteral("))");
}

QString ou(const QString& a, const QString& b)
{
    return QLatin1Char('(') + a + QStringLiteral(" OR ") + b + QLatin1Char(')');
}

QString e(const QString& a, const QString& b)
{
    return a + QStringLiteral(" AND ") + b;
}

QList<Tag> tagsItem()
{
    const QString nulo = QStringLiteral("NULL");
    const QString csosn = QStringLiteral("i.tag_icms IN ('101', '102', '103', '201', '202', '203', '300', '400', '500', '900')");
    const QString simples = e(csosn, QStringLiteral("e.regime_tributario = 1"));
    const QString caixa = QStringLiteral(
        "(NVL(pr.apuracao_quantidade_expedida, 0) > 0 AND NVL(pr.quantidade_embalagem, 0) > 1\n"
        "              AND (SELECT MAX(z.name) FROM ZORVA.PARAMETERS z) = 'KRASOLT')");
    const QString exclusao = QLatin1Char('(') + kIndFinal + QStringLiteral(" = 1 AND n.identificacao_ie_destinatario = 9 AND ")
                             + kIdDest + QStringLiteral(" = 2)");
    const QString codigoBarras = vigente("2020.005", "1.00", QStringLiteral(":EMPRESA"), QStringLiteral(":MODELO_DOC"));
    const QString eanCaixa = QStringLiteral(
        "(SELECT MAX(pe.codigo_ean) FROM ZORVA_VEN.PRODUTO_EAN pe\n"
        "                 WHERE pe.sequencial_produto = pr.sequencial_produto AND pe.padrao = '14' AND pe.codigo_empresa = n.codigo_empresa)");
    const QString devolucaoValor = QStringLiteral("i.tipo_devolucao = 'V'");
    const QString base = ou(cst({"00", "10", "20", "51", "70", "90"}), QStringLiteral("i.tag_icms = '900'"));
    const QString fcp = QStringLiteral("NVL(TO_NUMBER(i.perc_fcp), 0) <> 0 AND NOT ") + exclusao;
    const QString fcpst = cst({"10", "30", "70", "90"});
    const QString cst60 = cst({"60"});
    const QString st = ou(cst({"10", "30", "70", "90"}), QStringLiteral("i.tag_icms IN ('203', '900')"));
    const QString comST = QStringLiteral(" AND i.valor_icms_st IS NOT NULL");
    const QString desonerado = QStringLiteral("i.valor_desoneracao_icms IS NOT NULL");
    const QString diferido = QStringLiteral("i.tag_icms = '051' AND NVL(i.icms_diferido, 0) > 0");
    const QString credito = QStringLiteral("i.tag_icms IN ('101', '201', '900')");
    const QString ipi = QStringLiteral("i.tag_ipi = '07'");
    const QString importacao = QStringLiteral("NVL(TO_NUMBER(i.valor_imposto_importacao), 0) <> 0");
    auto baseContribuicao = [](const char* coluna) {
        return QStringLiteral("(i.%1 IN ('01', '02') OR NVL(i.%1, ' ') NOT IN ('01', '02', '03', '04', '06', '07', '08', '09'))")
            .arg(QLatin1String(coluna));
    };
    auto valorContribuicao = [](const char* coluna) {
        return QStringLiteral("(i.%1 IN ('01', '02', '03') OR NVL(i.%1, ' ') NOT IN ('01', '02', '03', '04', '06', '07', '08', '09'))")
            .arg(QLatin1String(coluna));
    };
    const QString anp = QStringLiteral("NVL(i.codigo_produto_anp, 0) <> 0");
    const QString difal = QStringLiteral("NVL(TO_NUMBER(i.ALIQ_ICMS_INTERNA_UF_DESTINO), 0) > 0");
    const QString numeroItem = QStringLiteral(
        "(SELECT COUNT(*) FROM ZORVA_NFE.ITEM_NOTA a WHERE a.id_nota_fiscal = i.id_nota_fiscal AND a.id_item_nota <= i.id_item_nota)");
    auto so400 = [&](const char* nome, const QString& expressao) { return tag(nome, expressao, nulo); };
    auto quantidade = [](const QString& expressao) { return QStringLiteral("TO_CHAR(%1, 'FM99999999990.0000')").arg(expressao); };
    return {
        tag("nItem_H02", numeroItem),
        tag("cProd_I02", i("codigo_produto")),
        tag("cEAN_I03",
            QStringLiteral("CASE WHEN ") + caixa + QStringLiteral(" THEN CASE WHEN ZORVA.VALIDA_GTIN(") + eanCaixa
                + QStringLiteral(") = 1 THEN ") + eanCaixa + QStringLiteral("\n                 ELSE NVL(TRIM(i.ean), 'SEM GTIN') END\n"
                                                             "            ELSE NVL(TRIM(i.dun14_comercial), NVL(TRIM(i.ean), 'SEM GTIN')) END"),
            QStringLiteral("NVL(i.ean, ' ')")),
        tag("cBarra_I03a", quando(codigoBarras, i("codigo_barras"))),
        tag("xProd_I04", QStringLiteral("CASE WHEN i.pedido_cliente_item_produto IS NOT NULL\n"
                                        "            THEN i.pedido_cliente_item_produto || ' - ' || i.descricao ELSE i.descricao END")),
        tag("NCM_I05", i("ncm")),
        tag("CEST_I05c", i("codigo_cest")),
        so400("indEscala_I05d", quando(QStringLiteral("i.codigo_cest IS NOT NULL"), QStringLiteral("'S'"))),
        tag("CNPJFab_I05e", nulo),
        tag("EXTIPI_I06", nulo),
        so400("cBenef_I05f", i("codigo_beneficio_icms")),
        tag("CFOP_I08", i("cfop")),
        tag("uCom_I09", QStringLiteral("CASE WHEN ") + caixa + QStringLiteral(" THEN 'CX' ELSE NVL(i.unidade_comercial, i.unidade_medida) END"),
            i("unidade_medida")),
        tag("qCom_I10",
            QStringLiteral("CASE WHEN ") + devolucaoValor + QStringLiteral(" THEN '0' WHEN ") + caixa + QStringLiteral(" THEN ")
                + quantidade(QStringLiteral("i.qtd_semformatar / pr.quantidade_embalagem"))
                + QStringLiteral(" ELSE NVL(i.quantidade_comercial, i.quantidade) END"),
            QStringLiteral("CASE WHEN ") + devolucaoValor + QStringLiteral(" THEN '0' ELSE i.quantidade END")),
        tag("vUnCom_I10a",
            QStringLiteral("CASE WHEN ") + caixa
                + QStringLiteral(" THEN TO_CHAR(i.valor_unitsemformatar * pr.quantidade_embalagem, 'FM99999999990.0000000000')"
                                 " ELSE NVL(i.valor_unitario_comercial, i.valor_unitario) END"),
            i("valor_unitario")),
        tag("vProd_I11", QStringLiteral("CASE WHEN n.origem = 'A' AND i.valor_desconto > '0' THEN ")
                             + valor(QStringLiteral("i.qtd_semformatar * i.valor_unitsemformatar")) + QStringLiteral(" ELSE i.total_item END")),
        tag("cEANTrib_I12", QStringLiteral("NVL(TRIM(i.ean), 'SEM GTIN')"), QStringLiteral("NVL(i.ean, ' ')")),
        tag("cBarraTrib_I71", quando(codigoBarras, QStringLiteral("TRIM(i.codigo_barras)")), quando(codigoBarras, i("codigo_barras"))),
        tag("uTrib_I13", i("unidade_tributavel")),
        tag("qTrib_I14", QStringLiteral("CASE WHEN ") + devolucaoValor + QStringLiteral(" THEN '0' ELSE i.quantidade_tributavel END")),
        tag("vUnTrib_I14a", i("valor_unitario_tributavel")),
        tag("vFrete_I15", QStringLiteral("CASE WHEN i.valor_frete = '0.00' THEN NULL ELSE i.valor_frete END")),
        tag("vSeg_I16", i("valor_seguro")),
        tag("vDesc_I17", i("valor_desconto")),
        tag("vOutro_I17a", i("despesas_acessorias")),
        tag("indTot_I17b", i("indtot")),
        tag("infAdProd_V01", i("informacoes_adicionais")),
        tag("orig_N11", QStringLiteral("CASE WHEN ") + simples + QStringLiteral(" THEN 0 WHEN i.origem = 9 THEN 0 ELSE i.origem END")),
        tag("CST_N12", QStringLiteral("CASE WHEN ") + simples + QStringLiteral(" THEN NULL ELSE i.cst_icms END")),
        tag("modBC_N13", QStringLiteral("CASE WHEN ") + cst({"30", "40", "41", "50", "60"}) + QStringLiteral(" THEN NULL ELSE i.modalidade_icms END")),
        tag("vBC_N15", QStringLiteral("CASE WHEN ") + cst({"51"}) + QStringLiteral(" AND i.base_calculo_icms = '0.00' THEN NULL WHEN ") + base
                           + QStringLiteral(" THEN i.base_calculo_icms END")),
        tag("pICMS_N16", quando(base, taxa(QStringLiteral("TO_NUMBER(i.aliquota_icms_v310) - NVL(TO_NUMBER(i.perc_fcp), 0)"))),
            quando(base, i("aliquota_icms_v310"))),
        tag("vICMS_N17", quando(base, valor(QStringLiteral("TO_NUMBER(i.valor_icms) - NVL(TO_NUMBER(i.valor_fcp), 0)"))),
            quando(base, i("valor_icms"))),
        so400("vBCFCP_N17a", quando(e(cst({"10", "20", "51", "70", "90"}), fcp), valor(QStringLiteral("TO_NUMBER(i.base_fcp)")))),
        so400("pFCP_N17b", quando(e(cst({"00", "10", "20", "51", "70", "90"}), fcp), i("perc_fcp"))),
        so400("vFCP_N17c", quando(e(cst({"00", "10", "20", "51", "70", "90"}), fcp), valor(QStringLiteral("TO_NUMBER(i.valor_fcp)")))),
        so400("vBCFCPST_N23a", quando(fcpst, valor(QStringLiteral("TO_NUMBER(i.base_fcpst)")))),
        so400("pFCPST_N23b", quando(fcpst, i("perc_fcpst"))),
        so400("vFCPST_N23d", quando(fcpst, valor(QStringLiteral("TO_NUMBER(i.valor_fcpst)")))),
        so400("pST_N26a", quando(cst60, i("aliquota_icms_st_cf"))),
        so400("vICMSSubstituto_N26b", quando(cst60, i("valor_icms_substituto"))),
        so400("vBCFCPSTRet_N27a", quando(cst60, valor(QStringLiteral("TO_NUMBER(i.base_fcpstret)")))),
        so400("pFCPSTRet_N27b", quando(cst60, i("perc_fcpstret"))),
        so400("vFCPSTRet_N27d", quando(cst60, valor(QStringLiteral("TO_NUMBER(i.valor_fcpstret)")))),
        so400("vICMSDeson_N28a", quando(e(cst({"20", "30", "40", "41", "50", "70", "90"}), desonerado), i("valor_desoneracao_icms"))),
        tag("modBCST_N18", quando(st, i("modalidade_icms_st"))),
        so400("pMVAST_N19", quando(st + QStringLiteral(" AND i.modalidade_icms_st = 4 AND i.margem_lucro IS NOT NULL"), i("margem_lucro"))),
        tag("vBCST_N21", quando(st + comST, i("base_calculo_st"))),
        tag("pICMSST_N22", quando(st + comST, taxa(QStringLiteral("TO_NUMBER(i.aliquota_icms_st_v310) - NVL(TO_NUMBER(i.perc_fcpst), 0)"))),
            quando(st + comST, i("aliquota_icms_st_v310"))),
        tag("vICMSST_N23", quando(st, valor(QStringLiteral("TO_NUMBER(i.valor_icms_st) - NVL(TO_NUMBER(i.valor_fcpst), 0)"))),
            quando(st, i("valor_icms_st"))),
        tag("pRedBC_N14", quando(ou(cst({"20", "51", "70", "90"}), QStringLiteral("i.tag_icms = '900'")) + QString(),
                                 QStringLiteral("CASE WHEN i.aliquota_reducao <> '0.00' THEN i.aliquota_reducao END"))),
        tag("pRedBCST_N20", quando(ou(cst({"30", "70", "90"}), QStringLiteral("i.tag_icms = '900'")),
                                   QStringLiteral("CASE WHEN i.aliquota_reducao_st <> '0.00' THEN i.aliquota_reducao_st END"))),
        tag("motDesICMS_N28",
            QStringLiteral("CASE WHEN ") + ou(cst({"30", "40", "41", "51"}), QStringLiteral("i.tag_icms = '090'")) + QStringLiteral(" AND ")
                + desonerado + QStringLiteral(" THEN i.motivo_desoneracao_icms\n"
                                              "            WHEN i.codigo_beneficio_icms IS NOT NULL AND ")
                + desonerado + QStringLiteral(" AND i.motivo_desoneracao_icms IS NOT NULL THEN i.motivo_desoneracao_icms END"),
            quando(e(cst({"20", "30", "40", "41", "50", "51", "70", "90"}), desonerado), i("motivo_desoneracao_icms"))),
        so400("VICMSOP_N16A", quando(diferido, QStringLiteral("NVL(i.valor_icms_operacao, '0')"))),
        so400("PDIF_N16B", quando(diferido, QStringLiteral("NVL(i.pdif_n16b, '0')"))),
        so400("VICMSDIF_N16C", quando(diferido, QStringLiteral("NVL(i.valor_icms_diferido, '0')"))),
        tag("vBCSTRet_N26", quando(cst60, QStringLiteral("NVL(i.base_calculo_icms_st_retido, '0.00')")),
            quando(cst60, QStringLiteral("NVL(i.base_calculo_st, '0.00')"))),
        tag("vICMSSTRet_N27", quando(cst60, QStringLiteral("NVL(i.valor_icms_st_retido, '0.00')")),
            quando(cst60, QStringLiteral("NVL(i.valor_icms_st, '0.00')"))),
        tag("vBCSTDest_N31", quando(cst60, QStringLiteral("NVL(i.base_calculo_st, '0.00')")), quando(cst60, QStringLiteral("'0.00'"))),
        tag("vICMSSTDest_N32", quando(cst60, QStringLiteral("NVL(i.valor_icms_st, '0.00')")), quando(cst60, QStringLiteral("'0.00'"))),
        tag("vICMSDeson_N27a", nulo, i("valor_desoneracao_icms")),
        tag("CSOSN_N12a", quando(ou(QStringLiteral("i.tag_icms IN ('101', '102', '201', '202', '900')"), simples), i("tag_icms"))),
        tag("pCredSN_N29", quando(credito + QStringLiteral(" AND i.aliquota_icms_v310 <> '0.0000'"), i("aliquota_icms_v310"))),
        tag("vCredICMSSN_N30", quando(credito + QStringLiteral(" AND i.valor_icms <> '0.00'"), i("valor_icms"))),
        tag("cEnq_O06", QStringLiteral("LPAD(i.codigo_enquadramento, 3, '0')")),
        tag("CST_O09", i("cst_ipi")),
        tag("vBC_O10", quando(ipi, i("base_calculo_ipi"))),
        tag("pIPI_O13", quando(ipi, i("aliquota_ipi_v310"))),
        tag("vIPI_O14", quando(ipi, i("valor_ipi"))),
        tag("vBC_P02", quando(importacao, i("base_calculo_importacao"))),
        tag("vDespAdu_P03", quando(importacao, i("despesas_aduaneiras"))),
        tag("vII_P04", quando(importacao, i("valor_imposto_importacao"))),
        tag("vIOF_P05", quando(importacao, i("iof"))),
        tag("CST_Q06", i("cst_pis")),
        tag("vBC_Q07", quando(baseContribuicao("cst_pis"), i("base_calculo_pis"))),
        tag("pPis_Q08", quando(baseContribuicao("cst_pis"), i("aliquota_pis_v310"))),
        tag("vPIS_Q09", quando(valorContribuicao("cst_pis"), i("valor_pis"))),
        tag("qBCProd_Q10", quando(QStringLiteral("i.cst_pis = '03'"), i("quantidade"))),
        tag("vAliqProd_Q11", quando(QStringLiteral("i.cst_pis = '03'"), quantidade(QStringLiteral("TO_NUMBER(i.valor_pis)")))),
        tag("CST_S06", i("cst_cofins")),
        tag("vBC_S07", quando(baseContribuicao("cst_cofins"), i("base_calculo_cofins"))),
        tag("pcofins_S08", quando(baseContribuicao("cst_cofins"), i("aliquota_cofins_v310"))),
        tag("vcofins_S11", quando(valorContribuicao("cst_cofins"), i("valor_cofins"))),
        tag("qBCProd_S09", quando(QStringLiteral("i.cst_cofins = '03'"), i("quantidade"))),
        tag("vAliqProd_S10", quando(QStringLiteral("i.cst_cofins = '03'"), quantidade(QStringLiteral("TO_NUMBER(i.valor_cofins)")))),
        tag("cProdANP_L102", nulo),
        tag("UFCons_L120", nulo),
        tag("vTotTrib_M02", QStringLiteral("NVL(i.valor_total_impostos, '0')")),
        tag("UFCons_LA06", quando(anp, QStringLiteral("NVL(i.uf_consumo, n.uf_dest)"))),
        tag("cProdANP_LA02", quando(anp, i("codigo_produto_anp"))),
        tag("descANP_LA03", quando(anp, i("descricao_produto_anp"))),
        tag("nRECOPI_LB01", i("numero_recopi")),
        tag("vBCUFDest_NA03", quando(difal, i("BASE_CALCULO_ICMS_UF_DESTINO"))),
        tag("pFCPUFDest_NA05", quando(difal, i("PERCENTUAL_COMBATE_POBREZA"))),
        tag("pICMSUFDest_NA07", quando(difal, i("ALIQ_ICMS_INTERNA_UF_DESTINO"))),
        tag("pICMSInter_NA09", quando(difal, i("ALIQUOTA_ICMS_INTER"))),
        tag("pICMSInterPart_NA11", quando(difal, i("PERCENTUAL_ICMS_INTER_PART"))),
        tag("vFCPUFDest_NA13", quando(difal, i("VALOR_COMBATE_POBREZA"))),
        tag("vICMSUFDest_NA15", quando(difal, i("VALOR_ICMS_INTER_UF_DESTINO"))),
        tag("vICMSUFRemet_NA17", quando(difal, i("VALOR_ICMS_INTER_UF_REM"))),
        so400("vBCFCPUfDest_NA04", quando(difal + QStringLiteral(" AND NVL(i.VALOR_COMBATE_POBREZA, '0.00') <> '0.00'"),
                                          i("BASE_CALCULO_ICMS_UF_DESTINO"))),
        tag("xPED_I30", nulo),
        tag("nItemPed_I31", nulo),
        tag("xPED_I60", QStringLiteral("ZORVA.SO_NUMERO(i.PEDIDO_CLIENTE)")),
        tag("nItemPed_I61", QStringLiteral("LPAD(NVL(i.PEDIDO_CLIENTE_ITEM, ") + numeroItem + QStringLiteral("), 6, '0')")),
        tag("id_item_nota", i("id_item_nota")),
    };
}

QString sqlItem()
{
    return QStringLiteral("SELECT ") + colunas(tagsItem(), kVersao310)
           + QStringLiteral("\n  FROM ZORVA_NFE.VW_ITEM_NFE2 i\n"
                            "  JOIN ZORVA_NFE.VW_NFE2 n ON n.id_nota = i.id_nota_fiscal\n"
                            "  JOIN ZORVA_NFE.PARAMETROS p ON p.codigo_empresa = n.codigo_empresa\n"
                            "  JOIN ZORVA_FIS.EMPRESA e ON e.codigo_empresa = n.codigo_empresa\n"
                            "  LEFT JOIN ZORVA_VEN.PRODUTO pr ON pr.codigo_produto = i.codigo_produto\n"
                            "  LEFT JOIN ZORVA_FIN.CLIENTE c ON c.id_entidade = n.id_entidade_dest\n"
                            " WHERE i.id_nota_fiscal = :id_nota_fiscal\n"
                            " ORDER BY i.id_item_nota");
}

// The import declaration of an entry item.
QString sqlDeclaracaoImportacao()
{
    const QString terceiro = QStringLiteral("NVL(i.import_tipo_intermediador, 0) <> 1");
    return QStringLiteral(
        "SELECT i.numero_di nDI_I19, i.data_desembaraco dDI_I20, i.data_desembaraco dDesemb_I23,\n"
        "       i.local_desembaraco xLocDesemb_I21, i.uf_desembaraco UFDesemb_I22,\n"
        "       ") + quando(terceiro, QStringLiteral("ci.uf")) + QStringLiteral(" ufTerceiro_I23e,\n"
        "       i.tpvia_transporte_intermediario tpViaTransp_I23a,\n"
        "       CASE WHEN i.tpvia_transporte_intermediario = 1 THEN TO_CHAR(TO_NUMBER(i.despesas_aduaneiras), 'FM99990.00') END vAFRMM_I23b,\n"
        "       i.import_tipo_intermediador tpIntermedio_I23c,\n"
        "       ") + quando(terceiro, QStringLiteral("ei.cpf_cnpj")) + QStringLiteral(" cnpj_I23d,\n"
        "       i.id_entidade_exportador cExportador_I24, i.id_item_nota\n"
        "  FROM ZORVA_NFE.VW_ITEM_NFE2 i\n"
        "  JOIN ZORVA_NFE.NOTA_FISCAL nf ON nf.id_nota_fiscal = i.id_nota_fiscal\n"
        "  LEFT JOIN ZORVA_VEN.ENTIDADE ei ON ei.id_entidade = i.import_id_entidade_inter\n"
        "  LEFT JOIN ZORVA_FIN.CEP ce ON ce.cep = ei.cep\n"
        "  LEFT JOIN ZORVA_FIN.CIDADE ci ON ci.id_cidade = ce.codigo_cidade\n"
        " WHERE i.id_item_nota = :id_item_nota AND nf.tipo_documento = 0 AND i.numero_di IS NOT NULL");
}

QString sqlAdicoes()
{
    return QStringLiteral(
        "SELECT ad.numero_adicao nAdicao_I26,\n"
        "       (SELECT COUNT(*) FROM ZORVA_MAT.ITEM_ENTRADA_ADICAO a\n"
        "         WHERE a.id_item_entrada = ad.id_item_entrada AND a.id_item_entrada_adicao <= ad.id_item_entrada_adicao) nSeqAdic_I27,\n"
        "       ad.codigo_fabricante cFabricante_I28,\n"
        "       CASE WHEN NVL(ad.desconto, 0) <> 0 THEN TO_CHAR(ad.desconto, 'FM999999999999990.00') END vDescDI_I29,\n"
        "       i.numero_acdraw nDraw_I29a, ad.id_item_entrada_adicao\n"
        "  FROM ZORVA_MAT.ITEM_ENTRADA ie\n"
        "  JOIN ZORVA_MAT.ITEM_ENTRADA_ADICAO ad ON ad.id_item_entrada = ie.id_item_entrada\n"
        "  JOIN ZORVA_NFE.ITEM_NOTA i ON i.id_item_nota = ie.id_item_nota\n"
        " WHERE ie.id_item_nota = :id_item_nota\n"
        " ORDER BY ad.id_item_entrada_adicao");
}

// The export registration and drawback act of the container that carries the order item of the
// product an item shipped.
QString sqlExportacaoItem()
{
    return QStringLiteral(
        "SELECT cp.drawback nDraw_I51, cp.numero_re nRE_I53, NULL chNFe_I54, NULL qExport_I55, cp.id_container_produto\n"
        "  FROM ZORVA_NFE.ITEM_NOTA i\n"
        "  JOIN ZORVA_MAT.NOTA_SAIDA ns ON ns.id_nota_fiscal = i.id_nota_fiscal\n"
        "  JOIN ZORVA_VEN.ITEM_SAIDA_PRODUTO isp ON isp.sequencial_nota = ns.sequencial_nota AND isp.id_item_nota = i.id_item_nota\n"
        "  JOIN ZORVA_VEN.ITEM_PEDIDO ip ON ip.numero_pedido = ns.numero_pedido\n"
        "   AND ip.sequencial_produto = NVL(isp.sequencial_produto_faturamento, isp.sequencial_produto)\n"
        "  JOIN ZORVA_VEN.CONTAINER_PRODUTO cp ON cp.sequencial_item_pedido = ip.sequencial_item_pedido\n"
        " WHERE i.id_item_nota = :id_item_nota\n"
        " ORDER BY cp.id_container_produto");
}

// The drawback act of an item: its service row's, else an item's of its outgoing note's order.
QString sqlDrawBack()
{
    return QStringLiteral(
        "SELECT numero_drawnback, ordem FROM (\n"
        "SELECT s.numero_drawnback, 1 ordem FROM ZORVA_MAT.ITEM_NOTA_SERVICO s\n"
        " WHERE s.id_item_nota = :id_item_nota AND s.numero_drawnback IS NOT NULL\n"
        "UNION ALL\n"
        "SELECT ip.numero_drawnback, 2 FROM ZORVA_NFE.ITEM_NOTA i\n"
        "  JOIN ZORVA_MAT.NOTA_SAIDA ns ON ns.id_nota_fiscal = i.id_nota_fiscal\n"
        "  JOIN ZORVA_VEN.ITEM_PEDIDO ip ON ip.numero_pedido = ns.numero_pedido\n"
        " WHERE i.id_item_nota = :id_item_nota AND ip.numero_drawnback IS NOT NULL)\n"
        " ORDER BY ordem");
}

// The export details of an item of an exporting NF-e: what its service rows carry (a manual
// NF-e: goods of entry notes for an indirect export, of outgoing notes for an export by lot), what
// the order items of its material carry (an invoiced NF-e, the same two kinds), then the entry
// NF-es its order's indirect-export containers carry (for an item of a devolution, also those of
// the returned NF-es' items of the same product), each item's quantity shared over them,
// truncated to four decimals, the first row taking what the truncation left. The database
// divides two whole numbers as whole numbers, so the quantity is made decimal first.
QString sqlDetalheExportacao()
{
    const QString exportacao = QStringLiteral(
        "          FROM ZORVA_NFE.ITEM_NOTA i\n"
        "          JOIN ZORVA_NFE.NOTA_FISCAL nf ON nf.id_nota_fiscal = i.id_nota_fiscal\n"
        "          JOIN ZORVA_NFE.PARAMETROS p ON p.codigo_empresa = nf.codigo_empresa\n"
        "          JOIN ZORVA_VEN.CATEGORIA_PEDIDO cp ON cp.sequencial_categoria_pedido = nf.categoria\n");
    const QString servico = QStringLiteral(
        "          JOIN ZORVA_MAT.ITEM_NOTA_SERVICO s ON s.id_item_nota = i.id_item_nota\n"
        "          JOIN ZORVA_MAT.ITEM_NOTA_EXPORTACAO ie ON ie.id_item_nota_servico = s.id_item_nota_servico\n");
    // The order items of the NF-e's order whose material is the item's.
    const QString pedido = QStringLiteral(
        "          JOIN ZORVA_MAT.NOTA_SAIDA ns ON ns.id_nota_fiscal = nf.id_nota_fiscal\n"
        "          JOIN ZORVA_VEN.ITEM_PEDIDO ip ON ip.numero_pedido = ns.numero_pedido AND ip.codigo_material = i.codigo_material\n"
        "          JOIN ZORVA_VEN.ITEM_PEDIDO_EXPORTACAO pe ON pe.sequencial_item_pedido = ip.sequencial_item_pedido\n");
    auto saida = [](const char* origem) {
        return QStringLiteral(
            "         WHERE i.id_item_nota = :id_item_nota AND nf.tipo_documento = 1 AND cp.sub_operacao = 'EXP'\n"
            "           AND NVL(SUBSTR(TRIM(p.versao_xml), 1, 1), ' ') <> '2' AND nf.origem = '%1'\n").arg(QLatin1String(origem));
    };
    const QString saidaExportacao = saida("A");
    const QString saidaFaturada = saida("F");
    return QStringLiteral(
        "SELECT nRE_I53, chNFe_I54, qExport_I55, ordem FROM (\n"
        "SELECT SUBSTR(ie.numero_re, 1, 12) nRE_I53, ne.chave_acesso_nfe chNFe_I54,\n"
        "       TO_CHAR(ie.quantidade_exportada, 'FM99999999990.0000') qExport_I55, 1 grupo, ie.id_item_nota_exportacao ordem\n")
        + exportacao + servico
        + QStringLiteral("          JOIN ZORVA_MAT.NOTA_ENTRADA ne ON ne.sequencial_nota_entrada = ie.sequencial_nota_entrada\n")
        + saidaExportacao + QStringLiteral("           AND cp.venda_exportacao_indireta = 1\n"
        "UNION ALL\n"
        "SELECT SUBSTR(ie.numero_re, 1, 12), nfs.chave_acesso, TO_CHAR(ie.quantidade_exportada, 'FM99999999990.0000'), 2,\n"
        "       ie.id_item_nota_exportacao\n")
        + exportacao + servico
        + QStringLiteral("          JOIN ZORVA_MAT.NOTA_SAIDA nsl ON nsl.sequencial_nota = ie.sequencial_nota_saida\n"
                         "          JOIN ZORVA_NFE.NOTA_FISCAL nfs ON nfs.id_nota_fiscal = nsl.id_nota_fiscal\n")
        + saidaExportacao + QStringLiteral("           AND cp.venda_exportacao_lote = 1\n"
        "UNION ALL\n"
        "SELECT SUBSTR(pe.numero_re, 1, 12), ne.chave_acesso_nfe, TO_CHAR(pe.quantidade_exportada, 'FM99999999990.0000'), 3,\n"
        "       pe.id_item_pedido_exportacao\n")
        + exportacao + pedido
        + QStringLiteral("          JOIN ZORVA_MAT.NOTA_ENTRADA ne ON ne.sequencial_nota_entrada = pe.sequencial_nota_entrada\n")
        + saidaFaturada + QStringLiteral("           AND cp.venda_exportacao_indireta = 1\n"
        "UNION ALL\n"
        "SELECT SUBSTR(pe.numero_re, 1, 12), nfs.chave_acesso, TO_CHAR(pe.quantidade_exportada, 'FM99999999990.0000'), 4,\n"
        "       pe.id_item_pedido_exportacao\n")
        + exportacao + pedido
        + QStringLiteral("          JOIN ZORVA_MAT.NOTA_SAIDA nsl ON nsl.sequencial_nota = pe.sequencial_nota_saida\n"
                         "          JOIN ZORVA_NFE.NOTA_FISCAL nfs ON nfs.id_nota_fiscal = nsl.id_nota_fiscal\n")
        + saidaFaturada + QStringLiteral("           AND cp.venda_exportacao_lote = 1\n"
        "UNION ALL\n"
        "SELECT SUBSTR(LPAD(NVL(x.numero_re, '0'), 12, '0'), 1, 12), x.chave_acesso_nfe,\n"
        "       TO_CHAR(CASE WHEN x.linha = 1 THEN x.quantidade - TRUNC(x.quantidade / x.linhas, 4) * (x.linhas - 1)\n"
        "                    ELSE TRUNC(x.quantidade / x.linhas, 4) END, 'FM99999999990.0000'), 5,\n"
        "       ROW_NUMBER() OVER (ORDER BY x.id_item_nota, x.id_container_export_indireta)\n"
        "  FROM (SELECT SUBSTR(co.numero_re, 1, 12) numero_re, ne.chave_acesso_nfe, fi.quantidade, fi.id_item_nota,\n"
        "               cei.id_container_export_indireta,\n"
        "               ROW_NUMBER() OVER (PARTITION BY fi.id_item_nota ORDER BY cei.id_container_export_indireta) linha,\n"
        "               COUNT(*) OVER (PARTITION BY fi.id_item_nota) linhas\n"
        "          FROM (SELECT i.id_item_nota, i.quantidade, i.id_nota_fiscal FROM ZORVA_NFE.ITEM_NOTA i\n"
        "                 WHERE i.id_item_nota = :id_item_nota\n"
        "                UNION ALL\n"
        "                SELECT ri.id_item_nota, ri.quantidade, ri.id_nota_fiscal FROM ZORVA_NFE.ITEM_NOTA i\n"
        "                  JOIN ZORVA_NFE.NOTA_FISCAL nd ON nd.id_nota_fiscal = i.id_nota_fiscal AND nd.finalidade_emissao = 4\n"
        "                  JOIN ZORVA_NFE.NOTA_FISCAL_DEVOLUCAO d ON d.id_nota_fiscal_devolucao = nd.id_nota_fiscal\n"
        "                  JOIN ZORVA_NFE.ITEM_NOTA ri ON ri.id_nota_fiscal = d.id_nota_fiscal_referenciada\n"
        "                                             AND ri.codigo_produto = i.codigo_produto\n"
        "                 WHERE i.id_item_nota = :id_item_nota) fi\n"
        "          JOIN ZORVA_NFE.NOTA_FISCAL nf ON nf.id_nota_fiscal = fi.id_nota_fiscal\n"
        "          JOIN ZORVA_VEN.CATEGORIA_PEDIDO cp ON cp.sequencial_categoria_pedido = nf.categoria\n"
        "          JOIN ZORVA_MAT.NOTA_SAIDA ns ON ns.id_nota_fiscal = nf.id_nota_fiscal\n"
        "          JOIN ZORVA_VEN.CONTAINER co ON co.numero_pedido = ns.numero_pedido AND co.exportacao_indireta = 1\n"
        "          JOIN ZORVA_VEN.CONTAINER_EXPORT_INDIRETA cei ON cei.sequencial_container = co.sequencial_container\n"
        "          JOIN ZORVA_MAT.NOTA_ENTRADA ne ON ne.sequencial_nota_entrada = cei.sequencial_nota_entrada\n"
        "         WHERE cp.sub_operacao = 'EXP' AND cp.venda_exportacao_indireta = 1) x)\n"
        " ORDER BY grupo, ordem");
}

} // namespace

QString layout_nfe::sqlItens(const QString& nome)
{
    if (nome == QLatin1String("Q_TagsNFeItem"))
        return sqlItem();
    if (nome == QLatin1String("Q_TagsNFeItemDI"))
        return sqlDeclaracaoImportacao();
    if (nome == QLatin1String("Q_TagsNFeItemDIAdicoes"))
        return sqlAdicoes();
    if (nome == QLatin1String("Q_TagsNFeItemExportacao"))
        return sqlExportacaoItem();
    if (nome == QLatin1String("Q_buscaDrawBack"))
        return sqlDrawBack();
    if (nome == QLatin1String("Q_DetExportIndireta"))
        return sqlDetalheExportacao();
    return QString();
}

void TF_eDoc::gerarTagsDetalheExportacaoItem(QStringList& t, const QVariant& idItem)
{
    db::Dataset& drawback = *consultaNFe(QStringLiteral("Q_buscaDrawBack"));
    abrir(drawback, QStringLiteral("id_item_nota"), idItem);
    const QVariant numero = drawback.IsEmpty() ? QVariant() : drawback.Fields(0).Value();
    drawback.Close();
    const bool comDrawback = !numero.isNull() && !numero.toString().isEmpty();
    const QString linhaDrawback = QStringLiteral("nDraw_I51=") + numero.toString();

    db::Dataset& detalhe = *consultaNFe(QStringLiteral("Q_DetExportIndireta"));
    abrir(detalhe, QStringLiteral("id_item_nota"), idItem);
    const bool semLinhas = detalhe.IsEmpty();
    for (detalhe.First(); !detalhe.Eof(); detalhe.Next()) {
        t << QStringLiteral("INCLUIRPARTE=detExport");
        if (comDrawback)
            t << linhaDrawback;
        t << QStringLiteral("INCLUIRPARTE=ExportInd");
        gerarTagsTX2(t, detalhe);
        t << QStringLiteral("SALVARPARTE=ExportInd") << QStringLiteral("SALVARPARTE=detExport");
    }
    detalhe.Close();
    if (semLinhas && comDrawback)
        t << QStringLiteral("INCLUIRPARTE=detExport") << linhaDrawback << QStringLiteral("SALVARPARTE=detExport");
}

void TF_eDoc::gerarTagsItensNFe(QStringList& t, int idNota)
{
    db::Dataset& itens = *consultaNFe(QStringLiteral("Q_TagsNFeItem"));
    itens.Close();
    itens.ParamByName(QStringLiteral("MODELO_DOC")).SetValue(buscarModeloDocumentoNFe(idNota));
    itens.ParamByName(QStringLiteral("EMPRESA")).SetValue(buscarEmpresaNFe(idNota));
    itens.ParamByName(QStringLiteral("AMBIENTE")).SetValue(letraAmbienteEDoc());
    try {
        abrir(itens, QStringLiteral("id_nota_fiscal"), qint64(idNota));
        db::Dataset& di = *consultaNFe(QStringLiteral("Q_TagsNFeItemDI"));
        db::Dataset& adicoes = *consultaNFe(QStringLiteral("Q_TagsNFeItemDIAdicoes"));
        for (itens.First(); !itens.Eof(); itens.Next()) {
            t << QStringLiteral("INCLUIRITEM");
            gerarTagsTX2(t, itens);
            const QVariant item = itens.FieldByName(QStringLiteral("id_item_nota")).Value();
            abrir(di, QStringLiteral("id_item_nota"), item);
            if (!di.IsEmpty()) {
                di.First();
                t << QStringLiteral("INCLUIRPARTE=DI");
                gerarTagsTX2(t, di);
                abrir(adicoes, QStringLiteral("id_item_nota"), item);
                partesPorLinha(t, adicoes, QStringLiteral("ADI"));
                adicoes.Close();
                t << QStringLiteral("SALVARPARTE=DI");
            }
            di.Close();
            db::Dataset& exportacao = *consultaNFe(QStringLiteral("Q_TagsNFeItemExportacao"));
            abrir(exportacao, QStringLiteral("id_item_nota"), item);
            if (!exportacao.IsEmpty()) {
                exportacao.First();
                gerarTagsTX2(t, exportacao);
            }
            exportacao.Close();
            gerarTagsDetalheExportacaoItem(t, item);
            t << QStringLiteral("SALVARITEM");
        }
    } catch (...) {
        itens.Close();
        throw;
    }
    itens.Close();
}

} // namespace zorva
