#include "U_Erro.h"

#include "U_ProcessarContabilizacaoInconsistencia.h"
#include "platform/db/DbError.h"
#include "platform/db/Query.h"
#include "platform/ui/Guard.h"

#include <QGuiApplication>
#include <QScreen>
#include <QStyle>

#include <memory>

namespace zorva {

TF_Erro* F_Erro = nullptr;

namespace {

// The mark of the messages of the database's online accounting check.
const QString kContabilizacaoOnline = QStringLiteral("CTB_ONLINE");

db::Connection& BaseDados()
{
    if (auto* conexao = db::Connection::byName(QStringLiteral("Data_Base")))
        return *conexao;
    throw db::DbError(QStringLiteral("A conexão \"Data_Base\" não está aberta."));
}

// The user's wording of a message. A failure must not leave the user without a message: when
// the wording cannot be read, or there is none, the message itself is shown.
QString textoParaUsuario(const QString& mensagem)
{
    QString texto;
    try {
        db::Query consulta(BaseDados(), QStringLiteral("select zorva.pkg_erro.mensagem_erro(:1) mensagem from dual"));
        consulta.bind(QStringLiteral("1"), mensagem);
        consulta.exec();
        if (consulta.next())
            texto = consulta.value(QStringLiteral("MENSAGEM")).toString();
    } catch (const std::exception&) {
        texto.clear();
    }
    if (texto.trimmed().isEmpty())
        texto = mensagem;
    texto.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
    texto.replace(u'\r', u'\n');
    return texto;
}

void zeraInconsistencias()
{
    db::Query::run(BaseDados(), QStringLiteral("BEGIN ZORVA_FIS.PKG_INCONSISTENCIA_CONTABIL.zera_inconsistencia; "
                                               "DELETE ZORVA_FIS.INCONSISTENCIA_CONTABILIZACAO; END;"));
}

} // namespace

TF_Erro::TF_Erro(QWidget* owner, const QString& name) : ui::TForm(owner, name)
{
    setCaption(QStringLiteral("Mensagem"));
    setWindowFlags(Qt::Window | Qt::FramelessWindowHint);
    setFixedSize(479, 208);
    if (const QScreen* tela = QGuiApplication::primaryScreen())
        move(tela->availableGeometry().center() - rect().center());

    Image1 = new QLabel(this);
    Image1->setObjectName(QStringLiteral("Image1"));
    Image1->setGeometry(rect());
    Image1->setAutoFillBackground(true);
    Image1->setPalette(QPalette(ui::toQColor(ui::clWhite)));
    Image2 = new QLabel(this);
    Image2->setObjectName(QStringLiteral("Image2"));
    Image2->setGeometry(16, 16, 48, 48);
    Image2->setPixmap(style()->standardIcon(QStyle::SP_MessageBoxCritical).pixmap(48, 48));

    Memo1 = new ui::TMemo(this, QStringLiteral("Memo1"));
    Memo1->setGeometry(80, 16, 383, 140);
    Memo1->setReadOnly(true);
    Memo1->setFrameStyle(QFrame::NoFrame);
    PopupMenu1 = new ui::TPopupMenu(this, QStringLiteral("PopupMenu1"));
    Copiarinformaestcnicas1 = PopupMenu1->addItem(QStringLiteral("Copiarinformaestcnicas1"),
                                                  QStringLiteral("Copiar informações técnicas"));
    Fechar1 = PopupMenu1->addItem(QStringLiteral("Fechar1"), QStringLiteral("Fechar"), Qt::Key_Return);
    PopupMenu1->attachTo(Memo1);

    SpeedButton1 = new ui::TSpeedButton(this, QStringLiteral("SpeedButton1"), QStringLiteral("&OK"));
    SpeedButton1->setGeometry(383, 166, 80, 28);
    SpeedButton1->setAutoRaise(true);
    SpeedButton1->setCursor(Qt::PointingHandCursor);

    SpeedButton1->OnClick = ui::handler(this, &TF_Erro::SpeedButton1Click);
    Fechar1->OnClick = ui::handler(this, &TF_Erro::SpeedButton1Click);
    Copiarinformaestcnicas1->OnClick = ui::handler(this, &TF_Erro::Copiarinformaestcnicas1Click);

    // Enter and Esc close the message whatever control holds the focus (or none does).
    KeyPreview = true;
    OnKeyDown = [this](QObject*, int& Key, Qt::KeyboardModifiers) {
        if (Key == Qt::Key_Escape || Key == Qt::Key_Return || Key == Qt::Key_Enter) {
            Key = 0;
            SpeedButton1Click(this);
        }
    };
}

void TF_Erro::Translate(QObject*, std::exception_ptr E)
{
    QString mensagem = ui::exceptionMessage(E);
    if (mensagem.contains(kContabilizacaoOnline)) {
        try {
            ProcessaInconsistenciaContabil();
            return;
        } catch (const ui::Abort&) {
            return;
        } catch (...) {
            // The list could not be shown: its failure is what the user gets to see.
            mensagem = ui::exceptionMessage(std::current_exception());
        }
    }
    if (!mostrando_) {
        mostra(mensagem);
        return;
    }
    // The dialog on screen keeps its own message and detail.
    const auto outro = std::make_unique<TF_Erro>();
    outro->mostra(mensagem);
}

void TF_Erro::mostra(const QString& mensagem)
{
    sMensagemTecnica = mensagem;
    Memo1->setText(textoParaUsuario(mensagem));
    mostrando_ = true;
    struct Fim {
        bool& mostrando;
        ~Fim() { mostrando = false; }
    } fim{mostrando_};
    ShowModal();
}

void TF_Erro::SpeedButton1Click(QObject*)
{
    setModalResult(ui::mrOk);
}

void TF_Erro::Copiarinformaestcnicas1Click(QObject*)
{
    const QStringList linhas = {
        QStringLiteral("****** Mensagem Exibida ******"), Memo1->Text(), QString(),
        QStringLiteral("****** Mensagem Técnica ******"), sMensagemTecnica,
    };
    ui::Interaction::instance().setClipboardText(linhas.join(u'\n'));
}

void CriaF_Erro()
{
    if (!F_Erro)
        F_Erro = new TF_Erro();
}

void InstalaTratadorErros()
{
    CriaF_Erro();
    ui::setErrorHandler([](std::exception_ptr erro) {
        if (F_Erro)
            F_Erro->Translate(nullptr, erro);
        else
            ui::MessageDlg(ui::exceptionMessage(erro), ui::mtError, ui::mbOK);
    });
}

void LiberaF_Erro()
{
    ui::setErrorHandler({});
    delete std::exchange(F_Erro, nullptr);
}

void ProcessaInconsistenciaContabil()
{
    db::Query::run(BaseDados(), QStringLiteral("BEGIN ZORVA_FIS.PKG_INCONSISTENCIA_CONTABIL.grava_inconsistencia; END;"));
    std::unique_ptr<TF_ProcessarContabilizacaoInconsistencia> lista;
    try {
        lista = std::make_unique<TF_ProcessarContabilizacaoInconsistencia>();
        lista->Q_Inconsistencia->Close();
        lista->Q_Inconsistencia->Open();
        if (!lista->Q_Inconsistencia->IsEmpty())
            lista->ShowModal();
    } catch (...) {
        lista.reset();
        zeraInconsistencias();
        throw;
    }
    lista.reset();
    zeraInconsistencias();
}

} // namespace zorva
