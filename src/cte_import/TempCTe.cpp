// The staged rows of one import: the header from the file and the readers' results, its cargo
// and document rows from the memory tables.
#include "ImportacaoCTe.h"

#include "platform/db/Field.h"
#include "platform/db/Query.h"
#include "shell/U_FuncoesBD.h"

#include <QStringList>

namespace zorva::cte_import {

namespace {

// Cuts the text to largura characters, where 0 means no limit, and turns an empty result into a
// null value so the column is stored as null. With largura 3, "12345" gives "123" and "" gives
// null.
QVariant textoOuNulo(const QString& texto, int largura = 0)
{
    const QString cortado = largura > 0 ? texto.left(largura) : texto;
    return cortado.isEmpty() ? QVariant() : QVariant(cortado);
}

// A constant that reads fully as an integer is bound as a number, anything else as text. "57"
// becomes 57 and "01" becomes 1, so leading zeros do not survive this rule.
QVariant constante(const char* valor)
{
    const QString texto = QString::fromLatin1(valor);
    bool numero = false;
    const qint64 inteiro = texto.toLongLong(&numero);
    return numero ? QVariant(inteiro) : QVariant(texto);
}

// An entity id, or null when the register has none for the document.
QVariant entidade(BuscasImportacaoCTe& buscas, const QString& documento)
{
    // No document means no register query. An id of 0 or below counts as not found and gives the
    // same null.
    if (documento.isEmpty())
        return {};
    const double id = buscas.BuscaEntidade(documento);
    return id > 0 ? QVariant(id) : QVariant();
}

// Column sources are written relative to infCte, except those under protCTe, which hang from the
// root. "ide/dhEmi" becomes "cteProc/CTe/infCte/ide/dhEmi", the path handed to the number and date
// readers beside the text. The test on the prefix has to stay the same as the one in
// Leitor::texto.
QString caminhoCompleto(const QString& caminho)
{
    return caminho.startsWith(QLatin1String("protCTe/")) ? QStringLiteral("cteProc/") + caminho
                                                          : QStringLiteral("cteProc/CTe/infCte/") + caminho;
}

// Works out the value of one header column from its description: the rule picks the conversion,
// and the origin is a path, a constant or the name of a value gathered earlier. It keeps
// references to the import and the lookups, so both must outlive it.
class Leitor {
public:
    Leitor(const ImportacaoCTe& importacao, double empresa, BuscasImportacaoCTe& buscas)
        : importacao_(importacao), empresa_(empresa), buscas_(buscas), infCte_(importacao.infCte())
    {
    }

    QString texto(const QString& caminho) const
    {
        return caminho.startsWith(QLatin1String("protCTe/")) ? TextoCaminho(importacao_.raiz(), caminho)
                                                              : TextoCaminho(infCte_, caminho);
    }

    // Reads c.origem according to c.regra. Cities and entities cost a lookup through buscas_; the
    // other path rules only convert the text found in the file.
    QVariant valor(const ColunaTempCTe& c) const
    {
        const QString origem = QString::fromLatin1(c.origem);
        switch (c.regra) {
        case RegraColuna::Texto:
            return textoOuNulo(texto(origem), c.largura);
        case RegraColuna::Numero:
            return Decimal(texto(origem), caminhoCompleto(origem));
        // These two rules hand 0 to NumeroPadrao, while Numero and Decimal go through Decimal with
        // the full path.
        case RegraColuna::Numero0:
        case RegraColuna::Decimal0:
            return NumeroPadrao(texto(origem), 0);
        case RegraColuna::Decimal:
            return Decimal(texto(origem), caminhoCompleto(origem));
        // The column takes a date and time, so a plain date is stored at midnight.
        case RegraColuna::Data:
            return QDateTime(Data(texto(origem), caminhoCompleto(origem)), QTime(0, 0));
        case RegraColuna::DataHora:
            return DataHora(texto(origem), caminhoCompleto(origem));
        case RegraColuna::Cep:
            return textoOuNulo(FormataCep(texto(origem)));
        case RegraColuna::Cidade:
            return buscas_.BuscaCidade(NumeroPadrao(texto(origem), 0));
        case RegraColuna::Entidade: {
            // The alternative path is read only when the first one holds no text. A document that
            // is present but unknown to the register gives null without trying the alternative.
            const QString documento = texto(origem);
            return entidade(buscas_, documento.isEmpty() && c.alternativo ? texto(QString::fromLatin1(c.alternativo))
                                                                          : documento);
        }
        // Here the origin is the value itself, not a path into the file.
        case RegraColuna::Constante:
            return constante(c.origem);
        case RegraColuna::Nulo:
            return {};
        case RegraColuna::Estado:
            return doEstado(origem, c.largura);
        }
        return {};
    }

private:
    // Resolves the values that have no single path: ids, results of the readers, lookups that need
    // the issuer's data, and choices between two places in the file. The key must match exactly,
    // and one not listed here throws std::logic_error, so a new Estado column needs its branch
    // added.
    QVariant doEstado(const QString& qual, int largura) const
    {
        if (qual == QLatin1String("id"))
            return importacao_.vIdTempCTe;
        if (qual == QLatin1String("empresa"))
            return empresa_;
        if (qual == QLatin1String("chCTe"))
            return textoOuNulo(importacao_.vInfCTeNorm.chCTe, largura);
        if (qual == QLatin1String("RNTRC"))
            return textoOuNulo(importacao_.vInfCTeNorm.RNTRC, largura);
        if (qual == QLatin1String("modelo"))
            return importacao_.vModeloDocumento;
        if (qual == QLatin1String("icms_cst")) {
            // The code is padded to three digits, so "00" becomes "000" and "90" becomes "090". A
            // missing code stays null instead of turning into "000".
            const QString cst = importacao_.vICMS_CST;
            return cst.isEmpty() ? QVariant() : QVariant(cst.rightJustified(3, u'0', true));
        }
        if (qual == QLatin1String("icms_base"))
            return NumeroPadrao(importacao_.vICMS_BaseCalculo, 0);
        if (qual == QLatin1String("icms_aliquota"))
            return NumeroPadrao(importacao_.vICMS_Aliquota, 0);
        if (qual == QLatin1String("icms_valor"))
            return NumeroPadrao(importacao_.vICMS_Valor, 0);
        // left() is applied directly here, so a width of 0 would give an empty text and a null
        // user; the column needs a real width. Trimming comes after the cut and also removes a
        // blank left at its end.
        if (qual == QLatin1String("usuario"))
            return textoOuNulo(buscas_.UsuarioBanco().left(largura).trimmed());
        if (qual == QLatin1String("uf_ibge"))
            return buscas_.Busca_UF_IBGE(texto(QStringLiteral("emit/enderEmit/UF")));
        if (qual == QLatin1String("pais_nome"))
            return textoOuNulo(buscas_.BuscaPaisEmitente(texto(QStringLiteral("emit/CNPJ")), QStringLiteral("D")),
                               largura);
        if (qual == QLatin1String("pais_codigo"))
            return NumeroPadrao(buscas_.BuscaPaisEmitente(texto(QStringLiteral("emit/CNPJ")), QStringLiteral("C")), 0);
        if (qual == QLatin1String("tomador_papel")) {
            // The payer's role given in toma4 wins; the value kept by the readers is used only
            // when toma4 has none.
            const QString toma4 = texto(QStringLiteral("ide/toma4/toma"));
            return NumeroPadrao(toma4.isEmpty() ? importacao_.vInfCTeNorm.toma : toma4, 0);
        }
        if (qual == QLatin1String("tomador_entidade")) {
            // Without a name in toma4 there is no separate payer to look up, so the entity stays
            // null. With one, the CNPJ is preferred and the CPF is read only when the CNPJ is
            // empty.
            if (texto(QStringLiteral("ide/toma4/xNome")).isEmpty())
                return {};
            const QString cnpj = texto(QStringLiteral("ide/toma4/CNPJ"));
            return entidade(buscas_, cnpj.isEmpty() ? texto(QStringLiteral("ide/toma4/CPF")) : cnpj);
        }
        throw std::logic_error("unknown import value: " + qual.toStdString());
    }

    const ImportacaoCTe& importacao_;
    double empresa_;
    BuscasImportacaoCTe& buscas_;
    NoCTe infCte_;
};

// A null field comes back as an empty QVariant, so it is bound as null and not as a zero or an
// empty text.
QVariant valorCampo(const db::Dataset& tabela, const char* nome)
{
    const db::Field& campo = tabela.FieldByName(QLatin1String(nome));
    return campo.IsNull() ? QVariant() : campo.Value();
}

// Cuts first and trims afterwards, so a field holding only blanks ends up null.
QVariant textoCampo(const db::Dataset& tabela, const char* nome, int largura)
{
    return textoOuNulo(tabela.FieldByName(QLatin1String(nome)).AsString().left(largura).trimmed());
}

// Builds the column list and the parameter list from the same pairs, each parameter named after
// its column. Column names must therefore be unique within a row. Table and column names go into
// the SQL text as they are and must come from the code, never from the imported file; the values
// are bound.
void insere(db::Connection& conexao, const QString& tabela, const ValoresLinha& valores)
{
    QStringList colunas;
    QStringList parametros;
    for (const auto& [coluna, valor] : valores) {
        colunas << coluna;
        parametros << u':' + coluna;
    }
    db::Query q(conexao, QStringLiteral("INSERT INTO %1 (%2) VALUES (%3)")
                             .arg(tabela, colunas.join(QStringLiteral(", ")), parametros.join(QStringLiteral(", "))));
    for (const auto& [coluna, valor] : valores)
        q.bind(coluna, valor);
    q.exec();
}

} // namespace

// Gives one pair per entry of ColunasTempCTe, in that order. vIdTempCTe must already be set,
// because the "id" column is read from the import.
ValoresLinha ValoresTempCTe(const ImportacaoCTe& importacao, double empresa, BuscasImportacaoCTe& buscas)
{
    const Leitor leitor(importacao, empresa, buscas);
    ValoresLinha valores;
    valores.reserve(ColunasTempCTe().size());
    for (const ColunaTempCTe& c : ColunasTempCTe())
        valores.emplace_back(QString::fromLatin1(c.coluna), leitor.valor(c));
    return valores;
}

// Walks the memory table from its first row, which moves its cursor and leaves it at the end. The
// row key stays empty until GravaTempCTeCarga draws it.
std::vector<ValoresLinha> ValoresTempCTeCarga(ImportacaoCTe& importacao)
{
    std::vector<ValoresLinha> linhas;
    db::MemDataset& carga = importacao.RxM_InfoCarga;
    for (carga.First(); !carga.Eof(); carga.Next()) {
        const QVariant quantidade = valorCampo(carga, "QUANTIDADE");
        // The key has to remain the first pair, since GravaTempCTeCarga fills it through front().
        // A null quantity is stored as 0.
        linhas.push_back({{QStringLiteral("id_temp_cte_carga"), QVariant()},
                          {QStringLiteral("id_temp_cte"), importacao.vIdTempCTe},
                          {QStringLiteral("codigo_unidade_medida"), textoCampo(carga, "CODIGO_UNIDADE_MEDIDA", 2)},
                          {QStringLiteral("quantidade"), quantidade.isNull() ? QVariant(0.0) : quantidade},
                          {QStringLiteral("tipo_medida"), textoCampo(carga, "TIPO_MEDIDA", 20)}});
    }
    return linhas;
}

// Unlike the cargo rows, these already carry their own key in the memory table, so the saving step
// draws no sequence value.
std::vector<ValoresLinha> ValoresTempCTeDocumento(ImportacaoCTe& importacao)
{
    std::vector<ValoresLinha> linhas;
    db::MemDataset& docs = importacao.RxM_Documentos;
    for (docs.First(); !docs.Eof(); docs.Next()) {
        // Null dates are passed on as null; the others are brought to a date and time before
        // binding.
        auto data = [&](const char* nome) {
            const QVariant v = valorCampo(docs, nome);
            return v.isNull() ? v : QVariant(v.toDateTime());
        };
        linhas.push_back({{QStringLiteral("id_temp_cte_documento"), valorCampo(docs, "ID_TEMP_CTE_DOCUMENTO")},
                          {QStringLiteral("id_temp_cte"), importacao.vIdTempCTe},
                          {QStringLiteral("nfe_chave_acesso"), textoCampo(docs, "NFE_CHAVE_ACESSO", 44)},
                          {QStringLiteral("nfe_pin"), textoCampo(docs, "NFE_PIN", 9)},
                          {QStringLiteral("serie"), textoCampo(docs, "SERIE", 3)},
                          {QStringLiteral("numero"), valorCampo(docs, "NUMERO")},
                          {QStringLiteral("data_emissao"), data("DATA_EMISSAO")},
                          {QStringLiteral("base_calculo_icms"), valorCampo(docs, "BASE_CALCULO_ICMS")},
                          {QStringLiteral("valor_icms"), valorCampo(docs, "VALOR_ICMS")},
                          {QStringLiteral("base_calculo_icms_st"), valorCampo(docs, "BASE_CALCULO_ICMS_ST")},
                          {QStringLiteral("valor_icms_st"), valorCampo(docs, "VALOR_ICMS_ST")},
                          {QStringLiteral("valor_total"), valorCampo(docs, "VALOR_TOTAL")},
                          {QStringLiteral("valor_total_produtos"), valorCampo(docs, "VALOR_TOTAL_PRODUTOS")},
                          {QStringLiteral("modelo_documento"), valorCampo(docs, "MODELO_DOCUMENTO")},
                          {QStringLiteral("codigo_natureza_operacao"), valorCampo(docs, "CODIGO_NATUREZA_OPERACAO")},
                          {QStringLiteral("data_previsao_entrega"), data("DATA_PREVISAO_ENTREGA")}});
    }
    return linhas;
}

// The header id is drawn first because the header, cargo and document rows all read it from the
// import. No transaction is opened here, so grouping the inserts is up to the caller.
void GravaTempCTe(ImportacaoCTe& importacao, db::Connection& conexao, double empresa)
{
    importacao.vIdTempCTe = ProximoValorSequencia(conexao, QStringLiteral("ZORVA_FIS.SQ_TEMP_CTE"));
    BuscasBanco buscas(conexao);
    insere(conexao, QStringLiteral("ZORVA_FIS.TEMP_CTE"), ValoresTempCTe(importacao, empresa, buscas));
    GravaTempCTeCarga(importacao, conexao);
    GravaTempCTeDocumento(importacao, conexao);
}

void GravaTempCTeCarga(ImportacaoCTe& importacao, db::Connection& conexao)
{
    // The loop changes each row in place, so it takes a plain reference into the returned list,
    // which lives until the loop ends.
    for (ValoresLinha& linha : ValoresTempCTeCarga(importacao)) {
        importacao.vIdTempCTeCarga = ProximoValorSequencia(conexao, QStringLiteral("ZORVA_FIS.SQ_TEMP_CTE_CARGA"));
        // Sets id_temp_cte_carga, the first pair of the row. After the loop the import keeps the
        // id of the last cargo row.
        linha.front().second = importacao.vIdTempCTeCarga;
        insere(conexao, QStringLiteral("ZORVA_FIS.TEMP_CTE_CARGA"), linha);
    }
}

void GravaTempCTeDocumento(ImportacaoCTe& importacao, db::Connection& conexao)
{
    for (const ValoresLinha& linha : ValoresTempCTeDocumento(importacao))
        insere(conexao, QStringLiteral("ZORVA_FIS.TEMP_CTE_DOCUMENTO"), linha);
}

// Deletes the dependent rows before the header, so none is left pointing at a header already gone.
// It does not commit, and an id with no rows deletes nothing, so running it again after a save has
// cleared them does no harm.
void LimpaTempCTe(db::Connection& conexao, qint64 idTempCte)
{
    const std::vector<std::pair<QString, QVariant>> id = {{QStringLiteral("id"), idTempCte}};
    db::Query::run(conexao, QStringLiteral("DELETE FROM ZORVA_FIN.INCONSISTENCIA_IMPORTACAO_CTE WHERE id_temp_cte = :id"),
                   id);
    db::Query::run(conexao, QStringLiteral("DELETE FROM ZORVA_FIS.TEMP_CTE_DOCUMENTO WHERE id_temp_cte = :id"), id);
    db::Query::run(conexao, QStringLiteral("DELETE FROM ZORVA_FIS.TEMP_CTE_CARGA WHERE id_temp_cte = :id"), id);
    db::Query::run(conexao, QStringLiteral("DELETE FROM ZORVA_FIS.TEMP_CTE WHERE id_temp_cte = :id"), id);
}

} // namespace zorva::cte_import
