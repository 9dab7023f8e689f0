// The manifest's (MDF-e, model 58, road modal, layout 3.00) TX2 layout of the manager screen: the
// header query over ZORVA_FIS.V_MDFE, the group queries of its child tables, the writer of one
// manifest's text and the lot number of a send.
//
// Every query keeps a key or dummy column last, which gerarTagsTX2 never writes. The aliases are
// the tag names (unquoted, so they come back in capitals).
#include "U_eDoc.h"

#include "edoc/layouts/LayoutNFe.h"
#include "cte/U_CteApoio.h"
#include "platform/db/Connection.h"
#include "platform/db/Field.h"
#include "platform/db/Query.h"
#include "shell/U_FuncoesBD.h"

#include <QHash>
#include <QScopeGuard>

namespace zorva {

namespace {

using layout_nfe::valor;

QString preenchido(const QString& expressao, int tamanho)
{
    return QStringLiteral("LPAD(%1, %2, '0')").arg(expressao).arg(tamanho);
}

QString digitos(const QString& expressao)
{
    return QStringLiteral("ZORVA.SO_NUMERO(") + expressao + QLatin1Char(')');
}

QString data(const QString& expressao)
{
    return QStringLiteral("TO_CHAR(") + expressao + QStringLiteral(", 'YYYY-MM-DD')");
}

// A quantity written with a point, absent when zero.
QString quantidade(const char* coluna)
{
    return quando(QStringLiteral("NVL(v.%1, 0) <> 0").arg(QLatin1String(coluna)),
                  QStringLiteral("REPLACE(TO_CHAR(v.%1), ',', '.')").arg(QLatin1String(coluna)));
}

QString select(const QList<std::pair<const char*, QString>>& tags)
{
    QStringList colunas;
    for (const auto& [nome, expressao] : tags)
        colunas << expressao + QLatin1Char(' ') + QString::fromLatin1(nome);
    return QStringLiteral("SELECT ") + colunas.join(QStringLiteral(",\n       "));
}

QString sqlTagsMDFe()
{
    const QString hash = QStringLiteral("NVL(p.envia_hash_resp_tecnico, 0) = 1");
    return select({
               {"versao_2", QStringLiteral("'3.00'")},
               {"id_3", QStringLiteral("'MDFe' || v.CHAVE_ACESSO")},
               {"cUF_5", preenchido(QStringLiteral("v.EMITENTE_UF_CODIGO_IBGE"), 2)},
               {"tpAmb_6", QStringLiteral("v.TIPO_AMBIENTE")},
               {"tpEmit_7", QStringLiteral("v.TIPO_EMITENTE")},
               {"tpTransp_20", QStringLiteral("DECODE(v.TIPO_TRANSPORTADOR, 'ETC', 1, 'TAC', 2, 'CTC', 3)")},
               {"mod_8", preenchido(QStringLiteral("v.MODELO_CODIGO_DOCUMENTO"), 2)},
               {"serie_9", QStringLiteral("v.SERIE")},
               {"nMDF_10", QStringLiteral("v.NUMERO_MDFE")},
               {"cMDF_11", preenchido(QStringLiteral("v.ID_MDFE"), 8)},
               {"cDV_12", QStringLiteral("v.CHAVE_ACESSO_DIGITO")},
               {"modal_13", QStringLiteral("v.MODALIDADE_TRANSPORTE")},
               {"dhEmi_14", QStringLiteral("TO_CHAR(v.DATA_EMISSAO, 'YYYY-MM-DD') || 'T' || TO_CHAR(v.DATA_EMISSAO, 'HH24:MI:SS') "
                                           "|| SESSIONTIMEZONE")},
               {"tpEmis_15", QStringLiteral("v.FORMA_EMISSAO")},
               {"procEmi_16", QStringLiteral("v.PROCESSO_EMISSAO")},
               {"verProc_17", QStringLiteral("v.PROCESSO_EMISSAO_VERSAO")},
               {"UFIni_18", QStringLiteral("v.UF_CARREGAMENTO_INICIAL")},
               {"UFFim_19", QStringLiteral("v.UF_DESCARREGAMENTO_FINAL")},
               {"CNPJ_26", QStringLiteral("v.EMITENTE_CNPJ")},
               {"IE_27", QStringLiteral("v.EMITENTE_INSCRICAO_ESTADUAL")},
               {"xNome_28", QStringLiteral("v.EMITENTE_RAZAO_SOCIAL")},
               {"xFant_29", QStringLiteral("v.EMITENTE_NOME_FANTASIA")},
               {"xLgr_31", QStringLiteral("v.EMITENTE_ENDERECO")},
               {"nro_32", QStringLiteral("v.EMITENTE_ENDERECO_NUMERO")},
               {"xCpl_33", QStringLiteral("v.EMITENTE_COMPLEMENTO")},
               {"xBairro_34", QStringLiteral("v.EMITENTE_BAIRRO")},
               {"cMun_35", preenchido(QStringLiteral("v.EMITENTE_MUNICIPIO_CODIGO"), 7)},
               {"xMun_36", QStringLiteral("v.EMITENTE_MUNICIPIO_NOME")},
               {"CEP_37", digitos(QStringLiteral("v.EMITENTE_CEP"))},
               {"UF_38", QStringLiteral("v.EMITENTE_UF")},
               {"fone_39", QStringLiteral("v.EMITENTE_FONE")},
               {"email_40", QStringLiteral("v.EMITENTE_EMAIL")},
               {"versaoModal_42", QStringLiteral("v.PROCESSO_EMISSAO_VERSAO")},
               {"qCTe_69", quantidade("TOTAL_QUANTIDADE_CTE")},
               {"qCT_70", quantidade("TOTAL_QUANTIDADE_CT")},
               {"qNFe_71", quantidade("TOTAL_QUANTIDADE_NFE")},
               {"qNF_72", quantidade("TOTAL_QUANTIDADE_NF")},
               {"vCarga_73", valor(QStringLiteral("v.TOTAL_VALOR_MERCADORIA_TRANSP"))},
               {"cUnid_74", QStringLiteral("v.TOTAL_UNIDADE_MEDIDA_CARGA")},
               {"qCarga_75", QStringLiteral("TRIM(TO_CHAR(v.TOTAL_PESO_BRUTO_CARGA + 0.0001, 'FM999999999990.0000'))")},
               {"infAdFisco_79", QStringLiteral("v.INFORMACAO_FISCO")},
               {"infCpl_80", QStringLiteral("v.INFORMACAO_COMPLEMENTAR")},
               {"tpCarga_200", preenchido(QStringLiteral("v.TIPO_CARGA"), 2)},
               {"xProd_201", QStringLiteral("v.PRODUTO_PREDOMINANTE")},
               {"cEAN_202", QStringLiteral("v.CEAN")},
               {"NCM_203", digitos(QStringLiteral("cf.CODIGO_NCM"))},
               {"CEP_204", digitos(QStringLiteral("v.CEP_INICIAL"))},
               {"CEP_207", digitos(QStringLiteral("v.CEP_FINAL"))},
               {"CNPJ_179", QStringLiteral("p.CNPJ_RESP_TECNICO")},
               {"XCONTATO_180", QStringLiteral("p.NOME_RESP_TECNICO")},
               {"EMAIL_181", QStringLiteral("p.EMAIL_RESP_TECNICO")},
               {"FONE_182", QStringLiteral("p.FONE_RESP_TECNICO")},
               {"idCSRT_183", quando(hash, QStringLiteral("p.id_csrt_resp_tecnico"))},
               {"hashCSRT_184", quando(hash, QStringLiteral(":hashCSRT"))},
               {"ID_MDFE", QStringLiteral("v.ID_MDFE")},
           })
           + QStringLiteral("\n  FROM ZORVA_FIS.V_MDFE v\n"
                            "  LEFT JOIN ZORVA_FIS.CLASSIFICACAO_FISCAL cf ON cf.ID_CLASSIFICACAO_FISCAL = v.ID_CLASSIFICACAO_FISCAL\n"
                            "  JOIN ZORVA_NFE.PARAMETROS p ON p.CODIGO_EMPRESA = v.CODIGO_EMPRESA\n"
                            " WHERE v.ID_MDFE = :ID_MDFE");
}

QString sqlMunicipioCarregamento()
{
    return QStringLiteral(
        "SELECT LPAD(l.MUNICIPIO_CODIGO, 7, '0') cMunCarrega_21, SUBSTR(l.MUNICIPIO_NOME, 1, 60) xMunCarrega_22,\n"
        "       MIN(l.ID_MDFE_LOCAL_CARREGAMENTO) ORDEM\n"
        "  FROM ZORVA_FIS.MDFE_LOCAL_CARREGAMENTO l\n"
        " WHERE l.ID_MDFE = :ID_MDFE\n"
        " GROUP BY l.MUNICIPIO_CODIGO, SUBSTR(l.MUNICIPIO_NOME, 1, 60)\n"
        " ORDER BY 3");
}

QString sqlPercurso()
{
    return QStringLiteral("SELECT p.UF UFPer_24, p.ID_MDFE_UF_PERCURSO FROM ZORVA_FIS.MDFE_UF_PERCURSO p\n"
                          " WHERE p.ID_MDFE = :ID_MDFE ORDER BY p.ID_MDFE_UF_PERCURSO");
}

QString sqlMunicipioDescarga()
{
    return QStringLiteral(
        "SELECT c.CODIGO_MUNICIPIO_IBGE cMunDescarga_46, MAX(c.DESCRICAO) xMunDescarga_47, 0 CHAVE\n"
        "  FROM ZORVA_FIS.MDFE_DOCUMENTO d\n"
        "  JOIN ZORVA_FIN.CIDADE c ON c.ID_CIDADE = d.MUNICIPIO_DESCARREGAMENTO_ID\n"
        " WHERE d.ID_MDFE = :ID_MDFE\n"
        " GROUP BY c.CODIGO_MUNICIPIO_IBGE\n"
        " ORDER BY c.CODIGO_MUNICIPIO_IBGE");
}

// The documents of one kind unloaded in the municipality bound as :CODIGO_MUNICIPIO_IBGE.
QString sqlDocumentos(const QString& colunas, const QString& juncoes, int modelo)
{
    return QStringLiteral("SELECT ") + colunas + QStringLiteral(", d.ID_MDFE_DOCUMENTO\n"
                                                              "  FROM ZORVA_FIS.MDFE_DOCUMENTO d\n"
                                                              "  JOIN ZORVA_FIN.CIDADE c ON c.ID_CIDADE = d.MUNICIPIO_DESCARREGAMENTO_ID\n")
           + juncoes
           + QStringLiteral(" WHERE d.ID_MDFE = :ID_MDFE AND d.MODELO_TIPO = %1 AND c.CODIGO_MUNICIPIO_IBGE = :CODIGO_MUNICIPIO_IBGE\n"
                            " ORDER BY d.ID_MDFE_DOCUMENTO")
                 .arg(modelo);
}

QString sqlCTe()
{
    return sqlDocumentos(QStringLiteral("NVL(ct.CHAVE_ACESSO, d.CHAVE_ACESSO) chCTe_49"),
                         QStringLiteral("  LEFT JOIN ZORVA_FIS.CTE ct ON ct.ID_CTE = d.ID_CTE\n"), 1);
}

QString sqlCT()
{
    return sqlDocumentos(QStringLiteral("d.NUMERO_DOCUMENTO nCT_52, d.SERIE serie_53, ") + data(QStringLiteral("d.DATA_EMISSAO"))
                             + QStringLiteral(" dEmi_55, d.VALOR_TOTAL_CARGA vCarga_56"),
                         QString(), 2);
}

QString sqlNFe()
{
    return sqlDocumentos(QStringLiteral("NVL(nf.CHAVE_ACESSO, d.CHAVE_ACESSO) chNFe_58,\n"
                                        "       CASE WHEN nf.FORMA_EMISSAO = 5 THEN ZORVA_NFE.CHAVE_ACESSO_CONTINGENCIA(nf.ID_NOTA_FISCAL) END SegCodBarra_59"),
                         QStringLiteral("  LEFT JOIN ZORVA_NFE.NOTA_FISCAL nf ON nf.ID_NOTA_FISCAL = d.ID_NOTA_FISCAL\n"), 3);
}

QString sqlNF()
{
    return sqlDocumentos(QStringLiteral("d.EMITENTE_CNPJ CNPJ_61, c.UF UF_62, d.NUMERO_DOCUMENTO nNF_63, d.SERIE serie_64, ")
                             + data(QStringLiteral("d.DATA_EMISSAO"))
                             + QStringLiteral(" dEmi_65, d.VALOR_TOTAL_CARGA vNF_66, d.EMITENTE_PIN_SUFRAMA PIN_67"),
                         QString(), 4);
}

QString sqlLacre()
{
    return QStringLiteral("SELECT l.LACRE nLacre_77, l.ID_MDFE_LACRE FROM ZORVA_FIS.MDFE_LACRE l\n"
                          " WHERE l.ID_MDFE = :ID_MDFE ORDER BY l.ID_MDFE_LACRE");
}

// The owner tags of a vehicle (another owner than the emitter). prefixo: "VEICULO1_".
QString proprietario(const QString& prefixo, const QString& tipo)
{
    QString condicao = QStringLiteral("NVL(v.%1OUTRO_PROPRIETARIO, 0) <> 0").arg(prefixo);
    if (!tipo.isEmpty())
        condicao += QStringLiteral(" AND v.%1PROPRIETARIO_TIPO = '%2'").arg(prefixo, tipo);
    return condicao;
}

QString sqlModalRodoviario()
{
    const QString p = QStringLiteral("VEICULO1_");
    auto c = [&](const char* coluna) { return QStringLiteral("v.") + p + QLatin1String(coluna); };
    return select({
               {"RNTRC_rodo_2", preenchido(QStringLiteral("v.RNTRC"), 8)},
               {"cInt_rodo_5", c("CODIGO")},
               {"placa_rodo_6", c("PLACA")},
               {"tara_rodo_7", c("TARA")},
               {"capKG_rodo_8", c("CAPACIDADEKG")},
               {"capM3_rodo_9", c("CAPACIDADEM3")},
               {"CPF_rodo_28", quando(proprietario(p, QStringLiteral("F")), c("PROPRIETARIO_CPF_CNPJ"))},
               {"CNPJ_rodo_29", quando(proprietario(p, QStringLiteral("J")), c("PROPRIETARIO_CPF_CNPJ"))},
               {"RNTRC_rodo_11", quando(proprietario(p, {}), preenchido(c("PROPRIETARIO_RNTC"), 8))},
               {"xNome_rodo_30", quando(proprietario(p, {}), c("PROPRIETARIO_NOME"))},
               {"IE_rodo_31", quando(proprietario(p, {}), c("PROPRIETARIO_IE"))},
               {"UF_rodo_32", quando(proprietario(p, {}), c("PROPRIETARIO_UF"))},
               {"tpProp_33", quando(proprietario(p, {}), QStringLiteral("'2'"))},
               {"tpRod_rodo_34", c("TIPO_RODADO")},
               {"tpCar_rodo_35", c("TIPO_CARROCERIA")},
               {"UF_rodo_36", c("UF")},
               {"CATEGCOMBVEIC_RODO_213",
                quando(QStringLiteral(":NT_2021_001 = 1"),
                       preenchido(QStringLiteral("(SELECT MAX(vp.COMBINACAO_VEICULAR) FROM ZORVA_FIS.MDFE_VALE_PEDAGIO vp "
                                                 "WHERE vp.ID_MDFE = v.ID_MDFE)"),
                                  2))},
               {"ID_MDFE", QStringLiteral("v.ID_MDFE")},
           })
           + QStringLiteral("\n  FROM ZORVA_FIS.V_MDFE v WHERE v.ID_MDFE = :ID_MDFE");
}

// A CIOT row with both its code and the CNPJ of who registered it.
const QString kCiotCompleto = QStringLiteral("TRIM(ci.REGISTRO_CIOT) IS NOT NULL AND TRIM(ci.CNPJ_RESPONSAVEL_CIOT) IS NOT NULL");

QString sqlCiot()
{
    return QStringLiteral("SELECT LPAD(ci.REGISTRO_CIOT, 12, '0') CIOT_rodo_3, ci.CNPJ_RESPONSAVEL_CIOT CNPJ_rodo_161, ci.ID_MDFE_CIOT\n"
                          "  FROM ZORVA_FIS.MDFE_CIOT ci\n"
                          " WHERE ci.ID_MDFE = :ID_MDFE AND ")
           + kCiotCompleto + QStringLiteral("\n ORDER BY ci.ID_MDFE_CIOT");
}

QString sqlCondutor()
{
    return QStringLiteral("SELECT m.NOME xNome_rodo_13, m.CPF CPF_rodo_14, m.ID_MDFE_MOTORISTA FROM ZORVA_FIS.MDFE_MOTORISTA m\n"
                          " WHERE m.ID_MDFE = :ID_MDFE ORDER BY m.ID_MDFE_MOTORISTA");
}

// Vehicles 2, 3 and 4, each written with the tags of the trailer group.
QString sqlReboque()
{
    QStringList partes;
    for (int n = 2; n <= 4; ++n) {
        const QString p = QStringLiteral("VEICULO%1_").arg(n);
        auto c = [&](const char* coluna) { return QStringLiteral("v.") + p + QLatin1String(coluna); };
        partes << select({
                      {"cInt_rodo_16", c("CODIGO")},
                      {"placa_rodo_17", c("PLACA")},
                      {"tara_rodo_18", c("TARA")},
                      {"capKG_rodo_19", c("CAPACIDADEKG")},
                      {"capM3_rodo_20", c("CAPACIDADEM3")},
                      {"CPF_rodo_37", quando(proprietario(p, QStringLiteral("F")), c("PROPRIETARIO_CPF_CNPJ"))},
                      {"CNPJ_rodo_38", quando(proprietario(p, QStringLiteral("J")), c("PROPRIETARIO_CPF_CNPJ"))},
                      {"RNTRC_rodo_22", quando(proprietario(p, {}), preenchido(c("PROPRIETARIO_RNTC"), 8))},
                      {"xNome_rodo_39", quando(proprietario(p, {}), c("PROPRIETARIO_NOME"))},
                      {"IE_rodo_40", quando(proprietario(p, {}), c("PROPRIETARIO_IE"))},
                      {"UF_rodo_41", quando(proprietario(p, {}), c("PROPRIETARIO_UF"))},
                      {"tpProp_42", quando(proprietario(p, {}), QStringLiteral("'2'"))},
                      {"tpCar_rodo_43", c("TIPO_CARROCERIA")},
                      {"UF_rodo_44", c("UF")},
                      {"ORDEM", QString::number(n)},
                  })
                  + QStringLiteral("\n  FROM ZORVA_FIS.V_MDFE v WHERE v.ID_MDFE = :ID_MDFE AND v.") + p
                  + QStringLiteral("CODIGO IS NOT NULL");
    }
    return partes.join(QStringLiteral("\nUNION ALL\n")) + QStringLiteral("\n ORDER BY 15");
}

QString sqlValePedagio()
{
    return select({
               {"CNPJForn_rodo_25", QStringLiteral("vp.VALE_PEDAGIO_FORNECEDOR_CNPJ")},
               {"CNPJPg_rodo_26", QStringLiteral("vp.VALE_PEDAGIO_RESPONSAVEL_CNPJ")},
               {"nCompra_rodo_27", QStringLiteral("vp.VALE_PEDAGIO_NUM_COMPROVANTE")},
               {"vValePed_rodo_71", valor(QStringLiteral("vp.VALOR"))},
               {"tpValePed_rodo_212", quando(QStringLiteral(":NT_2021_001 = 1"), QStringLiteral("vp.TIPO"))},
               {"ID_MDFE_VALE_PEDAGIO", QStringLiteral("vp.ID_MDFE_VALE_PEDAGIO")},
           })
           + QStringLiteral("\n  FROM ZORVA_FIS.MDFE_VALE_PEDAGIO vp WHERE vp.ID_MDFE = :ID_MDFE ORDER BY vp.ID_MDFE_VALE_PEDAGIO");
}

QString sqlContratante()
{
    const QString nt = QStringLiteral(":NT_2022_001 = 1");
    return select({
               {"CPF_rodo_172", QStringLiteral("ct.CPF_CONTRATANTE")},
               {"CNPJ_rodo_173", QStringLiteral("ct.CNPJ_CONTRATANTE")},
               {"xNome_210", QStringLiteral("ct.NOME_CONTRATANTE")},
               {"idEstrangeiro_211", QStringLiteral("ct.ID_ESTRANGEIRO")},
               {"NroContrato_219", quando(nt, QStringLiteral("ct.NUMERO_CONTRATO"))},
               {"vContratoGlobal_220", quando(nt, valor(QStringLiteral("ct.VALOR_GLOBAL_CONTRATO")))},
               {"ID_MDFE_CONTRATANTE", QStringLiteral("ct.ID_MDFE_CONTRATANTE")},
           })
           + QStringLiteral("\n  FROM ZORVA_FIS.MDFE_CONTRATANTE ct\n"
                            " WHERE ct.ID_MDFE = :ID_MDFE\n"
                            "   AND NOT EXISTS (SELECT 1 FROM ZORVA_FIS.MDFE_CIOT ci WHERE ci.ID_MDFE = ct.ID_MDFE AND ")
           + kCiotCompleto
           + QStringLiteral(")\n   AND NOT EXISTS (SELECT 1 FROM ZORVA_FIS.MDFE_VALE_PEDAGIO vp WHERE vp.ID_MDFE = ct.ID_MDFE)\n"
                            " ORDER BY ct.ID_MDFE_CONTRATANTE");
}

QString sqlSeguro()
{
    return QStringLiteral("SELECT DECODE(s.RESPONSAVEL_SEGURO, 4, 1, 5, 2, s.RESPONSAVEL_SEGURO) respSeg_153,\n"
                          "       s.CNPJ_RESPONSAVEL CNPJ_154, s.NOME_SEGURADORA xSeg_156, s.CNPJ_SEGURADORA CNPJ_157,\n"
                          "       s.NUMERO_APOLICE nApol_158, s.ID_MDFE_SEGURO\n"
                          "  FROM ZORVA_FIS.MDFE_SEGURO s WHERE s.ID_MDFE = :ID_MDFE ORDER BY s.ID_MDFE_SEGURO");
}

QString sqlAverbacao()
{
    return QStringLiteral("SELECT a.NUMERO_AVERBACAO nAver_159, a.ID_MDFE_SEGURO_AVERBACAO FROM ZORVA_FIS.MDFE_SEGURO_AVERBACAO a\n"
                          " WHERE a.ID_MDFE_SEGURO = :ID_MDFE_SEGURO AND TRIM(a.NUMERO_AVERBACAO) IS NOT NULL\n"
                          " ORDER BY a.ID_MDFE_SEGURO_AVERBACAO");
}

QString sqlInfPag()
{
    const QString nt1 = QStringLiteral(":NT_2021_001 = 1");
    const QString banco = QStringLiteral("NOT (:NT_2021_001 = 1 AND TRIM(pg.CHAVE_PIX) IS NOT NULL)");
    return select({
               {"xnome_185", QStringLiteral("e.NOME")},
               {"CPF_186", quando(QStringLiteral("e.TIPO_ENTIDADE = 'F'"), digitos(QStringLiteral("e.CPF_CNPJ")))},
               {"CNPJ_187", quando(QStringLiteral("e.TIPO_ENTIDADE = 'J'"), digitos(QStringLiteral("e.CPF_CNPJ")))},
               {"idEstrangeiro_188", quando(QStringLiteral("e.TIPO_ENTIDADE = 'E'"), QStringLiteral("e.CPF_CNPJ"))},
               {"vContrato_189", valor(QStringLiteral("NVL(pg.VALOR_CONTRATO, 0)"))},
               {"indAltoDesemp_214", quando(nt1 + QStringLiteral(" AND pg.TRANSPORTE_ALTO_DESEMPENHO = 1"),
                                            QStringLiteral("pg.TRANSPORTE_ALTO_DESEMPENHO"))},
               {"indPag_190", QStringLiteral("pg.TIPO_PAGAMENTO")},
               {"PIX_215", quando(nt1, QStringLiteral("pg.CHAVE_PIX"))},
               {"codBanco_191", quando(banco, preenchido(QStringLiteral("pg.CODIGO_BANCO"), 3))},
               {"codAgencia_192", quando(banco, QStringLiteral("pg.AGENCIA || pg.DIGITO_AGENCIA"))},
               {"CNPJIPEF_193", quando(banco, QStringLiteral("pg.CNPJ_EPEF"))},
               {"vAdiant_216", quando(QStringLiteral(":NT_2021_002 = 1 AND pg.TIPO_PAGAMENTO = 1"),
                                      valor(QStringLiteral("NVL(pg.VALOR_ADIANTAMENTO, 0)")))},
               {"indAntecipaAdiant_217", quando(QStringLiteral(":NT_2022_001 = 1 AND pg.PERMITE_ANTECIPAR_ADIANTAMENTO > 0"),
                                                QStringLiteral("pg.PERMITE_ANTECIPAR_ADIANTAMENTO"))},
               {"tpAntecip_218", quando(QStringLiteral(":NT_2022_001 = 1"), QStringLiteral("NVL(pg.ANTECIPACAO_PARCELA, 0)"))},
               {"ID_MDFE_PAGAMENTO_FRETE", QStringLiteral("pg.ID_MDFE_PAGAMENTO_FRETE")},
           })
           + QStringLiteral("\n  FROM ZORVA_FIS.MDFE_PAGAMENTO_FRETE pg\n"
                            "  LEFT JOIN ZORVA_VEN.ENTIDADE e ON e.ID_ENTIDADE = pg.ID_RESPONSAVEL_PAGAMENTO\n"
                            " WHERE pg.ID_MDFE = :ID_MDFE ORDER BY pg.ID_MDFE_PAGAMENTO_FRETE");
}

QString sqlComp()
{
    return QStringLiteral("SELECT LPAD(c.TIPO_COMPONENTE, 2, '0') tpComp_194, ") + valor(QStringLiteral("c.VALOR_COMPONENTE"))
           + QStringLiteral(" vComp_195,\n"
                            "       SUBSTR(c.DESCRICAO, 1, 60) xComp_196, c.ID_MDFE_COMPONENTES_PAG_FRETE\n"
                            "  FROM ZORVA_FIS.MDFE_COMPONENTES_PAG_FRETE c\n"
                            "  JOIN ZORVA_FIS.MDFE_PAGAMENTO_FRETE pg ON pg.ID_MDFE_PAGAMENTO_FRETE = c.ID_MDFE_PAGAMENTO_FRETE\n"
                            " WHERE pg.ID_MDFE = :ID_MDFE\n"
                            "   AND c.TIPO_COMPONENTE IN (SELECT t.CODIGO FROM ZORVA_FIS.V_TIPO_COMPONENTE_FRETE t)\n"
                            " ORDER BY c.ID_MDFE_COMPONENTES_PAG_FRETE");
}

QString sqlInfPrazo()
{
    return QStringLiteral("SELECT LPAD(ROW_NUMBER() OVER (ORDER BY pz.DATA_VENCIMENTO, pz.ID_MDFE_PAGAMENTO_PRAZO), 3, '0') nParcela_197,\n"
                          "       ")
           + data(QStringLiteral("pz.DATA_VENCIMENTO")) + QStringLiteral(" dVenc_198, ")
           + valor(QStringLiteral("pz.VALOR_CONTRATO"))
           + QStringLiteral(" vParcela_199, pz.ID_MDFE_PAGAMENTO_PRAZO\n"
                            "  FROM ZORVA_FIS.MDFE_PAGAMENTO_PRAZO pz\n"
                            "  JOIN ZORVA_FIS.MDFE_PAGAMENTO_FRETE pg ON pg.ID_MDFE_PAGAMENTO_FRETE = pz.ID_MDFE_PAGAMENTO_FRETE\n"
                            " WHERE pg.ID_MDFE = :ID_MDFE AND NVL(pg.TIPO_PAGAMENTO, 0) = 1\n"
                            " ORDER BY pz.DATA_VENCIMENTO, pz.ID_MDFE_PAGAMENTO_PRAZO");
}

// One group writer: its query, the block words and the technical notes it binds.
struct GrupoMDFe {
    const char* consulta;
    const char* abre;
    const char* fecha;
    QStringList notas;
};

// The flags of the technical notes in force for this manifest.
using NotasMDFe = QHash<QString, int>;

} // namespace

db::Dataset* TF_eDoc::consultaMDFe(const QString& nome)
{
    if (auto* existente = findChild<db::Dataset*>(nome, Qt::FindDirectChildrenOnly))
        return existente;
    static const QHash<QString, QString (*)()> sqls{
        {QStringLiteral("Q_TagsMDFe"), sqlTagsMDFe},
        {QStringLiteral("Q_TagsMDFeMunicipioCarregamento"), sqlMunicipioCarregamento},
        {QStringLiteral("Q_TagsMDFePercurso"), sqlPercurso},
        {QStringLiteral("Q_TagsMunicipioDescarga"), sqlMunicipioDescarga},
        {QStringLiteral("Q_TagsMDFeCTe"), sqlCTe},
        {QStringLiteral("Q_TagsMDFeCT"), sqlCT},
        {QStringLiteral("Q_TagsMDFeNFe"), sqlNFe},
        {QStringLiteral("Q_TagsMDFeNF"), sqlNF},
        {QStringLiteral("Q_TagsMDFeLacre"), sqlLacre},
        {QStringLiteral("Q_TagsMDFeModalRodoviario"), sqlModalRodoviario},
        {QStringLiteral("Q_TagsMDFeCiotRodoviario"), sqlCiot},
        {QStringLiteral("Q_TagsMDFeCondutor"), sqlCondutor},
        {QStringLiteral("Q_TagsMDFeReboque"), sqlReboque},
        {QStringLiteral("Q_TagsMDFeValePedagio"), sqlValePedagio},
        {QStringLiteral("Q_TagsMDFeContratante"), sqlContratante},
        {QStringLiteral("Q_TagsMDFeSeguro"), sqlSeguro},
        {QStringLiteral("Q_TagsMDFeAverbacao"), sqlAverbacao},
        {QStringLiteral("Q_TagsMDFeInfPag"), sqlInfPag},
        {QStringLiteral("Q_TagsMDFeComp"), sqlComp},
        {QStringLiteral("Q_TagsMDFeInfPrazo"), sqlInfPrazo},
    };
    const auto fabrica = sqls.value(nome);
    if (!fabrica)
        throw std::logic_error(("Consulta do layout do MDF-e desconhecida: " + nome).toStdString());
    return CriaConsultaTela(this, nome, fabrica());
}

double TF_eDoc::proximoNumeroLoteMDFe()
{
    return double(ProximoValorSequencia(QStringLiteral("zorva_fis.sq_mdfe_numero_lote")));
}

void TF_eDoc::gravarTX2MDFe(const TMDFe& mdfe)
{
    try {
        db::Connection* conexao = db::Connection::byName(QStringLiteral("Data_Base"));
        if (!conexao)
            return;
        db::Query::runCommitting(*conexao, QStringLiteral("BEGIN UPDATE ZORVA_FIS.MDFE SET ARQUIVO_TX2 = :TX2 WHERE ID_MDFE = :ID_MDFE; COMMIT; END;"),
                                 {{QStringLiteral("TX2"), textoTX2(mdfe.MDFe)},
                                  {QStringLiteral("ID_MDFE"), qint64(mdfe.id_mdfe)}});
    } catch (const std::exception&) {
        // The stored text only records the attempt; the send goes on without it.
    }
}

void TF_eDoc::gerarTX2MDFe(TMDFe& mdfe, double lote)
{
    mdfe.MDFe = QStringList();
    QStringList& t = mdfe.MDFe;
    const qint64 id = mdfe.id_mdfe;

    // The parameters of the manifest's company, for the technical responsible's hash.
    if (!Q_Parametros->Active()) {
        Q_Parametros->ParamByName(QStringLiteral("codigo_empresa"))
            .SetValue(db::Query::scalar(BaseDados(), QStringLiteral("SELECT CODIGO_EMPRESA FROM ZORVA_FIS.MDFE WHERE ID_MDFE = :id"),
                                        {{QStringLiteral("id"), id}}));
        Q_Parametros->Open();
    }
    QString hashCSRT;
    if (!Q_Parametros->IsEmpty() && Q_Parametros->FieldByName(QStringLiteral("envia_hash_resp_tecnico")).AsInteger() == 1)
        hashCSRT = calcularHashCSRT(codigoCSRT(), db::Query::scalar(BaseDados(),
                                                                    QStringLiteral("SELECT CHAVE_ACESSO FROM ZORVA_FIS.MDFE WHERE ID_MDFE = :id"),
                                                                    {{QStringLiteral("id"), id}})
                                                      .toString());

    NotasMDFe notas{{QStringLiteral("NT_2021_001"), notaTecnica2021001VigenteMDFe(double(id)) ? 1 : 0},
                    {QStringLiteral("NT_2021_002"), notaTecnicaVigenteMDFe(QStringLiteral("2021.002"), 1.02, double(id)) ? 1 : 0},
                    {QStringLiteral("NT_2022_001"), notaTecnicaVigenteMDFe(QStringLiteral("2022.001"), 1.00, double(id)) ? 1 : 0}};

    db::Dataset& cabecalho = *consultaMDFe(QStringLiteral("Q_TagsMDFe"));
    {
        cabecalho.Close();
        const auto fecha = qScopeGuard([&cabecalho] { cabecalho.Close(); });
        cabecalho.ParamByName(QStringLiteral("hashCSRT")).SetValue(hashCSRT);
        abrir(cabecalho, QStringLiteral("ID_MDFE"), double(id));
        mdfe.chave_acesso = cabecalho.IsEmpty() ? QString() : cabecalho.FieldByName(QStringLiteral("ID_3")).AsString().mid(4, 44);
        if (mdfe.chave_acesso.trimmed().isEmpty())
            throw std::runtime_error("Atenção! A Chave de acesso não foi gerada corretamente!");
        t << QStringLiteral("incluirenviMDFe") << QStringLiteral("idLote=") + QString::number(lote, 'g', 15)
          << QStringLiteral("versao=3.00");
        gerarTagsTX2(t, cabecalho);
        t << QStringLiteral("salvarenviMDFe");

        // Opens a group query for this manifest (and the extra parameters) and writes one block
        // per row; aninhado writes what goes inside each block before its closing word.
        auto grupo = [&](const GrupoMDFe& g, const std::function<void(db::Dataset&)>& aninhado, const NotasMDFe& extras) {
            db::Dataset& q = *consultaMDFe(QString::fromLatin1(g.consulta));
            q.Close();
            const auto fechaGrupo = qScopeGuard([&q] { q.Close(); });
            for (auto it = extras.cbegin(); it != extras.cend(); ++it)
                q.ParamByName(it.key()).SetValue(it.value());
            for (const QString& nota : g.notas)
                q.ParamByName(nota).SetValue(notas.value(nota));
            abrir(q, QStringLiteral("ID_MDFE"), id);
            for (q.First(); !q.Eof(); q.Next()) {
                t << QString::fromLatin1(g.abre);
                gerarTagsTX2(t, q);
                if (aninhado)
                    aninhado(q);
                t << QString::fromLatin1(g.fecha);
            }
        };
        const std::function<void(db::Dataset&)> nada;
        grupo({"Q_TagsMDFeMunicipioCarregamento", "incluirinfMunCarrega", "salvarinfMunCarrega", {}}, nada, {});
        grupo({"Q_TagsMDFePercurso", "incluirinfPercurso", "salvarinfPercurso", {}}, nada, {});
        grupo({"Q_TagsMunicipioDescarga", "incluirinfMunDescarga", "salvarinfMunDescarga", {}},
              [&](db::Dataset& municipio) {
                  const NotasMDFe codigo{{QStringLiteral("CODIGO_MUNICIPIO_IBGE"), municipio.FieldByName(QStringLiteral("cMunDescarga_46")).AsInteger()}};
                  grupo({"Q_TagsMDFeCTe", "incluirinfCTe", "salvarinfCTe", {}}, nada, codigo);
                  grupo({"Q_TagsMDFeCT", "incluirinfCT", "salvarinfCT", {}}, nada, codigo);
                  grupo({"Q_TagsMDFeNFe", "incluirinfNFe", "salvarinfNFe", {}}, nada, codigo);
                  grupo({"Q_TagsMDFeNF", "incluirinfNF", "salvarinfNF", {}}, nada, codigo);
              },
              {});
        grupo({"Q_TagsMDFeLacre", "incluirlacres", "salvarlacres", {}}, nada, {});
        grupo({"Q_TagsMDFeModalRodoviario", "incluirRodo", "salvarRodo", {QStringLiteral("NT_2021_001")}}, nada, {});
        grupo({"Q_TagsMDFeCiotRodoviario", "INCLUIRINFCIOT", "SALVARINFCIOT", {}}, nada, {});
        grupo({"Q_TagsMDFeCondutor", "incluircondutor", "salvarcondutor", {}}, nada, {});
        grupo({"Q_TagsMDFeReboque", "incluirveicReboque", "salvarveicReboque", {}}, nada, {});
        grupo({"Q_TagsMDFeValePedagio", "incluirdisp", "salvardisp", {QStringLiteral("NT_2021_001")}}, nada, {});
        grupo({"Q_TagsMDFeContratante", "INCLUIRINFCONTRATANTE", "SALVARINFCONTRATANTE", {QStringLiteral("NT_2022_001")}}, nada, {});
        grupo({"Q_TagsMDFeSeguro", "incluirseg", "salvarseg", {}},
              [&](db::Dataset& seguro) {
                  db::Dataset& averbacoes = *consultaMDFe(QStringLiteral("Q_TagsMDFeAverbacao"));
                  const auto fechaAverbacoes = qScopeGuard([&averbacoes] { averbacoes.Close(); });
                  abrir(averbacoes, QStringLiteral("ID_MDFE_SEGURO"), seguro.FieldByName(QStringLiteral("ID_MDFE_SEGURO")).AsFloat());
                  for (averbacoes.First(); !averbacoes.Eof(); averbacoes.Next()) {
                      t << QStringLiteral("INCLUIRNAVER");
                      gerarTagsTX2(t, averbacoes);
                      t << QStringLiteral("SALVARNAVER");
                  }
              },
              {});
        grupo({"Q_TagsMDFeInfPag", "incluirinfPag", "salvarinfPag",
               {QStringLiteral("NT_2021_001"), QStringLiteral("NT_2021_002"), QStringLiteral("NT_2022_001")}},
              nada, {});
        grupo({"Q_TagsMDFeComp", "incluirComp", "salvarComp", {}}, nada, {});
        grupo({"Q_TagsMDFeInfPrazo", "incluirinfPrazo", "salvarinfPrazo", {}}, nada, {});
    }
    gravarTX2MDFe(mdfe);
}

} // namespace zorva
