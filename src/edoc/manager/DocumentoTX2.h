#pragma once
// The TX2 text the manager server takes: block words that open and close the groups of the
// document's XML ("incluirCTe" ... "salvarCTe") and tag lines name=value. A document's layout
// lives in the SQL of its tag queries, whose column aliases are the tag names; gerarTagsTX2 turns
// the current row of any of them into lines. Also here: the lot header of a CT-e send, the
// request text that wraps the documents, its URL encoding and the storage of a CT-e's text.
#include "platform/db/Dataset.h"

#include <QByteArray>
#include <QString>
#include <QStringList>

namespace zorva {

// One CT-e on its way to the manager (the builder fills CTe; the send owns it).
struct TCTe {
    int id_cte = 0;
    QStringList CTe;
    QString chave_acesso;
    QString descricaoFormaEmissao;
    QString situacao;
    QString descricao_situacao;
};

// CASE WHEN condicao THEN expressao END: a tag's column written only under a condition.
QString quando(const QString& condicao, const QString& expressao);

// Closes the query, binds one parameter and opens it.
void abrir(db::Dataset& consulta, const QString& parametro, const QVariant& valor);

// What a value that trims to nothing writes: the tag with nothing after it (the NF-e's layouts
// write a few tags empty on purpose, a foreign party's CNPJ among them), or no line at all (the
// CT-e's elements hold at least one character: an empty one would make the document invalid).
enum class VazioTX2 { Escrito, Omitido };

// Appends name=value for every non-null column of the query's current row except the last (the
// key column): the value flattened to one line (JuntaLinhas) and trimmed. A query with fewer
// than two columns writes nothing; the query is not moved.
void gerarTagsTX2(QStringList& linhas, const db::Dataset& consulta, VazioTX2 vazio = VazioTX2::Escrito);

// Opens a block, writes the row's tags and closes it: "incluir" + grupo ... "salvar" + grupo.
void gerarBlocoTX2(QStringList& linhas, const QString& grupo, const db::Dataset& consulta,
                   VazioTX2 vazio = VazioTX2::Escrito);

// The TX2 text as it is stored and sent: each line followed by a carriage return and line feed.
QString textoTX2(const QStringList& linhas);

// URL encoding of a TX2 request: letters, digits, "@!$'()*-._" kept, a blank as "+", every other
// character as its UTF-8 bytes "%XX" (upper-case hex).
QByteArray urlEncodeTX2(const QString& texto);

// Draws the lot number (sequence zorva_fis.sq_cte_numero_lote) and, unless the company's layout
// version (versao_cte_modal) is "4.00" once trimmed, appends the lot envelope "incluirenviCTe",
// "idLote=", "versao=" (as stored), "salvarenviCTe". Returns the lot number.
qint64 gerarCabecalhoLoteCTe(QStringList& requisicao, const QString& versaoCteModal);

// The request text of a CT-e send: the header lines, "Formato=tx2", then each document's lines.
QString textoRequisicaoCTe(const QStringList& cabecalho, const QList<QStringList>& documentos);

// Stores the CT-e's lines in ZORVA_FIS.CTE.ARQUIVO_TX2. A failure is swallowed: the stored text is
// what the support sees of the last attempt and must never stop the send.
void gravarTX2CTe(const TCTe& cte);

} // namespace zorva
