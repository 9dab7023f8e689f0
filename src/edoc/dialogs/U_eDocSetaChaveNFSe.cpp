#include "U_eDocSetaChaveNFSe.h"

#include "platform/ui/Abort.h"
#include "platform/ui/Interaction.h"
#include "shell/U_FuncoesBD.h"

#include <QGridLayout>
#include <QSqlDatabase>
#include <QSqlError>
#include <QSqlQuery>
#include <QUuid>

namespace zorva {

TF_eDocSetaChaveNFSe* F_eDocSetaChaveNFSe = nullptr;
const QString TF_eDocSetaChaveNFSe::kFonteDados = QStringLiteral("EdocNFSe");

namespace {

// The connection of one application of a key: opened on the data source, removed afterwards.
class ConexaoNFSe {
public:
    ConexaoNFSe() : nome_(QStringLiteral("EdocNFSe_") + QUuid::createUuid().toString(QUuid::Id128))
    {
        QSqlDatabase base = QSqlDatabase::addDatabase(QStringLiteral("QODBC"), nome_);
        base.setDatabaseName(TF_eDocSetaChaveNFSe::kFonteDados);
        if (!base.open())
            throw std::runtime_error(QStringLiteral("Não foi possível conectar à base do gerenciador de NFS-e (%1): %2")
                                         .arg(TF_eDocSetaChaveNFSe::kFonteDados, base.lastError().text())
                                         .toStdString());
    }
    ~ConexaoNFSe() { QSqlDatabase::removeDatabase(nome_); }
    QSqlDatabase base() const { return QSqlDatabase::database(nome_, false); }

private:
    QString nome_;
};

} // namespace

TF_eDocSetaChaveNFSe::TF_eDocSetaChaveNFSe(QWidget* owner) : TFilter(owner, QStringLiteral("F_eDocSetaChaveNFSe"))
{
    setCaption(QStringLiteral("Informe Chave NFSe"));
    B_OK->OnClick = ui::handler(this, &TF_eDocSetaChaveNFSe::B_OKClick);
    auto* painel = new QWidget(this);
    auto* grade = new QGridLayout(painel);
    Label1 = new ui::TLabel(painel, QStringLiteral("Label1"),
                            QStringLiteral("É necessário informar manualmente a chave da nota consultada na prefeitura. Porque "
                                           "por algum motivo a prefeitura não retornou essa chave da nota que é composta por 8 "
                                           "letras separadas por um hifen, por exemplo: ABCD-XYZW"));
    Label1->setWordWrap(true);
    Label2 = new ui::TLabel(painel, QStringLiteral("Label2"), QStringLiteral("Informe Chave Consultada na Prefeitura"));
    edChave = new ui::TEdit(painel, QStringLiteral("edChave"));
    connect(edChave, &QLineEdit::textEdited, edChave, [this](const QString& texto) {
        const int cursor = edChave->cursorPosition();
        edChave->setText(texto.toUpper());
        edChave->setCursorPosition(cursor);
    });
    edNFSe = new ui::TEdit(painel, QStringLiteral("edNFSe"));
    edNFSe->setEnabled(false);
    edNFSe->setFocusPolicy(Qt::NoFocus);
    grade->addWidget(Label1, 0, 0, 1, 2);
    grade->addWidget(Label2, 1, 0, 1, 2);
    grade->addWidget(edChave, 2, 0, 1, 2);
    grade->addWidget(new ui::TLabel(painel, {}, QStringLiteral("NFSe")), 3, 0);
    grade->addWidget(edNFSe, 3, 1);
    FormColumn(*this).addWidget(painel, 1);
    resize(460, 220);
}

QString TF_eDocSetaChaveNFSe::protocolo(const QString& chave, const QDate& data)
{
    const QVariant sufixo = ValorConfiguracao(QStringLiteral("NFSE_SUFIXO_PROTOCOLO"));
    return chave + QLatin1Char('_') + data.toString(QStringLiteral("dd/MM/yyyy")) + QStringLiteral(" 00:00:00")
           + (sufixo.isNull() || sufixo.toString().isEmpty() ? QStringLiteral("_1_2705101") : sufixo.toString());
}

void TF_eDocSetaChaveNFSe::B_OKClick(QObject*)
{
    const QString chave = edChave->text();
    const QString rps = edNFSe->text();
    if (chave.size() < 8 || rps.isEmpty()) {
        ui::MessageDlg(QStringLiteral("Informe a chave!"), ui::mtWarning, ui::mbOK);
        throw ui::Abort();
    }
    const QDate hoje = ui::Now().date();
    int alteradas = 0;
    {
        ConexaoNFSe conexao;
        QSqlQuery q(conexao.base());
        q.prepare(QStringLiteral("UPDATE \"TspdNFSe\" SET nprotocolo = ?, dtautorizacao = ?, nnota = ?, codverificacao = '', "
                                 "situacao = 'ENVIADA' WHERE nrps = ? AND situacao = 'REJEITADA'"));
        q.addBindValue(protocolo(chave, hoje));
        q.addBindValue(hoje);
        q.addBindValue(rps);
        q.addBindValue(rps);
        if (!q.exec())
            throw std::runtime_error(QStringLiteral("Não foi possível gravar a chave na base do gerenciador de NFS-e (%1): %2")
                                         .arg(kFonteDados, q.lastError().text())
                                         .toStdString());
        alteradas = q.numRowsAffected();
    }
    if (alteradas <= 0) {
        ui::MessageDlg(QStringLiteral("Nenhuma NFS-e rejeitada com o RPS %1 foi encontrada no gerenciador de NFS-e!").arg(rps),
                       ui::mtWarning, ui::mbOK);
        throw ui::Abort();
    }
    ui::MessageDlg(QStringLiteral("Ok, chave aplicada!"), ui::mtInformation, ui::mbOK);
    setModalResult(ui::mrOk);
    TFilter::B_OKClick(this);
}

} // namespace zorva
