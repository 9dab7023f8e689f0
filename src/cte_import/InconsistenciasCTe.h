#pragma once
// The inconsistencies of a staged CT-e: what is missing, unknown to the registers or different
// from them. Mandatory entries ("O") keep the review form from saving; warnings ("A") never do.
// The list of one import is kept under its staged header's id, so imports made at the same time
// keep their lists apart.
#include <QString>
#include <QVariantMap>
#include <functional>
#include <vector>

namespace zorva::db {
class Connection;
}

namespace zorva::cte_import {

struct Inconsistencia {
    QString tabela;
    QString campo;
    QString tipo; // "O" mandatory, "A" warning
    QString texto;
    bool operator==(const Inconsistencia&) const = default;
};

// The checks, in their order, over the staged header (columns in upper case, with the joined
// names NOME_CFOP, DESCRICAO_SITUACAO_TRIBUTARIA and the parties' register values EMIT_...,
// REM_..., DEST_..., EXPED_..., RECEB_..., TOMA_...) and the quantities of its cargo rows.
std::vector<Inconsistencia> ChecaInconsistencias(const QVariantMap& linha, const std::vector<QVariant>& quantidades,
                                                 const std::function<bool(const QString&)>& cepExiste);

// The staged header of an import with the joined values the checks read; empty when there is none.
QVariantMap LinhaVerificacao(db::Connection& conexao, qint64 idTempCte);
bool CEP_Existe(db::Connection& conexao, const QString& P_CEP);

void GravaInconsistencia(db::Connection& conexao, qint64 idTempCte, const QString& P_Tabela, const QString& P_campo,
                         const QString& P_Tipo, const QString& P_Inconsistencia);
// Replaces the import's list with the checks of its staged rows as they stand now.
void VerificaInconsistencias(db::Connection& conexao, qint64 idTempCte);

// The import's list as the review form shows it: TABELA, CAMPO, TIPO_INCONSISTENCIA
// ("Obrigatório"/"Advertência"), INCONSISTENCIA and QTDE_OBRIGATORIA; mandatory entries first.
// UTF-8 text.
extern const char* const kSqlInconsistencias;

} // namespace zorva::cte_import
