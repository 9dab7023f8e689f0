// The referenced documents of an NF-e's TX2 text: one "Nref" part per document the NF-e returns,
// complements or adjusts, written right after the header tags.
//
// An electronic reference of another model than NF-e or CT-e (an NFC-e) would make an empty part;
// the coupon query names it.
//
// The devolution query computes each field once and publishes it under the layout-2 tag when the
// referenced company writes layout 2, under the current tag otherwise (two columns per field, one
// of them null).
#include "U_eDoc.h"

#include "edoc/layouts/LayoutNFe.h"

namespace zorva {

namespace {

// A field under its layout-2 and its current name.
QString porLayout(const QString& expressao, const char* antiga, const char* atual)
{
    return QStringLiteral("CASE WHEN x.layout2 = 1 THEN %1 END %2,\n       CASE WHEN x.layout2 = 0 THEN %1 END %3")
        .arg(expressao, QLatin1String(antiga), QLatin1String(atual));
}

// "0" when the series holds anything but digits (or no digit at all).
QString regraSerie(const QString& serie)
{
    return QStringLiteral("CASE WHEN NVL(LENGTH(ZORVA.SO_NUMERO(%1)), 0) > 0 AND LENGTH(ZORVA.SO_NUMERO(%1)) = LENGTH(%1)"
                          " THEN %1 ELSE '0' END")
        .arg(serie);
}

QString sqlDevolucao()
{
    // Kinds: E electronic reference, P producer note, N paper note (devolutions); C a CT-e or
    // other non-NF-e document, K an NF-e key (complements and adjustments).
    const QString tipo = QStringLiteral(
        "CASE WHEN nf.finalidade_emissao = 4 AND (r.situacao = 'A'\n"
        "                   OR (r.origem IN ('FE', 'ES') AND r.emitente = 1 AND mr.eletronico = 1)) THEN 'E'\n"
        "            WHEN nf.finalidade_emissao = 4 AND r.origem IN ('FE', 'ES') AND r.emitente = 1\n"
        "                 AND (UPPER(r.especie) = 'NFP' OR NVL(mr.eletronico, 0) <> 1) THEN 'P'\n"
        "            WHEN nf.finalidade_emissao = 4 THEN 'N'\n"
        "            WHEN nf.finalidade_emissao IN (2, 3) AND NVL(mr.codigo, '55') NOT IN ('2D', '55') THEN 'C'\n"
        "            WHEN nf.finalidade_emissao IN (2, 3) AND r.chave_acesso IS NOT NULL THEN 'K' END");
    const QString interno = QStringLiteral(
        "SELECT d.id_nota_fiscal_devolucao_ref ordem, ") + tipo + QStringLiteral(" tipo,\n"
        "       CASE WHEN SUBSTR(TRIM(pr.versao_xml), 1, 1) = '2' THEN 1 ELSE 0 END layout2,\n"
        "       NVL(mr.codigo, '55') modelo, r.chave_acesso, es.codigo_orgao_sefaz cuf, TO_CHAR(r.data_emissao, 'YYMM') aamm,\n"
        "       r.cnpj_cpf_dest, r.tipo_dest, r.inscricao_estadual_dest, UPPER(r.especie) especie, NVL(mr.eletronico, 0) eletronico,\n"
        "       ") + regraSerie(QStringLiteral("r.serie")) + QStringLiteral(" serie, r.numero_documento\n"
        "  FROM ZORVA_NFE.NOTA_FISCAL_DEVOLUCAO d\n"
        "  JOIN ZORVA_NFE.NOTA_FISCAL nf ON nf.id_nota_fiscal = d.id_nota_fiscal_devolucao\n"
        "  JOIN ZORVA_NFE.NOTA_FISCAL r ON r.id_nota_fiscal = d.id_nota_fiscal_referenciada\n"
        "  LEFT JOIN ZORVA_FIS.MODELO_DOCUMENTO_EFD mr ON mr.id_modelo_documento_efd = r.id_modelo_documento_efd\n"
        "  LEFT JOIN ZORVA_NFE.PARAMETROS pr ON pr.codigo_empresa = r.codigo_empresa\n"
        "  LEFT JOIN ZORVA_MAT.ESTADO es ON es.uf = r.uf_dest\n"
        " WHERE d.id_nota_fiscal_devolucao = :id_nota AND NVL(r.situacao, ' ') NOT IN ('C', 'R')\n"
        "   AND NVL(mr.codigo, '55') <> '2D'");
    const QString papel = QStringLiteral("x.tipo = 'N'");
    const QString produtor = QStringLiteral("x.tipo IN ('P', 'C')");
    auto de = [](const QString& condicao, const QString& expressao) { return quando(condicao, expressao); };
    const QStringList colunas{
        porLayout(de(QStringLiteral("(x.tipo = 'E' OR x.tipo = 'K') AND x.modelo = '55'"), QStringLiteral("x.chave_acesso")),
                  "refNFe_B13", "refNFe_BA02"),
        porLayout(de(papel, QStringLiteral("x.cuf")), "cUF_B15", "cUF_BA04"),
        porLayout(de(papel, QStringLiteral("x.aamm")), "AAMM_B16", "AAMM_BA05"),
        porLayout(de(papel, QStringLiteral("x.cnpj_cpf_dest")), "CNPJ_B17", "CNPJ_BA06"),
        porLayout(de(papel, QStringLiteral("'01'")), "mod_B18", "mod_BA07"),
        porLayout(de(papel, QStringLiteral("x.serie")), "serie_B19", "serie_BA08"),
        porLayout(de(papel, QStringLiteral("x.numero_documento")), "nNF_B20", "nNF_BA09"),
        porLayout(de(produtor, QStringLiteral("x.cuf")), "cUF_B20b", "cUF_BA11"),
        porLayout(de(produtor, QStringLiteral("x.aamm")), "AAMM_B20c", "AAMM_BA12"),
        porLayout(de(produtor + QStringLiteral(" AND x.tipo_dest = 'J'"), QStringLiteral("x.cnpj_cpf_dest")), "CNPJ_B20d", "CNPJ_BA13"),
        porLayout(de(produtor + QStringLiteral(" AND NVL(x.tipo_dest, ' ') <> 'J'"), QStringLiteral("x.cnpj_cpf_dest")), "CPF_B20e",
                  "CPF_BA14"),
        porLayout(QStringLiteral("CASE WHEN x.tipo = 'P' THEN x.inscricao_estadual_dest\n"
                                 "            WHEN x.tipo = 'C' THEN NVL(ZORVA.SO_NUMERO(x.inscricao_estadual_dest), 'ISENTO') END"),
                  "IE_B20f", "IE_BA15"),
        porLayout(QStringLiteral("CASE WHEN x.tipo = 'C' OR (x.tipo = 'P' AND x.especie = 'NFP') THEN '04'\n"
                                 "            WHEN x.tipo = 'P' AND x.eletronico <> 1 THEN '01' END"),
                  "mod_B20g", "mod_BA16"),
        porLayout(de(produtor, QStringLiteral("x.serie")), "serie_B20h", "serie_BA17"),
        porLayout(de(produtor, QStringLiteral("x.numero_documento")), "nNF_B20ha", "nNF_BA18"),
        QStringLiteral("CASE WHEN (x.tipo = 'E' AND x.modelo = '57') OR x.tipo = 'C' THEN x.chave_acesso END refCTe_BA19"),
        QStringLiteral("x.ordem"),
    };
    return QStringLiteral("SELECT ") + colunas.join(QStringLiteral(",\n       ")) + QStringLiteral("\n  FROM (") + interno
           + QStringLiteral(") x\n WHERE x.tipo IS NOT NULL AND NOT (x.tipo = 'E' AND x.modelo NOT IN ('55', '57'))\n ORDER BY x.ordem");
}

// The access keys named on the NF-e's outgoing note, and those of the outgoing NF-es an NF-e
// exports by lot (a manual NF-e through its service rows, an invoiced one through the order items
// of its items' materials; each once).
QString sqlSaidaDocumentos()
{
    return QStringLiteral(
        "SELECT chave refNFe_BA02, ordem FROM (\n"
        "SELECT sd.chave_acesso chave, sd.id_nota_saida_documentos ordem\n"
        "  FROM ZORVA_MAT.NOTA_SAIDA ns\n"
        "  JOIN ZORVA_MAT.NOTA_SAIDA_DOCUMENTOS sd ON sd.sequencial_nota = ns.sequencial_nota\n"
        " WHERE ns.id_nota_fiscal = :id_nota AND sd.chave_acesso IS NOT NULL\n"
        "UNION ALL\n"
        "SELECT nfs.chave_acesso, 1000000000 + MIN(ie.id_item_nota_exportacao)\n"
        "  FROM ZORVA_NFE.NOTA_FISCAL nf\n"
        "  JOIN ZORVA_NFE.PARAMETROS p ON p.codigo_empresa = nf.codigo_empresa\n"
        "  JOIN ZORVA_VEN.CATEGORIA_PEDIDO cp ON cp.sequencial_categoria_pedido = nf.categoria\n"
        "  JOIN ZORVA_NFE.ITEM_NOTA i ON i.id_nota_fiscal = nf.id_nota_fiscal\n"
        "  JOIN ZORVA_MAT.ITEM_NOTA_SERVICO s ON s.id_item_nota = i.id_item_nota\n"
        "  JOIN ZORVA_MAT.ITEM_NOTA_EXPORTACAO ie ON ie.id_item_nota_servico = s.id_item_nota_servico\n"
        "  JOIN ZORVA_MAT.NOTA_SAIDA nsl ON nsl.sequencial_nota = ie.sequencial_nota_saida\n"
        "  JOIN ZORVA_NFE.NOTA_FISCAL nfs ON nfs.id_nota_fiscal = nsl.id_nota_fiscal\n"
        " WHERE nf.id_nota_fiscal = :id_nota AND nf.tipo_documento = 1 AND nf.origem = 'A' AND cp.sub_operacao = 'EXP'\n"
        "   AND cp.venda_exportacao_lote = 1 AND NVL(SUBSTR(TRIM(p.versao_xml), 1, 1), ' ') <> '2'\n"
        "   AND nfs.chave_acesso IS NOT NULL\n"
        " GROUP BY nfs.chave_acesso\n"
        "UNION ALL\n"
        "SELECT nfs.chave_acesso, 2000000000 + MIN(pe.id_item_pedido_exportacao)\n"
        "  FROM ZORVA_NFE.NOTA_FISCAL nf\n"
        "  JOIN ZORVA_NFE.PARAMETROS p ON p.codigo_empresa = nf.codigo_empresa\n"
        "  JOIN ZORVA_VEN.CATEGORIA_PEDIDO cp ON cp.sequencial_categoria_pedido = nf.categoria\n"
        "  JOIN ZORVA_MAT.NOTA_SAIDA ns ON ns.id_nota_fiscal = nf.id_nota_fiscal\n"
        "  JOIN ZORVA_VEN.ITEM_PEDIDO ip ON ip.numero_pedido = ns.numero_pedido\n"
        "  JOIN ZORVA_VEN.ITEM_PEDIDO_EXPORTACAO pe ON pe.sequencial_item_pedido = ip.sequencial_item_pedido\n"
        "  JOIN ZORVA_MAT.NOTA_SAIDA nsl ON nsl.sequencial_nota = pe.sequencial_nota_saida\n"
        "  JOIN ZORVA_NFE.NOTA_FISCAL nfs ON nfs.id_nota_fiscal = nsl.id_nota_fiscal\n"
        " WHERE nf.id_nota_fiscal = :id_nota AND nf.tipo_documento = 1 AND nf.origem = 'F' AND cp.sub_operacao = 'EXP'\n"
        "   AND cp.venda_exportacao_lote = 1 AND NVL(SUBSTR(TRIM(p.versao_xml), 1, 1), ' ') <> '2'\n"
        "   AND nfs.chave_acesso IS NOT NULL\n"
        "   AND ip.codigo_material IN (SELECT i.codigo_material FROM ZORVA_NFE.ITEM_NOTA i WHERE i.id_nota_fiscal = nf.id_nota_fiscal)\n"
        " GROUP BY nfs.chave_acesso)\n"
        " ORDER BY ordem");
}

// The point-of-sale notes a devolution refers to: fiscal coupons (models 2D and 2B) by their
// register and coupon numbers, electronic coupons (59 and 65) by their keys.
QString sqlNotasPdv(const QString& colunas, const QString& modelos, const QString& condicao)
{
    return QStringLiteral("SELECT ") + colunas + QStringLiteral(", d.id_nota_fiscal_devolucao_ref\n"
        "  FROM ZORVA_NFE.NOTA_FISCAL_DEVOLUCAO d\n"
        "  JOIN ZORVA_NFE.NOTA_FISCAL nf ON nf.id_nota_fiscal = d.id_nota_fiscal_devolucao\n"
        "  JOIN ZORVA_NFE.PARAMETROS p ON p.codigo_empresa = nf.codigo_empresa\n"
        "  JOIN ZORVA_NFE.NOTA_FISCAL r ON r.id_nota_fiscal = d.id_nota_fiscal_referenciada\n"
        "  JOIN ZORVA_FIS.MODELO_DOCUMENTO_EFD mr ON mr.id_modelo_documento_efd = r.id_modelo_documento_efd\n"
        "  JOIN ZORVA_MAT.NOTA_SAIDA ns ON ns.id_nota_fiscal = r.id_nota_fiscal\n"
        "  JOIN ZORVA_FIN.PDV pdv ON pdv.codigo_pdv = ns.codigo_pdv\n"
        " WHERE d.id_nota_fiscal_devolucao = :id_nota AND mr.codigo IN (") + modelos
        + QStringLiteral(")\n   AND NVL(r.situacao, ' ') NOT IN ('C', 'R')") + condicao
        + QStringLiteral("\n ORDER BY d.id_nota_fiscal_devolucao_ref");
}

QString sqlECF()
{
    return sqlNotasPdv(QStringLiteral("mr.codigo mod_BA21, LPAD(NVL(r.serie, '000'), 3, '0') nECF_BA22, ns.nota_saida nCOO_BA23"),
                       QStringLiteral("'2D', '2B'"),
                       QStringLiteral(" AND NVL(SUBSTR(TRIM(p.versao_xml), 1, 1), ' ') <> '2'"));
}

QString sqlCupom()
{
    return sqlNotasPdv(QStringLiteral("ns.chave_acesso_nfe refNFe_BA02"), QStringLiteral("'59', '65'"), QString());
}

// Producer notes of the NF-e: those it names itself, the paper note's figures under the names of
// the row's layout, or the electronic note's key; then those of its entry note's rural property,
// with the figures and, when it has one, the key.
QString sqlNotasProdutor()
{
    auto campo = [](const QString& expressao) { return quando(QStringLiteral("x.com_campos = 1"), expressao); };
    const QStringList colunas{
        porLayout(campo(QStringLiteral("x.uf")), "cUF_B20b", "cUF_BA11"),
        porLayout(campo(QStringLiteral("x.aamm")), "AAMM_B20c", "AAMM_BA12"),
        porLayout(campo(QStringLiteral("CASE WHEN LENGTH(x.cpf_cnpj) = 14 THEN x.cpf_cnpj END")), "CNPJ_B20d", "CNPJ_BA13"),
        porLayout(campo(QStringLiteral("CASE WHEN LENGTH(x.cpf_cnpj) <> 14 THEN x.cpf_cnpj END")), "CPF_B20e", "CPF_BA14"),
        porLayout(campo(QStringLiteral("x.inscricao_produtor")), "IE_B20f", "IE_BA15"),
        porLayout(campo(QStringLiteral("x.modelo_fiscal")), "mod_B20g", "mod_BA16"),
        porLayout(campo(QStringLiteral("x.serie")), "serie_B20h", "serie_BA17"),
        porLayout(campo(QStringLiteral("x.numero_nota_fiscal_produtor")), "nNF_B20ha", "nNF_BA18"),
        QStringLiteral("x.chave_acesso REFNFE_BA02"),
        QStringLiteral("x.ordem"),
    };
    return QStringLiteral("SELECT ") + colunas.join(QStringLiteral(",\n       ")) + QStringLiteral(
        "\n  FROM (SELECT v.uf, v.data_emissao aamm, v.cpf_cnpj, v.inscricao_produtor, v.modelo_fiscal, v.serie,\n"
        "               v.numero_nota_fiscal_produtor, v.chave_acesso, CASE WHEN v.versao = '2' THEN 1 ELSE 0 END layout2,\n"
        "               CASE WHEN v.chave_acesso IS NULL THEN 1 ELSE 0 END com_campos, v.id_nota_fiscal_produtor ordem\n"
        "          FROM ZORVA_NFE.VW_NOTA_FISCAL_PRODUTOR2 v WHERE v.id_nota_fiscal = :id_nota\n"
        "        UNION ALL\n"
        "        SELECT es.codigo_orgao_sefaz, TO_CHAR(d.np_data_emissao, 'YYMM'),\n"
        "               NVL(ZORVA.SO_NUMERO(pr.cnpj_propriedade), ZORVA.SO_NUMERO(en.cpf_cnpj)),\n"
        "               NVL(ZORVA.SO_NUMERO(pr.inscricao_produtor), 'ISENTO'),\n"
        "               LPAD(CASE WHEN d.np_modelo_documento_fiscal = 6 THEN 4 ELSE d.np_modelo_documento_fiscal END, 2, '0'),\n"
        "               NVL(ZORVA.SO_NUMERO(d.np_serie), '0'), d.np_numero_nota_fiscal_produtor, d.np_chave_acesso,\n"
        "               CASE WHEN SUBSTR(TRIM(p.versao_xml), 1, 1) = '2' THEN 1 ELSE 0 END, 1,\n"
        "               1000000000 + d.id_nota_entrada_documentos\n"
        "          FROM ZORVA_MAT.NOTA_ENTRADA ne\n"
        "          JOIN ZORVA_NFE.NOTA_FISCAL nf ON nf.id_nota_fiscal = ne.id_nota_fiscal\n"
        "          LEFT JOIN ZORVA_NFE.PARAMETROS p ON p.codigo_empresa = nf.codigo_empresa\n"
        "          JOIN ZORVA_MAT.NOTA_ENTRADA_DOCUMENTOS d ON d.sequencial_nota_entrada = ne.sequencial_nota_entrada\n"
        "          LEFT JOIN ZORVA_PEC.PROPRIEDADE_RURAL pr ON pr.id_propriedade_rural = d.np_id_propriedade_rural\n"
        "          LEFT JOIN ZORVA_VEN.ENTIDADE en ON en.id_entidade = pr.id_entidade\n"
        "          LEFT JOIN ZORVA_FIN.CEP ce ON ce.cep = pr.cep\n"
        "          LEFT JOIN ZORVA_FIN.CIDADE ci ON ci.id_cidade = ce.codigo_cidade\n"
        "          LEFT JOIN ZORVA_MAT.ESTADO es ON es.uf = ci.uf\n"
        "         WHERE ne.id_nota_fiscal = :id_nota AND d.tipo = 'P' AND d.np_numero_nota_fiscal_produtor IS NOT NULL) x\n"
        " ORDER BY x.ordem");
}

// The entry note the NF-e's entry note complements: its NF-e's key (layout 3.10: when
// authorised), else its paper-note figures (a complement) or its producer-note figures (an
// adjustment). The supplier's document is told CNPJ from CPF by its digits: the registry keeps it
// with its punctuation.
QString sqlComplementoEntrada()
{
    const QString tipo = QStringLiteral(
        "CASE WHEN SUBSTR(TRIM(p.versao_xml), 1, 1) = '3' THEN CASE WHEN r.situacao = 'A' THEN 'R' ELSE 'N' END\n"
        "            WHEN ro.chave_acesso_nfe IS NOT NULL THEN 'C'\n"
        "            WHEN nf.finalidade_emissao = 2 AND ro.modelo IN ('01', '1A', '1', ' 1', '1 ') THEN 'N'\n"
        "            WHEN nf.finalidade_emissao = 3 THEN 'P' END");
    const QString interno = QStringLiteral("SELECT ro.sequencial_nota_entrada ordem, ") + tipo + QStringLiteral(" tipo,\n"
        "       r.chave_acesso chave_nfe, ro.chave_acesso_nfe chave_entrada, r.uf cuf_nfe, SUBSTR(r.data_emissaoh, 3, 2) || SUBSTR(r.data_emissaoh, 6, 2) aamm_nfe,\n"
        "       r.cnpj_cpf_dest, ") + regraSerie(QStringLiteral("r.serie")) + QStringLiteral(" serie_nfe, r.numero_documento,\n"
        "       es.codigo_orgao_sefaz cuf_entrada, TO_CHAR(ro.data_emissao, 'YYMM') aamm_entrada, ZORVA.SO_NUMERO(fo.cpf_cnpj) cpf_cnpj,\n"
        "       NVL(ZORVA.SO_NUMERO(fo.rg_inscricao), 'ISENTO') ie, ro.serie, ro.nota_entrada\n"
        "  FROM ZORVA_NFE.NOTA_FISCAL nf\n"
        "  JOIN ZORVA_NFE.PARAMETROS p ON p.codigo_empresa = nf.codigo_empresa\n"
        "  JOIN ZORVA_MAT.NOTA_ENTRADA ne ON ne.id_nota_fiscal = nf.id_nota_fiscal\n"
        "  JOIN ZORVA_MAT.NOTA_ENTRADA ro ON ro.nota_entrada = ne.nota_complemento AND ro.serie = ne.serie_complemento\n"
        "                                AND ro.codigo_fornecedor = ne.codigo_fornecedor\n"
        "  LEFT JOIN ZORVA_NFE.VW_NFE2 r ON r.id_nota = ro.id_nota_fiscal\n"
        "  LEFT JOIN ZORVA_VEN.ENTIDADE fo ON fo.id_entidade = ro.codigo_fornecedor\n"
        "  LEFT JOIN ZORVA_MAT.ESTADO es ON es.uf = ro.uf\n"
        " WHERE nf.id_nota_fiscal = :id_nota AND nf.tipo_documento = 0");
    const QString papel = QStringLiteral("x.tipo = 'N'");
    const QString produtor = QStringLiteral("x.tipo = 'P'");
    auto de = [](const QString& condicao, const QString& expressao) { return quando(condicao, expressao); };
    const QStringList colunas{
        QStringLiteral("CASE x.tipo WHEN 'R' THEN x.chave_nfe WHEN 'C' THEN x.chave_entrada END refNFe_BA02"),
        de(papel, QStringLiteral("x.cuf_nfe")) + QStringLiteral(" cUF_BA04"),
        de(papel, QStringLiteral("x.aamm_nfe")) + QStringLiteral(" AAMM_BA05"),
        de(papel, QStringLiteral("x.cnpj_cpf_dest")) + QStringLiteral(" CNPJ_BA06"),
        de(papel, QStringLiteral("'01'")) + QStringLiteral(" mod_BA07"),
        de(papel, QStringLiteral("x.serie_nfe")) + QStringLiteral(" serie_BA08"),
        de(papel, QStringLiteral("x.numero_documento")) + QStringLiteral(" nNF_BA09"),
        de(produtor, QStringLiteral("x.cuf_entrada")) + QStringLiteral(" cUF_BA11"),
        de(produtor, QStringLiteral("x.aamm_entrada")) + QStringLiteral(" AAMM_BA12"),
        de(produtor + QStringLiteral(" AND LENGTH(x.cpf_cnpj) > 11"), QStringLiteral("x.cpf_cnpj")) + QStringLiteral(" CNPJ_BA13"),
        de(produtor + QStringLiteral(" AND LENGTH(x.cpf_cnpj) <= 11"), QStringLiteral("x.cpf_cnpj")) + QStringLiteral(" CPF_BA14"),
        de(produtor, QStringLiteral("x.ie")) + QStringLiteral(" IE_BA15"),
        de(produtor, QStringLiteral("'04'")) + QStringLiteral(" mod_BA16"),
        de(produtor, QStringLiteral("x.serie")) + QStringLiteral(" serie_BA17"),
        de(produtor, QStringLiteral("x.nota_entrada")) + QStringLiteral(" nNF_BA18"),
        QStringLiteral("x.ordem"),
    };
    return QStringLiteral("SELECT ") + colunas.join(QStringLiteral(",\n       ")) + QStringLiteral("\n  FROM (") + interno
           + QStringLiteral(") x\n WHERE x.tipo IS NOT NULL\n ORDER BY x.ordem");
}

// Indirect export: the keys of the entry NF-es whose goods the containers of the NF-e's order
// carry, or its service items' export rows (a manual NF-e) or its order items' (an invoiced one),
// each once, each entry note closed or its NF-e authorised.
QString sqlExportacaoIndireta()
{
    return QStringLiteral(
        "SELECT chave refNFe_BA02, MIN(ordem) ordem FROM (\n"
        "SELECT ne.chave_acesso_nfe chave, cei.id_container_export_indireta ordem\n"
        "  FROM ZORVA_MAT.NOTA_SAIDA ns\n"
        "  JOIN ZORVA_VEN.CONTAINER co ON co.numero_pedido = ns.numero_pedido\n"
        "  JOIN ZORVA_VEN.CONTAINER_EXPORT_INDIRETA cei ON cei.sequencial_container = co.sequencial_container\n"
        "  JOIN ZORVA_MAT.NOTA_ENTRADA ne ON ne.sequencial_nota_entrada = cei.sequencial_nota_entrada\n"
        "  LEFT JOIN ZORVA_NFE.NOTA_FISCAL nfe ON nfe.id_nota_fiscal = ne.id_nota_fiscal\n"
        " WHERE ns.id_nota_fiscal = :id_nota AND (ne.situacao = 'F' OR nfe.situacao = 'A')\n"
        "UNION ALL\n"
        "SELECT ne.chave_acesso_nfe, 1000000000 + ie.id_item_nota_exportacao\n"
        "  FROM ZORVA_NFE.NOTA_FISCAL nf\n"
        "  JOIN ZORVA_VEN.CATEGORIA_PEDIDO cp ON cp.sequencial_categoria_pedido = nf.categoria\n"
        "  JOIN ZORVA_NFE.ITEM_NOTA i ON i.id_nota_fiscal = nf.id_nota_fiscal\n"
        "  JOIN ZORVA_MAT.ITEM_NOTA_SERVICO s ON s.id_item_nota = i.id_item_nota\n"
        "  JOIN ZORVA_MAT.ITEM_NOTA_EXPORTACAO ie ON ie.id_item_nota_servico = s.id_item_nota_servico\n"
        "  JOIN ZORVA_MAT.NOTA_ENTRADA ne ON ne.sequencial_nota_entrada = ie.sequencial_nota_entrada\n"
        "  LEFT JOIN ZORVA_NFE.NOTA_FISCAL nfe ON nfe.id_nota_fiscal = ne.id_nota_fiscal\n"
        " WHERE nf.id_nota_fiscal = :id_nota AND nf.origem = 'A' AND cp.sub_operacao = 'EXP'\n"
        "   AND cp.venda_exportacao_indireta = 1 AND (ne.situacao = 'F' OR nfe.situacao = 'A')\n"
        "UNION ALL\n"
        "SELECT ne.chave_acesso_nfe, 2000000000 + pe.id_item_pedido_exportacao\n"
        "  FROM ZORVA_NFE.NOTA_FISCAL nf\n"
        "  JOIN ZORVA_VEN.CATEGORIA_PEDIDO cp ON cp.sequencial_categoria_pedido = nf.categoria\n"
        "  JOIN ZORVA_MAT.NOTA_SAIDA ns ON ns.id_nota_fiscal = nf.id_nota_fiscal\n"
        "  JOIN ZORVA_VEN.ITEM_PEDIDO ip ON ip.numero_pedido = ns.numero_pedido\n"
        "  JOIN ZORVA_VEN.ITEM_PEDIDO_EXPORTACAO pe ON pe.sequencial_item_pedido = ip.sequencial_item_pedido\n"
        "  JOIN ZORVA_MAT.NOTA_ENTRADA ne ON ne.sequencial_nota_entrada = pe.sequencial_nota_entrada\n"
        "  LEFT JOIN ZORVA_NFE.NOTA_FISCAL nfe ON nfe.id_nota_fiscal = ne.id_nota_fiscal\n"
        " WHERE nf.id_nota_fiscal = :id_nota AND nf.origem = 'F' AND cp.sub_operacao = 'EXP'\n"
        "   AND cp.venda_exportacao_indireta = 1 AND (ne.situacao = 'F' OR nfe.situacao = 'A')) k\n"
        " WHERE chave IS NOT NULL\n"
        "   AND EXISTS (SELECT 1 FROM ZORVA_NFE.NOTA_FISCAL nf JOIN ZORVA_NFE.PARAMETROS p ON p.codigo_empresa = nf.codigo_empresa\n"
        "                WHERE nf.id_nota_fiscal = :id_nota AND nf.tipo_documento = 1 AND nf.finalidade_emissao = 1\n"
        "                  AND NVL(SUBSTR(TRIM(p.versao_xml), 1, 1), ' ') <> '2')\n"
        " GROUP BY chave\n"
        " ORDER BY 2");
}

// The outgoing notes named on the NF-e's entry note, not referenced already as returned NF-es.
QString sqlEntradaDocumentos()
{
    return QStringLiteral(
        "SELECT ns.chave_acesso_nfe refNFe_BA02, d.id_nota_entrada_documentos\n"
        "  FROM ZORVA_MAT.NOTA_ENTRADA ne\n"
        "  JOIN ZORVA_MAT.NOTA_ENTRADA_DOCUMENTOS d ON d.sequencial_nota_entrada = ne.sequencial_nota_entrada\n"
        "  JOIN ZORVA_MAT.NOTA_SAIDA ns ON ns.sequencial_nota = d.nota_saida_relacionada\n"
        "  JOIN ZORVA_NFE.NOTA_FISCAL r ON r.id_nota_fiscal = ns.id_nota_fiscal\n"
        "  LEFT JOIN ZORVA_FIS.MODELO_DOCUMENTO_EFD mr ON mr.id_modelo_documento_efd = r.id_modelo_documento_efd\n"
        " WHERE ne.id_nota_fiscal = :id_nota AND NVL(mr.codigo, '55') = '55' AND NVL(r.situacao, ' ') NOT IN ('C', 'R')\n"
        "   AND ns.chave_acesso_nfe IS NOT NULL\n"
        "   AND NOT EXISTS (SELECT 1 FROM ZORVA_NFE.NOTA_FISCAL_DEVOLUCAO dv\n"
        "                    WHERE dv.id_nota_fiscal_devolucao = :id_nota AND dv.id_nota_fiscal_referenciada = r.id_nota_fiscal)\n"
        " ORDER BY d.id_nota_entrada_documentos");
}

// Return of indirectly exported goods: the entry NF-es of the indirect-export containers of the
// orders the NF-e's entry note brings back (its devolution bulletins' and its named outgoing
// notes' orders).
QString sqlDevolucaoExportacaoIndireta()
{
    return QStringLiteral(
        "SELECT nei.chave_acesso_nfe refNFe_BA02, MIN(cei.id_container_export_indireta) ordem\n"
        "  FROM ZORVA_MAT.NOTA_ENTRADA ne\n"
        "  JOIN (SELECT b.sequencial_nota_entrada, b.numero_pedido FROM ZORVA_VEN.BOLETIM_OCORRENCIA_DEV b\n"
        "        UNION\n"
        "        SELECT d.sequencial_nota_entrada, ns.numero_pedido FROM ZORVA_MAT.NOTA_ENTRADA_DOCUMENTOS d\n"
        "          JOIN ZORVA_MAT.NOTA_SAIDA ns ON ns.sequencial_nota = d.nota_saida_relacionada) pe\n"
        "    ON pe.sequencial_nota_entrada = ne.sequencial_nota_entrada\n"
        "  JOIN ZORVA_VEN.CONTAINER co ON co.numero_pedido = pe.numero_pedido AND co.exportacao_indireta = 1\n"
        "  JOIN ZORVA_VEN.CONTAINER_EXPORT_INDIRETA cei ON cei.sequencial_container = co.sequencial_container\n"
        "  JOIN ZORVA_MAT.NOTA_ENTRADA nei ON nei.sequencial_nota_entrada = cei.sequencial_nota_entrada\n"
        " WHERE ne.id_nota_fiscal = :id_nota AND nei.chave_acesso_nfe IS NOT NULL\n"
        " GROUP BY nei.chave_acesso_nfe\n"
        " ORDER BY 2");
}

// The reference queries in the order their parts are written.
const QStringList& consultasReferenciadas()
{
    static const QStringList nomes{QStringLiteral("Q_TagsNFeRefComplementoEntrada"), QStringLiteral("Q_nfRef_Exportacao_indireta"), QStringLiteral("Q_TagsNFeRefDevolucao"),
                                   QStringLiteral("Q_TagsNFeRefEntradaDocumentos"), QStringLiteral("Q_TagsNFeRefSaidaDocumentos"),
                                   QStringLiteral("Q_TagsNFeRefECF"), QStringLiteral("Q_TagsNFeRefCupom"),
                                   QStringLiteral("Q_TagsNFeRefNotasProdutor"), QStringLiteral("Q_TagsNFeRefDevolucaoExportIndireta")};
    return nomes;
}

} // namespace

QString layout_nfe::sqlReferenciadas(const QString& nome)
{
    if (nome == QLatin1String("Q_TagsNFeRefDevolucao"))
        return sqlDevolucao();
    if (nome == QLatin1String("Q_TagsNFeRefSaidaDocumentos"))
        return sqlSaidaDocumentos();
    if (nome == QLatin1String("Q_TagsNFeRefComplementoEntrada"))
        return sqlComplementoEntrada();
    if (nome == QLatin1String("Q_nfRef_Exportacao_indireta"))
        return sqlExportacaoIndireta();
    if (nome == QLatin1String("Q_TagsNFeRefEntradaDocumentos"))
        return sqlEntradaDocumentos();
    if (nome == QLatin1String("Q_TagsNFeRefDevolucaoExportIndireta"))
        return sqlDevolucaoExportacaoIndireta();
    if (nome == QLatin1String("Q_TagsNFeRefECF"))
        return sqlECF();
    if (nome == QLatin1String("Q_TagsNFeRefCupom"))
        return sqlCupom();
    if (nome == QLatin1String("Q_TagsNFeRefNotasProdutor"))
        return sqlNotasProdutor();
    return QString();
}

void TF_eDoc::gerarTagsNotasReferenciadasNFe(QStringList& t, int idNota)
{
    QList<db::Dataset*> abertas;
    try {
        for (const QString& nome : consultasReferenciadas()) {
            db::Dataset& q = *consultaNFe(nome);
            abertas << &q;
            abrir(q, QStringLiteral("id_nota"), qint64(idNota));
            layout_nfe::partesPorLinha(t, q, QStringLiteral("Nref"));
        }
    } catch (...) {
        for (db::Dataset* q : abertas)
            q->Close();
        throw;
    }
    for (db::Dataset* q : abertas)
        q->Close();
}

} // namespace zorva
