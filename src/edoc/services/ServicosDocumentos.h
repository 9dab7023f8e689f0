#pragma once
// Services of other subsystems that the manager screen hands its documents to: the boleto
// generator and the boleto-registration client, the trip-monitoring and traceability clients,
// the document-model print run and the companion-documents dialog. Each one
// registers itself when its library loads (ServicoTela); until then the stand-in tells the user
// "Não disponível nesta versão." and does nothing else.
//
// Also the named print routines that the setting imprime_duplicata may name: a registry by name,
// each routine receiving the manager screen. This module registers none.
#include "cte/ServicoTela.h"

#include <QMap>
#include <QString>
#include <QStringList>
#include <functional>
#include <memory>

class QWidget;

namespace zorva {

namespace db {
class Dataset;
}
namespace ui {
class TRichEdit;
}
class TF_eDoc;

// The boleto operation (its ordinal is what the screen passes around): send, resend, view.
enum TOperacaoBoleto { opEnviar, opReenviar, opVisualizar };

// The boleto and duplicate generator and the boleto-registration client.
class ServicoBoleto {
public:
    virtual ~ServicoBoleto() = default;
    // The boletos of the invoices under key 9, for this company; true on success.
    virtual bool GerenciarGeracaoBoleto(double empresa, bool enviaApenasSeNaoExistir, TOperacaoBoleto operacao,
                                        bool enviar, bool somenteLinhaDigitavel) = 0;
    // The standard duplicate print of the outgoing notes under key 8, in the preview.
    virtual void visualizarDuplicataPadrao(double empresa) = 0;
    // Registers each title of the parameter query with the registration service, writing each
    // result to the log; the observation query of the current title's account (reopened per
    // title) gives the boleto's message lines.
    virtual void IncluirBoletosPlugBoleto(db::Dataset& parametros, db::Dataset* observacao, ui::TRichEdit* log) = 0;
    virtual void ConsultarBoletoPlugBoleto(db::Dataset& titulos, const QString& origem, const QString& pasta,
                                           const QString& fonte) = 0;
    // mode "Print" or "Open".
    virtual void ImprimirBoletosPlugBoleto(db::Dataset& titulos, const QString& modo, const QString& pasta) = 0;

    static std::unique_ptr<ServicoBoleto> Indisponivel(QWidget* dono);
};

// The logistics integrations: trip monitoring and meat traceability.
class ServicoLogistica {
public:
    virtual ~ServicoLogistica() = default;
    // status below 1 is a failure, mensagem says why.
    virtual void EnviarViagemMonitoramento(double romaneio, double empresa, int& status, QString& mensagem) = 0;
    virtual void CancelarViagemMonitoramento(const QString& protocolo, double romaneio, double empresa,
                                             QString& mensagem, int& status) = 0;
    virtual QString EnviarRomaneioSafeTrace(double romaneio, double empresa) = 0;

    static std::unique_ptr<ServicoLogistica> Indisponivel(QWidget* dono);
};

// The document models: the companion-documents dialog of the CT-es under key 16, and the run of
// a model without its screen, its text parameters by name. Its "stand-in" is the library's own
// model screens; tests register a fake.
class ServicoModelosDocumento {
public:
    virtual ~ServicoModelosDocumento() = default;
    virtual void abrirImpressaoDocumentos(QWidget* dono) = 0;
    virtual void ImprimeDocumentoSemTela(double idModelo, const QMap<QString, QString>& parametros) = 0;

    static std::unique_ptr<ServicoModelosDocumento> Indisponivel(QWidget* dono);
};

// Customer print routines by name (names compared in upper case).
namespace RotinasImpressao {
using Rotina = std::function<void(TF_eDoc& tela)>;
void registra(const QString& nome, Rotina rotina);
void remove(const QString& nome);
// The routine of that name; empty when there is none.
Rotina busca(const QString& nome);
} // namespace RotinasImpressao

} // namespace zorva
