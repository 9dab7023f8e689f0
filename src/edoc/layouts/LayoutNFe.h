#pragma once
// Pieces of SQL shared by the NF-e's tag queries: the column list of a tag table whose tags differ
// between the layout versions 4.00 and 3.10, the technical-note test, the number patterns.
#include "edoc/manager/DocumentoTX2.h"
#include "platform/db/Dataset.h"

#include <QList>
#include <QString>

namespace zorva::layout_nfe {

// A tag: its name (the column alias; unquoted, so the database reports it in upper case) and the
// expression of each layout version (the same text when both write it alike).
struct Tag {
    QString nome;
    QString v400;
    QString v310;
};

Tag tag(const char* nome, const QString& expressao);
Tag tag(const char* nome, const QString& v400, const QString& v310);

// The SELECT list of the tags: one column per tag, choosing the version by `versao310` (a
// condition true for a layout 3.10 NF-e) where the two differ.
QString colunas(const QList<Tag>& tags, const QString& versao310);

// The condition "the note's version is in force today" for the NF-e of alias `n` (its company and
// model) in the environment bound as :AMBIENTE.
QString vigente(const char* nota, const char* versao, const QString& empresa = QStringLiteral("n.codigo_empresa"),
                const QString& modelo = QStringLiteral("n.modelo_documento"));

// An amount held as text, as a number ("." separator).
QString numero(const QString& texto);
// TO_CHAR with the layout's patterns.
QString valor(const QString& expressao);    // FM999999999999990.00
QString taxa(const QString& expressao);     // FM99990.0000

// The SQL of the referenced-document queries and of the item queries, by query name; empty for a
// name they do not know.
QString sqlReferenciadas(const QString& nome);
QString sqlItens(const QString& nome);

// The final-consumer indicator and the destination of the NF-e of alias `n` whose recipient's
// client row is `c`.
extern const QString kIndFinal;
extern const QString kIdDest;

// One part per row of the query: "INCLUIRPARTE=" + parte, the row's tags, "SALVARPARTE=" + parte.
void partesPorLinha(QStringList& linhas, db::Dataset& consulta, const QString& parte);

// The layout 3.10 test on the parameters' alias `p`.
inline const QString kVersao310 = QStringLiteral("SUBSTR(TRIM(p.versao_xml), 1, 1) = '3'");

} // namespace zorva::layout_nfe
