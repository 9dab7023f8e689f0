#pragma once
// Small database chores every screen shares: one-value look-ups, sequences, the server clock, the
// session's user and company, single settings, the key list ZORVA.CLAUSULA_IN through which screens
// hand lists of ids to each other, switchable fragments of a query's SQL, and a few business checks.
// Each routine runs its own short-lived statement on the connection "Data_Base" and keeps no state.
// Table and column names are written by the calling code, never typed by a user; every value is a
// bound parameter.
#include "platform/db/Dataset.h"

#include <QDateTime>
#include <QImage>
#include <QString>
#include <QStringList>
#include <QVariant>
#include <memory>

namespace zorva {

// Look-ups and settings.

// One column of the row whose key column equals the key value (compared as the database compares
// text with the key column), optionally narrowed by an extra condition; Null when there is no row.
QVariant BuscaValorCampo(const QString& tabela, const QString& campo, const QString& campoChave,
                         const QString& condicao, const QVariant& valorChave);
// The columns of the row whose key column equals the key value (bound with its own type): one
// parameter per column, named and typed like it, holding the column's text (empty for Null).
// Nothing when there is no row.
std::unique_ptr<db::Params> BuscaCamposRegistro(const QString& tabela, const QString& campos,
                                                const QString& campoChave, const QString& condicao,
                                                const QVariant& valorChave);
// One column of the single settings row ZORVA.CONFIG_ZORVA; Null when the table has no row.
QVariant ValorConfiguracao(const QString& coluna);
// The company of the database session.
int EmpresaAtual();
// Upper-cased company name; "<Todas>" for 0 or less; empty when the company does not exist.
QString NomeEmpresa(qint64 empresa);
QString RamoAtividadeEmpresa(qint64 empresa);
// The logo of the session's company; a null image when there is none or it cannot be read.
QImage LogotipoEmpresa();
QString NomeBaseDados();
QString UsuarioBanco();
// The same on a connection other than "Data_Base" (another workstation's session in tests).
QString UsuarioBanco(db::Connection& conexao);
int CodigoUsuarioBanco();
QDateTime DataHoraServidor();
// Next value of a sequence; any failure becomes "Sequence <name> não existe!".
qint64 ProximoValorSequencia(const QString& sequencia);
qint64 ProximoValorSequencia(db::Connection& conexao, const QString& sequencia);
// Greatest value of a column plus one (1 for an empty table); 0 on any failure.
qint64 ProximoCodigoTabela(const QString& campo, const QString& tabela);
// Opens a query on "Data_Base" held by the caller's variable, and returns it.
db::Dataset& AbreConsulta(std::unique_ptr<db::Dataset>& consulta, const QString& sql);

// Key list ZORVA.CLAUSULA_IN.

void LimpaClausulaIn(int chave);
// Writes one value under a key: numbers (short, int, float, double, byte, and a qint64 within
// the range of int) to NUMERO, dates to DATA (the day only), texts to CARACTER. Anything else,
// wider integers and Booleans included, is refused with "Tipo de dado inválido!" before anything
// is written.
void GravaClausulaIn(int chave, const QVariant& valor);

// The SQL text of a query.

// Switches the named optional fragments of the query's SQL on or off. Off, a fragment is the
// comment "/*NAME(R) ... NAME(R)*/" whose parameters are written "::P"; on, it stands between
// "/*NAME(I)*/" and "/*NAME(F)*/" with parameters ":P".
void AtivaTrechoSQL(db::Dataset& consulta, const QStringList& nomes, bool ativa);
// Replaces a text in every line of the query's SQL; a text split over two lines is not found.
void SubstituiTextoSQL(db::Dataset& consulta, const QString& textoAntigo, const QString& textoNovo);

// Rights and checks.

// Ends the caller's action (after a warning) when the session user may not invoice CT-es.
void VerificaPermissaoFaturarCTe();
int EntidadeAtiva(qint64 idEntidade);
bool CNPJValido(const QString& cnpj);
bool RecursoApiConfigurado(const QString& nomeApi, const QString& nomeRecurso);
// True when boleto printing is approved for the account and species; otherwise warns and is false.
bool BoletoHomologado(const QString& conta, qint64 sequencialContaCorrente,
                      qint64 idEspecieCobranca);
// The user's wording of a database message, or the message itself when there is none.
QString MensagemErroPacote(const QString& mensagem);
bool PermissaoFormulario(const QString& acao, const QString& formulario);
// True when the query's current record holds changes not yet posted.
bool RegistroAlterado(const db::Dataset* consulta);

} // namespace zorva
