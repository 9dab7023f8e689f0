#pragma once
// The meat-traceability sender: for each order of a loading list whose client takes part, the
// tree of the boxes shipped and the carcass quarters they came from is built, written as XML,
// stored and handed to the service vendor's library. A failed sending marks the loading list
// pending and queues an e-mail notice.
//
// Deployment setting:
//   ZORVA_SAFETRACE_BIBLIOTECA  the vendor library (a shared library exporting envioXML); by
//                               default "DLLSafeTrace.so" beside the host executable
#include "WSIntegracaoSafeTrace.h"

#include "platform/ui/Colors.h"

#include <QString>
#include <memory>
#include <stdexcept>

namespace zorva {

namespace ui {
class TRichEdit;
}

// A failure of the traceability sending; its message begins "Falha no envio do XML. Erro: ".
class ErroSafeTrace : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

// Sends every qualifying order of the loading list; raises ErroSafeTrace on failure.
void EnviarRomaneioSafeTrace(QString& xml, bool gravar, double codigoEmpresa, double sequencialRomaneio);
void LogSafeTrace(ui::TRichEdit& log, const QString& texto, ui::TColor cor);

// The tree of one order of the loading list; raises "Erro na geração dos dados de Integração Safe
// Trace: " + the reason.
std::unique_ptr<romaneio> GerarDadosSafeTrace(double sequencialPedido, double sequencialRomaneio);
// The XML of a loading list (root pedidos) or of an order (root pedido): the declaration, CR LF,
// the elements without indentation, CR LF.
QString GerarXMLSafeTrace(const soap::TRemotable& objeto);

} // namespace zorva
