#pragma once
// The trip-monitoring sender: a loading list becomes a trip (deliveries, their invoices and the
// invoices' items) sent with ImportarViagem, withdrawn with CancelarViagem; the traces of what was
// sent and answered and the outcome are recorded on the loading list's row. Failures come back in
// the message, never as exceptions.
#include "WSIntegracaoRavex.h"

#include "platform/ui/Colors.h"

#include <QString>

namespace zorva {

namespace ui {
class TRichEdit;
}

using ravex::Entrega;
using ravex::Item;
using ravex::NotaFiscal;
using ravex::Retorno2;
using ravex::Viagem;

enum TServico : quint8 { ImportarViagem, CancelarViagem };

void EnviarViagemMonitoramento(QString& xmlEnvio, QString& xmlRetorno, qint32& idRetorno, QString& mensagem, bool gravar,
                               double sequencialRomaneio, double codigoEmpresa);
void CancelarViagemMonitoramento(qint32 idViagem, const QString& identificador, const QString& cnpj, QString& mensagem,
                                 bool gravar, qint32& idRetorno, QString& xmlRetorno, double codigoEmpresa);
void LogMonitoramento(ui::TRichEdit& log, const QString& texto, ui::TColor cor);

// Fills the trip of a loading list from the database. An invoice of more than 255 items is
// refused: the service numbers items in 8 bits.
void MontarViagem(Viagem& viagem, double sequencialRomaneio);
// The trace of a request (Login and an always empty Senha, then the object) or of an answer, as
// an envelope under the operation element in namespace ns.
QString GerarXMLViagem(const soap::TRemotable& objeto, const QString& login, const QString& caminho, TServico servico,
                       bool resposta, const QString& ns);

// Puts the trip-monitoring sender behind the manager screen's seam.
void RegistraIntegracaoMonitoramento();

} // namespace zorva
