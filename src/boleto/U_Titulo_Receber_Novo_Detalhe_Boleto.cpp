/*
 * Lets the user preview, print or e-mail the boleto of one title, and offers the same work to
 * other screens through ServicoBoletoTitulo. A click first checks the typed input, then the
 * remittance type of the title's account chooses between the registration service and the local
 * generator. The service path opens the parameter query, numbers the title if needed, registers it
 * and then consults it. The title must be set before the dialog is shown, because the queries take
 * it as a parameter. NovoBoletoGerado carries the outcome from one click to the next and back to
 * the caller.
 */
#include "U_Titulo_Receber_Novo_Detalhe_Boleto.h"

#include "PastaTela.h"
#include "U_EdocImpressaoBoleto/U_EdocImpressaoBoleto.h"
#include "U_PlugBoleto.h"

#include "cte/U_CteApoio.h"
#include "receivables/ServicoBoletoTitulo.h"
#include "receivables/U_Titulo_Receber_Novo_Detalhe/U_Titulo_Receber_Novo_Detalhe.h"
#include "shell/U_FuncoesBD.h"
#include "shell/U_Preview.h"

#include "platform/db/Dataset.h"
#include "platform/db/Field.h"
#include "platform/db/Query.h"
#include "platform/db/TransactionGuard.h"
#include "platform/ui/Abort.h"
#include "platform/ui/Guard.h"
#include "platform/ui/Interaction.h"

#include <QFormLayout>
#include <QVBoxLayout>

namespace zorva {

TF_Titulo_Receber_Novo_Detalhe_Boleto* F_Titulo_Receber_Novo_Detalhe_Boleto = nullptr;

namespace {

// The join goes through the title, so the e-mail setting is that of the company the title belongs
// to, not of the company the user works in.
const char* const kSqlParametrosFinanceiro =
    "SELECT p.ENVIAR_EMAIL_BOLETO FROM zorva_fin.parametros p\n"
    "  JOIN zorva_fin.titulo_receber t ON t.codigo_empresa = p.codigo_empresa\n"
    " WHERE t.sequencial_titulo_receber = :sequencial_titulo_receber";

const char* const kSqlSolicitaPlugBoleto =
    "SELECT SEQUENCIAL_TITULO_RECEBER, VALOR, ID_INTEGRACAO_PLUGBOLETO FROM ZORVA_FIN.TITULO_RECEBER\n"
    " WHERE SEQUENCIAL_TITULO_RECEBER = :TITULO_RECEBER";

// The match is exact, so an empty or different type sends the title to the local generator.
bool remessaServico(const QString& tipo)
{
    return tipo == QLatin1String("PM") || tipo == QLatin1String("PA");
}

} // namespace

TF_Titulo_Receber_Novo_Detalhe_Boleto::TF_Titulo_Receber_Novo_Detalhe_Boleto(QWidget* owner)
    : TF_Print_Form5(owner, QStringLiteral("F_Titulo_Receber_Novo_Detalhe_Boleto"))
{
    setCaption(QStringLiteral("Impressão Boleto"));
    ToolButton1 = ToolBar1->addDivider(QStringLiteral("ToolButton1"), B_Sair);
    auto* painel = new QWidget(this);
    auto* campos = new QFormLayout(painel);
    edtDataBase = new ui::TcxDateEdit(painel, QStringLiteral("edtDataBase"));
    campos->addRow(new ui::TLabel(painel, QStringLiteral("lblDataBase"), QStringLiteral("Data Base")), edtDataBase);
    mmJustificativa = new ui::TMemo(painel, QStringLiteral("mmJustificativa"));
    campos->addRow(new ui::TLabel(painel, QStringLiteral("lblJustificativa"), QStringLiteral("Justificativa")), mmJustificativa);
    rdgValorDocumento = new ui::TRadioGroup(painel, QStringLiteral("rdgValorDocumento"), QStringLiteral("Valor Documento"));
    rdgValorDocumento->setItems({QStringLiteral("Valor Original"), QStringLiteral("Valor Em Aberto"), QStringLiteral("Valor Atualizado")});
    campos->addRow(rdgValorDocumento);
    FormColumn(*this).addWidget(painel, 1);

    qryParametrosFinanceiro = CriaConsultaTela(this, QStringLiteral("qryParametrosFinanceiro"), QString::fromUtf8(kSqlParametrosFinanceiro));
    Q_SolicitaPlugBoleto = CriaConsultaTela(this, QStringLiteral("Q_SolicitaPlugBoleto"), QString::fromUtf8(kSqlSolicitaPlugBoleto));
    Q_Obs_Banco = CriaConsultaTela(this, QStringLiteral("Q_Obs_Banco"), SqlObservacaoBancoPlugBoleto());
    Q_ParametrosPlugBoleto = CriaConsultaTela(this, QStringLiteral("Q_ParametrosPlugBoleto"), SqlParametrosPlugBoleto());
    DeclaraCamposParametrosPlugBoleto(*Q_ParametrosPlugBoleto);
    // The parameters are read from the controls at every open, so reopening the query is enough to
    // pick up a changed date, value option or title. An invalid QTime beside a valid date gives
    // midnight.
    Q_ParametrosPlugBoleto->BeforeOpen = [this](db::Dataset& q) {
        q.ParamByName(QStringLiteral("DATA_BASE")).SetValue(QDateTime(edtDataBase->Date(), QTime()));
        q.ParamByName(QStringLiteral("OPCAO_VALOR")).SetValue(rdgValorDocumento->ItemIndex());
        q.ParamByName(QStringLiteral("TITULO_RECEBER")).SetValue(SequencialTitulo);
    };
    Q_SolicitaPlugBoleto->BeforeOpen = [this](db::Dataset& q) {
        q.ParamByName(QStringLiteral("TITULO_RECEBER")).SetValue(SequencialTitulo);
    };
    // Reads the bank and account from the current row of Q_ParametrosPlugBoleto, which therefore
    // has to be open before this query.
    Q_Obs_Banco->BeforeOpen = [this](db::Dataset& q) {
        q.ParamByName(QStringLiteral("BANCO")).SetValue(Q_ParametrosPlugBoleto->FieldByName(QStringLiteral("CODIGO_BANCO")).Value());
        q.ParamByName(QStringLiteral("SEQUENCIAL_CONTA_CORRENTE"))
            .SetValue(Q_ParametrosPlugBoleto->FieldByName(QStringLiteral("SEQ_CONTA_CORRENTE_DEFAULT")).Value());
    };

    OnShow = ui::handler(this, &TF_Titulo_Receber_Novo_Detalhe_Boleto::FormShow);
    B_Visualiza->OnClick = ui::handler(this, &TF_Titulo_Receber_Novo_Detalhe_Boleto::B_VisualizaClick);
    B_Imprime->OnClick = ui::handler(this, &TF_Titulo_Receber_Novo_Detalhe_Boleto::B_ImprimeClick);
    B_Envia->OnClick = ui::handler(this, &TF_Titulo_Receber_Novo_Detalhe_Boleto::B_EnviaClick);
    rdgValorDocumento->OnClick = ui::handler(this, &TF_Titulo_Receber_Novo_Detalhe_Boleto::rdgValorDocumentoClick);
    FormCreate(this);

    NovoBoletoGerado = false;
    // The global pointer is set to this dialog's generator as well; the destructor undoes that.
    gerador_ = new TF_eDocImpressaoBoleto(this);
    F_eDocImpressaoBoleto = gerador_;
    // Keeps the SQL text as it was built, for RestauraSQLParametros to put back.
    FSQLPlugBoleto = Q_ParametrosPlugBoleto->SQL.Text();
    resize(420, 320);
}

TF_Titulo_Receber_Novo_Detalhe_Boleto::~TF_Titulo_Receber_Novo_Detalhe_Boleto()
{
    // The global is cleared only while it still points at this dialog's generator. If another
    // generator has taken its place since, that pointer is left alone.
    if (F_eDocImpressaoBoleto == gerador_)
        F_eDocImpressaoBoleto = nullptr;
    gerador_->Free();
}

// Keeps the title for the query parameters and also writes it under key 10. The key is cleared
// first so that titles from an earlier use do not remain beside this one.
void TF_Titulo_Receber_Novo_Detalhe_Boleto::setSequencialTitulo(double vSequencialTitulo)
{
    SequencialTitulo = vSequencialTitulo;
    LimpaClausulaIn(10);
    GravaClausulaIn(10, vSequencialTitulo);
}

// True locks the fields, in spite of the parameter name: the date becomes empty and read-only, and
// the value option is fixed at index 0. FormShow runs afterwards and fills in today's date, so
// verificaDataBase still passes in a locked dialog.
void TF_Titulo_Receber_Novo_Detalhe_Boleto::habilitaOpcaoValorDocumento(bool habilitar)
{
    valorTravado_ = habilitar;
    if (habilitar) {
        edtDataBase->setDate(QDate());
        edtDataBase->setReadOnly(true);
        edtDataBase->setColor(ui::clBtnFace);
        edtDataBase->setTabStop(false);
    } else {
        edtDataBase->setDate(hoje());
        edtDataBase->setReadOnly(false);
        edtDataBase->setColor(ui::clWindow);
        edtDataBase->setTabStop(true);
    }
    rdgValorDocumento->setItemIndex(0);
    rdgValorDocumento->setEnabled(!habilitar);
}

// Uses the server's date, so the date checks do not depend on the workstation clock.
QDate TF_Titulo_Receber_Novo_Detalhe_Boleto::hoje() const
{
    return DataHoraServidor().date();
}

// Resets the inputs at each showing and looks up the e-mail setting for the current title.
// SequencialTitulo must already hold the title by then.
void TF_Titulo_Receber_Novo_Detalhe_Boleto::FormShow(QObject* Sender)
{
    TF_Print_Form5::FormShow(Sender);
    edtDataBase->setDate(hoje());
    mmJustificativa->clear();
    rdgValorDocumento->setItemIndex(0);
    qryParametrosFinanceiro->Close();
    qryParametrosFinanceiro->ParamByName(QStringLiteral("sequencial_titulo_receber")).SetValue(SequencialTitulo);
    qryParametrosFinanceiro->Open();
    // The e-mail button is shown and enabled for the value 1; any other number hides it.
    const bool email = qryParametrosFinanceiro->FieldByName(QStringLiteral("ENVIAR_EMAIL_BOLETO")).AsInteger() == 1;
    B_Envia->setEnabled(email);
    B_Envia->setVisible(email);
}

// A title with no original due date yields an invalid QDate, which the callers test with isValid
// before comparing. The title number is held as a double and bound as a 64-bit integer.
QDate TF_Titulo_Receber_Novo_Detalhe_Boleto::vencimentoOriginal() const
{
    return db::Query::scalar(BaseDados(),
                             QStringLiteral("SELECT DATA_VENCIMENTO_ORIGINAL FROM ZORVA_FIN.TITULO_RECEBER WHERE SEQUENCIAL_TITULO_RECEBER = :t"),
                             {{QStringLiteral("t"), qint64(SequencialTitulo)}})
        .toDateTime()
        .date();
}

// The exception leaves the whole click handler, so nothing is registered or generated after the
// warning.
void TF_Titulo_Receber_Novo_Detalhe_Boleto::verificaDataBase()
{
    if (!edtDataBase->Date().isValid()) {
        ui::MessageDlg(QStringLiteral("ATENÇÃO: É necessário informar a Data Base. Por favor verifique."), ui::mtWarning, ui::mbOK);
        throw ui::Abort();
    }
}

// The length is taken from the text as typed: 9 characters are refused and 10 are accepted. The
// caller passes the message to show.
void TF_Titulo_Receber_Novo_Detalhe_Boleto::verificaJustificativa(const QString& aviso)
{
    if (mmJustificativa->Text().size() < 10) {
        ui::MessageDlg(aviso, ui::mtWarning, ui::mbOK);
        throw ui::Abort();
    }
}

// The earliest base date allowed is the later of today and the original due date. If today is the
// 10th and the title is due on the 20th, the 19th is refused and the 20th accepted; if it was due
// on the 1st, the 9th is refused and the 10th accepted. A missing due date falls under the second
// rule.
void TF_Titulo_Receber_Novo_Detalhe_Boleto::ValidaDataBase()
{
    const QDate atual = hoje();
    const QDate vencimento = vencimentoOriginal();
    const QDate base = edtDataBase->Date();
    if (vencimento.isValid() && vencimento >= atual) {
        if (base < vencimento) {
            ui::MessageDlg(QStringLiteral("A Data Base não pode ser menor que a data de vencimento!"), ui::mtInformation, ui::mbOK);
            throw ui::Abort();
        }
    } else if (base < atual) {
        ui::MessageDlg(QStringLiteral("A Data Base não pode ser menor que a data corrente!"), ui::mtInformation, ui::mbOK);
        throw ui::Abort();
    }
}

// The type is a property of the account, not of the title. The join is an inner one, so a title
// without an account matches no row.
QString TF_Titulo_Receber_Novo_Detalhe_Boleto::TipoRemessaTitulo(double titulo)
{
    return db::Query::scalar(BaseDados(),
                             QStringLiteral("SELECT CR.TIPO_REMESSA, CR.NOME, CR.NUMERO_CONTA "
                                            "  FROM ZORVA_FIN.CONTA_CORRENTE CR, ZORVA_FIN.TITULO_RECEBER T "
                                            " WHERE CR.SEQUENCIAL_CONTA_CORRENTE = T.SEQUENCIAL_CONTA_CORRENTE "
                                            "   AND T.SEQUENCIAL_TITULO_RECEBER = :TITULO"),
                             {{QStringLiteral("TITULO"), qint64(titulo)}})
        .toString();
}

void TF_Titulo_Receber_Novo_Detalhe_Boleto::ReabreConsultasPlugBoleto()
{
    // The order matters: opening Q_Obs_Banco reads the bank and account from
    // Q_ParametrosPlugBoleto, which must be open and on its row by then.
    for (db::Dataset* q : {Q_ParametrosPlugBoleto, Q_Obs_Banco, Q_SolicitaPlugBoleto}) {
        q->Close();
        q->Open();
    }
}

// Reopening runs the BeforeOpen handler again, so the rows reflect the current controls. It also
// puts the cursor back on the first row.
void TF_Titulo_Receber_Novo_Detalhe_Boleto::RestauraSQLParametros()
{
    Q_ParametrosPlugBoleto->Close();
    Q_ParametrosPlugBoleto->SQL.SetText(FSQLPlugBoleto);
    Q_ParametrosPlugBoleto->Open();
}

// Each title is numbered in a transaction of its own. If the procedure throws, commit is not
// reached for that title, while titles numbered earlier in the loop keep their numbers.
void TF_Titulo_Receber_Novo_Detalhe_Boleto::GeraNossoNumeroTitulo(qint64 titulo)
{
    db::TransactionGuard transacao(BaseDados());
    db::Query::run(BaseDados(),
                   QStringLiteral("begin\n  zorva_fin.pkg_titulo_receber.geranossonumero(:p_sequencial_titulo_receber);\nend;"),
                   {{QStringLiteral("p_sequencial_titulo_receber"), titulo}});
    transacao.commit();
}

// A title that cannot be numbered is not sent with "." as its number: the action stops here.
void TF_Titulo_Receber_Novo_Detalhe_Boleto::GeraNossoNumeroTitulos()
{
    const QString nossoNumero = Q_ParametrosPlugBoleto->FieldByName(QStringLiteral("NUMERO_TITULO_BANCO")).AsString().trimmed();
    // The current row decides for the whole set: an empty number or "." counts as not numbered,
    // and then the loop goes through every row. An empty query is left alone.
    if (!Q_ParametrosPlugBoleto->IsEmpty() && (nossoNumero.isEmpty() || nossoNumero == QLatin1String("."))) {
        for (Q_ParametrosPlugBoleto->First(); !Q_ParametrosPlugBoleto->Eof(); Q_ParametrosPlugBoleto->Next()) {
            try {
                GeraNossoNumeroTitulo(Q_ParametrosPlugBoleto->FieldByName(QStringLiteral("SEQUENCIAL_TITULO_RECEBER")).AsInteger());
            } catch (const std::exception&) {
                ui::MessageDlg(QStringLiteral("Não foi possível gerar o nosso número do título ")
                                   + Q_ParametrosPlugBoleto->FieldByName(QStringLiteral("NUMERO_TITULO")).AsString() + QStringLiteral(": ")
                                   + ui::exceptionMessage(std::current_exception()),
                               ui::mtError, ui::mbOK);
                // Abort ends the click after the message, before IncluirBoletosPlugBoleto is
                // reached.
                throw ui::Abort();
            }
        }
        // The numbers were written by a database procedure, so the open rows still hold the old
        // ones. Reopening reads the new numbers and returns from the end of the set to the first
        // row.
        RestauraSQLParametros();
    }
}

// The steps depend on each other: the parameter rows must be open before the numbers are checked,
// and the numbers must exist before the title is included at the service.
void TF_Titulo_Receber_Novo_Detalhe_Boleto::registraNoServico()
{
    ReabreConsultasPlugBoleto();
    RestauraSQLParametros();
    GeraNossoNumeroTitulos();
    IncluirBoletosPlugBoleto(*Q_ParametrosPlugBoleto, Q_Obs_Banco, nullptr);
    // This query was opened before the registration. Opening it again reads
    // ID_INTEGRACAO_PLUGBOLETO as it stands afterwards, which the consultation then works from.
    Q_SolicitaPlugBoleto->Close();
    Q_SolicitaPlugBoleto->Open();
    ConsultarBoletoPlugBoleto(*Q_SolicitaPlugBoleto, QStringLiteral("FINANCEIRO"), QStringLiteral("TITULOS_RECEBER"), mmJustificativa->Text());
}

bool TF_Titulo_Receber_Novo_Detalhe_Boleto::servicoRegistro(double titulo)
{
    return remessaServico(TipoRemessaTitulo(titulo));
}

// Shared by the preview and print buttons. The flag is passed on in the form each branch expects:
// Imprimir 0 or 1, "Open" or "Print" for the service, "V" or "I" for the generator.
void TF_Titulo_Receber_Novo_Detalhe_Boleto::executa(bool visualiza)
{
    gerador_->Imprimir = visualiza ? 0 : 1;
    verificaDataBase();
    verificaJustificativa(QStringLiteral("ATENÇÃO: A justificativa deverá conter ao menos dez (10) caracteres. Por favor verifique."));
    // Index 2 is "Valor Atualizado", the option for which the base date has a lower limit.
    if (rdgValorDocumento->ItemIndex() == 2)
        ValidaDataBase();
    // Tested before NovoBoletoGerado, so a title of a service account goes through
    // registraNoServico on every click, even after an e-mail has set the flag.
    if (servicoRegistro(SequencialTitulo)) {
        registraNoServico();
        ImprimirBoletosPlugBoleto(*Q_SolicitaPlugBoleto, visualiza ? QStringLiteral("Open") : QStringLiteral("Print"), nullptr,
                                  PastaPrivadaTela(this));
        // The service's boleto is in the title's log now: the editor shows it at once.
        if (F_Titulo_Receber_Novo_Detalhe)
            F_Titulo_Receber_Novo_Detalhe->LeBoletos();
    } else if (NovoBoletoGerado) {
        // A boleto already made in this dialog is shown or printed again instead of being
        // generated a second time.
        gerador_->ImprimeBoletoGerado(visualiza, SequencialTitulo);
    } else {
        // The result is kept in the flag: once true, the next click takes the branch above and the
        // e-mail button skips generation. After a failure the next click tries again.
        NovoBoletoGerado = gerador_->GerarBoleto(QStringLiteral("M"), visualiza ? QStringLiteral("V") : QStringLiteral("I"),
                                                 rdgValorDocumento->ItemIndex(), edtDataBase->Date(), mmJustificativa->Text(), true, true,
                                                 false);
    }
    // Reached when no exception was thrown. A run stopped by a check leaves the option open, so
    // the user can correct the input and choose again.
    rdgValorDocumento->setEnabled(false);
}

void TF_Titulo_Receber_Novo_Detalhe_Boleto::B_VisualizaClick(QObject*)
{
    executa(true);
}

void TF_Titulo_Receber_Novo_Detalhe_Boleto::B_ImprimeClick(QObject*)
{
    executa(false);
}

// A title of a registration account is sent with the service's boleto; it never gets a second,
// locally numbered one.
void TF_Titulo_Receber_Novo_Detalhe_Boleto::B_EnviaClick(QObject*)
{
    // FormShow disables the button when the company does not send boletos by e-mail; this keeps
    // the rule for calls that do not come from a click.
    if (!B_Envia->isEnabled())
        return;
    // The boleto exists already, so just the notification is made, and the date and justification
    // are not checked again.
    if (NovoBoletoGerado) {
        if (gerador_->GerarNotificacaoEnvioBoleto(true, SequencialTitulo))
            ui::MessageDlg(QStringLiteral("Notificação de Envio de E-mail gerado com sucesso!"), ui::mtInformation, ui::mbOK);
        else
            ui::MessageDlg(QStringLiteral("Não foi possível gerar a notificação. Verifique se o email do destinatário para o tipo Financeiro "
                                          "está preenchido!"),
                           ui::mtError, ui::mbOK);
        return;
    }
    verificaDataBase();
    verificaJustificativa(QStringLiteral("ATENÇÃO: Ajustificativa deverá conter ao menos dez (10) caracteres. Por favor verifique."));
    if (servicoRegistro(SequencialTitulo)) {
        registraNoServico();
        // registraNoServico returns nothing, so success is judged by whether a boleto is now
        // stored for the title.
        NovoBoletoGerado = !TituloSemBoletoGravado(SequencialTitulo);
    } else {
        // Passes "N", where executa passes "V" or "I".
        NovoBoletoGerado = gerador_->GerarBoleto(QStringLiteral("M"), QStringLiteral("N"), rdgValorDocumento->ItemIndex(), edtDataBase->Date(),
                                                 mmJustificativa->Text(), true, true, false);
    }
    // Without a boleto there is nothing to notify about, and the flag stays false so that another
    // click starts over.
    if (!NovoBoletoGerado)
        return;
    if (gerador_->GerarNotificacaoEnvioBoleto(true, SequencialTitulo))
        ui::MessageDlg(QStringLiteral("Notificação de Envio de E-mail gerado com sucesso!"), ui::mtInformation, ui::mbOK);
    else
        ui::MessageDlg(QStringLiteral("Falha ao gerar Notificação de Envio de E-mail."), ui::mtError, ui::mbOK);
}

// Proposes the earliest date ValidaDataBase accepts. With today the 10th, a title due on the 20th
// gets the 20th, and one due on the 1st gets the 10th. The other options leave the date as it is.
void TF_Titulo_Receber_Novo_Detalhe_Boleto::rdgValorDocumentoClick(QObject*)
{
    if (rdgValorDocumento->ItemIndex() != 2)
        return;
    const QDate vencimento = vencimentoOriginal();
    edtDataBase->setDate(vencimento.isValid() && vencimento >= hoje() ? vencimento : hoje());
}

namespace {

// Lets other screens use the boleto functions without knowing the dialog or the generator. A call
// builds the objects it needs and drops them at its end, so no state passes from one call to the
// next; dono_ serves as their owner and is not deleted here.
class BoletoTitulo : public ServicoBoletoTitulo {
public:
    explicit BoletoTitulo(QWidget* dono) : dono_(dono) {}

    bool AbreImpressaoBoleto(double sequencialTitulo, bool travaValor) override
    {
        TTemporario<TF_Titulo_Receber_Novo_Detalhe_Boleto> dialogo(F_Titulo_Receber_Novo_Detalhe_Boleto,
                                                                   new TF_Titulo_Receber_Novo_Detalhe_Boleto(dono_));
        // The title goes in before ShowModal, because FormShow uses it to look up the e-mail
        // setting.
        dialogo->setSequencialTitulo(sequencialTitulo);
        dialogo->habilitaOpcaoValorDocumento(travaValor);
        dialogo->ShowModal();
        // Read while the dialog still exists. True means that the local generator made a boleto or
        // that the e-mail action found one stored; the service branch of executa does not change
        // the flag.
        return dialogo->getNovoBoletoGerado();
    }
    bool ImprimeBoletoGerado(double sequencialTitulo, bool visualizar) override
    {
        TTemporario<TF_eDocImpressaoBoleto> gerador(F_eDocImpressaoBoleto, new TF_eDocImpressaoBoleto(dono_));
        return gerador->ImprimeBoletoGerado(visualizar, sequencialTitulo);
    }
    // The credit-bureau item's boleto, generated for the temporary title the caller put under key
    // 10, offered for e-mail and not printed.
    bool GerarBoletoPefin(double idSerasaPefinItem, double, const QDate& dataBase) override
    {
        TTemporario<TF_eDocImpressaoBoleto> gerador(F_eDocImpressaoBoleto, new TF_eDocImpressaoBoleto(dono_));
        // The item number is set before GerarBoleto runs. No dialog is involved, so the base date
        // is passed on as received, with value option 0 and an empty justification.
        gerador->ID_SERASA_PEFIN_ITEM = idSerasaPefinItem;
        gerador->Imprimir = 0;
        return gerador->GerarBoleto(QStringLiteral("M"), QStringLiteral("N"), 0, dataBase, QString(), true, true, false);
    }
    // A title of a "PM"/"PA" account: registered at the service with its own value (a title it
    // already holds is only consulted), then printed from the service's PDF.
    bool ImprimeBoletoRegistrado(double sequencialTitulo) override
    {
        // There is no dialog here and so no BeforeOpen handler: the three parameters must be set
        // by hand before Open. Option 0 is the index of "Valor Original" in the dialog.
        db::Dataset parametros;
        parametros.SetConnection(&BaseDados());
        parametros.SQL.SetText(SqlParametrosPlugBoleto());
        DeclaraCamposParametrosPlugBoleto(parametros);
        parametros.ParamByName(QStringLiteral("TITULO_RECEBER")).SetValue(sequencialTitulo);
        parametros.ParamByName(QStringLiteral("OPCAO_VALOR")).SetValue(0);
        parametros.ParamByName(QStringLiteral("DATA_BASE")).SetValue(QDateTime(ui::Now().date(), QTime()));
        parametros.Open();
        IncluirBoletosPlugBoleto(parametros, nullptr, nullptr);
        db::Dataset solicita;
        solicita.SetConnection(&BaseDados());
        solicita.SQL.SetText(QString::fromUtf8(kSqlSolicitaPlugBoleto));
        solicita.ParamByName(QStringLiteral("TITULO_RECEBER")).SetValue(sequencialTitulo);
        // An empty result from the service printing is reported as false.
        return !ImprimirBoletosPlugBoleto(solicita, QStringLiteral("Print"), nullptr, PastaPrivadaTela(dono_)).isEmpty();
    }

private:
    QWidget* dono_;
};

} // namespace

// Registers a factory rather than an object, so a new BoletoTitulo is built for the owner that
// asks. It has to run before a screen requests the service.
void registraBoletoTitulo()
{
    ServicoTela<ServicoBoletoTitulo>::Registra([](QWidget* dono) { return std::make_unique<BoletoTitulo>(dono); });
}

} // namespace zorva
