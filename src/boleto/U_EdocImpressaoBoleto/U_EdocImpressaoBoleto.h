#pragma once
// The boleto generator of local generation: for the titles of a key list it reuses the boleto
// stored for a title or numbers the title, fills the boleto pack's title object, checks the
// account's homologated settings, renders the PDF, logs it and queues the e-mail, and at the end
// opens or prints every boleto of the run as one document. A form that is never shown: callers
// create it, set its public fields, ask for one run and release it.
//
// A title is generated as one unit of work: its nosso número, homologation key, log row, typeable
// line and notification are stored together or not at all. Titles that cannot get a boleto (no
// bank or account, a bank without layout, a used-up range, a value or due date the bar code
// cannot carry) are refused before they are numbered, with a message naming the title.
//
// Files: every boleto of a run is written to a folder private to the generator, removed with
// it; the merged document the user opens or prints goes to the temporary folder under a name of
// its own.
#include "boleto/CobreBemX.h"
#include "boleto/GBBoleto.h"
#include "edoc/services/ServicosDocumentos.h"
#include "shell/C_Filter.h"

#include "platform/db/Dataset.h"

#include <QDate>
#include <QStringList>
#include <QTemporaryDir>
#include <QVariant>
#include <array>
#include <memory>

namespace zorva {

namespace report {
class Report;
}
namespace db {
class TransactionGuard;
}

// Raised by the manager screen with the text "erro tratado" and caught by class.
class ErroCarregandoDll : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

// What the e-mail notification of a boleto came to.
enum class ResultadoNotificacao {
    Enfileirada,     // queued for the mail service
    NaoSolicitada,   // not asked for, or the company sends no boleto e-mails
    NadaEnfileirado, // asked for, but no template, sender or address: nothing queued
    Falhou,          // the manager screen was told which address is missing
    ErroGravacao     // queuing failed (the composer told the user)
};

class TF_eDocImpressaoBoleto : public TFilter {
    Q_OBJECT
public:
    explicit TF_eDocImpressaoBoleto(QWidget* owner = nullptr);
    ~TF_eDocImpressaoBoleto() override;

    // Public fields the callers set.
    int EnviaBoletoApenasSeNaoExistir() const { return FEnviaBoletoApenasSeNaoExistir; }
    void setEnviaBoletoApenasSeNaoExistir(int valor) { FEnviaBoletoApenasSeNaoExistir = valor; }
    int Imprimir = 1;
    int Faturamento = 0;
    double ID_SERASA_PEFIN_ITEM = 0;
    QString V_PostoAgencia;
    QString V_DadosAgenciaBoleto;
    QString V_ObservacaoBoleto;
    bool VDivergenciaHomologacao = false;

    db::Dataset* Q_Impressao_Boleto_Laser;
    db::Dataset* Q_Impressao_Boleto_Avulsa_Laser;
    db::Dataset* Q_Parametros;
    db::Dataset* Q_ParametrosFinanceiro;
    db::Dataset* Q_DadosCedente;
    db::Dataset* Q_AgenciaBoleto;
    db::Dataset* Q_Observacao_Banco;
    db::Dataset* qryDadosEmail;
    db::Dataset* qryEntidade;
    db::Dataset* qryTituloReceberBoleto;
    // The trade bill of the invoices under key 8 and its report, made on first use.
    db::Dataset* Q_Duplicata = nullptr;
    std::unique_ptr<report::Report> ppRpDuplicata;

    // Origem "A": the titles of the invoices under key 9; else those under key 10. Operacao "N"
    // re-sends a stored boleto by e-mail; others reuse it. True unless a notification failed, a
    // title was refused, or the final print failed.
    bool GerarBoleto(const QString& Origem, const QString& Operacao, int OpcaoValor, const QDate& DataBase,
                     const QString& Justificativa, bool regerar, bool Enviar, bool SomenteLinhaDigitavel);
    bool GerenciarGeracaoBoleto(TOperacaoBoleto Operacao, bool Enviar, bool SomenteLinhaDigitavel);
    // The standard trade bill of the invoices under key 8, in the preview window.
    void visualizarDuplicataPadrao();

    // The title's newest stored boleto written to the generator's folder; '' when it has none or
    // the file cannot be written.
    QString carregarBoleto(double SequencialTitulo);
    bool ExisteBoletoTitulo(double SequencialTitulo);

    // Log, notification and printing.
    bool GravaLogBoleto(const QString& Caminho, const QString& Origem, double Titulo, double Valor,
                        const QString& Justificativa, const QString& LinhaDigitavel,
                        const std::array<QString, 8>& Linhas, const QString& LocalPagamento,
                        const QStringList& Instrucoes);
    bool GerarNotificacaoEnvioBoleto(const QString& Caminho, bool Enviar, double SequencialTitulo);
    bool GerarNotificacaoEnvioBoleto(bool Enviar, double SequencialTitulo);
    ResultadoNotificacao NotificaEnvioBoleto(const QString& Caminho, bool Enviar, double SequencialTitulo);
    QString EmailsFinanceirosEntidade(const QVariant& entidade);
    // The title's newest stored boleto handed to the desktop: a copy in the temporary folder
    // under a name of its own, opened or printed.
    bool ImprimeBoletoGerado(bool Visualizar, double SequencialTitulo);
    bool ImprimeBoletosGerados(const QStringList& Boletos);

    // Opens the title query on the run's titles (and the company's parameter queries on its
    // first row), positioned on the first row. The laser print lists the invoices' titles by
    // invoice, and takes the alternative query only while the manager shows its NF-e page.
    void AbreTitulos(const QString& Origem, int OpcaoValor, const QDate& DataBase, bool laser = false);
    // The title object for the current row of the title query, as the bank prints it; the
    // typeable line, the payment place (70 characters) and the eight message lines follow.
    void PreencheTitulo(int OpcaoValor);
    // The laser button's filling of the same row: value option 0, the beneficiary code of every
    // bank as nine digits, its own lines under methods B and E; nothing handed to the homologation
    // and no typeable line, payment place or message lines read back.
    void PreencheTituloLaser();
    const gb::TgbTitulo& Titulo() const { return gbBoleto; }
    const QString& LinhaDigitavel() const { return linhaDigitavel_; }
    const QString& LocalPagamentoLog() const { return localPagamento_; }
    const std::array<QString, 8>& LinhasMensagem() const { return linhasMensagem_; }
    QString ObservacaoTitulo() const { return observacaoTitulo_; }
    int ObservacaoValorAbatimento = 0;
    int ObservacaoDiasProtesto = 0;
    // The observation with its placeholders replaced for the current title.
    QString SubstituiVariaveisObservacao(const QString& texto, int gerarPadrao, int OpcaoValor);

    QString Metodo_Faturamento;
    QString Calculo_Mora;
    QString Calculo_Multa;
    double Seq_Titulo = 0;
    double Codigo_Banco = 0;
    QVariant Banco_Correspondente;
    QVariant conta_correspondente;
    QString NumeroBoletoTitulo;

    // The folder where this generator writes boleto files.
    QString PastaBoletos() const;

    void FormShow(QObject* Sender);
    void b_SairClick(QObject* Sender);

    // The laser button: the boletos of the invoices under key 9, one by one, previewed
    // (Imprimir 0) or printed, nothing stored but their numbers.
    ui::TSpeedButton* B_ImpressaoLaser;
    void B_ImpressaoLaserClick(QObject* Sender);
    // The current title printed through the CobreBemX component.
    void ImprimeBoletoCobreBemX();
    QString HTMLBoletoCobreBemX(const QVariant& banco);
    std::unique_ptr<TCobreBemX> CobreBemX;

private:
    void criaConsultas();
    // Nothing numbered, rendered or logged for a title refused here; the message names it. The
    // bank's layout is tried on the filling of the laser print or of the generator.
    bool tituloAceito(bool laser = false);
    void reabreAgencia();
    void preencheTitulo(int OpcaoValor, bool laser);
    // Numbering, homologation, rendering, log and notification of the current title, stored
    // together; empty path when the homologation check refused the title.
    QString geraBoletoTitulo(const QString& Origem, const QString& Justificativa, bool enviar, int OpcaoValor,
                             bool& resultado, bool& imprimeNoFim);
    void GeraNossoNumero();
    TContaCobreBemX ConfiguraContaCobreBemX();
    TDocumentoCobreBemX PreencheDocumentoCobreBemX(const TCobreBemX& componente);
    void DesviaCobreBemX(db::TransactionGuard& numeracao);
    void avisoFaixa(const QVariant& banco, const QVariant& conta);
    double valorDesconto() const;
    QDate dataProtesto() const;
    QDate vencimento() const;

    int FEnviaBoletoApenasSeNaoExistir = 0;
    gb::TgbTitulo gbBoleto;
    QString sql_boleto_laser;
    QString sql_boleto_avulso;
    QString linhaDigitavel_;
    QString localPagamento_;
    std::array<QString, 8> linhasMensagem_;
    QString observacaoTitulo_;
    QTemporaryDir pasta_;
    bool logouEnderecos_ = false;
    // Titles whose boleto e-mail was asked for but had no sender or address, told at the end.
    QStringList semEmail_;
    void AvisaTitulosSemEmail();
    int opcaoValor_ = 0;
    QDate dataBase_;
};

extern TF_eDocImpressaoBoleto* F_eDocImpressaoBoleto;

// The generator and its services registered for the manager screen.
void registraBoleto();

} // namespace zorva
