// The CT-e's TX2 layout of the manager screen: its tag queries, the writer of a CT-e's text, the
// pre-check of its values and the state check of a plate.
//
// Q_TagsCTe, Q_TagsCTeInfNFe, Q_TagsCTeVeiculos and Q_TagsCTeMotoristas are unions of three
// selects, one per layout version of the CT-e (versao_modal "4.00", "3.00", any other); the tag
// names are those of the first select. Their SQL is written from the tables below, one row per
// tag with the expression each version writes (NULL where a version never writes the tag).
#include "U_eDoc.h"

#include "cte/U_CteApoio.h"
#include "platform/db/Field.h"
#include "platform/db/Query.h"

namespace zorva {

namespace {

const QString kHomologacao400 = QStringLiteral("'CTE EMITIDO EM AMBIENTE DE HOMOLOGACAO - SEM VALOR FISCAL'");
const QString kHomologacaoAntiga = QStringLiteral("'CT-E EMITIDO EM AMBIENTE DE HOMOLOGACAO - SEM VALOR FISCAL'");

// One column of a union. The three expressions are raw SQL that uniaoPorVersao pastes into the
// select lists unescaped, so none may be left empty: a version without the tag needs the word NULL
// to keep the columns aligned across the branches.
struct Tag {
    QString nome;
    QString v400;   // expression of a 4.00 CT-e
    QString v300;   // of a 3.00 CT-e
    QString antiga; // of any other version
};

// A tag written the same way by every version.
Tag todas(const char* nome, const QString& expressao)
{
    return {QString::fromLatin1(nome), expressao, expressao, expressao};
}

// The condition wraps the expression in all three versions, so a tag whose condition fails comes
// out NULL in every branch. validarTagsCTe and the block choice in gerarTX2CTe rely on that NULL
// to tell which group of tags applies.
Tag quandoTodas(const char* nome, const QString& condicao, const QString& expressao)
{
    return todas(nome, quando(condicao, expressao));
}

// The name of a party, or the homologation text outside production.
Tag nomeParte(const char* nome, const QString& coluna, const QString& condicao = {})
{
    // Builds the name expression for one homologation text, so that the versions differ in nothing
    // but that literal.
    auto expr = [&](const QString& homologacao) {
        // Only tipo_ambiente = 1 shows the real name. Any other value, NULL included, falls to the
        // ELSE and writes the homologation text.
        const QString valor = QStringLiteral("CASE WHEN v.tipo_ambiente = 1 THEN ") + coluna + QStringLiteral(" ELSE ")
                              + homologacao + QStringLiteral(" END");
        // The condition must sit outside the environment CASE. The expedidor and the recebedor are
        // optional, and without it a CT-e that has neither would still get a name for them in
        // homologation, because the ELSE branch never looks at the party's columns.
        return condicao.isEmpty() ? valor : quando(condicao, valor);
    };
    return {QString::fromLatin1(nome), expr(kHomologacao400), expr(kHomologacaoAntiga), expr(kHomologacaoAntiga)};
}

// Prefixes a column with the alias v. Any FROM clause used with these tags must therefore name the
// view V_CTE v, and the version conditions of uniaoPorVersao need the same alias.
QString v(const char* coluna)
{
    return QStringLiteral("v.") + QString::fromLatin1(coluna);
}

// Builds the header table, one value per CT-e. The position in the list is the column's position
// in all three selects, so a tag is added or moved in one place. The number at the end of each
// name keeps repeated element names apart, as in cst_609, cst_613 and cst_618, which would
// otherwise collide as column names.
QList<Tag> tagsCTe()
{
    const QString nulo = QStringLiteral("NULL");
    // Role 4 is a taker that is none of the four other parties, so its data comes from the
    // tomador_ columns. Roles 0 to 3 write only toma_36, role 4 writes toma_38 with the whole
    // address group, and the two never appear together.
    const QString tomador4 = QStringLiteral("v.tomador_papel = 4");
    // The ICMS conditions from here to cst90fora exclude one another, so at most one group of cst,
    // base, rate and value tags is filled per CT-e. All of them demand icms_simples_nacional <> 1,
    // while indSN_635 demands = 1. In SQL a NULL flag meets neither test and leaves every ICMS
    // group NULL.
    const QString cst00 = QStringLiteral("v.icms_cst = '00' AND v.icms_simples_nacional <> 1");
    const QString cst20 = QStringLiteral("v.icms_cst = '20' AND v.icms_simples_nacional <> 1");
    // Codes 40, 41 and 51 share one group, which holds only the code itself (cst_618) and no base,
    // rate or value.
    const QString cst40 = QStringLiteral("v.icms_cst IN ('40','41','51') AND v.icms_simples_nacional <> 1");
    const QString cst60 = QStringLiteral("v.icms_cst = '60' AND v.icms_simples_nacional <> 1");
    // Code 90 is split by the state where the service starts. When it equals the issuer's state
    // the tags 624 to 628 are filled, otherwise the OutraUF tags 630 to 634. For example, a start
    // in MG with an issuer in SP fills vBCOutraUF_632 and leaves vBC_626 NULL.
    const QString cst90uf = QStringLiteral("v.icms_cst = '90' AND v.cidade_ini_uf = v.emitente_uf AND v.icms_simples_nacional <> 1");
    const QString cst90fora = QStringLiteral("v.icms_cst = '90' AND v.cidade_ini_uf <> v.emitente_uf AND v.icms_simples_nacional <> 1");
    // Types 0 and 3 carry cargo, billing and road data. Type 1 takes the complement key and type 2
    // the annulled key, so the tags under this condition stay NULL for both.
    const QString normal = QStringLiteral("v.tipo_cte IN (0,3)");
    // The substituted document's number, series and value are written only for type 3 with both
    // ctesub flags at 1. The sibling conditions further down (refNFe_454, refCTe_463) test their
    // own flag in place of the last one.
    const QString substituto = QStringLiteral("v.tipo_cte = 3 AND v.ctesub_tomador_icms = 1 AND v.ctesub_inf_nfe_cte_tomador = 1");
    // All eight tags of the destination state's ICMS share follow this one rate. A zero or NULL
    // rate leaves the whole group out, never part of it.
    const QString difal = QStringLiteral("TO_NUMBER(v.DIFA_ALIQUOTA_UF_DESTINO) > 0");
    // The same company parameter that gerarTX2CTe reads through Q_Parametros before it computes
    // the hash. When it isn't 1, both idCSRT_475 and hashCSRT_476 are NULL, whatever value is
    // bound to :hashCSRT.
    const QString hash = QStringLiteral("NVL(P.envia_hash_resp_tecnico, 0) = 1");
    // Ends in AND on purpose: each use appends its own IS NOT NULL test, so the text is not a
    // complete condition by itself.
    const QString retirada = QStringLiteral("v.retirada_diferente = 1 AND ");
    // Builds a tag that 4.00 and 3.00 leave NULL and only the older layouts write.
    auto soAntiga = [&](const char* nome, const QString& expressao) { return Tag{QString::fromLatin1(nome), nulo, nulo, expressao}; };
    // Builds a tag dropped by 4.00 but still written by 3.00 and the older layouts.
    auto menos400 = [&](const char* nome, const QString& expressao) { return Tag{QString::fromLatin1(nome), nulo, expressao, expressao}; };
    // The placeholders follow the taker's role: %1 is role 0 (remetente), %2 expedidor, %3
    // recebedor, %4 destinatario and %5 the separate tomador of role 4. The arguments passed below
    // must keep this order, or the indicator would be read from the wrong party.
    const QString naoContribuinte = QStringLiteral(
        "CASE v.tomador_papel WHEN 0 THEN %1 WHEN 1 THEN %2 WHEN 2 THEN %3 WHEN 3 THEN %4 WHEN 4 THEN %5 END");
    // Gives 9 for a party flagged as not an ICMS contributor, 2 for one whose registration is
    // ISENTO and 1 for the rest. ISENTO must be tested before the plain flag = 0, since CASE takes
    // the first match and would otherwise give 1. A NULL flag gives NULL.
    auto indicador = [](const char* flag, const char* ie) {
        return QStringLiteral("CASE WHEN v.%1 = 1 THEN 9 WHEN v.%1 = 0 AND TRIM(v.%2) = 'ISENTO' THEN 2 WHEN v.%1 = 0 THEN 1 END")
            .arg(QLatin1String(flag), QLatin1String(ie));
    };
    // The five texts go in with a single arg call, which fills all the placeholders in one pass.
    // For example, tomador_papel 3 with dest_naocontribuinte_icms 0 and
    // destinatario_inscri_estadual 'ISENTO' gives 2.
    const QString indIEToma = naoContribuinte.arg(indicador("rem_naocontribuinte_icms", "remetente_inscricao_estadual"),
                                                  indicador("exp_naocontribuinte_icms", "expedidor_inscricao_estadual"),
                                                  indicador("rec_naocontribuinte_icms", "recebedor_inscricao_estadual"),
                                                  indicador("dest_naocontribuinte_icms", "destinatario_inscri_estadual"),
                                                  indicador("tom_naocontribuinte_icms", "tomador_inscricao_estadual"));
    // Rows written out with braces are those whose expression differs by version beyond a plain
    // NULL, or that the helpers don't cover. versao_2 is fixed at 2.00 for the older layouts,
    // dhEmi_13 gets the time zone appended only in 4.00 and 3.00, and CRT_1573 exists only in
    // 4.00.
    return {
        {QStringLiteral("versao_2"), v("versao_modal"), v("versao_modal"), QStringLiteral("'2.00'")},
        todas("id_3", QStringLiteral("'CTe' || v.chave_acesso")),
        todas("cUF_5", v("emitente_uf_codigo_ibge")),
        todas("cCT_6", v("cCT")),
        todas("CFOP_7", v("cfop")),
        todas("natOp_8", v("cfop_descricao")),
        soAntiga("forpag_9", v("forma_pagamento")),
        todas("mod_10", v("modelo_documento_fiscal")),
        todas("serie_11", v("serie")),
        todas("nCT_12", v("numero_documento")),
        {QStringLiteral("dhEmi_13"), QStringLiteral("v.data_emissao_formatada || v.fuso_horario"),
         QStringLiteral("v.data_emissao_formatada || v.fuso_horario"), v("data_emissao_formatada")},
        todas("tpImp_14", v("tipo_impressao")),
        todas("tpEmis_15", v("forma_emissao")),
        todas("cDV_16", v("chave_acesso_dv")),
        todas("tpAmb_17", v("tipo_ambiente")),
        todas("tpCTE_18", v("tipo_cte")),
        {QStringLiteral("chCTE_1414"),
         quando(QStringLiteral("v.tipo_cte = 1 AND v.chave_acesso_complemento IS NOT NULL"), v("chave_acesso_complemento")),
         quando(QStringLiteral("v.tipo_cte = 1 AND v.chave_acesso_complemento IS NOT NULL"), v("chave_acesso_complemento")), nulo},
        todas("procEmi_19", v("processo_emissao_cte")),
        todas("verProc_20", v("processo_emissao_cte_versao")),
        soAntiga("RefCTE_21", v("chave_acesso_referenciado")),
        todas("cMunEnv_672", v("emitente_cidade_codigo_ibge")),
        todas("xMunEnv_673", v("emitente_cidade")),
        todas("UFEnv_674", v("emitente_uf")),
        todas("modal_25", v("modal")),
        todas("tpServ_26", v("tipo_servico")),
        todas("cMunIni_27", v("cidade_ini_cMun")),
        todas("xMunIni_28", v("cidade_ini_xMun")),
        todas("UFini_29", v("cidade_ini_UF")),
        todas("cMunFim_30", v("cidade_fim_cMun")),
        todas("xMunFim_31", v("cidade_fim_xMun")),
        todas("UFFim_32", v("cidade_fim_UF")),
        todas("retira_33", v("retira")),
        {QStringLiteral("indIEToma_1406"), indIEToma, indIEToma, nulo},
        quandoTodas("toma_36", QStringLiteral("v.tomador_papel IN (0,1,2,3)"), v("tomador_papel")),
        quandoTodas("toma_38", tomador4, v("tomador_papel")),
        quandoTodas("cnpj_39", tomador4 + QStringLiteral(" AND v.tomador_cnpj IS NOT NULL"), v("tomador_cnpj")),
        quandoTodas("cpf_40", tomador4 + QStringLiteral(" AND v.tomador_cpf IS NOT NULL"), v("tomador_cpf")),
        quandoTodas("IE_41", tomador4, v("tomador_inscricao_estadual")),
        quandoTodas("xNome_42", tomador4, v("tomador_razao_social")),
        quandoTodas("xFant_43", tomador4, v("tomador_nome_fantasia")),
        quandoTodas("fone_44", tomador4, v("tomador_telefone")),
        quandoTodas("xlgr_46", tomador4, v("tomador_logradouro")),
        quandoTodas("nro_47", tomador4, v("tomador_numero")),
        quandoTodas("xcpl_48", tomador4, v("tomador_complemento")),
        quandoTodas("xBairro_49", tomador4, v("tomador_bairro")),
        quandoTodas("cMun_50", tomador4, v("tomador_cidade_codigo_ibge")),
        quandoTodas("xMun_51", tomador4, v("tomador_cidade")),
        quandoTodas("cep_52", tomador4, v("tomador_cep")),
        quandoTodas("uf_53", tomador4, v("tomador_uf")),
        quandoTodas("cPais_54", tomador4, v("tomador_pais_codigo_ibge")),
        quandoTodas("xPais_55", tomador4, v("tomador_pais")),
        quandoTodas("Email_601", tomador4, v("tomador_email")),
        todas("dhCont_602", v("contingencia_data")),
        todas("xJust_603", v("contingencia_justificativa")),
        todas("xObs_87", v("observacoes_gerais")),
        todas("cnpj_95", v("emitente_cnpj")),
        todas("ie_96", v("emitente_inscricao_estadual")),
        nomeParte("xNome_97", v("emitente_razao_social")),
        todas("xFant_98", v("emitente_nome_fantasia")),
        todas("xLgr_100", v("emitente_logradouro")),
        todas("nro_101", v("emitente_numero")),
        todas("xCpl_102", v("emitente_complemento")),
        todas("xBairro_103", v("emitente_bairro")),
        todas("cMun_104", v("emitente_cidade_codigo_ibge")),
        todas("xMun_105", v("emitente_cidade")),
        todas("cep_106", v("emitente_cep")),
        todas("uf_107", v("emitente_uf")),
        todas("fone_110", v("emitente_fone")),
        {QStringLiteral("CRT_1573"), v("regime_tributario"), nulo, nulo},
        quandoTodas("cnpj_112", QStringLiteral("v.remetente_cnpj IS NOT NULL"), v("remetente_cnpj")),
        quandoTodas("cpf_113", QStringLiteral("v.remetente_cpf IS NOT NULL"), v("remetente_cpf")),
        todas("ie_114", v("remetente_inscricao_estadual")),
        nomeParte("xNome_115", v("remetente_razao_social")),
        todas("xFant_116", v("remetente_nome_fantasia")),
        todas("fone_117", v("remetente_fone")),
        todas("xLgr_119", v("remetente_logradouro")),
        todas("nro_120", v("remetente_numero")),
        todas("xCpl_121", v("remetente_complemento")),
        todas("xBairro_122", v("remetente_bairro")),
        todas("cMun_123", v("remetente_cidade_codigo_ibge")),
        todas("xMun_124", v("remetente_cidade")),
        todas("cep_125", v("remetente_cep")),
        todas("uf_126", v("remetente_uf")),
        todas("cPais_127", v("remetente_pais_codigo_ibge")),
        todas("xPais_128", v("remetente_pais")),
        todas("email_604", v("remetente_email")),
        todas("cnpj_165", v("expedidor_cnpj")),
        todas("cpf_166", v("expedidor_cpf")),
        todas("ie_167", v("expedidor_inscricao_estadual")),
        nomeParte("xNome_168", v("expedidor_razao_social"), QStringLiteral("COALESCE(v.expedidor_cnpj, v.expedidor_cpf) IS NOT NULL")),
        todas("fone_169", v("expedidor_fone")),
        todas("xLgr_171", v("expedidor_endereco")),
        todas("nro_172", v("expedidor_numero")),
        todas("xCpl_173", v("expedidor_complemento")),
        todas("xBairro_174", v("expedidor_bairro")),
        todas("cMun_175", v("expedidor_cidade_codigo_ibge")),
        todas("xMun_176", v("expedidor_cidade")),
        todas("CEP_177", v("expedidor_cep")),
        todas("UF_178", v("expedidor_uf")),
        todas("cpais_179", v("expedidor_pais_codigo_ibge")),
        todas("xPais_180", v("expedidor_pais")),
        todas("cnpj_182", v("recebedor_cnpj")),
        todas("cpf_183", v("recebedor_cpf")),
        todas("ie_184", v("recebedor_inscricao_estadual")),
        nomeParte("xNome_185", v("recebedor_razao_social"), QStringLiteral("COALESCE(v.recebedor_cnpj, v.recebedor_cpf) IS NOT NULL")),
        todas("fone_186", v("recebedor_fone")),
        todas("xLgr_188", v("recebedor_endereco")),
        todas("nro_189", v("recebedor_numero")),
        todas("xCpl_190", v("recebedor_complemento")),
        todas("xBairro_191", v("recebedor_bairro")),
        todas("cMun_192", v("recebedor_cidade_codigo_ibge")),
        todas("xMun_193", v("recebedor_cidade")),
        todas("CEP_194", v("recebedor_cep")),
        todas("UF_195", v("recebedor_uf")),
        todas("cpais_196", v("recebedor_pais_codigo_ibge")),
        todas("xPais_197", v("recebedor_pais")),
        todas("cnpj_199", v("destinatario_cnpj")),
        todas("cpf_200", v("destinatario_cpf")),
        todas("ie_201", v("destinatario_inscri_estadual")),
        nomeParte("xNome_202", v("destinatario_razao_social")),
        todas("fone_203", v("destinatario_fone")),
        todas("isuf_204", v("destinatario_isuf")),
        todas("xLgr_206", v("destinatario_logradouro")),
        todas("nro_207", v("destinatario_numero")),
        todas("xCpl_208", v("destinatario_complemento")),
        todas("xBairro_209", v("destinatario_bairro")),
        todas("cMun_210", v("destinatario_cidade_cod_ibge")),
        todas("xMun_211", v("destinatario_cidade")),
        todas("cep_212", v("destinatario_cep")),
        todas("uf_213", v("destinatario_uf")),
        todas("cPais_214", v("destinatario_pais_codigo_ibge")),
        todas("xPais_215", v("destinatario_pais")),
        todas("email_608", v("destinatario_email")),
        soAntiga("cnpj_217", quando(retirada + QStringLiteral("v.retirada_cnpj IS NOT NULL"), v("retirada_cnpj"))),
        soAntiga("xNome_219", quando(retirada + QStringLiteral("v.retirada_razao_social IS NOT NULL"), v("retirada_razao_social"))),
        soAntiga("xLgr_220", quando(retirada + QStringLiteral("v.retirada_endereco IS NOT NULL"), v("retirada_endereco"))),
        soAntiga("nro_221", quando(retirada + QStringLiteral("v.retirada_numero IS NOT NULL"), v("retirada_numero"))),
        soAntiga("xBairro_223", quando(retirada + QStringLiteral("v.retirada_bairro IS NOT NULL"), v("retirada_bairro"))),
        soAntiga("cMun_224", quando(retirada + QStringLiteral("v.retirada_cidade_cod_ibge IS NOT NULL"), v("retirada_cidade_cod_ibge"))),
        soAntiga("xMun_225", quando(retirada + QStringLiteral("v.retirada_cidade IS NOT NULL"), v("retirada_cidade"))),
        soAntiga("uf_226", quando(retirada + QStringLiteral("v.retirada_uf IS NOT NULL"), v("retirada_uf"))),
        todas("vTPrest_228", v("valor_prestacao_servico_total")),
        todas("vRec_229", v("valor_prestacao_serv_receber")),
        quandoTodas("cst_609", cst00, v("icms_cst")),
        quandoTodas("vBC_610", cst00, v("icms_base_calculo")),
        quandoTodas("pICMS_611", cst00, v("icms_aliquota")),
        quandoTodas("vICMS_612", cst00, v("icms_valor")),
        quandoTodas("cst_613", cst20, v("icms_cst")),
        quandoTodas("pRedBC_614", cst20, v("icms_aliquota_reducao")),
        quandoTodas("vBC_615", cst20, v("icms_base_calculo")),
        quandoTodas("pICMS_616", cst20, v("icms_aliquota")),
        quandoTodas("vICMS_617", cst20, v("icms_valor")),
        quandoTodas("cst_618", cst40, v("icms_cst")),
        quandoTodas("cst_619", cst60, v("icms_cst")),
        quandoTodas("vBCSTRet_620", cst60, v("icms_base_calculo")),
        quandoTodas("vICMSSTRet_621", cst60, v("icms_valor")),
        quandoTodas("pICMSSTRet_622", cst60, v("icms_aliquota")),
        quandoTodas("cst_624", cst90uf, v("icms_cst")),
        quandoTodas("pRedBC_625", cst90uf, v("icms_aliquota_reducao")),
        quandoTodas("vBC_626", cst90uf, v("icms_base_calculo")),
        quandoTodas("pICMS_627", cst90uf, v("icms_aliquota")),
        quandoTodas("vICMS_628", cst90uf, v("icms_valor")),
        quandoTodas("cst_630", cst90fora, v("icms_cst")),
        quandoTodas("pRedBCOutraUF_631", cst90fora, v("icms_aliquota_reducao")),
        quandoTodas("vBCOutraUF_632", cst90fora, v("icms_base_calculo")),
        quandoTodas("pICMSOutraUF_633", cst90fora, v("icms_aliquota")),
        quandoTodas("vICMSOutraUF_634", cst90fora, v("icms_valor")),
        quandoTodas("indSN_635", QStringLiteral("v.icms_simples_nacional = 1"), QStringLiteral("1")),
        todas("infAdFisco_267", v("observacoes_fisco")),
        quandoTodas("vCarga_671", normal, v("valor_total_carga")),
        quandoTodas("proPred_271", normal, v("produto_predominante")),
        quandoTodas("versaoModal_636", normal, v("versao_modal")),
        quandoTodas("nfat_637", normal, v("numero_documento")),
        quandoTodas("vOrig_638", normal, v("valor_prestacao_servico_total")),
        todas("vDesc_639", nulo),
        quandoTodas("vLiq_640", normal, v("valor_prestacao_servico_total")),
        quandoTodas("chcte_452", QStringLiteral("v.tipo_cte = 3"), v("ctesub_ch_acesso_cte_original")),
        quandoTodas("refNFe_454", QStringLiteral("v.tipo_cte = 3 AND v.ctesub_tomador_icms = 1 AND v.ctesub_chv_nfe_emitido_tomador = 1"),
                    v("ctesub_ch_acesso_nfe")),
        menos400("refCTe_463", quando(QStringLiteral("v.tipo_cte = 3 AND v.ctesub_tomador_icms = 1 AND v.ctesub_chv_cte_emitido_tomador = 1"),
                                      v("ctesub_ch_acesso_cte"))),
        quandoTodas("cnpj_456", substituto, v("ctesub_cnpj")),
        quandoTodas("mod_457", substituto, v("ctesub_modelo_documento")),
        quandoTodas("serie_458", substituto, v("ctesub_serie")),
        quandoTodas("nro_460", substituto, v("ctesub_numero_documento")),
        quandoTodas("valor_461", substituto, v("ctesub_valor_documento")),
        quandoTodas("dEmi_462", substituto, QStringLiteral("TO_CHAR(v.ctesub_data_emissao, 'YYYY-MM-DD')")),
        soAntiga("refCTeAnu_465", quando(QStringLiteral("v.tipo_cte = 3 AND v.ctesub_tomador_icms = 0"), v("ctesub_ch_acesso_anulacao"))),
        menos400("chCTe_509", quando(QStringLiteral("v.tipo_cte = 2"), v("cteanu_ch_acesso_anulada"))),
        menos400("dEmi_510", quando(QStringLiteral("v.tipo_cte = 2"), v("cteanu_data_declara_nao_icms"))),
        quandoTodas("rntrc_305", normal, v("mrodo_rntrc")),
        soAntiga("dPrev_306", quando(normal, v("mrodo_data_previsao_entrega"))),
        soAntiga("lota_307", quando(normal, v("mrodo_lotacao"))),
        soAntiga("CIOT_1001", v("registro_ciot")),
        todas("xNome_354", v("mrodo_motorista_nome")),
        todas("cpf_355", v("mrodo_cpf")),
        soAntiga("chave_467", v("chave_acesso_complemento")),
        quandoTodas("vBCUFFim_676", difal, QStringLiteral("v.DIFA_BASE_CALC_UF_DESTINO")),
        quandoTodas("pICMSUFFim_677", difal, QStringLiteral("v.DIFA_ALIQUOTA_UF_DESTINO")),
        quandoTodas("pICMSInter_678", difal, QStringLiteral("v.DIFA_ALIQUOTA_INTERESTADUAL")),
        quandoTodas("pICMSInterPart_679", difal, QStringLiteral("v.DIFA_PERCENTUAL_PARTILHA")),
        quandoTodas("vICMSUFFim_680", difal, QStringLiteral("v.DIFA_VALOR_ICMS_UF_DESTINO")),
        quandoTodas("vICMSUFIni_681", difal, QStringLiteral("v.DIFA_VALOR_ICMS_UF_INICIO")),
        quandoTodas("pFCPUFFim_682", difal, QStringLiteral("v.DIFA_PERCENTUAL_COMBATE_POBRE")),
        quandoTodas("vFCPUFFim_683", difal, QStringLiteral("v.DIFA_VALOR_COMBATE_POBREZA")),
        todas("CNPJ_471", QStringLiteral("P.CNPJ_RESP_TECNICO")),
        todas("xContato_472", QStringLiteral("P.NOME_RESP_TECNICO")),
        todas("email_473", QStringLiteral("P.EMAIL_RESP_TECNICO")),
        todas("fone_474", QStringLiteral("P.FONE_RESP_TECNICO")),
        quandoTodas("idCSRT_475", hash, QStringLiteral("P.id_csrt_resp_tecnico")),
        quandoTodas("hashCSRT_476", hash, QStringLiteral(":hashCSRT")),
    };
}

// The union of the three version selects of a tag table; `de` is the FROM and WHERE of every
// branch (the branch's version condition is added to it) and `chave` the key column ending each
// row. Only the first select names its columns.
QString uniaoPorVersao(const QList<Tag>& tags, const QString& de, const QString& chave)
{
    // The first parameter picks which of the three expressions of a Tag to use, so the same loop
    // writes every branch in the same order. UNION ALL matches columns by position and not by
    // name, so this shared order is what keeps a value under its own tag.
    auto select = [&](auto expressao, const QString& versao, bool nomes) {
        // With names, mod_10 becomes v.modelo_documento_fiscal "mod_10"; without them, just
        // v.modelo_documento_fiscal. The double quotes keep the upper and lower case of the tag,
        // which Oracle would otherwise fold to upper case.
        QStringList colunas;
        for (const Tag& t : tags)
            colunas << expressao(t) + (nomes ? QStringLiteral(" \"") + t.nome + QLatin1Char('"') : QString());
        // The key goes last in every branch. The detail queries order by it from outside the
        // union, under the name "chave".
        colunas << chave + (nomes ? QStringLiteral(" \"chave\"") : QString());
        // The version test is appended with AND, so `de` must already contain a WHERE, and an OR
        // at its top level would let rows past the version test.
        return QStringLiteral("SELECT ") + colunas.join(QStringLiteral(",\n       ")) + QLatin1Char('\n') + de
               + QStringLiteral("\n   AND ") + versao;
    };
    // The three conditions don't overlap and together cover every value, so each source row comes
    // out exactly once. The NVL matters for a CT-e with no version: TRIM gives NULL there, NULL
    // NOT IN (...) is not true, and the row would match no branch. With ' ' in its place it lands
    // in the last one.
    return select([](const Tag& t) { return t.v400; }, QStringLiteral("TRIM(v.versao_modal) = '4.00'"), true)
           + QStringLiteral("\nUNION ALL\n")
           + select([](const Tag& t) { return t.v300; }, QStringLiteral("TRIM(v.versao_modal) = '3.00'"), false)
           + QStringLiteral("\nUNION ALL\n")
           + select([](const Tag& t) { return t.antiga; },
                    QStringLiteral("NVL(TRIM(v.versao_modal), ' ') NOT IN ('4.00', '3.00')"), false);
}

// Returns one row for the CT-e. :id_cte and :hashCSRT both appear in each of the three branches,
// so a value bound by name has to reach all the occurrences.
QString sqlTagsCTe()
{
    // The join with PARAMETROS is an inner one: a CT-e whose company has no parameter row yields
    // no row at all, not a row with empty technical contact tags.
    return uniaoPorVersao(tagsCTe(),
                          QStringLiteral("  FROM ZORVA_FIS.V_CTE v\n  JOIN ZORVA_NFE.PARAMETROS P ON P.codigo_empresa = v.codigo_empresa\n"
                                         " WHERE v.id_cte = :id_cte"),
                          QStringLiteral("v.id_cte"));
}

// One row per fiscal document of models 01, 04 and 55. Model 55 fills only chave_156 and pin_157,
// the other two fill the remaining tags, and no row fills both sides. Types 1 and 2 and service
// types 3 and 4 return nothing.
QString sqlTagsCTeInfNFe()
{
    const QString nao55 = QStringLiteral("d.modelo_documento <> '55'");
    const QString nulo = QStringLiteral("NULL");
    // FM removes the padding blanks, and the 0 before the point forces a digit there: 1234.5
    // becomes 1234.50 and 0.5 becomes 0.50. The result is text, always with a point as the decimal
    // separator.
    auto valor = [](const char* coluna) {
        return QStringLiteral("TO_CHAR(d.%1, 'FM9999999999990.00')").arg(QLatin1String(coluna));
    };
    // mod_605 is built here, so it is NULL exactly when the document is a model 55 (the query
    // accepts no NULL model). gerarTX2CTe chooses between the InfNF and InfNFe blocks by that
    // NULL.
    auto doc = [&](const char* nome, const QString& expressao) { return quandoTodas(nome, nao55, expressao); };
    // The pickup address needs an older layout, a model other than 55 and the document's own
    // retirada_diferente flag. It doesn't look at the flag of the CT-e, which drives the similar
    // tags of the header.
    auto retirada = [&](const char* nome, const char* coluna) {
        return Tag{QString::fromLatin1(nome), nulo, nulo,
                   quando(nao55 + QStringLiteral(" AND d.retirada_diferente = 1"), QStringLiteral("d.") + QLatin1String(coluna))};
    };
    const QList<Tag> tags{
        doc("mod_605", QStringLiteral("d.modelo_documento")),
        doc("serie_132", QStringLiteral("d.serie")),
        doc("nDoc_133", QStringLiteral("d.numero")),
        doc("dEmi_134", QStringLiteral("TO_CHAR(d.data_emissao, 'YYYY-MM-DD')")),
        doc("vBC_135", valor("base_calculo_icms")),
        doc("vICMS_136", valor("valor_icms")),
        doc("vBCST_137", valor("base_calculo_icms_st")),
        doc("vST_138", valor("valor_icms_st")),
        doc("vProd_139", valor("valor_total_produtos")),
        doc("vNF_140", valor("valor_total")),
        doc("nCFOP_141", QStringLiteral("d.codigo_natureza_operacao")),
        retirada("cnpj_145", "retirada_cnpj"),
        retirada("xNome_147", "retirada_razao_social"),
        retirada("xLgr_148", "retirada_endereco"),
        retirada("nro_149", "retirada_numero"),
        retirada("xBairro_151", "retirada_bairro"),
        retirada("cMun_152", "retirada_cidade_cod_ibge"),
        retirada("xMun_153", "retirada_cidade"),
        retirada("uf_154", "retirada_uf"),
        quandoTodas("chave_156", QStringLiteral("d.modelo_documento = '55'"), QStringLiteral("d.nfe_chave_acesso")),
        quandoTodas("pin_157", QStringLiteral("d.modelo_documento = '55'"), QStringLiteral("d.nfe_pin")),
    };
    // The union is wrapped so that the ordering applies to the rows of all its branches together.
    // The documents then come out in the order of their ids.
    return QStringLiteral("SELECT * FROM (\n")
           + uniaoPorVersao(tags,
                            QStringLiteral("  FROM ZORVA_FIS.CTE_DOCUMENTO d\n  JOIN ZORVA_FIS.V_CTE v ON v.id_cte = d.id_cte\n"
                                           " WHERE d.id_cte = :id_cte\n   AND d.modelo_documento IN ('01','04','55')\n"
                                           "   AND v.tipo_cte NOT IN (1,2) AND v.tipo_servico NOT IN (3,4)"),
                            QStringLiteral("d.id_cte_documento"))
           + QStringLiteral(")\nORDER BY \"chave\"");
}

// One row per vehicle, for types 0 and 3. The limit of four counts the vehicles of the same CT-e
// with a lower id: with ids 10, 12, 15, 20 and 31, the last has four below it and is left out.
// Rows with tpVeic_339 = 1 come before those with 0; in 4.00 and 3.00 that column is NULL, so only
// the id decides.
QString sqlTagsCTeVeiculos()
{
    const QString nulo = QStringLiteral("NULL");
    // The owner's tags are filled only for a vehicle of property type T. For the others UF_349 is
    // NULL, which validarUF accepts as an empty state.
    const QString terceiro = QStringLiteral("e.tipo_propriedade_veiculo = 'T'");
    // The vehicle tags belong to the older layouts. In 4.00 and 3.00 they are all NULL, and the
    // plate goes out as a free observation through the xCampo_89 and xTexto_90 pair at the end of
    // the list.
    auto veiculo = [&](const char* nome, const QString& expressao) {
        return Tag{QString::fromLatin1(nome), nulo, nulo, expressao};
    };
    // tpVeic_339 and tpRod_340 both derive from tipo_rodado: 3 gives 0 and '03', while NULL or 0
    // gives 1 and '00'. Of CPF_344 and CNPJ_345 at most one is filled, by the owner's type F or J.
    const QList<Tag> tags{
        veiculo("cInt_332", QStringLiteral("e.codigo_equipamento")),
        veiculo("renavam_333", QStringLiteral("LPAD(e.renavam, 9, '0')")),
        veiculo("placa_334", QStringLiteral("e.placa_veiculo")),
        veiculo("tara_335", QStringLiteral("NVL(e.tara_kg, 0)")),
        veiculo("capKG_336", QStringLiteral("NVL(e.capacidade_kg, 0)")),
        veiculo("capM3_337", QStringLiteral("NVL(e.capacidade_m3, 0)")),
        veiculo("tpProp_338", QStringLiteral("e.tipo_propriedade_veiculo")),
        veiculo("tpVeic_339", QStringLiteral("CASE WHEN e.tipo_rodado IS NULL OR e.tipo_rodado = 0 THEN 1 ELSE 0 END")),
        veiculo("tpRod_340", QStringLiteral("NVL(LPAD(e.tipo_rodado, 2, '0'), '00')")),
        veiculo("tpCar_341", QStringLiteral("'00'")),
        veiculo("uf_342", QStringLiteral("e.uf")),
        veiculo("CPF_344", quando(terceiro + QStringLiteral(" AND e.tipo_proprietario = 'F'"),
                                  QStringLiteral("LPAD(ZORVA.SO_NUMERO(e.cnpj_cpf_proprietario), 11, '0')"))),
        veiculo("CNPJ_345", quando(terceiro + QStringLiteral(" AND e.tipo_proprietario = 'J'"),
                                   QStringLiteral("LPAD(ZORVA.SO_NUMERO(e.cnpj_cpf_proprietario), 14, '0')"))),
        veiculo("RNTRC_346", quando(terceiro, QStringLiteral("LPAD(e.rntrc_proprietario, 8, '0')"))),
        veiculo("xNome_347", quando(terceiro, QStringLiteral("e.razao_social_proprietario"))),
        veiculo("IE_348", quando(terceiro, QStringLiteral("CASE WHEN UPPER(TRIM(e.inscricao_proprietario)) = 'ISENTO' "
                                                          "THEN 'ISENTO' ELSE ZORVA.SO_NUMERO(e.inscricao_proprietario) END"))),
        veiculo("UF_349", quando(terceiro, QStringLiteral("e.uf_proprietario"))),
        veiculo("tpProp_350", quando(terceiro, QStringLiteral("2"))),
        {QStringLiteral("xCampo_89"), QStringLiteral("'PLACA'"), QStringLiteral("'PLACA'"), nulo},
        {QStringLiteral("xTexto_90"), QStringLiteral("e.placa_veiculo"), QStringLiteral("e.placa_veiculo"), nulo},
    };
    // The first four vehicles of the CT-e, by their id.
    return QStringLiteral("SELECT * FROM (\n")
           + uniaoPorVersao(tags,
                            QStringLiteral("  FROM ZORVA_FIS.CTE_VEICULO e\n  JOIN ZORVA_FIS.V_CTE v ON v.id_cte = e.id_cte\n"
                                           " WHERE e.id_cte = :id_cte AND v.tipo_cte IN (0,3)\n"
                                           "   AND (SELECT COUNT(*) FROM ZORVA_FIS.CTE_VEICULO a\n"
                                           "         WHERE a.id_cte = e.id_cte AND a.id_cte_veiculo < e.id_cte_veiculo) < 4"),
                            QStringLiteral("e.id_cte_veiculo"))
           + QStringLiteral(")\nORDER BY \"tpVeic_339\" DESC, \"chave\"");
}

// One row per driver, for types 0 and 3, in the order of their ids. As with the vehicles, the
// older layouts get name and CPF tags, while 4.00 and 3.00 get an observation labelled MOTORISTA
// that holds only the name.
QString sqlTagsCTeMotoristas()
{
    const QString nulo = QStringLiteral("NULL");
    const QList<Tag> tags{
        {QStringLiteral("xNome_354"), nulo, nulo, QStringLiteral("m.nome")},
        {QStringLiteral("CPF_355"), nulo, nulo, QStringLiteral("LPAD(ZORVA.SO_NUMERO(m.cpf), 11, '0')")},
        {QStringLiteral("xCampo_89"), QStringLiteral("'MOTORISTA'"), QStringLiteral("'MOTORISTA'"), nulo},
        {QStringLiteral("xTexto_90"), QStringLiteral("m.nome"), QStringLiteral("m.nome"), nulo},
    };
    return QStringLiteral("SELECT * FROM (\n")
           + uniaoPorVersao(tags,
                            QStringLiteral("  FROM ZORVA_FIS.CTE_MOTORISTA m\n  JOIN ZORVA_FIS.V_CTE v ON v.id_cte = m.id_cte\n"
                                           " WHERE m.id_cte = :id_cte AND v.tipo_cte IN (0,3)"),
                            QStringLiteral("m.id_cte_motorista"))
           + QStringLiteral(")\nORDER BY \"chave\"");
}

// Keys of the previous documents of a CT-e (its own list; CT-es of a trip order are not linked to
// their order's documents in this database).
const char* const kDocAnterior =
    "SELECT DISTINCT da.chave_acesso FROM ZORVA_FIS.CTE_DOCANTERIOR da\n"
    " WHERE da.id_cte = :id_cte AND da.chave_acesso IS NOT NULL";

// Builds the select of who issued the previous documents. DISTINCT folds several documents of one
// issuer into a single row. The entity is a LEFT JOIN, so an issuer missing from the register
// still gives a row, with the CNPJ from the key and, when no role is set, NULL in the other three
// columns.
QString sqlDocAnteriorEmissor()
{
    // The issuer is the party the role names (4 the taker), or, without a role, the entity whose
    // CNPJ is in the previous document's key.
    auto parte = [](const char* papel, const char* cnpj, const char* ie, const char* uf, const char* nome) {
        // Returns four WHEN branches for one role, joined by a bar and split again by the caller.
        // Their order (CNPJ, registration, state, name) is the index that coluna uses, so a change
        // here has to be matched in the calls below.
        return QStringLiteral("WHEN %1 THEN c.%2").arg(QLatin1String(papel), QLatin1String(cnpj)) + QLatin1Char('|')
               + QStringLiteral("WHEN %1 THEN c.%2").arg(QLatin1String(papel), QLatin1String(ie)) + QLatin1Char('|')
               + QStringLiteral("WHEN %1 THEN c.%2").arg(QLatin1String(papel), QLatin1String(uf)) + QLatin1Char('|')
               + QStringLiteral("WHEN %1 THEN c.%2").arg(QLatin1String(papel), QLatin1String(nome));
    };
    // One entry per role code, each a list of four branches. Role 3 uses
    // destinatario_inscri_estadual, whose spelling differs from the registration columns of the
    // other parties.
    const QList<QStringList> partes{
        parte("0", "remetente_cnpj", "remetente_inscricao_estadual", "remetente_uf", "remetente_razao_social").split(QLatin1Char('|')),
        parte("1", "expedidor_cnpj", "expedidor_inscricao_estadual", "expedidor_uf", "expedidor_razao_social").split(QLatin1Char('|')),
        parte("2", "recebedor_cnpj", "recebedor_inscricao_estadual", "recebedor_uf", "recebedor_razao_social").split(QLatin1Char('|')),
        parte("3", "destinatario_cnpj", "destinatario_inscri_estadual", "destinatario_uf", "destinatario_razao_social").split(QLatin1Char('|')),
        parte("4", "tomador_cnpj", "tomador_inscricao_estadual", "tomador_uf", "tomador_razao_social").split(QLatin1Char('|')),
    };
    // The layout takes the state registration as digits or "ISENTO".
    auto inscricao = [](const QString& ie) {
        // The argument is inserted twice, and here it is the whole CASE that coluna returns, so
        // the resulting SQL repeats that CASE in the test and in the result.
        return QStringLiteral("CASE WHEN UPPER(TRIM(%1)) = 'ISENTO' THEN 'ISENTO' ELSE ZORVA.SO_NUMERO(%1) END").arg(ie);
    };
    // Writes one output column: `semPapel` when no role is set, otherwise the branch of that role.
    // For i = 2 and role 1 the value is c.expedidor_uf. A role outside 0 to 4 falls to the ELSE,
    // which takes the CNPJ from the key for column 0 and NULL for the others.
    auto coluna = [&](int i, const QString& semPapel) {
        QString caso = QStringLiteral("CASE c.emissor_doc_anterior_papel ");
        for (const QStringList& p : partes)
            caso += p.at(i) + QLatin1Char(' ');
        return QStringLiteral("CASE WHEN c.emissor_doc_anterior_papel IS NULL THEN ") + semPapel + QStringLiteral(" ELSE ")
               + caso + QStringLiteral("ELSE ") + (i == 0 ? QStringLiteral("SUBSTR(da.chave_acesso, 7, 14)") : QStringLiteral("NULL"))
               + QStringLiteral(" END END");
    };
    // In a 44-digit access key the state takes 2 digits and the year and month 4, so the issuer's
    // CNPJ is the 14 digits from position 7. The join with ENTIDADE compares the same slice, after
    // SO_NUMERO is applied to the registered number.
    return QStringLiteral("SELECT DISTINCT ZORVA.SO_NUMERO(") + coluna(0, QStringLiteral("SUBSTR(da.chave_acesso, 7, 14)"))
           + QStringLiteral(") \"CNPJ_284\",\n       ") + inscricao(coluna(1, QStringLiteral("en.rg_inscricao")))
           + QStringLiteral(" \"IE_286\",\n       ") + coluna(2, QStringLiteral("en.uf")) + QStringLiteral(" \"UF_287\",\n       ")
           + coluna(3, QStringLiteral("en.nome"))
           + QStringLiteral(" \"xNome_288\", c.id_cte \"chave\"\n"
                            "  FROM ZORVA_FIS.CTE c\n"
                            "  JOIN ZORVA_FIS.CTE_DOCANTERIOR da ON da.id_cte = c.id_cte AND da.chave_acesso IS NOT NULL\n"
                            "  LEFT JOIN ZORVA_VEN.ENTIDADE en ON ZORVA.SO_NUMERO(en.cpf_cnpj) = SUBSTR(da.chave_acesso, 7, 14)\n"
                            " WHERE c.id_cte = :id_cte AND NVL(c.tipo_servico, 0) NOT IN (3,4)\n"
                            " ORDER BY 1");
}

} // namespace

// Creates the queries and stores them in the form's members, which gerarTX2CTe and validarTagsCTe
// dereference without a test, so this has to run before either of them. All the queries take
// :id_cte, except the components of a complement, which take :id_cte_complemento; Q_TagsCTe also
// takes :hashCSRT.
void TF_eDoc::CriaConsultasCTe()
{
    // The pointer is passed by reference so that the assignment sets the member itself and not a
    // copy of it.
    auto consulta = [this](db::Dataset*& q, const char* nome, const QString& sql) {
        q = CriaConsultaTela(this, QString::fromLatin1(nome), sql);
    };
    consulta(Q_TagsCTe, "Q_TagsCTe", sqlTagsCTe());
    consulta(Q_TagsCTeInfNFe, "Q_TagsCTeInfNFe", sqlTagsCTeInfNFe());
    // Models 00, 10 and 99 are the ones Q_TagsCTeInfNFe leaves out, so no document shows up in
    // both queries. Only model 99 gets a description.
    consulta(Q_TagsCTeInfOutros, "Q_TagsCTeInfOutros", QStringLiteral(
        "SELECT d.modelo_documento \"tpDoc_159\",\n"
        "       CASE WHEN d.modelo_documento = '99' THEN 'Outros' END \"descOutros_160\",\n"
        "       d.numero \"nDoc_161\", TO_CHAR(d.data_emissao, 'YYYY-MM-DD') \"dEmi_162\",\n"
        "       TO_CHAR(d.valor_total, 'FM9999999999990.00') \"vDocFisc_163\",\n"
        "       TO_CHAR(d.data_previsao_entrega, 'YYYY-MM-DD') \"dPrev_801\", d.id_cte_documento \"chave\"\n"
        "  FROM ZORVA_FIS.CTE_DOCUMENTO d JOIN ZORVA_FIS.CTE c ON c.id_cte = d.id_cte\n"
        " WHERE d.id_cte = :id_cte AND d.modelo_documento IN ('00','10','99')\n"
        "   AND c.tipo_cte <> 1 AND c.tipo_servico NOT IN (3,4)\n"
        " ORDER BY d.id_cte_documento"));
    // The component name is cut to 15 characters. A type 1 CT-e returns nothing here, because its
    // components come from Q_TagsCTeComplementoCompPrest, one set per complemented key.
    consulta(Q_TagsCTeCompPrest, "Q_TagsCTeCompPrest", QStringLiteral(
        "SELECT SUBSTR(m.nome, 1, 15) \"xNome_231\", TO_CHAR(s.valor, 'FM9999999999990.00') \"vComp_232\",\n"
        "       s.id_cte_servico \"chave\"\n"
        "  FROM ZORVA_FIS.CTE_SERVICO_COMPONENTE s\n"
        "  JOIN ZORVA_FIS.CTE c ON c.id_cte = s.id_cte\n"
        "  JOIN ZORVA_FIS.CTE_COMPONENTE_TRANSPORTE t ON t.id_cte_componente_transporte = s.id_componente_transporte\n"
        "  JOIN ZORVA_MAT.MATERIAL m ON m.codigo_material = t.codigo_material\n"
        " WHERE s.id_cte = :id_cte AND c.tipo_cte <> 1\n"
        " ORDER BY s.id_cte_servico"));
    // The measure type comes from the view by unit of measure, and the one stored on the cargo row
    // is used only when the view has none. Quantities go out with four decimals: 12.5 becomes
    // 12.5000.
    consulta(Q_TagsCTeCarga, "Q_TagsCTeCarga", QStringLiteral(
        "SELECT g.codigo_unidade_medida \"cUnid_274\", NVL(tm.tipo_medida, g.tipo_medida) \"tpMed_275\",\n"
        "       TO_CHAR(g.quantidade, 'FM999999999990.0000') \"qCarga_276\", g.id_cte_carga \"chave\"\n"
        "  FROM ZORVA_FIS.CTE_CARGA g JOIN ZORVA_FIS.CTE c ON c.id_cte = g.id_cte\n"
        "  LEFT JOIN ZORVA_FIS.V_CTE_TIPO_MEDIDA tm ON tm.codigo_unidade_medida = g.codigo_unidade_medida\n"
        " WHERE g.id_cte = :id_cte AND c.tipo_cte IN (0,3)\n"
        " ORDER BY g.id_cte_carga"));
    // Returns rows only for the older layouts; 4.00 and 3.00 get no seg block. A zero or NULL
    // cargo value becomes NULL, so no amount of 0.00 is written, and the endorsement number is
    // limited to type 0.
    consulta(Q_TagsCTeSeguro, "Q_TagsCTeSeguro", QStringLiteral(
        "SELECT s.responsavel_seguro \"respSeg_299\", s.nome_seguradora \"xSeg_300\", s.numero_apolice \"nApol_301\",\n"
        "       CASE WHEN c.tipo_cte = 0 THEN s.numero_averbacao END \"nAver_302\",\n"
        "       CASE WHEN NVL(s.valor_carga, 0) <> 0 THEN TO_CHAR(s.valor_carga, 'FM9999999999990.00') END \"vCarga_675\",\n"
        "       s.id_cte_seguro \"chave\"\n"
        "  FROM ZORVA_FIS.CTE_SEGURO s JOIN ZORVA_FIS.CTE c ON c.id_cte = s.id_cte\n"
        " WHERE s.id_cte = :id_cte AND c.tipo_cte IN (0,3)\n"
        "   AND NVL(TRIM(c.versao_modal), ' ') NOT IN ('3.00', '4.00')\n"
        " ORDER BY s.id_cte_seguro"));
    consulta(Q_CTeDocAnteeriorEmissor, "Q_CTeDocAnteeriorEmissor", sqlDocAnteriorEmissor());
    // The service type decides where the previous keys go: this query refuses types 3 and 4, and
    // Q_TagsCTeDocMultimodal takes only type 4. A key is therefore never written in both blocks.
    // The :id_cte parameter appears twice, inside kDocAnterior and in the EXISTS.
    consulta(Q_CteDocAnterior, "Q_CteDocAnterior",
             QStringLiteral("SELECT a.chave_acesso \"chCTe_1410\", a.chave_acesso \"chave\"\n  FROM (")
                 + QString::fromLatin1(kDocAnterior)
                 + QStringLiteral(") a\n WHERE EXISTS (SELECT 1 FROM ZORVA_FIS.CTE c WHERE c.id_cte = :id_cte"
                                  " AND NVL(c.tipo_servico, 0) NOT IN (3,4))\n ORDER BY a.chave_acesso"));
    consulta(Q_TagsCTeDocMultimodal, "Q_TagsCTeDocMultimodal",
             QStringLiteral("SELECT a.chave_acesso \"ChCTeMultimodal_1415\", a.chave_acesso \"chave\"\n  FROM (")
                 + QString::fromLatin1(kDocAnterior)
                 + QStringLiteral(") a\n WHERE EXISTS (SELECT 1 FROM ZORVA_FIS.CTE c WHERE c.id_cte = :id_cte"
                                  " AND c.tipo_servico = 4)\n ORDER BY a.chave_acesso"));
    // Besides the key it returns id_cte_complemento, which gerarTX2CTe uses to open the component
    // query for each row.
    consulta(Q_TagsCTeComplemento, "Q_TagsCTeComplemento", QStringLiteral(
        "SELECT k.chave_acesso_complemento \"chave_467\", k.id_cte_complemento \"id_cte_complemento\"\n"
        "  FROM ZORVA_FIS.CTE_COMPLEMENTO k JOIN ZORVA_FIS.CTE c ON c.id_cte = k.id_cte\n"
        " WHERE k.id_cte = :id_cte AND c.tipo_cte = 1\n"
        " ORDER BY k.id_cte_complemento"));
    consulta(Q_TagsCTeComplementoCompPrest, "Q_TagsCTeComplementoCompPrest", QStringLiteral(
        "SELECT td.descricao \"xNome_471\", TO_CHAR(kc.valor, 'FM9999999999990.00') \"vComp_472\",\n"
        "       kc.id_cte_complemento_componente \"chave\"\n"
        "  FROM ZORVA_FIS.CTE_COMPLEMENTO_COMPONENTE kc\n"
        "  LEFT JOIN ZORVA_FRO.TIPO_DESPESA td ON td.sequencial_tipo_despesa = kc.sequencial_tipo_despesa\n"
        " WHERE kc.id_cte_complemento = :id_cte_complemento\n"
        " ORDER BY kc.id_cte_complemento_componente"));
    // Like the insurance, only the older layouts get these rows. The CNPJs are reduced to digits
    // and padded on the left with blanks, not zeros, up to 14 positions.
    consulta(Q_TagsCTeValePedagio, "Q_TagsCTeValePedagio", QStringLiteral(
        "SELECT LPAD(ZORVA.SO_NUMERO(p.cnpj_fornecedor), 14, ' ') \"CNPJForn_1002\", p.numero_comprovante \"nCompra_1003\",\n"
        "       LPAD(ZORVA.SO_NUMERO(p.cnpj_pagamento), 14, ' ') \"CNPJPg_1004\", p.id_cte_vale_pedagio \"chave\"\n"
        "  FROM ZORVA_FIS.CTE_VALE_PEDAGIO p JOIN ZORVA_FIS.CTE c ON c.id_cte = p.id_cte\n"
        " WHERE p.id_cte = :id_cte AND c.tipo_cte IN (0,3)\n"
        "   AND NVL(TRIM(c.versao_modal), ' ') NOT IN ('3.00', '4.00')\n"
        " ORDER BY p.id_cte_vale_pedagio"));
    consulta(Q_TagsCTeVeiculos, "Q_TagsCTeVeiculos", sqlTagsCTeVeiculos());
    consulta(Q_TagsCTeMotoristas, "Q_TagsCTeMotoristas", sqlTagsCTeMotoristas());
    // Finds the party that plays the taker's role and returns its addresses of type FA, one row
    // each. The labels in `entidade` are used only for the log messages. Both joins are inner
    // ones, so a taker without an FA row gives an empty result, not a row with a blank address.
    consulta(Q_EnvEmail, "Q_EnvEmail", QStringLiteral(
        "SELECT DISTINCT ee.email, t.entidade, en.id_entidade, en.nome\n"
        "  FROM (SELECT CASE c.tomador_papel WHEN 4 THEN c.tomador_id_entidade WHEN 0 THEN c.remetente_id_entidade\n"
        "                    WHEN 3 THEN c.destinatario_id_entidade WHEN 2 THEN c.recebedor_id_entidade\n"
        "                    WHEN 1 THEN c.expedidor_id_entidade END id_entidade,\n"
        "               CASE c.tomador_papel WHEN 4 THEN 'Tomador' WHEN 0 THEN 'Remetente' WHEN 3 THEN 'Destinatario'\n"
        "                    WHEN 2 THEN 'Recebedor' WHEN 1 THEN 'Expedidor' END entidade\n"
        "          FROM ZORVA_FIS.CTE c WHERE c.id_cte = :id_cte) t\n"
        "  JOIN ZORVA_VEN.ENTIDADE en ON en.id_entidade = t.id_entidade\n"
        "  JOIN ZORVA_VEN.ENTIDADE_EMAIL ee ON ee.id_entidade = t.id_entidade AND ee.tipo_mail = 'FA'\n"
        " ORDER BY 1"));
}

// Fills cte.chave_acesso and cte.CTe from the queries, then hands the text to gravarTX2CTe. Both
// failures checked here throw before cte.CTe is cleared, so the previous lines survive them. The
// blocks are appended in the order of the calls below.
void TF_eDoc::gerarTX2CTe(TCTe& cte)
{
    // Opened on demand and left open, so later CT-es of a batch reuse the same parameter row; a
    // change to the parameters is not seen until the query is reopened.
    if (!Q_Parametros->Active())
        Q_Parametros->Open();
    QString hashCSRT;
    if (Q_Parametros->FieldByName(QStringLiteral("envia_hash_resp_tecnico")).AsInteger() == 1) {
        // Without its code the hash would be the bare key's, which the authority refuses.
        if (codigoCSRT().trimmed().isEmpty())
            throw std::runtime_error("Atenção! O envio do hash do responsável técnico está ativo "
                                     "(envia_hash_resp_tecnico = 1), mas o código CSRT não foi configurado "
                                     "(ZORVA_CSRT_CODIGO).");
        // The key is needed before the hash: read it from the CT-e row.
        const QVariant chave = db::Query::scalar(Q_TagsCTe->GetConnection(),
                                                 QStringLiteral("SELECT CHAVE_ACESSO FROM ZORVA_FIS.CTE WHERE ID_CTE = :id"),
                                                 {{QStringLiteral("id"), qint64(cte.id_cte)}});
        // The hash has to exist before Q_TagsCTe opens, because it is one of its parameters. That
        // is why the key is read separately instead of from id_3. A missing key is not tested at
        // this point; the check after the query opens stops it.
        hashCSRT = calcularHashCSRT(codigoCSRT(), chave.toString());
    }
    const QVariant id = qint64(cte.id_cte);
    // Closed first so that the new hash is bound before the query runs again. With the sending
    // turned off the hash is empty, and hashCSRT_476 is NULL through its own condition.
    Q_TagsCTe->Close();
    Q_TagsCTe->ParamByName(QStringLiteral("hashCSRT")).SetValue(hashCSRT);
    abrir(*Q_TagsCTe, QStringLiteral("id_cte"), id);
    // id_3 is the text CTe followed by the key, so skipping 3 characters and taking 44 leaves the
    // key alone.
    cte.chave_acesso = Q_TagsCTe->FieldByName(QStringLiteral("id_3")).AsString().mid(3, 44);
    // In Oracle, 'CTe' joined to a NULL key is still 'CTe', so id_3 is never NULL and the gap
    // shows only after the prefix is cut off. The query is closed before the throw so that it
    // isn't left open on this CT-e.
    if (cte.chave_acesso.trimmed().isEmpty()) {
        Q_TagsCTe->Close();
        throw std::runtime_error("Atenção! A Chave de acesso não foi gerada corretamente!");
    }

    // A reference to the list inside cte, not a copy. Clearing it lets the same CT-e be generated
    // again without appending to the earlier text.
    QStringList& t = cte.CTe;
    t.clear();
    // A blank observation or any other element typed empty writes no line: the CT-e's elements
    // hold at least one character.
    constexpr VazioTX2 vazio = VazioTX2::Omitido;
    gerarBlocoTX2(t, QStringLiteral("CTe"), *Q_TagsCTe, vazio);

    // Opens a detail query for this CT-e, writes one block per row and closes it. The block's name
    // is asked for on every row, since it can depend on the row's values. An empty query writes
    // nothing.
    auto porLinha = [&](db::Dataset& q, const std::function<QString(const db::Dataset&)>& grupo,
                        const std::function<void(const db::Dataset&)>& depois = {}) {
        abrir(q, QStringLiteral("id_cte"), id);
        for (q.First(); !q.Eof(); q.Next()) {
            gerarBlocoTX2(t, grupo(q), q, vazio);
            // Runs while the query is still on the current row, so the callback can read its
            // fields and append lines that belong right after that row's block.
            if (depois)
                depois(q);
        }
        q.Close();
    };
    // The name is copied into a QString held by the returned function, so it doesn't depend on the
    // lifetime of the argument.
    auto fixo = [](const char* grupo) { return [g = QString::fromLatin1(grupo)](const db::Dataset&) { return g; }; };
    // A filled xCampo_89 marks a 4.00 or 3.00 row, which goes out as an ObsCont block; the older
    // layouts leave it NULL and use the block name given. The same query thus serves both forms
    // without testing the version here.
    auto obsCont = [](const char* grupo) {
        return [g = QString::fromLatin1(grupo)](const db::Dataset& q) {
            return q.FieldByName(QStringLiteral("xCampo_89")).IsNull() ? g : QStringLiteral("ObsCont");
        };
    };

    // mod_605 is NULL only for model 55, so its rows become InfNFe blocks with the access key, and
    // models 01 and 04 become InfNF blocks with number, series and values.
    porLinha(*Q_TagsCTeInfNFe, [](const db::Dataset& q) {
        return q.FieldByName(QStringLiteral("mod_605")).IsNull() ? QStringLiteral("InfNFe") : QStringLiteral("InfNF");
    });
    porLinha(*Q_TagsCTeInfOutros, fixo("InfOutros"));
    porLinha(*Q_TagsCTeCompPrest, fixo("Comp"));
    porLinha(*Q_TagsCTeCarga, fixo("infQ"));
    porLinha(*Q_TagsCTeSeguro, fixo("seg"));

    abrir(*Q_CTeDocAnteeriorEmissor, QStringLiteral("id_cte"), id);
    if (!Q_CTeDocAnteeriorEmissor->IsEmpty()) {
        Q_CTeDocAnteeriorEmissor->First();
        // The opening and closing lines are written by hand, and the issuer's tags without a block
        // of their own, because the idDocAntEle blocks have to lie inside emiDocAnt. Without an
        // issuer row the whole group is left out, keys included.
        t << QStringLiteral("incluiremiDocAnt");
        gerarTagsTX2(t, *Q_CTeDocAnteeriorEmissor, vazio);
        porLinha(*Q_CteDocAnterior, fixo("idDocAntEle"));
        t << QStringLiteral("salvaremiDocAnt");
    }
    Q_CTeDocAnteeriorEmissor->Close();

    porLinha(*Q_TagsCTeDocMultimodal, fixo("infCTeMultimodal"));
    // Each complement is followed at once by its own components: after its infCTeComp block the
    // component query is opened with the row's id_cte_complemento. Two complements with two
    // components each give infCTeComp, compComp, compComp, and then the same again.
    porLinha(*Q_TagsCTeComplemento, fixo("infCTeComp"), [&](const db::Dataset& complemento) {
        db::Dataset& q = *Q_TagsCTeComplementoCompPrest;
        abrir(q, QStringLiteral("id_cte_complemento"), complemento.FieldByName(QStringLiteral("id_cte_complemento")).Value());
        for (q.First(); !q.Eof(); q.Next())
            gerarBlocoTX2(t, QStringLiteral("compComp"), q, vazio);
        q.Close();
    });
    porLinha(*Q_TagsCTeValePedagio, fixo("valePed"));
    // Vehicles come before drivers, so in 4.00 and 3.00 the ObsCont blocks with PLACA precede
    // those with MOTORISTA.
    porLinha(*Q_TagsCTeVeiculos, obsCont("veic"));
    porLinha(*Q_TagsCTeMotoristas, obsCont("moto"));

    QString emails;
    abrir(*Q_EnvEmail, QStringLiteral("id_cte"), id);
    for (Q_EnvEmail->First(); !Q_EnvEmail->Eof(); Q_EnvEmail->Next()) {
        const QString email = Q_EnvEmail->FieldByName(QStringLiteral("email")).AsString();
        const QString entidade = Q_EnvEmail->FieldByName(QStringLiteral("entidade")).AsString();
        // A registered row with a blank address does not stop the CT-e. It is reported in the log,
        // with the entity's id and name so that the user can find the record, and the other
        // addresses are still used.
        if (email.trimmed().isEmpty()) {
            exibirLog(QStringLiteral("Email não enviado ao ") + entidade, ui::clRed);
            exibirLog(QStringLiteral("Informe o email do tipo Faturamento no cadastro de Entidade - Aba \"Email\""), ui::clRed);
            exibirLog(entidade + QStringLiteral(": ") + Q_EnvEmail->FieldByName(QStringLiteral("id_entidade")).AsString()
                          + QStringLiteral(" - ") + Q_EnvEmail->FieldByName(QStringLiteral("nome")).AsString(),
                      ui::clRed);
            continue;
        }
        // The comma is put in only before the second and later addresses, so one address gives no
        // separator and two give first,second.
        emails = emails.isEmpty() ? email : emails.trimmed() + QLatin1Char(',') + email;
    }
    Q_EnvEmail->Close();
    // Written even when no address was found, in which case nothing follows the equals sign. This
    // differs from the tags of the blocks, where an empty value writes no line.
    t << QStringLiteral("emaildestinatario=") + emails;
    Q_TagsCTe->Close();

    // Comes last, once the list is complete and the queries opened here for this CT-e have been
    // closed.
    gravarTX2CTe(cte);
}

// Reads the same queries as gerarTX2CTe and logs every problem instead of stopping at the first,
// so the user can correct them together. Returns false if at least one check went through falha.
// `numero` serves only the messages; `id` selects the CT-e.
bool TF_eDoc::validarTagsCTe(const QString& numero, int id)
{
    bool valido = true;
    // Logs one failure and turns the result false. The blank line goes out only before the first
    // one, while `valido` is still true, and separates this CT-e's errors from what was logged
    // before.
    auto falha = [&](const QString& texto) {
        if (valido)
            exibirLog(QString(), ui::clRed);
        valido = false;
        exibirLog(texto, ui::clRed);
    };
    const QString inicio = QStringLiteral("ERRO TAG CTe ") + numero + QLatin1Char('.');

    db::Dataset& veiculos = *Q_TagsCTeVeiculos;
    abrir(veiculos, QStringLiteral("ID_CTE"), qint64(id));
    // This message goes straight to the log and not through falha, so a CT-e without vehicles can
    // still return true. Types other than 0 and 3 also arrive here, because the query returns no
    // vehicle for them.
    if (veiculos.IsEmpty())
        exibirLog(QStringLiteral("ERRO CTE: ") + numero + QStringLiteral(". É necessário informar um veículo."));
    for (veiculos.First(); !veiculos.Eof(); veiculos.Next()) {
        const QString placa = veiculos.FieldByName(QStringLiteral("placa_334")).AsString();
        // Counts characters, not kilograms: 999999 passes and 1000000 fails. In 4.00 and 3.00 the
        // column is NULL, so the length is 0 and the check passes.
        if (veiculos.FieldByName(QStringLiteral("capKG_336")).AsString().size() > 6)
            falha(inicio + QStringLiteral("O campo Capacidade (KG) do Veículo ") + placa + QStringLiteral(" ultrapassou 6 caracteres."));
        if (!validarUF(veiculos.FieldByName(QStringLiteral("uf_342")).AsString()))
            falha(inicio + QStringLiteral("O campo UF Placa do Veículo ") + placa + QStringLiteral(" está incorreto."));
        // The owner's state is filled only for a vehicle of property type T; for the others it is
        // empty and validarUF returns true.
        if (!validarUF(veiculos.FieldByName(QStringLiteral("UF_349")).AsString()))
            falha(inicio + QStringLiteral("O campo UF do Proprietário do Veículo ") + placa + QStringLiteral(" está incorreto."));
    }
    veiculos.Close();

    db::Dataset& tags = *Q_TagsCTe;
    // Q_TagsCTe needs a value for :hashCSRT before it opens. An empty one is enough, since only
    // the ICMS tags are read here, and it also replaces a hash left by an earlier CT-e.
    tags.Close();
    tags.ParamByName(QStringLiteral("hashCSRT")).SetValue(QString());
    abrir(tags, QStringLiteral("ID_CTE"), qint64(id));
    // The two tests have different jobs: `escrito` asks whether the tag's group applies to this
    // CT-e, through its cst tag, and `vazio` asks whether a value required by that group is
    // missing.
    auto vazio = [&](const char* tag) { return tags.FieldByName(QString::fromLatin1(tag)).AsString().isEmpty(); };
    auto escrito = [&](const char* tag) { return !tags.FieldByName(QString::fromLatin1(tag)).IsNull(); };
    const QString base = QStringLiteral("O campo Base de Cálculo ICMS deverá ser preenchido.");
    const QString aliquota = QStringLiteral("O campo Alíquota ICMS deverá ser preenchido.");
    const QString valor = QStringLiteral("O campo Valor Imposto ICMS deverá ser preenchido.");
    // cst_609 is filled only for code 00 outside the Simples Nacional. Since the conditions of the
    // ICMS groups exclude one another, at most one of the three groups checked from here on is
    // examined for a CT-e.
    if (escrito("cst_609")) {
        if (vazio("vBC_610"))
            falha(inicio + base);
        if (vazio("pICMS_611"))
            falha(inicio + aliquota);
        if (vazio("vICMS_612"))
            falha(inicio + valor);
    }
    if (escrito("cst_613")) {
        const QString reducao = tags.FieldByName(QStringLiteral("pRedBC_614")).AsString();
        // The reduction rate is the one value that may not be zero, since code 20 stands for a
        // reduced base. The comparison is with the text 0.00, so it depends on the view returning
        // the rate with two decimals.
        if (reducao.isEmpty() || reducao == QLatin1String("0.00"))
            falha(inicio + QStringLiteral("O campo Alíquota Redução ICMS deverá ser preenchido."));
        if (vazio("vBC_615"))
            falha(inicio + base);
        if (vazio("pICMS_616"))
            falha(inicio + aliquota);
        if (vazio("vICMS_617"))
            falha(inicio + valor);
    }
    // Code 60 uses the Ret tags for tax withheld earlier, but they come from the same base, value
    // and rate columns, so the messages are the same as those of the other groups.
    if (escrito("cst_619")) {
        if (vazio("vBCSTRet_620"))
            falha(inicio + base);
        if (vazio("vICMSSTRet_621"))
            falha(inicio + valor);
        if (vazio("pICMSSTRet_622"))
            falha(inicio + aliquota);
    }
    tags.Close();
    return valido;
}

// Empty counts as valid because the state is optional where this is called: vehicles not owned by
// a third party have no owner's state, and the newer layouts leave both state tags NULL.
bool TF_eDoc::validarUF(const QString& uf)
{
    // The codes stand side by side, two letters each, so a code always starts at an even index.
    // Keep that when adding one.
    static const QString ufs = QStringLiteral("SPMGRJRSSCPRESDFMTMSGOTOBASEALPBPEMARNCEPIPAAMAPFNACRRRO");
    if (uf.isEmpty())
        return true;
    // The index must be even so that letters from two neighbouring codes don't match: MG is found
    // at 2 and accepted, PM at 1 and refused. Only the first occurrence is looked at, so the order
    // of the list matters: MA also appears at 45, across AM and AP, but is found first at 34, its
    // own place.
    const qsizetype posicao = ufs.indexOf(uf.toUpper());
    return posicao >= 0 && posicao % 2 == 0;
}

} // namespace zorva
