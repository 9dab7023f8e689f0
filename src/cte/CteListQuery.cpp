#include "CteListQuery.h"

#include "CteRecord.h"

#include <QScopeGuard>

namespace zorva {

namespace {

// Stored columns the list reads with a default for an empty value.
const std::map<QString, QString> kColunasComPadrao = {
    {QStringLiteral("DESATIVAR_VALIDACAO_CND_REMET"), QStringLiteral("NVL(C.DESATIVAR_VALIDACAO_CND_REMET, 0)")},
    {QStringLiteral("DESATIVAR_VALIDACAO_CND_DEST"), QStringLiteral("NVL(C.DESATIVAR_VALIDACAO_CND_DEST, 0)")},
    {QStringLiteral("FORMA_CALCULO_DIFAL"), QStringLiteral("NVL(C.FORMA_CALCULO_DIFAL, 'U')")},
};

// The observations are long texts with a dataset of their own (Q_Observacoes).
bool listada(const QString& coluna)
{
    return coluna != QLatin1String("OBSERVACOES_GERAIS") && coluna != QLatin1String("OBSERVACOES_FISCO");
}

QStringList colunasGravadas()
{
    QStringList linhas;
    for (const QString& coluna : CteRecord::Colunas()) {
        if (!listada(coluna))
            continue;
        const auto padrao = kColunasComPadrao.find(coluna);
        linhas << (padrao == kColunasComPadrao.end() ? QStringLiteral("C.") + coluna : padrao->second + u' ' + coluna);
    }
    return linhas;
}

const QStringList kColunasJuntadas = {
    QStringLiteral("TRIM(SUBSTR(ZORVA_FIS.PKG_CTE.DESCRICAO_SITUACAO(C.SITUACAO), 1, 100)) SITUACAO_DESCRICAO"),
    QStringLiteral("SUBSTR(ZORVA_FIS.PKG_CTE.DESCRICAO_FORMA_EMISSAO(C.FORMA_EMISSAO), 1, 100) FORMA_EMISSAO_DESC"),
    QStringLiteral("EMIT.CODIGO_ENTIDADE EMITENTE_CODIGO_ENTIDADE"),
    QStringLiteral("REM.CODIGO_ENTIDADE REM_CODIGO_ENTIDADE"),
    QStringLiteral("REM.NOME NOME_REMETENTE_ENT"),
    QStringLiteral("DEST.CODIGO_ENTIDADE DEST_CODIGO_ENTIDADE"),
    QStringLiteral("DEST.NOME NOME_DESTINATARIO_ENT"),
    QStringLiteral("TOM.CODIGO_ENTIDADE TOMADOR_CODIGO_ENTIDADE"),
    QStringLiteral("TOM.NOME NOME_TOMADOR_ENT"),
    QStringLiteral("REC.CODIGO_ENTIDADE RECEBEDOR_CODIGO_ENTIDADE"),
    QStringLiteral("REC.NOME NOME_RECEBEDOR_ENT"),
    QStringLiteral("EXPE.CODIGO_ENTIDADE EXPEDIDOR_CODIGO_ENTIDADE"),
    QStringLiteral("EXPE.NOME NOME_EXPEDIDOR_ENT"),
    QStringLiteral("CLE.CODIGO CIDADE_LOCAL_EMISSAO_CODIGO"),
    QStringLiteral("CLE.UF CIDADE_LOCAL_EMISSAO_UF"),
    QStringLiteral("CLE.DESCRICAO CIDADE_LOCAL_EMISSAO_DESC"),
    QStringLiteral("CIP.CODIGO CIDADE_INICIO_PRESTACAO_CODIGO"),
    QStringLiteral("CIP.UF CIDADE_INICIO_PRESTACAO_UF"),
    QStringLiteral("CIP.DESCRICAO CIDADE_INICIO_PRESTACAO_DESC"),
    QStringLiteral("CFP.CODIGO CIDADE_FINAL_PRESTACAO_CODIGO"),
    QStringLiteral("CFP.UF CIDADE_FINAL_PRESTACAO_UF"),
    QStringLiteral("CFP.DESCRICAO CIDADE_FINAL_PRESTACAO_DESC"),
    QStringLiteral("NAT.NOME NOME_CFOP"),
    QStringLiteral("SUBSTR(ZORVA_FRO.DESCRICAO_EQUIPAMENTO(EQ.CODIGO_EQUIPAMENTO), 1, 30) VEICULO_NOME"),
    QStringLiteral("ST.DESCRICAO DESCRICAO_SITUACAO_TRIBUTARIA"),
    QStringLiteral("SPC.DESCRICAO DESCSITUACAOPISCOFINS"),
    QStringLiteral("CAT.DESCRICAO DESC_CATEGORIA_CTE"),
    QStringLiteral("CAT.GERAR_CONTAS_RECEBER"),
    QStringLiteral("CAT.EMPRESA_LOCAL_RECEBER"),
    QStringLiteral("DECODE(CRC.DESCRICAO, NULL, NULL, CONCAT(CONCAT(CONCAT(CONCAT(CRC.DESCRICAO, ' - '), CRC.UF), "
                   "' - Km Rota '), TO_CHAR(CR.KM_ROTA))) DESCRICAO_CIDADE_REGIAO"),
    QStringLiteral("(SELECT MIN(M.NOME) FROM ZORVA_FIS.CTE_MOTORISTA M WHERE M.ID_CTE = C.ID_CTE) NOME_MOTORISTA"),
    QStringLiteral("NVL((SELECT MIN(V.PLACA_VEICULO) FROM ZORVA_FIS.CTE_VEICULO V, ZORVA_FRO.EQUIPAMENTO VE "
                   "WHERE V.ID_CTE = C.ID_CTE AND VE.CODIGO_EQUIPAMENTO = V.CODIGO_EQUIPAMENTO AND VE.TIPO_RODADO = 3), "
                   "(SELECT MIN(V.PLACA_VEICULO) FROM ZORVA_FIS.CTE_VEICULO V WHERE V.ID_CTE = C.ID_CTE)) PLACA_VEICULO"),
    QStringLiteral("DECODE(C.TOMADOR_PAPEL, 0, REM.NOME, 1, C.EXPEDIDOR_RAZAO_SOCIAL, 2, C.RECEBEDOR_RAZAO_SOCIAL, "
                   "3, DEST.NOME, 4, TOM.NOME) TOMADOR_GRID"),
    QStringLiteral("ROTA.KM DISTANCIA_ROTA"),
    QStringLiteral("ROTA.DESCRICAO DESCRICAO_ROTA"),
    QStringLiteral("DECODE(C.ORIGEM, 'M', 'Manual', 'V', 'Viagem', 'I', 'Importação') DESC_ORIGEM"),
};

const QStringList kJuncoes = {
    QStringLiteral("  FROM ZORVA_FIS.CTE C"),
    QStringLiteral("  LEFT JOIN ZORVA_VEN.ENTIDADE EMIT ON EMIT.ID_ENTIDADE = C.EMITENTE_ID_ENTIDADE"),
    QStringLiteral("  LEFT JOIN ZORVA_VEN.ENTIDADE REM ON REM.ID_ENTIDADE = C.REMETENTE_ID_ENTIDADE"),
    QStringLiteral("  LEFT JOIN ZORVA_VEN.ENTIDADE DEST ON DEST.ID_ENTIDADE = C.DESTINATARIO_ID_ENTIDADE"),
    QStringLiteral("  LEFT JOIN ZORVA_VEN.ENTIDADE TOM ON TOM.ID_ENTIDADE = C.TOMADOR_ID_ENTIDADE"),
    QStringLiteral("  LEFT JOIN ZORVA_VEN.ENTIDADE REC ON REC.ID_ENTIDADE = C.RECEBEDOR_ID_ENTIDADE"),
    QStringLiteral("  LEFT JOIN ZORVA_VEN.ENTIDADE EXPE ON EXPE.ID_ENTIDADE = C.EXPEDIDOR_ID_ENTIDADE"),
    QStringLiteral("  LEFT JOIN ZORVA_FIN.CIDADE CLE ON CLE.ID_CIDADE = C.ID_CIDADE_LOCAL_EMISSAO"),
    QStringLiteral("  LEFT JOIN ZORVA_FIN.CIDADE CIP ON CIP.ID_CIDADE = C.ID_CIDADE_INICIO_PRESTACAO"),
    QStringLiteral("  LEFT JOIN ZORVA_FIN.CIDADE CFP ON CFP.ID_CIDADE = C.ID_CIDADE_FIM_PRESTACAO"),
    QStringLiteral("  LEFT JOIN ZORVA_MAT.NATUREZA_OPERACAO NAT ON NAT.CODIGO_NATUREZA_OPERACAO = C.CFOP"),
    QStringLiteral("  LEFT JOIN ZORVA_FRO.EQUIPAMENTO EQ ON EQ.CODIGO_EQUIPAMENTO = C.MRODO_CODIGO_VEICULO"),
    QStringLiteral("  LEFT JOIN ZORVA_FIS.SITUACAO_TRIBUTARIA ST ON ST.CODIGO_SITUACAO_TRIBUTARIA = C.ICMS_CST"),
    QStringLiteral("  LEFT JOIN ZORVA_FIS.SITUACAO_TRIBUTARIA_PIS_COFINS SPC"
                   " ON SPC.CODIGO_SITUACAO_PIS_COFINS = C.SITUACAO_TRIBUTARIA_PIS_COFINS"),
    QStringLiteral("  LEFT JOIN ZORVA_FIS.CATEGORIA_CTE CAT ON CAT.ID_CATEGORIA_CTE = C.ID_CATEGORIA_CTE"),
    QStringLiteral("  LEFT JOIN ZORVA_FIN.CIDADE_REGIAO CR ON CR.ID_CIDADE_REGIAO = C.REMETENTE_ID_CIDADE_REGIAO"),
    QStringLiteral("  LEFT JOIN ZORVA_FIN.CIDADE CRC ON CRC.ID_CIDADE = CR.ID_CIDADE"),
    QStringLiteral("  LEFT JOIN ZORVA_FIS.ROTA_TRANSPORTADORA ROTA ON ROTA.ID_ROTA_TRANSPORTADORA = C.ID_ROTA_TRANSPORTADORA"),
};

// The list's conditions. The period ends below the day after the final date, so that a CT-e
// emitted at any time of the final day is listed.
const QStringList kCondicoesLista = {
    QStringLiteral(" WHERE NVL(:ID_CTE, 0) = 0"),
    QStringLiteral("   AND (C.CODIGO_EMPRESA = :CODIGO_EMPRESA"),
    QStringLiteral("        OR (NVL(:CODIGO_EMPRESA, 0) = 0 AND ZORVA.PERMISSAO_EMPRESA(C.CODIGO_EMPRESA) = 1))"),
    QStringLiteral("   AND EMIT.CODIGO_ENTIDADE = :CODIGO_ENTIDADE"),
    QStringLiteral("   AND (NVL(:PERIODO, 0) = 0"),
    QStringLiteral("        OR (C.DATA_EMISSAO >= TRUNC(:DATA_INICIAL) AND C.DATA_EMISSAO < TRUNC(:DATA_FINAL) + 1))"),
    QStringLiteral("   AND ((:DIGITACAO = 1 AND NVL(C.SITUACAO, 'D') = 'D')"),
    QStringLiteral("        OR (:PROCESSAMENTO = 1 AND C.SITUACAO = 'P')"),
    QStringLiteral("        OR (:DENEGADA = 1 AND C.SITUACAO = 'G')"),
    QStringLiteral("        OR (:CANCELADA = 1 AND C.SITUACAO = 'C')"),
    QStringLiteral("        OR (:TRANSMITIDA = 1 AND C.SITUACAO = 'A'))"),
    QStringLiteral("   AND (NVL(:NUMERO_CARTA_FRETE, 0) = 0"),
    QStringLiteral("        OR EXISTS (SELECT 1 FROM ZORVA_FIS.CTE_CARTA_FRETE CF"),
    QStringLiteral("                    WHERE CF.NUMERO_CARTA_FRETE = :NUMERO_CARTA_FRETE AND CF.ID_CTE = C.ID_CTE))"),
    QStringLiteral("   AND C.NUMERO_DOCUMENTO = DECODE(NVL(:NUMERO_DOCUMENTO, 0), 0, C.NUMERO_DOCUMENTO, :NUMERO_DOCUMENTO)"),
    QStringLiteral("   AND (NVL(:NOTA_EMBARCADA, 0) = 0"),
    QStringLiteral("        OR EXISTS (SELECT 1 FROM ZORVA_FIS.CTE_DOCUMENTO D WHERE D.ID_CTE = C.ID_CTE"),
    QStringLiteral("                      AND LTRIM(NVL(SUBSTR(D.NFE_CHAVE_ACESSO, 26, 9), D.NUMERO), '0')"),
    QStringLiteral("                          = TO_CHAR(:NOTA_EMBARCADA)))"),
    QStringLiteral("   AND (NVL(:VEICULO, 0) = 0"),
    QStringLiteral("        OR EXISTS (SELECT 1 FROM ZORVA_FIS.CTE_VEICULO V"),
    QStringLiteral("                    WHERE V.ID_CTE = C.ID_CTE AND V.CODIGO_EQUIPAMENTO = :VEICULO))"),
};

QStringList ramo(const QStringList& condicoes)
{
    const QStringList colunas = QStringList{QStringLiteral("0 SEL")} + colunasGravadas() + kColunasJuntadas;
    QStringList linhas;
    for (qsizetype i = 0; i < colunas.size(); ++i) {
        const QString inicio = i == 0 ? QStringLiteral("SELECT ") : QStringLiteral("       ");
        linhas << inicio + colunas[i] + (i + 1 < colunas.size() ? QStringLiteral(",") : QString());
    }
    return linhas + kJuncoes + condicoes;
}

qint64 inteiro(double valor)
{
    return qint64(valor);
}

qint64 marcado(bool caixa)
{
    return caixa ? 1 : 0;
}

// The grid's order. A company's whole list reads it from the company's index in that order: the
// index keeps a missing series or number first, so the statement says so (the list never holds a
// CT-e without a number, and every stored CT-e has its series). A period's list reads the
// period's days from the emission index and sorts them (the unary plus keeps the database from
// trading that range for a scan of the whole company in order).
const QString kOrdem = QStringLiteral(" ORDER BY ESPECIE, SERIE, NUMERO_DOCUMENTO");
const QString kOrdemDaTabela = QStringLiteral(" ORDER BY C.ESPECIE, C.SERIE, C.NUMERO_DOCUMENTO");
const QString kOrdemDaEmpresa =
    QStringLiteral(" ORDER BY C.ESPECIE NULLS FIRST, C.SERIE NULLS FIRST, C.NUMERO_DOCUMENTO NULLS FIRST");
const QString kOrdemDoPeriodo = QStringLiteral(" ORDER BY +C.ESPECIE, C.SERIE, C.NUMERO_DOCUMENTO");

// The list's conditions as the filter asks for them: the same rows as kCondicoesLista, written
// so that the company's and the period's index reads them (no OR on a parameter, no condition
// that a parameter switches off).
QStringList condicoesDoFiltro(const CteListaFiltro& f)
{
    QStringList c;
    c << (inteiro(f.codigoEmpresa) != 0
              ? QStringLiteral(" WHERE C.CODIGO_EMPRESA = :CODIGO_EMPRESA")
              : QStringLiteral(" WHERE (C.CODIGO_EMPRESA = 0 OR ZORVA.PERMISSAO_EMPRESA(C.CODIGO_EMPRESA) = 1)"));
    c << QStringLiteral("   AND EMIT.CODIGO_ENTIDADE = :CODIGO_ENTIDADE");
    if (f.periodo)
        c << QStringLiteral("   AND C.DATA_EMISSAO >= TRUNC(:DATA_INICIAL) AND C.DATA_EMISSAO < TRUNC(:DATA_FINAL) + 1");
    // A CT-e without a state is in typing.
    QStringList situacoes;
    if (f.emEmissao)
        situacoes << QStringLiteral("'D'") << QStringLiteral("'P'");
    if (f.denegado)
        situacoes << QStringLiteral("'G'");
    if (f.cancelado)
        situacoes << QStringLiteral("'C'");
    if (f.emitidas)
        situacoes << QStringLiteral("'A'");
    c << (situacoes.isEmpty() ? QStringLiteral("   AND 1 = 0")
                              : QStringLiteral("   AND NVL(C.SITUACAO, 'D') IN (%1)").arg(situacoes.join(QStringLiteral(", "))));
    if (inteiro(f.numeroCartaFrete) != 0)
        c << QStringLiteral("   AND EXISTS (SELECT 1 FROM ZORVA_FIS.CTE_CARTA_FRETE CF")
          << QStringLiteral("                WHERE CF.NUMERO_CARTA_FRETE = :NUMERO_CARTA_FRETE AND CF.ID_CTE = C.ID_CTE)");
    // A CT-e without a number is never listed.
    c << (inteiro(f.numeroDocumento) != 0 ? QStringLiteral("   AND C.NUMERO_DOCUMENTO = :NUMERO_DOCUMENTO")
                                          : QStringLiteral("   AND C.NUMERO_DOCUMENTO IS NOT NULL"));
    if (inteiro(f.notaEmbarcada) != 0)
        c << QStringLiteral("   AND EXISTS (SELECT 1 FROM ZORVA_FIS.CTE_DOCUMENTO D WHERE D.ID_CTE = C.ID_CTE")
          << QStringLiteral("                  AND LTRIM(NVL(SUBSTR(D.NFE_CHAVE_ACESSO, 26, 9), D.NUMERO), '0')")
          << QStringLiteral("                      = TO_CHAR(:NOTA_EMBARCADA))");
    if (inteiro(f.veiculo) != 0)
        c << QStringLiteral("   AND EXISTS (SELECT 1 FROM ZORVA_FIS.CTE_VEICULO V")
          << QStringLiteral("                WHERE V.ID_CTE = C.ID_CTE AND V.CODIGO_EQUIPAMENTO = :VEICULO)");
    return c;
}

// Set the parameter when the statement has it.
void define(db::Dataset& ds, const char* nome, qint64 valor)
{
    if (db::Param* p = ds.GetParams().FindParam(QLatin1String(nome)))
        p->SetAsInteger(valor);
}

void define(db::Dataset& ds, const char* nome, const QDateTime& valor)
{
    if (db::Param* p = ds.GetParams().FindParam(QLatin1String(nome)))
        p->SetAsDateTime(valor);
}

void setFormat(db::Dataset& ds, const QStringList& campos, const QString& formato)
{
    for (const QString& campo : campos) {
        if (db::Field* f = ds.FindField(campo))
            f->SetDisplayFormat(formato);
    }
}

void setMask(db::Dataset& ds, const QStringList& campos, const QString& mascara)
{
    for (const QString& campo : campos) {
        if (db::Field* f = ds.FindField(campo))
            f->SetEditMask(mascara);
    }
}

} // namespace

QStringList CteListQuery::SQL()
{
    return QStringList{QStringLiteral("SELECT *"), QStringLiteral("  FROM (")}
        + ramo(kCondicoesLista) + QStringList{QStringLiteral("UNION ALL")}
        + ramo({QStringLiteral(" WHERE C.ID_CTE = :ID_CTE")})
        + QStringList{QStringLiteral("       )"), kOrdem};
}

QStringList CteListQuery::SQL(const CteListaFiltro& filtro)
{
    // The CT-e just saved is listed alone: the list's conditions would exclude every row.
    if (inteiro(filtro.idCteRetorno) != 0)
        return ramo({QStringLiteral(" WHERE C.ID_CTE = :ID_CTE")}) + QStringList{kOrdemDaTabela};
    return ramo(condicoesDoFiltro(filtro)) + QStringList{filtro.periodo ? kOrdemDoPeriodo : kOrdemDaEmpresa};
}

void CteListQuery::SetParams(db::Dataset& ds, const CteListaFiltro& f)
{
    define(ds, "CODIGO_EMPRESA", inteiro(f.codigoEmpresa));
    define(ds, "CODIGO_ENTIDADE", inteiro(f.codigoEntidade));
    define(ds, "DATA_INICIAL", f.dataInicial);
    define(ds, "DATA_FINAL", f.dataFinal);
    define(ds, "PERIODO", marcado(f.periodo));
    define(ds, "DIGITACAO", marcado(f.emEmissao));
    define(ds, "PROCESSAMENTO", marcado(f.emEmissao));
    define(ds, "TRANSMITIDA", marcado(f.emitidas));
    define(ds, "DENEGADA", marcado(f.denegado));
    define(ds, "CANCELADA", marcado(f.cancelado));
    define(ds, "ID_CTE", inteiro(f.idCteRetorno));
    define(ds, "NUMERO_CARTA_FRETE", inteiro(f.numeroCartaFrete));
    define(ds, "NUMERO_DOCUMENTO", inteiro(f.numeroDocumento));
    define(ds, "NOTA_EMBARCADA", inteiro(f.notaEmbarcada));
    define(ds, "VEICULO", inteiro(f.veiculo));
}

void CteListQuery::Prepare(db::Dataset& ds, const CteListaFiltro& filtro)
{
    const QStringList linhas = SQL(filtro);
    if (ds.SQL.Lines() != linhas)
        ds.SQL.SetLines(linhas);
    SetParams(ds, filtro);
}

void CteListQuery::SetFieldFormats(db::Dataset& ds, const QString& maskCnpj)
{
    // The grids hear of the new formats once, not once for each of the thirty fields.
    ds.DisableControls();
    const auto enable = qScopeGuard([&] { ds.EnableControls(); });
    setFormat(ds, {QStringLiteral("VALOR_TOTAL_CARGA"), QStringLiteral("VALOR_PRESTACAO_SERV_RECEBER"),
                   QStringLiteral("VALOR_PRESTACAO_SERVICO_TOTAL"), QStringLiteral("ICMS_ALIQUOTA"),
                   QStringLiteral("ICMS_BASE_CALCULO"), QStringLiteral("ICMS_ALIQUOTA_REDUCAO"),
                   QStringLiteral("ICMS_VALOR"), QStringLiteral("ALIQUOTA_PIS"), QStringLiteral("ALIQUOTA_COFINS"),
                   QStringLiteral("BASE_CALCULO_PIS"), QStringLiteral("CTESUB_VALOR_DOCUMENTO"),
                   QStringLiteral("VALOR_PIS"), QStringLiteral("VALOR_COFINS")},
              QLatin1String(kFormatoValor));
    setFormat(ds, {QStringLiteral("DIFA_ALIQUOTA_REDUCAO_UF_DEST"), QStringLiteral("DIFA_ALIQUOTA_UF_DESTINO"),
                   QStringLiteral("DIFA_ALIQUOTA_INTERESTADUAL"), QStringLiteral("DIFA_PERCENTUAL_PARTILHA"),
                   QStringLiteral("DIFA_PERCENTUAL_COMBATE_POBRE")},
              QLatin1String(kFormatoDifalAliquota));
    setFormat(ds, {QStringLiteral("DIFA_BASE_CALC_UF_DESTINO"), QStringLiteral("DIFA_VALOR_ICMS_UF_INICIO"),
                   QStringLiteral("DIFA_VALOR_ICMS_UF_DESTINO"), QStringLiteral("DIFA_VALOR_COMBATE_POBREZA")},
              QLatin1String(kFormatoDifalValor));
    setMask(ds, {QStringLiteral("RETIRADA_CNPJ"), QStringLiteral("CTESUB_CNPJ"), QStringLiteral("CNPJ_RESPONSAVEL_CIOT")},
            maskCnpj);
    setMask(ds, {QStringLiteral("RETIRADA_CEP"), QStringLiteral("REMETENTE_CEP"), QStringLiteral("DESTINATARIO_CEP"),
                 QStringLiteral("TOMADOR_CEP"), QStringLiteral("RECEBEDOR_CEP"), QStringLiteral("EXPEDIDOR_CEP")},
            QLatin1String(kMascaraCep));
    if (db::Field* sel = ds.FindField(QStringLiteral("SEL")))
        sel->SetLocalOnly(true);
}

} // namespace zorva
