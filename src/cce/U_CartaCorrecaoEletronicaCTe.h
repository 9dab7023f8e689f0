#pragma once
// The correction letters of one authorised CT-e (TF_CartaCorrecaoEletronicaCTe, "Carta de
// Correção Eletrônica CTe"): the entry checks, the CT-e's data and its letters, a new letter and
// opening one, and the work the letter editor hands over: storing the letter, the correction of
// the CT-e, the event sent to the authority through the manager server, the e-mail to the payer,
// the PDF preview and the print dialog.
//
// The screen owns the CT-e query, the parameters, the HTTP client and the transmission state; the
// letter editor reads them through F_CartaCorrecaoEletronicaCTe.
#include "TextoCCe.h"
#include "edoc/manager/ManagerEDoc.h"
#include "shell/C_EntryGrid5.h"
#include "platform/ui/Colors.h"

#include <QPointer>
#include <QTemporaryDir>
#include <memory>

namespace zorva {

namespace db {
class TransactionGuard;
}
namespace ui {
class TDBText;
}

class TF_CartaCorrecaoEletronicaDetalheCTe;

class TF_CartaCorrecaoEletronicaCTe : public TF_EntryGrid5 {
    Q_OBJECT
public:
    explicit TF_CartaCorrecaoEletronicaCTe(QWidget* owner = nullptr);
    ~TF_CartaCorrecaoEletronicaCTe() override;

    db::Dataset* Q_CTe;
    db::DataSource* DS_CTe;
    db::Dataset* Q_Parametros;
    db::Dataset* Q_DadosEmail;
    db::Dataset* Q_UsuarioPreferencias;
    db::Dataset* q_parametros_nfe;
    ui::TDBGrid* DBGridCCe;
    ManagerEDoc IdHTTP1;

    int idEvento = 0;
    QString TempDir;
    // The letter's PDFs, removed with the screen.
    std::unique_ptr<QTemporaryDir> pastaTemporaria_;

    // Transmission state of the visit.
    QString chaveAcesso;
    QString delimitador;
    QString situacao;
    QString motivo;
    QString protocolo;

    // The entry: the checks, then the screen modally; qtdeCCe holds the number of letters.
    void gerenciarCCE(int id_cte, qint16& qtdeCCe);
    // True when the fiscal or accounting period of the CT-e is closed.
    bool ConsultaFechamentoFiscalContabil(double p_id_CTe);

    void FormShow(QObject* Sender);
    void B_NovoClick(QObject* Sender);
    void B_AlteraClick(QObject* Sender);
    void B_Pesquisa_PrincipalClick(QObject* Sender);
    void B_FiltroClick(QObject* Sender);
    void B_PrintClick(QObject* Sender);

    // Stores the letter and its new items, corrects the CT-e and, when an item goes to the
    // authority, sends the event. False with the reason in red in the editor's log.
    bool processarAlteracaoCCE();
    // Sends the stored letter; vErro and vMensagem say how it ended.
    void enviarCCE(double idCTeCCe, QString& vMensagem, bool& vErro);
    void consultarCTeManagerEdoc();
    void setarParametrosCookie();
    void validaException(const QString& retorno) const;
    void validaRetorno(const QString& retorno, const QString& tipo);
    void exibirLog(const QString& texto, ui::TColor cor = ui::clBlack);
    QString retornaIdEvento();
    QString retornaData();
    // E-mails the letter to the payer's "FA" addresses.
    void EnviarXMLCCeDestinatario(bool reenviandoEmail);
    // The letter's PDF downloaded into TempDir; empty when the download failed.
    QString baixarPDF(const QString& chave);

private:
    void criaConsultas();
    void criaTela();
    ParametrosManager leParametrosManager();
    bool existeCCe(double idCTeCCe);
    bool existeItemCCe(const QVariant& idItem, double idCTeCCe);
    bool possuiItemEnviaSefaz(double idCTeCCe);
    void reabreListaEm(double idCTeCCe);
    QString buscaProtocoloEventoAceito(int sequencia);
    void gravaAutorizacao(double idCTeCCe, const QString& tx2);
    EventoCCe montaEvento(int sequencia);

    // The event text last posted, so that an event accepted but not recorded is recorded with the
    // text the authority received.
    struct {
        qint64 carta = 0;
        int sequencia = 0;
        QString tx2;
    } ultimoEnvio_;

    // The transaction of the CT-e's correction while a letter is processed: an accepted event
    // commits it at once with the letter's protocol.
    db::TransactionGuard* correcao_ = nullptr;
};

extern QPointer<TF_CartaCorrecaoEletronicaCTe> F_CartaCorrecaoEletronicaCTe;

// Makes the console's "Carta Correção" open this screen.
void registraCartaCorrecaoCTe();

} // namespace zorva
