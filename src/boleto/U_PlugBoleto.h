#pragma once
// Client of the boleto-registration service: registers receivable titles as boletos, asks for
// each registered title's boleto and logs its PDF, and fetches one PDF holding the boletos of
// several titles (a print lot), which it prints or opens.
//
// A title is registered only while it has no integration id; a title that has one is consulted.
// Before registering, the service is asked whether it already holds a boleto of that nosso
// número and account (an earlier answer lost on the way, or an id the database did not keep):
// the title then takes that boleto's id and nothing is registered twice.
//
// Settings (ZORVA.CONFIG_ZORVA): plugboleto_url, plugboleto_url_impressao, plugboleto_cnpj_sh,
// plugboleto_token_sh, plugboleto_cnpj_cedente. The token travels only in its header.
#include "boleto/UDeDadosParaJSON.h"
#include "platform/ui/Colors.h"

#include <QByteArray>
#include <QList>
#include <QString>
#include <QStringList>
#include <QVariant>
#include <stdexcept>

namespace zorva {

namespace db {
class Dataset;
}
namespace ui {
class TRichEdit;
}

// An answer of the service that does not hold what the client reads.
class ErroRetornoPlugBoleto : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

// The registration answer of one boleto.
struct RetornoInclusaoPlugBoleto {
    bool sucesso = false;
    QString idIntegracao; // of the first success
    QString erros;        // the first failure's errors, without braces
};
RetornoInclusaoPlugBoleto LeRetornoInclusao(const QByteArray& corpo);

// One boleto of a consultation answer.
struct BoletoPlugBoleto {
    QString idIntegracao;
    QString situacao;
    QString motivo;
};
QList<BoletoPlugBoleto> LeRetornoConsulta(const QByteArray& corpo);
// The protocol of a print-lot request.
QString LeProtocoloImpressao(const QByteArray& corpo);
bool RetornoImpressaoFalhou(const QByteArray& corpo);

// The registration row of each title: the SQL of the boleto dialog's parameter query
// (parameters TITULO_RECEBER, OPCAO_VALOR, DATA_BASE).
QString SqlParametrosPlugBoleto();
// The computed value of that query typed as a number (money), before it opens.
void DeclaraCamposParametrosPlugBoleto(db::Dataset& parametros);
// The observation text of an account (its own when it uses one) or of its bank (parameters BANCO,
// SEQUENCIAL_CONTA_CORRENTE).
QString SqlObservacaoBancoPlugBoleto();

// Registers one boleto per row of the titles dataset. The observation dataset, reopened for each
// title (or, when none, the account's observation read here), gives the message lines. Titles
// without the registration columns are read whole by their key. Results go to the log control in red
// and green; without one, failures are shown in message boxes.
void IncluirBoletosPlugBoleto(db::Dataset& titulos, db::Dataset* observacao, ui::TRichEdit* log);
// Consults each title with an integration id, requests its print and logs the PDF. Source
// "TITULOS_RECEBER" logs every download, "E-DOC" only for a title without a stored boleto.
void ConsultarBoletoPlugBoleto(db::Dataset& titulos, const QString& origem, const QString& fonte, const QString& justificativa);
// One PDF of the boletos of every title of the dataset: mode "Print" prints it, "Open" opens it,
// any other mode only saves it. Saved as "TRAMONDEPlugBoleto.pdf" in the given folder, else under
// a name of its own in the temporary folder. Returns the file written, '' when nothing was.
QString ImprimirBoletosPlugBoleto(db::Dataset& titulos, const QString& modo, ui::TRichEdit* log, const QString& pasta);

// Request bodies: the registration array of every row, and the print request of the current row.
QByteArray MontaJSONInclusao(db::Dataset& titulos, const TMapaCampos& mapa, db::Dataset* observacao);
QByteArray MontaJSONImpressao(const db::Dataset& titulos, const TMapaCampos& mapa, const QStringList& ids);
// The message lines (up to eight) of the current row's observation text.
QStringList MensagensObservacao(const db::Dataset& titulos, const QString& observacao);

void GravaIntegracaoPlugBoleto(const QString& idIntegracao, qint64 titulo, const QString& tipoRemessa);
QString TipoRemessaConta(const QVariant& conta);
bool TituloSemBoletoGravado(double titulo);
void AdicionaLinhaLog(ui::TRichEdit* log, const QString& texto, ui::TColor cor);
bool SituacaoImprimivel(const QString& situacao);
// A service id as it may appear in a file name: letters, digits, "-" and "_" only.
QString IdParaNomeArquivo(const QString& id);

} // namespace zorva
