#include "U_Titulo_Pagar_Detalhe_Anexos.h"

#include "SateliteTitulo.h"
#include "ConsultasPagar.h"
#include "U_Titulo_Pagar.h"
#include "U_Titulo_Pagar_Detalhe/U_Titulo_Pagar_Detalhe.h"

#include "cte/DialogosCte.h"
#include "cte/LinhasCte.h"
#include "shell/U_FuncoesBD.h"
#include "shell/U_FuncoesTela.h"
#include "platform/db/DbError.h"
#include "platform/db/Query.h"
#include "platform/ui/Abort.h"
#include "platform/ui/Interaction.h"

#include <QFile>
#include <QFileInfo>

namespace zorva {

namespace {

using titulo_pagar::campo;

class AnexosTitulo : public AnexosTituloPagar {
public:
    explicit AnexosTitulo(TF_Titulo_Pagar_Detalhe& editor) : dialogo_(new TF_Titulo_Pagar_Detalhe_Anexos(editor)) {}
    ~AnexosTitulo() override { dialogo_->Free(); }
    void Adiciona(db::Dataset&) override { dialogo_->Adiciona(); }
    void Modifica(db::Dataset&) override { dialogo_->Modifica(); }
    void Exclui(db::Dataset&) override { dialogo_->Exclui(); }
    void Abre(qint64 idAnexo, bool daNota) override { dialogo_->AbreArquivo(idAnexo, daNota); }
    void Fecha() override { dialogo_->RemoverArquivosTemporarios(); }

private:
    TF_Titulo_Pagar_Detalhe_Anexos* dialogo_;
};

} // namespace

void RegistraAnexosTituloPagar()
{
    RegistraSateliteTitulo<AnexosTituloPagar, AnexosTitulo>();
}

TF_Titulo_Pagar_Detalhe_Anexos::TF_Titulo_Pagar_Detalhe_Anexos(TF_Titulo_Pagar_Detalhe& editor)
    : TF_DetailGrid5(&editor, QStringLiteral("F_Titulo_Pagar_Detalhe_Anexos")), editor_(editor)
{
    setCaption(QStringLiteral("Título Pagar Detalhe Anexos"));
    db::DataSource* fonte = editor.DS_Anexos;
    FichaCampos campos = FichaCampos::DoFormulario(*this);
    QWidget* painel = campos.painel();
    DBEdit1 = CampoDados(painel, QStringLiteral("DBEdit1"), fonte, QStringLiteral("NOME_ARQUIVO"));
    DBEdit1->setReadOnly(true);
    DBEdit1->setColor(ui::clMenu);
    btnArquivo = BotaoPesquisa(painel, QStringLiteral("btnArquivo"));
    DBMemo1 = ControleDados<ui::TDBMemo>(painel, QStringLiteral("DBMemo1"), fonte, QStringLiteral("DESCRICAO"));
    campos.linha(QStringLiteral("Arquivo"), {DBEdit1, btnArquivo});
    campos.linha(QStringLiteral("Descrição"), {DBMemo1});
    TeclaF3(DBEdit1, btnArquivo, false);
    btnArquivo->OnClick = ui::handler(this, &TF_Titulo_Pagar_Detalhe_Anexos::btnArquivoClick);
    OnShow = ui::handler(this, &TF_Titulo_Pagar_Detalhe_Anexos::FormShow);
    OnCommit = [this](int operacao) {
        if (operacao == 0)
            gravaArquivo();
    };
    db::Dataset& lista = anexos();
    lista.AfterInsert = [this](db::Dataset& ds) { Q_AnexosAfterInsert(ds); };
    lista.BeforePost = [this](db::Dataset& ds) { Q_AnexosBeforePost(ds); };
    FirstTabField = DBEdit1;
    DBEdit1->setMinimumWidth(320);
    resize(560, 360);
}

TF_Titulo_Pagar_Detalhe_Anexos::~TF_Titulo_Pagar_Detalhe_Anexos() = default;

db::Dataset& TF_Titulo_Pagar_Detalhe_Anexos::anexos() const
{
    return *editor_.Q_Anexos;
}

db::Dataset& TF_Titulo_Pagar_Detalhe_Anexos::titulo() const
{
    return *F_Titulo_Pagar->Q_TituloPagar;
}

void TF_Titulo_Pagar_Detalhe_Anexos::FormShow(QObject* Sender)
{
    TF_DetailGrid5::FormShow(Sender);
    arquivoAnexado.clear();
    FocaDepois(DBEdit1);
}

void TF_Titulo_Pagar_Detalhe_Anexos::btnArquivoClick(QObject*)
{
    ui::FileDialogRequest pedido;
    pedido.filter = QStringLiteral("*.*|*.*");
    const QString escolhido = ui::Interaction::instance().openFile(pedido);
    if (escolhido.isEmpty())
        return;
    arquivoAnexado = escolhido;
    campo(anexos(), "NOME_ARQUIVO").SetValue(QFileInfo(escolhido).fileName());
    FocaDepois(DBMemo1);
}

void TF_Titulo_Pagar_Detalhe_Anexos::Q_AnexosAfterInsert(db::Dataset& DataSet)
{
    campo(DataSet, "ID_TITULO_PAGAR_ANEXOS").SetValue(ProximoValorSequencia(QStringLiteral("ZORVA_FIN.SQ_TITULO_PAGAR_ANEXOS")));
    campo(DataSet, "SEQUENCIAL_TITULO_PAGAR").SetValue(campo(titulo(), "SEQUENCIAL_TITULO_PAGAR").Value());
}

void TF_Titulo_Pagar_Detalhe_Anexos::Q_AnexosBeforePost(db::Dataset& DataSet)
{
    if (campo(DataSet, "NOME_ARQUIVO").AsString().trimmed().isEmpty())
        Recusa(QStringLiteral("OPERAÇÃO NÃO PERMITIDA! É Obrigatório anexar um arquivo. Por favor verifique."), ui::mtError);
    if (campo(DataSet, "DESCRICAO").AsString().trimmed().isEmpty())
        Recusa(QStringLiteral("OPERAÇÃO NÃO PERMITIDA! É Obrigatório informar a Descrição do Arquivo. Por favor verifique."),
               ui::mtError);
    if (arquivoAnexado.isEmpty())
        return;
    // The contents must fit the attachment; an empty file would store nothing to open.
    const qint64 tamanho = QFileInfo(arquivoAnexado).size();
    if (tamanho == 0)
        Recusa(QStringLiteral("OPERAÇÃO NÃO PERMITIDA! O arquivo anexado está vazio. Por favor verifique."), ui::mtError);
    if (tamanho > kTamanhoMaximo)
        Recusa(QStringLiteral("OPERAÇÃO NÃO PERMITIDA! O arquivo anexado é maior que o permitido. Por favor verifique."),
               ui::mtError);
}

void TF_Titulo_Pagar_Detalhe_Anexos::gravaArquivo()
{
    if (arquivoAnexado.isEmpty())
        return;
    QFile arquivo(arquivoAnexado);
    if (!arquivo.open(QIODevice::ReadOnly))
        throw db::DbError(QStringLiteral("Não foi possível ler o arquivo %1.").arg(arquivoAnexado));
    db::Query::run(anexos().GetConnection(),
                   QStringLiteral("UPDATE ZORVA_FIN.TITULO_PAGAR_ANEXOS SET ARQUIVO = :arquivo WHERE ID_TITULO_PAGAR_ANEXOS = :id"),
                   {{QStringLiteral("arquivo"), arquivo.readAll()},
                    {QStringLiteral("id"), campo(anexos(), "ID_TITULO_PAGAR_ANEXOS").Value()}});
}

void TF_Titulo_Pagar_Detalhe_Anexos::gravaTituloInserido()
{
    db::Dataset& t = titulo();
    if (t.State() != db::DatasetState::Insert)
        return;
    if (F_Titulo_Pagar->utiliza_devolucao == 1) {
        editor_.Gravar(t);
        return;
    }
    editor_.Grava();
    t.Edit();
}

void TF_Titulo_Pagar_Detalhe_Anexos::Adiciona()
{
    db::Dataset& t = titulo();
    if (db::IsEditState(t.State())) {
        gravaTituloInserido();
        if (F_Titulo_Pagar->utiliza_devolucao == 1) {
            anexos().Insert();
            ShowModal();
        } else {
            NovoRegistro(anexos());
        }
    }
    if (!db::IsEditState(t.State()))
        t.Edit();
    Reabre(anexos());
}

void TF_Titulo_Pagar_Detalhe_Anexos::Modifica()
{
    if (anexos().IsEmpty())
        return;
    gravaTituloInserido();
    if (F_Titulo_Pagar->utiliza_devolucao == 1) {
        anexos().Edit();
        ShowModal();
    } else {
        AlteraRegistro(anexos());
    }
    Reabre(anexos());
}

void TF_Titulo_Pagar_Detalhe_Anexos::Exclui()
{
    if (anexos().IsEmpty())
        return;
    if (F_Titulo_Pagar->utiliza_devolucao == 1)
        anexos().Delete();
    else
        ExcluiRegistro(anexos(), true, 0);
    Reabre(anexos());
}

QString TF_Titulo_Pagar_Detalhe_Anexos::NomeSeguro(const QString& nome)
{
    // Both separators count, whatever the system that stored the name.
    QString base = nome.section(QLatin1Char('/'), -1).section(QLatin1Char('\\'), -1);
    base = NomeArquivoValido(base).trimmed();
    while (base.startsWith(QLatin1Char('.')))
        base.remove(0, 1);
    if (base.isEmpty())
        base = QStringLiteral("anexo");
    // Room for the folder's path within the names file systems take.
    if (base.size() > 200) {
        const QString extensao = QFileInfo(base).suffix().left(20);
        base = base.left(200 - extensao.size() - 1) + (extensao.isEmpty() ? QString() : QStringLiteral(".") + extensao);
    }
    return base;
}

QString TF_Titulo_Pagar_Detalhe_Anexos::AbreArquivo(qint64 idAnexo, bool daNota)
{
    db::Dataset anexo;
    anexo.SetDatabaseName(QStringLiteral("Data_Base"));
    anexo.SQL.SetText(daNota ? QStringLiteral("SELECT NOME_ARQUIVO, ARQUIVO FROM ZORVA_MAT.NOTA_ENTRADA_ANEXOS"
                                              " WHERE ID_NOTA_ENTRADA_ANEXOS = :id")
                             : QStringLiteral("SELECT NOME_ARQUIVO, ARQUIVO FROM ZORVA_FIN.TITULO_PAGAR_ANEXOS"
                                              " WHERE ID_TITULO_PAGAR_ANEXOS = :id"));
    anexo.ParamByName(QStringLiteral("id")).SetValue(idAnexo);
    anexo.Open();
    if (anexo.IsEmpty())
        return {};
    if (!pasta_ || !pasta_->isValid())
        pasta_ = std::make_unique<QTemporaryDir>();
    const QString caminho = pasta_->filePath(NomeSeguro(campo(anexo, "NOME_ARQUIVO").AsString()));
    QFile arquivo(caminho);
    if (!arquivo.open(QIODevice::WriteOnly | QIODevice::Truncate)
        || arquivo.write(campo(anexo, "ARQUIVO").AsBytes()) < 0)
        throw db::DbError(QStringLiteral("Não foi possível gravar o arquivo %1.").arg(caminho));
    arquivo.close();
    ui::Interaction::instance().shellOpen(caminho);
    return caminho;
}

void TF_Titulo_Pagar_Detalhe_Anexos::RemoverArquivosTemporarios()
{
    pasta_.reset();
}

} // namespace zorva
