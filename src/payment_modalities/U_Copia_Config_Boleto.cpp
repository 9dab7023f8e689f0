#include "U_Copia_Config_Boleto.h"

#include "cte/DialogosCte.h"
#include "cte/U_CteApoio.h"
#include "shell/C_PesquisaGlobal.h"
#include "shell/U_FuncoesBD.h"
#include "platform/db/Dataset.h"
#include "platform/db/Query.h"
#include "platform/db/TransactionGuard.h"
#include "platform/ui/Guard.h"
#include "platform/ui/Interaction.h"

#include <QBoxLayout>
#include <QIntValidator>

namespace zorva {

QVariant CopiaTipoCodBar(double idTipoCodBarOrigem, double codigoBancoDestino)
{
    db::Connection& base = BaseDados();
    db::TransactionGuard guarda(base);
    const QVariant descricao = db::Query::scalar(base, QStringLiteral(
        "SELECT NVL(DESCRICAO, ' ') FROM ZORVA_FIN.TIPO_CODBAR WHERE ID_TIPO_CODBAR = :id_tipo_codbar_origem"),
        {{QStringLiteral("id_tipo_codbar_origem"), idTipoCodBarOrigem}});
    if (descricao.isNull())
        return QVariant();
    const qint64 novo = ProximoValorSequencia(base, QStringLiteral("ZORVA_FIN.SQ_TIPO_CODBAR"));
    db::Query::run(base, QStringLiteral(
        "INSERT INTO ZORVA_FIN.TIPO_CODBAR (ID_TIPO_CODBAR, CODIGO_BANCO, DESCRICAO)\n"
        "SELECT :novo, :Codigo_Banco_Destino, DESCRICAO FROM ZORVA_FIN.TIPO_CODBAR WHERE ID_TIPO_CODBAR = :id_tipo_codbar_origem"),
        {{QStringLiteral("novo"), novo}, {QStringLiteral("Codigo_Banco_Destino"), codigoBancoDestino},
         {QStringLiteral("id_tipo_codbar_origem"), idTipoCodBarOrigem}});
    db::Dataset campos;
    campos.SetDatabaseName(QStringLiteral("Data_Base"));
    campos.SQL.SetText(QStringLiteral(
        "SELECT ORDEM, DESCRICAO, NOME_CAMPO, POSICAO, TAMANHO, TIPO FROM ZORVA_FIN.CONFIG_BOLETO\n"
        " WHERE ID_TIPO_CODBAR = :id_tipo_codbar_origem ORDER BY TIPO, ORDEM"));
    campos.ParamByName(QStringLiteral("id_tipo_codbar_origem")).SetValue(idTipoCodBarOrigem);
    campos.Open();
    for (campos.First(); !campos.Eof(); campos.Next()) {
        const qint64 chave = ProximoValorSequencia(base, QStringLiteral("ZORVA_FIN.SQ_CONFIG_BOLETO"));
        std::vector<std::pair<QString, QVariant>> valores{{QStringLiteral("chave"), chave},
                                                          {QStringLiteral("tipo_novo"), novo},
                                                          {QStringLiteral("banco"), codigoBancoDestino}};
        for (const char* coluna : {"ORDEM", "DESCRICAO", "NOME_CAMPO", "POSICAO", "TAMANHO", "TIPO"})
            valores.emplace_back(QLatin1String(coluna), campos.FieldByName(QLatin1String(coluna)).Value());
        db::Query::run(base, QStringLiteral(
            "INSERT INTO ZORVA_FIN.CONFIG_BOLETO (ID_CONFIG_BOLETO, SEQUENCIAL_CONFIG_BOLETO, ID_TIPO_CODBAR, CODIGO_BANCO,\n"
            "  ORDEM, DESCRICAO, NOME_CAMPO, POSICAO, TAMANHO, TIPO)\n"
            "VALUES (:chave, :chave, :tipo_novo, :banco, :ORDEM, :DESCRICAO, :NOME_CAMPO, :POSICAO, :TAMANHO, :TIPO)"),
            valores);
    }
    guarda.commit();
    return novo;
}

TF_Copia_Config_Boleto::TF_Copia_Config_Boleto(QWidget* owner) : TFilter(owner, QStringLiteral("F_Copia_Config_Boleto"))
{
    setCaption(QStringLiteral("Copiar Configuração do Boleto de um Banco para Outro"));
    FichaCampos ficha = FichaCampos::DoFormulario(*this);
    QWidget* painel = ficha.painel();
    lblBancoOrigem = new ui::TLabel(painel, QStringLiteral("lblBancoOrigem"));
    lblTipoCodBar = new ui::TLabel(painel, QStringLiteral("lblTipoCodBar"));
    edtBancoDestino = new ui::TEdit(painel, QStringLiteral("edtBancoDestino"));
    edtBancoDestino->setValidator(new QIntValidator(0, 99999, edtBancoDestino));
    btnBancoDestino = BotaoPesquisa(painel, QStringLiteral("btnBancoDestino"));
    lblNomeBancoDestino = new ui::TLabel(painel, QStringLiteral("lblNomeBancoDestino"));
    ficha.linha(QStringLiteral("Banco Origem"), {lblBancoOrigem});
    ficha.linha(QStringLiteral("Tipo CodBar"), {lblTipoCodBar});
    ficha.linha(QStringLiteral("Banco Destino"), {edtBancoDestino, btnBancoDestino, lblNomeBancoDestino});
    resize(560, sizeHint().height());

    OnShow = ui::handler(this, &TF_Copia_Config_Boleto::FormShow);
    edtBancoDestino->OnExit = ui::handler(this, &TF_Copia_Config_Boleto::edtBancoDestinoExit);
    edtBancoDestino->OnKeyDown = [this](QObject*, int& Key, Qt::KeyboardModifiers) {
        if (Key == Qt::Key_F3)
            btnBancoDestino->Click();
    };
    btnBancoDestino->OnClick = ui::handler(this, &TF_Copia_Config_Boleto::btnBancoDestinoClick);
    B_OK->OnClick = ui::handler(this, &TF_Copia_Config_Boleto::B_OKClick);
}

void TF_Copia_Config_Boleto::FormShow(QObject*)
{
    const QString banco = BuscaValorCampo(QStringLiteral("ZORVA_FIN.BANCO"), QStringLiteral("NOME"),
                                          QStringLiteral("CODIGO_BANCO"), QString(), codigoBancoOrigem)
                              .toString();
    const QString tipo = BuscaValorCampo(QStringLiteral("ZORVA_FIN.TIPO_CODBAR"), QStringLiteral("DESCRICAO"),
                                         QStringLiteral("ID_TIPO_CODBAR"), QString(), idTipoCodBarOrigem)
                             .toString();
    lblBancoOrigem->setCaption(QString::number(qint64(codigoBancoOrigem)) + QStringLiteral(" - ") + banco);
    lblTipoCodBar->setCaption(QString::number(qint64(idTipoCodBarOrigem)) + QStringLiteral(" - ") + tipo);
    edtBancoDestino->setFocus();
}

void TF_Copia_Config_Boleto::edtBancoDestinoExit(QObject*)
{
    const qint64 codigo = edtBancoDestino->text().trimmed().toLongLong();
    lblNomeBancoDestino->setCaption(codigo == 0 ? QString()
                                                : BuscaValorCampo(QStringLiteral("ZORVA_FIN.BANCO"), QStringLiteral("NOME"),
                                                                  QStringLiteral("codigo_banco"), QString(), codigo)
                                                      .toString());
}

void TF_Copia_Config_Boleto::btnBancoDestinoClick(QObject*)
{
    db::Dataset& consulta = *F_PesquisaGlobal->Query;
    consulta.Close();
    consulta.SQL.SetText(QStringLiteral("SELECT NOME \"Nome\", CODIGO_BANCO \"Código\" FROM ZORVA_FIN.BANCO"
                                        " WHERE UPPER(NOME) LIKE :WordSearch"));
    F_PesquisaGlobal->ResultField = 2;
    F_PesquisaGlobal->WordSearch = true;
    const QVariant codigo = F_PesquisaGlobal->Open();
    if (codigo.isNull())
        return;
    edtBancoDestino->setText(codigo.toString());
    edtBancoDestinoExit(edtBancoDestino);
}

void TF_Copia_Config_Boleto::B_OKClick(QObject* Sender)
{
    const QString digitado = edtBancoDestino->text();
    const qint64 destino = digitado.trimmed().toLongLong();
    const bool existe = !db::Query::scalar(BaseDados(), QStringLiteral("SELECT 1 FROM ZORVA_FIN.BANCO WHERE CODIGO_BANCO = :b"),
                                           {{QStringLiteral("b"), destino}})
                             .isNull();
    if (!existe) {
        ui::MessageBox(QStringLiteral("Banco Destino informado (") + digitado + QStringLiteral(") não encontrado !\n")
                           + QStringLiteral("Informe um Banco válido!"),
                       QStringLiteral(".:: Advertência ::."), ui::mbOK, ui::mtWarning);
        edtBancoDestino->setFocus();
        return;
    }
    try {
        CopiaTipoCodBar(idTipoCodBarOrigem, double(destino));
    } catch (const std::exception& erro) {
        ui::MessageBox(QStringLiteral("Problemas ao Copiar Tipo. Processo Cancelado!\n\n") + QString::fromUtf8(erro.what()),
                       QStringLiteral(".:: Advertência ::."), ui::mbOK, ui::mtWarning);
    }
    TFilter::B_OKClick(Sender);
}

} // namespace zorva
